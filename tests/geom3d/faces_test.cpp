// Surface kinds, extents and face shape analysis on small solids, analytic and as B-splines.
#include "geom3d/occ_geom3d.h"
#include "geom3d_fixtures.h"

#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <GeomAbs_SurfaceType.hxx>
#include <gtest/gtest.h>

#include <cmath>

namespace {

const geom3d::Geom3DSettings kDefaults{};

// Tries the four curved kinds in a fixed order and returns the first match, so the flat caps of a
// cylinder or cone are passed over. The test is on the stored surface type: a face already
// converted to a B-spline matches none of them, which is why callers convert the result
// afterwards. A shape without such a face gives a null face.
TopoDS_Face Lateral(const TopoDS_Shape& s) {
  for (GeomAbs_SurfaceType t : {GeomAbs_Cylinder, GeomAbs_Cone, GeomAbs_Sphere, GeomAbs_Torus}) {
    TopoDS_Face f = fixtures::FaceOfType(s, t);
    if (!f.IsNull()) return f;
  }
  return TopoDS_Face();
}

TEST(Geom3DSurfaceKind, CodesPerSurface) {
  COCCGeom3D g(kDefaults);
  TopoDS_Shape cyl = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 5, 20).Shape();
  TopoDS_Shape cone = BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 10, 5, 5).Shape();
  // Cylinder and cone accept either sign of their code, so the test fixes the kind of surface but
  // not the sign. The null face has its own code, -1000, kept apart from the 0 of a plane.
  struct Case { const char* name; TopoDS_Face face; std::vector<int> codes; } cases[] = {
      {"cylinder", Lateral(cyl), {20, -20}},
      {"bspline cylinder", fixtures::AsBSpline(Lateral(cyl)), {20, -20}},
      {"cone", Lateral(cone), {10, -10}},
      {"plane", fixtures::FaceOfType(fixtures::Box(4, 5, 6), GeomAbs_Plane), {0}},
      {"bspline plane", fixtures::AsBSpline(fixtures::FaceOfType(fixtures::Box(4, 5, 6), GeomAbs_Plane)), {0}},
      {"sphere", Lateral(BRepPrimAPI_MakeSphere(3).Shape()), {30}},
      {"torus", Lateral(BRepPrimAPI_MakeTorus(10, 2).Shape()), {30}},
      {"null", TopoDS_Face(), {-1000}},
  };
  for (const Case& c : cases) {
    COCCFaceInfo info;
    int code = g.DetectSurfaceKind(c.face, info);
    EXPECT_NE(std::find(c.codes.begin(), c.codes.end(), code), c.codes.end()) << c.name << " " << code;
    EXPECT_EQ(info.surfaceCode, code);
    // IsParallel also accepts opposite directions, so the axis may point up or down.
    if (code == 20 || code == -20 || code == 10 || code == -10)
      EXPECT_TRUE(info.axisDir.IsParallel(gp_Dir(0, 0, 1), 1e-3)) << c.name;
    if (code == 0) EXPECT_TRUE(info.planeFound) << c.name;
  }
}

TEST(Geom3DExtents, AlongDirections) {
  COCCGeom3D g(kDefaults);
  TopoDS_Shape box = fixtures::Box(10, 20, 30);
  gp_Pnt hi, lo;
  EXPECT_NEAR(g.GetExtentAlongDirection(box, gp_Vec(0, 0, 1), &hi, &lo, 4), 30, 1e-9);
  EXPECT_NEAR(hi.Z(), 30, 1e-9);
  EXPECT_NEAR(lo.Z(), 0, 1e-9);
  // A zero vector gives no direction to measure along. It and a null shape return -1, which cannot
  // be mistaken for a length.
  EXPECT_EQ(g.GetExtentAlongDirection(box, gp_Vec(0, 0, 0), &hi, &lo, 4), -1);
  EXPECT_EQ(g.GetExtentAlongDirection(TopoDS_Shape(), gp_Vec(0, 0, 1), &hi, &lo, 4), -1);
  TopoDS_Edge e1, e2;
  TopTools_ListOfShape l1, l2;
  // The last argument decides what is measured. With 1 the plain box gives -1, with 0 the same box
  // gives its full height of 30.
  EXPECT_EQ(g.GetExtentAlongDirectionEx(box, gp_Vec(0, 0, 1), hi, lo, e1, e2, l1, l2, 1), -1);
  EXPECT_NEAR(g.GetExtentAlongDirectionEx(box, gp_Vec(0, 0, 1), hi, lo, e1, e2, l1, l2, 0), 30, 1e-9);
  EXPECT_GE(l1.Extent(), 2);  // edges at the top level are all listed
  TopoDS_Shape holed = fixtures::BoxWithThroughHole(20, 20, 10, 10, 10, 3);
  // Again with 1, but on a block that has a hole: the result along X is the hole's diameter, 2 * 3
  // = 6, and not the block's width of 20.
  EXPECT_NEAR(g.GetExtentAlongDirectionEx(holed, gp_Vec(1, 0, 0), hi, lo, e1, e2, l1, l2, 1), 6, 1e-3);
}

