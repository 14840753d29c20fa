// Wires from inexact edge chains, edge and face chains, faces sharing edges.
#include "geom3d/occ_geom3d.h"
#include "geom3d_fixtures.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAbs_SurfaceType.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <cmath>

namespace {

const geom3d::Geom3DSettings kDefaults{};

TopoDS_Edge Seg(double x0, double y0, double x1, double y1) {
  return fixtures::Segment(gp_Pnt(x0, y0, 0), gp_Pnt(x1, y1, 0));
}

TopoDS_Edge Arc(double r, double a0, double a1, double z = 0) {
  return BRepBuilderAPI_MakeEdge(new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, z), gp_Dir(0, 0, 1)), r), a0, a1)
      .Edge();
}


void Ends(const TopoDS_Edge& e, gp_Pnt& a, gp_Pnt& b) {
  double f, l;
  Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
  a = c->Value(f);
  b = c->Value(l);
}

TEST(Geom3DEdgeGap, ReplacementChoice) {
  COCCGeom3D g(kDefaults);
  TopoDS_Edge ns, nf;
  double gap, residual;
  int kind;
  // Two lines: the tie goes to the second edge, rebuilt from the first one's end.
  EXPECT_EQ(g.BridgeEdgeGap(Seg(0, 0, 10, 0), Seg(10.003, 0, 10.003, 10), ns, nf, &gap, &residual, &kind), 1);
  EXPECT_NEAR(gap, 0.003, 1e-9);
  EXPECT_NEAR(residual, 0, 1e-9);
  EXPECT_EQ(kind, 1);
  gp_Pnt a, b;
  Ends(ns, a, b);
  EXPECT_LT(a.Distance(gp_Pnt(10, 0, 0)), 1e-9);
  EXPECT_LT(b.Distance(gp_Pnt(10.003, 10, 0)), 1e-9);

  // A line beats an arc whichever comes first: the arc keeps its geometry.
  TopoDS_Edge arc = Arc(5, 0, M_PI / 2);
  TopoDS_Edge line = Seg(0.002, 5, -10, 5);
  EXPECT_EQ(g.BridgeEdgeGap(arc, line, ns, nf, nullptr, nullptr, &kind), 1);
  EXPECT_EQ(kind, 1);
  EXPECT_TRUE(nf.IsNull() == false || ns.IsNull() == false);
  EXPECT_EQ(g.BridgeEdgeGap(line, arc, ns, nf, nullptr, &residual, &kind), 2);
  EXPECT_EQ(kind, 1);
  EXPECT_NEAR(residual, 0, 1e-7);

  EXPECT_EQ(g.BridgeEdgeGap(TopoDS_Edge(), line, ns, nf), -1);
  EXPECT_TRUE(ns.IsNull() && nf.IsNull());
}

TEST(Geom3DEdgeChainWire, ClosesGapsAndRefusesOpenChains) {
  COCCGeom3D g(kDefaults);
  // An exact square: the builder's own closed wire.
  TopTools_ListOfShape square = fixtures::List({Seg(0, 0, 10, 0), Seg(10, 0, 10, 10), Seg(10, 10, 0, 10), Seg(0, 10, 0, 0)});
  TopoDS_Shape w = g.MakeWireFromEdgeChain(square);
  ASSERT_FALSE(w.IsNull());
  EXPECT_TRUE(w.Closed());
  double gap;
  int index;
  EXPECT_EQ(g.GetWireMaxGap(w, &gap, &index, 0.0001), 1);
  EXPECT_EQ(gap, 1e9);
  EXPECT_EQ(index, 0);

  // Gaps of a few thousandths at two joints and at the closing joint; a zero-length edge.
  Handle(Geom_Line) line = new Geom_Line(gp_Pnt(10, 5, 0), gp_Dir(0, 1, 0));
  TopoDS_Edge tiny = BRepBuilderAPI_MakeEdge(line, 0, 1e-8).Edge();
  TopoDS_Edge e1 = Seg(0, 0, 10, 0), e2 = Seg(10.003, 0, 10, 10), e3 = Seg(10, 10.002, 0, 10),
              e4 = Seg(0, 10, 0.002, 0.001);
  gp_Pnt before1, before2;
  Ends(e2, before1, before2);
  TopTools_ListOfShape gappy = fixtures::List({e1, tiny, e2, e3, e4});
  w = g.MakeWireFromEdgeChain(gappy);
  ASSERT_FALSE(w.IsNull());
  EXPECT_GE(g.GetWireMaxGap(w, &gap, &index, 0.0001), 1);
  TopTools_SequenceOfShape edges;
  EXPECT_EQ(g.GetShapeEdges(w, &edges, nullptr, true), 4);
  // The input edges keep their geometry.
  gp_Pnt after1, after2;
  Ends(e2, after1, after2);
  EXPECT_EQ(before1.Distance(after1), 0);
  EXPECT_EQ(before2.Distance(after2), 0);

  // Open chains and single open edges give nothing; a single closed circle its wire.
  EXPECT_TRUE(g.MakeWireFromEdgeChain(fixtures::List({Seg(0, 0, 10, 0), Seg(10, 0, 10, 10)})).IsNull());
  EXPECT_TRUE(g.MakeWireFromEdgeChain(fixtures::List({Seg(0, 0, 10, 0)})).IsNull());
  EXPECT_FALSE(g.MakeWireFromEdgeChain(fixtures::List({Arc(5, 0, 2 * M_PI)})).IsNull());
  EXPECT_TRUE(g.MakeWireFromEdgeChain(TopTools_ListOfShape()).IsNull());
  EXPECT_TRUE(g.MakeWireFromEdgeChain(fixtures::List({TopoDS_Edge(), tiny})).IsNull());
}

