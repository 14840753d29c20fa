// Projections, arc recognition, intersections and trimming, relations and probes.
#include "geom3d/occ_geom3d.h"
#include "geom3d_fixtures.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomConvert.hxx>
#include <BRep_Builder.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Exercises the curve side of COCCGeom3D, from single curves to edges and then to whole solids.
// The first tests project points and recognise lines and circular arcs in B-splines, analytic
// curves and point lists. The next ones intersect curves and trim edges on copies, so that the
// edges passed in keep their ranges. The last ones check how edges and faces touch or link into
// chains, and probe a solid with edges and straight lines. Results come back as integer codes with
// separate outputs, and the tests fix both, including the values left after a failure.
const geom3d::Geom3DSettings kDefaults{};

// The parameter range comes back through f and l. Several tests ignore the curve and use l - f as
// the length, which holds for lines because their parameter is the distance along them.
Handle(Geom_Curve) CurveOf(const TopoDS_Edge& e, double& f, double& l) {
  return BRep_Tool::Curve(e, f, l);
}

TEST(Geom3DProjection, PointOnCurveRangesAndEnds) {
  COCCGeom3D g(kDefaults);
  Handle(Geom_Line) line = new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0));
  double t, dist;
  gp_Pnt q;
  // The range is given as 2 to 1, high end first, and the foot at 1.5 is still found. The next
  // call has a range of no length, fails and sets t to -1.
  ASSERT_TRUE(g.ProjectPointOnCurve(t, line, gp_Pnt(1.5, 0.00004, 0), q, &dist, 0, 2, 1));
  EXPECT_NEAR(t, 1.5, 1e-9);
  EXPECT_EQ(dist, 0.0);  // below 4 decimals is exactly 0
  EXPECT_FALSE(g.ProjectPointOnCurve(t, line, gp_Pnt(1, 0, 0), q, &dist, 0, 1, 1));
  EXPECT_EQ(t, -1);
  // The undefined point is a marker value and must be refused, not projected as if it were a
  // position.
  EXPECT_FALSE(g.ProjectPointOnCurve(t, line, COCCGeom3D::UndefinedPoint(), q, &dist, 3, 0, 1));
  // No perpendicular foot inside the range of an arc: the end within 10^-3 is taken.
  Handle(Geom_Circle) circle = new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 1);
  // The foot of this point lies at an angle of about -0.0004, just before the range starts at 0.
  // Its distance to the end is sqrt(0.0002² + 0.0004²), about 0.00045, which is below 0.001.
  gp_Pnt nearEnd = circle->Value(0).Translated(gp_Vec(0.0002, -0.0004, 0));
  EXPECT_TRUE(g.ProjectPointOnCurve(t, circle, nearEnd, q, &dist, 3, 0, M_PI / 2));
  EXPECT_FALSE(g.ProjectPointOnCurve(t, Handle(Geom_Curve)(), nearEnd, q, &dist, 3, 0, 1));
  EXPECT_FALSE(g.ProjectPointOnEdge(gp_Pnt(), &dist, TopoDS_Edge()));
  EXPECT_TRUE(g.ProjectPointOnEdge(gp_Pnt(5, 1, 0), &dist,
                                   fixtures::Segment(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0))));
  EXPECT_NEAR(dist, 1, 1e-9);
}

