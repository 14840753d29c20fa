// Point ordering, arc-or-segment curves, straight projections and section-edge trimming.
#include "geom3d/occ_geom3d.h"
#include "geom3d_fixtures.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeCircle.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Value-initialised, so the tests run on the library's default tolerances. Only the polygon test
// builds an object from it; the other tests call static members.
const geom3d::Geom3DSettings kDefaults{};


TEST(Geom3DSortAlongAxis, WorkedExampleTiesAndNames) {
  // The input is out of order on purpose, with one point behind the axis origin. The call sorts
  // this sequence in place, which is why pts itself is read again further down.
  TColgp_SequenceOfPnt pts = fixtures::Points({{5, 0, 0}, {-2, 0, 0}, {0, 0, 0}});
  std::vector<int> idx;
  std::vector<double> keys;
  TColgp_SequenceOfPnt proj;
  ASSERT_EQ(COCCGeom3D::SortPointsAlongAxis(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), pts, &idx,
                                            &proj, &keys, nullptr, 0),
            3);
  // Indices are one-based positions in the input: -2 was given second, 0 third and 5 first.
  EXPECT_EQ(idx, (std::vector<int>{2, 3, 1}));
  ASSERT_EQ(keys.size(), 3u);
  // Keys are measured from the lowest point, not from the axis origin: -2 gives 0, 0 gives 2 and 5
  // gives 7.
  EXPECT_NEAR(keys[0], 0, 1e-12);
  EXPECT_NEAR(keys[1], 2, 1e-12);
  EXPECT_NEAR(keys[2], 7, 1e-12);
  EXPECT_NEAR(pts(1).X(), -2, 1e-12);
  EXPECT_NEAR(pts(3).X(), 5, 1e-12);

  // Both points project on x = 1, so their keys are equal and only the last argument decides: 0
  // keeps the input order, 1 puts the later point first.
  for (int tie : {0, 1}) {
    TColgp_SequenceOfPnt two = fixtures::Points({{1, 0, 0}, {1, 3, 0}});
    COCCGeom3D::SortPointsAlongAxis(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), two, &idx, nullptr,
                                    nullptr, nullptr, tie);
    EXPECT_EQ(idx, tie ? (std::vector<int>{2, 1}) : (std::vector<int>{1, 2})) << tie;
  }

  // Five points but three names. The missing names are built from the one-based input position,
  // PNT_00004 and PNT_00005, before sorting; as the points come in descending order, the whole
  // list is then reversed.
  TColgp_SequenceOfPnt five = fixtures::Points({{4, 0, 0}, {3, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 0}});
  std::vector<std::string> names{"a", "b", "c"};
  COCCGeom3D::SortPointsAlongAxis(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), five, nullptr, nullptr,
                                  nullptr, &names, 0);
  EXPECT_EQ(names, (std::vector<std::string>{"PNT_00005", "PNT_00004", "c", "b", "a"}));
}

