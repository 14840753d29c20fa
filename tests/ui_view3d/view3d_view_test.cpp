// The 3D view on an X display: the sample pieces drawn and compared with reference images,
// picking machinings into the document's selection at each selection level, snaps, and the
// camera after navigation and the standard views.
#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>
#include <Graphic3d_Camera.hxx>
#include <Graphic3d_ClipPlane.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <QApplication>
#include <TopLoc_Location.hxx>
#include <TColStd_ListOfInteger.hxx>
#include <QImage>
#include <QRect>
#include <QThread>
#include <QWindow>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <filesystem>

#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "profiles/bar_shape.h"
#include "profiles/qmorsa.h"
#include "tests/document/doc_fixture.h"
#include "core/app_log.h"
#include "core/messages.h"
#include "tests/support/picture_compare.h"
#include "tests/support/view_test_support.h"
#include "model/geometry/marked_faces.h"
#include "platform/paths.h"
#include "ui/view3d_display_report.h"
#include "ui/machining_grid_pane.h"
#include "ui/view3d_view.h"
#include "ui/view_pane.h"

namespace {

using namespace view3d;
namespace fs = std::filesystem;

QApplication& App() { return test_support::TestApplication("ui_view3d_test"); }

const std::string kReference = std::string(TORNIX_SOURCE_DIR) + "/tests/ui_view3d/reference/";
const std::string kClampFile = std::string(TORNIX_SAMPLES) + "/profiles/Clamps/default.xml";
const std::string kBlockFile = std::string(TORNIX_SAMPLES) + "/profiles/Blocks/default.xml";

using test_support::DifferentPixels;

class View3dTest : public doc_test::DocTest {
 protected:
  void SetUp() override {
    App();
    DocTest::SetUp();
    doc_->settings.showClamps = 1;
    ViewSettings s;
    s.showClamps = true;
    view_ = std::make_unique<CCAMOpenCascadeView>(*doc_, nullptr, s);
    view_->resize(kWidth, kHeight);
    view_->show();
    QApplication::processEvents();
    view_->OnInitialUpdate();
  }
  void TearDown() override {
    view_.reset();
    if (cpdata) {
      cpdata->ClampViews.clear();
      cpdata->Clamps.clear();
    }
    DocTest::TearDown();
  }
  // Opens a sample piece with one clamp under it, in the 3D view from the front-left.
  void OpenWithClamp(const std::string& name) {
    cpdata->ClampViews.clear();
    cpdata->Clamps.clear();
    auto clamp = std::make_shared<QMorsa>(nullptr, kClampFile, kBlockFile, 250000, 60, 0);
    cpdata->Clamps.push_back(clamp);
    cpdata->ClampViews.push_back(clamp.get());
    OpenDeep(name);
    StandardFrame();
  }
  // Opens a sample piece and shows it again from scratch.
  void OpenDeep(const std::string& name) {
    Open(name);
    view_->Scene().RedisplayPiece();
  }
  void StandardFrame() {
    test_support::FrameFrontLeft(view_->View());
  }
  QImage Shot(const std::string& name) {
    const std::string path = Scratch(name + ".ppm");
    EXPECT_TRUE(view_->Dump(path));
    QImage image(QString::fromStdString(path));
    EXPECT_FALSE(image.isNull()) << path;
    return image.convertToFormat(QImage::Format_RGB32);
  }
  // The screen point of a view point.
  std::pair<int, int> ScreenOf(const gp_Pnt& p) { return test_support::ScreenOf(view_->View(), p); }
  // A point of the machining's shown solid (the middle of its bounding box).
  gp_Pnt MiddleOf(const QCut& cut) {
    const MachiningShapes* s = view_->Scene().ShapesOf(cut);
    EXPECT_NE(s, nullptr);
    return test_support::BoxPoint(s->cutShape, 0.5, 0.5, 0.5);
  }

  // A key pressed (or released) in the view.
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false, bool release = false) {
    QKeyEvent e(release ? QEvent::KeyRelease : QEvent::KeyPress, key, mods, QString(), repeat);
    QApplication::sendEvent(view_.get(), &e);
  }

  static constexpr int kWidth = 480, kHeight = 360;
  std::unique_ptr<CCAMOpenCascadeView> view_;
};

TEST_F(View3dTest, SamplePiecesMatchTheirReferenceImages) {
  const bool write = std::getenv("TORNIX_WRITE_REFERENCE") != nullptr;
  for (const char* piece : doc_test::kSamplePieces) {
    SCOPED_TRACE(piece);
    OpenWithClamp(piece);
    CViewScene& scene = view_->Scene();
    ASSERT_FALSE(scene.PieceSolid().IsNull());
    EXPECT_GT(scene.MachiningCount(), 0u);
    EXPECT_FALSE(scene.Axes().IsNull());
    EXPECT_FALSE(scene.Grid().IsNull());
    ASSERT_EQ(scene.Clamps().size(), 1u);
    EXPECT_FALSE(scene.Clamps()[0]->Shown().empty());
    const QImage shot = Shot(piece);
    const std::string ref = kReference + piece + ".png";
    if (write) {
      fs::create_directories(kReference);
      ASSERT_TRUE(shot.save(QString::fromStdString(ref)));
      continue;
    }
    const QImage reference(QString::fromStdString(ref));
    ASSERT_FALSE(reference.isNull()) << ref << " (TORNIX_WRITE_REFERENCE=1 writes it)";
    const int allowed = kWidth * kHeight / 500;  // drivers differ in the last pixels of an edge
    const int differ = DifferentPixels(shot, reference.convertToFormat(QImage::Format_RGB32));
    EXPECT_LE(differ, allowed);
    // Each presentation matters: without it the image is no longer the reference.
    // The tripods are small: they count in their corners, where the same share of pixels may differ.
    const QRect lowerLeft(0, kHeight - 80, 80, 80), lowerRight(kWidth - 80, kHeight - 80, 80, 80);
    struct Lost {
      const char* what;
      Handle(AIS_InteractiveObject) object;
      QRect area;
    } lost[] = {{"solid", Handle(AIS_InteractiveObject)(scene.PieceSolid()), {}},
                {"grid", Handle(AIS_InteractiveObject)(scene.Grid()), {}},
                {"tripod", view_->Overlay().WorldTripod(), lowerLeft},
                {"head tripod", view_->Overlay().HeadTripod(), lowerRight},
                {"clamp", Handle(AIS_InteractiveObject)(scene.Clamps()[0]->Shown()[0]), {}}};
    for (const Lost& l : lost) {
      scene.Context()->Erase(l.object, false);
      const int d = DifferentPixels(Shot(std::string(piece) + "_" + l.what), reference.convertToFormat(QImage::Format_RGB32),
                                    10, l.area);
      const int area = l.area.isNull() ? kWidth * kHeight : l.area.width() * l.area.height();
      EXPECT_GT(d, std::max(area / 500, 20)) << l.what;
      scene.Context()->Display(l.object, false);
    }
    // The machinings, drawn see-through over the holes they make in the machined solid, change
    // the picture: without their presentations (solids and position marks) it is another one.
    std::vector<Handle(AIS_InteractiveObject)> machinings;
    for (QCut* c : doc_->m_currentBar->cuts)
      for (const Handle(AIS_Shape)& m : {scene.PresentationOf(*c), scene.PointsOf(*c)})
        if (!m.IsNull()) machinings.push_back(m);
    ASSERT_FALSE(machinings.empty());
    for (const auto& m : machinings) scene.Context()->Erase(m, false);
    const int bare = DifferentPixels(Shot(std::string(piece) + "_bare"), reference.convertToFormat(QImage::Format_RGB32));
    EXPECT_GT(bare, 15) << "machinings";
    for (const auto& m : machinings) scene.Context()->Display(m, false);
  }
}