TEST(Geom3DProjection, SegmentContactsAndCurvePlane) {
  COCCGeom3D g(kDefaults);
  Handle(Geom_Line) x = new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0));
  Handle(Geom_Line) y = new Geom_Line(gp_Pnt(10, 0, 0), gp_Dir(0, 1, 0));
  double t1, t2;
  int n;
  // The X line ends at (10, 0, 0) where the Y line begins, so one touching end counts as a
  // contact, at 10 on the first and 0 on the second.
  ASSERT_TRUE(g.GetCurveSegmentsContact(t2, n, x, y, t1, 0, 10, 0, 5));
  EXPECT_EQ(n, 1);
  EXPECT_NEAR(t1, 10, 1e-9);
  EXPECT_NEAR(t2, 0, 1e-9);
  Handle(Geom_Line) x2 = new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0));
  // Both lines are the X axis and share the stretch from 5 to 10; the overlap is reported as two
  // contacts.
  ASSERT_TRUE(g.GetCurveSegmentsContact(t2, n, x, x2, t1, 0, 10, 5, 15));
  EXPECT_EQ(n, 2);
  // The lines still cross at (10, 0, 0), but that point is outside both ranges.
  EXPECT_FALSE(g.GetCurveSegmentsContact(t2, n, x, y, t1, 0, 5, 3, 5));

  Handle(Geom_Plane) plane;
  // A straight piece lies in endlessly many planes, so there is no single plane to return.
  EXPECT_TRUE(g.GetCurvePlane(nullptr, plane, new Geom_TrimmedCurve(x, 0, 10), nullptr).IsNull());
  // A planar S-curve: two half circles bending both ways.
  TColgp_Array1OfPnt pts(1, 9);
  // The points follow a sine at height z = 2. Its argument runs from 0.8 to 7.2 and passes pi and
  // 2 pi, so the bend changes sign, and a plane taken from one local bend direction could come out
  // flipped.
  for (int i = 1; i <= 9; ++i) pts(i) = gp_Pnt(i, std::sin(i * 0.8), 2);
  Handle(Geom_BSplineCurve) s = GeomAPI_PointsToBSpline(pts).Curve();
  ASSERT_FALSE(g.GetCurvePlane(nullptr, plane, s, nullptr).IsNull());
  EXPECT_TRUE(plane->Pln().Axis().Direction().IsParallel(gp_Dir(0, 0, 1), 1e-6));
  TColgp_Array1OfPnt helix(1, 20);
  // The points climb 0.3 per step while turning, 5.7 in total, so no plane can hold them.
  for (int i = 1; i <= 20; ++i) helix(i) = gp_Pnt(std::cos(i * 0.5), std::sin(i * 0.5), i * 0.3);
  EXPECT_TRUE(g.GetCurvePlane(nullptr, plane, GeomAPI_PointsToBSpline(helix).Curve(), nullptr).IsNull());
}

