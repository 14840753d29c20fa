// Hole axis from picks, contour restart, cone circles, face classification and common axis.
#include "geom3d/occ_geom3d.h"
#include "geom3d_fixtures.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeCircle.hxx>
#include <GeomAbs_SurfaceType.hxx>
#include <Geom_Line.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks how COCCGeom3D collects a hole axis from picked faces and edges, restarts a closed
// contour in the middle of one edge, reads the two end circles of a cone and classifies faces. The
// shapes come from Open CASCADE primitives, and some are also converted to B-splines so that the
// recognition has to work without an analytic surface. The pick test relies on recogFace, which
// carries state from one call to the next until ResetRecogFace clears it. The other tests read
// return codes and output arguments. Failure cases sit beside the normal ones, because callers
// tell them apart by the code and by what happens to the outputs.
const geom3d::Geom3DSettings kDefaults{};

TopoDS_Face PlaneFace(const gp_Dir& n) { return BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), n), -1, 1, -1, 1).Face(); }
// The solid also has two flat caps, so the side face is picked by its surface type. Turning the
// axis round moves the body to the other side of the origin but leaves it on the same axis line.
TopoDS_Face CylinderFace(const gp_Dir& axis) {
  return fixtures::FaceOfType(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), axis), 5, 10).Shape(), GeomAbs_Cylinder);
}

// auxInt2 shows how far the axis is settled: 1 once it is fixed, a negative value while picks are
// still being gathered, and 0 when nothing was accepted.
TEST(Geom3DPicks, FaceAxisAccumulation) {
  COCCGeom3D g(kDefaults);
  g.ResetRecogFace(0);
  EXPECT_EQ(g.AddSelectedFaceAxis(CylinderFace(gp_Dir(0, 0, 1))), 1);
  EXPECT_EQ(g.recogFace.auxInt2, 1);
  // The opposite direction is the same axis line and is accepted; the next face is tilted by 45
  // degrees and is refused without a reset.
  EXPECT_EQ(g.AddSelectedFaceAxis(CylinderFace(gp_Dir(0, 0, -1))), 1);
  EXPECT_EQ(g.AddSelectedFaceAxis(CylinderFace(gp_Dir(0, 1, 1))), 0);

  g.ResetRecogFace(0);
  EXPECT_EQ(g.AddSelectedFaceAxis(PlaneFace(gp_Dir(1, 0, 0))), 1);
  // One plane normal does not settle an axis, so the state stays at -1 until a second normal that
  // is not parallel arrives.
  EXPECT_EQ(g.recogFace.auxInt2, -1);
  EXPECT_EQ(g.AddSelectedFaceAxis(PlaneFace(gp_Dir(-1, 0, 0))), 1);  // parallel: stays
  EXPECT_EQ(g.recogFace.auxInt2, -1);
  EXPECT_EQ(g.AddSelectedFaceAxis(PlaneFace(gp_Dir(0, 1, 0))), 1);
  EXPECT_EQ(g.recogFace.auxInt2, 1);
  // (1,0,0) x (0,1,0) gives +Z. Had the parallel pick (-1,0,0) replaced the first normal, the
  // result would point to -Z.
  EXPECT_TRUE(g.recogFace.axisDir.IsEqual(gp_Dir(0, 0, 1), 1e-9));  // n1 x n2 in pick order

  g.ResetRecogFace(0);
  EXPECT_EQ(g.AddSelectedFaceAxis(TopoDS_Face()), 0);
  EXPECT_EQ(g.recogFace.auxInt2, 0);

  // Edges of a box: two planes each, then the third direction fixes the axis.
  TopoDS_Shape box = fixtures::Box(1, 2, 3);
  auto map = fixtures::EdgeMap(box);
  g.ResetRecogFace(0);
  int zEdge = 0, yEdge = 0;
  // Indexed maps in Open CASCADE count from 1, so 0 can stand for "not found yet" in zEdge and
  // yEdge.
  for (int i = 1; i <= map.Extent(); ++i) {
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(map.FindKey(i)), f, l);
    gp_Vec d(c->Value(f), c->Value(l));
    // IsParallel accepts both senses, so it does not matter which way the edge runs.
    if (d.IsParallel(gp_Vec(0, 0, 1), 1e-6) && !zEdge) zEdge = i;
    if (d.IsParallel(gp_Vec(0, 1, 0), 1e-6) && !yEdge) yEdge = i;
  }
  // The edge along Z joins faces normal to X and Y, the edge along Y joins faces normal to X and
  // Z. The axis therefore stays open at -2 and then -3 until the plane with normal Z is picked.
  EXPECT_EQ(g.GetEdgeFacesAxes(map, map.FindKey(zEdge)), 1);
  EXPECT_EQ(g.recogFace.auxInt2, -2);
  EXPECT_EQ(g.GetEdgeFacesAxes(map, map.FindKey(yEdge)), 1);
  EXPECT_EQ(g.recogFace.auxInt2, -3);
  EXPECT_EQ(g.AddSelectedFaceAxis(PlaneFace(gp_Dir(0, 0, 1))), 1);
  EXPECT_EQ(g.recogFace.auxInt2, 1);
}

