#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <thread>

#include "machine/position_link.h"
#include "platform/ui_service.h"

namespace {

using namespace machine;
namespace fs = std::filesystem;

struct ScriptedUiScope {
  ScriptedUiScope() {
    auto u = std::make_unique<platform::ScriptedUi>();
    ui = u.get();
    old = platform::SetUi(std::move(u));
  }
  ~ScriptedUiScope() { platform::SetUi(std::move(old)); }
  platform::ScriptedUi* ui;
  std::unique_ptr<platform::UiService> old;
};

// A plug-in that hands out blocks from a script.
struct ScriptedPlugin : PositionPlugin {
  int Init() override { return 0; }
  void Update(MachineBlock& b) override { b = next; }
  bool AddsLinkOffsets() const override { return addsOffsets; }
  MachineBlock next{};
  bool addsOffsets = true;
};

// Polls until the plug-in has taken the newest block, at most a second.
bool PollUntil(UdpPositionPlugin& p, MachineBlock& b, int32_t x) {
  for (int i = 0; i < 200; ++i) {
    p.Update(b);
    if (b[0] == x) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST(UdpPosition, TheNewestBlockOfTheConfiguredSenderWins) {
  MachineBlockSender sender, stranger;
  ASSERT_NE(sender.Port(), 0);
  ASSERT_NE(stranger.Port(), 0);
  UdpPositionPlugin plugin(0, {"127.0.0.1", sender.Port()});
  ASSERT_EQ(plugin.Init(), 0);
  ASSERT_NE(plugin.Port(), 0);
  // A burst: the last block of it is taken, whatever came before in the same poll.
  std::vector<MachineBlock> blocks(100);
  for (int i = 0; i < 100; ++i) blocks[i][0] = 1000 * (i + 1), blocks[i][50] = -i;
  std::thread send([&] { EXPECT_EQ(sender.Send(plugin.Port(), blocks), 100); });
  send.join();
  MachineBlock b{};
  ASSERT_TRUE(PollUntil(plugin, b, 100000));
  EXPECT_EQ(b[50], -99);
  // Without news the block stays as it was.
  MachineBlock before = b;
  plugin.Update(b);
  EXPECT_EQ(b, before);

  // Another local process, or the default sender's port, moves nothing.
  MachineBlock other{};
  other[0] = 93760000;
  ASSERT_EQ(stranger.Send(plugin.Port(), {other}), 1);
  ASSERT_EQ(SendMachineBlocks(plugin.Port(), {other}), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  plugin.Update(b);
  EXPECT_EQ(b, before);
  // The stranger's datagrams were drained: the sender's next block is the one taken.
  MachineBlock next{};
  next[0] = 7000;
  ASSERT_EQ(sender.Send(plugin.Port(), {next}), 1);
  EXPECT_TRUE(PollUntil(plugin, b, 7000));

  UdpPositionPlugin unaddressed(0, {"not an address", sender.Port()});
  EXPECT_EQ(unaddressed.Init(), 1);
}

TEST(PositionLinkTicks, ABlockOutsideTheMachinesRangesMovesNothing) {
  LinkSettings s;
  s.clampCount = 2;
  s.calibration[0] = 2000000;  // beyond any axis: kept within the range
  s.ranges.minB = -10;
  s.ranges.maxB = 100;
  PositionLink link(s);
  ScriptedPlugin plugin;
  plugin.addsOffsets = false;
  link.SetPlugin(&plugin);
  plugin.next[0] = 5000;
  LinkUpdate u;
  ASSERT_TRUE(link.Tick(u));
  EXPECT_DOUBLE_EQ(u.x, 5 + 100000);
  struct Case {
    int word;
    int32_t value;
  };
  for (const Case c : {Case{0, INT32_MAX}, Case{1, INT32_MIN}, Case{2, 100000001}, Case{3, 100001},
                       Case{3, -10001}, Case{4, 720001}, Case{5, INT32_MIN}, Case{6, INT32_MAX},
                       Case{45, INT32_MAX}, Case{48, INT32_MIN}, Case{50, INT32_MAX}}) {
    SCOPED_TRACE(testing::Message() << "word " << c.word << " = " << c.value);
    MachineBlock bad = plugin.next;
    bad[c.word] = c.value;
    const MachineBlock good = plugin.next;
    plugin.next = bad;
    EXPECT_FALSE(BlockInRanges(bad, s.ranges, s.clampCount));
    EXPECT_FALSE(link.Tick(u));
    plugin.next = good;
  }
  // Words the link does not read, and clamps beyond the machine's count, are not checked.
  plugin.next[7] = INT32_MAX;
  plugin.next[20] = INT32_MIN;
  EXPECT_TRUE(BlockInRanges(plugin.next, s.ranges, s.clampCount));
  // At the edges the clamps and the calibration sum without overflow.
  plugin.next[5] = -100000000;
  plugin.next[6] = 100000000;
  ASSERT_TRUE(link.Tick(u));
  EXPECT_EQ(u.clamps, (std::vector<int32_t>{0, 200000000}));
}

TEST(PositionLinkTicks, ChangesOnlyWhenTheMachineMoved) {
  LinkSettings s;
  s.idMachine = 7;
  s.clampCount = 2;
  s.calibration[0] = 2;
  s.offsets = {10, 20, 30};
  PositionLink link(s);
  ScriptedPlugin plugin;
  link.SetPlugin(&plugin);
  plugin.next[0] = 100000;
  plugin.next[1] = 5000;
  plugin.next[3] = 30000;
  plugin.next[4] = 270000;
  plugin.next[5] = 400000;
  plugin.next[6] = 800000;
  plugin.next[50] = 3;
  LinkUpdate u;
  ASSERT_TRUE(link.Tick(u));
  EXPECT_DOUBLE_EQ(u.b, 150);
  EXPECT_DOUBLE_EQ(u.c, 0);
  // Type 7 head correction with no head length: none.
  EXPECT_DOUBLE_EQ(u.x, 100 + 10 + 2);
  EXPECT_DOUBLE_EQ(u.y, 20 - 5);
  EXPECT_TRUE(u.toolChanged);
  EXPECT_TRUE(u.clampsMoved);
  EXPECT_EQ(u.clamps, (std::vector<int32_t>{402000, 802000}));
  EXPECT_EQ(u.text, "HORALUX CONNECTED - X: 112.00, Y: 15.00, Z: 30.00 | B: 30.00, C: 270.00");
  EXPECT_FALSE(link.Tick(u));  // same block: nothing to do
  plugin.next[0] = 200000;
  ASSERT_TRUE(link.Tick(u));
  EXPECT_FALSE(u.toolChanged);  // the same tool is loaded once
  EXPECT_FALSE(u.clampsMoved);

  plugin.addsOffsets = false;  // the UDP kind adds no link offsets
  plugin.next[0] = 0;
  ASSERT_TRUE(link.Tick(u));
  EXPECT_DOUBLE_EQ(u.x, 2);
}

TEST(PositionLinkTicks, WithoutAPluginTheLinkEndsAfterOneMessage) {
  ScriptedUiScope ui;
  PositionLink link({});
  int stopped = 0;
  link.stopLink = [&] { ++stopped; };
  LinkUpdate u;
  EXPECT_FALSE(link.Tick(u));
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(ui.ui->Boxes().size(), 1u);
}

TEST(PositionLinkOffsets, FromTheDrillingUnitFiles) {
  const fs::path dir = fs::temp_directory_path() / ("drill_" + std::to_string(::getpid()));
  fs::create_directories(dir / "CONF");
  std::ofstream(dir / "CONF" / "config.par") << "[ZONE]\nRIFX_SX=0\nRIFY_SX=2\nOFFSETY_SX=5\nOFFSETZ_SX=7\n";
  std::ofstream(dir / "CONF" / "param.par") << "[PARAM]\nR_X1_LF=1500.5\nR_Y3=40\n";
  std::ofstream(dir / "CONF" / "SER.cp") << "[OWN]\nFLAG=1\nOFFY=8\nOFFSETZ_SX=9\n[ZERO]\nFLAG=0\nOFFY=99\n";
  const std::string folder = dir.string() + "/";
  LinkOffsets o = ComputeLinkOffsets(folder, "SER", "ZERO", 0, 60);
  EXPECT_DOUBLE_EQ(o.x, -1500.5);
  EXPECT_DOUBLE_EQ(o.y, -(40 + 5));
  EXPECT_DOUBLE_EQ(o.z, -7);
  o = ComputeLinkOffsets(folder, "SER", "OWN", 13, 60);
  EXPECT_DOUBLE_EQ(o.y, 2 * 8 + 60 - (40 + 8));
  EXPECT_DOUBLE_EQ(o.z, -9);
  o = ComputeLinkOffsets(folder, "NONE", "OWN", 0, 60);
  EXPECT_DOUBLE_EQ(o.z, -7);
  fs::remove_all(dir);
}

}  // namespace