TEST(Geom3DArcs, BSplineArcTable) {
  COCCGeom3D g(kDefaults);
  const gp_Ax2 xy(gp_Pnt(1, 2, 0), gp_Dir(0, 0, 1));
  Handle(Geom_BSplineCurve) quarter = fixtures::BSplineArc(xy, 10, 0, M_PI / 2);

  gp_Dir axis(0, 0, 1);
  CurveArcResult r;
  double f = quarter->FirstParameter(), l = quarter->LastParameter();
  // Code 2 stands for a circular arc and 1 for a line. The result range is in angles on the new
  // circle, not in the parameters of the B-spline.
  ASSERT_EQ(g.GetBSplineArc(quarter, axis, r, &f, &l, true, true, 0.001), 2);
  Handle(Geom_Circle) c = Handle(Geom_Circle)::DownCast(r.curve);
  ASSERT_FALSE(c.IsNull());
  EXPECT_NEAR(c->Radius(), 10, 1e-9);
  EXPECT_NEAR(r.last - r.first, M_PI / 2, 1e-6);
  EXPECT_TRUE(r.sameSense);
  EXPECT_TRUE(c->Value(r.first).IsEqual(quarter->Value(f), 1e-4));

  gp_Dir down(0, 0, -1);
  // The quarter turns anticlockwise about +Z. Seen about -Z it runs the other way, which shows in
  // sameSense, while the sweep stays positive.
  ASSERT_EQ(g.GetBSplineArc(quarter, down, r, &f, &l, true, true, 0.001), 2);
  EXPECT_FALSE(r.sameSense);
  EXPECT_NEAR(r.last - r.first, M_PI / 2, 1e-6);

  // Without a range and without an axis.
  gp_Dir found(1, 0, 0);
  // With the axis flag false the direction is an output, so the wrong start value X must be
  // replaced. Null range pointers mean the whole curve.
  EXPECT_EQ(g.GetBSplineArc(quarter, found, r, nullptr, nullptr, false, true, 0.001), 2);
  EXPECT_TRUE(found.IsParallel(gp_Dir(0, 0, 1), 1e-6));

  // This arc is a true circle but its axis is 30 degrees off Z. The answer is 100 with no curve,
  // which differs from the codes for shapes that are no arc at all.
  gp_Ax2 tilted(gp_Pnt(0, 0, 0), gp_Dir(0, std::sin(M_PI / 6), std::cos(M_PI / 6)));
  EXPECT_EQ(g.GetBSplineArc(fixtures::BSplineArc(tilted, 10, 0, M_PI / 2), axis, r, nullptr, nullptr,
                            true, true, 0.001),
            100);
  EXPECT_TRUE(r.curve.IsNull());

  Handle(Geom_BSplineCurve) straight = fixtures::StraightBSpline(gp_Pnt(0, 0, 0), gp_Pnt(10, 5, 0));
  EXPECT_EQ(g.GetBSplineArc(straight, axis, r, nullptr, nullptr, true, true, 0.001), 1);
  EXPECT_LE(r.first, r.last);
  // The range of a line is its length, here sqrt(125), about 11.18.
  EXPECT_NEAR(r.last - r.first, std::hypot(10, 5), 1e-6);

  // An analytic circle is refused here because the method takes B-splines; GetCurveArc is the one
  // that accepts both.
  EXPECT_EQ(g.GetBSplineArc(new Geom_Circle(xy, 1), axis, r, nullptr, nullptr, true, true, 0.001), -1000);
  EXPECT_EQ(g.GetBSplineArc(Handle(Geom_Curve)(), axis, r, nullptr, nullptr, true, true, 0.001), -1000);

  // Along this piece the radius of curvature goes from about 2.5 near the start to 80 at the top,
  // so no single circle fits. Either rejection code is accepted.
  Handle(Geom_BSplineCurve) ellipse = GeomConvert::CurveToBSplineCurve(
      new Geom_TrimmedCurve(new Geom_Ellipse(xy, 20, 5), 0.2, 2.5));
  int code = g.GetBSplineArc(ellipse, axis, r, nullptr, nullptr, true, true, 0.001);
  EXPECT_TRUE(code == 0 || code == -2) << code;

  // Polynomial circle: accepted without strict radii, refused with them.
  Handle(Geom_BSplineCurve) poly = fixtures::PolynomialArc(xy, 10, 0, M_PI / 2);
  // The flag before the tolerance is the strict radii switch, and it is off here, unlike in the
  // calls above.
  EXPECT_EQ(g.GetBSplineArc(poly, axis, r, nullptr, nullptr, true, false, 0.001), 2);
}

TEST(Geom3DArcs, CurveArcTable) {
  COCCGeom3D g(kDefaults);
  const gp_Ax2 xy(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
  Handle(Geom_Circle) circle = new Geom_Circle(xy, 5);
  double f = 0, l = M_PI / 2;
  gp_Dir n(1, 0, 0);
  CurveArcResult r;
  // As with the B-splines, the flag false makes n an output. Its sign is left open, so the next
  // call takes n reversed instead of a fixed direction.
  ASSERT_EQ(g.GetCurveArc(circle, n, r, &f, &l, false, 0.001), 2);
  EXPECT_TRUE(n.IsParallel(gp_Dir(0, 0, 1), 1e-6));
  EXPECT_TRUE(r.sameSense);
  EXPECT_NEAR(r.last - r.first, M_PI / 2, 1e-6);

  gp_Dir given = n.Reversed();
  ASSERT_EQ(g.GetCurveArc(circle, given, r, &f, &l, true, 0.001), 2);
  EXPECT_FALSE(r.sameSense);

  gp_Dir nz(0, 0, 1);
  EXPECT_EQ(g.GetCurveArc(new Geom_Ellipse(xy, 20, 5), nz, r, &f, &l, true, 0.001), -2);
  // The line runs along the given normal, which makes no difference: a straight curve is 1
  // whatever the axis.
  EXPECT_EQ(g.GetCurveArc(fixtures::StraightBSpline(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 7)), nz, r,
                          nullptr, nullptr, false, 0.001),
            1);
  EXPECT_LE(r.first, r.last);
  // A tilt of 0.002 radians, about 0.11 degrees, is already enough for 100 when 0.001 is passed.
  gp_Ax2 slightly(gp_Pnt(0, 0, 0), gp_Dir(0, std::sin(0.002), std::cos(0.002)));
  EXPECT_EQ(g.GetCurveArc(new Geom_Circle(slightly, 5), nz, r, &f, &l, true, 0.001), 100);
  EXPECT_EQ(g.GetCurveArc(Handle(Geom_Curve)(), nz, r, nullptr, nullptr, true, 0.001), -1000);

  // A B-spline circle given as an imported edge.
  Handle(Geom_BSplineCurve) arc = fixtures::BSplineArc(xy, 3, 0.3, 2.0);
  ASSERT_EQ(g.GetCurveArc(arc, nz, r, nullptr, nullptr, true, 0.001), 2);
  EXPECT_NEAR(Handle(Geom_Circle)::DownCast(r.curve)->Radius(), 3, 1e-9);

  // Full circle: ends coincide.
  double f0 = 0, l0 = 2 * M_PI;
  // Start and end are the same point, so the end points alone could not tell a full circle from an
  // empty arc.
  ASSERT_EQ(g.GetCurveArc(circle, nz, r, &f0, &l0, true, 0.001), 2);
}

