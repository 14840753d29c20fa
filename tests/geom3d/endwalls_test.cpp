// End walls of faces and the flattening region of a box end face.
#include "geom3d/occ_bound_box.h"
#include "geom3d/occ_geom3d.h"
#include "geom3d_fixtures.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <gtest/gtest.h>

#include <cmath>

namespace {

const geom3d::Geom3DSettings kDefaults{};

TopoDS_Face WallOf(const COCCGeom3D& g, const TopoDS_Shape& s) {
  for (const TopoDS_Face& f : fixtures::Faces(s))
    if (g.GetFaceCylinder(f) == 1) return f;
  return TopoDS_Face();
}

// The planar face whose centre is nearest to p.
TopoDS_Face FaceAt(const COCCGeom3D& g, const TopoDS_Shape& s, const gp_Pnt& p) {
  TopoDS_Face best;
  double d = 1e9;
  for (const TopoDS_Face& f : fixtures::Faces(s)) {
    double x = g.GetCentreOfMass(f, 2).Distance(p);
    if (x < d) {
      d = x;
      best = f;
    }
  }
  return best;
}

TEST(Geom3DEndWalls, HoleWalls) {
  COCCGeom3D g(kDefaults);
  struct Case {
    const char* name;
    TopoDS_Shape solid;
    int code, closedEnds;
    double extent;
  } cases[] = {
      {"through hole", fixtures::BoxWithThroughHole(20, 20, 10, 10, 10, 3), 0, 0, 10},
      {"blind hole", fixtures::BoxWithBlindHole(20, 20, 10, 10, 10, 3, 5), 1, 1, 5},
      {"enclosed bore",
       BRepAlgoAPI_Cut(fixtures::Box(20, 20, 10),
                       BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10, 10, 3), gp_Dir(0, 0, 1)), 3, 4).Shape())
           .Shape(),
       -10, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TopoDS_Face wall = WallOf(g, c.solid);
    ASSERT_FALSE(wall.IsNull());
    int startClosed = -1, endClosed = -1;
    double extent = -1;
    gp_Pnt sp, ep;
    EXPECT_EQ(g.AnalyzeFaceBoundary(nullptr, wall, fixtures::EdgeMap(c.solid), startClosed, endClosed, extent, &sp, &ep),
              c.code);
    EXPECT_EQ(startClosed + endClosed, c.closedEnds);
    EXPECT_NEAR(extent, c.extent, 1e-3);
    if (c.code == 1) {
      const gp_Pnt& w = startClosed ? sp : ep;
      EXPECT_NEAR(w.Z(), 5, 1e-6);
      EXPECT_NEAR(std::hypot(w.X() - 10, w.Y() - 10), 3, 1e-6);
    }
  }
}

TEST(Geom3DEndWalls, PlanarFacesAlongADirection) {
  COCCGeom3D g(kDefaults);
  const gp_Dir x(1, 0, 0);
  int sc, ec;
  double extent;
  gp_Pnt sp, ep;
  // A closed pocket: its floor has walls at both ends along X; an open slot at one only.
  TopoDS_Shape pocket = fixtures::BoxWithPocket(30, 20, 10, 5, 5, 25, 15, 4);
  TopoDS_Face floor = FaceAt(g, pocket, gp_Pnt(15, 10, 6));
  auto map = fixtures::EdgeMap(pocket);
  EXPECT_EQ(g.AnalyzeFaceBoundary(&x, floor, map, sc, ec, extent, &sp, &ep), -10);
  EXPECT_NEAR(extent, 20, 1e-6);
  EXPECT_EQ(g.AnalyzeFaceBoundary(nullptr, floor, map, sc, ec, extent), -5);
  const gp_Dir normal(0, 0, 1);
  EXPECT_EQ(g.AnalyzeFaceBoundary(&normal, floor, map, sc, ec, extent), -3);

  TopoDS_Shape slot = fixtures::BoxWithPocket(30, 20, 10, 5, 5, 31, 15, 4);
  TopoDS_Face slotFloor = FaceAt(g, slot, gp_Pnt(17.5, 10, 6));
  auto slotMap = fixtures::EdgeMap(slot);
  ASSERT_EQ(g.AnalyzeFaceBoundary(&x, slotFloor, slotMap, sc, ec, extent, &sp, &ep), 1);
  EXPECT_EQ(sc, 1);
  EXPECT_EQ(ec, 0);
  EXPECT_NEAR(sp.X(), 5, 1e-6);
  EXPECT_EQ(ep.Distance(gp_Pnt(0, 0, 0)), 0);
  // The top of a plain box: its neighbours fall away from it.
  TopoDS_Shape box = fixtures::Box(30, 20, 10);
  EXPECT_EQ(g.AnalyzeFaceBoundary(&x, FaceAt(g, box, gp_Pnt(15, 10, 10)), fixtures::EdgeMap(box), sc, ec, extent), 0);
  EXPECT_EQ(g.AnalyzeFaceBoundary(&x, TopoDS_Face(), map, sc, ec, extent), -1);

  // End walls of the pocket floor along X.
  TopoDS_Face endWall = FaceAt(g, pocket, gp_Pnt(5, 10, 8));
  TopoDS_Face sideWall = FaceAt(g, pocket, gp_Pnt(15, 5, 8));
  EXPECT_EQ(g.IsEndWallOfFace(endWall, floor, x), 1);
  EXPECT_EQ(g.IsEndWallOfFace(sideWall, floor, x), 0);
  EXPECT_EQ(g.IsEndWallOfFace(FaceAt(g, pocket, gp_Pnt(15, 10, 0)), floor, x), 0);
  EXPECT_EQ(g.IsEndWallOfFace(TopoDS_Face(), floor, x), 0);
}

