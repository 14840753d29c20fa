// The 3D view's click outside the plain selection: the placing modes and their pick targets,
// direction picks that turn the piece, the sketch modes, the copy distance, the waiting wizards,
// and the document's mode table.
#include <BRepAdaptor_Surface.hxx>
#include <AIS_ListOfInteractive.hxx>
#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <Poly_Triangulation.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <QApplication>
#include <set>

#include "core/runtime_data.h"
#include "model/qbar.h"
#include "model/qrline.h"
#include "tests/document/doc_fixture.h"
#include "tests/support/view_test_support.h"
#include "profiles/qprofile.h"
#include "ui/profile_presentation.h"
#include "ui/view3d_modes.h"
#include "ui/view3d_view.h"

namespace {

using namespace view3d;

QApplication& App() { return test_support::TestApplication("ui_modes_test"); }

// Stands for a waiting wizard or dialog. Points and posts arrive through separate calls and are
// kept apart, so a test can tell whether a click brought a position, a shape code or both.
struct Target : PickTarget {
  void OnPickPoint(const gp_Pnt& p, const gp_Dir&) override { points.push_back(p); }
  void OnViewPick(int w, intptr_t l) override { posts.push_back({w, l}); }
  std::vector<gp_Pnt> points;
  std::vector<std::pair<int, intptr_t>> posts;
};

struct LoggingServices : doc_test::ScriptedServices {
  void WriteAppLog(const std::string& line) override { log.push_back(line); }
  void CloseModelessInput() override { ++closed; }
  std::vector<std::string> log;
  int closed = 0;
};

// Shows a real view of the fixture's document. Clicks are passed straight to the view's modes and
// not through mouse events, so a test first works out the pixel of a 3D point with ScreenOf and
// then clicks it.
class ModesTest : public doc_test::DocTest {
 protected:
  void SetUp() override {
    App();
    DocTest::SetUp();
    // The pick targets are shared by the whole program and hold pointers to objects local to a
    // test. They are emptied here and again in TearDown, so no test starts with another's target.
    AppPickTargets() = PickTargets{};
    ViewSettings s;
    view_ = std::make_unique<CCAMOpenCascadeView>(*doc_, nullptr, s);
    view_->resize(480, 360);
    view_->show();
    QApplication::processEvents();
    view_->OnInitialUpdate();
  }
  void TearDown() override {
    AppPickTargets() = PickTargets{};
    // The view was built on a reference to the document, so it goes before DocTest takes the
    // document down.
    view_.reset();
    DocTest::TearDown();
  }
  void OpenFramed(const std::string& name) {
    Open(name);
    test_support::FrameFrontLeft(view_->View());
  }
  CViewScene& Scene() { return view_->Scene(); }
  bool Click(std::pair<int, int> at, bool shift = false, bool ctrl = false) {
    return view_->Modes().Click(view_->View(), at.first, at.second, shift, ctrl);
  }
  std::pair<int, int> ScreenOf(const gp_Pnt& p) { return test_support::ScreenOf(view_->View(), p); }
  static gp_Pnt InBox(const TopoDS_Shape& shape, double fx, double fy, double fz) {
    return test_support::BoxPoint(shape, fx, fy, fz);
  }
  // A point of the piece's top face (the middle of the bar, its highest z) and that face's
  // outward normal.
  std::pair<gp_Pnt, gp_Dir> FacingFace() {
    Bnd_Box box;
    BRepBndLib::Add(Scene().PieceSolid()->Shape(), box);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    // Bnd_Box::Get returns limits widened by the gap, so the gap is taken off to land on the face
    // itself; in x and y it cancels out in the middle. The normal is fixed as +z and not read from
    // the solid.
    return {gp_Pnt((x0 + x1) / 2, (y0 + y1) / 2, z1 - box.GetGap()), gp_Dir(0, 0, 1)};
  }
  // A vertex of the piece's start end.
  gp_Pnt EndVertex() {
    Bnd_Box box;
    BRepBndLib::Add(Scene().PieceSolid()->Shape(), box);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    // Only a target to measure from: the real vertex nearest to this corner of the box is
    // returned. With several at the same distance the first one found stays, as the comparison is
    // strict.
    const gp_Pnt corner(0, y1, z1);
    gp_Pnt nearest;
    double d = 1e100;
    for (TopExp_Explorer e(Scene().PieceSolid()->Shape(), TopAbs_VERTEX); e.More(); e.Next()) {
      const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(e.Current()));
      if (p.Distance(corner) < d) d = p.Distance(corner), nearest = p;
    }
    Handle(V3d_View) v = view_->View();
    // The camera is centred on the vertex and zoomed in, which changes the view for the caller. A
    // pixel worked out before this call no longer fits; ScreenOf(EndVertex()) is right because the
    // argument is evaluated first.
    v->SetAt(nearest.X(), nearest.Y(), nearest.Z());
    v->SetScale(10);
    v->Redraw();
    return nearest;
  }

