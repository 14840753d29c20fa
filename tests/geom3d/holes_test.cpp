// Hole depth and the blind-hole decision on small drilled boxes.
#include "geom3d/occ_geom3d.h"
#include "geom3d_fixtures.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <LocOpe_CurveShapeIntersector.hxx>
#include <TopoDS_Compound.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

namespace {

const geom3d::Geom3DSettings kDefaults{};

// Sets up the record of the hole along Z at (10, 10) from z0 up to the top z1, working end on top.
bool Recognise(COCCGeom3D& g, const TopoDS_Shape& part, double z0, double z1, double nominal) {
  g.ResetRecogFace(0);
  g.recogFace.axisDir = gp_Dir(0, 0, 1);
  g.recogFace.featureFaces = fixtures::CylinderFaces(part);
  if (g.AnalyzeRecogFaceBySections(fixtures::EdgeMap(part), TColgp_SequenceOfPnt(), 3, gp_Pnt(10, 10, z0),
                                   gp_Pnt(10, 10, z1)) != 1)
    return false;
  g.recogFace.nominalDepth = nominal;
  return true;
}

std::string lastTrace;
void Keep(const char* text) { lastTrace = text; }

TEST(Geom3DHoleDepth, ThroughBlindAndUnlimited) {
  geom3d::SetTraceSink(&Keep);
  struct Case {
    const char* name;
    TopoDS_Shape part;
    double z0, nominal;
    bool blind;
    double depth;
    const char* label;
  } cases[] = {
      {"through", fixtures::BoxWithThroughHole(20, 20, 10, 10, 10, 3), 0, 10, false, -1, "  RAY  "},
      {"blind flat", fixtures::BoxWithBlindHole(20, 20, 10, 10, 10, 3, 6), 4, 8, true, 6, "  RAY  "},
      {"blind flat unlimited", fixtures::BoxWithBlindHole(20, 20, 10, 10, 10, 3, 6), 4, -1, false, -1, "  RAY  "},
      {"bottom far beyond", fixtures::BoxWithBlindHole(20, 20, 10, 10, 10, 3, 8), 2, 4, false, -1, "  RAY  "},
  };
  for (const Case& c : cases) {
    COCCGeom3D g(kDefaults);
    ASSERT_TRUE(Recognise(g, c.part, c.z0, 10, c.nominal)) << c.name;
    HoleDepthData d;
    lastTrace.clear();
    ASSERT_TRUE(g.ComputeHoleDepth(d, fixtures::EdgeMap(c.part))) << c.name;
    EXPECT_EQ(d.isBlind, c.blind) << c.name;
    EXPECT_NEAR(d.blindDepth, c.depth, 1e-3) << c.name;
    EXPECT_NE(lastTrace.find(c.label), std::string::npos) << c.name << ": " << lastTrace;
    EXPECT_EQ(d.depth, c.nominal);
    EXPECT_TRUE(d.holeDir.IsEqual(gp_Dir(0, 0, 1), 1e-12));
    EXPECT_EQ(d.contourEdges.Length(), static_cast<int>(d.edgeForward.size()));
    EXPECT_EQ(d.edgeSide.size(), d.edgeClass.size());
  }
  geom3d::SetTraceSink(nullptr);
}

TEST(Geom3DHoleDepth, DrillPointGoesToTheSolidSearch) {
  geom3d::SetTraceSink(&Keep);
  TopoDS_Shape drill = BRepAlgoAPI_Fuse(
      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10, 10, 4), gp_Dir(0, 0, 1)), 3, 7).Shape(),
      BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(10, 10, 1), gp_Dir(0, 0, 1)), 0, 3, 3).Shape()).Shape();
  TopoDS_Shape part = BRepAlgoAPI_Cut(fixtures::Box(20, 20, 10), drill).Shape();
  COCCGeom3D g(kDefaults);
  ASSERT_TRUE(Recognise(g, part, 4, 10, 8));
  HoleDepthData d;
  ASSERT_TRUE(g.ComputeHoleDepth(d, fixtures::EdgeMap(part)));
  EXPECT_TRUE(d.isBlind);
  EXPECT_NEAR(d.blindDepth, 6, 0.05);
  EXPECT_NE(lastTrace.find("  SOLID   "), std::string::npos) << lastTrace;
  geom3d::SetTraceSink(nullptr);
}

