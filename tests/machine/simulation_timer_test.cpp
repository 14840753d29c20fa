#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "machine/qt/simulation_timer.h"
#include "machine/simulation.h"
#include "tests/document/doc_fixture.h"

namespace {

using namespace machine;

struct Count : SimulationView {
  void PlaceHead(const CToolMove&) override { ++placed; }
  void ChangeTool(const std::string&, int) override { ++tools; }
  int placed = 0, tools = 0;
};

class TimerDrivenSimulation : public doc_test::DocTest {};

// Play on the event loop, pause, step by hand, play to the end: the head saw every move, the
// tool change held the head, and the document's undo list is as before.
TEST_F(TimerDrivenSimulation, PlayPauseStepAndEnd) {
  int argc = 0;
  QCoreApplication app(argc, nullptr);
  Open("SASH");
  doc_->PushUndo("USER EDIT");
  const auto before = doc_->UndoDescriptions();

  ToolMoves tm;
  for (int i = 0; i < 20; ++i) {
    tm.moves.emplace_back(CToolMove::kPosition0, i, 2, i * 0.1, 0, 0, 0, 0, kMaxLinearSpeed, 7);
    tm.toolChanges.emplace_back();
  }
  tm.moves.insert(tm.moves.begin() + 10, CToolMove(10, "T1", 1));
  tm.toolChanges.emplace_back();
  Count view;
  std::vector<int32_t> clamps;
  IsoPathSimulation sim(tm, view, clamps);
  SimulationTimer timer([&](uint32_t now, uint32_t* hold) { return sim.Tick(now, hold); }, 2);
  SimulationCommands cmd(*doc_);
  cmd.startTimer = [&] { timer.Start(); };
  cmd.stopTimer = [&] { timer.Pause(); };
  QEventLoop loop;
  timer.finished = [&] {
    cmd.Finish();
    loop.quit();
  };

  sim.Start(timer.Now());
  ASSERT_TRUE(cmd.Play(true, &tm));
  cmd.Pause();
  const int shown = view.placed;
  EXPECT_TRUE(timer.Step());
  EXPECT_EQ(view.placed, shown + 1);
  ASSERT_TRUE(cmd.Play(true, &tm));  // resumes
  QTimer::singleShot(10000, &loop, [&] { loop.quit(); });
  loop.exec();
  EXPECT_FALSE(sim.Running());
  EXPECT_EQ(view.tools, 1);
  EXPECT_EQ(view.placed, 19);  // the first move is only the start
  EXPECT_EQ(cmd.state(), SimulationCommands::kStopped);
  EXPECT_EQ(doc_->UndoDescriptions(), before);
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
}

}  // namespace