  std::unique_ptr<CCAMOpenCascadeView> view_;
};

// ---- pure rules -----------------------------------------------------------------------------

TEST(ModeRules, PlacingPostsByFilterAndShape) {
  // An empty post means that the filter refuses the shape. Among these rows filter 0 refuses just
  // the COMPSOLID, 16 and 8192 take a vertex, 32 takes an edge, and a face that gives 4 under
  // filter 0 gives nothing under 64 or 512.
  struct Case {
    int filter;
    TopAbs_ShapeEnum kind;
    std::optional<int> post;
  } cases[] = {{0, TopAbs_FACE, 4},      {0, TopAbs_VERTEX, 7},     {0, TopAbs_SOLID, 2},
               {0, TopAbs_COMPSOLID, {}}, {0, TopAbs_SHELL, 8},      {0, TopAbs_COMPOUND, 8},
               {16, TopAbs_VERTEX, 7},    {16, TopAbs_EDGE, {}},      {8192, TopAbs_VERTEX, 7},
               {32, TopAbs_EDGE, 6},      {128, TopAbs_VERTEX, {}},   {512, TopAbs_FACE, {}},
               {64, TopAbs_FACE, {}}};
  for (const Case& c : cases) EXPECT_EQ(PlacingPost(c.filter, c.kind), c.post) << c.filter << " " << c.kind;
}

TEST(ModeRules, PickedDirectionsTurnThePiece) {
  // A direction in, the rotation r and the inclination c in degrees out. (0, -1, 0) lies at 270
  // and folds to 270 - 180 = 90. The row with x = 0.5 leans by asin(0.5) = 30. In the last row
  // 0.0004 rounds to 0; unrounded it would lean by about 0.023 degrees, more than the tolerance of
  // 0.01.
  struct Case {
    gp_Dir d;
    DirectionRules rules;
    double r, c;
  } cases[] = {
      {gp_Dir(0, 0, 1), {}, 0, 0},
      {gp_Dir(0, 1, 0), {}, 90, 0},
      {gp_Dir(0, -1, 0), {}, 90, 0},                 // 270 folded into 0..180
      {gp_Dir(0, 0, -1), {}, 180, 0},
      {gp_Dir(0, 0, -1), {true, 0, false, false}, 0, 0},   // B range 0..180: downwards is negated
      {gp_Dir(0, 0, 1), {false, 0, false, true}, 180, 0},  // Shift
      {gp_Dir(0.5, 0, std::sqrt(0.75)), {false, 0, true, false}, 180, 30},  // rear side, C > 0
      {gp_Dir(0.0004, 0, 1), {}, 0, 0},              // components rounded to three decimals
  };
  for (const Case& c : cases) {
    const PickedRotation p = PickedDirectionRotation(c.d, c.rules);
    EXPECT_NEAR(p.r, c.r, 1e-6) << c.d.X() << " " << c.d.Y() << " " << c.d.Z();
    EXPECT_NEAR(p.c, c.c, 1e-2);  // after the rounding of the components
  }
}

