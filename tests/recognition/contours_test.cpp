// Contours of faces: the sketch classifier on hand-made edge chains, and pockets, slots,
// lock-cylinder slots and arc slots recognised on bars they were cut out of.
#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <cmath>
#include <variant>

#include "model/qbar.h"
#include "model/qcut.h"
#include "recognition/contours.h"
#include "recognition/sketch_contour.h"
#include "recognition_fixture.h"

namespace {

using recognition::CSketchContour;
using recognition::SketchContourInput;
using recognition::SketchContourResult;

// An outline in the plane of a frame: a start point, then lines and arcs to the next points.
struct To {
  double x, y;
  bool arc = false;
  double cx = 0, cy = 0;  // arc centre
  bool ccw = true;
};

struct Outline {
  gp_Ax3 frame;
  double x0, y0;
  std::vector<To> steps;

  gp_Pnt At(double x, double y) const {
    return gp_Pnt(frame.Location().XYZ() + frame.XDirection().XYZ() * x + frame.YDirection().XYZ() * y);
  }
  std::vector<TopoDS_Edge> Edges() const {
    std::vector<TopoDS_Edge> out;
    double x = x0, y = y0;
    for (const To& s : steps) {
      const gp_Pnt a = At(x, y), b = At(s.x, s.y);
      if (!s.arc) {
        out.push_back(BRepBuilderAPI_MakeEdge(a, b).Edge());
      } else {
        const double r = std::hypot(x - s.cx, y - s.cy);
        gp_Dir n = frame.Direction();
        if (!s.ccw) n.Reverse();
        const gp_Circ c(gp_Ax2(At(s.cx, s.cy), n, frame.XDirection()), r);
        out.push_back(BRepBuilderAPI_MakeEdge(c, a, b).Edge());
      }
      x = s.x, y = s.y;
    }
    return out;
  }
  // The outline's face extruded `depth` along the frame's -Z from 1 above the plane.
  TopoDS_Shape Body(double depth) const {
    BRepBuilderAPI_MakeWire w;
    for (const TopoDS_Edge& e : Edges()) w.Add(e);
    const TopoDS_Face f = BRepBuilderAPI_MakeFace(w.Wire(), Standard_True).Face();
    const gp_Vec up(frame.Direction());
    gp_Trsf t;
    t.SetTranslation(up);
    return BRepPrimAPI_MakePrism(f.Moved(TopLoc_Location(t)), -up * (depth + 1)).Shape();
  }
};

// Outlines centred on (cx, cy) of a frame.
Outline Rectangle(const gp_Ax3& f, double cx, double cy, double a, double b) {
  return {f, cx - a / 2, cy - b / 2,
          {{cx + a / 2, cy - b / 2}, {cx + a / 2, cy + b / 2}, {cx - a / 2, cy + b / 2}, {cx - a / 2, cy - b / 2}}};
}
Outline RoundedRectangle(const gp_Ax3& f, double cx, double cy, double a, double b, double r) {
  const double x1 = cx - a / 2, x2 = cx + a / 2, y1 = cy - b / 2, y2 = cy + b / 2;
  return {f, x1 + r, y1,
          {{x2 - r, y1},
           {x2, y1 + r, true, x2 - r, y1 + r},
           {x2, y2 - r},
           {x2 - r, y2, true, x2 - r, y2 - r},
           {x1 + r, y2},
           {x1, y2 - r, true, x1 + r, y2 - r},
           {x1, y1 + r},
           {x1 + r, y1, true, x1 + r, y1 + r}}};
}
// A slot along X: length over the ends, width.
Outline Slot(const gp_Ax3& f, double cx, double cy, double length, double width) {
  const double r = width / 2, h = length / 2 - r;
  return {f, cx - h, cy - r,
          {{cx + h, cy - r}, {cx + h, cy + r, true, cx + h, cy}, {cx - h, cy + r}, {cx - h, cy - r, true, cx - h, cy}}};
}
// A lock-cylinder slot: big end of diameter d centred on (cx, cy), slot of width w along +X to
// the small end whose centre is `reach` away.
Outline LockSlot(const gp_Ax3& f, double cx, double cy, double d, double w, double reach) {
  const double rb = d / 2, rs = w / 2, xs = cx + std::sqrt(rb * rb - rs * rs);
  return {f, xs, cy - rs,
          {{cx + reach, cy - rs},
           {cx + reach, cy + rs, true, cx + reach, cy},
           {xs, cy + rs},
           {xs, cy - rs, true, cx, cy}}};
}
// An arc slot about (cx, cy): inner radius ri, width w, from angle 0 to `sweep` degrees.
Outline ArcSlot(const gp_Ax3& f, double cx, double cy, double ri, double w, double sweep) {
  const double ro = ri + w, rm = ri + w / 2, s = sweep * M_PI / 180;
  auto P = [&](double r, double a) { return std::pair<double, double>{cx + r * std::cos(a), cy + r * std::sin(a)}; };
  const auto i0 = P(ri, 0), o0 = P(ro, 0), i1 = P(ri, s), o1 = P(ro, s), m0 = P(rm, 0), m1 = P(rm, s);
  return {f, i0.first, i0.second,
          {{i1.first, i1.second, true, cx, cy},
           {o1.first, o1.second, true, m1.first, m1.second, false},
           {o0.first, o0.second, true, cx, cy, false},
           {i0.first, i0.second, true, m0.first, m0.second, false}}};
}

const gp_Ax3 kPlane(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));