TEST(Geom3DHoleDepth, RefusalsAndOtherEnd) {
  COCCGeom3D g(kDefaults);
  HoleDepthData d;
  d.isBlind = true;
  g.ResetRecogFace(0);
  g.ResetRecogFaceGeometry();
  EXPECT_FALSE(g.ComputeHoleDepth(d, TopTools_IndexedDataMapOfShapeListOfShape()));
  EXPECT_FALSE(d.isBlind);  // reset, then refused

  TopoDS_Shape part = fixtures::BoxWithBlindHole(20, 20, 10, 10, 10, 3, 6);
  ASSERT_TRUE(Recognise(g, part, 4, 10, 8));
  g.recogFace.swapEnds = true;  // from the bottom end: nothing below it inside the hole
  HoleDepthData other;
  ASSERT_TRUE(g.ComputeHoleDepth(other, fixtures::EdgeMap(part)));
  EXPECT_TRUE(other.holeDir.IsEqual(gp_Dir(0, 0, -1), 1e-12));
}

}  // namespace

namespace {

// A face with many inner wires is probed through its prepared outer boundary and hole regions.
TEST(Geom3DLineProbes, FaceWithManyHoles) {
  TopoDS_Shape bar = fixtures::Box(120, 20, 10);
  for (int i = 0; i < 12; ++i)
    bar = BRepAlgoAPI_Cut(bar, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5 + 10.0 * i, 10, -1), gp_Dir(0, 0, 1)), 2, 12).Shape()).Shape();
  COCCGeom3D g(kDefaults);
  TopoDS_Face top;
  for (const TopoDS_Face& f : fixtures::Faces(bar)) {
    gp_Dir fd, ad;
    if (g.GetFaceAxis(f, fd, ad) == 1 && fd.IsParallel(gp_Dir(0, 0, 1), 1e-9) && g.GetCentreOfMass(f, 2).Z() > 9.99)
      top = f;
  }
  ASSERT_FALSE(top.IsNull());
  struct Case { gp_Pnt at; int hits; } cases[] = {
      {{5, 10, 20}, 0},     // through a hole
      {{5, 11.9, 20}, 0},   // inside a hole near its wall
      {{10, 10, 20}, 1},    // between two holes
      {{5, 12, 20}, 1},     // on a hole's boundary
      {{200, 10, 20}, 0},   // beyond the face
  };
  for (int pass = 0; pass < 2; ++pass)  // the second pass runs on the prepared probe
    for (const Case& c : cases) {
      TColgp_SequenceOfPnt hits;
      EXPECT_EQ(g.IntersectLineWithShape(gp_Dir(0, 0, -1), c.at, top, hits), c.hits) << c.at.X() << " " << c.at.Y();
    }
}


// A probe of a solid of many faces reaches only the faces near its line, and finds what the
// kernel's probe of the whole solid finds, in the same order: through holes, between them, on
// their walls and edges, along the bar, across it and slanting.
TEST(Geom3DLineProbes, SolidOfManyFacesAsTheWholeSolidGivesIt) {
  TopoDS_Shape bar = fixtures::Box(120, 20, 10);
  TopoDS_Compound tools;
  BRep_Builder b;
  b.MakeCompound(tools);
  for (int i = 0; i < 12; ++i)
    b.Add(tools, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5 + 10.0 * i, 10, i % 3 ? -1 : 4), gp_Dir(0, 0, 1)), 2, 12).Shape());
  bar = BRepAlgoAPI_Cut(bar, tools).Shape();
  COCCGeom3D g(kDefaults);
  struct Case { gp_Pnt at; gp_Dir dir; } cases[] = {
      {{5, 10, 20}, {0, 0, -1}},     // through a hole
      {{15, 11.9, 20}, {0, 0, -1}},  // inside a hole near its wall
      {{10, 10, 20}, {0, 0, -1}},    // between two holes
      {{5, 12, 20}, {0, 0, -1}},     // on a hole's boundary
      {{35, 10, 20}, {0, 0, -1}},    // into a blind hole
      {{-5, 10, 5}, {1, 0, 0}},      // along the bar through every hole
      {{-5, 0, 10}, {1, 0, 0}},      // along an edge of the bar
      {{45, -5, 5}, {0, 1, 0}},      // across the bar through a hole
      {{-10, 10, 20}, {1, 0, -0.1}}, // slanting
      {{200, 10, 20}, {0, 0, -1}},   // beyond the bar
  };
  for (int pass = 0; pass < 2; ++pass)  // the second pass on the prepared probes
    for (const Case& c : cases) {
      SCOPED_TRACE(c.at.X());
      LocOpe_CurveShapeIntersector whole;
      whole.Init(gp_Ax1(c.at, c.dir), bar);
      ASSERT_TRUE(whole.IsDone());
      TColgp_SequenceOfPnt hits;
      ASSERT_EQ(g.IntersectLineWithShape(c.dir, c.at, bar, hits), whole.NbPoints());
      for (int i = 1; i <= hits.Length(); ++i) EXPECT_LT(hits(i).Distance(whole.Point(i).Pnt()), 1e-7) << i;
    }
}

}  // namespace