TEST(ModeRules, FaceDirections) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 20, 30).Shape();
  // The top face (z = 30): its outward normal, turned 90 degrees about X with filter 1024.
  for (TopExp_Explorer e(box, TopAbs_FACE); e.More(); e.Next()) {
    const TopoDS_Face f = TopoDS::Face(e.Current());
    Bnd_Box b;
    BRepBndLib::Add(f, b);
    double x0, y0, z0, x1, y1, z1;
    b.Get(x0, y0, z0, x1, y1, z1);
    // The side faces and the bottom start at z = 0, so the top face alone passes, with its lower
    // limit at 30 less the box gap.
    if (z0 < 29) continue;
    EXPECT_TRUE(FaceDirection(f, 512, false, nullptr)->IsEqual(gp_Dir(0, 0, 1), 1e-9));
    EXPECT_TRUE(FaceDirection(f, 1024, false, nullptr)->IsEqual(gp_Dir(0, -1, 0), 1e-9));
  }
  // A B-spline face: the cross product of its diagonals.
  Handle(Geom_BSplineSurface) spline = GeomConvert::SurfaceToBSplineSurface(
      new Geom_RectangularTrimmedSurface(new Geom_Plane(gp_Pnt(0, 0, 5), gp_Dir(0, 0, 1)), 0.0, 10.0, 0.0, 10.0));
  const auto d = FaceDirection(BRepBuilderAPI_MakeFace(spline, 1e-7).Face(), 512, false, nullptr);
  ASSERT_TRUE(d);
  // The sense of the cross product depends on how the surface's parameters run, so both +z and -z
  // are accepted.
  EXPECT_NEAR(std::fabs(d->Z()), 1, 1e-9);
  // Cylinders give their axis only where axes count; elsewhere the message of their kind.
  TopoDS_Face side;
  for (TopExp_Explorer e(BRepPrimAPI_MakeCylinder(5, 10).Shape(), TopAbs_FACE); e.More(); e.Next()) {
    BRepAdaptor_Surface s(TopoDS::Face(e.Current()));
    if (s.GetType() == GeomAbs_Cylinder) side = TopoDS::Face(e.Current());
  }
  std::string text;
  EXPECT_FALSE(FaceDirection(side, 512, false, &text));
  EXPECT_EQ(text, "Geom_CylindricalSurface not yet managed!");
  // With axes allowed and filter 1024 the cylinder answers with its axis, in either sense. Under
  // 512 the next call refuses it without a message, and `text` is cleared first because it still
  // holds the earlier one.
  EXPECT_TRUE(FaceDirection(side, 1024, true, nullptr)->IsParallel(gp_Dir(0, 0, 1), 1e-9));
  text.clear();
  EXPECT_FALSE(FaceDirection(side, 512, true, &text));
  EXPECT_TRUE(text.empty());
  TopExp_Explorer sphere(BRepPrimAPI_MakeSphere(5).Shape(), TopAbs_FACE);
  EXPECT_FALSE(FaceDirection(TopoDS::Face(sphere.Current()), 512, true, &text));
  EXPECT_EQ(text, "Geom_SphericalSurface not yet managed!");
  // An absolute guide's two points.
  EXPECT_TRUE(GuideDirection(gp_Pnt(0, 0, 10), gp_Pnt(0, 10, 10), 1024).IsEqual(gp_Dir(0, 1, 0), 1e-9));
  // The same two points under 512 give the direction at right angles to the guide instead of along
  // it: (0, 1, 0) becomes (0, 0, 1).
  EXPECT_TRUE(GuideDirection(gp_Pnt(0, 0, 10), gp_Pnt(0, 10, 10), 512).IsEqual(gp_Dir(0, 0, 1), 1e-9));
}

TEST(ModeRules, CopyDistanceToAFace) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(100, -10, -10), gp_Pnt(110, 10, 10)).Shape();
  TopoDS_Face near;
  for (TopExp_Explorer e(box, TopAbs_FACE); e.More(); e.Next()) {
    BRepAdaptor_Surface s(TopoDS::Face(e.Current()));
    // The position alone is not enough, since a side face's plane can also have its origin at x =
    // 100; the normal along X settles it.
    if (s.GetType() == GeomAbs_Plane && std::fabs(s.Plane().Location().X() - 100) < 1e-9 &&
        s.Plane().Axis().Direction().IsParallel(gp_Dir(1, 0, 0), 1e-9))
      near = TopoDS::Face(e.Current());
  }
  // The distance of 100 along the ray comes back as 100000, in thousandths.
  EXPECT_EQ(CopyDistance(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0), near), 100000);
  EXPECT_EQ(CopyDistance(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 0), near), std::nullopt);  // parallel: no hit
}

// ---- clicks in the view -------------------------------------------------------------------------