struct Flattening {
  int done = -1;
  FlatteningSideInfo info;
  COCCBoundBox result;
};

Flattening Flatten(COCCGeom3D& g, const TopoDS_Shape& solid, std::vector<int> closed = {}) {
  COCCBoundBox box(gp_Pnt(0, 0, 0), gp_Pnt(10, 10, 5));
  Flattening f;
  f.result = g.ComputeFlatteningBox(solid, box, gp_Dir(0, 0, 1), &closed, &f.done, &f.info, -1, -1, -1);
  return f;
}

TEST(Geom3DFlattening, SideExtensionsAndToolDiameter) {
  COCCGeom3D g(kDefaults);
  // Nothing beside the box: the full margin 0.1 + 5 + 0.2 on every side, the set tool diameter.
  TopoDS_Shape far = fixtures::Box(1, 1, 1, gp_Pnt(100, 100, 100));
  Flattening f = Flatten(g, far);
  ASSERT_EQ(f.done, 1);
  EXPECT_NEAR(f.info.toolDiameter, 10, 1e-9);
  for (double e : {f.info.extension1, f.info.extension2, f.info.extension3, f.info.extension4}) EXPECT_NEAR(e, 5.3, 1e-9);
  EXPECT_NEAR(f.info.span13, 10, 1e-9);
  EXPECT_EQ(f.info.cornerClosed, 0);
  EXPECT_NEAR(f.result.xMin, -5.3, 1e-6);
  EXPECT_NEAR(f.result.xMax, 15.3, 1e-6);
  EXPECT_NEAR(f.result.yMin, -5.3, 1e-6);
  EXPECT_NEAR(f.result.zMin, 0, 1e-6);
  EXPECT_NEAR(f.result.zMax, 5, 1e-6);

  // A side the caller knows closed; two neighbouring closed sides; all closed.
  f = Flatten(g, far, {2});
  EXPECT_EQ(f.info.extension3, 0);
  EXPECT_EQ(f.info.cornerClosed, 0);
  EXPECT_NEAR(f.info.toolDiameter, 10, 1e-9);
  EXPECT_NEAR(f.result.xMax, 10, 1e-6);
  EXPECT_EQ(Flatten(g, far, {1, 3}).info.cornerClosed, 1);
  f = Flatten(g, far, {1, 2, 3, 4});
  EXPECT_NEAR(f.info.toolDiameter, 5, 1e-9);  // half the smaller span

  // Material 4 beside the +X side, below the run-out: every side limited to the tool's reach.
  f = Flatten(g, fixtures::Box(6, 20, 7, gp_Pnt(14, -5, -5)));
  EXPECT_NEAR(f.info.toolDiameter, 7.4, 1e-6);
  for (double e : {f.info.extension1, f.info.extension2, f.info.extension3, f.info.extension4}) EXPECT_NEAR(e, 4, 1e-6);

  // Material above the run-out strip of the +X side, 2 from it.
  f = Flatten(g, fixtures::Box(8, 20, 4, gp_Pnt(12, -5, 6)));
  EXPECT_NEAR(f.info.toolDiameter, 3.3, 1e-6);
  for (double e : {f.info.extension1, f.info.extension2, f.info.extension3, f.info.extension4}) EXPECT_NEAR(e, 1.95, 1e-6);

  // A box without volume gives nothing.
  COCCBoundBox flat(gp_Pnt(0, 0, 0), gp_Pnt(10, 10, 0));
  int done = -1;
  FlatteningSideInfo info;
  info.toolDiameter = 3;
  g.ComputeFlatteningBox(far, flat, gp_Dir(0, 0, 1), nullptr, &done, &info, -1, -1, -1);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(info.toolDiameter, 0);

  // The tool diameter of the settings.
  geom3d::Geom3DSettings small;
  small.flattenToolDiameter = 6;
  COCCGeom3D g6(small);
  EXPECT_NEAR(Flatten(g6, far).info.toolDiameter, 6, 1e-9);
}

}  // namespace
