// Edges of faces as lines and arcs, wire edges, edge curve classification and comparison.
#include "geom3d/occ_bound_box.h"
#include "geom3d/occ_geom3d.h"
#include "geom3d_fixtures.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Plane.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <GeomAbs_SurfaceType.hxx>
#include <ShapeAnalysis.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks how edges are recognised as lines or arcs, first through the face they belong to and then
// on their own, and how two edges are compared for overlap. Walls and flat faces are used in
// analytic and B-spline form, because imported models often carry the latter. Wire tests make sure
// that edges come back in the orientation their face uses. The last test feeds shapes that exist
// but hold no geometry through many entry points and fixes the failure value of each. Results are
// again integer codes, with CurveArcResult and EdgeCurveInfo carrying the details.
const geom3d::Geom3DSettings kDefaults{};

// The angles are circle parameters and may go past a full turn: 5.5 to 2 pi + 0.5 is an arc across
// the start point.
TopoDS_Edge CircleEdge(double r, double a0, double a1, gp_Pnt c = gp_Pnt(0, 0, 0),
                       gp_Dir n = gp_Dir(0, 0, 1)) {
  Handle(Geom_Circle) circ = new Geom_Circle(gp_Ax2(c, n), r);
  return BRepBuilderAPI_MakeEdge(circ, a0, a1).Edge();
}

// The arc of radius 5 about Z through the points at the three angles, in that order.
TopoDS_Edge ArcThrough(double a0, double am, double a1) {
  // The order of the angles sets the direction. Falling angles such as 0.8, 0.5, 0.2 run clockwise
  // about Z, which gives a circle whose axis points to -Z.
  auto p = [](double a) { return gp_Pnt(5 * std::cos(a), 5 * std::sin(a), 0); };
  return BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(p(a0), p(am), p(a1)).Value()).Edge();
}

TopoDS_Edge BSplineEdge(const Handle(Geom_Curve)& c) { return BRepBuilderAPI_MakeEdge(c).Edge(); }

// The closed rim edge and the seam edge of a hole wall face.
void RimAndSeam(const TopoDS_Face& wall, TopoDS_Edge& rim, TopoDS_Edge& seam) {
  for (TopExp_Explorer ex(wall, TopAbs_EDGE); ex.More(); ex.Next()) {
    const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
    // The seam is the edge that bounds the wall on both sides of its parameter range, which is
    // what IsClosed with a face tests. Of the remaining edges the last one visited is kept, so rim
    // may be either end of the hole.
    if (BRep_Tool::IsClosed(e, wall))
      seam = e;
    else
      rim = e;
  }
}

TEST(Geom3DFaceEdges, HoleRimOnBSplineWallBecomesCircle) {
  COCCGeom3D g(kDefaults);
  TopoDS_Shape solid = fixtures::AsBSpline(fixtures::BoxWithThroughHole(20, 20, 10, 10, 10, 3));
  TopoDS_Face wall;
  for (const TopoDS_Face& f : fixtures::Faces(solid)) {
    double r;
    // The converted wall no longer has a cylinder surface, so it is found by recognition and not
    // by type. The box faces are flat and do not match.
    if (g.GetFaceCylinder(f, &r) == 1) wall = f;
  }
  ASSERT_FALSE(wall.IsNull());
  TopoDS_Edge rim, seam;
  RimAndSeam(wall, rim, seam);
  ASSERT_FALSE(rim.IsNull());
  ASSERT_FALSE(seam.IsNull());

  CurveArcResult r;
  // The axis is given against +Z and the rim is still accepted; an axis along X, as below, gives
  // -2.
  EXPECT_EQ(g.FitEdgeOnFace(gp_Dir(0, 0, -1), wall, rim, r), 2);
  Handle(Geom_Circle) c = Handle(Geom_Circle)::DownCast(r.curve);
  ASSERT_FALSE(c.IsNull());
  EXPECT_NEAR(c->Radius(), 3, 1e-3);
  EXPECT_NEAR(c->Location().X(), 10, 1e-3);
  EXPECT_NEAR(c->Location().Y(), 10, 1e-3);
  EXPECT_NEAR(r.last - r.first, 2 * M_PI, 1e-6);  // the closed rim is the full circle
  EXPECT_TRUE(r.sameSense);
  EXPECT_EQ(g.FitEdgeOnFace(gp_Dir(1, 0, 0), wall, rim, r), -2);  // axis differs

  // A generatrix has no curvature about the axis.
  EXPECT_EQ(g.FitEdgeOnFace(gp_Dir(0, 0, 1), wall, seam, r), -2);
  gp_Dir axis(0, 0, 1);
  double radius = 0;
  // The seam is straight, so with the last flag true there is no arc. With the flag false the call
  // answers with the full turn of the wall, radius 3, even though the edge itself has no
  // curvature.
  EXPECT_FALSE(g.FitEdgeArcOnAxisFace(&axis, wall, seam, r, &radius, true));
  ASSERT_TRUE(g.FitEdgeArcOnAxisFace(&axis, wall, seam, r, &radius, false));
  EXPECT_NEAR(r.last - r.first, 2 * M_PI, 1e-6);
  EXPECT_NEAR(radius, 3, 1e-3);
  // Without an axis the call has to find it from the wall, and the radius output may be left out.
  ASSERT_TRUE(g.FitEdgeArcOnAxisFace(nullptr, wall, rim, r, nullptr, false));
  EXPECT_EQ(r.arcKind, 2);
}

