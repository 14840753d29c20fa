// The simulation in the 3D view on an X display: runs played to their end, paused, stepped and
// stopped on the event loop leave the document as it was; the head is shown where the tool
// moves put it; a picture at a known step matches its reference.
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ldt/ldt_writer.h"
#include "machine/doc_machine.h"
#include "machine/head_parts.h"
#include "document/command_map.h"
#include "model/qbar.h"
#include "platform/ui_service.h"
#include "tests/document/doc_fixture.h"
#include "tests/support/picture_compare.h"
#include "tests/support/view_test_support.h"
#include "ui/simulation_view.h"
#include "ui/tool_choice_dialogs.h"
#include "ui/view3d_view.h"

namespace {

using namespace machine;
namespace fs = std::filesystem;

QApplication& App() { return test_support::TestApplication("ui_simulation_test"); }

const std::string kReference = std::string(TORNIX_SOURCE_DIR) + "/tests/ui_simulation/reference/";

using test_support::DifferentPixels;

// The presenter, remembering the moves it was told to show.
struct RecordingPresenter : ui::SimulationPresenter {
  using SimulationPresenter::SimulationPresenter;
  void PlaceHead(const CToolMove& m) override {
    shown.push_back(m);
    SimulationPresenter::PlaceHead(m);
  }
  void PlaceHeadOnMachining(const QCut& cut, double x, double y, double z) override {
    shown.emplace_back(CToolMove::kPathPoint, 0, 1, x, y, z, cut.alpha, cut.beta, 0, 0);
    SimulationPresenter::PlaceHeadOnMachining(cut, x, y, z);
  }
  std::vector<CToolMove> shown;
};

class SimulationViewTest : public doc_test::DocTest {
 protected:
  void SetUp() override {
    App();
    DocTest::SetUp();
    RegisterMachineCommands();
    view_ = std::make_unique<view3d::CCAMOpenCascadeView>(*doc_, nullptr);
    view_->resize(kWidth, kHeight);
    view_->show();
    QApplication::processEvents();
    view_->OnInitialUpdate();
    Open("SASH");
    view_->Scene().RedisplayPiece();
    // A 1 ms period keeps the runs on the event loop short.
    presenter_ = std::make_unique<RecordingPresenter>(*doc_, view_->Scene().Context(), view_->View(), 1,
                                                      &view_->Scene());
  }
  void TearDown() override {
    presenter_.reset();
    view_.reset();
    DocTest::TearDown();
  }
  std::string PieceBytes() {
    std::string b;
    EXPECT_TRUE(ldt::EncodeLDT(*doc_->m_currentBar, b));
    return b;
  }
  // Runs the event loop until `done` or `ms` milliseconds passed.
  bool LoopUntil(const std::function<bool()>& done, int ms = 60000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
  }
  void Frame() {
    test_support::FrameFrontLeft(view_->View());
  }
  QImage Shot(const std::string& name) {
    const std::string path = Scratch(name + ".ppm");
    EXPECT_TRUE(view_->Dump(path));
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
  }
  DocMachine& Machine() { return MachineOf(*doc_); }
  document::CommandState State(int id) { return CCAMDoc::Commands().State(*doc_, id); }