TEST(Geom3DPolygonOrder, Cases) {
  COCCGeom3D g(kDefaults);
  TColgp_SequenceOfPnt out;
  int status = 0;
  std::vector<int> idx, dropped;

  // Square given with crossing diagonals: a non-crossing cycle.
  TColgp_SequenceOfPnt sq = fixtures::Points({{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}});
  // The return value says only that an order was found; the status tells which kind, 2 for a
  // planar polygon against 1 for points on a line.
  ASSERT_EQ(g.OrderPointsAsPolygon(out, status, sq, &idx, &dropped), 1);
  EXPECT_EQ(status, 2);
  ASSERT_EQ(out.Length(), 4);
  for (int i = 1; i <= 4; ++i) {
    // idx is a zero-based vector holding one-based positions, hence idx[i - 1] inside sq(...). In
    // the distance check below, i % 4 + 1 wraps from corner 4 to corner 1, so the closing side is
    // measured too; a diagonal would give 1.414.
    EXPECT_TRUE(out(i).IsEqual(sq(idx[i - 1]), 1e-12));
    // Consecutive corners of a unit square are one apart (no diagonal).
    EXPECT_NEAR(out(i).Distance(out(i % 4 + 1)), 1, 1e-9) << i;
  }

  // A repeated point is dropped; the later one stays.
  TColgp_SequenceOfPnt rep = fixtures::Points({{0, 0, 0}, {2, 0, 0}, {0.0003, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  // Points 1 and 3 lie 0.0003 apart and count as one under the default settings. The dropped list
  // names the earlier of them by its one-based input position, and four corners remain.
  ASSERT_EQ(g.OrderPointsAsPolygon(out, status, rep, &idx, &dropped), 1);
  EXPECT_EQ(dropped, std::vector<int>{1});
  EXPECT_EQ(out.Length(), 4);

  // Collinear points: status 1, sorted along the line.
  TColgp_SequenceOfPnt line = fixtures::Points({{3, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}});
  ASSERT_EQ(g.OrderPointsAsPolygon(out, status, line, &idx), 1);
  EXPECT_EQ(status, 1);
  ASSERT_EQ(out.Length(), 4);
  // Either direction along the line is accepted, 0 1 2 3 or 3 2 1 0, hence the absolute value. A
  // point out of order would show up as a step of 2 or 3.
  for (int i = 2; i <= 4; ++i) EXPECT_NEAR(std::fabs(out(i).X() - out(i - 1).X()), 1, 1e-9);

  // Not coplanar.
  TColgp_SequenceOfPnt skew = fixtures::Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.01}, {-0.5, 0.5, 0}});
  // One corner lifted by 0.01 is enough for refusal. The output still holds four points from the
  // collinear case, so the length of 0 checked below shows that a refused call clears it.
  EXPECT_EQ(g.OrderPointsAsPolygon(out, status, skew, &idx), 0);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(out.Length(), 0);

  // Empty input also returns 0, but its status of -1 keeps it apart from the 3 of points that are
  // not coplanar.
  EXPECT_EQ(g.OrderPointsAsPolygon(out, status, TColgp_SequenceOfPnt()), 0);
  EXPECT_EQ(status, -1);
}

TEST(Geom3DArcOrSegment, Cases) {
  // Start, middle and end go in; a and b are the expected ends of the segment. A middle point
  // beyond the end stretches the segment to it, 0 to 10. Three equal points still give a curve,
  // 0.001 long along X. With start and end equal, the segment runs to the middle point, here 5
  // long.
  struct Case { gp_Pnt s, m, e, a, b; } cases[] = {
      {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {0, 0, 0}, {10, 0, 0}},
      {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {0, 0, 0}, {10, 0, 0}},
      {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1.001, 1, 1}},
      {{0, 0, 0}, {3, 4, 0}, {0, 0, 0}, {0, 0, 0}, {3, 4, 0}},
  };
  for (const Case& c : cases) {
    Handle(Geom_TrimmedCurve) tc = COCCGeom3D::MakeArcOrSegment(c.s, c.m, c.e);
    ASSERT_FALSE(tc.IsNull());
    EXPECT_TRUE(tc->BasisCurve()->IsKind(STANDARD_TYPE(Geom_Line)));
    gp_Pnt a = tc->Value(tc->FirstParameter()), b = tc->Value(tc->LastParameter());
    // The direction of the segment is left open, so both pairings of the ends pass.
    EXPECT_TRUE((a.IsEqual(c.a, 1e-9) && b.IsEqual(c.b, 1e-9)) ||
                (a.IsEqual(c.b, 1e-9) && b.IsEqual(c.a, 1e-9)));
  }
  // Three points of the unit circle that are not in line must give a circular basis curve.
  Handle(Geom_TrimmedCurve) arc =
      COCCGeom3D::MakeArcOrSegment(gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0), gp_Pnt(-1, 0, 0));
  ASSERT_FALSE(arc.IsNull());
  EXPECT_TRUE(arc->BasisCurve()->IsKind(STANDARD_TYPE(Geom_Circle)));
}

