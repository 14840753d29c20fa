// Angles, arc sweeps and the marker point; B-spline cylinders, curve planes and iso curves.
#include "geom3d/occ_geom3d.h"
#include "geom3d_fixtures.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAbs_SurfaceType.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// Checks the geometry toolkit against points and shapes whose answers can be worked out by hand.
// The first three tests feed plain points and vectors to the angle, arc, corner and axis helpers;
// the later ones build a curve or a primitive's face, often converted to a B-spline, and analyse
// that. Most results come back through output arguments next to a return code or flag. The toolkit
// objects take these explicit settings, so defaults changed by loaded runtime data do not reach
// them.
const geom3d::Geom3DSettings kDefaults{};

gp_Pnt OnCircle(double deg, double r = 1) {
  return gp_Pnt(r * std::cos(deg * M_PI / 180), r * std::sin(deg * M_PI / 180), 0);
}

TEST(Geom3DAngles, SignedAnglesAndPeriods) {
  const gp_Dir z(0, 0, 1);
  struct Case {
    gp_Vec v2;
    double angle;
    int flag;
  } cases[] = {{gp_Vec(-1, 0, 0), M_PI, 1}, {gp_Vec(2, 0, 0), 0, 1}, {gp_Vec(0, 1, 0), M_PI / 2, 0},
               {gp_Vec(0, -1, 0), -M_PI / 2, 0}};
  for (const Case& c : cases) {
    // Starts outside the expected values 0 and 1, so a call that leaves the flag unwritten is
    // noticed.
    int flag = -1;
    // The reference direction gives the sign: about +Z, the turn from +X to -Y is -90 degrees. The
    // flag is 1 for vectors on one line, in the same or opposite sense.
    EXPECT_NEAR(COCCGeom3D::GetAngleWithRef(gp_Vec(1, 0, 0), c.v2, z, 1e-6, &flag), c.angle, 1e-9);
    EXPECT_EQ(flag, c.flag);
  }
  int flag = -1;
  // A zero vector has no direction: the angle is 0 as for parallel vectors, but flag 0 tells the
  // two cases apart.
  EXPECT_EQ(COCCGeom3D::GetAngleWithRef(gp_Vec(0, 0, 0), gp_Vec(1, 0, 0), z, 1e-6, &flag), 0);
  EXPECT_EQ(flag, 0);

  COCCGeom3D g(kDefaults);
  // -90 + 360 = 270, and 720 is two whole periods, which leaves 0. A period of 0 must give 0 too,
  // not a division by it.
  EXPECT_DOUBLE_EQ(g.NormalizeAngle(-90, 360), 270);
  EXPECT_DOUBLE_EQ(g.NormalizeAngle(720, 360), 0);
  EXPECT_DOUBLE_EQ(g.NormalizeAngle(45, 0), 0);
}

