// Face placement, coaxial cone groups, face axes and face-direction tests.
#include "geom3d/occ_geom3d.h"
#include "geom3d_fixtures.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <GeomAbs_SurfaceType.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <cmath>

namespace {

const geom3d::Geom3DSettings kDefaults{};

// Finds the planar face that looks along +Z with its centre of mass at height z. The direction
// takes the face's orientation into account, so a bottom face, which looks along -Z, is passed
// over. Returns a null face when nothing matches, so callers must check before use.
TopoDS_Face TopFace(const TopoDS_Shape& s, double z) {
  COCCGeom3D g(kDefaults);
  for (const TopoDS_Face& f : fixtures::Faces(s)) {
    gp_Dir fd, ad;
    if (g.GetFaceAxis(f, fd, ad) == 1 && fd.IsEqual(gp_Dir(0, 0, 1), 1e-6) &&
        std::fabs(g.GetCentreOfMass(f, 2).Z() - z) < 1e-6)
      return f;
  }
  return TopoDS_Face();
}

TEST(Geom3DPlacement, OuterWireProjectionAndConeAxis) {
  COCCGeom3D g(kDefaults);
  TopoDS_Shape box = fixtures::Box(10, 10, 5);
  TopoDS_Face top = TopFace(box, 5);
  ASSERT_FALSE(top.IsNull());
  // The reference is a plane, a point on it and a direction. The point lies at x = -1 and the
  // direction is +X, so the whole top face is on the side ahead.
  PlaneSideRef ref{new Geom_Plane(gp_Pnt(0, 0, 5), gp_Dir(0, 0, 1)), gp_Pnt(-1, 0, 5), gp_Dir(1, 0, 0)};
  EXPECT_TRUE(g.IsOuterWireOnPlane(top, ref));
  // A plane only 0.002 away from the face is already too far.
  ref.plane = new Geom_Plane(gp_Pnt(0, 0, 5.002), gp_Dir(0, 0, 1));
  EXPECT_FALSE(g.IsOuterWireOnPlane(top, ref));
  EXPECT_FALSE(g.IsOuterWireOnPlane(TopoDS_Face(), ref));

  double pct = 0;
  EXPECT_TRUE(g.IsFaceProjectionInside(top, top, &pct));
  EXPECT_DOUBLE_EQ(pct, 100);
  // This face is shifted by 5 in X and lies 4 higher, so about half of its projection falls on the
  // top face. The share is only checked to lie strictly between 0 and 100.
  TopoDS_Face half = BRepBuilderAPI_MakeFace(
                         fixtures::Polygon({{5, 0, 9}, {15, 0, 9}, {15, 10, 9}, {5, 10, 9}})).Face();
  EXPECT_FALSE(g.IsFaceProjectionInside(half, top, &pct));
  EXPECT_GT(pct, 0);
  EXPECT_LT(pct, 100);
  EXPECT_FALSE(g.IsFaceProjectionInside(TopoDS_Face(), top, &pct));
  // A null face reports -1, which cannot be confused with a share of 0.
  EXPECT_EQ(pct, -1);

  TopoDS_Shape cone = BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(1, 2, 0), gp_Dir(0, 0, 1)), 6, 3, 3).Shape();
  TopoDS_Face cf = fixtures::FaceOfType(cone, GeomAbs_Cone);
  // The axis may run against the cone and its point may lie anywhere along it, here at z = 40. A
  // sideways offset of 0.01 is refused below.
  EXPECT_TRUE(g.IsConeFaceOnAxis(gp_Dir(0, 0, -1), gp_Pnt(1, 2, 40), cf));
  EXPECT_FALSE(g.IsConeFaceOnAxis(gp_Dir(0, 0, -1), gp_Pnt(1.01, 2, 5), cf));
  // The cone must also be recognised when its surface is stored as a B-spline.
  EXPECT_TRUE(g.IsConeFaceOnAxis(gp_Dir(0, 0, 1), gp_Pnt(1, 2, 0), fixtures::AsBSpline(cf)));
  TopoDS_Shape cyl = BRepPrimAPI_MakeCylinder(5, 5).Shape();
  EXPECT_FALSE(g.IsConeFaceOnAxis(gp_Dir(0, 0, 1), gp_Pnt(0, 0, 0), fixtures::FaceOfType(cyl, GeomAbs_Cylinder)));
}

