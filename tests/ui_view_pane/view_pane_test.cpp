// The view pane on an X display: a second view of the main view's scene, its picture against a
// reference, clicks into the document's selection, the clamp drag kept off the neighbours, the
// standard view keys, turning docked and floating, and the guide selection with Shift.
#include <Graphic3d_Camera.hxx>
#include <TopLoc_Location.hxx>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/runtime_data.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "profiles/qmorsa.h"
#include "tests/document/doc_fixture.h"
#include "tests/ui_panes/panes_fixture.h"
#include "tests/support/picture_compare.h"
#include "tests/support/view_test_support.h"
#include "ui/view3d_view.h"
#include "ui/view_pane.h"

namespace {

namespace fs = std::filesystem;
using view3d::CCAMOpenCascadeView;
using view3d::CViewScene;
using panes_test::App;
using test_support::DifferentPixels;

const std::string kReference = std::string(TORNIX_SOURCE_DIR) + "/tests/ui_view_pane/reference/";
const std::string kClampFile = std::string(TORNIX_SAMPLES) + "/profiles/Clamps/default.xml";
const std::string kBlockFile = std::string(TORNIX_SAMPLES) + "/profiles/Blocks/default.xml";

class ViewPaneTest : public doc_test::DocTest {
 protected:
  void SetUp() override {
    App();
    DocTest::SetUp();
    doc_->settings.showClamps = 1;
    view3d::ViewSettings s;
    s.showClamps = true;
    main_ = std::make_unique<CCAMOpenCascadeView>(*doc_, nullptr, s);
    main_->resize(320, 240);
    main_->show();
    pane_ = std::make_unique<ui::CCAMViewPane>(main_->Scene());
    pane_->resize(kWidth, kHeight);
    pane_->show();
    QApplication::processEvents();
    main_->OnInitialUpdate();
  }
  void TearDown() override {
    pane_.reset();
    main_.reset();
    if (cpdata) {
      cpdata->ClampViews.clear();
      cpdata->Clamps.clear();
    }
    DocTest::TearDown();
  }
  void AddClamp(double at) {
    auto clamp = std::make_shared<QMorsa>(nullptr, kClampFile, kBlockFile, at, 60, 0);
    cpdata->Clamps.push_back(clamp);
    cpdata->ClampViews.push_back(clamp.get());
  }
  // Opens a sample piece, seen from the front in the pane.
  void OpenInPane(const std::string& name) {
    Open(name);
    main_->Scene().RedisplayPiece();
    pane_->UpdateView(nullptr, 0);
    ASSERT_FALSE(pane_->View().IsNull());
    QTest::keyClick(pane_.get(), Qt::Key_F6);
  }
  std::pair<int, int> ScreenOf(const gp_Pnt& p) { return test_support::ScreenOf(pane_->View(), p); }
  // The middle of the front side of the machining's shown solid.
  gp_Pnt MiddleOf(const QCut& cut) {
    const MachiningShapes* s = main_->Scene().ShapesOf(cut);
    EXPECT_NE(s, nullptr);
    return test_support::BoxPoint(s->cutShape, 0.5, 0, 0.5);
  }
  void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods,
             std::pair<int, int> at) {
    const QPointF p(at.first, at.second);
    QMouseEvent e(type, p, pane_->mapToGlobal(p), button, buttons, mods);
    QApplication::sendEvent(pane_.get(), &e);
  }
  QImage Shot(const std::string& name) {
    const std::string path = Scratch(name + ".ppm");
    EXPECT_TRUE(pane_->Dump(path));
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
  }
  gp_Dir Looking() const { return pane_->View()->Camera()->Direction(); }

  static constexpr int kWidth = 480, kHeight = 300;
  std::unique_ptr<CCAMOpenCascadeView> main_;
  std::unique_ptr<ui::CCAMViewPane> pane_;
};

TEST_F(ViewPaneTest, ExtraPaneShowsTheSceneAtOnceAsItsReferencePicture) {
  AddClamp(250000);
  OpenInPane("SASH");
  // A pane not on the screen (behind a tab) makes its view at its first paint.
  ui::CCAMViewPane hidden(main_->Scene());
  hidden.resize(200, 150);
  hidden.UpdateView(nullptr, 0);
  EXPECT_TRUE(hidden.View().IsNull());
  hidden.show();
  QApplication::processEvents();
  EXPECT_FALSE(hidden.View().IsNull());
  // The pane draws the main view's presentations: nothing of its own is displayed.
  EXPECT_FALSE(main_->Scene().PieceSolid().IsNull());
  const QImage shot = Shot("front");
  const std::string ref = kReference + "sash_front.png";
  if (std::getenv("TORNIX_WRITE_REFERENCE")) {
    fs::create_directories(kReference);
    ASSERT_TRUE(shot.save(QString::fromStdString(ref)));
    return;
  }
  const QImage reference(QString::fromStdString(ref));
  ASSERT_FALSE(reference.isNull()) << ref << " (TORNIX_WRITE_REFERENCE=1 writes it)";
  const int allowed = kWidth * kHeight / 500;
  EXPECT_LE(DifferentPixels(shot, reference.convertToFormat(QImage::Format_RGB32), 10), allowed);
  // Without the piece the picture is no longer the reference.
  main_->Scene().Context()->Erase(main_->Scene().PieceSolid(), false);
  EXPECT_GT(DifferentPixels(Shot("bare"), reference.convertToFormat(QImage::Format_RGB32), 10), allowed);
}