TEST(Geom3DFaceShape, KindsRadiiAndAxes) {
  COCCGeom3D g(kDefaults);
  TopoDS_Shape hole = fixtures::BoxWithThroughHole(20, 20, 10, 10, 10, 2.5);
  TopoDS_Face wall = fixtures::FaceOfType(hole, GeomAbs_Cylinder);
  // The analytic wall and its B-spline copy must give the same answers, so a change that relies on
  // the stored surface type fails on the second pass.
  for (const TopoDS_Face& f : {wall, fixtures::AsBSpline(wall)}) {
    FaceAxisInfo info;
    ASSERT_EQ(g.AnalyzeFaceShape(f, info, false, 0.001), 2);
    EXPECT_NEAR(info.radius1, 2.5, 1e-9);
    EXPECT_NEAR(info.radius2, 2.5, 1e-9);
    EXPECT_TRUE(info.axisDir.IsParallel(gp_Dir(0, 0, 1), 1e-3));
    EXPECT_NEAR(info.centre1.X(), 10, 1e-3);
    // The two centres lie at the ends of the wall, so their distance is the block's thickness of
    // 10.
    EXPECT_NEAR(info.centre1.Distance(info.centre2), 10, 1e-3);
    gp_Vec c21(info.centre2, info.centre1);
    EXPECT_GT(c21.Dot(gp_Vec(info.axisDir)), 0);  // axisDir runs from centre2 to centre1
    EXPECT_NEAR(info.axisAngle, 0, 1e-6);
  }
  FaceAxisInfo info;
  // The same wall that gave 2 above gives 0 once the third argument is true.
  EXPECT_EQ(g.AnalyzeFaceShape(wall, info, true, 0.001), 0);
  EXPECT_EQ(g.AnalyzeFaceShape(TopoDS_Face(), info, false, 0.001), -1000);

  TopoDS_Shape cone = BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 10, 5, 5).Shape();
  // The radius falls from 10 to 5 over a height of 5, so the half angle is atan(5 / 5) = 45
  // degrees and the full apex angle 90. radius1 and centre1 belong to the large end at Z = 0,
  // whatever the surface representation.
  for (const TopoDS_Face& f : {Lateral(cone), fixtures::AsBSpline(Lateral(cone))}) {
    ASSERT_EQ(g.AnalyzeFaceShape(f, info, false, 0.001), 3);
    EXPECT_NEAR(info.apexAngle, 90, 1e-3);
    EXPECT_NEAR(info.radius1, 10, 1e-9);
    EXPECT_NEAR(info.radius2, 5, 1e-9);
    EXPECT_NEAR(info.centre1.Z(), 0, 1e-6);
    EXPECT_TRUE(info.axisDir.IsEqual(gp_Dir(0, 0, -1), 1e-3));  // small end towards the large
  }

  // Index 5 relies on the order in which the box's faces are explored. The checks below confirm
  // the pick: a face across Z has 10 * 20 = 200, the others would give 300 or 600. The product is
  // compared because the order of the two sides is left open.
  TopoDS_Face top = fixtures::AsBSpline(fixtures::Faces(fixtures::Box(10, 20, 30))[5]);
  ASSERT_EQ(g.AnalyzeFaceShape(top, info, false, 0.001), 1);
  EXPECT_NEAR(info.side12 * info.side13, 200, 1e-6);
  EXPECT_TRUE(info.normalDir.IsParallel(gp_Dir(0, 0, 1), 1e-6));
}

// The radius 2.503 is chosen to fall between the two expected results: setting 0 reports 2.5,
// setting 1 reports 2.505, the nearest multiple of 0.005. A new COCCGeom3D is built after each
// change, so the test does not depend on an existing instance noticing it.
TEST(Geom3DFaceShape, IntelligentRadiusRounding) {
  geom3d::Geom3DSettings s;
  TopoDS_Face wall = fixtures::AsBSpline(
      fixtures::FaceOfType(fixtures::BoxWithThroughHole(20, 20, 10, 10, 10, 2.503), GeomAbs_Cylinder));
  FaceAxisInfo info;
  s.intelliRadiusRound = 0;
  ASSERT_EQ(COCCGeom3D(s).AnalyzeFaceShape(wall, info, false, 0.001), 2);
  EXPECT_NEAR(info.radius1, 2.5, 1e-9);
  s.intelliRadiusRound = 1;
  ASSERT_EQ(COCCGeom3D(s).AnalyzeFaceShape(wall, info, false, 0.001), 2);
  EXPECT_NEAR(info.radius1, 2.505, 1e-9);
}