TEST_F(View3dTest, MachiningsPickedIntoTheSelectionAtEachLevel) {
  OpenDeep("JAMB");
  StandardFrame();
  CViewScene& scene = view_->Scene();
  QCut* cut = nullptr;
  for (QCut* c : doc_->m_currentBar->cuts)
    if (scene.PresentationOf(*c)) cut = c;
  ASSERT_NE(cut, nullptr);
  const auto [x, y] = ScreenOf(MiddleOf(*cut));

  // Outside a selection level nothing of the piece can be picked.
  EXPECT_EQ(scene.SelectionLevel(), 0);
  scene.Click(view_->View(), x, y, false, false);
  EXPECT_TRUE(doc_->m_selection.empty());

  for (int level = 1; level <= 2; ++level) {
    SCOPED_TRACE(level);
    scene.AbilitaSelezioneOCC();
    ASSERT_EQ(scene.SelectionLevel(), level);
    rec_.hints.clear();
    ASSERT_TRUE(scene.Click(view_->View(), x, y, false, false));
    ASSERT_EQ(doc_->m_selection.size(), 1u);
    EXPECT_EQ(doc_->m_selection[0], cut);
    EXPECT_EQ(doc_->m_pSelectedObject, cut);
    EXPECT_EQ(rec_.hints.back(), 1);
    // Ctrl-click on a selected machining takes it out again; a plain click keeps it.
    scene.Click(view_->View(), x, y, false, true);
    EXPECT_TRUE(doc_->m_selection.empty());
    scene.Click(view_->View(), x, y, false, false);
    scene.Click(view_->View(), x, y, false, false);
    EXPECT_EQ(doc_->m_selection.size(), 1u);
    // A click on nothing clears it, with Shift it stays.
    scene.Click(view_->View(), 2, 2, true, false);
    EXPECT_EQ(doc_->m_selection.size(), 1u);
    scene.Click(view_->View(), 2, 2, false, false);
    EXPECT_TRUE(doc_->m_selection.empty());
  }
  // Lowering is symmetric and never goes below the lowest level.
  scene.DisabilitaSelezioneOCC();
  scene.DisabilitaSelezioneOCC();
  scene.DisabilitaSelezioneOCC();
  EXPECT_EQ(scene.SelectionLevel(), 0);
  scene.Click(view_->View(), x, y, false, false);
  EXPECT_TRUE(doc_->m_selection.empty());
  scene.AbilitaSelezioneOCC();
  EXPECT_EQ(scene.SelectionLevel(), 1);
  scene.Click(view_->View(), x, y, false, false);
  EXPECT_EQ(doc_->m_selection.size(), 1u);
}

TEST_F(View3dTest, RaiseWithoutAPieceChangesNothing) {
  CViewScene& scene = view_->Scene();
  scene.AbilitaSelezioneOCC();
  EXPECT_EQ(scene.SelectionLevel(), 0);
  scene.DisabilitaSelezioneOCC();
  EXPECT_EQ(scene.SelectionLevel(), 0);
  scene.AbilitaSelezioneOCC();
  Open("SASH");
  scene.AbilitaSelezioneOCC();
  EXPECT_EQ(scene.SelectionLevel(), 1);
}

TEST_F(View3dTest, EndPointSnapReturnsTheCornerUnderTheCursor) {
  Open("SASH");
  StandardFrame();
  CViewScene& scene = view_->Scene();
  scene.SetSnapMode(16);
  // The far top corner of the bar's end at x = 0 (view frame: y from -W to 0, z from 0 to H).
  Bnd_Box box;
  BRepBndLib::Add(scene.PieceSolid()->Shape(), box);
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  const gp_Pnt corner(0, y1 - box.GetGap(), z1 - box.GetGap());
  // Close to the corner, so that the tube's inner corner lies apart on the screen.
  view_->View()->SetAt(corner.X(), corner.Y(), corner.Z());
  view_->View()->SetScale(10);
  view_->View()->Redraw();
  const auto [x, y] = ScreenOf(corner);
  scene.Hover(view_->View(), x, y);
  ASSERT_TRUE(scene.SnapPoint().has_value());
  // The vertex of the section nearest to that corner.
  gp_Pnt nearest;
  double best = 1e100;
  for (TopExp_Explorer ex(scene.PieceSolid()->Shape(), TopAbs_VERTEX); ex.More(); ex.Next()) {
    const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(ex.Current()));
    if (p.Distance(corner) < best) best = p.Distance(corner), nearest = p;
  }
  EXPECT_LT(scene.SnapPoint()->Distance(nearest), 1e-6);
  // The cursor moved over the widget: the marker shows at the snap, goes away from the piece,
  // and never shows in a mode without markers.
  auto move = [&](int mx, int my) {
    QMouseEvent e(QEvent::MouseMove, QPointF(mx, my), QPointF(mx, my), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view_.get(), &e);
  };
  move(x, y);
  EXPECT_FALSE(view_->Overlay().SnapMarker().IsNull());
  move(2, 2);
  EXPECT_TRUE(view_->Overlay().SnapMarker().IsNull());
  doc_->m_nFunction = FUNCTION_SIMULATE;
  move(x, y);
  EXPECT_TRUE(scene.SnapPoint().has_value());
  EXPECT_TRUE(view_->Overlay().SnapMarker().IsNull());
  doc_->m_nFunction = FUNCTION_NONE;
  // The middle of a long edge snaps only in setup mode; an end face's edge middle always.
  scene.SetSnapMode(32);
  const gp_Pnt middle(x1 / 2, y1 - box.GetGap(), z1 - box.GetGap());
  view_->View()->SetAt(middle.X(), middle.Y(), middle.Z());
  view_->View()->Redraw();
  const auto [mx, my] = ScreenOf(middle);
  scene.Hover(view_->View(), mx, my);
  EXPECT_FALSE(scene.SnapPoint().has_value());
  view_->SetSetupMode(true);
  scene.Hover(view_->View(), mx, my);
  ASSERT_TRUE(scene.SnapPoint().has_value());
  EXPECT_NEAR(scene.SnapPoint()->X(), x1 / 2, 1);
  view_->SetSetupMode(false);
  // The pointer ends the snap.
  scene.SetSnapMode(0);
  scene.Hover(view_->View(), x, y);
  EXPECT_FALSE(scene.SnapPoint().has_value());
}