namespace {

// A through hole of radius 3 along Z in a 20 x 20 x 10 box, countersunk at the top from radius
// 3 at z = 8 to radius 5 at z = 10.
TopoDS_Shape CountersunkThroughHole() {
  TopoDS_Shape tool = BRepAlgoAPI_Fuse(
      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10, 10, -1), gp_Dir(0, 0, 1)), 3, 12).Shape(),
      BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(10, 10, 8), gp_Dir(0, 0, 1)), 3, 5, 2).Shape()).Shape();
  return BRepAlgoAPI_Cut(fixtures::Box(20, 20, 10), tool).Shape();
}

// The cylinder and cone faces of the part: the hole's walls as recognition hands them over.
TopTools_ListOfShape RoundWalls(const TopoDS_Shape& part) {
  TopTools_ListOfShape faces;
  for (TopExp_Explorer ex(part, TopAbs_FACE); ex.More(); ex.Next()) {
    Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(ex.Current()));
    if (s->IsKind(STANDARD_TYPE(Geom_CylindricalSurface)) || s->IsKind(STANDARD_TYPE(Geom_ConicalSurface)))
      faces.Append(ex.Current());
  }
  return faces;
}

// The contour circle runs counter-clockwise about +Z and the section directions point to the
// axis: seen from the top (hole direction +Z) the winding is 1, from the bottom -1. Each edge
// lies on the axis side (side 1), so its class is the winding and the chosen diameter is the
// smallest of that class: the drill's 6 even where the countersink's 10 is on the contour.
TEST(Geom3DHoleDepth, WindingSidesAndChosenDiameter) {
  struct Case {
    const char* name;
    TopoDS_Shape part;
    bool withCone;
    double z0, nominal;
    bool swap;
    int winding, cls;
    double minPos, minNeg;
    bool blind;
  } cases[] = {
      {"through, top", fixtures::BoxWithThroughHole(20, 20, 10, 10, 10, 3), false, 0, 10, false, 1, 1, 6, -1, false},
      {"through, bottom", fixtures::BoxWithThroughHole(20, 20, 10, 10, 10, 3), false, 0, 10, true, -1, -1, -1, 6, false},
      {"blind, top", fixtures::BoxWithBlindHole(20, 20, 10, 10, 10, 3, 6), false, 4, 8, false, 1, 1, 6, -1, true},
      // The countersink is a wall of the hole, not its bottom, from either end.
      {"countersunk, countersink end", CountersunkThroughHole(), true, 0, 10, false, 1, 1, 6, -1, false},
      {"countersunk, plain end", CountersunkThroughHole(), true, 0, 10, true, -1, -1, -1, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COCCGeom3D g(kDefaults);
    ASSERT_TRUE(Recognise(g, c.part, c.z0, 10, c.nominal));
    if (c.withCone) {
      g.ResetRecogFace(0);
      g.recogFace.axisDir = gp_Dir(0, 0, 1);
      g.recogFace.featureFaces = RoundWalls(c.part);
      ASSERT_EQ(g.AnalyzeRecogFaceBySections(fixtures::EdgeMap(c.part), TColgp_SequenceOfPnt(), 3,
                                             gp_Pnt(10, 10, c.z0), gp_Pnt(10, 10, 10)), 1);
      g.recogFace.nominalDepth = c.nominal;
    }
    g.recogFace.swapEnds = c.swap;
    HoleDepthData d;
    ASSERT_TRUE(g.ComputeHoleDepth(d, fixtures::EdgeMap(c.part)));
    EXPECT_EQ(d.isBlind, c.blind);
    if (!c.blind) EXPECT_EQ(d.blindDepth, -1);
    EXPECT_EQ(d.winding, c.winding);
    ASSERT_FALSE(d.edgeSide.empty());
    for (size_t i = 0; i < d.edgeSide.size(); ++i) {
      EXPECT_EQ(d.edgeSide[i], 1) << i;
      EXPECT_EQ(d.edgeClass[i], c.cls) << i;
    }
    EXPECT_NEAR(d.minPositiveDiameter, c.minPos, 1e-9);
    EXPECT_NEAR(d.minNegativeDiameter, c.minNeg, 1e-9);
    EXPECT_NEAR(d.chosenDiameter, 6, 1e-9);
  }
}

// With section directions that decide no winding (tilted 45 degrees out of the end plane) the
// class of the contour circle comes from the side test: the bottom of the blind hole lies inside
// the circle, the side the winding would have named, so the class is again 1. The circle runs
// from parameter 0, where points taken at fractions of first + last would run against the
// traversal and invert the verdict.
TEST(Geom3DHoleDepth, SideTestOfAFullCircleAgreesWithTheWinding) {
  TopoDS_Shape part = fixtures::BoxWithBlindHole(20, 20, 10, 10, 10, 3, 6);
  COCCGeom3D g(kDefaults);
  ASSERT_TRUE(Recognise(g, part, 4, 10, 8));
  ASSERT_EQ(g.recogFace.sectionDirs.Length(), 1);
  const gp_Dir inward = g.recogFace.sectionDirs(1);
  ASSERT_NEAR(inward.Z(), 0, 1e-9);
  g.recogFace.sectionDirs(1) = gp_Dir(gp_Vec(inward) + gp_Vec(0, 0, 1));
  HoleDepthData d;
  ASSERT_TRUE(g.ComputeHoleDepth(d, fixtures::EdgeMap(part)));
  double f, l;
  BRep_Tool::Curve(TopoDS::Edge(d.contourEdges(1)), f, l);
  ASSERT_NEAR(f, 0, 1e-9);
  EXPECT_EQ(d.winding, 0);
  EXPECT_EQ(d.edgeSide, std::vector<int>{1});
  EXPECT_EQ(d.edgeClass, std::vector<int>{1});
  EXPECT_NEAR(d.minPositiveDiameter, 6, 1e-9);
  EXPECT_EQ(d.chosenDiameter, 0);  // no winding, no choice
}

}  // namespace