  static constexpr int kWidth = 480, kHeight = 360;
  std::unique_ptr<view3d::CCAMOpenCascadeView> view_;
  std::unique_ptr<RecordingPresenter> presenter_;
};

// Both simulations, played through the ribbon's commands on the event loop, paused, stepped,
// resumed, run to their end and stopped, leave the piece byte for byte and its undo list as
// they were.
TEST_F(SimulationViewTest, PlayPauseStepAndStopLeaveTheDocumentAsBefore) {
  doc_->PushUndo("USER EDIT");
  // The ISO run follows the operation list and tool moves; building them is not the run's.
  ASSERT_TRUE(doc_->Execute(ID_PROCESS_OPERATIONS));
  ASSERT_TRUE(doc_->Execute(ID_BUILD_TOOL_MOVES));
  const auto undo = doc_->UndoDescriptions();
  const std::string piece = PieceBytes();
  ui::SimulationBar bar(*doc_, *presenter_);
  bar.StepSlider()->setValue(10);
  EXPECT_EQ(Machine().SimStep(), 10);
  bar.StepSlider()->setValue(0);  // the slider keeps 1..10
  EXPECT_EQ(Machine().SimStep(), 1);
  bar.StepSlider()->setValue(10);

  for (bool iso : {false, true}) {
    SCOPED_TRACE(iso ? "iso" : "machining");
    doc_->app.operationsMode = iso;
    presenter_->shown.clear();
    EXPECT_TRUE(bar.PlayButton()->isEnabled());
    bar.PlayButton()->click();
    EXPECT_EQ(doc_->m_nFunction, iso ? 19 : FUNCTION_SIMULATE_ALL);
    EXPECT_TRUE(bar.PlayButton()->isChecked());
    ASSERT_TRUE(LoopUntil([&] { return presenter_->shown.size() >= 3; }));
    bar.PauseButton()->click();
    EXPECT_TRUE(bar.PauseButton()->isChecked());
    EXPECT_FALSE(presenter_->Timer().Active());
    const size_t paused = presenter_->shown.size();
    QApplication::processEvents();
    EXPECT_EQ(presenter_->shown.size(), paused);  // nothing moves while paused
    ASSERT_TRUE(bar.StepButton()->isEnabled());
    bar.StepButton()->click();  // one step
    EXPECT_GE(presenter_->shown.size(), paused);
    bar.PlayButton()->click();  // resume
    EXPECT_TRUE(presenter_->Timer().Active());
    ASSERT_TRUE(LoopUntil([&] { return Machine().commands.state() == SimulationCommands::kStopped; }, 120000));
    EXPECT_FALSE(Machine().Running());
    EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
    EXPECT_EQ(doc_->UndoDescriptions(), undo);
    EXPECT_TRUE(PieceBytes() == piece);
    EXPECT_TRUE(presenter_->SpeedText().empty());
    EXPECT_TRUE(bar.SpeedLabel()->text().isEmpty());
  }

  // Stopped half way, from running and from paused.
  for (bool pauseFirst : {false, true}) {
    doc_->app.operationsMode = false;
    bar.PlayButton()->click();
    ASSERT_TRUE(LoopUntil([&] { return presenter_->shown.size() >= 2; }));
    if (pauseFirst) bar.PauseButton()->click();
    ASSERT_TRUE(bar.StopButton()->isEnabled());
    bar.StopButton()->click();
    EXPECT_EQ(Machine().commands.state(), SimulationCommands::kStopped);
    EXPECT_FALSE(presenter_->Timer().Active());
    EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
    EXPECT_EQ(doc_->UndoDescriptions(), undo);
    EXPECT_TRUE(PieceBytes() == piece);
    EXPECT_FALSE(bar.StopButton()->isEnabled());
  }
}

// Ticked by hand with ticks far apart (no speed limit cuts a move), the head is shown at each
// tick where the move of that tick puts it, at (X, -Z, Y).
TEST_F(SimulationViewTest, HeadIsWhereTheToolMovesSayAtEachTick) {
  doc_->app.operationsMode = true;
  ASSERT_TRUE(Machine().Play());
  Machine().Pause();
  const std::vector<CToolMove>& moves = Machine().toolPaths.toolMoves.moves;
  std::vector<CToolMove> motions;
  for (const CToolMove& m : moves)
    if (m.IsPosition()) motions.push_back(m);
  ASSERT_GT(motions.size(), 10u);
  uint32_t now = 0;
  size_t ticks = 0;
  while (Machine().TickOnce(now += 5000)) {
    ++ticks;
    if (presenter_->shown.empty()) continue;
    const ToolMoveCoordinates c = presenter_->shown.back().GetCoordinates();
    const gp_Pnt tip = presenter_->Head().ToolTip();
    ASSERT_NEAR(tip.X(), c.x, 1e-6) << "tick " << ticks;
    ASSERT_NEAR(tip.Y(), -c.z, 1e-6) << "tick " << ticks;
    ASSERT_NEAR(tip.Z(), c.y, 1e-6) << "tick " << ticks;
  }
  // Every motion was shown, in order, but a first one that only starts the run.
  ASSERT_LE(presenter_->shown.size(), motions.size());
  const size_t first = motions.size() - presenter_->shown.size();
  ASSERT_LE(first, 1u);
  for (size_t i = first; i < motions.size(); ++i) {
    const ToolMoveCoordinates a = motions[i].GetCoordinates(), b = presenter_->shown[i - first].GetCoordinates();
    ASSERT_EQ(a.x, b.x) << i;
    ASSERT_EQ(a.y, b.y) << i;
    ASSERT_EQ(a.z, b.z) << i;
  }
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
}

// The simulation at a known step compared with its reference picture; the head and the
// machine-path lines each change it.
TEST_F(SimulationViewTest, PictureAtAKnownStepMatchesItsReference) {
  const bool write = std::getenv("TORNIX_WRITE_REFERENCE") != nullptr;
  doc_->app.operationsMode = true;
  ASSERT_TRUE(Machine().Play());
  Machine().Pause();
  uint32_t now = 0;
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(Machine().TickOnce(now += 5000));
  std::vector<CToolMove> path(Machine().toolPaths.toolMoves.moves.begin(),
                              Machine().toolPaths.toolMoves.moves.begin() + 40);
  std::vector<CToolMove> lines;
  for (const CToolMove& m : path) {
    if (!m.IsPosition()) continue;
    // The lines in the view's frame, as the head is drawn.
    const ToolMoveCoordinates c = m.GetCoordinates();
    lines.emplace_back(CToolMove::kPosition0, 0, 2, c.x, -c.z, c.y, 0, 0, 0, c.secondCode);
  }
  presenter_->ShowMachinePath(lines, false, false);
  ASSERT_FALSE(presenter_->PathLines().IsNull());
  EXPECT_EQ(presenter_->PathLines()->SegmentCount(), lines.size() - 1);
  Frame();
  const QImage shot = Shot("sim40");
  const std::string ref = kReference + "SASH_ISO_40.png";
  if (write) {
    fs::create_directories(kReference);
    ASSERT_TRUE(shot.save(QString::fromStdString(ref)));
    return;
  }
  const QImage reference = QImage(QString::fromStdString(ref)).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(reference.isNull()) << ref << " (TORNIX_WRITE_REFERENCE=1 writes it)";
  const int allowed = kWidth * kHeight / 500;  // drivers differ in the last pixels of an edge
  EXPECT_LE(DifferentPixels(shot, reference), allowed);

  // Without the path lines (thin: a few pixels), or with the head elsewhere, the picture is no
  // longer the reference.
  presenter_->HideMachinePath();
  view_->View()->Redraw();
  EXPECT_GT(DifferentPixels(Shot("nolines"), reference), 15);
  ASSERT_TRUE(Machine().TickOnce(now += 5000));
  for (int i = 0; i < 20 && Machine().TickOnce(now += 5000); ++i) {
  }
  presenter_->ShowMachinePath(lines, false, false);
  view_->View()->Redraw();
  EXPECT_GT(DifferentPixels(Shot("moved"), reference), allowed);
  Machine().Stop();
}


// A clamp planted across the spindle where the head is shown is found, the spindle turns to the
// collision colour; the same clamp further along the bar is not.
TEST_F(SimulationViewTest, APlantedClampAcrossTheSpindleIsFound) {
  ui::HeadPresentation& head = presenter_->Head();
  head.PlaceForSimulation(500, 100, 0, 0, 0);
  ASSERT_NE(head.CollisionModel(kHeadSpindle), nullptr);
  const gp_Trsf spindle = head.Part(kHeadSpindle)->LocalTransformation();
  // A plate through the spindle's body, across its axis, in the spindle's own frame.
  const TopoDS_Shape plate = BRepBuilderAPI_Transform(
      BRepPrimAPI_MakeBox(gp_Pnt(-200, -200, 79), 400, 400, 2).Shape(), spindle, true).Shape();
  auto clamp = BuildPartCollisionModel(plate);
  ASSERT_NE(clamp, nullptr);
  HeadCollisions hits = head.TestCollisions({}, {{clamp.get(), 0}});
  EXPECT_TRUE(hits.spindle);
  EXPECT_FALSE(hits.toolHead);  // no tool head on this tool
  Quantity_Color colour;
  head.Part(kHeadSpindle)->Color(colour);
  EXPECT_EQ(colour.Name(), static_cast<Quantity_NameOfColor>(kColourCollision));
  hits = head.TestCollisions({}, {{clamp.get(), 5000000}});
  EXPECT_FALSE(hits.spindle);
  EXPECT_FALSE(hits.structure);
  // See-through: the cone (no tool head) and the spindle, the structure left as it is.
  head.SetTransparency(0.5, true, false);
  EXPECT_DOUBLE_EQ(head.Part(kHeadSpindle)->Transparency(), 0.5);
  EXPECT_DOUBLE_EQ(head.Part(kHeadCone)->Transparency(), 0.5);
  EXPECT_NE(head.Part(kHeadStructure)->Transparency(), 0.5);
  // The head is one of the view's extra presentations: it stays through a redisplay of the piece.
  view_->Scene().RedisplayPiece();
  EXPECT_TRUE(view_->Scene().Context()->IsDisplayed(head.Part(kHeadSpindle)));
  EXPECT_TRUE(view_->Scene().HasExtra(head.Part(kHeadSpindle)));
}


// The tool choice dialogs' widgets: the gear-hob list closes on OK only with a mill chosen; the
// tool order moves within its ends and OK writes it back packed.
TEST_F(SimulationViewTest, ToolChoiceDialogs) {
  ToolArray tools;
  for (const char* name : {"MILL1", "MILL2", "DRILL"}) {
    auto t = std::make_unique<QUtensile>(doc_.get());
    t->name = name;
    t->kind = std::string(name) == "DRILL" ? 1 : 0;
    tools.push_back(std::move(t));
  }
  ui::CSelectGearhobTool gearhob(tools, [](const std::string& n) { return n == "MILL1"; });
  ASSERT_EQ(gearhob.List()->count(), 1);
  EXPECT_EQ(gearhob.List()->item(0)->text(), "MILL2");
  gearhob.accept();  // nothing chosen: stays open
  EXPECT_EQ(gearhob.result(), QDialog::Rejected);
  gearhob.List()->setCurrentRow(0);
  gearhob.accept();
  EXPECT_EQ(gearhob.result(), QDialog::Accepted);
  EXPECT_EQ(gearhob.GetChosenName(), "MILL2");

  doc_->m_toolOrder = {"A", "", "B", "C", "", ""};
  ui::CSelezionaOrdineUtensiliDlg order(*doc_);
  ASSERT_EQ(order.List()->count(), 3);
  order.List()->setCurrentRow(0);
  order.UpButton()->click();  // the first cannot go up
  EXPECT_EQ(order.List()->item(0)->text(), "A");
  order.DownButton()->click();
  EXPECT_EQ(order.List()->item(1)->text(), "A");
  EXPECT_EQ(order.List()->currentRow(), 1);
  order.reject();
  EXPECT_EQ(doc_->m_toolOrder[0], "A");  // cancel leaves the table
  order.accept();
  EXPECT_EQ(doc_->m_toolOrder, (std::vector<std::string>{"B", "A", "C", "", "", ""}));
}


// The live machine-position link, switched on by its command: the UDP plug-in's blocks move the
// head and the live line on the view's ticks; an unchanged block moves nothing; the command asked
// again and confirmed ends it.
TEST_F(SimulationViewTest, LiveLinkFollowsTheMachine) {
  DocMachine& m = Machine();
  EXPECT_FALSE(State(ID_SIMULA_COLLEGAMENTO).enabled);  // no plug-in loaded
  UdpPositionPlugin plugin;
  ASSERT_EQ(plugin.Init(), 0);
  m.positionPlugin = &plugin;
  ASSERT_TRUE(State(ID_SIMULA_COLLEGAMENTO).enabled);
  ui_->QueueAnswer(platform::IDNO);
  ASSERT_TRUE(doc_->Execute(ID_SIMULA_COLLEGAMENTO));
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);  // "no" changes nothing
  ui_->QueueAnswer(platform::IDYES);
  ASSERT_TRUE(doc_->Execute(ID_SIMULA_COLLEGAMENTO));
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_HORALUX_MOVE);
  EXPECT_TRUE(State(ID_SIMULA_COLLEGAMENTO).checked);
  EXPECT_TRUE(presenter_->LinkTicking());
  EXPECT_EQ(presenter_->LiveText(), "SIM UDP CONNECTED: NO DATA");

  MachineBlock block{};
  block[0] = 250000, block[1] = -40000, block[2] = 30000;  // X 250, Y 40, Z 30 mm
  block[50] = -1;
  ASSERT_EQ(SendMachineBlocks(plugin.Port(), {block}), 1);
  ASSERT_TRUE(LoopUntil([&] { return presenter_->LiveText().find("X: 250.00") != std::string::npos; }, 5000));
  const machine::HeadPose& pose = presenter_->Head().Pose();
  EXPECT_NEAR(pose.x, 250, 1e-9);
  EXPECT_NEAR(pose.y, 40, 1e-9);
  EXPECT_NEAR(pose.z, 30, 1e-9);
  EXPECT_FALSE(presenter_->LinkTick());  // the same block again: nothing moves

  ui_->QueueAnswer(platform::IDYES);
  ASSERT_TRUE(doc_->Execute(ID_SIMULA_COLLEGAMENTO));
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
  EXPECT_FALSE(presenter_->LinkTicking());
  EXPECT_TRUE(presenter_->LiveText().empty());
  m.positionPlugin = nullptr;
}


// The machining simulation puts the head on each machining with the machining's own angles, at
// the point of its path, and with its first tool.
TEST_F(SimulationViewTest, MachiningRunPutsTheHeadOnEachMachining) {
  doc_->app.operationsMode = false;
  ASSERT_TRUE(Machine().Play());
  Machine().Pause();
  uint32_t now = 0;
  for (int i = 0; i < 30 && Machine().TickOnce(now += 10); ++i) {
    ASSERT_FALSE(presenter_->shown.empty());
    const ToolMoveCoordinates c = presenter_->shown.back().GetCoordinates();
    const machine::HeadPose& pose = presenter_->Head().Pose();
    ASSERT_EQ(pose.x, c.x);
    ASSERT_EQ(pose.y, c.y);
    ASSERT_EQ(pose.z, c.z);
    ASSERT_EQ(pose.angle1, machine::StoredFirstAngle(c.b));
    ASSERT_EQ(pose.angle2, c.c);
  }
  Machine().Stop();
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
}

}  // namespace