TEST(Geom3DFaceEdges, StraightEdgesOnPlanarFaces) {
  COCCGeom3D g(kDefaults);
  // The top face of a box, as an analytic and as a B-spline face: the B-spline plane is
  // tested with its own normal, so edges along X count as straight too.
  TopoDS_Shape box = fixtures::Box(10, 10, 10);
  for (bool bspline : {false, true}) {
    SCOPED_TRACE(bspline);
    TopoDS_Shape s = bspline ? fixtures::AsBSpline(box) : box;
    TopoDS_Face top;
    for (const TopoDS_Face& f : fixtures::Faces(s)) {
      gp_Pnt c = g.GetCentreOfMass(f, 2);
      // The top face is found by its centre at z = 10, because the conversion may change the order
      // of the faces.
      if (std::fabs(c.Z() - 10) < 1e-6) top = f;
    }
    ASSERT_FALSE(top.IsNull());
    int lines = 0;
    for (TopExp_Explorer ex(top, TopAbs_EDGE); ex.More(); ex.Next()) {
      CurveArcResult r;
      if (g.FitEdgeOnFace(gp_Dir(0, 0, 1), top, TopoDS::Edge(ex.Current()), r) == 1) ++lines;
      EXPECT_EQ(r.arcKind, 1);
    }
    EXPECT_EQ(lines, 4);
    // An edge off the plane is not straight in it; a degenerate one is refused.
    CurveArcResult r;
    // This edge stands upright on the face and leaves its plane, so the code is -1 although the
    // edge is straight.
    EXPECT_EQ(g.FitEdgeOnFace(gp_Dir(0, 0, 1), top,
                              fixtures::Segment(gp_Pnt(0, 0, 10), gp_Pnt(0, 0, 20)), r), -1);
    Handle(Geom_Line) line = new Geom_Line(gp_Pnt(1, 1, 10), gp_Dir(1, 0, 0));
    // At 0.0005 long the edge is too short to have a reliable direction, so the answer is -1000,
    // the same as for a missing face.
    TopoDS_Edge tiny = BRepBuilderAPI_MakeEdge(line, 0, 0.0005).Edge();
    EXPECT_EQ(g.FitEdgeOnFace(gp_Dir(0, 0, 1), top, tiny, r), -1000);
  }
  CurveArcResult r;
  EXPECT_EQ(g.FitEdgeOnFace(gp_Dir(0, 0, 1), TopoDS_Face(), fixtures::Segment({0, 0, 0}, {1, 0, 0}), r),
            -1000);
  EXPECT_FALSE(g.FitEdgeArcOnAxisFace(nullptr, TopoDS_Face(), TopoDS_Edge(), r, nullptr, false));
}