TEST_F(ModesTest, PlacingModesPostThePickedShapeToTheFirstTarget) {
  OpenFramed("SASH");
  // What the scene can detect and what the document accepts are set apart: the snap mode here
  // makes the vertex detectable, the filter below decides whether it is posted.
  Scene().SetSnapMode(16);
  const auto at = ScreenOf(EndVertex());
  Target wizard, dialog;
  doc_->m_nSelectionFilter = 16;
  // Without a target nothing happens.
  doc_->SetFunction(FUNCTION_PICK);
  EXPECT_FALSE(Click(at));
  AppPickTargets().dialog = &dialog;
  EXPECT_TRUE(Click(at));
  ASSERT_EQ(dialog.posts.size(), 1u);
  // 7 is the code PlacingPost gives for a vertex under filter 16. The dialog, unlike the wizard
  // further down, gets the code without a point.
  EXPECT_EQ(dialog.posts[0], std::make_pair(7, intptr_t(0)));
  EXPECT_TRUE(dialog.points.empty());
  // The wizard comes first and gets the point and direction first, except in mode 1.
  AppPickTargets().wizard = &wizard;
  EXPECT_TRUE(Click(at));
  EXPECT_EQ(dialog.posts.size(), 1u);
  ASSERT_EQ(wizard.posts.size(), 1u);
  EXPECT_EQ(wizard.points.size(), 1u);
  // FUNCTION_LAV is mode 1: the code is posted but the list of points does not grow.
  doc_->SetFunction(FUNCTION_LAV);
  EXPECT_TRUE(Click(at));
  EXPECT_EQ(wizard.posts.size(), 2u);
  EXPECT_EQ(wizard.points.size(), 1u);
  // A filter for edges posts nothing for a vertex.
  doc_->m_nSelectionFilter = 32;
  EXPECT_FALSE(Click(at));
  EXPECT_EQ(wizard.posts.size(), 2u);
  // Nothing under the cursor: nothing posted.
  doc_->m_nSelectionFilter = 0;
  EXPECT_FALSE(Click({2, 2}));
  EXPECT_EQ(wizard.posts.size(), 2u);
}

TEST_F(ModesTest, AFacePickedWithTheDirectionFilterTurnsThePiece) {
  OpenFramed("SASH");
  Scene().SetSnapMode(512);
  const auto [centre, normal] = FacingFace();
  doc_->SetFunction(FUNCTION_NONE);
  doc_->m_nSelectionFilter = 512;
  DirectionRules rules;
  // The face under the cursor, its direction by its orientation (the bar's solid may be
  // built inside out, so the sense is read from the face itself).
  const auto [cx, cy] = ScreenOf(centre);
  // MoveTo makes the context detect what lies at the pixel; the false leaves the viewer without a
  // redraw. The assertion then makes sure that a face was hit, and not an edge or a vertex.
  Scene().Context()->MoveTo(cx, cy, view_->View(), false);
  ASSERT_EQ(Scene().Context()->DetectedShape().ShapeType(), TopAbs_FACE);
  const auto faceNormal = FaceDirection(TopoDS::Face(Scene().Context()->DetectedShape()), 512, false, nullptr);
  ASSERT_TRUE(faceNormal);
  EXPECT_TRUE(faceNormal->IsParallel(normal, 1e-9));
  const PickedRotation expected = PickedDirectionRotation(*faceNormal, rules);
  ASSERT_TRUE(Click(ScreenOf(centre)));
  EXPECT_NEAR(doc_->m_head.angle1, expected.r + doc_->m_currentBar->profile->rotationValue, 1e-6);
  // The pick is over: filter and mode back to 0, selection opened again.
  EXPECT_EQ(doc_->m_nSelectionFilter, 0);
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
  EXPECT_EQ(Scene().SelectionLevel(), 1);
  // With a waiting dialog the face goes to the dialog instead (mode 0 is a selection mode).
  Target dialog;
  AppPickTargets().dialog = &dialog;
  // The finished pick has reset the filter, so snap mode and filter are set again. The 5 is a
  // mark: if the piece were turned, angle1 would be overwritten.
  Scene().SetSnapMode(512);
  doc_->m_nSelectionFilter = 512;
  doc_->m_head.angle1 = 5;
  Click(ScreenOf(centre));
  EXPECT_EQ(doc_->m_head.angle1, 5);
}

