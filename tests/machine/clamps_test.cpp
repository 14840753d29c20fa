/*
 * Checks the clamp calculations on their own, without a document: positions loaded from
 * configuration files, free zones found from trial clamps, the order of clamp moves and the step
 * changes of machinings. The loading tests use a fixture that writes a small configuration tree to
 * a temporary folder and swaps in a scripted UI, so that error boxes are recorded and can be
 * counted. The other tests pass plain vectors and need no files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "machine/clamps.h"
#include "platform/ui_service.h"

namespace {

using namespace machine;
namespace fs = std::filesystem;

class ClampFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    auto u = std::make_unique<platform::ScriptedUi>();
    // The raw pointer is taken before ownership moves to SetUi; it is good only until TearDown
    // puts the old service back.
    ui_ = u.get();
    old_ = platform::SetUi(std::move(u));
    // The process id keeps test processes running at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("clamps_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "CONF");
    fs::create_directories(dir_ / "CZ");
    std::ofstream(dir_ / "CONF" / "config.par") << "[ZONE]\nNUM_MORSE_SX=1\nRIFX_SX=0\n";
    Param(3);
    std::ofstream(dir_ / "CZ" / "a.cm") << "600000 1400000\n-20000000 3000000 4000000\n";
  }
  void TearDown() override {
    platform::SetUi(std::move(old_));
    fs::remove_all(dir_);
  }
  // Rewrites the whole file, so a test can change the total between two loads.
  void Param(int total) {
    std::ofstream(dir_ / "CONF" / "param.par")
        << "[PARAM]\nNUM_MORSE_TOT=" << total << "\nX_MIN_LAV_DX=10000\nR_X1_LF=100\n";
  }
  std::string Folder() const { return dir_.string() + "/"; }
  std::string Cm() const { return (dir_ / "CZ" / "a.cm").string(); }
  platform::ScriptedUi* ui_;
  std::unique_ptr<platform::UiService> old_;
  fs::path dir_;
};

TEST_F(ClampFiles, ZoneOrMachineCountsAndFarPositions) {
  ClampConfig c;
  ASSERT_TRUE(LoadClampPositions(Folder(), 6000, Cm(), c));  // left zone: 2 clamps
  EXPECT_EQ(c.count, 2);
  EXPECT_EQ(c.referenceX, 100000);
  // The reference is subtracted from the file's number: 600000 - 100000 = 500000.
  EXPECT_EQ(c.positions[0], 500000);
  EXPECT_EQ(c.positions[1], 1300000);
  ASSERT_TRUE(LoadClampPositions(Folder(), 12000, Cm(), c));  // whole machine: 4 clamps
  EXPECT_EQ(c.count, 4);
  EXPECT_EQ(c.positions[2], 100000000);  // -20 m lies beyond any bar
}

TEST_F(ClampFiles, RefusedLoadsChangeNothing) {
  ClampConfig c;
  c.count = 7;
  EXPECT_FALSE(LoadClampPositions(Folder() + "missing/", 6000, Cm(), c));
  Param(40);  // more clamps than the machine can have
  EXPECT_FALSE(LoadClampPositions(Folder(), 12000, Cm(), c));
  Param(5);  // six clamps asked, five numbers in the file
  EXPECT_FALSE(LoadClampPositions(Folder(), 12000, Cm(), c));
  // The count set before the first load survives all three failures, and each failure shows one
  // box.
  EXPECT_EQ(c.count, 7);
  ASSERT_EQ(ui_->Boxes().size(), 3u);
  EXPECT_EQ(ui_->Boxes()[0].text, "ERR_PERCORSO_DRILL_CONF_NON_DEF");
}

TEST(ClampZones, DummyClampsAndZones) {
  std::vector<DummyClamp> d = BuildDummyClamps(1000);
  // The 1000 long range gets 100 more on both sides, one clamp per unit, so index i stands at x =
  // i - 100 and d[150] is right at the tool.
  ASSERT_EQ(d.size(), 1200u);
  EXPECT_EQ(d.front().x, -100);
  EXPECT_EQ(d.back().x, 1099);
  // A tool standing at x = 50 touches the trial clamps around it.
  HeadModel head;
  ToolMoves tm;
  tm.moves.emplace_back(CToolMove::kPathPoint, 0, 1, 50, 0, 0, 0, 270, 0, 0);
  tm.toolChanges.emplace_back();
  MarkDummyClamps(d, tm, head);
  int touched = 0;
  for (const DummyClamp& c : d) touched += c.touched;
  EXPECT_GT(touched, 0);
  EXPECT_TRUE(d[150].touched);
  EXPECT_FALSE(d[0].touched);

  std::vector<DummyClamp> run(60);
  for (int i = 0; i < 60; ++i) run[i].x = i;
  for (int i = 0; i < 10; ++i) run[i].touched = true;
  run[50].touched = true;
  // Clamps 0 to 9 and 50 are touched, which leaves 10 to 49 and 51 to 59 free. A zone's end is the
  // touched clamp that closes it, but the last zone ends on the last clamp itself.
  const auto zones = BuildClampZones(run, 60);
  ASSERT_EQ(zones.size(), 2u);
  EXPECT_EQ(zones[0].start, 10);
  EXPECT_EQ(zones[0].end, 50);
  EXPECT_EQ(zones[0].state, -1);
  EXPECT_EQ(zones[1].start, 51);
  EXPECT_EQ(zones[1].end, 59);
  EXPECT_EQ(BuildClampZones(run, 0)[0].state, 0);
}

TEST(ClampSteps, MoveOrderAndMachiningSteps) {
  // Moving towards larger positions starts with the last clamp, so each one moves into room its
  // neighbour has already left; the other direction starts with the first.
  EXPECT_EQ(ClampMoveOrder({200000, 900000, 1600000}, {300000, 1000000, 1700000}), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(ClampMoveOrder({200000, 900000, 1600000}, {100000, 800000, 1500000}), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(ClampMoveOrder({1, 2, 3}, {1, 2, 3, 4}).empty());

  std::vector<uint8_t> s = {0, 1, 1, 1};
  // Machinings 1 and 2 share step 1 and drop to 0 together; machining 3 comes after the chosen one
  // and stays.
  EXPECT_TRUE(MachiningToPreviousStep(s, 2, true, false));
  EXPECT_EQ(s, (std::vector<uint8_t>{0, 0, 0, 1}));
  s = {0, 0, 1};
  EXPECT_TRUE(MachiningToNextStep(s, 0, true, false, 3));
  EXPECT_EQ(s, (std::vector<uint8_t>{1, 1, 2}));
  // Once more: the last machining stays at the last step.
  EXPECT_TRUE(MachiningToNextStep(s, 0, true, false, 3));
  EXPECT_EQ(s, (std::vector<uint8_t>{2, 2, 2}));
  // False tells that no step changed.
  EXPECT_FALSE(MachiningToNextStep(s, 0, true, false, 3));

  auto u = std::make_unique<platform::ScriptedUi>();
  auto* ui = u.get();
  auto old = platform::SetUi(std::move(u));
  s = {1, 1};
  // Grouped and not ordered: refused with a box, and the steps stay {1, 1} for the next call.
  EXPECT_FALSE(MachiningToPreviousStep(s, 0, false, true));
  EXPECT_EQ(ui->Boxes().size(), 1u);
  EXPECT_TRUE(MachiningToPreviousStep(s, 0, false, false));
  EXPECT_EQ(s, (std::vector<uint8_t>{0, 1}));
  platform::SetUi(std::move(old));
}

}  // namespace