TEST(Geom3DAngles, ArcMidPointsAndSweeps) {
  COCCGeom3D g(kDefaults);
  const gp_Pnt c(0, 0, 0);
  const gp_Dir z(0, 0, 1);
  gp_Pnt mid;
  double sweep;
  ASSERT_TRUE(g.GetArcMidPoint(c, OnCircle(0), OnCircle(45), OnCircle(90), z, mid, &sweep));
  EXPECT_NEAR(sweep, M_PI / 2, 1e-9);
  EXPECT_LT(mid.Distance(OnCircle(45)), 1e-9);
  // On a half circle the middle of the chord is the centre itself and gives no direction, so the
  // point passed on the way has to pick the side.
  ASSERT_TRUE(g.GetArcMidPoint(c, OnCircle(0), OnCircle(90), OnCircle(180), z, mid, &sweep));
  EXPECT_NEAR(sweep, M_PI, 1e-9);
  EXPECT_LT(mid.Distance(OnCircle(90)), 1e-9);
  // Three quarters: the mid point lies opposite the chord's middle.
  ASSERT_TRUE(g.GetArcMidPoint(c, OnCircle(0), OnCircle(180), OnCircle(270), z, mid, &sweep));
  // The chord from 0 to 270 degrees has its middle towards 315; the mid point of the 270 degree
  // sweep is opposite, at 135.
  EXPECT_NEAR(sweep, 1.5 * M_PI, 1e-9);
  EXPECT_LT(mid.Distance(OnCircle(135)), 1e-9);
  // The middle point has radius 2 and the ends radius 1, so no circle about this centre fits.
  // Points that coincide with the centre are refused as well.
  EXPECT_FALSE(g.GetArcMidPoint(c, OnCircle(0), OnCircle(90, 2), OnCircle(180), z, mid));
  EXPECT_FALSE(g.GetArcMidPoint(c, c, c, c, z, mid));

  gp_Vec normal;
  bool made = false;
  // The arc runs through the zero angle: 10 - 350 = -340, and one period added gives the expected
  // 20 degrees.
  double s = 350 * M_PI / 180, e = 10 * M_PI / 180;
  EXPECT_NEAR(g.GetArcSweepAndNormal(OnCircle(350), OnCircle(10), c, normal, false, s, e, 2 * M_PI, &made),
              20 * M_PI / 180, 1e-9);
  EXPECT_TRUE(made);
  EXPECT_LT(normal.Z(), 0);
  // Equal ends can mean a full turn or nothing. The flag argument decides, 2 pi for true and 0 for
  // false; either way coincident points yield no normal.
  EXPECT_NEAR(g.GetArcSweepAndNormal(OnCircle(0), OnCircle(0), c, normal, true, 1, 1, 2 * M_PI, &made),
              2 * M_PI, 1e-12);
  EXPECT_FALSE(made);
  EXPECT_EQ(g.GetArcSweepAndNormal(OnCircle(0), OnCircle(0), c, normal, false, 1, 1, 2 * M_PI, &made), 0);
  EXPECT_FALSE(g.GetArcNormal(c, OnCircle(10), c, false, normal));
}

TEST(Geom3DAngles, CornersAxisLinesAndMarker) {
  COCCGeom3D g(kDefaults);
  gp_Pnt farA, common, farB;
  // The two segments miss each other by 0.005 at the corner and still count as joined. The zero
  // tolerance below demands the first segment's end (10, 0, 0) as the common point, not an
  // average.
  ASSERT_TRUE(g.GetCornerPoints({0, 0, 0}, {10, 0, 0}, {10.005, 0, 0}, {10, 5, 0}, farA, common, farB));
  EXPECT_TRUE(farA.IsEqual(gp_Pnt(0, 0, 0), 0) && common.IsEqual(gp_Pnt(10, 0, 0), 0) &&
              farB.IsEqual(gp_Pnt(10, 5, 0), 0));
  // The nearest ends are 10 apart, so there is no corner.
  EXPECT_FALSE(g.GetCornerPoints({0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 5, 0}, farA, common, farB));

  const gp_Dir x(1, 0, 0);
  EXPECT_EQ(COCCGeom3D::LocatePointOnAxisLine({0, 0, 0}, {0.0005, 0, 0}, x, 0.001, 0.001), 3);
  // A point behind the origin is on the line as well: the axis is taken as endless both ways.
  EXPECT_EQ(COCCGeom3D::LocatePointOnAxisLine({0, 0, 0}, {-5, 0, 0}, x, 0.001, 0.001), 1);
  EXPECT_EQ(COCCGeom3D::LocatePointOnAxisLine({0, 0, 0}, {5, 0.1, 0}, x, 0.001, 0.001), 0);
  // 0.0006 beside the line is inside the 0.001 tolerance but outside the 0.0001 one, which gives 2
  // instead of 1.
  EXPECT_EQ(COCCGeom3D::LocatePointOnAxisLine({0, 0, 0}, {0.5, 0.0006, 0}, x, 0.001, 0.0001), 2);

  // Bit patterns give the exact doubles, with no rounding from decimal text.
  const double mx = std::bit_cast<double>(std::uint64_t{0xB87827D43639810F});
  const double my = std::bit_cast<double>(std::uint64_t{0x384536E2821EF06C});
  const double mz = std::bit_cast<double>(std::uint64_t{0xB80E95834C18AE8C});
  EXPECT_TRUE(COCCGeom3D::IsMarkerPoint(mx, my, mz));
  EXPECT_TRUE(COCCGeom3D::IsMarkerPoint(-1.13579e-36, 1.24687e-37, -1.12348e-38));
  // One representable step away is already refused. With values this close to zero, any usual
  // tolerance would take the origin for the marker.
  EXPECT_FALSE(COCCGeom3D::IsMarkerPoint(mx, std::nextafter(my, 1.0), mz));
  EXPECT_FALSE(COCCGeom3D::IsMarkerPoint(0, 0, 0));
  EXPECT_FALSE(COCCGeom3D::IsMarkerPoint(NAN, my, mz));
}