struct SketchCase {
  const char* what;
  std::vector<TopoDS_Edge> edges;
  int kind;
  double size1, size2, size3;
  gp_Pnt centre;
  gp_Dir ref;
  double mill = 0;
  std::vector<int> walls;
};

TEST(SketchContour, ClassifiesStandardShapes) {
  const gp_Circ circle(gp_Ax2(gp_Pnt(5, 5, 0), gp_Dir(0, 0, 1)), 4);
  const TopoDS_Edge full = BRepBuilderAPI_MakeEdge(circle).Edge();
  const TopoDS_Edge half1 = BRepBuilderAPI_MakeEdge(circle, 0, M_PI).Edge();
  const TopoDS_Edge half2 = BRepBuilderAPI_MakeEdge(circle, M_PI, 2 * M_PI).Edge();
  const TopoDS_Edge quarter = BRepBuilderAPI_MakeEdge(circle, 0, M_PI / 2).Edge();
  // A rectangle 40 x 20 whose long bottom side comes as two collinear edges.
  const std::vector<TopoDS_Edge> splitRectangle = {
      BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(15, 0, 0)).Edge(),
      BRepBuilderAPI_MakeEdge(gp_Pnt(15, 0, 0), gp_Pnt(40, 0, 0)).Edge(),
      BRepBuilderAPI_MakeEdge(gp_Pnt(40, 0, 0), gp_Pnt(40, 20, 0)).Edge(),
      BRepBuilderAPI_MakeEdge(gp_Pnt(40, 20, 0), gp_Pnt(0, 20, 0)).Edge(),
      BRepBuilderAPI_MakeEdge(gp_Pnt(0, 20, 0), gp_Pnt(0, 0, 0)).Edge()};
  // A base circle of radius 4 with an outward notch of radius 0.6 (a thread's entry).
  const gp_Pnt c0(0, 0, 0);
  const double rb = 4, rs = 0.6, half = std::asin(rs / rb);
  const gp_Pnt a(rb * std::cos(half), rb * std::sin(half), 0), b(rb * std::cos(half), -rb * std::sin(half), 0);
  const gp_Circ base(gp_Ax2(c0, gp_Dir(0, 0, 1)), rb);
  const gp_Circ notch(gp_Ax2(gp_Pnt(std::sqrt(rb * rb - rs * rs), 0, 0), gp_Dir(0, 0, 1)), rs);
  const std::vector<TopoDS_Edge> tapped = {BRepBuilderAPI_MakeEdge(base, a, b).Edge(),
                                           BRepBuilderAPI_MakeEdge(notch, b, a).Edge()};

  const SketchCase cases[] = {
      {"one closed circle", {full}, 1, 8, 0, 0, {5, 5, 0}, {-1, 0, 0}},
      {"two half circles", {half1, half2}, 1, 8, 0, 0, {5, 5, 0}, {-1, 0, 0}},
      {"open arc, walls all +1", {quarter}, 1, 8, 0, 0, {5, 5, 0}, {std::sqrt(0.5), std::sqrt(0.5), 0}, 0, {1}},
      {"open arc, a wall -1", {quarter}, 0, 0, 0, 0, {0, 0, 0}, {1, 0, 0}, 0, {-1}},
      {"rectangle with a split side, no mill", splitRectangle, 2, 40, 20, 1.5, {20, 10, 0}, {1, 0, 0}},
      {"square: second side", Rectangle(kPlane, 0, 0, 20, 20).Edges(), 2, 20, 20, 4, {0, 0, 0}, {0, 1, 0}, 8},
      {"rounded pocket", RoundedRectangle(kPlane, 10, 0, 50, 20, 5).Edges(), 2, 50, 20, 5, {10, 0, 0}, {1, 0, 0}},
      {"slot", Slot(kPlane, 0, 0, 40, 10).Edges(), 3, 40, 10, 0, {0, 0, 0}, {1, 0, 0}},
      {"lock-cylinder slot", LockSlot(kPlane, 0, 0, 12, 6, 20).Edges(), 4, 29, 12, 6, {0, 0, 0}, {1, 0, 0}},
      {"arc slot", ArcSlot(kPlane, 0, 0, 15, 8, 90).Edges(), 31, 15, 90, 8, {0, 0, 0}, {1, 0, 0}},
      {"tapped hole", tapped, 11, 9.2, 0, 0, {0, 0, 0}, {1, 0, 0}},
      {"edges apart", {BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Edge(),
                       BRepBuilderAPI_MakeEdge(gp_Pnt(20, 5, 0), gp_Pnt(20, 15, 0)).Edge()},
       -1, 0, 0, 0, {0, 0, 0}, {1, 0, 0}},
      {"an ellipse", {BRepBuilderAPI_MakeEdge(gp_Elips(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 6, 3)).Edge()},
       0, 0, 0, 0, {0, 0, 0}, {1, 0, 0}},
      {"no edge", {}, -2, 0, 0, 0, {0, 0, 0}, {1, 0, 0}},
  };
  for (const SketchCase& c : cases) {
    SCOPED_TRACE(c.what);
    SketchContourInput in;
    in.edges = c.edges;
    in.millDiameter = c.mill;
    in.wallCodes = c.walls;
    SketchContourResult r;
    CSketchContour sketch;
    EXPECT_EQ(sketch.Classify(&in, &r), c.kind);
    EXPECT_EQ(r.Kind, c.kind);
    if (c.kind <= 0) {
      EXPECT_EQ(r.Recognised, 0);
      continue;
    }
    EXPECT_NEAR(r.Size1, c.size1, 0.01);
    EXPECT_NEAR(r.Size2, c.size2, 0.01);
    EXPECT_NEAR(r.Size3, c.size3, 0.01);
    EXPECT_LT(r.Centre.Distance(c.centre), 0.01);
    EXPECT_LT(r.RefDirection.Angle(c.ref), 0.001) << r.RefDirection.X() << " " << r.RefDirection.Y();
  }
}