TEST_F(ViewPaneTest, ClampDraggedInThePaneKeepsTheMinimumDistanceFromItsNeighbour) {
  cpdata->MachineDescription.BlocksClampDmin = 120;
  AddClamp(250000);
  AddClamp(600000);
  OpenInPane("SASH");
  CViewScene& scene = main_->Scene();
  ASSERT_EQ(scene.Clamps().size(), 2u);
  scene.AbilitaSelezioneOCC();
  const Handle(AIS_Shape)& box = scene.Clamps()[0]->Shown()[0];
  const gp_Pnt grip =
      test_support::BoxPoint(box->Shape().Moved(TopLoc_Location(box->LocalTransformation())), 0.5, 0, 0.5);
  const auto at = ScreenOf(grip);
  const auto far = ScreenOf(gp_Pnt(grip.X() + 500, grip.Y(), grip.Z()));
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier, at);
  QMorsa* first = cpdata->ClampViews[0];
  ASSERT_EQ(scene.DraggedClamp(), first);
  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier, far);
  // 500 mm to the right, it stops 120 mm before the clamp at 600 mm instead of passing it.
  EXPECT_EQ(first->position, 480000);
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier, far);
  EXPECT_EQ(scene.DraggedClamp(), nullptr);
  EXPECT_EQ(cpdata->MachineDescription.ClampPositions[0], 480000);
  EXPECT_EQ(cpdata->MachineDescription.ClampPositions[1], 600000);
  // Without Ctrl the same press pans and takes no clamp.
  const auto eye = pane_->View()->Camera()->Eye();
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(scene.DraggedClamp(), nullptr);
  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::NoModifier, {at.first + 40, at.second});
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, {at.first + 40, at.second});
  EXPECT_GT(pane_->View()->Camera()->Eye().Distance(eye), 1.0);
  EXPECT_EQ(first->position, 480000);
}

TEST_F(ViewPaneTest, ClicksSelectMachiningsByTheKeysHeld) {
  OpenInPane("SASH");
  CViewScene& scene = main_->Scene();
  scene.AbilitaSelezioneOCC();
  std::vector<QCut*> cuts;
  for (QCut* c : doc_->m_currentBar->cuts)
    if (scene.PresentationOf(*c) && ScreenOf(MiddleOf(*c)).first > 0 && ScreenOf(MiddleOf(*c)).first < kWidth)
      cuts.push_back(c);
  ASSERT_GE(cuts.size(), 2u);
  auto click = [&](QCut* c, Qt::KeyboardModifiers mods) {
    const auto at = ScreenOf(MiddleOf(*c));
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, mods, at);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, mods, at);
  };
  click(cuts[0], Qt::NoModifier);
  ASSERT_EQ(doc_->m_selection, std::vector<CyberSpace*>({cuts[0]}));
  click(cuts[1], Qt::ControlModifier);
  EXPECT_EQ(doc_->m_selection.size(), 2u);
  // A plain click on a machining already selected keeps it as the only selection.
  rec_.hints.clear();
  click(cuts[1], Qt::NoModifier);
  EXPECT_EQ(doc_->m_selection, std::vector<CyberSpace*>({cuts[1]}));
  EXPECT_EQ(rec_.hints.back(), 1);
  // Ctrl-click on it takes it out.
  click(cuts[1], Qt::ControlModifier);
  EXPECT_TRUE(doc_->m_selection.empty());
  // A double click with a selection opens the machining's editor.
  click(cuts[0], Qt::NoModifier);
  const auto at = ScreenOf(MiddleOf(*cuts[0]));
  Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_FALSE(services_->editors.empty());
}