TopoDS_Face Lateral(const TopoDS_Shape& s, int type) { return fixtures::FaceOfType(s, type); }

TEST(Geom3DCylindricalFace, BSplineFacesOfRevolution) {
  COCCGeom3D g(kDefaults);
  CylinderEndsData d;
  // A half cylinder of radius 5 along Z, open in both directions.
  TopoDS_Face half = fixtures::AsBSpline(
      Lateral(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 5, 10, M_PI).Shape(),
              GeomAbs_Cylinder));
  ASSERT_TRUE(g.IsCylindricalFace(half, d));
  EXPECT_NEAR(d.radius1, 5, 1e-6);
  EXPECT_NEAR(d.radius2, 5, 1e-6);
  EXPECT_TRUE(d.axis.IsParallel(gp_Dir(0, 0, 1), 1e-6));

  // The full wall of a through hole, closed around its axis.
  TopoDS_Shape holed = fixtures::AsBSpline(fixtures::BoxWithThroughHole(20, 20, 10, 10, 10, 3));
  TopoDS_Face wall;
  for (const TopoDS_Face& f : fixtures::Faces(holed))
    if (g.GetFaceCylinder(f) == 1) wall = f;
  ASSERT_FALSE(wall.IsNull());
  // Emptied so that values left from the half cylinder cannot satisfy the checks below.
  d = CylinderEndsData();
  ASSERT_TRUE(g.IsCylindricalFace(wall, d));
  EXPECT_NEAR(d.radius1, 3, 1e-3);
  EXPECT_NEAR(d.radius2, 3, 1e-3);
  EXPECT_NEAR(d.centre1.X(), 10, 1e-3);
  EXPECT_NEAR(d.centre1.Y(), 10, 1e-3);
  // The end centres are as far apart as the box is high.
  EXPECT_NEAR(d.centre1.Distance(d.centre2), 10, 1e-3);
  EXPECT_TRUE(d.axis.IsParallel(gp_Dir(0, 0, 1), 1e-6));

  // A cone frustum: the larger circle first.
  TopoDS_Face cone = fixtures::AsBSpline(
      Lateral(BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 5, 10, 5).Shape(), GeomAbs_Cone));
  // The cone has radius 5 at z = 0 and 10 at z = 5. With the larger circle first, the axis runs
  // from z = 5 down to 0, hence -Z with its sense checked.
  ASSERT_TRUE(g.IsCylindricalFace(cone, d));
  EXPECT_NEAR(d.radius1, 10, 1e-3);
  EXPECT_NEAR(d.radius2, 5, 1e-3);
  EXPECT_NEAR(d.centre1.Z(), 5, 1e-3);
  EXPECT_TRUE(d.axis.IsEqual(gp_Dir(0, 0, -1), 1e-6));

  // Planar B-spline patches, analytic cylinders and null faces are no B-spline cylinders.
  EXPECT_FALSE(g.IsCylindricalFace(fixtures::AsBSpline(fixtures::Faces(fixtures::Box(5, 5, 5)).front()), d));
  EXPECT_FALSE(g.IsCylindricalFace(
      Lateral(BRepPrimAPI_MakeCylinder(5, 10).Shape(), GeomAbs_Cylinder), d));
  EXPECT_FALSE(g.IsCylindricalFace(TopoDS_Face(), d));
}

