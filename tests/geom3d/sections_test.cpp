// Face adjacency and edge ordering, section edge chains, and the analysis by sections.
#include "geom3d/occ_geom3d.h"
#include "geom3d_fixtures.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeCircle.hxx>
#include <GeomAbs_SurfaceType.hxx>
#include <Geom_Circle.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Follows faces and edges from simple adjacency up to the analysis of a hole by sections. The
// adjacency tests use a box whose face order is fixed, the chain tests flat line segments whose
// crossings are easy to see, and the last tests a box with a drilled or countersunk hole. The
// chain functions refill their output sequences on every call, so the same variables serve call
// after call. The recognition tests first reset the toolkit's recogFace, then set the axis and the
// feature faces, and read the results from that same object.
const geom3d::Geom3DSettings kDefaults{};


// For a straight segment the parameter is the distance along the line, so l - f is the edge's
// length.
void Range(const TopoDS_Shape& e, double& f, double& l) { BRep_Tool::Range(TopoDS::Edge(e), f, l); }

TEST(Geom3DAdjacency, FacesAndChains) {
  TopoDS_Shape box = fixtures::Box(1, 2, 3);
  std::vector<TopoDS_Face> f = fixtures::Faces(box);  // -X, +X, -Y, +Y, -Z, +Z
  ASSERT_EQ(f.size(), 6u);
  // -X and -Y meet in an edge; -X and +X are opposite and share none. A null shape is no neighbour
  // either.
  EXPECT_EQ(COCCGeom3D::HaveCommonEdge(f[0], f[2]), 1);
  EXPECT_EQ(COCCGeom3D::HaveCommonEdge(f[0], f[1]), 0);
  EXPECT_EQ(COCCGeom3D::HaveCommonEdge(f[0], TopoDS_Shape()), 0);
  TopTools_ListOfShape all;
  for (const TopoDS_Face& x : f) all.Append(x);
  // The list holds the face itself too; it must be left out along with the opposite one, which
  // leaves 4 of 6.
  TopTools_ListOfShape adj = COCCGeom3D::GetAdjacentFaces(f[0], all);
  EXPECT_EQ(adj.Extent(), 4);
  for (const TopoDS_Shape& x : adj) EXPECT_FALSE(x.IsSame(f[0]));

  TopTools_SequenceOfShape chain;
  // An empty chain takes a face as its first link.
  EXPECT_EQ(COCCGeom3D::GetFaceSequenceLink(chain, f[0]), 1);
  chain.Append(f[0]);
  chain.Append(f[2]);
  // The face is already the last link, so there is nothing to add: 0, not the -1 of a face that
  // does not fit.
  EXPECT_EQ(COCCGeom3D::GetFaceSequenceLink(chain, f[2]), 0);
  EXPECT_EQ(COCCGeom3D::GetFaceSequenceLink(chain, f[1]), 1);  // touches the last (-Y)
  EXPECT_EQ(COCCGeom3D::GetFaceSequenceLink(chain, f[3]), -1);  // touches only the first

  COCCGeom3D g(kDefaults);
  TopoDS_Edge a = fixtures::Segment({0, 0, 0}, {1, 0, 0}), b = fixtures::Segment({1, 0, 0}, {1, 1, 0}),
              c = fixtures::Segment({1, 1, 0}, {0, 1, 0}), d = fixtures::Segment({0, 1, 0}, {0, 0, 0});
  TopTools_ListOfShape out;
  std::vector<int> order;
  // The result is the number of edges when they had to be rearranged. The order holds zero-based
  // input positions: out's second edge is input 2, which is b.
  EXPECT_EQ(g.OrderConnectedEdges(fixtures::List({a, c, b, d}), &out, &order), 4);
  EXPECT_EQ(order, (std::vector<int>{0, 2, 1, 3}));
  TopTools_ListOfShape expect = fixtures::List({a, b, c, d});
  auto ei = expect.begin();
  for (const TopoDS_Shape& x : out) EXPECT_TRUE(x.IsSame(*ei++));
  order.clear();
  // Edges already in order give 0, yet the list is still delivered. It held four edges before the
  // call, so 4 and not 8 shows that it is refilled.
  EXPECT_EQ(g.OrderConnectedEdges(fixtures::List({a, b, c, d}), &out, &order), 0);
  EXPECT_EQ(out.Extent(), 4);
  TopoDS_Edge far1 = fixtures::Segment({5, 5, 0}, {6, 5, 0}), far2 = fixtures::Segment({6, 5, 0}, {7, 5, 0});
  // Two separate pairs form no single chain. Both outputs may be null when just the verdict is
  // wanted.
  EXPECT_EQ(g.OrderConnectedEdges(fixtures::List({a, b, far1, far2}), nullptr, nullptr), -1);
}