TEST_F(View3dTest, NavigationLeavesTheCameraWhereComputed) {
  Open("JAMB");
  Handle(V3d_View) v = view_->View();
  // Two angles about the centre: eye 1000 away, elevation clamped.
  CameraState& cam = view_->Camera();
  cam.elevation = 30;
  cam.azimuth = 90;
  cam.centre = gp_Pnt(0, 0, 0);
  view_->UpdateCameraFromAngles();
  const double e = 30 * M_PI / 180, a = 90 * M_PI / 180;
  EXPECT_TRUE(v->Camera()->Eye().IsEqual(gp_Pnt(1000 * cos(e) * sin(-a), 1000 * cos(e) * cos(-a), 1000 * sin(e)), 1e-6));
  cam.elevation = 95;
  view_->UpdateCameraFromAngles();
  EXPECT_DOUBLE_EQ(cam.elevation, 89.99);

  // Rotation: 100 pixels to the left turn the eye by half a radian about Z through the centre.
  cam.elevation = 0;
  view_->UpdateCameraFromAngles();
  const gp_Pnt before = v->Camera()->Eye();
  RotateView(v, gp_Pnt(0, 0, 0), 200, 100, 100, 100, false, false);
  gp_Trsf t;
  t.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 0.5);
  EXPECT_TRUE(v->Camera()->Eye().IsEqual(before.Transformed(t), 1e-6));
  // A tilt only, with Shift: the eye climbs, its height over the XY plane grows.
  const double height = v->Camera()->Eye().Z();
  RotateView(v, gp_Pnt(0, 0, 0), 100, 100, 300, 160, true, false);
  EXPECT_NEAR(std::hypot(v->Camera()->Eye().X(), v->Camera()->Eye().Y(), v->Camera()->Eye().Z()), 1000, 1e-6);
  EXPECT_NE(v->Camera()->Eye().Z(), height);

  // Pan: the point under the cursor moves with it.
  view_->OnZoomAll();
  const gp_Pnt probe(100, 0, 0);
  const auto [px, py] = ScreenOf(probe);
  PanView(v, 10, 10, 40, -10);
  const auto [qx, qy] = ScreenOf(probe);
  EXPECT_NEAR(qx - px, 30, 1);
  EXPECT_NEAR(qy - py, -20, 1);

  // Zoom in and out by 1.1, the wheel by the speed with the point under the cursor kept.
  const double scale = v->Scale();
  view_->OnZoomIn();
  EXPECT_NEAR(v->Scale(), scale * 1.1, scale * 1e-6);
  view_->OnZoomOut();
  EXPECT_NEAR(v->Scale(), scale, scale * 1e-6);
  const auto [wx, wy] = ScreenOf(probe);
  WheelZoom(v, -120, wx, wy, 20, false, true);
  EXPECT_NEAR(v->Scale(), scale * 1.2, scale * 1e-6);
  const auto [zx, zy] = ScreenOf(probe);
  EXPECT_NEAR(zx, wx, 1);
  EXPECT_NEAR(zy, wy, 1);
  WheelZoom(v, -120, wx, wy, 20, true, false);  // reversed: out again
  EXPECT_NEAR(v->Scale(), scale, scale * 1e-6);

  // The standard views end on their direction.
  struct Case {
    void (CCAMOpenCascadeView::*command)();
    gp_Dir proj;
  } cases[] = {{&CCAMOpenCascadeView::OnViewHW, gp_Dir(-1, 0, 0)},
               {&CCAMOpenCascadeView::OnViewXH, gp_Dir(0, -1, 0)},
               {&CCAMOpenCascadeView::OnView3D, gp_Dir(-1, -1, 1)},
               {&CCAMOpenCascadeView::OnViewZ, gp_Dir(0, 0, 1)}};
  for (const Case& c : cases) {
    (view_.get()->*c.command)();
    EXPECT_TRUE(v->Camera()->Direction().Reversed().IsEqual(c.proj, 1e-6));
  }
}

TEST_F(View3dTest, CtrlClickedClampIsDraggedAndItsPositionStored) {
  cpdata->MachineDescription.BlocksClampDmin = 120;
  for (double at : {250000.0, 600000.0}) {
    auto clamp = std::make_shared<QMorsa>(nullptr, kClampFile, kBlockFile, at, 60, 0);
    cpdata->Clamps.push_back(clamp);
    cpdata->ClampViews.push_back(clamp.get());
  }
  OpenDeep("SASH");
  StandardFrame();
  CViewScene& scene = view_->Scene();
  ASSERT_EQ(scene.Clamps().size(), 2u);
  scene.AbilitaSelezioneOCC();
  // A point of the first clamp's first box, where the view shows it.
  const Handle(AIS_Shape)& box = scene.Clamps()[0]->Shown()[0];
  const auto [x, y] =
      ScreenOf(test_support::BoxPoint(box->Shape().Moved(TopLoc_Location(box->LocalTransformation())), 0.5, 0, 0.5));
  scene.Click(view_->View(), x, y, false, false);
  EXPECT_EQ(scene.DraggedClamp(), nullptr);  // without Ctrl a clamp is not taken
  ASSERT_TRUE(scene.Click(view_->View(), x, y, false, true));
  QMorsa* first = cpdata->ClampViews[0];
  ASSERT_EQ(scene.DraggedClamp(), first);
  // Dragged 500 mm to the right it stops 120 mm before the second clamp.
  scene.DragClampTo(gp_Pnt(0, 0, 0));
  scene.DragClampTo(gp_Pnt(500, 0, 0));
  EXPECT_EQ(first->position, 480000);
  EXPECT_NEAR(box->LocalTransformation().TranslationPart().X(), 480, 1e-9);
  scene.EndClampDrag();
  EXPECT_EQ(scene.DraggedClamp(), nullptr);
  EXPECT_EQ(cpdata->MachineDescription.ClampPositions[0], 480000);
  EXPECT_EQ(cpdata->MachineDescription.ClampPositions[1], 600000);
  // The mouse ray meets the plane y = 0 where the screen point lies.
  const auto [px, py] = ScreenOf(gp_Pnt(300, 0, 20));
  const auto hit = RayHitOfPlaneY0(view_->View(), px, py);
  ASSERT_TRUE(hit.has_value());
  EXPECT_LT(hit->Distance(gp_Pnt(300, 0, 20)), 5);  // a pixel is about 2.5 mm here
}

TEST_F(View3dTest, SpaceMouseMotionTurnsAboutTheTarget) {
  Open("JAMB");
  StandardFrame();
  Handle(V3d_View) v = view_->View();
  const gp_Pnt target = v->Camera()->Center();
  const gp_Pnt eye = v->Camera()->Eye();
  ApplySpaceMotion(v, SpaceMotion{0, 0, 0, 0, 2000, 0}, false, false);
  gp_Trsf t;
  t.SetRotation(gp_Ax1(target, gp_Dir(0, 0, 1)), -0.5);
  EXPECT_TRUE(v->Camera()->Eye().IsEqual(eye.Transformed(t), 1e-6));
  // Shift in the idle mode: the turn about Z is left out.
  const gp_Pnt turned = v->Camera()->Eye();
  ApplySpaceMotion(v, SpaceMotion{0, 0, 0, 0, 2000, 0}, false, true);
  EXPECT_TRUE(v->Camera()->Eye().IsEqual(turned, 1e-6));
  // The third translation zooms by the two-point zoom.
  const double scale = v->Scale();
  ApplySpaceMotion(v, SpaceMotion{0, 0, -400, 0, 0, 0}, false, false);
  EXPECT_NEAR(v->Scale(), scale * 1.1, scale * 1e-6);
  // Without the daemon there is no device and no event.
  SpaceMouse mouse;
  if (!mouse.Open()) {
    SpaceMotion m;
    int button = 0;
    bool pressed = false;
    EXPECT_EQ(mouse.Poll(m, button, pressed), 0);
    EXPECT_EQ(mouse.Fd(), -1);
  }
}

TEST_F(View3dTest, ViewImageGoesToTheStoredPathAsJpeg) {
  Open("SASH");
  StandardFrame();
  const char* old = std::getenv("TORNIX_ROOT");
  const std::string saved = old ? old : "";
  ::setenv("TORNIX_ROOT", Scratch("root").c_str(), 1);
  EXPECT_TRUE(view_->SaveImage("C:\\Tornix\\image.jpg"));
  const QImage image(QString::fromStdString(Scratch("root") + "/C/Tornix/image.jpg"));
  EXPECT_EQ(image.width(), kWidth);
  if (old) ::setenv("TORNIX_ROOT", saved.c_str(), 1);
  else ::unsetenv("TORNIX_ROOT");
}