TEST(Geom3DConeGroups, CountersinkAndDrillPoint) {
  COCCGeom3D g(kDefaults);
  // The countersink narrows from radius 6 at z = 10 to radius 3 at z = 7. A radius change of 3
  // over a height of 3 is a 45 degree slope, hence the full cone angle of 90.
  TopoDS_Shape part = fixtures::BoxWithCountersink(20, 20, 10, 10, 10, 3, 6);
  TopoDS_Face cone = fixtures::FaceOfType(part, GeomAbs_Cone);
  ASSERT_FALSE(cone.IsNull());
  auto map = fixtures::EdgeMap(part);
  // Turning the axis round must leave the radii, the height and the end points alone. Only the
  // reversed flag and the pilot length change: looking back from z = 7 finds the 7 long cylinder,
  // while looking back from z = 10 finds nothing.
  for (bool down : {false, true}) {
    FaceSurfaceData d;
    gp_Ax1 axis(gp_Pnt(10, 10, 0), down ? gp_Dir(0, 0, -1) : gp_Dir(0, 0, 1));
    ASSERT_TRUE(g.GetFaceSurfaceData(cone, axis, map, d)) << down;
    EXPECT_TRUE(d.valid);
    EXPECT_NEAR(d.largeRadius, 6, 1e-6);
    EXPECT_NEAR(d.smallRadius, 3, 1e-6);
    EXPECT_NEAR(d.smallDiameter, 6, 1e-6);
    EXPECT_NEAR(d.height, 3, 1e-6);
    EXPECT_NEAR(d.coneAngle, 90, 1e-4);
    EXPECT_NEAR(d.largeEndPoint.Z(), 10, 1e-6);
    EXPECT_NEAR(d.smallEndPoint.Z(), 7, 1e-6);
    EXPECT_EQ(d.reversed, down);
    // The pilot cylinder is looked for at the group's end against the axis direction.
    EXPECT_NEAR(d.pilotLength, down ? 0 : 7, 1e-3);
    EXPECT_FALSE(COCCGeom3D::IsPointedCone(d));
  }
  // A drill point ending in its apex (the cone made of two faces by a seam cut).
  TopoDS_Shape tip = BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 0, 4, 4).Shape();
  // The tool has radius 0 at z = 0 and the box starts at z = -3, so the apex ends inside the
  // material.
  TopoDS_Shape drilled = BRepAlgoAPI_Cut(fixtures::Box(20, 20, 10, gp_Pnt(-10, -10, -3)), tip).Shape();
  TopoDS_Face tf = fixtures::FaceOfType(drilled, GeomAbs_Cone);
  ASSERT_FALSE(tf.IsNull());
  FaceSurfaceData d;
  ASSERT_TRUE(g.GetFaceSurfaceData(tf, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), fixtures::EdgeMap(drilled), d));
  EXPECT_NEAR(d.smallRadius, 0, 1e-6);
  EXPECT_TRUE(COCCGeom3D::IsPointedCone(d));

  // Common cone: two halves of one cone, and a cone with a cylinder.
  TopTools_ListOfShape halves, mixed;
  // A slab 0.001 thick around y = 10 contains the cone's axis and cuts the cone into two separate
  // faces.
  TopoDS_Shape split = BRepAlgoAPI_Cut(part, fixtures::Box(40, 0.001, 40, gp_Pnt(-10, 9.9995, -10))).Shape();
  // FaceOfType on a single face returns null unless that face has the type, so it serves as a
  // filter here.
  for (const TopoDS_Face& f : fixtures::Faces(split))
    if (!fixtures::FaceOfType(f, GeomAbs_Cone).IsNull()) halves.Append(f);
  FaceSurfaceData common;
  ASSERT_EQ(halves.Extent(), 2);
  // The result is 2 when the faces share one cone, 1 when a cylinder is mixed in, and 0 for an
  // empty list.
  EXPECT_EQ(g.GetCommonConeData(halves, fixtures::EdgeMap(split), common), 2);
  mixed.Append(cone);
  mixed.Append(fixtures::FaceOfType(part, GeomAbs_Cylinder));
  EXPECT_EQ(g.GetCommonConeData(mixed, map, common), 1);
  EXPECT_EQ(g.GetCommonConeData(TopTools_ListOfShape(), map, common), 0);
}