TEST_F(ModesTest, AFreeGuidePickedWithTheDirectionFilterTurnsThePiece) {
  OpenFramed("SASH");
  QBar& bar = *doc_->m_currentBar;
  auto* line = new QRLineAbs(&bar);
  // Both ends share x = 300, so the guide lies across the bar and its direction has no part along
  // X.
  line->startPoint.x = line->endPoint.x = 300;
  line->startPoint.y = 0, line->startPoint.z = -20;
  line->endPoint.y = 10, line->endPoint.z = -30;  // (0, 10, 10): 45 degrees
  bar.AddObject(line);
  // The guide is added to the bar, then shown, and selection is switched on last so that the new
  // presentation can be detected by MoveTo.
  Scene().ShowGuide(*line);
  Scene().AbilitaSelezioneOCC();
  const Handle(AIS_Shape) shown = Scene().PresentationOfGuide(*line);
  ASSERT_FALSE(shown.IsNull());
  Target wizard;
  AppPickTargets().wizard = &wizard;
  doc_->SetFunction(FUNCTION_LAV);
  doc_->m_nSelectionFilter = 1024;
  const auto at = ScreenOf(InBox(shown->Shape(), 0.5, 0.5, 0.5));
  Scene().Context()->MoveTo(at.first, at.second, view_->View(), false);
  ASSERT_EQ(Scene().GuideOf(Scene().Context()->DetectedInteractive()), line);
  ASSERT_TRUE(Click(at));
  const PickedRotation expected =
      PickedDirectionRotation(GuideDirection(gp_Pnt(300, 0, -20), gp_Pnt(300, 10, -30), 1024), DirectionRules{});
  EXPECT_NEAR(doc_->m_head.angle1, expected.r + bar.profile->rotationValue, 1e-6);
  // The direction pick uses up the click although a wizard waits. That differs from the face pick
  // in FUNCTION_NONE above, where a waiting dialog keeps the piece from turning.
  EXPECT_TRUE(wizard.posts.empty());
}

TEST_F(ModesTest, WaitingWizardLearnsWhatWasClicked) {
  OpenFramed("JAMB");
  Target wizard;
  AppPickTargets().wizard = &wizard;
  doc_->SetFunction(FUNCTION_WIZ_RECOG);
  Scene().AbilitaSelezioneOCC();
  // (2, 2) is a corner pixel clear of the piece. In this mode an empty click counts as an answer:
  // it is posted as 0 and Click returns true, where the placing modes return false.
  EXPECT_TRUE(Click({2, 2}));
  ASSERT_EQ(wizard.posts.size(), 1u);
  EXPECT_EQ(wizard.posts[0].first, 0);
  // With Shift an empty click tells nothing.
  Click({2, 2}, true);
  EXPECT_EQ(wizard.posts.size(), 1u);
  // A face of the piece: kind 8 (the shape, not the bare piece).
  Scene().SetSnapMode(512);
  const auto [centre, normal] = FacingFace();
  EXPECT_TRUE(Click(ScreenOf(centre)));
  ASSERT_EQ(wizard.posts.size(), 2u);
  EXPECT_EQ(wizard.posts[1].first, 8);
  // Mode 36 ignores the click.
  doc_->SetFunction(36);
  EXPECT_FALSE(Click(ScreenOf(centre)));
}

TEST_F(ModesTest, SketchLinesOnThePickedPlane) {
  OpenFramed("SASH");
  Scene().SetSnapMode(512);
  const auto [centre, normal] = FacingFace();
  CViewModes& modes = view_->Modes();
  doc_->SetFunction(FUNCIONT_SKETCH_SELECT_PLANE);
  ASSERT_TRUE(Click(ScreenOf(centre)));
  ASSERT_TRUE(modes.Sketch().plane);
  EXPECT_TRUE(modes.Sketch().plane->Axis().Direction().IsParallel(normal, 1e-9));
  Scene().SetSnapMode(0);

  doc_->SetFunction(FUNCTION_SKETCH_DRAW_LINE);
  const auto [cx, cy] = ScreenOf(centre);
  // The first click only sets a start point; the second adds a point and joins the two, which
  // makes two points and one segment.
  ASSERT_TRUE(Click({cx - 60, cy - 20}));
  ASSERT_TRUE(Click({cx + 60, cy + 30}));
  SketchState& s = modes.Sketch();
  ASSERT_EQ(s.placed.size(), 2u);
  ASSERT_EQ(s.segments.size(), 1u);
  for (const gp_Pnt& p : s.placed) EXPECT_LT(s.plane->Distance(p), 1e-6);
  // The same point again is no new point; a click 2 pixels from the first point snaps onto it.
  EXPECT_FALSE(Click({cx + 60, cy + 30}));
  // cx - 58 is 2 pixels from the first point at cx - 60. The new point takes over that point's
  // exact position, so the second segment ends where the first began, to within 1e-9.
  ASSERT_TRUE(Click({cx - 58, cy - 20}));
  ASSERT_EQ(s.segments.size(), 2u);
  EXPECT_LT(s.placed.back().Distance(s.placed.front()), 1e-9);
  EXPECT_LT(s.segments[1].p2.Distance(s.segments[0].p1), 1e-9);

  // Picking a segment's start point and then a new point moves that end.
  doc_->SetFunction(FUNCIONT_SKETCH_PICK);
  // This point is shared: the first segment ends and the second begins there. The click switches
  // to the stretch mode and stores the segment in dragSegment; the next click moves the end and
  // switches back to picking.
  ASSERT_TRUE(Click(ScreenOf(s.segments[0].p2)));
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_SKETCH_GRIP_STRETCH);
  const int segment = s.dragSegment;
  ASSERT_GE(segment, 0);
  ASSERT_TRUE(Click({cx + 20, cy + 60}));
  EXPECT_EQ(doc_->m_nFunction, FUNCIONT_SKETCH_PICK);
  EXPECT_LT(s.plane->Distance(s.segments[segment].p1), 1e-6);
}

