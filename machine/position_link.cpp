/*
 * Brings machine positions from UDP datagrams on the loopback to a LinkUpdate. UdpPositionPlugin
 * drains its socket into a block of 32-bit words; PositionLink::Tick checks the ranges, drops
 * repeats, applies offsets and calibration, and takes off the head's displacement.
 * MachineBlockSender is the opposite end and packs words in the same byte order. Init must succeed
 * before Update delivers anything, and Tick remembers the last good block, tool and clamps to tell
 * what changed.
 */
#include "machine/position_link.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "core/messages.h"
#include "core/settings.h"
#include "platform/numbers.h"
#include "platform/ui_service.h"

namespace machine {

namespace {

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

std::string F2(double v) { return platform::FormatFixed(v, 2); }

// A UDP socket bound to `port` on loopback (0: a free one, then set); -1 on failure.
int BoundSocket(int flags, uint16_t& port, bool reuse = false) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | flags, 0);
  if (fd < 0) return -1;
  const int on = 1;
  // The option takes effect only when set before bind.
  if (reuse) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a = Loopback(port);
  socklen_t len = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    ::close(fd);
    return -1;
  }
  // Read back from the socket, since with port 0 the system picked the number.
  port = ntohs(a.sin_port);
  return fd;
}

}  // namespace

UdpPositionPlugin::~UdpPositionPlugin() {
  if (fd_ >= 0) ::close(fd_);
}

int UdpPositionPlugin::Init() {
  // A second call keeps the open socket and reports success.
  if (fd_ >= 0) return 0;
  in_addr sender{};
  if (::inet_pton(AF_INET, sender_.address.c_str(), &sender) != 1) return 1;
  senderAddress_ = sender.s_addr;
  // Non-blocking, so that the receive loop in Update ends once the queue is empty instead of
  // stalling the caller.
  fd_ = BoundSocket(SOCK_NONBLOCK, port_);
  return fd_ < 0 ? 1 : 0;
}

void UdpPositionPlugin::Update(MachineBlock& block) {
  if (fd_ < 0) return;
  // Everything waiting; the newest complete block of the sender wins. A flood that never ends is
  // cut off so that the caller's thread goes on.
  unsigned char buf[kMachineBlockBytes + 1];
  unsigned char newest[kMachineBlockBytes];
  bool have = false;
  for (int n = 0; n < 1000000; ++n) {
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const ssize_t got = ::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
    if (got < 0) break;
    // The buffer is one byte longer than a block, so an oversized datagram shows up with the wrong
    // length instead of passing as a whole block cut short.
    if (static_cast<size_t>(got) != kMachineBlockBytes || len != sizeof from || from.sin_family != AF_INET ||
        from.sin_addr.s_addr != senderAddress_ || ntohs(from.sin_port) != sender_.port)
      continue;
    std::memcpy(newest, buf, sizeof newest);
    have = true;
  }
  // Without a new block the caller's words stay as they were, which Tick then sees as a repeat.
  if (have) {
    for (size_t w = 0; w < block.size(); ++w) {
      uint32_t v = 0;
      // The lowest byte comes first on the wire: E8 03 00 00 gives 1000, or 1.000 after scaling.
      for (int k = 3; k >= 0; --k) v = (v << 8) | newest[4 * w + k];
      block[w] = static_cast<int32_t>(v);
    }
  }
}

MachineBlockSender::MachineBlockSender(uint16_t port) {
  // Several senders of one port may be about at once (tests running side by side).
  port_ = port;
  fd_ = BoundSocket(0, port_, true);
  if (fd_ < 0) port_ = 0;
}

MachineBlockSender::~MachineBlockSender() {
  if (fd_ >= 0) ::close(fd_);
}

int SendMachineBlocks(uint16_t port, const std::vector<MachineBlock>& blocks) {
  // The temporary sender closes its socket as soon as the blocks are sent.
  return MachineBlockSender(kDefaultUdpSenderPort).Send(port, blocks);
}

