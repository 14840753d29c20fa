// Face-group classification, bordering faces, winding and wire convexity.
#include "geom3d/occ_geom3d.h"
#include "geom3d_fixtures.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeCircle.hxx>
#include <ShapeAnalysis.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <cmath>

namespace {

const geom3d::Geom3DSettings kDefaults{};


TEST(Geom3DWinding, PolygonsAndWires) {
  const gp_Dir z(0, 0, 1);
  // The reported angle is the one the polygon spans as seen from the point: 360 inside the square,
  // 90 at its corner. The return code tells the cases apart: 3 inside, 0 outside, 1 at a convex
  // corner, 2 at a reflex one.
  TColgp_SequenceOfPnt sq = fixtures::Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  double w;
  EXPECT_EQ(COCCGeom3D::GetPolygonWinding(gp_Pnt(0.5, 0.5, 0), sq, z, &w), 3);
  EXPECT_NEAR(w, 360, 1e-9);
  EXPECT_EQ(COCCGeom3D::GetPolygonWinding(gp_Pnt(3, 0.5, 0), sq, z), 0);
  EXPECT_EQ(COCCGeom3D::GetPolygonWinding(gp_Pnt(1, 1, 0), sq, z, &w), 1);
  EXPECT_NEAR(w, 90, 1e-9);
  // The inner corner (1, 1) of this L has 270 degrees of material around it, so the same point
  // that gave 1 on the square gives 2 here.
  TColgp_SequenceOfPnt L = fixtures::Points({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}});
  EXPECT_EQ(COCCGeom3D::GetPolygonWinding(gp_Pnt(1, 1, 0), L, z, &w), 2);
  EXPECT_NEAR(w, 270, 1e-9);
  // Two points enclose no area, hence an error code of its own.
  EXPECT_EQ(COCCGeom3D::GetPolygonWinding(gp_Pnt(0, 0, 0), fixtures::Points({{0, 0, 0}, {1, 0, 0}}), z), -10);

  COCCGeom3D g(kDefaults);
  TopoDS_Wire rect = fixtures::Polygon({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}});
  EXPECT_EQ(g.GetWireVertexLoop(rect, gp_Pnt(2, 1, 0)), 3);
  EXPECT_EQ(g.GetWireVertexLoop(rect, gp_Pnt(5, 1, 0)), 0);  // the cached polygon
  TopoDS_Wire circle = BRepBuilderAPI_MakeWire(
      BRepBuilderAPI_MakeEdge(GC_MakeCircle(gp_Ax2(gp_Pnt(0, 0, 0), z), 2).Value()).Edge()).Wire();
  // A full circle is one edge with a single vertex, too few for a polygon. The result is -3 even
  // though the point is the centre, so callers cannot read it as outside.
  EXPECT_EQ(g.GetWireVertexLoop(circle, gp_Pnt(0, 0, 0)), -3);
  EXPECT_EQ(g.GetWireVertexLoop(TopoDS_Wire(), gp_Pnt(0, 0, 0)), -1);

  TopoDS_Wire lw = fixtures::Polygon({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}});
  TopoDS_Edge convexEdge, reflexEdge;
  // The two edges are found by their end points, compared in both orders because the curve may run
  // either way. convexEdge joins (0, 0) and (2, 0), reflexEdge joins (2, 1) and (1, 1) and so
  // touches the inner corner.
  for (TopExp_Explorer ex(lw, TopAbs_EDGE); ex.More(); ex.Next()) {
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(ex.Current()), f, l);
    const gp_Pnt a = c->Value(f), b = c->Value(l);
    if (a.Distance(gp_Pnt(0, 0, 0)) < 1e-9 || b.Distance(gp_Pnt(0, 0, 0)) < 1e-9)
      if (a.Distance(gp_Pnt(2, 0, 0)) < 1e-9 || b.Distance(gp_Pnt(2, 0, 0)) < 1e-9) convexEdge = TopoDS::Edge(ex.Current());
    if (a.Distance(gp_Pnt(2, 1, 0)) < 1e-9 || b.Distance(gp_Pnt(2, 1, 0)) < 1e-9)
      if (a.Distance(gp_Pnt(1, 1, 0)) < 1e-9 || b.Distance(gp_Pnt(1, 1, 0)) < 1e-9) reflexEdge = TopoDS::Edge(ex.Current());
  }
  EXPECT_EQ(g.CheckWireConvexAtEdge(lw, convexEdge, false), 1);
  EXPECT_EQ(g.CheckWireConvexAtEdge(lw, reflexEdge, false), 0);
  // With the last argument true the edge at the inner corner is accepted as well.
  EXPECT_EQ(g.CheckWireConvexAtEdge(lw, reflexEdge, true), 1);
}