TEST(Geom3DArcs, PointSequences) {
  COCCGeom3D g(kDefaults);
  TColgp_SequenceOfPnt pts;
  // A polyline with two slight corners: two of 300 triples bend.
  for (int i = 0; i < 302; ++i) pts.Append(gp_Pnt(i, i <= 100 ? 0 : i <= 200 ? 0.01 * (i - 100) : 1, 0));
  // The 302 points form 300 neighbouring triples. Just the ones centred on points 100 and 200
  // bend, so 298 are straight, although the far part lies 1 off the first line.
  CurveArcResult r;
  // Nearly every triple straight: a line even though a few bend.
  EXPECT_EQ(g.GetPointSequenceArc(pts, gp_Dir(0, 0, 1), r, 0.001), 1);

  // A closed circle of points finds its centre.
  TColgp_SequenceOfPnt ring;
  // Steps of 15 degrees with i up to 24 repeat the first point at the end, which closes the ring.
  for (int i = 0; i <= 24; ++i) ring.Append(gp_Pnt(4 + 2 * std::cos(i * M_PI / 12), 2 * std::sin(i * M_PI / 12), 0));
  ASSERT_EQ(g.GetPointSequenceArc(ring, gp_Dir(0, 0, 1), r, 0.001), 2);
  Handle(Geom_Circle) c = Handle(Geom_Circle)::DownCast(r.curve);
  EXPECT_TRUE(c->Location().IsEqual(gp_Pnt(4, 0, 0), 1e-3));
  EXPECT_NEAR(c->Radius(), 2, 1e-3);
  // An empty list gives 0, not the -1000 that a null curve gives.
  EXPECT_EQ(g.GetPointSequenceArc(TColgp_SequenceOfPnt(), gp_Dir(0, 0, 1), r, 0.001), 0);
}

TEST(Geom3DTrimming, CrossingSegmentsAreTrimmedOnCopies) {
  COCCGeom3D g(kDefaults);
  // The edges cross at (10, 0, 0). The first keeps its part from 0 to 10 and loses the 2 units
  // beyond the crossing.
  TopoDS_Edge a = fixtures::Segment(gp_Pnt(0, 0, 0), gp_Pnt(12, 0, 0));
  TopoDS_Edge b = fixtures::Segment(gp_Pnt(10, -3, 0), gp_Pnt(10, 5, 0));
  TopoDS_Edge ao, bo;
  EXPECT_EQ(g.TrimEdgePairAtIntersection(a, b, ao, bo, TopoDS_Edge(), TopoDS_Edge()), 3);
  ASSERT_FALSE(ao.IsNull());
  ASSERT_FALSE(bo.IsNull());
  double f, l;
  Handle(Geom_Curve) ca = CurveOf(ao, f, l);
  EXPECT_TRUE(ca->Value(l).IsEqual(gp_Pnt(10, 0, 0), 1e-7));
  // The caller's edges keep their ranges.
  CurveOf(a, f, l);
  // Copies of a TopoDS_Edge share their geometry, so changing the range in place would alter every
  // shape that uses the edge.
  EXPECT_NEAR(l - f, 12, 1e-9);
  CurveOf(b, f, l);
  EXPECT_NEAR(l - f, 8, 1e-9);

  // One segment ending on the other's interior: only the other is copied.
  TopoDS_Edge c = fixtures::Segment(gp_Pnt(10, 0, 0), gp_Pnt(10, 5, 0));
  EXPECT_EQ(g.TrimEdgePairAtIntersection(a, c, ao, bo, TopoDS_Edge(), TopoDS_Edge()), 3);
  EXPECT_FALSE(ao.IsNull());
  // The code is 3 here as well, so it does not tell which edge changed; a null output does. bo
  // still held the earlier result, which shows that the call clears it.
  EXPECT_TRUE(bo.IsNull());

  TopoDS_Edge par = fixtures::Segment(gp_Pnt(0, 1, 0), gp_Pnt(12, 1, 0));
  EXPECT_EQ(g.TrimEdgePairAtIntersection(a, par, ao, bo, TopoDS_Edge(), TopoDS_Edge()), 0);
  EXPECT_EQ(g.TrimEdgePairAtIntersection(TopoDS_Edge(), par, ao, bo, TopoDS_Edge(), TopoDS_Edge()), -1000);
}

