#pragma once
// The live machine-position link: a plug-in that fills the 52-word machine data block, our UDP
// plug-in that receives the block as a datagram on loopback, and the tick rules that turn a new
// block into the head's position, angles, tool and clamps.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace machine {

using MachineBlock = std::array<int32_t, 52>;
constexpr size_t kMachineBlockBytes = 52 * 4;  // little-endian words

class PositionPlugin {
 public:
  virtual ~PositionPlugin() = default;
  // 0 on success.
  virtual int Init() = 0;
  // Fills the block in place with the newest data (leaves it as it was without news).
  virtual void Update(MachineBlock& block) = 0;
  // True for the plug-in whose offsets the link adds (the first kind); the UDP one adds none.
  virtual bool AddsLinkOffsets() const = 0;
};

// The only sender whose datagrams the UDP plug-in takes.
inline constexpr uint16_t kDefaultUdpSenderPort = 30001;
struct UdpSender {
  std::string address = "127.0.0.1";  // dotted IPv4
  uint16_t port = kDefaultUdpSenderPort;
};

// Receives machine blocks as UDP datagrams of 208 bytes on 127.0.0.1 from the one sender;
// datagrams of another size or from anyone else are ignored. Port 0 picks a free port (see
// Port()).
class UdpPositionPlugin : public PositionPlugin {
 public:
  explicit UdpPositionPlugin(uint16_t port = 0, UdpSender sender = {}) : port_(port), sender_(std::move(sender)) {}
  ~UdpPositionPlugin() override;
  // 0 on success; 1 when the port cannot be bound or the sender's address is not an address.
  int Init() override;
  // Drains the socket: the newest block of the sender wins.
  void Update(MachineBlock& block) override;
  bool AddsLinkOffsets() const override { return false; }
  uint16_t Port() const { return port_; }

 private:
  uint16_t port_;
  UdpSender sender_;
  uint32_t senderAddress_ = 0;  // network order
  int fd_ = -1;
};

// A loopback sender of blocks bound to its own port (0 picks a free one), for tests and
// demonstrations.
class MachineBlockSender {
 public:
  explicit MachineBlockSender(uint16_t port = 0);
  ~MachineBlockSender();
  MachineBlockSender(const MachineBlockSender&) = delete;
  MachineBlockSender& operator=(const MachineBlockSender&) = delete;
  // 0 when the port could not be bound.
  uint16_t Port() const { return port_; }
  // Sends at most 10 000 blocks to a loopback port; the number sent.
  int Send(uint16_t to, const std::vector<MachineBlock>& blocks) const;

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

// Sends blocks to a loopback port from the default sender's port; at most 10 000 blocks.
int SendMachineBlocks(uint16_t port, const std::vector<MachineBlock>& blocks);

// The link offsets from the drilling-unit folder (its CONF files) for a profile.
struct LinkOffsets {
  double x = 0, y = 0, z = 0;
};
LinkOffsets ComputeLinkOffsets(const std::string& drillFolder, const std::string& series,
                               const std::string& code, int idMachine, double sectionHeight);

// What a block may hold; a block with a word outside moves nothing. Lengths in mm, angles in
// degrees (the block's words are thousandths of them).
struct LinkRanges {
  double axis = 100000;      // |X|, |Y|, |Z| and the clamps
  double angle = 720;        // |B|, |C|
  double minB = 0, maxB = 0;  // the machine's B range, when maxB > minB
  double toolLength = 10000;  // |the tool's offsets and lengths|
  int maxTool = 100000;       // tool numbers below this; negative: no tool
};

struct LinkSettings {
  int idMachine = 0;
  int clampCount = 0;            // kept within 0..12
  int calibration[3] = {0, 0, 0};  // TARATURA_X, _Y, _Z, mm (kept within the axis range)
  LinkOffsets offsets;
  LinkRanges ranges;
};

// True when every word the link reads lies in the ranges.
bool BlockInRanges(const MachineBlock& block, const LinkRanges& ranges, int clampCount);

// What a changed block moves.
struct LinkUpdate {
  double x = 0, y = 0, z = 0;  // head position after the correction
  double rawB = 0, rawC = 0;   // the reported angles
  double b = 0, c = 0;         // the angles of the machine type
  bool toolChanged = false;
  int tool = -1;
  bool noTool = false;
  bool clampsMoved = false;
  std::vector<int32_t> clamps;
  std::string text;  // the live-position line
};

// One link, its last block and its last tool.
class PositionLink {
 public:
  explicit PositionLink(LinkSettings settings);
  // The plug-in polled; null when none is loaded.
  void SetPlugin(PositionPlugin* plugin) { plugin_ = plugin; }
  // Called when the link must end by itself (no plug-in): leaves the mode, stops the timer.
  std::function<void()> stopLink;

  // One tick: false when nothing changed (or the link ended). Without a plug-in the user is told
  // once and the link stops.
  bool Tick(LinkUpdate& update);
  // The text the live line shows before the first data.
  std::string NoDataText() const;

 private:
  LinkSettings s_;
  PositionPlugin* plugin_ = nullptr;
  MachineBlock block_{};
  MachineBlock last_{};
  bool haveLast_ = false;
  int lastTool_ = -1000000;
  std::vector<int32_t> clamps_;
};

}  // namespace machine