TEST(Geom3DEdgeChainWire, MaxGapOfOpenWires) {
  COCCGeom3D g(kDefaults);
  double gap;
  int index;
  TopoDS_Wire closed = fixtures::Polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  EXPECT_EQ(g.GetWireMaxGap(closed, &gap, &index, 0.0001), 1);
  // The closing joint of a triangle open by 0.5 is bridged by rebuilding the last line.
  TopoDS_Shape w = g.MakeWireFromEdgeChain(fixtures::List({Seg(0, 0, 10, 0), Seg(10, 0, 10, 10), Seg(10, 10, 0, 0.5)}));
  ASSERT_FALSE(w.IsNull());
  EXPECT_GE(g.GetWireMaxGap(w, &gap, &index, 0.0001), 1);
  BRepBuilderAPI_MakeWire mw(Seg(0, 0, 10, 0), Seg(10, 0, 10, 10));
  EXPECT_EQ(g.GetWireMaxGap(mw.Wire(), &gap, &index, 0.0001), 0);
  EXPECT_NEAR(gap, std::sqrt(200.0), 1e-9);
  EXPECT_EQ(index, 2);  // the closing joint
  EXPECT_EQ(g.GetWireMaxGap(TopoDS_Shape(), &gap, &index, 0.0001), -2);
  EXPECT_EQ(g.GetWireMaxGap(Seg(0, 0, 3, 4), &gap, &index, 0.0001), 0);
  EXPECT_NEAR(gap, 5, 1e-9);
  EXPECT_EQ(index, 1);
}

TEST(Geom3DEdgeChains, ChainCodes) {
  COCCGeom3D g(kDefaults);
  TopoDS_Edge a = Seg(0, 0, 1, 0), b = Seg(1, 0, 2, 0), c = Seg(2, 0, 3, 0);
  TopTools_ListOfShape chain, rest;
  int closed = -1;
  EXPECT_EQ(g.ChainEdges(fixtures::List({a, b, c}), &chain, &closed, &rest), 0);
  EXPECT_TRUE(chain.First().IsSame(a) && chain.Last().IsSame(c));
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(g.ChainEdges(fixtures::List({a, c, b}), &chain, &closed, &rest), 3);
  EXPECT_TRUE(chain.First().IsSame(a) && chain.Last().IsSame(c));
  EXPECT_EQ(g.ChainEdges(fixtures::List({b, c, a}), &chain, &closed, &rest), 3);
  EXPECT_TRUE(chain.First().IsSame(a));

  // A seed that touches nothing.
  EXPECT_EQ(g.ChainEdges(fixtures::List({Seg(5, 5, 6, 6), a, b}), &chain, &closed, &rest), -1);
  EXPECT_EQ(chain.Extent(), 1);
  EXPECT_EQ(rest.Extent(), 2);
  EXPECT_EQ(closed, 0);

  // Two half circles close at both ends; a full circle is closed by itself.
  EXPECT_EQ(g.ChainEdges(fixtures::List({Arc(5, 0, M_PI), Arc(5, M_PI, 2 * M_PI)}), &chain, &closed), 0);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(g.ChainEdges(fixtures::List({Arc(5, 0, 2 * M_PI)}), &chain, &closed), 0);
  EXPECT_EQ(closed, 1);
}