TEST(Geom3DWireEdges, OrderAndFaceEdges) {
  TopoDS_Shape box = fixtures::Box(10, 10, 10);
  TopoDS_Face face = fixtures::Faces(box).front();
  TopoDS_Wire outer = ShapeAnalysis::OuterWire(face);
  TopTools_ListOfShape edges;
  COCCGeom3D::GetWireEdges(outer, edges);
  EXPECT_EQ(edges.Extent(), 4);
  // The list still holds four edges, so this also shows that a null wire empties it.
  COCCGeom3D::GetWireEdges(TopoDS_Wire(), edges);
  EXPECT_TRUE(edges.IsEmpty());

  // A wire of the same edges with flipped orientations comes back with the face's own ones.
  BRepBuilderAPI_MakeWire mw;
  // A reversed edge keeps its vertices, so the wire still connects while each orientation differs
  // from the one in the face.
  for (TopExp_Explorer ex(outer, TopAbs_EDGE); ex.More(); ex.Next()) mw.Add(TopoDS::Edge(ex.Current().Reversed()));
  ASSERT_TRUE(mw.IsDone());
  TopoDS_Wire rebuilt = COCCGeom3D::RebuildWireFromFaceEdges(mw.Wire(), fixtures::EdgeMap(box));
  int own = 0;
  for (TopExp_Explorer ex(rebuilt, TopAbs_EDGE); ex.More(); ex.Next())
    for (TopExp_Explorer ef(face, TopAbs_EDGE); ef.More(); ef.Next())
      if (ex.Current().IsEqual(ef.Current())) ++own;
  // IsEqual compares the orientation as well, where IsSame would not. An edge left flipped would
  // lower the count below 4.
  EXPECT_EQ(own, 4);

  // Edges no face holds stay as they were; an empty wire comes back unchanged.
  TopoDS_Wire loose = fixtures::Polygon({{0, 0, 50}, {5, 0, 50}, {5, 5, 50}});
  TopoDS_Wire same = COCCGeom3D::RebuildWireFromFaceEdges(loose, fixtures::EdgeMap(box));
  TopTools_ListOfShape a, b;
  COCCGeom3D::GetWireEdges(loose, a);
  COCCGeom3D::GetWireEdges(same, b);
  ASSERT_EQ(a.Extent(), b.Extent());
  // The lists are walked side by side, so this checks the order as well as the edges.
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) EXPECT_TRUE(ia->IsSame(*ib));
  EXPECT_TRUE(COCCGeom3D::RebuildWireFromFaceEdges(TopoDS_Wire(), fixtures::EdgeMap(box)).IsNull());
}

TEST(Geom3DEdgeCurves, ClassifyAndSimplify) {
  COCCGeom3D g(kDefaults);
  gp_Ax2 xy(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));

  TopoDS_Edge full = CircleEdge(5, 0, 2 * M_PI);
  EdgeCurveInfo fi = g.GetEdgeCurveInfo(full);
  EXPECT_EQ(fi.kind, 2);
  EXPECT_EQ(fi.approximated, 0);
  EXPECT_EQ(fi.fullCircle, 1);
  TopoDS_Edge out;
  int approx = -1;
  EXPECT_EQ(g.SimplifyEdgeCurve(full, &out, &approx), 2);
  // An edge that is already an analytic circle is handed back as it is, with approx at 0. A
  // converted B-spline sets it to 1.
  EXPECT_TRUE(out.IsSame(full));
  EXPECT_EQ(approx, 0);

  TopoDS_Edge quarter = BSplineEdge(fixtures::BSplineArc(xy, 5, 0, M_PI / 2));
  EdgeCurveInfo qi = g.GetEdgeCurveInfo(quarter);
  EXPECT_EQ(qi.kind, 2);
  EXPECT_EQ(qi.approximated, 1);
  EXPECT_EQ(qi.fullCircle, 0);
  ASSERT_EQ(g.SimplifyEdgeCurve(quarter, &out, &approx), 2);
  EXPECT_EQ(approx, 1);
  double f, l;
  Handle(Geom_Curve) c = BRep_Tool::Curve(out, f, l);
  ASSERT_TRUE(c->IsKind(STANDARD_TYPE(Geom_Circle)));
  gp_Pnt a = c->Value(f), b = c->Value(l);
  // The new circle may run either way, so the two end points are accepted in both orders.
  EXPECT_TRUE((a.Distance(gp_Pnt(5, 0, 0)) < 1e-6 && b.Distance(gp_Pnt(0, 5, 0)) < 1e-6) ||
              (b.Distance(gp_Pnt(5, 0, 0)) < 1e-6 && a.Distance(gp_Pnt(0, 5, 0)) < 1e-6));

  TopoDS_Edge fullSpline = BSplineEdge(fixtures::BSplineArc(xy, 5, 0, 2 * M_PI));
  ASSERT_EQ(g.SimplifyEdgeCurve(fullSpline, &out, &approx), 2);
  c = BRep_Tool::Curve(out, f, l);
  EXPECT_TRUE(c->IsKind(STANDARD_TYPE(Geom_Circle)));
  // For an edge this means one shared vertex at start and end. Two separate vertices at the same
  // place would not count as closed.
  EXPECT_TRUE(BRep_Tool::IsClosed(out));

  TopoDS_Edge straight = BSplineEdge(fixtures::StraightBSpline(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)));
  ASSERT_EQ(g.SimplifyEdgeCurve(straight, &out, &approx), 1);
  EXPECT_TRUE(BRep_Tool::Curve(out, f, l)->IsKind(STANDARD_TYPE(Geom_Line)));

  EXPECT_EQ(g.SimplifyEdgeCurve(TopoDS_Edge(), &out, &approx), -1000);
  // out still held the previous result, so a failed call must clear it.
  EXPECT_TRUE(out.IsNull());
  EXPECT_EQ(g.ClassifyCurve(Handle(Geom_Curve)(), 0, 1), -1000);
  EXPECT_EQ(g.GetEdgeCurveInfo(TopoDS_Edge()).kind, 0);
}