TEST(Geom3DFaceShape, CylinderAndPlaneQueries) {
  COCCGeom3D g(kDefaults);
  TopoDS_Shape hole = fixtures::BoxWithThroughHole(20, 20, 10, 10, 10, 3);
  TopoDS_Face wall = fixtures::FaceOfType(hole, GeomAbs_Cylinder);
  double r = 0;
  gp_Dir d;
  EXPECT_EQ(g.GetFaceCylinder(wall, &r, nullptr, &d), 1);
  EXPECT_NEAR(r, 3, 1e-9);
  EXPECT_EQ(g.GetFaceCylinder(fixtures::AsBSpline(wall), &r), 1);
  EXPECT_NEAR(r, 3, 1e-9);
  TopoDS_Shape cone = BRepPrimAPI_MakeCone(5, 2, 4).Shape();
  // A cone is round as well but has no single radius, so it must be refused with 0.
  EXPECT_EQ(g.GetFaceCylinder(Lateral(cone), &r), 0);
  EXPECT_EQ(g.GetFaceCylinder(TopoDS_Face()), 0);

  TopoDS_Shape box = fixtures::Box(10, 10, 10);
  gp_Dir n;
  for (const TopoDS_Face& f : fixtures::Faces(box)) {
    ASSERT_EQ(g.GetPlanarFaceNormal(box, f, &n), 1);
    gp_Pnt mid = g.GetFacePointAtRelativeUV(f, 0.5, 0.5);
    // The centre of a convex box lies inside it, so the vector from there to the middle of a face
    // points outwards. For the face at X = 10 it is (5, 0, 0), and a normal of (-1, 0, 0) would
    // give -5 and fail.
    EXPECT_GT(gp_Vec(gp_Pnt(5, 5, 5), mid).Dot(gp_Vec(n)), 0);  // away from the material
  }
  EXPECT_EQ(g.GetPlanarFaceNormal(box, wall), 0);
}

// Turning the main direction onto the old X direction leaves no valid X direction, as the two must
// be perpendicular. The expected frame then takes the old Y as its X. In the second case the new
// direction is perpendicular to X, so X stays as it was.
TEST(Geom3DAxes, GuardedAxisChange) {
  gp_Ax3 pos;
  COCCGeom3D::SetAx3Direction(pos, gp_Dir(1, 0, 0), 0.001);
  EXPECT_TRUE(pos.Direction().IsEqual(gp_Dir(1, 0, 0), 1e-12));
  EXPECT_TRUE(pos.XDirection().IsEqual(gp_Dir(0, 1, 0), 1e-12));
  gp_Ax3 pos2;
  COCCGeom3D::SetAx3Direction(pos2, gp_Dir(0, 1, 0), 0.001);
  EXPECT_TRUE(pos2.Direction().IsEqual(gp_Dir(0, 1, 0), 1e-12));
  EXPECT_TRUE(pos2.XDirection().IsEqual(gp_Dir(1, 0, 0), 1e-12));
  gp_Cylinder cyl(gp_Ax3(), 4);
  COCCGeom3D::SetCylinderAxis(cyl, gp_Ax1(gp_Pnt(1, 2, 3), gp_Dir(1, 0, 0)), 0.001);
  EXPECT_NEAR(cyl.Radius(), 4, 0);
  EXPECT_TRUE(cyl.Axis().Direction().IsEqual(gp_Dir(1, 0, 0), 1e-12));
  gp_Cone cone(gp_Ax3(), 0.3, 2);
  // The axis is the first argument here, while SetCylinderAxis takes it second. The new direction
  // is opposite to the cone's X direction, which is the collinear case again with the sign
  // reversed.
  COCCGeom3D::SetConeAxis(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(-1, 0, 0)), cone, 0.001);
  EXPECT_NEAR(cone.SemiAngle(), 0.3, 1e-12);
}

TEST(Geom3DSteps, SplitIntoStepsTable) {
  // The count comes from the whole length, not from what remains after `first`: 10 / 4 rounds up
  // to 3, while (10 - 2) / 4 would give 2. An excess of 0.00005 over two full steps is tolerated,
  // 0.001 adds a third. A tiny maximum step or a zero length gives no steps, and all-negative
  // input counts like its positive mirror.
  struct Case { double length, first, maxStep; int n; } cases[] = {
      {10, 2, 4, 3}, {8, 0, 4, 2}, {8.00005, 0, 4, 2}, {8.001, 0, 4, 3},
      {10, 0, 0.00004, 0}, {0, 0, 4, 0}, {-10, -2, -4, 3}};
  for (const Case& c : cases) {
    std::vector<double> v;
    EXPECT_EQ(COCCGeom3D::SplitIntoSteps(v, c.length, c.first, c.maxStep), c.n) << c.length;
    EXPECT_EQ(v.size(), static_cast<size_t>(2 * c.n));
  }
  std::vector<double> v;
  COCCGeom3D::SplitIntoSteps(v, 10, 2, 4);
  const double s = 10.0 / 3;
  // The values are start and end pairs of equal steps of 10 / 3. `first` replaces the start of the
  // first pair and leaves its end alone, so that step runs from 2 to 3.33.
  std::vector<double> expected = {2, s, s, 2 * s, 2 * s, 10};
  for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], expected[i], 1e-12);
  EXPECT_NEAR(COCCGeom3D::GetStepValue(v, 5), 10, 1e-12);
  // Indices start at 0, so six values end at index 5 and the next one throws.
  EXPECT_THROW(COCCGeom3D::GetStepValue(v, 6), std::out_of_range);
}

}  // namespace