namespace {

// Which side of a contour edge sees the nearer bottom: inside for a blind hole's circle, outside
// for a through hole (the far face of the part around its exit), and none at a countersink's
// rim, whose cone is the wall itself and no bottom.
TEST(Geom3DHoleDepth, NearerBottomSide) {
  struct Case {
    const char* name;
    TopoDS_Shape part;
    double radius;  // of the contour circle on the top face
    bool coneWall;
    int expected;
  } cases[] = {
      {"blind", fixtures::BoxWithBlindHole(20, 20, 10, 10, 10, 3, 6), 3, false, 1},
      {"through", fixtures::BoxWithThroughHole(20, 20, 10, 10, 10, 3), 3, false, -1},
      {"countersink", CountersunkThroughHole(), 5, true, 0},
  };
  Handle(Geom_Plane) top = new Geom_Plane(gp_Pnt(0, 0, 10), gp_Dir(0, 0, 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TopoDS_Face wall;
    for (TopExp_Explorer ex(c.part, TopAbs_FACE); ex.More() && wall.IsNull(); ex.Next()) {
      Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(ex.Current()));
      if (s->IsKind(c.coneWall ? STANDARD_TYPE(Geom_ConicalSurface) : STANDARD_TYPE(Geom_CylindricalSurface)))
        wall = TopoDS::Face(ex.Current());
    }
    ASSERT_FALSE(wall.IsNull());
    auto at = [&](double deg) {
      const double a = deg * M_PI / 180;
      return gp_Pnt(10 + c.radius * std::cos(a), 10 + c.radius * std::sin(a), 10);
    };
    COCCGeom3D g(kDefaults);
    // Counter-clockwise about the hole direction +Z: the inside is the first probe's side.
    EXPECT_EQ(g.GetNearerBottomSide(wall, fixtures::EdgeMap(c.part), at(0), at(60), at(120), top, gp_Dir(0, 0, 1)),
              c.expected);
    EXPECT_EQ(g.GetNearerBottomSide(wall, fixtures::EdgeMap(c.part), at(120), at(60), at(0), top, gp_Dir(0, 0, 1)),
              -c.expected);
  }
}

}  // namespace