TEST(Geom3DEdgeCurves, CompareOverlaps) {
  COCCGeom3D g(kDefaults);
  TopoDS_Edge s1 = fixtures::Segment({0, 0, 0}, {10, 0, 0});
  TopoDS_Edge s1b = fixtures::Segment({10, 0, 0}, {0, 0, 0});
  TopoDS_Edge inner = fixtures::Segment({2, 0, 0}, {6, 0, 0});
  // Despite its name this segment shares the stretch from 8 to 10 with s1, so the expected code is
  // -1, a partial overlap.
  TopoDS_Edge apart = fixtures::Segment({8, 0, 0}, {16, 0, 0});
  struct Case {
    const char* name;
    TopoDS_Edge a, b;
    int expected;
  } cases[] = {
      {"same segment", s1, s1b, 0},
      {"inner within longer", inner, s1, 2},
      {"longer holds inner", s1, inner, 1},
      {"overlapping segments", s1, apart, -1},
      {"line and circle", s1, CircleEdge(5, 0, 1), -3},
      {"same arc", CircleEdge(5, 0, 1), CircleEdge(5, 0, 1), 0},
      {"concentric arcs", CircleEdge(5, 0, 1), CircleEdge(6, 0, 1), -2},
      {"full holds arc", CircleEdge(5, 0, 2 * M_PI), CircleEdge(5, 0, 1), 1},
      {"arc within arc", CircleEdge(5, 0.2, 0.5), CircleEdge(5, 0, 1), 2},
      // The first arc runs over the half turn: its end angle from its start is negative.
      {"arc within wide arc", CircleEdge(5, 0, 1.5 * M_PI), CircleEdge(5, M_PI / 2, M_PI), 1},
      {"arc across the start", CircleEdge(5, 5.5, 2 * M_PI + 0.5), CircleEdge(5, 0.1, 0.3), 1},
      {"opposite axis", CircleEdge(5, 0, 1), ArcThrough(0.8, 0.5, 0.2), 1},
      {"disjoint arcs", CircleEdge(5, 0, 1), CircleEdge(5, 2, 3), -2},
  };
  // 0 means equal extent, 1 that the first edge holds the second, 2 the reverse, -2 the same kind
  // without overlap and -3 different kinds. Angles are compared across the start point: the arc
  // from 5.5 to 6.78 holds 0.1 to 0.3, since one turn more makes that 6.38 to 6.58.
  for (const Case& c : cases) EXPECT_EQ(g.CompareEdgeCurves(nullptr, c.a, c.b), c.expected) << c.name;

  EdgeCurveInfo info = g.GetEdgeCurveInfo(s1);
  // A ready EdgeCurveInfo takes the place of the first edge, which may then be null. This saves
  // classifying one edge again when it is compared with many.
  EXPECT_EQ(g.CompareEdgeCurves(&info, TopoDS_Edge(), inner), 1);
  EXPECT_EQ(g.CompareEdgeCurves(nullptr, TopoDS_Edge(), inner), -100);
  EXPECT_EQ(g.CompareEdgeCurves(nullptr, s1, TopoDS_Edge()), -200);
  // The leading digit names the bad side, 1 for the first and 2 for the second, as it does in -100
  // and -200.
  EXPECT_EQ(g.CompareCurveInfos(EdgeCurveInfo(), info), -10);
  EXPECT_EQ(g.CompareCurveInfos(info, EdgeCurveInfo()), -20);
}

}  // namespace