TEST_F(ModesTest, TheDocumentsModeTable) {
  auto services = std::make_shared<LoggingServices>();
  doc_->services = services;
  // Numbers without a name give an empty string and not null, so SetFunction(8) below logs an
  // empty line.
  EXPECT_STREQ(FunctionName(14), "FUNCTION_TEST_DXF");
  EXPECT_STREQ(FunctionName(1), "FUNCTION_LAV");
  EXPECT_STREQ(FunctionName(10), "FUNCTION_PICK");
  EXPECT_STREQ(FunctionName(26), "FUNCIONT_SKETCH_SELECT_PLANE");
  EXPECT_STREQ(FunctionName(8), "");
  EXPECT_STREQ(FunctionName(40), "");
  EXPECT_STREQ(FunctionName(45), "");
  doc_->SetFunction(14);
  doc_->SetFunction(8);
  EXPECT_EQ(services->log, (std::vector<std::string>{"FUNCTION_TEST_DXF", ""}));
  struct Sketch {
    int mode;
    bool sketch;
  } sketches[] = {{26, false}, {27, true}, {35, true}, {36, false}, {0, false}};
  for (const auto& c : sketches) {
    // Set directly, as SetFunction would also write to the log. The numbers are the edges of the
    // range: 27 and 35 belong to it, 26 and 36 do not.
    doc_->m_nFunction = c.mode;
    EXPECT_EQ(doc_->IsSketchFunction(), c.sketch) << c.mode;
  }
  doc_->m_bPickPending = true;
  doc_->m_nSnapMode = 16;
  doc_->SetFunction(FUNCTION_PICK);
  // Emptied after SetFunction, so that the single hint 0 checked below can come from ResetFunction
  // alone.
  rec_.hints.clear();
  doc_->ResetFunction();
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
  EXPECT_FALSE(doc_->m_bPickPending);
  EXPECT_EQ(doc_->m_nSnapMode, 0);
  EXPECT_EQ(services->closed, 1);
  EXPECT_EQ(rec_.hints, std::vector<int>{0});
}

TEST_F(ModesTest, TheMouseRayPassesThroughThePointUnderTheCursor) {
  OpenFramed("MULLION");
  const gp_Pnt p(100, -20, 10);
  const auto [x, y] = ScreenOf(p);
  const gp_Lin ray = GetMouseRay(view_->View(), x, y);
  // ScreenOf gives whole pixels, so the ray can miss the point by a fraction of one; the limit is
  // two pixels converted to model units.
  EXPECT_LT(ray.Distance(p), 2 * view_->View()->Convert(1));
  double dx, dy, dz;
  view_->View()->Proj(dx, dy, dz);
  // Proj points from the scene to the eye, and the ray runs the other way, into the scene.
  EXPECT_TRUE(ray.Direction().IsOpposite(gp_Dir(dx, dy, dz), 1e-9));
}

