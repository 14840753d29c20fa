// Hole depth and the blind-hole decision on small drilled boxes.
#include "geom3d/occ_geom3d.h"
#include "geom3d_fixtures.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopExp.hxx>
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

}  // namespace
