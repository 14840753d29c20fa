// The head position at one machining: the buttons' selectors, the three sweeps tick by tick and
// where they stop, and the encumbrance list.
#include <gtest/gtest.h>

#include <memory>

#include "model/cmachpath.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "wizard/head_position.h"

namespace {

using wizard::HeadButton;
using wizard::HeadSelectors;
using wizard::HeadSweep;

// Every selector starts at 5, a value none of these buttons writes, so a 5 left in a row's
// expectation proves that the button did not touch that selector.
TEST(HeadPosition, EachButtonSetsItsSelectorsAndLeavesTheOthers) {
  struct Row {
    HeadButton button;
    HeadSelectors expect;  // from x = z = y = 5, position = 5
  };
  // The braces follow the member order x, z, y, position, with z before y: ZPlus expects {5, 1, 5,
  // 5} and YPlus {5, 5, 1, 5}.
  const Row rows[] = {
      {HeadButton::XMinus, {-1, 5, 5, 5}},     {HeadButton::XPlus, {1, 5, 5, 5}},
      {HeadButton::Centre, {0, 0, 0, 5}},      {HeadButton::YPlus, {5, 5, 1, 5}},
      {HeadButton::YMinus, {5, 5, -1, 5}},     {HeadButton::ZMinus, {5, -1, 5, 5}},
      {HeadButton::ZPlus, {5, 1, 5, 5}},       {HeadButton::ZDis, {5, -2, 5, 5}},
      {HeadButton::Ins, {0, 1, -2, 5}},        {HeadButton::Blade1, {5, 5, 5, 0}},
      {HeadButton::Blade2, {5, 5, 5, 30}},     {HeadButton::BladeCentre, {5, 5, 5, 50}},
      {HeadButton::Blade3, {5, 5, 5, 70}},     {HeadButton::Blade4, {5, 5, 5, 100}},
  };
  for (const Row& r : rows) {
    HeadSelectors s{5, 5, 5, 5};
    wizard::ApplyButton(s, r.button);
    EXPECT_EQ(s.x, r.expect.x) << static_cast<int>(r.button);
    EXPECT_EQ(s.z, r.expect.z) << static_cast<int>(r.button);
    EXPECT_EQ(s.y, r.expect.y) << static_cast<int>(r.button);
    EXPECT_EQ(s.position, r.expect.position) << static_cast<int>(r.button);
  }
}

// Runs a sweep to its end and records the selectors of every placement.
std::vector<HeadSelectors> Sweep(wizard::SweepKind kind, int step, int depthPositions, int* collisionTold = nullptr) {
  HeadSelectors s;
  HeadSweep sweep;
  sweep.Start(kind, s, step);
  std::vector<HeadSelectors> placed;
  // Both actions work by reference: the second copies `s` as it stands at the moment of placement.
  // The first dereferences the counter, so without one the collision flag passed to Tick stays
  // false.
  const HeadSweep::Actions record{[collisionTold] { ++*collisionTold; }, [&] { placed.push_back(s); }};
  // The cap of 5000 ticks turns a sweep that never ends into a failed expectation below instead of
  // a hang.
  for (int i = 0; i < 5000 && sweep.Running(); ++i)
    sweep.Tick(s, true, collisionTold != nullptr, false, depthPositions, record);
  EXPECT_FALSE(sweep.Running());
  return placed;
}

TEST(HeadPosition, TheDrillingSweepGoesDownThenRoundThePositionAndStopsPastItsEnd) {
  // SIM_STEP 5: counters 0, 5, ..., 105; the 22nd tick stops and still places the head. Each tick
  // places the head where the tick before left the selectors (counter 5 (k - 1) at tick k).
  const auto placed = Sweep(wizard::kSweepDrill, 5, 1);
  // Fatal on a mismatch, because the rows below index up to entry 20.
  ASSERT_EQ(placed.size(), 22u);
  EXPECT_EQ(placed.back().z, 0);
  struct Row {
    size_t tick;
    int x, y, z;
  };
  // Indices count from 0, so entry 10 is the 11th tick and shows what counter 45 left: y 1, z -1.
  // Entry 0 is the state before any counter was applied.
  for (const Row& r : {Row{0, 0, 0, 0}, Row{1, 0, 0, -2}, Row{4, 0, 0, 0}, Row{6, 0, 0, -1}, Row{10, 0, 1, -1},
                       Row{15, -1, -1, -1}, Row{19, 0, 0, -1}, Row{20, 0, 0, 0}}) {
    EXPECT_EQ(placed[r.tick].x, r.x) << r.tick;
    EXPECT_EQ(placed[r.tick].y, r.y) << r.tick;
    EXPECT_EQ(placed[r.tick].z, r.z) << r.tick;
  }
}

TEST(HeadPosition, ABladeSweepRunsOncePerDepthPositionAndTellsACollisionAtEachEnd) {
  int told = 0;
  // Passing the counter also reports a collision on every tick, so the 3 expected below shows that
  // it is told once per run and not once per tick.
  const auto placed = Sweep(wizard::kSweepBlade, 1, 3, &told);
  int runs = 0;
  for (size_t i = 0; i < placed.size(); ++i)
    if (placed[i].position == 100) ++runs;
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(placed.back().repetition, 3);
  EXPECT_EQ(told, 3);
  // A path sweeps its thousandths once.
  const auto path = Sweep(wizard::kSweepPath, 10, 3);
  // Counters 0, 10, ..., 1000 take 101 ticks; the 102nd stops and still places the head, at 1000.
  // The three depth positions add no runs here.
  ASSERT_EQ(path.size(), 102u);
  EXPECT_EQ(path.back().position, 1000);
}

TEST(HeadPosition, StopOnCollisionStopsBeforeTheHeadMovesAgain) {
  HeadSelectors s;
  HeadSweep sweep;
  sweep.Start(wizard::kSweepDrill, s, 1);
  int placed = 0;
  const HeadSweep::Actions count{nullptr, [&] { ++placed; }};
  // The flags after the selectors are detection on, collision present and stop on collision.
  sweep.Tick(s, true, false, true, 1, count);
  // A collision without detection does not count.
  sweep.Tick(s, false, true, true, 1, count);
  EXPECT_EQ(placed, 2);
  // With all three flags set the sweep ends without placing the head, unlike a sweep that reaches
  // its normal end.
  sweep.Tick(s, true, true, true, 1, count);
  EXPECT_EQ(placed, 2);
  EXPECT_FALSE(sweep.Running());
}

TEST(HeadPosition, TheKindOfSweepAndTheEncumbranceFollowTheMachining) {
  QBar bar;
  QCut cut(&bar);
  EXPECT_EQ(wizard::SweepKindOf(cut), wizard::kSweepDrill);
  cut.Lav.machPath = std::make_unique<CMachPath>();
  EXPECT_EQ(wizard::SweepKindOf(cut), wizard::kSweepPath);
  // The path is still attached, so this also checks that a blade takes precedence over it.
  cut.Lav.kind = -1;
  EXPECT_EQ(wizard::SweepKindOf(cut), wizard::kSweepBlade);
  cut.Lav.kind = 5;
  // The blade flag is enough by itself, whatever the kind.
  cut.cutFlags = CUT_BLADE;
  EXPECT_EQ(wizard::SweepKindOf(cut), wizard::kSweepBlade);

  struct Row {
    double alpha, beta;
    size_t entries;
    bool editableOn13;
  };
  // Two entries need alpha at 0 or 180 together with beta at 90 or -90. Entry 13 is locked only at
  // 45/30, where neither angle is a multiple of 90; one such angle, as in 270/30, frees it.
  for (const Row& r : {Row{0, 90, 2, true}, Row{180, -90, 2, true}, Row{90, 0, 7, true}, Row{45, 30, 7, false},
                       Row{270, 30, 7, true}, Row{45, 180, 7, true}}) {
    cut.alpha = r.alpha, cut.beta = r.beta;
    EXPECT_EQ(wizard::EncumbranceKeys(cut).size(), r.entries) << r.alpha << " " << r.beta;
    EXPECT_EQ(wizard::EncumbranceEditable(cut, true, true, 13), r.editableOn13) << r.alpha << " " << r.beta;
    EXPECT_TRUE(wizard::EncumbranceEditable(cut, true, true, 2));
  }
  // The cut keeps the last row's angles, at which entry 2 was just editable, so only the cleared
  // flag can explain each refusal.
  EXPECT_FALSE(wizard::EncumbranceEditable(cut, false, true, 2)) << "the machine option off";
  EXPECT_FALSE(wizard::EncumbranceEditable(cut, true, false, 2)) << "no machining being defined";
}

}  // namespace