// Length alone does not decide which edge is split. Half circles of radius 15 are about 47.1 long
// and win over lines of 10, but at radius 10, with about 31.4, a line is taken. Every case has two
// equal candidates, and the later one is expected.
TEST(Geom3DContourRestart, ChosenEdgeAndRotation) {
  struct Case { const char* name; std::vector<TopoDS_Edge> edges; int chosen; } cases[] = {
      {"rectangle", {fixtures::Segment({0, 0, 0}, {10, 0, 0}), fixtures::Segment({10, 0, 0}, {10, 20, 0}),
                     fixtures::Segment({10, 20, 0}, {0, 20, 0}), fixtures::Segment({0, 20, 0}, {0, 0, 0})}, 4},
      {"long arcs", {fixtures::Segment({0, 0, 0}, {10, 0, 0}),
                     BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(gp_Pnt(10, 0, 0), gp_Pnt(25, 15, 0), gp_Pnt(10, 30, 0)).Value()).Edge(),
                     fixtures::Segment({10, 30, 0}, {0, 30, 0}),
                     BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(gp_Pnt(0, 30, 0), gp_Pnt(-15, 15, 0), gp_Pnt(0, 0, 0)).Value()).Edge()}, 4},
      {"short arcs", {fixtures::Segment({0, 0, 0}, {10, 0, 0}),
                      BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(gp_Pnt(10, 0, 0), gp_Pnt(20, 10, 0), gp_Pnt(10, 20, 0)).Value()).Edge(),
                      fixtures::Segment({10, 20, 0}, {0, 20, 0}),
                      BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(gp_Pnt(0, 20, 0), gp_Pnt(-10, 10, 0), gp_Pnt(0, 0, 0)).Value()).Edge()}, 3},
  };
  for (const Case& c : cases) {
    HoleDepthData d;
    for (size_t i = 0; i < c.edges.size(); ++i) {
      d.contourEdges.Append(c.edges[i]);
      d.edgeForward.push_back(1);
      // The label i + 10 lets an edge be recognised after the rotation: edge 4 has index 3 and
      // label 13, which is chosen + 9.
      d.edgeSide.push_back(static_cast<int>(i) + 10);
      d.edgeClass.push_back(0);
    }
    ASSERT_TRUE(COCCGeom3D::SplitContourEdge(d)) << c.name;
    // The chosen edge becomes two halves, one at each end of the contour, so four edges turn into
    // five.
    ASSERT_EQ(d.contourEdges.Length(), 5) << c.name;
    EXPECT_EQ(d.edgeSide.front(), c.chosen + 9) << c.name;  // the chosen edge's entries at both ends
    EXPECT_EQ(d.edgeSide.back(), c.chosen + 9) << c.name;
    double f1, l1, f2, l2;
    // Both halves lie on the same curve, so their parameters can be compared directly.
    BRep_Tool::Range(TopoDS::Edge(d.contourEdges.First()), f1, l1);
    BRep_Tool::Range(TopoDS::Edge(d.contourEdges.Last()), f2, l2);
    EXPECT_NEAR(f1, l2, 1e-12) << c.name;  // H2 starts where H1 ends
  }
  // A reversed line: the contour starts with its half [f, m].
  HoleDepthData rev;
  rev.contourEdges.Append(fixtures::Segment({0, 0, 0}, {10, 0, 0}));
  rev.edgeForward.push_back(0);
  ASSERT_TRUE(COCCGeom3D::SplitContourEdge(rev));
  double f, l;
  BRep_Tool::Range(TopoDS::Edge(rev.contourEdges.First()), f, l);
  // Walked backwards from the middle at 5, the line runs towards 0, so the first edge covers [0,
  // 5].
  EXPECT_NEAR(l - f, 5, 1e-9);
  EXPECT_NEAR(f, 0, 1e-9);
  // Zero length: unchanged.
  HoleDepthData bad;
  bad.contourEdges.Append(fixtures::Segment({0, 0, 0}, {10, 0, 0}));
  // This edge is 1e-7 long, not exactly 0, and the contour must still be refused with both edges
  // in place.
  bad.contourEdges.Append(BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0))), 2, 2.0000001).Edge());
  EXPECT_FALSE(COCCGeom3D::SplitContourEdge(bad));
  EXPECT_EQ(bad.contourEdges.Length(), 2);
  HoleDepthData empty;
  EXPECT_FALSE(COCCGeom3D::SplitContourEdge(empty));
}