TEST(Geom3DTrimming, PeriodicCurveNearSeamAndDuplicates) {
  COCCGeom3D g(kDefaults);
  Handle(Geom_Circle) circle = new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 5);
  Handle(Geom_Line) line = new Geom_Line(gp_Pnt(5, -10, 0), gp_Dir(0, 1, 0));  // tangent at the seam
  // At x = 4 the line meets the radius 5 circle at y = -3 and 3, that is at angles of about
  // -0.6435 and 0.6435. Both lie inside the arc, one on each side of the seam.
  Handle(Geom_Line) chord = new Geom_Line(gp_Pnt(4, -10, 0), gp_Dir(0, 1, 0));
  std::vector<double> v1, v2;
  // The arc runs across the seam: [-0.7, 0.7] is brought into the period.
  int n = g.IntersectCurves(circle, chord, -0.7, 0.7, 0, 20, v1, v2);
  EXPECT_EQ(n, 2);
  n = g.IntersectCurves(circle, line, 0, 2 * M_PI, 0, 20, v1, v2);
  // The touching point (5, 0, 0) is at angle 0 and also at 2 pi, both ends of the range, and must
  // be counted once.
  EXPECT_EQ(n, 1);
}

TEST(Geom3DTrimming, BetweenNeighboursAndConsecutive) {
  COCCGeom3D g(kDefaults);
  // The neighbours cross at x = 2 and x = 15, so the middle part of 13 remains.
  TopoDS_Edge m = fixtures::Segment(gp_Pnt(0, 0, 0), gp_Pnt(20, 0, 0));
  TopoDS_Edge p = fixtures::Segment(gp_Pnt(2, -3, 0), gp_Pnt(2, 3, 0));
  TopoDS_Edge n = fixtures::Segment(gp_Pnt(15, -3, 0), gp_Pnt(15, 3, 0));
  TopoDS_Edge mo, po, no;
  int r = g.TrimEdgeBetweenNeighbours(m, p, n, mo, po, no, TopoDS_Edge(), TopoDS_Edge());
  EXPECT_EQ(r, 3);
  ASSERT_FALSE(mo.IsNull());
  double f, l;
  Handle(Geom_Curve) c = CurveOf(mo, f, l);
  // The absolute value leaves open which way the trimmed copy runs.
  EXPECT_NEAR(std::fabs(c->Value(f).X() - c->Value(l).X()), 13, 1e-7);
  EXPECT_EQ(g.TrimEdgeBetweenNeighbours(TopoDS_Edge(), p, n, mo, po, no, TopoDS_Edge(), TopoDS_Edge()), -1000);
  // A missing middle edge and two missing neighbours have different codes, -1000 and -2000.
  EXPECT_EQ(g.TrimEdgeBetweenNeighbours(m, TopoDS_Edge(), TopoDS_Edge(), mo, po, no, TopoDS_Edge(), TopoDS_Edge()), -2000);

  TopTools_SequenceOfShape seq, out;
  seq.Append(fixtures::Segment(gp_Pnt(0, 0, 0), gp_Pnt(12, 0, 0)));
  g.TrimConsecutiveEdges(out, seq);
  ASSERT_EQ(out.Length(), 1);
  // A single edge has no neighbour to be cut by, so it is passed on as the same edge, not as a
  // copy.
  EXPECT_TRUE(out(1).IsSame(seq(1)));
  seq.Append(fixtures::Segment(gp_Pnt(10, -2, 0), gp_Pnt(10, 6, 0)));
  g.TrimConsecutiveEdges(out, seq);
  // The list still held one edge from the first call; a length of 2 shows that it is refilled and
  // not added to.
  ASSERT_EQ(out.Length(), 2);
  CurveOf(TopoDS::Edge(out(1)), f, l);
  EXPECT_NEAR(l - f, 10, 1e-7);
  CurveOf(TopoDS::Edge(seq(1)), f, l);
  EXPECT_NEAR(l - f, 12, 1e-9);  // input untouched

  TColgp_SequenceOfPnt pts;
  Handle(Geom_Line) x = new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0));
  Handle(Geom_Line) y = new Geom_Line(gp_Pnt(3, 0, 0), gp_Dir(0, 1, 0));
  // No ranges are given, so the unbounded lines are intersected, here at (3, 0, 0).
  EXPECT_EQ(g.GetCurveIntersectionPoints(x, y, nullptr, pts, true), 1);
  EXPECT_EQ(g.GetCurveIntersectionPoints(x, Handle(Geom_Curve)(), nullptr, pts, true), -1);
}