TEST(Geom3DCurvePlane, StraightPlanarTwistedAndDegenerate) {
  COCCGeom3D g(kDefaults);
  gp_Dir n;
  double f = 0, l = 10;
  // A straight line lies in many planes, so the answer is 0 and no normal is expected.
  EXPECT_EQ(g.GetCurvePlaneNormal(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 1, 0)), &n, 4, &f, &l), 0);
  Handle(Geom_Circle) arc = new Geom_Circle(gp_Ax2(gp_Pnt(1, 2, 3), gp_Dir(0, 1, 0)), 4);
  f = 0;
  l = 2;
  ASSERT_EQ(g.GetCurvePlaneNormal(arc, &n, 4, &f, &l), 1);
  EXPECT_TRUE(n.IsParallel(gp_Dir(0, 1, 0), 1e-9));
  // A full circle is sampled over its whole range.
  EXPECT_EQ(g.GetCurvePlaneNormal(arc, &n, 8), 1);

  TColgp_Array1OfPnt pts(1, 30);
  for (int i = 1; i <= 30; ++i) {
    // The last point has t = 8.7, about 1.4 turns, and has climbed to 17.4, so no single plane
    // holds the curve.
    double t = (i - 1) * 0.3;
    pts(i) = gp_Pnt(5 * std::cos(t), 5 * std::sin(t), 2 * t);
  }
  Handle(Geom_Curve) helix = Handle(Geom_Curve)(GeomAPI_PointsToBSpline(pts).Curve());
  EXPECT_EQ(g.GetCurvePlaneNormal(helix, &n, 8), -1);

  f = 0;
  l = 0.0005;
  // A range of only 0.0005 has a code of its own, apart from -100 for a null curve.
  EXPECT_EQ(g.GetCurvePlaneNormal(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), &n, 4, &f, &l), -101);
  EXPECT_EQ(g.GetCurvePlaneNormal(Handle(Geom_Curve)(), &n, 4), -100);
}

TEST(Geom3DIsoCurves, HalfCylinderBothWaysAndSweeps) {
  COCCGeom3D g(kDefaults);
  TopoDS_Face half = fixtures::AsBSpline(
      Lateral(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 5, 10, M_PI).Shape(),
              GeomAbs_Cylinder));
  ShapeDirTriple d;
  ASSERT_TRUE(g.AnalyzeFaceIsoCurves(d, half));
  EXPECT_TRUE(d.vIsosPlanar);
  EXPECT_TRUE(d.parallelPlanes);
  EXPECT_FALSE(d.uIsosPlanar);
  EXPECT_STREQ(d.entries[0].name, "v1");
  EXPECT_STREQ(d.entries[3].name, "u2");
  // The v curves are half circles of length 5 pi in parallel planes; the u curves are the straight
  // lines of length 10, which define no plane.
  EXPECT_NEAR(d.entries[0].length, 5 * M_PI, 1e-3);
  EXPECT_NEAR(d.entries[2].length, 10, 1e-6);

  // The same surface with its parameters exchanged.
  auto bs = Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(half)->Copy());
  ASSERT_FALSE(bs.IsNull());
  bs->ExchangeUV();
  TopoDS_Face swapped = BRepBuilderAPI_MakeFace(bs, 1e-7).Face();
  ShapeDirTriple e;
  ASSERT_TRUE(g.AnalyzeFaceIsoCurves(e, swapped));
  EXPECT_TRUE(e.uIsosPlanar);
  EXPECT_TRUE(e.parallelPlanes);

  ShapeDirTriple flat;
  ASSERT_TRUE(g.AnalyzeFaceIsoCurves(flat, fixtures::AsBSpline(fixtures::Faces(fixtures::Box(5, 5, 5)).front())));
  EXPECT_TRUE(flat.allStraight);
  EXPECT_FALSE(g.AnalyzeFaceIsoCurves(flat, TopoDS_Face()));

  TopoDS_Face quarter = fixtures::AsBSpline(
      Lateral(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 10, 4, M_PI / 2).Shape(),
              GeomAbs_Cylinder));
  // A quarter of radius 10 has an arc of 5 pi, and 5 pi / 10 is 90 degrees.
  EXPECT_NEAR(g.GetFaceSweepAngle(quarter, 10), 90, 1e-3);
  TopoDS_Face full = Lateral(BRepPrimAPI_MakeCylinder(5, 10).Shape(), GeomAbs_Cylinder);
  EXPECT_NEAR(g.GetFaceSweepAngle(full, 5), 360, 1e-9);
  // A radius of zero or less, or a null face, gives exactly 0 instead of a division.
  EXPECT_EQ(g.GetFaceSweepAngle(full, 0), 0);
  EXPECT_EQ(g.GetFaceSweepAngle(quarter, -1), 0);
  EXPECT_EQ(g.GetFaceSweepAngle(TopoDS_Face(), 5), 0);
}

}  // namespace