TEST(Geom3DSectionChain, ClosedOpenAndApart) {
  COCCGeom3D g(kDefaults);
  TColgp_SequenceOfPnt none;
  TopTools_SequenceOfShape faces, out;
  TColgp_SequenceOfPnt base;
  TColgp_SequenceOfDir normals;
  bool closed = false;

  // Rectangle meeting end to end: closed, nothing changes.
  TopTools_ListOfShape rect = fixtures::List({fixtures::Segment({0, 0, 0}, {4, 0, 0}), fixtures::Segment({4, 0, 0}, {4, 2, 0}),
                                    fixtures::Segment({4, 2, 0}, {0, 2, 0}), fixtures::Segment({0, 2, 0}, {0, 0, 0})});
  EXPECT_EQ(g.TrimSectionEdgeChain(none, none, closed, rect, faces, out, base, normals), 4);
  EXPECT_TRUE(closed);
  ASSERT_EQ(out.Length(), 4);
  for (int i = 1; i <= 4; ++i) {
    double f, l;
    Range(out(i), f, l);
    // The sides alternate between 4 and 2, so a changed order would show as well as a changed
    // length.
    EXPECT_NEAR(l - f, i % 2 ? 4 : 2, 1e-9) << i;
  }
  EXPECT_EQ(base.Length(), 4);

  // A U whose segments run past each other at the inner corners.
  TopoDS_Edge left = fixtures::Segment({0, 5, 0}, {0, -1, 0});
  TopoDS_Edge bottom = fixtures::Segment({-1, 0, 0}, {6, 0, 0});
  TopoDS_Edge right = fixtures::Segment({5, -1, 0}, {5, 5, 0});
  TColgp_SequenceOfPnt keep;
  // One point per edge, in edge order, lying on the piece that has to survive the cut.
  keep.Append(gp_Pnt(0, 4, 0));
  keep.Append(gp_Pnt(2, 0, 0));
  keep.Append(gp_Pnt(5, 4, 0));
  EXPECT_EQ(g.TrimSectionEdgeChain(none, keep, closed, fixtures::List({left, bottom, right}), faces, out, base, normals), 3);
  EXPECT_FALSE(closed);
  ASSERT_EQ(out.Length(), 3);
  double f, l;
  Range(out(2), f, l);
  EXPECT_NEAR(f, 1, 1e-6);  // from crossing (0, 0) to crossing (5, 0) of the line starting at x = -1
  EXPECT_NEAR(l, 6, 1e-6);
  Range(out(1), f, l);
  EXPECT_NEAR(l - f, 5, 1e-6);  // free end at y = 5 stays, cut at the crossing
  Range(out(3), f, l);
  EXPECT_NEAR(l - f, 5, 1e-6);
  // Trimming works on new edges: -1 to 6 is still 7 long here, though the result's middle edge is
  // 5.
  Range(bottom, f, l);
  EXPECT_NEAR(l - f, 7, 1e-12);  // the caller's edge keeps its range
  // Without reference points the ends nearer to the middle edge are cut.
  EXPECT_EQ(g.TrimSectionEdgeChain(none, none, closed, fixtures::List({left, bottom, right}), faces, out, base, normals), 3);
  Range(out(1), f, l);
  EXPECT_NEAR(l - f, 5, 1e-6);

  // Two edges that do not meet: nothing changes.
  TopoDS_Edge p = fixtures::Segment({0, 0, 0}, {1, 0, 0}), q = fixtures::Segment({0, 3, 0}, {1, 3, 0});
  // Edges that fail to meet are still counted and handed out; the closed flag is what tells that
  // no loop was formed.
  EXPECT_EQ(g.TrimSectionEdgeChain(none, none, closed, fixtures::List({p, q}), faces, out, base, normals), 2);
  EXPECT_FALSE(closed);
  Range(out(1), f, l);
  EXPECT_NEAR(l - f, 1, 1e-12);

  // A single full circle.
  TopoDS_Edge circle = BRepBuilderAPI_MakeEdge(GC_MakeCircle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 2).Value()).Edge();
  // A full circle closes on itself, so one edge is enough for a closed chain.
  EXPECT_EQ(g.TrimSectionEdgeChain(none, none, closed, fixtures::List({circle}), faces, out, base, normals), 1);
  EXPECT_TRUE(closed);
  EXPECT_EQ(g.TrimSectionEdgeChain(none, none, closed, TopTools_ListOfShape(), faces, out, base, normals), 0);
}