TEST(Geom3DTrimming, CopyEdgeIsIndependent) {
  TopoDS_Edge e = fixtures::Segment(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0));
  TopoDS_Edge c = COCCGeom3D::CopyEdge(e);
  ASSERT_FALSE(c.IsNull());
  EXPECT_FALSE(c.IsSame(e));
  // Narrowing the copy to [2, 3] would also shorten e if the two still shared their underlying
  // edge.
  BRep_Builder().Range(c, 2, 3);
  double f, l;
  BRep_Tool::Curve(e, f, l);
  EXPECT_NEAR(l - f, 10, 1e-9);
  EXPECT_TRUE(COCCGeom3D::CopyEdge(TopoDS_Edge()).IsNull());
  EXPECT_FALSE(COCCGeom3D::CopyEdge(e, true).IsNull());
}

TEST(Geom3DRelations, CommonEdgesVerticesAndChains) {
  COCCGeom3D g(kDefaults);
  std::vector<TopoDS_Face> faces = fixtures::Faces(fixtures::Box(10, 10, 10));
  TopoDS_Edge common;
  // Opposite faces of a box have no edge in common, neighbouring ones have one.
  EXPECT_FALSE(COCCGeom3D::GetCommonEdge(faces[0], faces[1], common));  // -X and +X
  EXPECT_TRUE(COCCGeom3D::GetCommonEdge(faces[0], faces[2], common));

  TopoDS_Edge a = fixtures::Segment(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0));
  // The gaps of 0.005 and 0.02 lie on either side of the distance at which two ends still count as
  // the same vertex.
  TopoDS_Edge near = fixtures::Segment(gp_Pnt(10.005, 0, 0), gp_Pnt(10, 10, 0));
  TopoDS_Edge far = fixtures::Segment(gp_Pnt(10.02, 0, 0), gp_Pnt(10, 10, 0));
  TopoDS_Vertex v;
  EXPECT_EQ(g.GetCommonVertex(a, near, v), 1);
  EXPECT_EQ(g.GetCommonVertex(a, far, v), 0);
  // The value 1000 means the very same edge. The segment in the next call is built separately in
  // the opposite direction, so it scores 2 touching ends instead.
  EXPECT_EQ(g.CountTouchingEnds(a, a, 0.001), 1000);
  EXPECT_EQ(g.CountTouchingEnds(a, fixtures::Segment(gp_Pnt(10, 0, 0), gp_Pnt(0, 0, 0)), 0.001), 2);
  EXPECT_EQ(g.CountTouchingEnds(TopoDS_Edge(), a, 0.001), -1);

  TopTools_ListOfShape chain;
  // An empty chain takes any face as its next link, and a face that is already in the chain gives
  // 1000.
  EXPECT_EQ(g.GetChainLinkByEdge(chain, faces[2]), 1);
  chain.Append(faces[0]);
  chain.Append(faces[2]);
  EXPECT_EQ(g.GetChainLinkByEdge(chain, faces[2]), 1000);
  EXPECT_EQ(g.GetChainLinkByEdge(chain, faces[1]), 1);   // +X touches -Y (last)
  TopTools_ListOfShape edges;
  edges.Append(a);
  edges.Append(near);
  EXPECT_EQ(g.GetChainLinkByVertex(near, edges), 1000);
  // This edge ends at the origin, where the first edge begins. It would go before the head of the
  // chain, hence -1, where a link at the tail gives 1.
  EXPECT_EQ(g.GetChainLinkByVertex(fixtures::Segment(gp_Pnt(-5, 0, 0), gp_Pnt(0, 0, 0)), edges), -1);
}