TEST(Geom3DEdgeProjection, StraightOrNot) {
  const gp_Dir z(0, 0, 1);
  // Parallel to the direction: a point, no segment.
  EXPECT_TRUE(COCCGeom3D::GetEdgeProjectionSegment(fixtures::Segment({0, 0, 0}, {0, 0, 5}), z).IsNull());
  // An arc normal to the direction turns.
  TopoDS_Edge arc = BRepBuilderAPI_MakeEdge(GC_MakeCircle(gp_Ax2(gp_Pnt(0, 0, 0), z), 5).Value(), 0, 2).Edge();
  // The arc covers 2 radians in a plane normal to z, so its projection keeps the full curvature
  // and cannot be a segment.
  EXPECT_TRUE(COCCGeom3D::GetEdgeProjectionSegment(arc, z).IsNull());
  // An inclined straight edge: the projections of its ends.
  gp_Pnt s, e, ps, pe;
  TopoDS_Edge seg = COCCGeom3D::GetEdgeProjectionSegment(fixtures::Segment({0, 0, 0}, {4, 0, 3}), z,
                                                         &s, &e, &ps, &pe);
  ASSERT_FALSE(seg.IsNull());
  // The edge is 5 long in space (4 along X, 3 along Z); seen along z only the 4 remains.
  EXPECT_NEAR(s.Distance(e), 4, 1e-9);
  EXPECT_TRUE(ps.IsEqual(gp_Pnt(0, 0, 0), 1e-9));
  EXPECT_TRUE(pe.IsEqual(gp_Pnt(4, 0, 0), 1e-9));
  // A B-spline straight wall edge seen along its own plane normal.
  TopoDS_Edge bs = BRepBuilderAPI_MakeEdge(fixtures::StraightBSpline({0, 0, 0}, {0, 6, 2})).Edge();
  // The curve is a B-spline by type, so straightness has to be judged from its shape and not from
  // the curve class.
  EXPECT_FALSE(COCCGeom3D::GetEdgeProjectionSegment(bs, z).IsNull());
  EXPECT_TRUE(COCCGeom3D::GetEdgeProjectionSegment(TopoDS_Edge(), z).IsNull());
}

TEST(Geom3DSectionTrim, SpanOfTheFace) {
  // Rectangle 2..7 x 0..3 in z = 0; section line along X over [0, 10].
  TopoDS_Face face = BRepBuilderAPI_MakeFace(
                         fixtures::Polygon({{2, 0, 0}, {7, 0, 0}, {7, 3, 0}, {2, 3, 0}})).Face();
  gp_Pln cut(gp_Pnt(0, 1, 0), gp_Dir(0, 1, 0));
  TopoDS_Edge section = BRepBuilderAPI_MakeEdge(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), 0, 10).Edge();
  TopoDS_Edge out;
  ASSERT_TRUE(COCCGeom3D::TrimSectionEdgeToFace(out, face, section, cut));
  double f, l;
  BRep_Tool::Range(out, f, l);
  // The section line starts at the origin with a unit direction along X, so its parameters are x
  // coordinates: the trimmed range 2 to 7 is the width of the rectangle.
  EXPECT_NEAR(f, 2, 1e-9);
  EXPECT_NEAR(l, 7, 1e-9);
  BRep_Tool::Range(section, f, l);
  EXPECT_NEAR(l, 10, 1e-12);  // the input keeps its range

  TopoDS_Edge exact = BRepBuilderAPI_MakeEdge(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), 2, 7).Edge();
  // The edge already spans exactly 2 to 7. False here means there was nothing to trim, so a caller
  // must not read it as the edge missing the face.
  EXPECT_FALSE(COCCGeom3D::TrimSectionEdgeToFace(out, face, exact, cut));
  TopoDS_Edge circle = BRepBuilderAPI_MakeEdge(GC_MakeCircle(gp_Ax2(gp_Pnt(4, 1, 0), gp_Dir(0, 0, 1)), 1).Value()).Edge();
  // The circle lies within the rectangle, x from 3 to 5 and y from 0 to 2, so it is the kind of
  // curve that is refused and not its place.
  EXPECT_FALSE(COCCGeom3D::TrimSectionEdgeToFace(out, face, circle, cut));
}

}  // namespace