TEST(Geom3DRecogSections, ThroughHoleEnds) {
  // The same hole with analytic and with B-spline surfaces must give the same ends, within the
  // wider tolerances used below.
  for (bool bspline : {false, true}) {
    TopoDS_Shape part = fixtures::BoxWithThroughHole(20, 20, 10, 10, 10, 3);
    if (bspline) part = fixtures::AsBSpline(part);
    COCCGeom3D g(kDefaults);
    g.ResetRecogFace(0);
    g.recogFace.axisDir = gp_Dir(0, 0, 1);
    g.recogFace.featureFaces = fixtures::CylinderFaces(part);
    ASSERT_FALSE(g.recogFace.featureFaces.IsEmpty()) << bspline;
    // The sections are taken 3 outside each end point: the hole runs from z = 0 to 10, so they lie
    // at z = -3 and 13.
    ASSERT_EQ(g.AnalyzeRecogFaceBySections(fixtures::EdgeMap(part), TColgp_SequenceOfPnt(), 3,
                                           gp_Pnt(10, 10, 0), gp_Pnt(10, 10, 10)), 1) << bspline;
    const RecogFaceData& r = g.recogFace;
    EXPECT_FALSE(r.isCone);
    EXPECT_TRUE(r.endFound) << bspline;
    EXPECT_TRUE(r.endDir[0].IsEqual(gp_Dir(0, 0, -1), 1e-12));
    EXPECT_TRUE(r.endDir[1].IsEqual(gp_Dir(0, 0, 1), 1e-12));
    for (int e = 0; e < 2; ++e) {
      ASSERT_GE(r.endEdges[e].Length(), 1) << bspline;
      gp_Pnt lo, hi, c;
      g.GetEdgeLoopBoxAndArea(lo, hi, r.endEdges[e], c);
      // The lowest and highest z agree, so the loop is flat, and its width of 6 is the hole's
      // diameter.
      EXPECT_NEAR(lo.Z(), e ? 13 : -3, 1e-3) << bspline;
      EXPECT_NEAR(hi.Z(), e ? 13 : -3, 1e-3);
      EXPECT_NEAR(hi.X() - lo.X(), 6, 1e-2) << bspline;
      EXPECT_TRUE(r.endRefPoint[e].IsEqual(gp_Pnt(10, 10, e ? 10 : 0), 1e-3)) << bspline;
      EXPECT_TRUE(r.endMarkPoint[e].IsEqual(gp_Pnt(10, 10, e ? 13 : -3), 1e-3));
      // For the 6 by 6 box the diagonal is about 8.49, which makes the half size about 6.79.
      EXPECT_NEAR(r.endHalfSize[e], 0.8 * lo.Distance(hi), 1e-9);
      EXPECT_FALSE(r.endPlane2[e].IsNull());
    }
    EXPECT_EQ(r.endIndices[1], r.endIndices[0]);
  }
}

TEST(Geom3DRecogSections, ConeCasesAndRefusals) {
  COCCGeom3D g(kDefaults);
  TopoDS_Shape part = fixtures::BoxWithCountersink(20, 20, 10, 10, 10, 3, 6);
  auto map = fixtures::EdgeMap(part);
  g.ResetRecogFace(0);
  // Right after a reset there are no feature faces, so nothing is analysed.
  EXPECT_EQ(g.AnalyzeRecogFaceBySections(map, TColgp_SequenceOfPnt(), 3, gp_Pnt(), gp_Pnt()), 0);

  g.recogFace.axisDir = gp_Dir(0, 0, 1);
  g.recogFace.featureFaces.Append(fixtures::FaceOfType(part, GeomAbs_Cone));
  // A cone alone takes a route of its own with result 2: the start depth of 3 is dropped and both
  // ends refer to the wide top at z = 10.
  ASSERT_EQ(g.AnalyzeRecogFaceBySections(map, TColgp_SequenceOfPnt(), 3, gp_Pnt(10, 10, 0), gp_Pnt(10, 10, 10)), 2);
  const RecogFaceData& r = g.recogFace;
  EXPECT_TRUE(r.isCone);
  EXPECT_TRUE(r.endFound);
  EXPECT_EQ(r.startDepth, 0);
  for (int e = 0; e < 2; ++e) {
    ASSERT_EQ(r.endEdges[e].Length(), 2);
    double f, l;
    Handle(Geom_Circle) c0 = Handle(Geom_Circle)::DownCast(BRep_Tool::Curve(TopoDS::Edge(r.endEdges[e](1)), f, l));
    Handle(Geom_Circle) c1 = Handle(Geom_Circle)::DownCast(BRep_Tool::Curve(TopoDS::Edge(r.endEdges[e](2)), f, l));
    ASSERT_FALSE(c0.IsNull());
    ASSERT_FALSE(c1.IsNull());
    // The large circle comes first, then the small one. The half size 7.2 below is 1.2 times this
    // 6.
    EXPECT_NEAR(c0->Radius(), 6, 1e-6);
    EXPECT_NEAR(c1->Radius(), 3, 1e-6);
    EXPECT_TRUE(r.endRefPoint[e].IsEqual(gp_Pnt(10, 10, 10), 1e-6));
    EXPECT_NEAR(r.endHalfSize[e], 7.2, 1e-6);
  }

  // A cone next to a cylinder: the section case; a tiny start depth is stored as 0.
  g.recogFace.featureFaces.Append(fixtures::FaceOfType(part, GeomAbs_Cylinder));
  EXPECT_EQ(g.AnalyzeRecogFaceBySections(map, TColgp_SequenceOfPnt(), 0.00004, gp_Pnt(10, 10, 0), gp_Pnt(10, 10, 10)), 1);
  EXPECT_EQ(g.recogFace.startDepth, 0);
  EXPECT_FALSE(g.recogFace.isCone);
}

}  // namespace