namespace {

// Shapes without geometry: an edge without a curve, a face without a surface or wires.
TEST(Geom3DDegenerateInput, EveryEntryAnswersWithItsFailure) {
  COCCGeom3D g(kDefaults);
  // BRep_Builder makes shapes that are not null but have no curve, surface or edges, so a test for
  // null does not catch them.
  BRep_Builder bb;
  TopoDS_Edge bare;
  bb.MakeEdge(bare);
  TopoDS_Face blank;
  bb.MakeFace(blank);
  TopoDS_Wire emptyWire;
  bb.MakeWire(emptyWire);
  TopoDS_Edge seg = fixtures::Segment({0, 0, 0}, {1, 0, 0});
  TopoDS_Face face = fixtures::Faces(fixtures::Box(1, 1, 1)).front();
  CurveArcResult r;
  TopoDS_Edge out, other;

  EXPECT_EQ(g.FitEdgeOnFace(gp_Dir(0, 0, 1), face, bare, r), -1000);
  EXPECT_EQ(g.FitEdgeOnFace(gp_Dir(0, 0, 1), blank, seg, r), 0);
  EXPECT_EQ(g.SimplifyEdgeCurve(bare, &out), -1000);
  EXPECT_EQ(g.GetEdgeCurveInfo(bare).kind, 0);
  // A missing edge gives -100, an edge without a curve -101. The second argument follows the same
  // pattern with -200 and -201.
  EXPECT_EQ(g.CompareEdgeCurves(nullptr, bare, seg), -101);
  EXPECT_EQ(g.CompareEdgeCurves(nullptr, seg, bare), -201);
  EXPECT_EQ(g.BridgeEdgeGap(seg, bare, out, other), -2);
  EXPECT_TRUE(g.MakeWireFromEdgeChain(fixtures::List({bare, bare})).IsNull());
  EXPECT_EQ(g.GetWireMaxGap(emptyWire, nullptr, nullptr, 0.0001), -1);
  TopTools_ListOfShape chain;
  EXPECT_LE(g.ChainEdges(fixtures::List({bare, seg, bare}), &chain), 0);
  // The bare edge has no ends to join on, so it forms a chain of its own next to the segment.
  EXPECT_EQ(g.SplitEdgesIntoChains(fixtures::List({bare, seg}), nullptr, nullptr, nullptr, nullptr), 2);
  EXPECT_EQ(g.FacesShareEdge(blank, face), 0);
  // There is nothing to look up in an empty wire, so the same wire is returned instead of a null
  // one.
  EXPECT_TRUE(COCCGeom3D::RebuildWireFromFaceEdges(emptyWire, fixtures::EdgeMap(face)).IsSame(emptyWire));

  CylinderEndsData ends;
  EXPECT_FALSE(g.IsCylindricalFace(blank, ends));
  ShapeDirTriple iso;
  EXPECT_FALSE(g.AnalyzeFaceIsoCurves(iso, blank));
  EXPECT_EQ(g.GetFaceSweepAngle(blank, 5), 0);
  int sc, ec;
  double extent;
  EXPECT_LT(g.AnalyzeFaceBoundary(nullptr, blank, fixtures::EdgeMap(face), sc, ec, extent), 0);
  EXPECT_EQ(g.IsEndWallOfFace(blank, face, gp_Dir(1, 0, 0)), 0);
  Handle(Geom_Plane) xy = new Geom_Plane(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
  EXPECT_TRUE(g.ProjectWireOnPlane(xy, emptyWire).IsNull());
  EXPECT_TRUE(g.ProjectFaceOnPlane(blank, xy).IsNull());
  TColgp_SequenceOfPnt pts;
  EXPECT_EQ(g.FindQuadSidesOnShape(TopoDS_Shape(), pts, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}), 0);
  // All four corners fall on one point outside the unit box, so there is no side to find.
  EXPECT_EQ(g.FindQuadSidesOnShape(face, pts, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}), 0);
  EXPECT_TRUE(g.MakeCylinderBody({0, 0, 0}, {0, 0, 1}, 0, 10, 0, 0).IsNull());
  COCCBoundBox box(gp_Pnt(0, 0, 0), gp_Pnt(1, 1, 1));
  // Starting at -1 makes the expected 0 a value written by the call and not one left over.
  int done = -1;
  g.ComputeFlatteningBox(TopoDS_Shape(), box, gp_Dir(0, 0, 1), nullptr, &done, nullptr, -1, -1, -1);
  EXPECT_EQ(done, 0);
}

}  // namespace