// The result is 1 for a plane, 2 for a face with an axis and -1 for a null face. The kind is
// finer: a plane or cylinder stored as a B-spline gives 41 or 42 instead of 1 or 2, while the
// result stays the same.
TEST(Geom3DFaceAxis, KindsAndDirections) {
  COCCGeom3D g(kDefaults);
  TopoDS_Shape box = fixtures::Box(4, 5, 6);
  TopoDS_Face plane = fixtures::FaceOfType(box, GeomAbs_Plane);
  TopoDS_Face reversed = TopoDS::Face(plane.Reversed());
  TopoDS_Shape cyl = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 5, 20).Shape();
  TopoDS_Face cf = fixtures::FaceOfType(cyl, GeomAbs_Cylinder);
  // Sweeping a straight B-spline edge gives a flat face, yet it is reported as an extrusion with
  // result 2, not as a plane.
  TopoDS_Shape extr = BRepPrimAPI_MakePrism(
      BRepBuilderAPI_MakeEdge(fixtures::StraightBSpline({0, 0, 0}, {3, 1, 0})).Edge(), gp_Vec(0, 0, 4)).Shape();
  TopoDS_Face ef = fixtures::FaceOfType(extr, GeomAbs_SurfaceOfExtrusion);
  struct Case { const char* name; TopoDS_Face face; int result; int kind; } cases[] = {
      {"plane", plane, 1, 1},
      {"reversed plane", reversed, 1, 1},
      {"cylinder", cf, 2, 2},
      {"bspline plane", fixtures::AsBSpline(plane), 1, 41},
      {"bspline cylinder", fixtures::AsBSpline(cf), 2, 42},
      {"extrusion", ef, 2, 60},
      {"null", TopoDS_Face(), -1, -1},
  };
  for (const Case& c : cases) {
    gp_Dir fd(1, 1, 1), ad(1, 1, 1);
    int kind = 0;
    EXPECT_EQ(g.GetFaceAxis(c.face, fd, ad, &kind), c.result) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
    // For faces with an axis, the face direction must be perpendicular to that axis.
    if (c.result == 2) EXPECT_NEAR(fd.Angle(ad), M_PI / 2, 1e-9) << c.name;
  }
  gp_Dir n1, x1, n2, x2;
  g.GetFaceAxis(plane, n1, x1);
  g.GetFaceAxis(reversed, n2, x2);
  // Reversing a plane flips its face direction but not its second direction, which lies in the
  // plane.
  EXPECT_TRUE(n1.IsOpposite(n2, 1e-12));
  EXPECT_TRUE(x1.IsEqual(x2, 1e-12));
  gp_Dir fd, ad;
  g.GetFaceAxis(cf, fd, ad);
  EXPECT_TRUE(ad.IsEqual(gp_Dir(0, 0, 1), 1e-12));
  EXPECT_TRUE(fd.IsEqual(gp_Dir(1, 0, 0), 1e-12));

  // The array starts uninitialised, so the decoder has to write all seven flags, not just the one
  // that is set.
  bool fl[7];
  EXPECT_TRUE(COCCGeom3D::DecodeFaceAxisKind(42, &fl[0], &fl[1], &fl[2], &fl[3], &fl[4], &fl[5], &fl[6]));
  EXPECT_TRUE(fl[1]);
  EXPECT_FALSE(fl[0] || fl[2] || fl[3] || fl[4] || fl[5] || fl[6]);
  // Codes without a matching flag are refused, and a null pointer may be passed for any flag that
  // is not wanted, except that the first is given here.
  for (int k : {-1, 40, 49, 50, 60, 70})
    EXPECT_FALSE(COCCGeom3D::DecodeFaceAxisKind(k, &fl[0], nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));

  // With an axis point.
  gp_Pnt p;
  EXPECT_EQ(g.GetFaceAxisWithPoint(cf, fd, ad, p), 2);
  EXPECT_NEAR(gp_Lin(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)).Distance(p), 0, 1e-9);
  // An extrusion has an axis direction but no particular axis position, so the point comes back as
  // the undefined marker. Callers must test for it before using the point, even with result 2.
  EXPECT_EQ(g.GetFaceAxisWithPoint(ef, fd, ad, p), 2);
  EXPECT_TRUE(COCCGeom3D::IsUndefinedPoint(p));
  EXPECT_TRUE(ad.IsParallel(gp_Dir(0, 0, 1), 1e-9));
  EXPECT_EQ(g.GetFaceAxisWithPoint(plane, fd, ad, p), 1);
  EXPECT_TRUE(COCCGeom3D::IsUndefinedPoint(p));

  // The direction runs along the cylinder's axis, but the face is not a plane, so the answer is
  // still false.
  EXPECT_FALSE(g.IsPlaneParallelToDir(cf, gp_Dir(0, 0, 1)));
  gp_Dir pn, px;
  g.GetFaceAxis(plane, pn, px);
  EXPECT_TRUE(g.IsPlaneParallelToDir(plane, px));
  EXPECT_FALSE(g.IsPlaneParallelToDir(plane, pn));

  double dia = 0;
  // The radius of 5 must give a diameter of 10 even from the B-spline form. A cone has no single
  // diameter and returns 0.
  EXPECT_EQ(g.GetFaceCylinderDiameter(fixtures::AsBSpline(cf), dia, p), 1);
  EXPECT_NEAR(dia, 10, 1e-6);
  TopoDS_Shape cone = BRepPrimAPI_MakeCone(6, 3, 3).Shape();
  EXPECT_EQ(g.GetFaceCylinderDiameter(fixtures::FaceOfType(cone, GeomAbs_Cone), dia, p), 0);
}