// A bar along X; section edges lie in the plane x = 50.
class EdgeSidesTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so no test sees a solver or bar left
  // over from another.
  COCCGeom3D g{kDefaults};
  TopoDS_Shape bar = fixtures::Box(100, 10, 10);
};

TEST_F(EdgeSidesTest, BoundaryInteriorAndOutsideEdges) {
  struct Case { gp_Pnt a, b; int code; } cases[] = {
      {gp_Pnt(50, 0, 0), gp_Pnt(50, 10, 0), 1},     // bottom boundary
      {gp_Pnt(50, 0, 5), gp_Pnt(50, 10, 5), 0},     // through the material
      {gp_Pnt(50, 0, 20), gp_Pnt(50, 10, 20), -100},  // outside
      {gp_Pnt(0, 5, 5), gp_Pnt(100, 5, 5), 0},      // along X: no sample counts
  };
  for (const Case& c : cases) {
    int ra, rb, rs;
    // Code 1 means the edge lies on the boundary of the bar, 0 inside the material and -100
    // outside.
    EXPECT_EQ(g.ClassifyEdgeSides(fixtures::Segment(c.a, c.b), bar, &ra, &rb, &rs), c.code);
  }
  int ra, rb, rs;
  EXPECT_EQ(g.ClassifyEdgeSides(fixtures::Segment(gp_Pnt(50, 0, 0), gp_Pnt(50, 10, 0)), bar, &ra, &rb, &rs), 1);
  EXPECT_EQ(rs, 3);
  // Which side is called a and which b is left open, so the test accepts the value 3 on either.
  EXPECT_TRUE(ra == 3 || rb == 3);
  EXPECT_EQ(g.ClassifyEdgeSides(TopoDS_Edge(), bar), -2);
  // A null shape gives -1 and writes the same value to the output that was passed, so the variable
  // is not left unset.
  EXPECT_EQ(g.ClassifyEdgeSides(fixtures::Segment(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)), TopoDS_Shape(), &ra), -1);
  EXPECT_EQ(ra, -1);
}

TEST_F(EdgeSidesTest, SmoothBSplineEdgesAreProbed) {
  Handle(Geom_BSplineCurve) cubic = fixtures::StraightBSpline(gp_Pnt(50, 0, 0), gp_Pnt(50, 10, 0));
  // This keeps the case honest: with a less smooth fixture curve the test would no longer cover
  // smooth B-spline edges. The edge itself is the bottom boundary again, so 1 is expected.
  ASSERT_GE(cubic->Continuity(), GeomAbs_C2);
  TopoDS_Edge e = BRepBuilderAPI_MakeEdge(cubic).Edge();
  EXPECT_EQ(g.ClassifyEdgeSides(e, bar), 1);
}