TEST_F(ModesTest, AGuideJoinsTheSelectionWithItsDependentsUnderShift) {
  Open("JAMB");
  QRLine* guide = nullptr;
  for (CyberSpace* o : doc_->m_currentBar->objects)
    if (o->GetType() == OT_QRLINE) guide = static_cast<QRLine*>(o);
  ASSERT_NE(guide, nullptr);
  std::vector<CyberSpace*> all;
  CollectGuideDependents(*guide, true, all);
  ASSERT_GT(all.size(), 1u);  // the sample's guide carries machinings
  AddGuideToSelection(*doc_, *guide, false);
  EXPECT_EQ(doc_->m_selection, std::vector<CyberSpace*>{guide});
  EXPECT_EQ(doc_->m_pSelectedObject, guide);
  doc_->m_selection.clear();
  rec_.hints.clear();
  AddGuideToSelection(*doc_, *guide, true);
  EXPECT_EQ(doc_->m_selection, all);
  EXPECT_EQ(rec_.hints.size(), all.size());
  // Once in the selection is enough.
  AddGuideToSelection(*doc_, *guide, true);
  EXPECT_EQ(doc_->m_selection, all);

  // Picked in the view: alone without Shift, with its dependents under Shift.
  guide->shown = 1;
  Scene().RedisplayPiece();
  Handle(V3d_View) v = view_->View();
  test_support::FrameFrontLeft(v);
  Scene().AbilitaSelezioneOCC();
  const Handle(AIS_Shape) shown = Scene().PresentationOfGuide(*guide);
  ASSERT_FALSE(shown.IsNull());
  v->Redraw();
  // A point of the guide's plate that nothing else covers on the screen.
  std::optional<std::pair<int, int>> found;
  for (double fx : {0.5, 0.2, 0.8})
    for (double fy : {0.5, 0.1, 0.9, 0.3, 0.7})
      for (double fz : {0.5, 0.1, 0.9, 0.3, 0.7}) {
        // break leaves just the innermost loop. The outer ones go on, but each new pass stops here
        // at once, so the first point found is kept.
        if (found) break;
        const auto p = ScreenOf(InBox(shown->Shape(), fx, fy, fz));
        Scene().Context()->MoveTo(p.first, p.second, v, false);
        if (Scene().Context()->HasDetected() && Scene().GuideOf(Scene().Context()->DetectedInteractive()) == guide &&
            !Scene().MachiningOf(Scene().Context()->DetectedInteractive()))
          found = p;
      }
  ASSERT_TRUE(found);
  const auto at = *found;
  doc_->m_selection.clear();
  doc_->m_pSelectedObject = nullptr;
  doc_->SetFunction(FUNCTION_NONE);
  Click(at);
  EXPECT_EQ(doc_->m_selection, std::vector<CyberSpace*>{guide});
  doc_->m_selection.clear();
  doc_->m_pSelectedObject = nullptr;
  Click(at, true);
  // Compared as sets, since the view may add the dependents in another order than
  // CollectGuideDependents.
  EXPECT_EQ(std::set<CyberSpace*>(doc_->m_selection.begin(), doc_->m_selection.end()),
            std::set<CyberSpace*>(all.begin(), all.end()));
}

TEST_F(ModesTest, DoubleClickOpensTheShapeFileOrTheProperties) {
  Open("SASH");
  CViewModes& modes = view_->Modes();
  std::vector<std::string> opened;
  // The hook records the path in place of opening a file; its true lets DoubleClick report
  // success.
  modes.openFile = [&](const std::string& path) {
    opened.push_back(path);
    return true;
  };
  EXPECT_FALSE(modes.DoubleClick(false));  // nothing selected
  QCut* cut = nullptr;
  for (QCut* c : doc_->m_currentBar->cuts)
    if (!c->IsMuted()) cut = c;
  ASSERT_NE(cut, nullptr);
  doc_->m_selection = {cut};
  doc_->m_pSelectedObject = cut;
  cut->Lav.kind = 0;
  // The stored Windows path names a .lav file; what is opened is the .shp of the same base name.
  // The folder is not compared.
  cut->Lav.fileName = "C:\\LAV\\POCKET.lav";
  ASSERT_TRUE(modes.DoubleClick(true));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(std::filesystem::path(opened[0]).filename().string(), "POCKET.shp");
  // Without Shift: the machining's editor.
  services_->editors.clear();
  ASSERT_TRUE(modes.DoubleClick(false));
  ASSERT_EQ(services_->editors.size(), 1u);
  EXPECT_EQ(services_->editors[0].object, cut);
  // Not while simulating.
  doc_->m_nFunction = FUNCTION_SIMULATE;
  EXPECT_FALSE(modes.DoubleClick(false));
  EXPECT_EQ(services_->editors.size(), 1u);
}

// ---- the profile's body in the 3D context -------------------------------------------------

int Triangles(const TopoDS_Shape& shape) {
  int n = 0;
  for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
    TopLoc_Location l;
    const Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(TopoDS::Face(e.Current()), l);
    // A face that has not been meshed has no triangulation and adds nothing.
    if (!t.IsNull()) n += t->NbTriangles();
  }
  return n;
}