int MachineBlockSender::Send(uint16_t port, const std::vector<MachineBlock>& blocks) const {
  if (fd_ < 0) return 0;
  const int fd = fd_;
  const sockaddr_in a = Loopback(port);
  int sent = 0;
  for (size_t i = 0; i < blocks.size() && i < 10000; ++i) {
    unsigned char buf[kMachineBlockBytes];
    for (size_t w = 0; w < blocks[i].size(); ++w) {
      const auto v = static_cast<uint32_t>(blocks[i][w]);
      for (int k = 0; k < 4; ++k) buf[4 * w + k] = static_cast<unsigned char>(v >> (8 * k));
    }
    // Counts datagrams the system accepted in full; UDP does not tell whether they arrived.
    if (::sendto(fd, buf, sizeof buf, 0, reinterpret_cast<const sockaddr*>(&a), sizeof a) ==
        static_cast<ssize_t>(sizeof buf))
      ++sent;
  }
  return sent;
}

LinkOffsets ComputeLinkOffsets(const std::string& drill, const std::string& series,
                               const std::string& code, int idMachine, double height) {
  const std::string folder = drill.empty() || drill.back() == '/' || drill.back() == '\\' ? drill : drill + "\\";
  const std::string config = folder + "CONF\\config.par", param = folder + "CONF\\param.par";
  const std::string seriesFile = folder + "CONF\\" + series + ".cp";
  LinkOffsets o;
  // The stored index counts from 0 and the key names from 1, so 0 reads R_X1_LF.
  const int rx = ReadIniInt(config, "ZONE", "RIFX_SX", 0) + 1;
  o.x = -ReadIniReal(param, "PARAM", "R_X" + std::to_string(rx) + "_LF", 0);
  // A nonzero FLAG takes both the Y and Z offsets from the series file; otherwise both come from
  // the general configuration.
  const bool own = ReadIniReal(seriesFile, code, "FLAG", 0) != 0;
  const double y0 = own ? ReadIniReal(seriesFile, code, "OFFY", 0)
                        : ReadIniReal(config, "ZONE", "OFFSETY_SX", 0);
  const int ry = ReadIniInt(config, "ZONE", "RIFY_SX", 0) + 1;
  const double e = ReadIniReal(param, "PARAM", "R_Y" + std::to_string(ry), 0);
  // With y0 = 10, e = 5 and a height of 200, machines 13 and 17 get 205 and the others -15.
  o.y = (idMachine == 13 || idMachine == 17) ? 2 * y0 + height - (e + y0) : -(e + y0);
  const double z0 = own ? ReadIniReal(seriesFile, code, "OFFSETZ_SX", 0)
                        : ReadIniReal(config, "ZONE", "OFFSETZ_SX", 0);
  o.z = -z0;
  return o;
}

bool BlockInRanges(const MachineBlock& w, const LinkRanges& r, int clampCount) {
  // Words are thousandths. Dividing before abs keeps the most negative integer from overflowing.
  const auto within = [](int32_t word, double limit) { return std::abs(word / 1000.0) <= limit; };
  for (int k = 0; k < 3; ++k)
    if (!within(w[k], r.axis)) return false;
  if (!within(w[3], r.angle) || !within(w[4], r.angle)) return false;
  // The B limits count only when maxB is above minB; equal values switch them off.
  if (r.maxB > r.minB && (w[3] / 1000.0 < r.minB || w[3] / 1000.0 > r.maxB)) return false;
  for (int k = 0; k < std::clamp(clampCount, 0, 12); ++k)
    if (!within(w[5 + k], r.axis)) return false;
  for (int k = 45; k <= 48; ++k)
    if (!within(w[k], r.toolLength)) return false;
  // There is no lower limit, because a negative word means no tool and Tick reports it so.
  return w[50] < r.maxTool;
}

PositionLink::PositionLink(LinkSettings settings) : s_(settings) {
  // Holds the clamp words that Tick reads to indices 5 to 16.
  s_.clampCount = std::clamp(s_.clampCount, 0, 12);
  const int axis = static_cast<int>(std::min(s_.ranges.axis, 1e6));
  for (int& c : s_.calibration) c = std::clamp(c, -axis, axis);
}

std::string PositionLink::NoDataText() const {
  return plugin_ && plugin_->AddsLinkOffsets() ? "HORALUX CONNECTED: NO DATA"
                                               : "SIM UDP CONNECTED: NO DATA";
}