TEST(SketchContour, SettingsThatRefuse) {
  // With CONSIDER_PATH_CLOSED a contour that does not ask for its first edge to be split is not
  // classified; a notch wider than the largest pitch is no thread.
  recognition::SketchContourSettings closed;
  closed.considerPathClosed = 1;
  SketchContourInput in;
  in.edges = Rectangle(kPlane, 0, 0, 20, 10).Edges();
  SketchContourResult r;
  r.Size1 = 99;
  EXPECT_EQ(CSketchContour(closed).Classify(&in, &r), -2);
  EXPECT_EQ(r.Size1, 0);
  EXPECT_EQ(CSketchContour().Classify(nullptr, &r), -2);

  recognition::SketchContourSettings finePitch;
  finePitch.threadMaxPitch = 0.5;
  const gp_Circ base(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 4);
  const double half = std::asin(0.6 / 4);
  const gp_Pnt a(4 * std::cos(half), 4 * std::sin(half), 0), b(4 * std::cos(half), -4 * std::sin(half), 0);
  const gp_Circ notch(gp_Ax2(gp_Pnt(std::sqrt(16 - 0.36), 0, 0), gp_Dir(0, 0, -1)), 0.6);
  in.edges = {BRepBuilderAPI_MakeEdge(base, a, b).Edge(), BRepBuilderAPI_MakeEdge(notch, b, a).Edge()};
  EXPECT_EQ(CSketchContour(finePitch).Classify(&in, &r), 0);
}

// What one machining must be.
struct Expected {
  const char* macro;
  double alpha, x, h, w;
  std::vector<double> params;  // rotation first, then the sizes
  double depth;
};