TEST_F(View3dTest, KeysTurnTheViewOnceAndPageThroughThePieces) {
  Open("JAMB");
  Handle(V3d_View) v = view_->View();
  auto press = [&](int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false) { Key(key, mods, repeat); };
  press(Qt::Key_F8);
  EXPECT_TRUE(v->Camera()->Direction().Reversed().IsEqual(gp_Dir(-1, -1, 1), 1e-6));
  press(Qt::Key_F5, Qt::NoModifier, true);  // a held key acts once: its repeats are ignored
  EXPECT_TRUE(v->Camera()->Direction().Reversed().IsEqual(gp_Dir(-1, -1, 1), 1e-6));
  press(Qt::Key_F5);
  EXPECT_TRUE(v->Camera()->Direction().Reversed().IsEqual(gp_Dir(-1, 0, 0), 1e-6));
  press(Qt::Key_F7);
  EXPECT_TRUE(v->Camera()->Direction().Reversed().IsEqual(gp_Dir(0, 0, 1), 1e-6));

  // Page Down and Up step through the pieces, not past either end.
  doc_->AddBar(doc_->Snapshot(*doc_->m_currentBar));
  ASSERT_EQ(doc_->BarCount(), 2);
  EXPECT_EQ(doc_->GetCurrentBarIndex(), 0);
  press(Qt::Key_PageUp);
  EXPECT_EQ(doc_->GetCurrentBarIndex(), 0);
  press(Qt::Key_PageDown);
  EXPECT_EQ(doc_->GetCurrentBarIndex(), 1);
  press(Qt::Key_PageDown);
  EXPECT_EQ(doc_->GetCurrentBarIndex(), 1);
  // The axes follow the new current piece.
  EXPECT_FALSE(view_->Scene().Axes().IsNull());
  press(Qt::Key_PageUp);
  EXPECT_EQ(doc_->GetCurrentBarIndex(), 0);

  // Without a stored code the administrator keys ask nothing (no dialog opens here).
  int asked = 0;
  QObject::connect(view_.get(), &CCAMOpenCascadeView::AdministratorFunction, [&](char) { ++asked; });
  press(Qt::Key_A, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_EQ(asked, 0);
  // Ctrl+D, then Ctrl+2 chooses debug level 2.
  int level = -1;
  QObject::connect(view_.get(), &CCAMOpenCascadeView::DebugLevelChosen, [&](int l, QString) { level = l; });
  press(Qt::Key_D, Qt::ControlModifier);
  press(Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(level, 2);
}

TEST_F(View3dTest, RotatedProfileIsSeenMirrored) {
  Open("SASH");
  QBar& bar = *doc_->m_currentBar;
  ASSERT_NE(bar.profile, nullptr);
  const double kept = bar.profile->rotationValue;
  bar.profile->rotationValue = 180;
  Handle(V3d_View) v = view_->View();
  CameraState& cam = view_->Camera();
  cam.elevation = 30;
  cam.azimuth = 90;
  cam.centre = gp_Pnt(0, 0, 0);
  view_->UpdateCameraFromAngles();
  const double e = 30 * M_PI / 180;
  // Second and third coordinates of the eye negated, the up vector downwards.
  EXPECT_TRUE(v->Camera()->Eye().IsEqual(gp_Pnt(-1000 * cos(e), 0, -1000 * sin(e)), 1e-6));
  EXPECT_LT(v->Camera()->Up().Z(), 0);
  // A standard view mirrors its direction's second and third components, without animation too.
  TurnToDirection(v, gp_Dir(-1, -1, 1), true, false);
  EXPECT_TRUE(v->Camera()->Direction().Reversed().IsEqual(gp_Dir(-1, 1, -1), 1e-6));
  bar.profile->rotationValue = kept;
}

TEST_F(View3dTest, WithoutAPieceCommandsAndHintsDoNothing) {
  Handle(V3d_View) v = view_->View();
  const gp_Pnt eye = v->Camera()->Eye();
  view_->OnZoomAll();
  view_->OnViewHW();
  view_->OnZoomIn();
  doc_->UpdateAllViewsEx(nullptr, document::kHintViewDirection);
  doc_->UpdateAllViewsEx(nullptr, 21);
  view_->UpdateCameraFromAngles();
  EXPECT_TRUE(v->Camera()->Eye().IsEqual(eye, 1e-9));
  EXPECT_FALSE(view_->Scene().Click(v, 10, 10, false, false));
  EXPECT_TRUE(view_->Scene().PieceSolid().IsNull());
  EXPECT_TRUE(view_->Dump(Scratch("empty.ppm")));
  // Zoom all with a piece clears the rotation centre.
  Open("JAMB");
  view_->Camera().centre = gp_Pnt(5, 6, 7);
  view_->OnZoomAll();
  EXPECT_TRUE(view_->Camera().centre.IsEqual(gp_Pnt(0, 0, 0), 1e-12));
}

TEST_F(View3dTest, MachinedSolidTakesAwayTheMachinings) {
  OpenDeep("JAMB");
  QBar& bar = *doc_->m_currentBar;
  const double whole = ShapeVolume(bar.solids->profileSolid);
  const TopoDS_Shape machined = view_->Scene().BuildMachinedSolid(bar);
  ASSERT_FALSE(machined.IsNull());
  EXPECT_LT(ShapeVolume(machined), whole);
  EXPECT_GT(ShapeVolume(machined), whole * 0.5);
}

TEST_F(View3dTest, ExtraPresentationsOutliveRedisplayAndAreNeverPicked) {
  OpenDeep("JAMB");
  StandardFrame();
  CViewScene& scene = view_->Scene();
  // A box standing over the whole view, in front of the piece.
  Handle(AIS_Shape) extra = new AIS_Shape(BRepPrimAPI_MakeBox(gp_Pnt(-2000, -2000, -2000), 4000, 4000, 4000).Shape());
  const size_t others = scene.Extras().size();  // the view's own overlay
  scene.AddExtraPresentation(extra);
  scene.AddExtraPresentation(extra);  // twice: still one
  ASSERT_EQ(scene.Extras().size(), others + 1);
  EXPECT_TRUE(scene.Context()->IsDisplayed(extra));
  scene.RedisplayPiece();
  doc_->UpdateAllViewsEx(nullptr, document::kHintAll);
  EXPECT_TRUE(scene.Context()->IsDisplayed(extra));
  // Picking at a selection level still finds the machining behind it.
  QCut* cut = nullptr;
  for (QCut* c : doc_->m_currentBar->cuts)
    if (scene.PresentationOf(*c)) cut = c;
  ASSERT_NE(cut, nullptr);
  scene.AbilitaSelezioneOCC();
  const auto [x, y] = ScreenOf(MiddleOf(*cut));
  scene.Click(view_->View(), x, y, false, false);
  EXPECT_EQ(doc_->m_pSelectedObject, cut);
  scene.SetSnapMode(16);
  scene.SetSnapMode(0);
  TColStd_ListOfInteger modes;
  scene.Context()->ActivatedModes(extra, modes);
  EXPECT_TRUE(modes.IsEmpty());
  // Moved by a placement, computed again, removed; unknown objects are refused.
  gp_Trsf t;
  t.SetTranslation(gp_Vec(10, 20, 30));
  EXPECT_TRUE(scene.MoveExtra(extra, t));
  EXPECT_TRUE(extra->LocalTransformation().TranslationPart().IsEqual(gp_XYZ(10, 20, 30), 1e-12));
  EXPECT_TRUE(scene.UpdateExtra(extra));
  Handle(AIS_Shape) stranger = new AIS_Shape(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  EXPECT_FALSE(scene.UpdateExtra(stranger));
  EXPECT_FALSE(scene.MoveExtra(stranger, t));
  scene.RemoveExtra(extra);
  EXPECT_FALSE(scene.Context()->IsDisplayed(extra));
  EXPECT_EQ(scene.Extras().size(), others);
}

// What a build could write into a machining: the values derived from its shapes and the
// cursor of its repetition walks.
std::vector<double> DerivedValues(const QCut& c) {
  std::vector<double> v{c.Lav.contourLength};
  v.insert(v.end(), std::begin(c.Lav.faceCentre), std::end(c.Lav.faceCentre));
  for (const auto& corner : c.bladeCorners) v.insert(v.end(), std::begin(corner), std::end(corner));
  for (const MultiVector* m : {&c.position, &c.sectionRepeat, &c.depthRepeat}) {
    v.insert(v.end(), {double(m->index), double(m->count), m->first, m->last, m->step});
    v.insert(v.end(), std::begin(m->start.dir), std::end(m->start.dir));
  }
  return v;
}

TEST_F(View3dTest, ShowingAPieceLeavesItAsItWas) {
  for (const char* piece : doc_test::kSamplePieces) {
    SCOPED_TRACE(piece);
    Open(piece);
    QBar& bar = *doc_->m_currentBar;
    // Marks where the document's derived values stand: a view that derived them again would
    // overwrite the marks.
    for (QCut* c : bar.cuts) {
      c->Lav.contourLength = -1;
      c->Lav.faceCentre[0] = -2;
      c->bladeCorners[2][1] = -3;
    }
    std::vector<std::vector<double>> kept;
    for (const QCut* c : bar.cuts) kept.push_back(DerivedValues(*c));
    const std::string before = Scratch(std::string(piece) + "_before.ldt");
    doc_->m_pBarToSave = &bar;
    ASSERT_TRUE(doc_->OnSaveDocument(before));
    // The view's own scene and one that cuts the free contours too.
    view_->Scene().RedisplayPiece();
    ViewSettings cutting;
    cutting.cutShapeMachining = true;
    {
      CViewScene cut(*doc_, view_->View()->Viewer(), cutting);
      cut.RedisplayPiece();
      EXPECT_FALSE(cut.PieceSolid().IsNull());
    }
    StandardFrame();
    EXPECT_TRUE(view_->Dump(Scratch("shown.ppm")));
    for (size_t i = 0; i < bar.cuts.size(); ++i) EXPECT_EQ(DerivedValues(*bar.cuts[i]), kept[i]) << i;
    EXPECT_FALSE(doc_->IsModified());
    // Saved again, the piece is the same file.
    const std::string after = Scratch(std::string(piece) + "_after.ldt");
    doc_->m_pBarToSave = &bar;
    ASSERT_TRUE(doc_->OnSaveDocument(after));
    EXPECT_EQ(doc_test::ReadAll(after), doc_test::ReadAll(before));
  }
}

TEST_F(View3dTest, OverlayDrawingsShowOverThePieceAndGoAgain) {
  OpenDeep("SASH");
  StandardFrame();
  CViewOverlay& overlay = view_->Overlay();
  CViewScene& scene = view_->Scene();
  ASSERT_FALSE(overlay.WorldTripod().IsNull());
  ASSERT_FALSE(overlay.HeadTripod().IsNull());
  const QImage plain = Shot("plain");
  // The top face of the bar (the face of the solid facing +Z highest up), meshed by its display.
  TopoDS_Face top;
  double best = -1e100;
  for (TopExp_Explorer ex(scene.PieceSolid()->Shape(), TopAbs_FACE); ex.More(); ex.Next()) {
    Bnd_Box b;
    BRepBndLib::Add(ex.Current(), b);
    double x0, y0, z0, x1, y1, z1;
    b.Get(x0, y0, z0, x1, y1, z1);
    if (z1 - z0 < 1e-3 && z0 > best && x1 - x0 > 100) best = z0, top = TopoDS::Face(ex.Current());
  }
  ASSERT_FALSE(top.IsNull());
  Bnd_Box box;
  BRepBndLib::Add(scene.PieceSolid()->Shape(), box);
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  SketchPlaneDrawing sketch{{gp_Pnt(x0, y0, z1), gp_Pnt(x1 / 2, y0, z1), gp_Pnt(x1 / 2, y1, z1), gp_Pnt(x0, y1, z1)},
                            std::make_pair(gp_Pnt(x0, y0, z1), gp_Pnt(x1 / 2, y1, z1))};
  struct Case {
    const char* what;
    std::function<void(bool)> show;
    std::function<Handle(AIS_InteractiveObject)()> shown;
  } cases[] = {
      {"snap marker", [&](bool on) { overlay.SetSnapMarker(on ? std::optional(gp_Pnt(x1, y0, z1)) : std::nullopt, 16); },
       [&] { return overlay.SnapMarker(); }},
      {"face", [&](bool on) { overlay.SetHighlightedFace(on ? top : TopoDS_Face()); }, [&] { return overlay.HighlightedFace(); }},
      {"marked face", [&](bool on) { on ? overlay.Show(0, top, MarkedFaceColour(0)) : overlay.Remove(0); },
       [&] { return overlay.MarkedFace(0); }},
      {"sketch plane", [&](bool on) { overlay.SetSketchPlane(on ? std::optional(sketch) : std::nullopt); },
       [&] { return overlay.SketchPlane(); }},
      {"arrow",
       [&](bool on) {
         overlay.SetDirectionArrow(on ? std::optional(std::make_pair(gp_Pnt(x1 / 3, y0, z1), gp_Dir(0, 0, 1))) : std::nullopt);
       },
       [&] { return overlay.DirectionArrow(); }},
      {"glyph", [&](bool on) { overlay.SetDirectionGlyph(on); }, [&] { return overlay.DirectionGlyph(); }},
      {"setup lines", [&](bool on) { view_->SetSetupMode(on); }, [&] { return overlay.SetupLines(); }},
  };
  const int allowed = kWidth * kHeight / 500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.show(true);
    ASSERT_FALSE(c.shown().IsNull());
    EXPECT_TRUE(scene.HasExtra(c.shown()));
    EXPECT_GT(DifferentPixels(Shot(std::string("overlay_") + c.what), plain), 8);
    // Nothing of the overlay counts in fit-all or can be picked.
    TColStd_ListOfInteger modes;
    scene.Context()->ActivatedModes(c.shown(), modes);
    EXPECT_TRUE(modes.IsEmpty());
    c.show(false);
    EXPECT_TRUE(c.shown().IsNull());
    EXPECT_LE(DifferentPixels(Shot(std::string("overlay_no_") + c.what), plain), allowed);
  }
  // Setup mode draws the setup tripod and no head tripod.
  view_->SetSetupMode(true);
  EXPECT_TRUE(overlay.HeadTripod().IsNull());
  view_->SetSetupMode(false);
  EXPECT_FALSE(overlay.HeadTripod().IsNull());
  // The tripods survive a redisplay of the piece; without a piece there are none.
  scene.RedisplayPiece();
  EXPECT_TRUE(scene.Context()->IsDisplayed(overlay.WorldTripod()));
}

TEST_F(View3dTest, GuidesShowAsPlatesAndArePickedAtALevel) {
  OpenDeep("SASH");
  QBar& bar = *doc_->m_currentBar;
  auto guide = [&](uint8_t kind, const gp_Dir& d, double offset) {
    auto* g = new QRLine(&bar);
    g->kind = kind;
    g->shown = 1;
    g->position.mode = 0;
    g->position.start.SetDirection(d.X(), d.Y(), d.Z());
    g->position.start.denominator = 0;
    g->position.start.offset = offset;
    return g;
  };
  QRLine* across = guide(2, gp_Dir(1, 0, 0), 500);  // an X guide at 500
  QRLine* along = guide(1, gp_Dir(0, 1, 0), 10);    // a Y guide 10 up the section, level
  auto* free = new QRLineAbs(&bar);
  free->startPoint.x = 100, free->endPoint.x = 300, free->endPoint.y = 20;
  auto* hidden = new QRLine(&bar);  // not shown
  hidden->kind = 2;
  for (CyberSpace* o : std::initializer_list<CyberSpace*>{across, along, free, hidden}) bar.objects.push_back(o);
  CViewScene& scene = view_->Scene();
  scene.RedisplayPiece();
  StandardFrame();
  ASSERT_FALSE(scene.PresentationOfGuide(*across).IsNull());
  ASSERT_FALSE(scene.PresentationOfGuide(*along).IsNull());
  ASSERT_FALSE(scene.PresentationOfGuide(*free).IsNull());
  EXPECT_TRUE(scene.PresentationOfGuide(*hidden).IsNull());
  auto bounds = [](const TopoDS_Shape& s) {
    Bnd_Box b;
    BRepBndLib::Add(s, b);
    b.SetGap(0);
    std::array<double, 6> v;
    b.Get(v[0], v[1], v[2], v[3], v[4], v[5]);
    return v;
  };
  // Across the bar at x 500, 0.02 thick, 20 beyond the section; along the bar 20 beyond its ends
  // in the plane z = 10 of the view.
  const auto x = bounds(scene.PresentationOfGuide(*across)->Shape());
  EXPECT_NEAR(x[0], 499.99, 1e-6);
  EXPECT_NEAR(x[3], 500.01, 1e-6);
  EXPECT_LT(x[2], -19);
  const auto y = bounds(scene.PresentationOfGuide(*along)->Shape());
  EXPECT_NEAR(y[0], -20, 1e-6);
  EXPECT_NEAR(y[3], bar.L() + 20, 1e-6);
  EXPECT_NEAR(y[2], 10, 0.06);
  EXPECT_NEAR(y[5], 10, 0.06);
  // Hidden guides (the menu's switch) leave the picture without them.
  const QImage shown = Shot("guides");
  scene.SetGuidesHidden(true);
  const QImage without = Shot("no_guides");
  EXPECT_GT(DifferentPixels(shown, without), 20);
  scene.SetGuidesHidden(false);
  // At a selection level a click on the X plate selects the guide and draws it red.
  scene.AbilitaSelezioneOCC();
  const auto [px, py] = ScreenOf(gp_Pnt(500, 10, bar.H() + 10));
  scene.Click(view_->View(), px, py, false, false);
  ASSERT_EQ(doc_->m_pSelectedObject, across);
  Quantity_Color colour;
  scene.PresentationOfGuide(*across)->Color(colour);
  EXPECT_TRUE(colour.IsEqual(Quantity_Color(Quantity_NOC_RED)));
  scene.Click(view_->View(), 2, 2, false, false);
  scene.PresentationOfGuide(*across)->Color(colour);
  EXPECT_TRUE(colour.IsEqual(Quantity_Color(Quantity_NOC_GREEN)));
  // The document removes one: its presentation goes.
  scene.OnPresentation(*doc_, document::Presentation::RemoveObject, across);
  EXPECT_TRUE(scene.PresentationOfGuide(*across).IsNull());
}

TEST_F(View3dTest, SwitchKeysRestyleTheMachiningsAndLinkTheMachine) {
  OpenDeep("SASH");
  CViewScene& scene = view_->Scene();
  std::vector<Handle(AIS_Shape)> shown;
  QCut* first = nullptr;
  for (QCut* c : doc_->m_currentBar->cuts)
    if (Handle(AIS_Shape) m = scene.PresentationOf(*c)) shown.push_back(m), first = first ? first : c;
  ASSERT_FALSE(shown.empty());
  auto transparency = [&] { return shown.front()->Transparency(); };
  // Scroll Lock hides the machinings and shows them again; F4 does nothing meanwhile.
  Key(Qt::Key_ScrollLock);
  EXPECT_TRUE(view_->ScrollLockSwitch());
  for (const auto& m : shown) EXPECT_DOUBLE_EQ(m->Transparency(), 1.0);
  Key(Qt::Key_F4);
  EXPECT_DOUBLE_EQ(transparency(), 1.0);
  Key(Qt::Key_F4, Qt::NoModifier, false, true);
  Key(Qt::Key_ScrollLock);
  EXPECT_NEAR(transparency(), 0.9, 1e-6);
  // F4 held: a highlighted machining in its plain colour.
  doc_->UpdateAllViewsEx(nullptr, 1, first->GetId());
  Quantity_Color colour;
  scene.PresentationOf(*first)->Color(colour);
  EXPECT_TRUE(colour.IsEqual(Quantity_Color(1, 0, 0, Quantity_TOC_RGB)));
  Key(Qt::Key_F4);
  scene.PresentationOf(*first)->Color(colour);
  EXPECT_FALSE(colour.IsEqual(Quantity_Color(1, 0, 0, Quantity_TOC_RGB)));
  Key(Qt::Key_F4, Qt::NoModifier, false, true);
  // Tab switches the selection variant and opens the selection again at the same level.
  scene.AbilitaSelezioneOCC();
  Key(Qt::Key_Tab);
  EXPECT_TRUE(view_->TabSwitch());
  EXPECT_EQ(scene.SelectionLevel(), 1);
  StandardFrame();
  const auto [x, y] = ScreenOf(MiddleOf(*first));
  EXPECT_TRUE(scene.Click(view_->View(), x, y, false, false));
  // F3 switches and tells the views.
  rec_.hints.clear();
  Key(Qt::Key_F3);
  EXPECT_TRUE(view_->F3Switch());
  ASSERT_FALSE(rec_.hints.empty());
  EXPECT_EQ(rec_.hints.back(), 8);

  // Ctrl+Up and Ctrl+Down set the simulation's step word and tell the views.
  Key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(cpdata->SimStep, 1);
  EXPECT_EQ(rec_.hints.back(), 10);
  Key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(cpdata->SimStep, 0);

  // Ctrl+T: nothing without the plug-in; with it, asked, the link starts and ends.
  QStringList status;
  QObject::connect(view_.get(), &CCAMOpenCascadeView::MachineLinkStatus, [&](QString t) { status << t; });
  Key(Qt::Key_T, Qt::ControlModifier);
  EXPECT_TRUE(ui_->Boxes().empty());
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
  view_->SetMachineLinkPlugin(1);
  ui_->QueueAnswer(platform::IDNO);
  Key(Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
  ui_->QueueAnswer(platform::IDYES);
  Key(Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(doc_->m_nFunction, 18);
  ASSERT_EQ(status.size(), 1);
  EXPECT_EQ(status.back(), "HORALUX CONNECTED: NO DATA");
  ui_->QueueAnswer(platform::IDYES);
  Key(Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
  EXPECT_TRUE(status.back().isEmpty());
  ASSERT_EQ(ui_->Boxes().size(), 3u);
  EXPECT_EQ(ui_->Boxes()[0].text, GetMessageText("IDS_START_POSITION_LINK"));
  EXPECT_EQ(ui_->Boxes()[2].text, GetMessageText("IDS_STOP_POSITION_LINK"));
  // Escape ends the profile test: back to the idle mode, the profile read again.
  doc_->m_nFunction = FUNCTION_TEST_DXF;
  Key(Qt::Key_Escape);
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
}

TEST(ViewCamera, MachinesThatTiltTheBarTurnTheCamera) {
  struct Case {
    int machine, side;
    double tilt, expected;
  } cases[] = {{9, 0, 60, 30}, {10, 0, 90, 0}, {12, 0, 0, 90}, {12, 1, 60, 0}, {1, 0, 60, 0}, {-1, 0, 30, 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(MachineTiltAngle(c.machine, c.side, c.tilt), c.expected) << c.machine;
}

TEST_F(View3dTest, CameraFromAnglesTurnedByTheBarTilt) {
  Open("JAMB");
  CameraState& cam = view_->Camera();
  cam.elevation = 0;
  cam.azimuth = 90;
  cam.centre = gp_Pnt(0, 0, 0);
  cam.machineType = 9;
  cam.barTilt = 60;
  view_->UpdateCameraFromAngles();
  // Eye (-1000, 0, 0) does not move about X; the up vector turns by 30 degrees.
  const Handle(Graphic3d_Camera) c = view_->View()->Camera();
  EXPECT_TRUE(c->Eye().IsEqual(gp_Pnt(-1000, 0, 0), 1e-6));
  EXPECT_NEAR(c->Up().Y(), -std::sin(M_PI / 6), 1e-9);
  EXPECT_NEAR(c->Up().Z(), std::cos(M_PI / 6), 1e-9);
  cam.azimuth = 0;  // eye (0, 1000, 0) turned by 30 degrees about X
  view_->UpdateCameraFromAngles();
  EXPECT_TRUE(c->Eye().IsEqual(gp_Pnt(0, 1000 * std::cos(M_PI / 6), 1000 * std::sin(M_PI / 6)), 1e-6));
  cam.workingSide = 1;  // worked from the front: no turn
  view_->UpdateCameraFromAngles();
  EXPECT_TRUE(c->Eye().IsEqual(gp_Pnt(0, 1000, 0), 1e-6));
}

TEST_F(View3dTest, EndClipPlanesCutTheBarAtItsEndAngles) {
  Open("JAMB");
  QBar& bar = *doc_->m_currentBar;
  bar.endAngle1 = bar.endAngle2 = bar.endAngle3 = bar.endAngle4 = 90;
  EXPECT_FALSE(EndClipPlanes(bar).has_value());
  Handle(V3d_View) v = view_->View();
  Handle(Graphic3d_ClipPlane) foreign = new Graphic3d_ClipPlane();
  v->AddClipPlane(foreign);
  const int before = v->ClipPlanes().IsNull() ? 0 : v->ClipPlanes()->Size();
  SetEndClipPlanes(v, true, bar);  // square ends: nothing
  EXPECT_EQ(v->ClipPlanes()->Size(), before);
  bar.endAngle1 = 45;
  bar.endAngle4 = 120;
  const auto planes = EndClipPlanes(bar);
  ASSERT_TRUE(planes.has_value());
  const QProfileBase& p = *bar.profile;
  const double t4 = std::tan(210 * M_PI / 180);
  EXPECT_DOUBLE_EQ((*planes)[0][0], 1);
  EXPECT_NEAR((*planes)[0][2], t4, 1e-12);
  EXPECT_NEAR((*planes)[0][3], -(p.ymax - p.ymin) * t4, 1e-9);  // only the obtuse angle shifts it
  EXPECT_DOUBLE_EQ((*planes)[1][0], -1);
  EXPECT_NEAR((*planes)[1][1], -1, 1e-12);  // tan(135)
  EXPECT_NEAR((*planes)[1][3], bar.L(), 1e-9);
  SetEndClipPlanes(v, true, bar);
  EXPECT_EQ(v->ClipPlanes()->Size(), before + 2);
  SetEndClipPlanes(v, false, bar);  // ours go, the others stay
  ASSERT_EQ(v->ClipPlanes()->Size(), before);
  bool kept = false;
  for (Graphic3d_SequenceOfHClipPlane::Iterator it(*v->ClipPlanes()); it.More(); it.Next()) kept |= it.Value() == foreign;
  EXPECT_TRUE(kept);
  v->RemoveClipPlane(foreign);
}

TEST_F(View3dTest, DisplayReportGoesOnceIntoTheApplicationLog) {
  CAppLog log("view.log", Scratch("log"), 1);
  ASSERT_FALSE(log.OpenFailed());
  view_->SetApplicationLog(&log);
  // A window the server has not shown yet gets no paint event: wait until it is on screen.
  for (int i = 0; i < 200 && !(view_->windowHandle() && view_->windowHandle()->isExposed()); ++i) {
    QApplication::processEvents();
    QThread::msleep(10);
  }
  view_->repaint();  // no piece yet: no report
  Open("JAMB");
  view_->repaint();
  view_->repaint();
  view_->SetApplicationLog(nullptr);
  const std::string text = doc_test::ReadAll(platform::ToHostPath(log.Path()).string());
  ASSERT_NE(text.find("\nDISPLAY:"), std::string::npos);
  EXPECT_EQ(text.find("DISPLAY:"), text.rfind("DISPLAY:"));
  EXPECT_NE(text.find("-Num of monitors = "), std::string::npos);
  EXPECT_NE(text.find("-Mon.rect - 0,0,1280,1024"), std::string::npos);
  EXPECT_NE(text.find("\nVIDEO ADAPTER:"), std::string::npos);
  // The driver names itself and its frame buffer, and the extensions come one a line.
  const size_t vendor = text.find("-Vendor: ");
  ASSERT_NE(vendor, std::string::npos);
  EXPECT_NE(text[vendor + 9], '\n');
  EXPECT_NE(text.find("GL_DEPTH_BITS = 24"), std::string::npos) << text.substr(0, 600);
  const size_t ext = text.find("-GL_Extensions: ");
  ASSERT_NE(ext, std::string::npos);
  EXPECT_EQ(text.find(' ', ext + 16), std::string::npos);
}

TEST(ViewDisplayReport, LinesAndValuesInOrder) {
  DisplayFacts f;
  f.monitors = {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}};
  f.window = {10, 20, 810, 620};
  f.vendor = "V", f.renderer = "R", f.version = "4.5";
  f.extensions = "GL_A GL_B";
  f.depthBits = 24, f.stencilBits = 8;
  f.accum[0] = f.accum[1] = f.accum[2] = 16;
  f.colour[0] = f.colour[1] = f.colour[2] = f.colour[3] = 8;
  std::vector<std::string> lines;
  for (const ReportLine& l : DisplayReport(f))
    lines.push_back(l.hasValue ? l.text + " = " + std::to_string(l.value) : l.text);
  const std::vector<std::string> expected{
      "\nDISPLAY:", "-Num of monitors = 2", "-Mon.rect - 0,0,1920,1080", "-Mon.rect - 1920,0,3840,1080",
      "-App.startup rect - 10,20,810,620", "\nVIDEO ADAPTER:", "-Vendor: V", "-Renderer: R", "-Driver Version: 4.5",
      "\nGL_DEPTH_BITS = 24", "GL_STENCIL_BITS = 8", "Color Accum Bits = 48", "GL_ACCUM_RED_BITS = 16",
      "GL_ACCUM_GREEN_BITS = 16", "GL_ACCUM_BLUE_BITS = 16", "Color Bits = 32", "GL_RED_BITS = 8", "GL_GREEN_BITS = 8",
      "GL_BLUE_BITS = 8", "GL_ALPHA_BITS = 8", "\n-GL_Extensions: GL_A\nGL_B"};
  EXPECT_EQ(lines, expected);
}

}  // namespace

// ---- the view beside the grid: machinings replaced by an undo, picks and highlights ----------

class View3dWithGrid : public View3dTest {
 protected:
  void SetUp() override {
    View3dTest::SetUp();
    grid_ = std::make_unique<ui::CCAMGridPane>();
    grid_->SetEditingEnabled(true);
    grid_->SetDocument(doc_.get());
    grid_->resize(900, 260);
    grid_->show();
  }
  void TearDown() override {
    grid_.reset();
    View3dTest::TearDown();
  }
  void ClickRow(int row) {
    const QRect r = grid_->visualItemRect(grid_->item(row, ui::kColName));
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QApplication::processEvents();
  }
  bool Highlighted(const QCut& cut) {
    Handle(AIS_Shape) shown = view_->Scene().PresentationOf(cut);
    if (shown.IsNull()) return false;
    Quantity_Color colour;
    shown->Color(colour);
    return colour.IsEqual(Quantity_Color(1, 0, 0, Quantity_TOC_RGB));
  }
  // Every machining of the piece is shown once, by its own presentation, and nothing else is.
  void ExpectShowsTheLiveMachinings() {
    CViewScene& scene = view_->Scene();
    size_t live = 0;
    for (QCut* c : doc_->m_currentBar->cuts) {
      if (c->IsMuted()) continue;
      ++live;
      ASSERT_FALSE(scene.PresentationOf(*c).IsNull()) << c->GetId();
      EXPECT_EQ(scene.MachiningOf(scene.PresentationOf(*c)), c);
    }
    EXPECT_EQ(scene.MachiningCount(), live);
  }
  std::unique_ptr<ui::CCAMGridPane> grid_;
};

TEST_F(View3dWithGrid, UndoThenEditingAndClickingOtherRowsFollowsTheRestoredMachinings) {
  Open("JAMB");
  StandardFrame();
  ASSERT_GE(grid_->rowCount(), 3);
  ASSERT_EQ(grid_->ApplyCellText(0, ui::kColGroup, "5"), ui::EditOutcome::Accepted);
  Key(Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(doc_->UndoDepth(), 0u);
  ExpectShowsTheLiveMachinings();
  // The next edit drops the redo state: the machinings the undo replaced are gone for good.
  ASSERT_EQ(grid_->ApplyCellText(1, ui::kColGroup, "6"), ui::EditOutcome::Accepted);
  ClickRow(2);
  QCut* third = grid_->Model().CutOfRow(*doc_, 2);
  ASSERT_NE(third, nullptr);
  ASSERT_EQ(doc_->m_selection.size(), 1u);
  EXPECT_EQ(doc_->m_selection[0], third);
  EXPECT_TRUE(Highlighted(*third));
  ExpectShowsTheLiveMachinings();
  // A row of another machining moves the highlight there.
  ClickRow(0);
  EXPECT_FALSE(Highlighted(*third));
  EXPECT_TRUE(Highlighted(*grid_->Model().CutOfRow(*doc_, 0)));
  EXPECT_TRUE(view_->Dump(Scratch("after_undo.ppm")));
}

TEST_F(View3dWithGrid, PickInTheViewSelectsTheRowOfTheMachining) {
  Open("JAMB");
  StandardFrame();
  CViewScene& scene = view_->Scene();
  scene.AbilitaSelezioneOCC();
  for (QCut* cut : doc_->m_currentBar->cuts) {
    SCOPED_TRACE(cut->GetId());
    const auto [x, y] = ScreenOf(MiddleOf(*cut));
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
    QTest::mouseClick(view_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    QApplication::processEvents();
    ASSERT_EQ(doc_->m_selection.size(), 1u);
    EXPECT_EQ(doc_->m_selection[0], cut);
    EXPECT_EQ(grid_->MarkedIds(), std::vector<int>{cut->GetId()});
    EXPECT_TRUE(Highlighted(*cut));
  }
}

// A piece opened without its edit password: the keys of the view that edit it are refused by the
// command table, as its ribbon commands are.
TEST_F(View3dTest, EditKeysOfTheViewLeaveALockedPieceAsItIs) {
  services_->passwordOk = false;
  Open("MULLION");
  ASSERT_TRUE(doc_->IsBarLocked(doc_->GetCurrentBarIndex()));
  QBar* bar = doc_->m_currentBar;
  doc_->PushUndo("earlier");  // a state an undo could go back to
  const size_t cuts = bar->cuts.size();
  doc_->m_selection = {bar->cuts[0]};
  doc_->m_pSelectedObject = bar->cuts[0];
  Key(Qt::Key_Delete);
  EXPECT_EQ(bar->cuts.size(), cuts);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc_->m_currentBar, bar);
  EXPECT_EQ(doc_->UndoDepth(), 1u);
  EXPECT_FALSE(doc_->IsModified());
  // Unlocked, the same keys do their work.
  services_->passwordOk = true;
  Open("JAMB");
  bar = doc_->m_currentBar;
  const size_t before = bar->cuts.size();
  doc_->m_selection = {bar->cuts[3]};
  doc_->m_pSelectedObject = bar->cuts[3];
  Key(Qt::Key_Delete);
  EXPECT_EQ(doc_->m_currentBar->cuts.size(), before - 1);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc_->m_currentBar->cuts.size(), before);
}

// The picture of a window holding the view: what the view draws, not the black of a widget grab
// of an OpenGL window.
TEST_F(View3dTest, WindowPictureShowsTheViewAsDrawn) {
  Open("SASH");
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(10, 10, 10, 10);
  auto* view = new CCAMOpenCascadeView(*doc_, &window, ViewSettings{});
  layout->addWidget(view);
  window.resize(kWidth + 20, kHeight + 20);
  window.show();
  QApplication::processEvents();
  view->OnInitialUpdate();
  test_support::FrameFrontLeft(view->View());
  QApplication::processEvents();
  const QImage shot = ui::GrabWithViews(window).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage drawn = ViewPicture(view->View()).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(drawn.isNull());
  const QRect place(view->mapTo(&window, QPoint(0, 0)), view->size());
  int black = 0;
  for (int y = place.top(); y <= place.bottom(); ++y)
    for (int x = place.left(); x <= place.right(); ++x)
      if (qGray(shot.pixel(x, y)) < 16) ++black;
  EXPECT_LT(black, place.width() * place.height() / 10);
  // The view's part of the picture is the view's own drawing.
  const QImage part = shot.copy(place).scaled(drawn.size());
  EXPECT_LE(DifferentPixels(part, drawn), drawn.width() * drawn.height() / 100);
}

namespace {

// Dragging with the middle button turns the piece by steps from where it stands: 3.6 pixels up
// are one degree, and two drags of 36 pixels turn it by 20 degrees, not to 10.
TEST_F(View3dTest, MiddleDragTurnsThePieceByStepsFromItsAngle) {
  OpenDeep("SASH");
  doc_->m_head.present = true;
  doc_->m_head.angle1 = 90;
  auto mouse = [&](QEvent::Type type, int y, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(100, y), QPointF(100, y), Qt::MiddleButton, held, Qt::NoModifier);
    QApplication::sendEvent(view_.get(), &e);
  };
  mouse(QEvent::MouseButtonPress, 200, Qt::MiddleButton);
  mouse(QEvent::MouseMove, 164, Qt::MiddleButton);
  mouse(QEvent::MouseMove, 128, Qt::MiddleButton);
  mouse(QEvent::MouseButtonRelease, 128, Qt::NoButton);
  EXPECT_NEAR(doc_->m_head.angle1, 110, 1e-9);
}

}  // namespace
