#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/simulation.h"
#include "tests/document/doc_fixture.h"

namespace {

using namespace machine;

struct Recorder : SimulationView {
  void PlaceHead(const CToolMove& m) override { placed.push_back(m); }
  void ChangeTool(const std::string& name, int) override { tools.push_back(name); }
  void MoveClamp(int clamp, int32_t position, double) override {
    frames.push_back(std::to_string(clamp) + "=" + std::to_string(position));
  }
  void SetSpeedText(const std::string& t) override { text = t; }
  void Finished() override { ++finished; }
  std::vector<CToolMove> placed;
  std::vector<std::string> tools, frames;
  std::string text;
  int finished = 0;
};

CToolMove Rapid(int index, double x, double c = 0) {
  return CToolMove(CToolMove::kPosition0, index, 2, x, 0, 0, 0, c, kMaxLinearSpeed, 7);
}

ToolMoves Moves(std::vector<CToolMove> ms) {
  ToolMoves t;
  t.moves = std::move(ms);
  t.toolChanges.resize(t.moves.size());
  return t;
}

TEST(IsoPathSimulationTicks, SpeedsAreLimitedAgainstTheTickLength) {
  // 100 mm in a 10 ms tick is 10000 mm/s: 10 steps of 10 mm at 1000 mm/s... limited to 966.
  const ToolMoves tm = Moves({Rapid(0, 0), Rapid(1, 100), Rapid(2, 100, 27)});
  Recorder view;
  std::vector<int32_t> clamps;
  IsoPathSimulation sim(tm, view, clamps);
  sim.Start(1000);
  ASSERT_TRUE(sim.Tick(1010));  // the first tick takes two moves
  EXPECT_NEAR(sim.LinearSpeed(), 10000.0 / 10, 1e-9);
  ASSERT_EQ(view.placed.size(), 1u);
  EXPECT_NEAR(view.placed[0].GetCoordinates().x, 10, 1e-9);
  for (uint32_t t = 1020; sim.Tick(t); t += 10) {
  }
  // Ten steps to x = 100 (the move itself last), then 27 degrees in 10 ms: 2700 degrees/s over
  // 135 gives 20 steps.
  ASSERT_EQ(view.placed.size(), 10u + 20u);
  EXPECT_EQ(view.placed[9].GetCoordinates().x, 100);
  EXPECT_EQ(view.placed.back().GetCoordinates().c, 27);
  EXPECT_EQ(view.finished, 1);
  EXPECT_EQ(view.text, "");
}

TEST(IsoPathSimulationTicks, TicksInTheSameMillisecondAndTheFirstTick) {
  const ToolMoves tm = Moves({Rapid(0, 0), Rapid(1, 1)});
  Recorder view;
  std::vector<int32_t> clamps;
  IsoPathSimulation sim(tm, view, clamps);
  sim.Start(5000);
  ASSERT_TRUE(sim.Tick(5000));  // measured as 1 ms, not a division by zero
  // 1 mm in 1 ms is 1000 mm/s, under twice the limit: one step
  EXPECT_NEAR(sim.LinearSpeed(), 1000.0, 1e-9);
  EXPECT_EQ(view.text, "LIN_SPEED:1000.0mm/s ANG_SPEED:0.0\xC2\xB0/s");
}

TEST(IsoPathSimulationTicks, ToolChangesClampsAndOperationStates) {
  ToolMoves tm = Moves({Rapid(0, 0), CToolMove(1, "T1", 4), CToolMove::ClampMove(2, 0, 160),
                        CToolMove::ClampMove(2, 1, 0), Rapid(3, 0)});
  Recorder view;
  std::vector<int32_t> clamps = {0, 0};
  COperationList ops;
  for (int i = 0; i < 4; ++i) ops.items.push_back(std::make_unique<COperation>());
  IsoPathSimulation sim(tm, view, clamps, &ops);
  sim.Start(0);
  uint32_t hold = 0;
  ASSERT_TRUE(sim.Tick(10, &hold));
  EXPECT_EQ(view.tools, std::vector<std::string>{"T1"});
  EXPECT_EQ(hold, 1000u);
  EXPECT_EQ(ops.items[1]->state, 1);
  uint32_t t = 10;
  while (sim.Tick(t += 10, &hold)) {
  }
  // Clamp 0 in 16 steps of 10 and its target; clamp 1 already there: only its target.
  ASSERT_EQ(view.frames.size(), 17u + 1u);
  EXPECT_EQ(view.frames[0], "0=10");
  EXPECT_EQ(view.frames[16], "0=160");
  EXPECT_EQ(view.frames[17], "1=0");
  EXPECT_EQ(clamps, (std::vector<int32_t>{160, 0}));
  EXPECT_EQ(ops.items[3]->state, 1);
  EXPECT_EQ(ops.items[1]->state, 0);
}

TEST(PathStepperTicks, StepsNeverZeroAndRepetitions) {
  PathStepper s;
  s.SetSimStep(0);
  EXPECT_EQ(s.SimStep(), 1);
  s.SetSimStep(5);
  s.Start(1, 0);
  std::vector<int> positions;
  int p = 0;
  while (s.Tick(&p)) positions.push_back(p);
  ASSERT_EQ(positions.size(), 2u * 21u);  // 0, 5, ..., 100 twice
  EXPECT_EQ(positions[20], 100);
  EXPECT_EQ(positions[21], 0);
}

class SimulationUndo : public doc_test::DocTest {};

// Play to the end, pause, resume and stop leave the piece and its undo list as they were; an
// ISO simulation, which pushes no snapshot, never undoes the user's last edit.
TEST_F(SimulationUndo, CommandsLeaveTheUndoStateAsBefore) {
  Open("SASH");
  doc_->PushUndo("USER EDIT");
  const auto before = doc_->UndoDescriptions();
  const size_t cuts = doc_->m_currentBar->cuts.size();
  int timers = 0;
  SimulationCommands cmd(*doc_);
  cmd.startTimer = [&] { ++timers; };
  cmd.stopTimer = [&] { --timers; };

  ASSERT_TRUE(cmd.Play());
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_SIMULATE_ALL);
  cmd.Pause();
  EXPECT_EQ(cmd.state(), SimulationCommands::kPaused);
  ASSERT_TRUE(cmd.Play());  // resumes
  EXPECT_EQ(cmd.state(), SimulationCommands::kRunning);
  cmd.Finish();
  EXPECT_EQ(timers, 0);
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
  EXPECT_EQ(doc_->UndoDescriptions(), before);
  EXPECT_EQ(doc_->m_currentBar->cuts.size(), cuts);

  ToolMoves tm = Moves({Rapid(0, 0), Rapid(1, 5)});
  ASSERT_TRUE(cmd.Play(true, &tm));
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_SIMULATE_ISO);
  Recorder view;
  std::vector<int32_t> clamps;
  IsoPathSimulation sim(tm, view, clamps);
  sim.Start(0);
  for (uint32_t t = 10; sim.Tick(t); t += 10) {
  }
  cmd.Stop();
  EXPECT_EQ(doc_->UndoDescriptions(), before);

  ToolMoves none;
  EXPECT_FALSE(cmd.Play(true, &none));
  EXPECT_TRUE(Shown("SIMU_PATH_MISSING"));
  EXPECT_EQ(cmd.state(), SimulationCommands::kStopped);
}

}  // namespace