TEST(Geom3DFaceAxis, DirectionTests) {
  COCCGeom3D g(kDefaults);
  TopoDS_Face z0 = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), -1, 1, -1, 1).Face();
  TopoDS_Shape cyl = BRepPrimAPI_MakeCylinder(5, 20).Shape();
  TopoDS_Face cf = fixtures::FaceOfType(cyl, GeomAbs_Cylinder);
  EXPECT_EQ(g.IsDirectionAlongFace(z0, gp_Dir(1, 0, 0)), 1);
  EXPECT_EQ(g.IsDirectionAlongFace(z0, gp_Dir(0, 0, 1)), 0);
  EXPECT_EQ(g.IsDirectionAlongFace(cf, gp_Dir(0, 0, -1)), 1);
  // A null face gives -1 here, but the extended call below gives 0, so with that one it looks the
  // same as a plain no.
  EXPECT_EQ(g.IsDirectionAlongFace(TopoDS_Face(), gp_Dir(0, 0, 1)), -1);
  EXPECT_EQ(g.IsDirectionAlongFaceEx(TopoDS_Face(), gp_Dir(0, 0, 1), nullptr, nullptr, nullptr, nullptr), 0);

  auto square = [](double z) {
    return BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, z), gp_Dir(0, 0, 1)), -1, 1, -1, 1).Face();
  };
  TopTools_ListOfShape faces;
  faces.Append(square(10));
  double angle = -1;
  // Seen from the origin the face centre lies at z = 10. The angle is measured between the
  // direction and the line to that centre. A direction square to that line, at 90 degrees, does
  // not yet count as pointing away.
  struct Case { gp_Dir d; int answer; double angle; } cases[] = {
      {gp_Dir(0, 0, 1), 0, 0}, {gp_Dir(0, 0, -1), 1, 180}, {gp_Dir(1, 0, 0), 0, 90}};
  for (const Case& c : cases) {
    EXPECT_EQ(g.IsDirectionAwayFromFaces(faces, c.d, TopoDS_Shape(), &angle, gp_Pnt(0, 0, 0)), c.answer);
    EXPECT_NEAR(angle, c.angle, 1e-9);
  }
  // Running midpoint: ((A + B) / 2 + E) / 2 with A, B, E at z = 0, 8, -2 gives z = 1.
  TopTools_ListOfShape three;
  three.Append(square(0));
  three.Append(square(8));
  three.Append(square(-2));
  // The order of the faces matters, because this is not the average, which would be z = 2. Looking
  // along +Z, the centre at z = 1 is ahead of 0.9 and behind 1.1, so the two points give different
  // answers.
  EXPECT_EQ(g.IsDirectionAwayFromFaces(three, gp_Dir(0, 0, 1), TopoDS_Shape(), &angle, gp_Pnt(0, 0, 0.9)), 0);
  EXPECT_EQ(g.IsDirectionAwayFromFaces(three, gp_Dir(0, 0, 1), TopoDS_Shape(), &angle, gp_Pnt(0, 0, 1.1)), 1);
  geom3d::Geom3DSettings upper;
  upper.preferUpperSemisphere = 1;
  COCCGeom3D gu(upper);
  // From z = 20 the direction -Z leads straight to the faces at z = 10, which would give 0 by the
  // rule above. The setting turns the answer into 1.
  EXPECT_EQ(gu.IsDirectionAwayFromFaces(faces, gp_Dir(0, 0, -1), TopoDS_Shape(), &angle, gp_Pnt(0, 0, 20)), 1);

  EXPECT_EQ(g.IsDirectionAgainstFace(gp_Dir(0, 0, -1), z0, faces, &angle, gp_Pnt(0, 0, 0)), 1);
  EXPECT_NEAR(angle, 180, 1e-9);
  // The face z = 0 lies behind the centre (z = 10) along -Z... seen along +Z it lies behind.
  EXPECT_EQ(g.IntersectAxisWithFace(gp_Dir(0, 0, 1), faces, z0, gp_Pnt(0, 0, 0)), 1);
  // Along -Z the face at z = 0 lies ahead of the centre at z = 10, so the answer is 0.
  EXPECT_EQ(g.IntersectAxisWithFace(gp_Dir(0, 0, -1), faces, z0, gp_Pnt(0, 0, 0)), 0);
}

}  // namespace
