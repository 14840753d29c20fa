// Projection of wires and faces on a plane.
#include "geom3d/occ_geom3d.h"
#include "geom3d_fixtures.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <ShapeAnalysis.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Shared by both tests; each builds its own COCCGeom3D from it.
const geom3d::Geom3DSettings kDefaults{};

// The explorer visits an edge once for each place it is used, so the size equals the number of
// edges for a simple wire, but an edge shared by two faces of a solid would be counted twice.
std::vector<TopoDS_Edge> EdgesOf(const TopoDS_Shape& s) {
  std::vector<TopoDS_Edge> out;
  for (TopExp_Explorer ex(s, TopAbs_EDGE); ex.More(); ex.Next()) out.push_back(TopoDS::Edge(ex.Current()));
  return out;
}

// The parameter range is thrown away: the result is the underlying curve, good for asking its type
// or radius but not for its ends.
Handle(Geom_Curve) CurveOf(const TopoDS_Edge& e) {
  double f, l;
  return BRep_Tool::Curve(e, f, l);
}

TEST(Geom3DProjectWire, PolygonsCirclesAndEdgeOnWires) {
  COCCGeom3D g(kDefaults);
  Handle(Geom_Plane) xy = new Geom_Plane(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));

  // A square tilted by 30 degrees about X.
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  // The sloping sides are 10 long in space, since c and s are the cosine and sine of one angle; on
  // the plane they shrink to 10 * c, about 8.66.
  TopoDS_Wire tilted = fixtures::Polygon({{0, 0, 5}, {10, 0, 5}, {10, 10 * c, 5 + 10 * s}, {0, 10 * c, 5 + 10 * s}});
  TopoDS_Wire w = g.ProjectWireOnPlane(xy, tilted);
  ASSERT_FALSE(w.IsNull());
  std::vector<TopoDS_Edge> edges = EdgesOf(w);
  EXPECT_EQ(edges.size(), 4u);
  for (const TopoDS_Edge& e : edges) {
    EXPECT_TRUE(CurveOf(e)->IsKind(STANDARD_TYPE(Geom_Line)));
    for (TopExp_Explorer ex(e, TopAbs_VERTEX); ex.More(); ex.Next())
      EXPECT_NEAR(BRep_Tool::Pnt(TopoDS::Vertex(ex.Current())).Z(), 0, 1e-9);
  }
  // The area on the plane is 10 x 8.66 = 86.6 and not the 100 of the tilted square.
  EXPECT_NEAR(g.GetWireArea(w), 100 * c, 1e-6);

  // A circle in a parallel plane: an equal full circle.
  Handle(Geom_Circle) circle = new Geom_Circle(gp_Ax2(gp_Pnt(3, 4, 7), gp_Dir(0, 0, 1)), 6);
  TopoDS_Wire ring = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle).Edge()).Wire();
  w = g.ProjectWireOnPlane(xy, ring);
  ASSERT_FALSE(w.IsNull());
  edges = EdgesOf(w);
  ASSERT_EQ(edges.size(), 1u);
  Handle(Geom_Circle) pc = Handle(Geom_Circle)::DownCast(CurveOf(edges[0]));
  ASSERT_FALSE(pc.IsNull());
  EXPECT_NEAR(pc->Radius(), 6, 1e-6);
  EXPECT_LT(pc->Location().Distance(gp_Pnt(3, 4, 0)), 1e-6);
  // The two ends must be the same vertex: a full circle with two separate vertices at one place
  // would look right but not count as closed.
  EXPECT_TRUE(BRep_Tool::IsClosed(edges[0]));

  // A half disc standing on the plane: the half circle becomes its diameter.
  Handle(Geom_Circle) upright = new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, -1, 0), gp_Dir(1, 0, 0)), 5);
  // With the normal along -Y and X as the reference direction, parameters 0 to pi run from (5, 0,
  // 0) over (0, 0, 5) to (-5, 0, 0), upright on the plane.
  TopoDS_Edge half = BRepBuilderAPI_MakeEdge(upright, 0, M_PI).Edge();
  TopoDS_Wire halfDisc =
      BRepBuilderAPI_MakeWire(half, fixtures::Segment(gp_Pnt(-5, 0, 0), gp_Pnt(5, 0, 0))).Wire();
  // Checked first because an open wire gives a null result, which would hide the reason for a
  // failure below.
  ASSERT_TRUE(halfDisc.Closed());
  w = g.ProjectWireOnPlane(xy, halfDisc);
  ASSERT_FALSE(w.IsNull());
  edges = EdgesOf(w);
  ASSERT_EQ(edges.size(), 2u);
  // The half circle, 5 * pi or about 15.7 long, falls on its diameter of 10. Both edges then cover
  // the same line, and the wire is returned although it encloses no area.
  for (const TopoDS_Edge& e : edges) EXPECT_NEAR(g.GetLength(e), 10, 1e-6);

  // Open and null wires give nothing.
  TopoDS_Wire open = BRepBuilderAPI_MakeWire(fixtures::Segment({0, 0, 1}, {1, 0, 1}), fixtures::Segment({1, 0, 1}, {1, 1, 1})).Wire();
  EXPECT_TRUE(g.ProjectWireOnPlane(xy, open).IsNull());
  EXPECT_TRUE(g.ProjectWireOnPlane(xy, TopoDS_Wire()).IsNull());
  EXPECT_TRUE(g.ProjectWireOnPlane(Handle(Geom_Plane)(), tilted).IsNull());
}

TEST(Geom3DProjectFace, OuterWireAndHoles) {
  COCCGeom3D g(kDefaults);
  Handle(Geom_Plane) low = new Geom_Plane(gp_Pnt(0, 0, -3), gp_Dir(0, 0, 1));
  TopoDS_Shape holed = fixtures::BoxWithThroughHole(20, 20, 10, 10, 10, 3);
  TopoDS_Face top;
  // The centre height singles out the top face: the outer sides and the hole's wall have theirs at
  // 5, the bottom at 0.
  for (const TopoDS_Face& f : fixtures::Faces(holed))
    if (std::fabs(g.GetCentreOfMass(f, 2).Z() - 10) < 1e-6) top = f;
  ASSERT_FALSE(top.IsNull());
  TopoDS_Face projected = g.ProjectFaceOnPlane(top, low);
  ASSERT_FALSE(projected.IsNull());
  int wires = 0;
  for (TopExp_Explorer ex(projected, TopAbs_WIRE); ex.More(); ex.Next()) ++wires;
  // One outer wire and one for the hole; the area below confirms that the hole is taken off, 400 -
  // 28.27 = 371.73.
  EXPECT_EQ(wires, 2);
  EXPECT_NEAR(g.GetArea(projected), 400 - 9 * M_PI, 1e-3);
  EXPECT_NEAR(g.GetCentreOfMass(projected, 2).Z(), -3, 1e-9);

  // A B-spline version of the same face projects the same way.
  TopoDS_Face bspline = fixtures::AsBSpline(top);
  TopoDS_Face again = g.ProjectFaceOnPlane(bspline, low);
  ASSERT_FALSE(again.IsNull());
  // The bound is ten times wider than for the original face, to leave room for the B-spline form.
  EXPECT_NEAR(g.GetArea(again), 400 - 9 * M_PI, 1e-2);

  // A null face gives a null face back, so callers can test the result instead of the input.
  EXPECT_TRUE(g.ProjectFaceOnPlane(TopoDS_Face(), low).IsNull());
}

}  // namespace