std::string Describe(const QCut& c) {
  std::string s = c.Lav.name + " alpha " + std::to_string(c.alpha) + " x " + std::to_string(c.position.start.offset) +
                  " h " + std::to_string(c.offsetH.offset) + " w " + std::to_string(c.offsetW.offset) + " depth " +
                  std::to_string(-c.depthRepeat.endV.offset) + " params";
  for (int i = 0; c.Lav.params && i < c.Lav.paramCount; ++i) s += " " + std::to_string((*c.Lav.params)[i].value);
  return s;
}

void ExpectCut(const QCut& c, const Expected& e) {
  SCOPED_TRACE(Describe(c));
  EXPECT_EQ(c.Lav.name, e.macro);
  EXPECT_NEAR(c.alpha, e.alpha, 0.01);
  EXPECT_NEAR(c.position.start.offset, e.x, 0.01);
  EXPECT_NEAR(c.offsetH.offset, e.h, 0.01);
  EXPECT_NEAR(c.offsetW.offset, e.w, 0.01);
  ASSERT_TRUE(c.Lav.params);
  for (size_t i = 0; i < e.params.size(); ++i) EXPECT_NEAR((*c.Lav.params)[i].value, e.params[i], 0.01) << i;
  EXPECT_NEAR(-c.depthRepeat.endV.offset, e.depth, 0.01);
}

// The solid spans x 0..1000, y -60..0, z 0..80.
const gp_Ax3 kTop(gp_Pnt(0, 0, 80), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
const gp_Ax3 kFront(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 0), gp_Dir(1, 0, 0));  // y = 0, local y is -z
const gp_Ax3 kBottom(gp_Pnt(0, 0, 0), gp_Dir(0, 0, -1), gp_Dir(1, 0, 0));  // z = 0, local y is -y