TEST(Geom3DConeCircles, CountersinkAndCoaxial) {
  COCCGeom3D g(kDefaults);
  for (bool down : {false, true}) {
    // Both settings describe the same body, radius 3 at z = 0 and 6 at z = 4, but with opposite
    // surface axes. The expected direction therefore runs from the small circle to the large one,
    // and the centre is that of the large circle.
    gp_Ax2 ax = down ? gp_Ax2(gp_Pnt(0, 0, 4), gp_Dir(0, 0, -1)) : gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
    TopoDS_Face cone = fixtures::FaceOfType(BRepPrimAPI_MakeCone(ax, down ? 6 : 3, down ? 3 : 6, 4).Shape(), GeomAbs_Cone);
    for (bool bspline : {false, true}) {
      double rs = 0, rl = 0;
      gp_Dir dir;
      gp_Pnt centre;
      gp_Cone c;
      ASSERT_EQ(g.GetConeFaceCircles(bspline ? fixtures::AsBSpline(cone) : cone, &c, &rs, &rl, &dir, &centre), 1);
      EXPECT_NEAR(rs, 3, 1e-3);
      EXPECT_NEAR(rl, 6, 1e-3);
      EXPECT_TRUE(dir.IsEqual(gp_Dir(0, 0, 1), 1e-3)) << down << bspline;  // whatever the surface axis
      EXPECT_NEAR(centre.Z(), 4, 1e-3);
      // The real half angle is atan(3/4), about 0.6435. The value pi/4 is what a default gp_Cone
      // holds, so for a B-spline face the measures come from the radii, direction and centre.
      if (bspline) EXPECT_NEAR(c.SemiAngle(), M_PI / 4, 1e-12);
    }
  }
  // The odd start value proves that a face which is not a cone leaves the output untouched.
  double rs = -7;
  EXPECT_EQ(g.GetConeFaceCircles(CylinderFace(gp_Dir(0, 0, 1)), nullptr, &rs, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(rs, -7);
  gp_Ax1 a(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
  // A shift along the axis and an opposite direction are allowed; a sideways shift of 0.02 is more
  // than the 0.01 permitted.
  EXPECT_TRUE(COCCGeom3D::IsCoaxialWith(a, gp_Ax1(gp_Pnt(0, 0, 5), gp_Dir(0, 0, -1)), 0.01, 0.01));
  EXPECT_FALSE(COCCGeom3D::IsCoaxialWith(a, gp_Ax1(gp_Pnt(0.02, 0, 5), gp_Dir(0, 0, 1)), 0.01, 0.01));
}

TEST(Geom3DFaceClass, CodesAndCommonAxis) {
  COCCGeom3D g(kDefaults);
  TopoDS_Face plane = PlaneFace(gp_Dir(0, 0, 1));
  double v1 = -1, v2 = -1, n[3];
  gp_Dir axis;
  EXPECT_EQ(g.ClassifyFaceSurface(plane, &v1, &v2, &axis, n, nullptr, nullptr), 10);
  EXPECT_EQ(v1, 0);
  gp_Dir a2;
  double n2[3];
  g.ClassifyFaceSurface(TopoDS::Face(plane.Reversed()), nullptr, nullptr, &a2, n2, nullptr, nullptr);
  // Reversing the face flips the normal in n but not the axis, so the two outputs are not
  // interchangeable.
  EXPECT_EQ(n2[2], -n[2]);
  EXPECT_TRUE(a2.IsEqual(axis, 1e-12));
  // The code keeps the source apart: a B-spline cylinder gives 2 and an analytic one 20, while the
  // radius 5 is reported for both.
  EXPECT_EQ(g.ClassifyFaceSurface(fixtures::AsBSpline(CylinderFace(gp_Dir(0, 0, 1))), &v1, &v2, &axis, n, nullptr, nullptr), 2);
  EXPECT_NEAR(v1, 5, 1e-6);
  EXPECT_NEAR(v2, 5, 1e-6);
  EXPECT_EQ(g.ClassifyFaceSurface(CylinderFace(gp_Dir(0, 0, 1)), &v1, nullptr, nullptr, nullptr, nullptr, nullptr), 20);
  const int torus = g.ClassifyFaceSurface(
      fixtures::FaceOfType(BRepPrimAPI_MakeTorus(10, 2).Shape(), GeomAbs_Torus), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(torus == 100 || torus == 1000 || (torus >= 200 && torus <= 204)) << torus;
  EXPECT_EQ(g.ClassifyFaceSurface(TopoDS_Face(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1000);

  auto seq = [](std::initializer_list<TopoDS_Face> f) {
    TopTools_SequenceOfShape s;
    for (const TopoDS_Face& x : f) s.Append(x);
    return s;
  };
  gp_Dir r;
  // Planes agree when their normals are perpendicular to the axis. X, Y and (1,1,0) all are to Z,
  // but (1,0,1) is not, so the next group fails.
  EXPECT_TRUE(g.GetFacesCommonAxis(&r, seq({PlaneFace(gp_Dir(1, 0, 0)), PlaneFace(gp_Dir(0, 1, 0)), PlaneFace(gp_Dir(1, 1, 0))})));
  EXPECT_TRUE(r.IsParallel(gp_Dir(0, 0, 1), 1e-9));
  EXPECT_FALSE(g.GetFacesCommonAxis(&r, seq({PlaneFace(gp_Dir(1, 0, 0)), PlaneFace(gp_Dir(0, 1, 0)), PlaneFace(gp_Dir(1, 0, 1))})));
  EXPECT_TRUE(g.GetFacesCommonAxis(&r, seq({CylinderFace(gp_Dir(0, 0, 1)), PlaneFace(gp_Dir(1, 0, 0)), CylinderFace(gp_Dir(0, 0, -1))})));
  // A tilted plane in the middle makes the group disagree, even when the last face agrees.
  EXPECT_FALSE(g.GetFacesCommonAxis(&r, seq({CylinderFace(gp_Dir(0, 0, 1)), PlaneFace(gp_Dir(1, 0, 1)), CylinderFace(gp_Dir(0, 0, 1))})));
  EXPECT_FALSE(g.GetFacesCommonAxis(&r, TopTools_SequenceOfShape()));
  // An empty group fails and leaves X in the result, the direction of a default gp_Dir, so the
  // return value must be checked first.
  EXPECT_TRUE(r.IsEqual(gp_Dir(1, 0, 0), 1e-12));
}

}  // namespace