// The part is built by its member initializer before the constructor body searches it. Several
// faces lie across Z, so the floor is told apart by its height, 10 - 4 = 6. If no face matches,
// `floor` stays null, and the constructor would then take the outer wire of a null face.
struct Pocket {
  TopoDS_Shape part = fixtures::BoxWithPocket(20, 20, 10, 5, 5, 15, 12, 4);
  TopoDS_Face floor;
  TopTools_ListOfShape boundary;
  Pocket() {
    COCCGeom3D g(kDefaults);
    for (const TopoDS_Face& f : fixtures::Faces(part)) {
      gp_Dir fd, ad;
      if (g.GetFaceAxis(f, fd, ad) == 1 && fd.IsParallel(gp_Dir(0, 0, 1), 1e-9) &&
          std::fabs(g.GetCentreOfMass(f, 2).Z() - 6) < 1e-6)
        floor = f;
    }
    TopoDS_Wire w = ShapeAnalysis::OuterWire(floor);
    // The wire explorer follows the edges as they connect, so `boundary` holds the four edges in
    // loop order.
    for (BRepTools_WireExplorer ex(w); ex.More(); ex.Next()) boundary.Append(ex.Current());
  }
};

TEST(Geom3DFaceGroups, PocketFloor) {
  Pocket p;
  ASSERT_FALSE(p.floor.IsNull());
  ASSERT_EQ(p.boundary.Extent(), 4);
  auto edgeFaces = fixtures::EdgeMap(p.part);
  TopTools_IndexedDataMapOfShapeListOfShape vertexEdges;
  TopExp::MapShapesAndAncestors(p.part, TopAbs_VERTEX, TopAbs_EDGE, vertexEdges);
  COCCGeom3D g(kDefaults);

  TopTools_SequenceOfShape group, adjacent;
  group.Append(p.floor);
  gp_Dir axis;
  // Starts at a value that neither call should leave, which shows that the flag is really written.
  int flag = -1;
  EXPECT_EQ(g.ClassifyFaceGroup(p.boundary, edgeFaces, group, vertexEdges, axis, adjacent, &p.part, &flag, 1), 1);
  EXPECT_EQ(flag, 1);
  EXPECT_TRUE(axis.IsParallel(gp_Dir(0, 0, 1), 1e-6));
  // One wall of the pocket stands on each of the four floor edges.
  EXPECT_EQ(adjacent.Length(), 4);

  // New sequences keep the second call independent of whatever the first one put into its lists.
  TopTools_SequenceOfShape group2, adjacent2;
  group2.Append(p.floor);
  // Without the part and with the last argument 0, the same floor is classed as 21 and the flag is
  // cleared, while the axis stays along Z.
  EXPECT_EQ(g.ClassifyFaceGroup(p.boundary, edgeFaces, group2, vertexEdges, axis, adjacent2, nullptr, &flag, 0), 21);
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(axis.IsParallel(gp_Dir(0, 0, 1), 1e-6));

  TopTools_SequenceOfShape empty, adj3;
  // With neither edges nor faces to start from, the search returns 0 and adds no neighbour.
  EXPECT_EQ(g.FindAdjacentFacesAxis(TopTools_ListOfShape(), empty, p.part, 1, &axis, adj3), 0);
  EXPECT_EQ(adj3.Length(), 0);
}

TEST(Geom3DFaceGroups, HoleBottomCircle) {
  TopoDS_Shape part = fixtures::BoxWithBlindHole(20, 20, 10, 10, 10, 3, 6);
  COCCGeom3D g(kDefaults);
  TopoDS_Face bottom;
  for (const TopoDS_Face& f : fixtures::Faces(part)) {
    gp_Dir fd, ad;
    // The floor of the hole lies at 10 - 6 = 4, which separates it from the block's faces at 0 and
    // 10.
    if (g.GetFaceAxis(f, fd, ad) == 1 && std::fabs(g.GetCentreOfMass(f, 2).Z() - 4) < 1e-6) bottom = f;
  }
  ASSERT_FALSE(bottom.IsNull());
  TopTools_ListOfShape boundary;
  for (TopExp_Explorer ex(bottom, TopAbs_EDGE); ex.More(); ex.Next())
    if (!BRep_Tool::Degenerated(TopoDS::Edge(ex.Current())) && !boundary.Contains(ex.Current())) boundary.Append(ex.Current());
  // The hole's floor is bounded by one closed circle, so the list holds a single edge.
  ASSERT_EQ(boundary.Extent(), 1);
  TopTools_IndexedDataMapOfShapeListOfShape vertexEdges;
  TopExp::MapShapesAndAncestors(part, TopAbs_VERTEX, TopAbs_EDGE, vertexEdges);
  TopTools_SequenceOfShape group, adjacent;
  group.Append(bottom);
  gp_Dir axis;
  // The arguments match the second pocket call except that no flag is requested. A circular
  // boundary gives 2 where the rectangular one gave 21.
  EXPECT_EQ(g.ClassifyFaceGroup(boundary, fixtures::EdgeMap(part), group, vertexEdges, axis, adjacent, nullptr, nullptr, 0), 2);
  EXPECT_TRUE(axis.IsParallel(gp_Dir(0, 0, 1), 1e-6));
}

}  // namespace