TEST(InnerContours, FeaturesCutIntoABar) {
  struct Case {
    const char* what;
    std::vector<std::pair<Outline, double>> bodies;  // outline and depth
    std::vector<Expected> expected;
    double maxDepth = 50;
    std::vector<TopoDS_Shape> kept = {};  // material left standing inside the cuts
  };
  // Front-face outlines: local (x, y) is the solid point (x, 0, -y); a centre at height 40 is
  // local y -40.
  const Case cases[] = {
      {"pocket with rounded corners on the top",
       {{RoundedRectangle(kTop, 150, -30, 50, 20, 5), 10}},
       {{"F02", 90, 150, 80, 30, {0, 50, 20, 5}, 10}}},
      {"pocket turned across the bar",
       {{RoundedRectangle(kTop, 150, -30, 20, 40, 4), 12}},
       {{"F02", 90, 150, 80, 30, {90, 40, 20, 4}, 12}}},
      {"slot on the front",
       {{Slot(kFront, 300, -40, 40, 10), 8}},
       {{"F03", 180, 300, 40, 0, {0, 40, 10}, 8}}},
      {"lock-cylinder slot on the top",
       {{LockSlot(kTop, 500, -30, 12, 6, 20), 15}},
       {{"F04", 90, 500, 80, 30, {0, 29, 12, 6}, 15}}},
      {"arc slot on the top",
       {{ArcSlot(kTop, 700, -30, 15, 8, 90), 6}},
       {{"F31", 90, 700, 80, 30, {0, 15, 90, 8}, 6}}},
      // Both openings are as far from the centre of the section: made once, from the opening
      // of the solid's first face (the back).
      {"slot through the bar, made once",
       {{Slot(kFront, 850, -40, 30, 10), 60}},
       {{"F03", 0, 850, 40, 60, {0, 30, 10}, 60}},
       100},
      {"a square notch in an edge is no inner contour", {}, {}},
      // The island's top is flush with the bottom: its walls are no pocket, and the material
      // under the contour's centre does not turn the groove round.
      {"groove milled around an island from below",
       {{RoundedRectangle(kBottom, 400, 30, 60, 40, 5), 10}},
       {{"F02", 270, 400, 0, 30, {0, 60, 40, 5}, 10}},
       50,
       {BRepPrimAPI_MakeBox(gp_Pnt(380, -40, 0), 40, 20, 11).Shape()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecognitionFixture fx("contours");
    cpdata->CadImportSettings.AutoRecogAutoHoles = 0;
    cpdata->CadImportSettings.MaxDepth = c.maxDepth;
    for (const auto& [outline, depth] : c.bodies) fx.solid = BRepAlgoAPI_Cut(fx.solid, outline.Body(depth)).Shape();
    for (const TopoDS_Shape& k : c.kept) fx.solid = BRepAlgoAPI_Fuse(fx.solid, k).Shape();
    if (c.bodies.empty())
      fx.solid = BRepAlgoAPI_Cut(fx.solid, BRepPrimAPI_MakeBox(gp_Pnt(400, -10, 70), 20, 11, 11).Shape()).Shape();
    recognition::RecognitionRun& run = fx.Prepare();
    std::string text;
    run.AutomaticFeatureRecognition(1, 0, &text);
    SCOPED_TRACE(text);
    ASSERT_FALSE(run.Outcome().failed);
    ASSERT_EQ(fx.bar->cuts.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) ExpectCut(*fx.bar->cuts[i], c.expected[i]);
  }
}

TEST(InnerContours, OtherContoursAreMilledAsShapes) {
  // An L-shaped pocket 10 deep on the top: no standard shape.
  const Outline l{kTop, 100, -50, {{160, -50}, {160, -30}, {130, -30}, {130, -10}, {100, -10}, {100, -50}}};
  for (bool driver : {true, false}) {
    SCOPED_TRACE(driver ? "with a shape driver" : "without one");
    RecognitionFixture fx("shape");
    cpdata->CadImportSettings.AutoRecogAutoHoles = 0;
    const std::filesystem::path special = std::filesystem::temp_directory_path() / ("tornix_shape_" + std::to_string(::getpid()));
    std::filesystem::create_directories(special);
    cpdata->WorkFolders.SpecialFolder = special.string() + "/";
    std::filesystem::create_directories(special / "shp");
    cpdata->WorkFolders.ShpFolder = (special / "shp").string() + "/";
    fx.solid = BRepAlgoAPI_Cut(fx.solid, l.Body(10)).Shape();
    recognition::RecognitionRun& run = fx.Prepare();
    auto* recording = new RecordingDriver(special);
    if (driver) run.shapeDriver.reset(recording);
    else delete recording, run.shapeDriver = std::make_unique<recognition::RefusingShapeDriver>();
    run.AutomaticFeatureRecognition(1, 0, nullptr);
    if (!driver) {
      EXPECT_TRUE(fx.bar->cuts.empty());
      EXPECT_NE(std::find_if(run.Log().begin(), run.Log().end(),
                             [](const std::string& line) { return line.rfind("SHAPE NOT CREATED (NO SHAPE DRIVER)", 0) == 0; }),
                run.Log().end());
    } else {
      // The driver starts the shape at its start point, the origin of the shape's frame, then
      // gets one line per side.
      ASSERT_EQ(recording->calls.size(), 10u);
      EXPECT_EQ(std::vector<std::string>(recording->calls.begin(), recording->calls.begin() + 4),
                (std::vector<std::string>{"init 10", "ref 0 0", "ini 0 0", "begin CP"}));
      // The outline in the frame of the top, from its start: it closes where it began.
      ASSERT_FALSE(recording->ends.empty());
      EXPECT_NEAR(recording->ends.back().first, 0, 1e-6);
      EXPECT_NEAR(recording->ends.back().second, 0, 1e-6);
      // Milled in two grouped passes of at most the largest step, the last down to the floor.
      ASSERT_EQ(fx.bar->cuts.size(), 2u);
      for (const QCut* c : fx.bar->cuts) {
        EXPECT_EQ(c->Lav.name, "CP0001");
        EXPECT_NEAR(c->alpha, 90, 1e-6);
        EXPECT_NEAR(c->offsetH.offset, 80, 1e-6);
        EXPECT_NE(c->groupLink, 0);
        EXPECT_EQ(c->groupLink, fx.bar->cuts[0]->groupLink);
      }
      EXPECT_NEAR(-fx.bar->cuts[0]->depthRepeat.endV.offset, 5, 1e-6);
      EXPECT_NEAR(-fx.bar->cuts[1]->depthRepeat.endV.offset, 10, 1e-6);
    }
    std::filesystem::remove_all(special);
  }
}

TEST(InnerContours, ARoundPocketTooWideToDrillIsMilled) {
  // A round pocket of diameter 30, 10 deep, with holes drilled up to 20: the hole recogniser
  // leaves it, and the contour becomes a shape in two passes.
  RecognitionFixture fx("wide round pocket");
  cpdata->CadImportSettings.MaxDiam = 20;
  const std::filesystem::path root = std::filesystem::temp_directory_path() / ("tornix_round_" + std::to_string(::getpid()));
  for (const char* d : {"shp", "special"}) std::filesystem::create_directories(root / d);
  cpdata->WorkFolders.ShpFolder = (root / "shp").string() + "/";
  cpdata->WorkFolders.SpecialFolder = (root / "special").string() + "/";
  fx.Drill({300, -30, 70}, {0, 0, 1}, 30, 11);
  recognition::RecognitionRun& run = fx.Prepare();
  run.shapeDriver = std::make_unique<RecordingDriver>(root / "special");
  run.AutomaticFeatureRecognition(1, 0, nullptr);
  ASSERT_EQ(fx.bar->cuts.size(), 2u);
  for (const QCut* c : fx.bar->cuts) EXPECT_EQ(c->Lav.name, "CP0001");
  EXPECT_NEAR(-fx.bar->cuts[1]->depthRepeat.endV.offset, 10, 1e-6);
  std::filesystem::remove_all(root);
}

TEST(InnerContours, HolesStayWithTheHoleRecogniser) {
  // A drilled hole's round contour is left to the hole recogniser: one machining, not two.
  RecognitionFixture fx("holes and contours");
  fx.Drill({100, -30, 60}, {0, 0, 1}, 8, 21);
  recognition::RecognitionRun& run = fx.Prepare();
  run.AutomaticFeatureRecognition(1, 0, nullptr);
  ASSERT_EQ(fx.bar->cuts.size(), 1u);
  EXPECT_EQ(fx.bar->cuts[0]->Lav.name, "F01");
}

TEST(CheckHeadTailFace, EndFacesOfABar) {
  RecognitionFixture fx("ends");
  cpdata->CadImportSettings.CompleteCutC0AxisAvoid = 1;
  // The tail mitred at 45 degrees: a cut-off wedge at x 1000.
  gp_Trsf turn;
  turn.SetRotation(gp_Ax1(gp_Pnt(1000, 0, 0), gp_Dir(0, 1, 0)), -M_PI / 4);
  const TopoDS_Shape wedge = BRepPrimAPI_MakeBox(gp_Pnt(1000, -100, -200), 300, 200, 400).Shape().Moved(turn);
  fx.solid = BRepAlgoAPI_Cut(fx.solid, wedge).Shape();
  fx.solid = BRepAlgoAPI_Cut(fx.solid, BRepPrimAPI_MakeBox(gp_Pnt(500, -70, 40), 5, 80, 50).Shape()).Shape();
  recognition::RecognitionRun& run = fx.Prepare();
  int ends = 0, sideFaces = 0;
  gp_Dir mitre;
  bool middleSeen = false;
  for (int i = 1; i <= run.faces.Extent(); ++i) {
    const TopoDS_Face f = TopoDS::Face(run.faces(i));
    gp_Dir out;
    const size_t before = run.headTailFaces.size();
    const int r = recognition::CheckHeadTailFace(nullptr, run, run.solid, f, out, nullptr);
    gp_Pnt p;
    gp_Dir n;
    BRepAdaptor_Surface s(f);
    if (s.GetType() != GeomAbs_Plane) continue;
    n = s.Plane().Axis().Direction();
    if (r == 1) {
      ++ends;
      EXPECT_EQ(run.headTailFaces.size(), before + 1);
      if (std::fabs(out.X()) > 0.1 && std::fabs(out.Z()) > 0.1) mitre = out;
    } else if (std::fabs(n.X()) < 0.001) {
      ++sideFaces;
      EXPECT_EQ(run.headTailFaces.size(), before + 1);
    } else {
      // The walls of the slot across the bar at x 500: material on both sides.
      middleSeen = true;
      EXPECT_EQ(run.headTailFaces.size(), before);
    }
  }
  EXPECT_EQ(ends, 2);
  EXPECT_TRUE(middleSeen);
  EXPECT_GE(sideFaces, 4);
  EXPECT_NEAR(mitre.X(), std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(mitre.Z(), std::sqrt(0.5), 1e-6);
}

}  // namespace