TEST(Geom3DEdgeChains, SplitKeepsEveryEdge) {
  COCCGeom3D g(kDefaults);
  std::vector<int> flags;
  TopTools_SequenceOfShape wires;
  TopTools_ListOfShape rest;
  std::vector<TopTools_ListOfShape> chains;
  // One edge is one chain; three separate edges are three chains.
  EXPECT_EQ(g.SplitEdgesIntoChains(fixtures::List({Arc(5, 0, 2 * M_PI)}), &flags, &wires, &rest, &chains), 1);
  EXPECT_EQ(flags, std::vector<int>{1});
  EXPECT_EQ(wires.Length(), 1);
  EXPECT_EQ(g.SplitEdgesIntoChains(fixtures::List({Seg(0, 0, 1, 0), Seg(5, 0, 6, 0), Seg(9, 0, 10, 0)}), &flags,
                                   &wires, &rest, &chains),
            3);
  ASSERT_EQ(chains.size(), 3u);
  EXPECT_EQ(chains[2].Extent(), 1);
  EXPECT_TRUE(rest.IsEmpty());
  // Two squares, mixed: two closed chains and their wires.
  TopTools_ListOfShape mixed = fixtures::List({Seg(0, 0, 1, 0), Seg(5, 0, 6, 0), Seg(1, 0, 1, 1), Seg(6, 0, 6, 1),
                                     Seg(1, 1, 0, 1), Seg(6, 1, 5, 1), Seg(0, 1, 0, 0), Seg(5, 1, 5, 0)});
  EXPECT_EQ(g.SplitEdgesIntoChains(mixed, &flags, &wires, &rest, &chains), 2);
  EXPECT_EQ(flags, (std::vector<int>{1, 1}));
  EXPECT_EQ(wires.Length(), 2);
  EXPECT_EQ(g.SplitEdgesIntoChains(TopTools_ListOfShape(), &flags, &wires, &rest, &chains), 0);
}

TopoDS_Face LateralFace(const TopoDS_Shape& s) {
  return fixtures::FaceOfType(s, GeomAbs_Cylinder);
}

TEST(Geom3DFaceChains, SharedEdgesAndRings) {
  COCCGeom3D g(kDefaults);
  // Two half cylinders of one bore from two solids: their seam lines coincide.
  TopoDS_Face h1 = LateralFace(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 5, 10, M_PI).Shape());
  TopoDS_Face h2 = LateralFace(
      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(-1, 0, 0)), 5, 10, M_PI).Shape());
  ASSERT_FALSE(h1.IsNull());
  ASSERT_FALSE(h2.IsNull());
  int ring = -1;
  EXPECT_EQ(g.FacesShareEdge(h1, h2, &ring), 1);
  EXPECT_EQ(ring, 1);

  TopoDS_Shape box = fixtures::Box(10, 10, 10);
  std::vector<TopoDS_Face> f = fixtures::Faces(box);  // -X, +X, -Y, +Y, -Z, +Z
  EXPECT_EQ(g.FacesShareEdge(f[0], f[2], &ring), 1);
  EXPECT_EQ(ring, 0);
  EXPECT_EQ(g.FacesShareEdge(f[0], f[1], &ring), 0);
  ring = 7;
  EXPECT_EQ(g.FacesShareEdge(TopoDS_Face(), f[1], &ring), 0);
  EXPECT_EQ(ring, 7);

  // The four side walls close into one chain; a lone face is a closed chain of one.
  TopTools_SequenceOfShape walls;
  for (int i : {0, 1, 2, 3}) walls.Append(f[i]);
  TopTools_SequenceOfShape chain, rest;
  int closed = -1;
  TopTools_SequenceOfShape work = walls;
  EXPECT_EQ(g.ChainFaces(work, &chain, &closed, &rest), 4);
  EXPECT_EQ(chain.Length(), 4);
  EXPECT_EQ(closed, 1);
  for (const TopoDS_Shape& s : work) EXPECT_TRUE(s.IsNull());

  TopTools_SequenceOfShape two;
  two.Append(f[0]);
  two.Append(fixtures::Faces(fixtures::Box(1, 1, 1, gp_Pnt(50, 50, 50))).front());
  std::vector<int> flags;
  std::vector<TopTools_SequenceOfShape> chains;
  // The lone first face shares its edges with itself; the single face left over is closed
  // only when its shape is flagged so.
  EXPECT_EQ(g.SplitFacesIntoChains(two, &flags, &chains, &rest), 2);
  EXPECT_EQ(flags, (std::vector<int>{1, 0}));
  EXPECT_EQ(g.SplitFacesIntoChains(walls, &flags, &chains, &rest), 1);
  EXPECT_EQ(flags, std::vector<int>{1});
}

}  // namespace