TEST_F(ModesTest, ProfileBodyShowsItsBaseRestylesAndKeepsOneFloorPlate) {
  Open("SASH");
  auto& profile = *dynamic_cast<profiles::QProfile*>(doc_->m_currentBar->profile);
  const Handle(AIS_InteractiveContext)& context = Scene().Context();
  ui::ProfileBodySettings settings;
  settings.floorPlate = true;
  ui::AisProfileBody body(context, settings);
  const TopoDS_Shape solid = doc_->m_currentBar->solids->profileSolid;
  const TopoDS_Shape model = BRepPrimAPI_MakeBox(100, 20, 30).Shape();
  const Quantity_Color profileColour(200 / 255.0, 200 / 255.0, 200 / 255.0, Quantity_TOC_RGB);
  const Quantity_Color modelColour(1, 1, 128 / 255.0, Quantity_TOC_RGB);

  // Restyling before anything is shown does nothing.
  body.DrawOCC(profile, ui::kBodyRestyle | ui::kBodyTransparent);
  EXPECT_TRUE(body.Presentation().IsNull());
  // A piece from a profile DXF: its profile solid in the profile colour, whatever the view choice.
  body.SetSolids(solid, model, 0);
  for (unsigned char view : {0, 1}) {
    profile.profileView = view;
    body.DrawOCC(profile, 1);
    EXPECT_TRUE(body.MachinedSolid().IsSame(solid));
    Quantity_Color c;
    body.Presentation()->Color(c);
    EXPECT_TRUE(c.IsEqual(profileColour));
  }
  profile.profileView = 0;
  // The floor plate is one, however often the body is shown.
  AIS_ListOfInteractive shown;
  context->DisplayedObjects(shown);
  int plates = 0;
  // Compares handles, so it counts how often this very plate is displayed. The second drawing
  // below must leave the number of displayed objects as it was.
  for (const auto& o : shown) plates += o == body.FloorPlate();
  EXPECT_EQ(plates, 1);
  const size_t before = shown.Size();
  body.DrawOCC(profile, 1);
  shown.Clear();
  context->DisplayedObjects(shown);
  EXPECT_EQ(shown.Size(), before);

  // An imported model: the model in its colour; F9 brings the profile solid and back.
  body.SetSolids(solid, model, 1);
  body.DrawOCC(profile, 1);
  EXPECT_TRUE(body.MachinedSolid().IsSame(model));
  Quantity_Color c;
  body.Presentation()->Color(c);
  EXPECT_TRUE(c.IsEqual(modelColour));
  // The view choice counts for an imported model, set by the 1 in SetSolids: the first toggle goes
  // to the profile solid and its colour, the second back. With the 0 further up, both views gave
  // the profile solid.
  body.ToggleProfileView(profile);
  EXPECT_TRUE(body.MachinedSolid().IsSame(solid));
  body.Presentation()->Color(c);
  EXPECT_TRUE(c.IsEqual(profileColour));
  body.ToggleProfileView(profile);
  EXPECT_TRUE(body.MachinedSolid().IsSame(model));

  // Restyles: 70 % transparent without boundaries; the marked colour with grey boundaries.
  body.DrawOCC(profile, ui::kBodyRestyle | ui::kBodyTransparent);
  EXPECT_NEAR(body.Presentation()->Transparency(), 0.7, 1e-6);
  EXPECT_FALSE(body.Presentation()->Attributes()->FaceBoundaryDraw());
  body.DrawOCC(profile, ui::kBodyRestyle | ui::kBodyMarked);
  Quantity_Color marked(Quantity_NOC_YELLOW);
  marked.ChangeIntensity(-30);
  body.Presentation()->Color(c);
  EXPECT_TRUE(c.IsEqual(marked));
  EXPECT_TRUE(body.Presentation()->Attributes()->FaceBoundaryDraw());
  EXPECT_NEAR(body.Presentation()->Transparency(), 0, 1e-9);
  body.EraseOCC();
  EXPECT_TRUE(body.Presentation().IsNull());

  // The finer tessellation is used while the body is made; the context keeps its own values.
  const double deviation = context->DefaultDrawer()->DeviationCoefficient();
  int plain = 0, fine = 0;
  for (bool high : {false, true}) {
    ui::ProfileBodySettings s;
    s.highQuality = high;
    ui::AisProfileBody b(context, s);
    // A new cylinder for each pass, because the mesh is stored in the shape and the second pass
    // would otherwise find the first one's triangles.
    const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(20, 100).Shape();
    b.SetSolids(cylinder, {}, 0);
    b.DrawOCC(profile, 1);
    (high ? fine : plain) = Triangles(cylinder);
  }
  EXPECT_GT(fine, plain);
  EXPECT_EQ(context->DefaultDrawer()->DeviationCoefficient(), deviation);
}

}  // namespace