bool PositionLink::Tick(LinkUpdate& u) {
  if (!plugin_) {
    // Once: the link ends instead of asking again on every tick.
    platform::Ui().MessageBox(GetMessageText("IDS_NO_POSITION_PLUGIN"), "Tornix", platform::MB_OK);
    if (stopLink) stopLink();
    return false;
  }
  plugin_->Update(block_);
  if (!BlockInRanges(block_, s_.ranges, s_.clampCount)) {
    // What no machine reports moves nothing; the last good block stays.
    block_ = last_;
    return false;
  }
  // haveLast_ lets the first block in range through even when it equals the initial contents.
  if (haveLast_ && block_ == last_) return false;
  last_ = block_;
  haveLast_ = true;
  const MachineBlock& w = block_;
  const bool horalux = plugin_->AddsLinkOffsets();
  const LinkOffsets off = horalux ? s_.offsets : LinkOffsets{};
  double x = w[0] / 1000.0 + off.x + s_.calibration[0];
  double y = off.y - w[1] / 1000.0 + s_.calibration[1];
  double z = w[2] / 1000.0 + off.z + s_.calibration[2];
  const double B = w[3] / 1000.0, C = w[4] / 1000.0;
  double b = B, c = C;
  const int type = s_.idMachine;
  // On machines 2 and 7, B = 30 with C = 270 becomes b = 150 and c = 90, and then c = 0.
  if (type == 2 || type == 7) {
    if (c > 180) {
      b = 180 - b;
      c = c - 180;
    }
    c -= 90;
  } else if (type == 13 || type == 17) {
    b = 180 - b;
    c += 90;
  }
  // Added as doubles, so two large words cannot overflow.
  const double d1 = w[45] / 1000.0, d2 = w[46] / 1000.0, L = (double(w[47]) + w[48]) / 1000.0;
  const double r = std::numbers::pi / 180;
  double dx = 0, dy = 0, dz = 0;
  // Machine 2 works from the raw angles, the others from the converted ones; swapping them would
  // move the point. On machine 7, b = 90 gives no dx or dy and takes the full L off z.
  if (type == 2) {
    const double u1 = std::sin((90 - B) * r) * L, t = std::cos((90 - B) * r) * d2;
    dx = std::cos(C * r) * (d1 - u1 + t);
    dy = std::sin(C * r) * (u1 - d1 - t);
    dz = std::cos(B * r) * d2 + std::sin(B * r) * L;
  } else if (type == 7) {
    dx = std::sin(c * r) * std::cos(b * r) * L;
    dy = std::cos(c * r) * std::cos(b * r) * L;
    dz = std::sin(b * r) * L;
  } else if (type == 13 || type == 17) {
    dx = std::cos(c * r) * d1 + std::sin(c * r) * std::cos(b * r) * L;
    dy = std::cos(c * r) * std::cos(b * r) * L - std::sin(c * r) * d1;
    dz = std::sin(b * r) * L;
  }
  x -= dx;
  y -= dy;
  z -= dz;
  // Clears the change flags left in the caller's update from an earlier tick.
  u = LinkUpdate{};
  u.x = x, u.y = y, u.z = z, u.rawB = B, u.rawC = C, u.b = b, u.c = c;
  u.tool = w[50];
  u.noTool = w[50] < 0;
  if (w[50] != lastTool_) {
    u.toolChanged = true;
    lastTool_ = w[50];
  }
  std::vector<int32_t> clamps(static_cast<size_t>(s_.clampCount));
  // Both within their ranges, so the sum fits.
  for (int k = 0; k < s_.clampCount; ++k)
    clamps[k] = static_cast<int32_t>(int64_t{w[5 + k]} + int64_t{s_.calibration[0]} * 1000);
  if (clamps != clamps_) {
    clamps_ = clamps;
    // An empty list never counts as moved, even when it differs from the one before.
    u.clampsMoved = !clamps.empty();
  }
  u.clamps = clamps_;
  u.text = std::string(horalux ? "HORALUX" : "SIM_UDP") + " CONNECTED - X: " + F2(x) + ", Y: " +
           F2(y) + ", Z: " + F2(z) + " | B: " + F2(B) + ", C: " + F2(C);
  return true;
}

}  // namespace machine