TEST_F(EdgeSidesTest, LineProbes) {
  TColgp_SequenceOfPnt hits;
  EXPECT_EQ(g.IntersectLineWithShape(gp_Dir(1, 0, 0), gp_Pnt(0, 50, 50), bar, hits), 0);
  double d = 0;
  EXPECT_FALSE(g.GetSignedHitDistance(gp_Pnt(0, 50, 50), gp_Dir(1, 0, 0), bar, d));
  // A miss also overwrites the distance, with a large negative marker that must not be used as a
  // length.
  EXPECT_EQ(d, -1000000);
  EXPECT_EQ(g.IntersectLineWithShape(gp_Dir(1, 0, 0), gp_Pnt(0, 5, 5), TopoDS_Shape(), hits), -2);
  // The full line leaves the bar at x = 0 and x = 100, but from x = 50 along +X only the second
  // lies ahead.
  EXPECT_EQ(g.CountLineShapeIntersections(bar, gp_Pnt(50, 5, 5), gp_Dir(1, 0, 0)), 1);
  ASSERT_TRUE(g.GetSignedHitDistance(gp_Pnt(-5, 5, 5), gp_Dir(-1, 0, 0), bar, d));
  // The bar lies behind a probe that starts at x = -5 and looks towards -X, so the distance 5 to
  // its near end is negative.
  EXPECT_NEAR(d, -5, 1e-9);
  TColgp_SequenceOfPnt ahead, behind, origin;
  std::vector<double> ad, bd;
  // The start point lies on the end face at x = 0. That hit is kept apart from the one ahead at x
  // = 100, and both are in the total of 2.
  EXPECT_EQ(g.IntersectLineWithShapeEx(gp_Dir(1, 0, 0), gp_Pnt(0, 5, 5), bar, &ahead, &behind, &origin, &ad, &bd), 2);
  EXPECT_EQ(origin.Length(), 1);
  EXPECT_EQ(ahead.Length(), 1);
  ASSERT_TRUE(g.GetSignedHitDistance(gp_Pnt(0, 5, 5), gp_Dir(1, 0, 0), bar, d));
  // The hit at the start point is the nearest, so the distance is 0 and not 100.
  EXPECT_EQ(d, 0);
  TopoDS_Face top = fixtures::Faces(bar)[5];  // +Z
  // The sign follows the given direction: along the outward normal of the top face it is 1,
  // against it -1, and 0 when there is no shape to probe.
  EXPECT_EQ(g.ProbeFaceMaterialSide(bar, gp_Dir(0, 0, 1), top), 1);
  EXPECT_EQ(g.ProbeFaceMaterialSide(bar, gp_Dir(0, 0, -1), top), -1);
  EXPECT_EQ(g.ProbeFaceMaterialSide(TopoDS_Shape(), gp_Dir(0, 0, 1), top), 0);
}

TEST(Geom3DQueries, ProjectionsAndTransforms) {
  gp_Pnt o(0, 0, 0);
  // The point is about 0.0007 from the origin of the line and comes back unchanged, as the zero
  // tolerance proves. A plain projection would give (0.0005, 0, 0).
  EXPECT_TRUE(COCCGeom3D::ProjectPointOnLine(gp_Pnt(0.0005, 0.0005, 0), o, gp_Dir(1, 0, 0))
                  .IsEqual(gp_Pnt(0.0005, 0.0005, 0), 0));
  EXPECT_TRUE(COCCGeom3D::ProjectPointOnLine(gp_Pnt(3, 4, 0), o, gp_Dir(1, 0, 0)).IsEqual(gp_Pnt(3, 0, 0), 1e-12));
  EXPECT_TRUE(COCCGeom3D::IsPointOnSegment(gp_Pnt(5, 0, 0), o, gp_Pnt(10, 0, 0), 0.001));
  EXPECT_FALSE(COCCGeom3D::IsPointOnSegment(gp_Pnt(10.01, 0, 0), o, gp_Pnt(10, 0, 0), 0.001));
  // This segment is 0.0001 long, shorter than the tolerance. The point is 0.0004 past its end and
  // still counts.
  EXPECT_TRUE(COCCGeom3D::IsPointOnSegment(gp_Pnt(0.0005, 0, 0), o, gp_Pnt(0.0001, 0, 0), 0.001));
  gp_Trsf t;
  t.SetTranslation(gp_Vec(1, 0, 0));
  // Both flags start with the opposite of the expected value, so the checks show that the call
  // sets them.
  bool rot = true, trans = false;
  EXPECT_FALSE(COCCGeom3D::IsIdentityTransform(t, &rot, &trans));
  EXPECT_FALSE(rot);
  EXPECT_TRUE(trans);
  EXPECT_TRUE(COCCGeom3D::IsIdentityTransform(gp_Trsf()));
}

}  // namespace