TEST_F(ViewPaneTest, FunctionKeysLookAlongTheAxesAndFitTheScene) {
  OpenInPane("JAMB");
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    gp_Dir from;  // where the eye is, seen from the target
  } cases[] = {{Qt::Key_F5, Qt::NoModifier, gp_Dir(-1, 0, 0)}, {Qt::Key_F5, Qt::ShiftModifier, gp_Dir(1, 0, 0)},
               {Qt::Key_F6, Qt::NoModifier, gp_Dir(0, -1, 0)}, {Qt::Key_F6, Qt::ShiftModifier, gp_Dir(0, 1, 0)},
               {Qt::Key_F7, Qt::NoModifier, gp_Dir(0, 0, 1)},  {Qt::Key_F7, Qt::ShiftModifier, gp_Dir(0, 0, -1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    QTest::keyClick(pane_.get(), static_cast<Qt::Key>(c.key), c.mods);
    EXPECT_TRUE(Looking().Reversed().IsEqual(c.from, 1e-6));
    // The piece fills the view: its middle is near the centre.
    const QBar& bar = *doc_->m_currentBar;
    const auto [x, y] = ScreenOf(gp_Pnt(bar.L() / 2, -bar.H() / 2, bar.W() / 2));
    EXPECT_NEAR(x, kWidth / 2, kWidth / 4);
    EXPECT_NEAR(y, kHeight / 2, kHeight / 4);
  }
  // Ctrl+Up and Ctrl+Down set the simulation step word and tell the views.
  rec_.hints.clear();
  QTest::keyClick(pane_.get(), Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(cpdata->SimStep, 1);
  QTest::keyClick(pane_.get(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(cpdata->SimStep, 0);
  EXPECT_EQ(rec_.hints, std::vector<int>({10, 10}));
}

// Ctrl+Z and Ctrl+Y of the pane go through the command table: a piece opened without its edit
// password keeps its state; an open one goes back and forth.
TEST_F(ViewPaneTest, UndoKeysFollowTheLockedPieceRule) {
  for (const bool locked : {true, false}) {
    SCOPED_TRACE(locked);
    services_->passwordOk = !locked;
    OpenInPane("MULLION");
    ASSERT_EQ(doc_->IsBarLocked(doc_->GetCurrentBarIndex()), locked);
    QBar* bar = doc_->m_currentBar;
    doc_->PushUndo("earlier");
    QTest::keyClick(pane_.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc_->m_currentBar == bar, locked);
    EXPECT_EQ(doc_->UndoDepth(), locked ? 1u : 0u);
    QTest::keyClick(pane_.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(doc_->m_currentBar, bar);
  }
}

TEST_F(ViewPaneTest, DockedPaneTurnsOnlyAboutTheScreensHorizontalAxis) {
  OpenInPane("JAMB");
  const gp_Dir before = Looking();
  auto drag = [&](std::pair<int, int> from, std::pair<int, int> to) {
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Qt::NoModifier, from);
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, Qt::NoModifier, to);
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, Qt::NoModifier, to);
  };
  pane_->SetFloatingForTest(0);
  drag({100, 100}, {140, 100});
  EXPECT_TRUE(Looking().IsEqual(before, 1e-9));  // sideways: no turn about the vertical
  drag({100, 100}, {100, 102});
  // 2 pixels down turn by 2/20 rad when docked.
  EXPECT_NEAR(Looking().Angle(before), 0.1, 1e-6);
  const gp_Dir docked = Looking();
  pane_->SetFloatingForTest(1);
  drag({100, 100}, {140, 100});
  EXPECT_NEAR(Looking().Angle(docked), 0.2, 0.05);  // floating it turns about Z by 40/200 rad
}

TEST_F(ViewPaneTest, ShiftAddsAGuideWithWhatIsMeasuredFromIt) {
  Open("SASH");
  QBar& bar = *doc_->m_currentBar;
  auto* g1 = new QRLine(&bar);
  auto* g2 = new QRLine(&bar);
  auto* other = new QRLine(&bar);
  bar.AddObject(g1);
  bar.AddObject(g2);
  bar.AddObject(other);
  ASSERT_TRUE(g2->position.start.SetReference(g1));
  ASSERT_GE(bar.cuts.size(), 3u);
  QCut* fromX = bar.cuts[0];
  QCut* fromW2 = bar.cuts[1];
  ASSERT_TRUE(fromX->position.start.SetReference(g1));
  ASSERT_TRUE(fromW2->offsetW.SetReference(g2));
  // Without Shift only the guide.
  EXPECT_EQ(ui::AddGuideToSelection(*doc_, g1, false), std::vector<CyberSpace*>({g1}));
  doc_->m_selection.clear();
  // With Shift: the machining measured from it, the guide measured from it and its machining.
  const auto added = ui::AddGuideToSelection(*doc_, g1, true);
  EXPECT_EQ(added, std::vector<CyberSpace*>({g1, fromX, g2, fromW2}));
  EXPECT_EQ(doc_->m_selection.size(), 4u);
  // Nothing twice.
  EXPECT_TRUE(ui::AddGuideToSelection(*doc_, g1, true).empty());
}

}  // namespace
