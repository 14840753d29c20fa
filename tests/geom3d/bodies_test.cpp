// Conic fitting, side contacts of quadrilaterals, tool bodies.
#include "geom3d/occ_bound_box.h"
#include "geom3d/occ_geom3d.h"
#include "geom3d_fixtures.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks conic fitting, the search for quadrilateral sides that touch a solid, and the building of
// cylindrical and rounded prism bodies against values worked out from plain geometry. Fits fill a
// ConicData, which the comparison and the copy then read. The contact and body tests reuse their
// output arguments from call to call, so an expectation after an empty or refused call also proves
// that earlier contents are gone.
const geom3d::Geom3DSettings kDefaults{};


// The degrees are ellipse parameters, not polar angles: with a = 4 and b = 3, 45 gives (2.83,
// 2.12), seen from the origin at about 37 degrees.
TColgp_SequenceOfPnt OnEllipse(double a, double b, std::initializer_list<double> degrees) {
  TColgp_SequenceOfPnt s;
  for (double d : degrees) s.Append(gp_Pnt(a * std::cos(d * M_PI / 180), b * std::sin(d * M_PI / 180), 0));
  return s;
}

TEST(Geom3DConics, FiveOfTheKinds) {
  struct Case {
    const char* name;
    TColgp_SequenceOfPnt pts;
    int kind, canonical;
    // Slots 0 and 2 multiply x² and y², 3 and 4 multiply x and y, 5 is the constant, and the sum
    // is zero. The parabola reads 2x² - 2y + 2 = 0, so y = x² + 1. Scale and sign are compared
    // too.
    std::array<double, 6> coefficients;
  } cases[] = {
      {"circle", OnEllipse(5, 5, {0, 60, 130, 200, 290}), 2, 1, {-2, 0, -2, 0, 0, 50}},
      {"ellipse", OnEllipse(4, 3, {10, 80, 150, 220, 300}), 3, 1, {-2, 0, -32.0 / 9, 0, 0, 32}},
      {"hyperbola",
       fixtures::Points({{2, 0, 0}, {2 * std::cosh(0.5), std::sinh(0.5), 0}, {2 * std::cosh(1.0), -std::sinh(1.0), 0},
               {2 * std::cosh(0.7), std::sinh(0.7), 0}, {-2 * std::cosh(0.3), std::sinh(0.3), 0}}),
       5, 1, {-2, 0, 8, 0, 0, 8}},
      {"parabola", fixtures::Points({{0, 1, 0}, {1, 2, 0}, {-1, 2, 0}, {2, 5, 0}, {-3, 10, 0}}), 4, 0, {2, 0, 0, 0, -2, 2}},
      {"two lines", fixtures::Points({{1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {1, 4, 0}}), 1, 0, {-2, 0, 0, -2, 0, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConicData r;
    EXPECT_EQ(COCCGeom3D::FitConicThroughPoints(r, c.pts), c.kind);
    EXPECT_EQ(r.canonical, c.canonical);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(r.coefficients[k], c.coefficients[k], 1e-6) << k;
  }
  ConicData r;
  EXPECT_EQ(COCCGeom3D::FitConicThroughPoints(r, fixtures::Points({{0, 0, 0}, {1, 0, 0}})), -1000);
  // An ellipse turned by 45 degrees has A = C but is no circle.
  TColgp_SequenceOfPnt turned = OnEllipse(4, 2, {0, 70, 140, 210, 280});
  for (gp_Pnt& p : turned) p.Rotate(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), M_PI / 4);
  EXPECT_EQ(COCCGeom3D::FitConicThroughPoints(r, turned), 3);
}

TEST(Geom3DConics, SameConicAndAssignment) {
  ConicData a, b;
  COCCGeom3D::FitConicThroughPoints(a, OnEllipse(4, 3, {10, 80, 150, 220, 300}));
  COCCGeom3D::FitConicThroughPoints(b, OnEllipse(4, 3, {10, 80, 150, 220, 300}));
  // Scaling an equation leaves its curve alone, so the doubled copy matches; raising the constant
  // from 64 to 65 then breaks the common factor.
  for (double& c : b.coefficients) c *= 2;
  EXPECT_TRUE(COCCGeom3D::IsSameConic(a, b));
  b.coefficients[5] += 1;
  EXPECT_FALSE(COCCGeom3D::IsSameConic(a, b));
  ConicData d1, d2;
  COCCGeom3D::FitConicThroughPoints(d1, fixtures::Points({{1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {1, 4, 0}}));
  COCCGeom3D::FitConicThroughPoints(d2, fixtures::Points({{1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {1, 4, 0}}));
  // Even identical line pairs compare as different, so false does not prove that two curves
  // differ.
  EXPECT_FALSE(COCCGeom3D::IsSameConic(d1, d2));
  // The factor comes from the first pair non-zero in both.
  ConicData p, q;
  p.kind = q.kind = 3;
  // Slot 2 gives the factor 3 / 1 = 3 and slot 5 agrees with 6 = 3 * 2; the 1e-9 facing a zero has
  // to be tolerated.
  double pc[6] = {0, 0, 3, 0, 0, 6}, qc[6] = {1e-9, 0, 1, 0, 0, 2};
  std::copy(pc, pc + 6, p.coefficients);
  std::copy(qc, qc + 6, q.coefficients);
  EXPECT_TRUE(COCCGeom3D::IsSameConic(p, q));

  ConicData target;
  COCCGeom3D::AssignConicData(target, a);
  EXPECT_EQ(target.kind, 3);
  ASSERT_TRUE(target.conicMatrix);
  EXPECT_NE(target.conicMatrix.get(), a.conicMatrix.get());
  EXPECT_DOUBLE_EQ((*target.conicMatrix)(3, 3), (*a.conicMatrix)(3, 3));
  // Assigning an empty conic must drop the matrices already held, or target would keep some that
  // no longer match it.
  COCCGeom3D::AssignConicData(target, ConicData());
  EXPECT_FALSE(target.conicMatrix);
  EXPECT_FALSE(target.secondOrderMatrix);
}

TEST(Geom3DConics, CurvesInTheirPlane) {
  COCCGeom3D g(kDefaults);
  ConicData r;
  Handle(Geom_Circle) circle = new Geom_Circle(gp_Ax2(gp_Pnt(3, 4, 5), gp_Dir(1, 1, 1)), 7);
  ASSERT_EQ(g.FitConicToCurve(circle, r), 1);
  EXPECT_EQ(r.kind, 2);
  EXPECT_EQ(r.inPlane, 1);
  EXPECT_TRUE(r.planeNormal.IsParallel(gp_Dir(1, 1, 1), 1e-6));

  ConicData e;
  Handle(Geom_Ellipse) ellipse = new Geom_Ellipse(gp_Ax2(gp_Pnt(0, 0, 2), gp_Dir(0, 0, 1)), 8, 3);
  ASSERT_EQ(g.FitConicToCurve(ellipse, e), 1);
  EXPECT_EQ(e.kind, 3);

  TColgp_Array1OfPnt pts(1, 30);
  for (int i = 1; i <= 30; ++i) {
    double t = (i - 1) * 0.3;
    // A helix: z rises by 2 per radian on a radius of 5, so no plane holds the curve and the fit
    // returns 0.
    pts(i) = gp_Pnt(5 * std::cos(t), 5 * std::sin(t), 2 * t);
  }
  ConicData h;
  EXPECT_EQ(g.FitConicToCurve(Handle(Geom_Curve)(GeomAPI_PointsToBSpline(pts).Curve()), h), 0);
  EXPECT_EQ(h.kind, 0);
  EXPECT_EQ(g.FitConicToCurve(Handle(Geom_Curve)(), h), 0);
}

// Yields the first solid inside a compound such as a boolean result, or a null shape when there is
// none.
TopoDS_Shape SolidOf(const TopoDS_Shape& s) {
  TopExp_Explorer ex(s, TopAbs_SOLID);
  return ex.More() ? ex.Current() : TopoDS_Shape();
}

TEST(Geom3DQuadContact, SidesOnTheSolid) {
  COCCGeom3D g(kDefaults);
  TColgp_SequenceOfPnt out;
  TopoDS_Shape box = fixtures::Box(10, 10, 10);
  // Standing on the top face with one side.
  EXPECT_EQ(g.FindQuadSidesOnShape(box, out, {2, 5, 10}, {8, 5, 10}, {8, 5, 15}, {2, 5, 15}), 1);
  ASSERT_EQ(out.Length(), 4);
  EXPECT_TRUE(out(1).IsEqual(gp_Pnt(2, 5, 10), 0));
  // The same quad entered from another corner: the touching side is still written first.
  EXPECT_EQ(g.FindQuadSidesOnShape(box, out, {8, 5, 15}, {2, 5, 15}, {2, 5, 10}, {8, 5, 10}), 1);
  EXPECT_TRUE(out(1).IsEqual(gp_Pnt(2, 5, 10), 0));

  // Across a slot: two opposite sides.
  TopoDS_Shape slot = SolidOf(fixtures::BoxWithPocket(30, 10, 10, 10, -1, 20, 11, 5));
  EXPECT_EQ(g.FindQuadSidesOnShape(slot, out, {10, 2, 7.5}, {20, 2, 7.5}, {20, 8, 7.5}, {10, 8, 7.5}), 2);
  EXPECT_EQ(out.Length(), 8);

  // In an inner corner: two neighbouring sides.
  TopoDS_Shape ell =
      SolidOf(BRepAlgoAPI_Fuse(fixtures::Box(20, 10, 10), fixtures::Box(10, 10, 10, gp_Pnt(0, 10, 0))).Shape());
  // Both touching sides are written, 2 * 4 = 8 points, although the result is 0, so a caller must
  // not take 0 for an empty output.
  EXPECT_EQ(g.FindQuadSidesOnShape(ell, out, {10, 10, 5}, {15, 10, 5}, {15, 15, 5}, {10, 15, 5}), 0);
  EXPECT_EQ(out.Length(), 8);

  EXPECT_EQ(g.FindQuadSidesOnShape(box, out, {20, 0, 0}, {25, 0, 0}, {25, 5, 0}, {20, 5, 0}), 0);
  EXPECT_EQ(out.Length(), 0);
  EXPECT_EQ(g.FindQuadSidesOnShape(TopoDS_Shape(), out, {20, 0, 0}, {25, 0, 0}, {25, 5, 0}, {20, 5, 0}), 0);
}

Bnd_Box BoxOf(const TopoDS_Shape& s) {
  Bnd_Box b;
  // Triangulation and shape tolerance stay out of the box, since tolerance padding would spoil the
  // 1e-6 comparisons of the tests below.
  BRepBndLib::AddOptimal(s, b, Standard_False, Standard_False);
  return b;
}

TEST(Geom3DToolBodies, DrillBodies) {
  COCCGeom3D g(kDefaults);
  TopoDS_Shape bottom, top;
  EXPECT_TRUE(g.MakeCylinderBody({0, 0, 0}, {0, 0, 1}, 5, 200, 0.01, -5, &bottom, &top).IsNull());
  // The 0.01 moves the body along its axis without shortening it: z runs from 0.01 to 200.01 and
  // the volume stays pi * 25 * 200.
  TopoDS_Shape body = g.MakeCylinderBody({0, 0, 0}, {0, 0, 1}, 5, 200, 0.01, 0, &bottom, &top);
  ASSERT_FALSE(body.IsNull());
  EXPECT_NEAR(g.GetVolume(body), M_PI * 25 * 200, 1e-3);
  Bnd_Box b = BoxOf(body);
  EXPECT_NEAR(b.CornerMin().Z(), 0.01, 1e-6);
  EXPECT_NEAR(b.CornerMax().Z(), 200.01, 1e-6);
  EXPECT_NEAR(g.GetCentreOfMass(bottom, 1).Z(), 0.01, 1e-9);
  EXPECT_NEAR(g.GetCentreOfMass(top, 1).Z(), 200.01, 1e-9);
  // A length of 0 still gives a body but no top face, so the top set by the previous call has to
  // be cleared.
  TopoDS_Shape unbounded = g.MakeCylinderBody({0, 0, 0}, {0, 0, 1}, 5, 0, 0, 0, &bottom, &top);
  EXPECT_FALSE(unbounded.IsNull());
  EXPECT_TRUE(top.IsNull());
}

TEST(Geom3DToolBodies, RoundedSlotBodies) {
  COCCGeom3D g(kDefaults);
  TopoDS_Shape bottom, top;
  for (double sense : {1.0, -1.0}) {
    SCOPED_TRACE(sense);
    TopoDS_Shape body = g.MakePrismFromPoints(gp_Dir(0, 0, sense), {0, 0, 0}, {100, 0, 0}, {100, 10, 0}, 5, 2,
                                              0, 0, 0, 0, 0, 0, &bottom, &top);
    ASSERT_FALSE(body.IsNull());
    Bnd_Box b = BoxOf(body);
    EXPECT_NEAR(b.CornerMin().X(), -2, 1e-6);
    EXPECT_NEAR(b.CornerMax().X(), 102, 1e-6);
    EXPECT_NEAR(b.CornerMin().Y(), 0, 1e-6);
    // 2 + 10 + 2 = 14, counted from the line through the first two points, whereas X grows by 2
    // beyond both ends.
    EXPECT_NEAR(b.CornerMax().Y(), 14, 1e-6);
    EXPECT_NEAR(sense > 0 ? b.CornerMin().Z() : b.CornerMax().Z(), 0, 1e-6);
    EXPECT_NEAR(sense > 0 ? b.CornerMax().Z() : b.CornerMin().Z(), 5 * sense, 1e-6);
    // The 100 by 10 rectangle widened by the radius 2: 1000, plus 2 * 220 along the sides, plus 4
    // pi for the rounded corners, times the depth 5. The sign of a volume follows the orientation
    // of the shape, hence fabs.
    EXPECT_NEAR(std::fabs(g.GetVolume(body)), 5 * (1000 + 4 * 110 + 4 * M_PI), 1e-3);
    EXPECT_NEAR(g.GetCentreOfMass(top, 1).Z(), 5 * sense, 1e-9);
  }
  // Inputs that must be refused. The second moves the third point by 10 * tan(0.1 degrees), about
  // 0.017, so even a tenth of a degree off square is too much.
  struct Bad {
    const char* name;
    gp_Dir dir;
    gp_Pnt p2;
    double radius;
  } bad[] = {{"collinear", {0, 0, 1}, {200, 0, 0}, 2},
             {"90.1 degrees", {0, 0, 1}, {100 - 10 * std::tan(0.1 * M_PI / 180), 10, 0}, 2},
             {"tilted direction", {0, 1, 1}, {100, 10, 0}, 2},
             {"no radius", {0, 0, 1}, {100, 10, 0}, 0}};
  for (const Bad& c : bad)
    EXPECT_TRUE(g.MakePrismFromPoints(c.dir, {0, 0, 0}, {100, 0, 0}, c.p2, 5, c.radius, 0, 0, 0, 0, 0, 0, &bottom,
                                      &top)
                    .IsNull())
        << c.name;
  EXPECT_TRUE(bottom.IsNull());
}

}  // namespace
