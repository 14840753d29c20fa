// Settings, snapping, vectors, measures, indices and the three-point arc.
#include "geom3d/occ_geom3d.h"
#include "geom3d_fixtures.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <Geom_Circle.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "platform/ini.h"

using geom3d::RealEqual;

namespace {

// Binary mode keeps the \r\n line ends as given. The temporary stream closes at the end of its
// statement, so the text is on disk before the cache is cleared. Without the clearing, a rewritten
// file could still be answered from old contents.
std::string WriteIni(const std::string& name, const std::string& text) {
  auto path = std::filesystem::temp_directory_path() / ("geom3d_" + name + ".ini");
  std::ofstream(path, std::ios::binary) << text;
  platform::IniClearCache();
  return path.string();
}

// A file without the precision section and a file that does not exist must both leave every
// setting at its default.
TEST(Geom3DSettings, DefaultsWithoutSection) {
  std::string ini = WriteIni("nosection", "[GENERAL]\r\nX=1\r\n");
  COCCGeom3D g{std::string_view(ini)};
  EXPECT_EQ(g.UVTEST_PREC, 2);
  EXPECT_DOUBLE_EQ(g.UVTEST_ANGTOL, 0.0001);
  EXPECT_EQ(g.RECOG_PREC, 2);
  EXPECT_DOUBLE_EQ(g.RECOG_TOL, 0.01);
  EXPECT_EQ(g.HOLE_RADIUS_PREC, 4);
  EXPECT_DOUBLE_EQ(g.AXIAL_TOL, 0.02);
  EXPECT_EQ(g.DIGITS_PREC, 2);
  EXPECT_DOUBLE_EQ(g.ANGULAR_TOL, 0.01);
  EXPECT_DOUBLE_EQ(g.LINEAR_TOL, 0.01);
  COCCGeom3D missing{std::string_view("/nonexistent/Recognition.ini")};
  EXPECT_EQ(missing.HOLE_RADIUS_PREC, 4);
}

TEST(Geom3DSettings, ReadsSectionWithDecimalComma) {
  // "0,05" must read as 0.05. An empty value and an unreadable one are treated differently:
  // LINEAR_TOL= falls back to its default 0.01, while UVTEST_ANGTOL=abc becomes 0.
  std::string ini = WriteIni("values",
                             "[GEOM3D_PREC]\r\nRECOG_TOL=0,05\r\nRECOG_PREC=3\r\nLINEAR_TOL=\r\n"
                             "UVTEST_ANGTOL=abc\r\n[GENERAL]\r\nINTELLI_RADIUS_ROUND=0\r\n"
                             "[MANUAL_HOLE_RECOGNITION]\r\nADD_DEPTH=2.5\r\n");
  COCCGeom3D g{std::string_view(ini)};
  EXPECT_DOUBLE_EQ(g.RECOG_TOL, 0.05);
  EXPECT_EQ(g.RECOG_PREC, 3);
  EXPECT_DOUBLE_EQ(g.LINEAR_TOL, 0.01);  // empty value gives the default
  EXPECT_DOUBLE_EQ(g.UVTEST_ANGTOL, 0.0);  // no number reads as 0, like atof
  EXPECT_EQ(g.Settings().intelliRadiusRound, 0);
  EXPECT_DOUBLE_EQ(g.Settings().addDepth, 2.5);
}

TEST(Geom3DTolerance, RealEqualAndRounding) {
  // Two numbers are equal when they differ by less than ten to the power of minus d. With d = 0,
  // 1.4 and 2.3 match because 0.9 is below 1, but 1.0 and 2.0 do not, since the limit itself is
  // excluded. With d = -1 the limit is 10, so 5 matches 14 but not 16.
  struct Case { int d; double a, b; bool eq; } cases[] = {
      {4, 2.99995, 3.0, true}, {4, 2.9998, 3.0, false}, {0, 1.4, 2.3, true},
      {0, 1.0, 2.0, false},    {-1, 5.0, 14.0, true},   {-1, 5.0, 16.0, false}};
  for (const Case& c : cases) EXPECT_EQ(RealEqual(c.d, c.a, c.b), c.eq) << c.a << " " << c.b;
  EXPECT_DOUBLE_EQ(geom3d::RoundToDecimals(2, -2.505001), -2.51);
  EXPECT_DOUBLE_EQ(geom3d::RoundToDecimals(2, 0.004), 0.0);
  // A negative digit count leaves the number unrounded, unlike in RealEqual, where it widens the
  // tolerance.
  EXPECT_DOUBLE_EQ(geom3d::RoundToDecimals(-1, 1.23456), 1.23456);
  std::vector<double> keys = {5, -2, 0};
  std::vector<int> perm;
  // The range runs to index 4 although there are only three keys, so it is cut to fit and 3 is
  // returned. The permutation holds the old positions: -2 came from index 1, 0 from index 2 and 5
  // from index 0.
  EXPECT_EQ(geom3d::SortRealArray(keys, &perm, 0, 4), 3);
  EXPECT_EQ(keys, (std::vector<double>{-2, 0, 5}));
  EXPECT_EQ(perm, (std::vector<int>{1, 2, 0}));
}

TEST(Geom3DSnap, ValuesAndDirections) {
  double v = 2.99995;
  EXPECT_TRUE(COCCGeom3D::SnapValue(v, 3));
  // The comparison is exact because snapping must store the target itself, not a value close to
  // it.
  EXPECT_EQ(v, 3.0);
  v = 2.9998;
  EXPECT_FALSE(COCCGeom3D::SnapValue(v, 3));

  gp_Dir d(0.00001, 0.70710, 0.70711);
  COCCGeom3D::SnapDirComponents(d, 0);
  EXPECT_EQ(d.X(), 0.0);
  // A gp_Dir always has length 1, so the other two components are rescaled once X has become 0.
  EXPECT_NEAR(d.Y() * d.Y() + d.Z() * d.Z(), 1.0, 1e-12);

  gp_XYZ xyz(1e-9, 5, -1e-7);
  COCCGeom3D::SnapVectorComponents(xyz, 0);
  EXPECT_EQ(xyz.X(), 0.0);
  // A plain gp_XYZ is not normalised, so the components that are not snapped keep their size.
  EXPECT_EQ(xyz.Y(), 5.0);
  EXPECT_EQ(xyz.Z(), 0.0);

  // The threshold lies between 0.0004, which becomes 0, and 0.004, which stays.
  double arr[3] = {0.004, 1, 0.0004};
  EXPECT_TRUE(COCCGeom3D::SnapXYZComponents(arr, 3, 0));
  EXPECT_EQ(arr[0], 0.004);
  EXPECT_EQ(arr[2], 0.0);
}

// The codes are -1 at the first point, -2 at the second, -3 for a segment without length, 1 on the
// line and 0 off it. The ends are checked before the length, so a point near a zero-length segment
// gives -1, not -3. Code 1 covers the whole infinite line: x = 15 passes although the segment ends
// at 10.
TEST(Geom3DPointTests, LocatePointOnSegmentCodes) {
  const gp_Pnt a(0, 0, 0), b(10, 0, 0);
  struct Case { gp_Pnt a, b, p; int code; } cases[] = {
      {a, b, gp_Pnt(0.0005, 0, 0), -1},
      {a, a, gp_Pnt(0.0005, 0, 0), -1},
      {a, b, gp_Pnt(10, 0.0005, 0), -2},
      {a, gp_Pnt(0.0001, 0, 0), gp_Pnt(5, 5, 0), -3},
      {a, b, gp_Pnt(15, 0, 0), 1},
      {a, b, gp_Pnt(5, 1, 0), 0},
  };
  for (const Case& c : cases) {
    int code = 99;
    // The return value is true for each non-zero code, including -3, so callers who care about the
    // difference must read the code.
    EXPECT_EQ(COCCGeom3D::LocatePointOnSegment(c.a, c.b, c.p, &code), c.code != 0);
    EXPECT_EQ(code, c.code);
  }
  EXPECT_TRUE(COCCGeom3D::LocatePointOnSegment(a, b, gp_Pnt(15, 0, 0), nullptr));
}

TEST(Geom3DPointTests, PointOnPlaneSide) {
  COCCGeom3D g(geom3d::Geom3DSettings{});
  // A point must lie on the plane and not behind the reference point along the direction. The
  // reference point itself counts as inside.
  PlaneSideRef ref{new Geom_Plane(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)};
  EXPECT_TRUE(g.IsPointOnPlaneSide(gp_Pnt(0, 0, 0), ref));
  EXPECT_TRUE(g.IsPointOnPlaneSide(gp_Pnt(3, 2, 0), ref));
  EXPECT_FALSE(g.IsPointOnPlaneSide(gp_Pnt(-3, 0, 0), ref));
  EXPECT_FALSE(g.IsPointOnPlaneSide(gp_Pnt(3, 0, 0.002), ref));
  // A default reference has no plane, and the answer is then false.
  EXPECT_FALSE(g.IsPointOnPlaneSide(gp_Pnt(3, 0, 0), PlaneSideRef{}));
}

TEST(Geom3DVectors, PointsAndProducts) {
  gp_Pnt p(1, 2, 3);
  // A zero vector has no direction, so the point comes back unmoved.
  EXPECT_TRUE(COCCGeom3D::PointAtDistance(p, 5, gp_Vec(0, 0, 0)).IsEqual(p, 0));
  // Only the direction of the vector counts: its length is 5, but the point moves by the given 2.
  EXPECT_TRUE(COCCGeom3D::PointAtDistance(p, 2, gp_Vec(0, 0, 5)).IsEqual(gp_Pnt(1, 2, 5), 1e-12));
  // The ratio is not limited to 0..1, so 1.5 continues past the second point to x = 15.
  EXPECT_TRUE(COCCGeom3D::PointAtRatio(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), 1.5)
                  .IsEqual(gp_Pnt(15, 0, 0), 1e-12));
  gp_Vec out;
  // Nearly opposite vectors and vectors that are too short have no usable normal, so both calls
  // fail.
  EXPECT_FALSE(COCCGeom3D::CrossVectors(gp_Vec(1, 0, 0), gp_Vec(-1, 0.0000001, 0), 0.001, out));
  EXPECT_FALSE(COCCGeom3D::CrossVectors(gp_Vec(0.00005, 0, 0), gp_Vec(0, 1, 0), 0.001, out));
  gp_Dir n;
  // The exact product is (-0.00002, 0, 1). The small component is snapped away, which is why the
  // result can be compared with exact numbers.
  ASSERT_TRUE(COCCGeom3D::GetNormalDir(gp_Vec(1, 0, 0.00002), gp_Vec(0, 1, 0), 0.001, n));
  EXPECT_EQ(n.X(), 0.0);
  EXPECT_EQ(n.Y(), 0.0);
  EXPECT_EQ(n.Z(), 1.0);
  gp_Vec v1(1, 0.00001, 0), v2(0, 1, 0);
  double ang;
  // The vectors are passed by reference and snapped in place, so the caller's v1 loses its small Y
  // component.
  ASSERT_TRUE(COCCGeom3D::GetVectorsAngle(v1, v2, ang));
  EXPECT_EQ(v1.Y(), 0.0);
  EXPECT_NEAR(ang, M_PI / 2, 1e-12);
  gp_Vec w;
  // The quarter turn about +Z takes +X to -Y, which is clockwise when seen from above, and keeps
  // the length of 2. A vector along the axis cannot be turned and fails.
  ASSERT_TRUE(COCCGeom3D::TurnVectorQuarter(gp_Dir(0, 0, 1), gp_Vec(2, 0, 0), 0.001, w));
  EXPECT_TRUE(w.IsEqual(gp_Vec(0, -2, 0), 1e-12, 1e-12));
  EXPECT_FALSE(COCCGeom3D::TurnVectorQuarter(gp_Dir(0, 0, 1), gp_Vec(0, 0, 2), 0.001, w));
  // On failure the caller's direction must stay as it was.
  gp_Dir keep(0, 1, 0);
  EXPECT_FALSE(COCCGeom3D::MakeDir(gp_Vec(0.00001, 0, 0), keep));
  EXPECT_TRUE(keep.IsEqual(gp_Dir(0, 1, 0), 0));
}

TEST(Geom3DVectors, EdgeAndFacePointsOnBadInput) {
  COCCGeom3D g(geom3d::Geom3DSettings{});
  bool found = true;
  // A missing edge gives the origin, which could also be a real point. Only the found flag tells
  // the two apart.
  EXPECT_TRUE(g.GetEdgePointAtRatio(TopoDS_Edge(), 0.5, &found).IsEqual(gp_Pnt(0, 0, 0), 0));
  EXPECT_FALSE(found);
  TopoDS_Edge e = fixtures::Segment(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0));
  EXPECT_TRUE(g.GetEdgePointAtRatio(e, 0.25, &found).IsEqual(gp_Pnt(2.5, 0, 0), 1e-9));
  EXPECT_TRUE(found);
  EXPECT_TRUE(g.GetFacePointAtRelativeUV(TopoDS_Face(), 0.5, 0.5).IsEqual(gp_Pnt(0, 0, 0), 0));
}

TEST(Geom3DMeasures, AreasLengthsAndPolygons) {
  COCCGeom3D g(geom3d::Geom3DSettings{});
  // The arguments are side lengths. With 2, 1 and 1 the triangle is flat, and the area must be 0
  // rather than the root of a negative rounding error.
  EXPECT_DOUBLE_EQ(COCCGeom3D::TriangleArea(3, 4, 5), 6);
  EXPECT_DOUBLE_EQ(COCCGeom3D::TriangleArea(2, 1, 1), 0);

  TopoDS_Wire square = fixtures::Polygon({gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), gp_Pnt(10, 10, 0), gp_Pnt(0, 10, 0)});
  TopTools_SequenceOfShape edges;
  for (TopExp_Explorer ex(square, TopAbs_EDGE); ex.More(); ex.Next()) edges.Append(ex.Current());
  // The fan joins the centre to each side: four triangles of base 10 and height 5 give 4 * 25 =
  // 100.
  EXPECT_NEAR(g.GetFanArea(gp_Pnt(5, 5, 0), edges), 100, 1e-9);
  gp_Pnt lo, hi, c;
  EXPECT_NEAR(g.GetEdgeLoopBoxAndArea(lo, hi, edges, c), 100, 1e-9);
  EXPECT_TRUE(c.IsEqual(gp_Pnt(5, 5, 0), 1e-9));
  EXPECT_NEAR(g.GetWireArea(square), 100, 1e-9);
  EXPECT_EQ(g.GetWireArea(TopoDS_Wire()), 0);
  EXPECT_EQ(g.GetLength(TopoDS_Shape()), 0);
  EXPECT_NEAR(g.GetLength(square), 40, 1e-9);

  gp_Pnt centroid;
  COCCGeom3D::GetPointsCentroid(TColgp_SequenceOfPnt(), centroid);
  // No points means no centroid, reported by the undefined marker rather than by the origin.
  EXPECT_TRUE(COCCGeom3D::IsUndefinedPoint(centroid));

  // With the last argument true, an edge is counted once for each face that uses it: 6 faces with
  // 4 edges give 24, although a box has only 12 different edges.
  EXPECT_EQ(g.GetShapeEdges(fixtures::Box(1, 2, 3), nullptr, nullptr, true), 24);
  EXPECT_EQ(g.GetShapeFaces(fixtures::Box(1, 2, 3), nullptr), 6);
  Handle(Geom_Circle) circle = new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 1);
  // Equal start and end parameters stand for the whole closed curve, so the length is 2 pi and not
  // 0.
  EXPECT_NEAR(g.GetCurveLength(circle, 0, 0), 2 * M_PI, 1e-9);
  EXPECT_NEAR(g.GetCurveLength(circle, 0, M_PI / 2), M_PI / 2, 1e-9);
}

TEST(Geom3DMeasures, RegularPolygonTable) {
  COCCGeom3D g(geom3d::Geom3DSettings{});
  // A square drawn as eight half-length edges: collinear pairs merge into four sides.
  std::vector<gp_Pnt> eight = {gp_Pnt(0, 0, 0), gp_Pnt(5, 0, 0), gp_Pnt(10, 0, 0), gp_Pnt(10, 5, 0),
                               gp_Pnt(10, 10, 0), gp_Pnt(5, 10, 0), gp_Pnt(0, 10, 0), gp_Pnt(0, 5, 0)};
  int eq = -1, sides = 0;
  double len = 0;
  EXPECT_TRUE(g.IsRegularPolygon(fixtures::Polygon(eight), nullptr, eq, &sides, &len));
  EXPECT_EQ(sides, 4);
  EXPECT_NEAR(len, 10, 1e-9);
  EXPECT_EQ(eq, 1);
  EXPECT_FALSE(g.IsRegularPolygon(
      fixtures::Polygon({gp_Pnt(0, 0, 0), gp_Pnt(20, 0, 0), gp_Pnt(20, 10, 0), gp_Pnt(0, 10, 0)}),
      nullptr, eq, &sides, &len));
  // A failed test also resets the side count, so the 4 from the square does not linger.
  EXPECT_EQ(sides, 0);
  // The height of an equilateral triangle with side 10, about 8.66, so that all three sides match.
  double h = 10 * std::sqrt(3.0) / 2;
  EXPECT_TRUE(g.IsRegularPolygon(fixtures::Polygon({gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), gp_Pnt(5, h, 0)}),
                                 nullptr, eq, &sides, &len));
  EXPECT_EQ(sides, 3);
  // A wire with an arc is not a polygon.
  BRepBuilderAPI_MakeWire mw;
  // This diameter closes the half circle added below, whose ends are at x = 5 and x = -5.
  mw.Add(fixtures::Segment(gp_Pnt(-5, 0, 0), gp_Pnt(5, 0, 0)));
  Handle(Geom_Circle) c = new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 5);
  mw.Add(BRepBuilderAPI_MakeEdge(c, 0, M_PI).Edge());
  EXPECT_FALSE(g.IsRegularPolygon(mw.Wire(), nullptr, eq, &sides, &len));
  EXPECT_FALSE(g.IsRegularPolygon(TopoDS_Shape(), nullptr, eq, &sides, &len));
}

TEST(Geom3DIndices, ShapesAreFoundByIdentity) {
  // Every shape is found at its own place, whatever its bounded hash code.
  TopTools_SequenceOfShape seq;
  // So many shapes make it likely that some share a bounded hash code, and a lookup that trusted
  // the code alone would then return the wrong place.
  for (int i = 0; i < 2000; ++i) seq.Append(BRepBuilderAPI_MakeVertex(gp_Pnt(i, 0, 0)).Vertex());
  for (int i = 1; i <= seq.Length(); i += 97) EXPECT_EQ(COCCGeom3D::FindShapeIndex(seq, seq(i)), i);
  // Orientation is ignored, so the reversed vertex is found at the place of the original. Places
  // count from 1, which leaves 0 free for not found.
  TopoDS_Shape reversed = seq(7).Reversed();
  EXPECT_EQ(COCCGeom3D::FindShapeIndex(seq, reversed), 7);
  EXPECT_EQ(COCCGeom3D::FindShapeIndex(seq, TopoDS_Shape()), 0);

  std::vector<int> values;
  int pos = 5;
  // Without permission to add, a missing value leaves the list alone and sets the position to -1.
  // Positions count from 0 here, unlike in FindShapeIndex.
  EXPECT_FALSE(COCCGeom3D::FindOrAddIndex(values, 3, false, &pos));
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(pos, -1);
  COCCGeom3D::FindOrAddIndex(values, 3, true);
  EXPECT_TRUE(COCCGeom3D::FindOrAddIndex(values, 3, false, &pos));
  EXPECT_EQ(pos, 0);
}

TEST(Geom3DIndices, EdgeMaps) {
  COCCGeom3D g(geom3d::Geom3DSettings{});
  TopTools_IndexedDataMapOfShapeListOfShape map;
  // A null shape returns -1, so it can be told from a shape that has no edges.
  EXPECT_EQ(g.MapEdgesToFaces(TopoDS_Shape(), map), -1);
  EXPECT_EQ(map.Extent(), 0);
  TopoDS_Face face = fixtures::Faces(fixtures::Box(1, 1, 1)).front();
  TopTools_SequenceOfShape extra;
  EXPECT_EQ(g.MapEdgesToFaces(face, map, &extra), 4);
  std::vector<int> codes;
  EXPECT_EQ(g.GetOuterWireEdges(face, codes, true), 4);
  EXPECT_EQ(g.GetOuterWireEdges(TopoDS_Face(), codes, true), 0);
}

TEST(Geom3DLines, IntersectLines) {
  COCCGeom3D g(geom3d::Geom3DSettings{});
  gp_Pnt out(7, 7, 7);
  // Parallel lines have no single crossing point and give 0.
  EXPECT_EQ(g.IntersectLines(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0), gp_Pnt(0, 1, 0), gp_Dir(1, 0, 0), out), 0);
  EXPECT_EQ(g.IntersectLines(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0), gp_Pnt(3, -2, 0), gp_Dir(0, 1, 0), out), 1);
  EXPECT_TRUE(out.IsEqual(gp_Pnt(3, 0, 0), 1e-9));
  // In plan these lines cross at x = 3, but they pass each other 1 apart in Z, so there is no
  // intersection.
  EXPECT_EQ(g.IntersectLines(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0), gp_Pnt(3, -2, 1), gp_Dir(0, 1, 0), out), 0);
}

TEST(Geom3DArcFit, ThreePointTable) {
  COCCGeom3D g(geom3d::Geom3DSettings{});
  ArcFitData r;
  // The three points span half of the unit circle: the sweep is pi, the chord from x = 1 to x = -1
  // is 2, and the area between arc and chord is half the disc, pi / 2.
  EXPECT_EQ(g.FitArcThroughPoints(gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0), gp_Pnt(-1, 0, 0), r, gp_Pnt(0, -1, 0)), 1);
  EXPECT_NEAR(r.radius, 1, 1e-9);
  EXPECT_TRUE(r.centre.IsEqual(gp_Pnt(0, 0, 0), 1e-9));
  EXPECT_NEAR(r.sweepAngle, M_PI, 1e-9);
  EXPECT_NEAR(r.chordLength, 2, 1e-9);
  EXPECT_NEAR(r.segmentArea, M_PI / 2, 1e-9);
  EXPECT_EQ(r.normalFound, 1);

  EXPECT_EQ(g.FitArcThroughPoints(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(2, 0, 0), r, gp_Pnt()), 0);
  EXPECT_EQ(r.collinear, 1);

  // The first and last points coincide, which is read as a full circle with the first two points
  // as its diameter: 4 apart, so radius 2 around x = 2. These points alone do not fix a plane. Of
  // the arguments, only the last point lies off their line.
  EXPECT_EQ(g.FitArcThroughPoints(gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0), gp_Pnt(0, 0, 0), r, gp_Pnt(2, 2, 0)), 1);
  EXPECT_NEAR(r.radius, 2, 1e-9);
  EXPECT_TRUE(r.centre.IsEqual(gp_Pnt(2, 0, 0), 1e-9));
  EXPECT_NEAR(r.sweepAngle, 2 * M_PI, 1e-9);

  // A distance of 0.001 is still treated as coincident, so no arc is fitted.
  EXPECT_EQ(g.FitArcThroughPoints(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 0), gp_Pnt(0.001, 0, 0), r, gp_Pnt()), 0);
  EXPECT_EQ(r.pointsCoincide, 1);

  // Unequal chords: the centre comes from the bisectors.
  EXPECT_EQ(g.FitArcThroughPoints(gp_Pnt(5, 0, 0), gp_Pnt(0, 5, 0), gp_Pnt(-3, -4, 0), r, gp_Pnt()), 1);
  EXPECT_NEAR(r.radius, 5, 1e-9);
  EXPECT_TRUE(r.centre.IsEqual(gp_Pnt(0, 0, 0), 1e-9));
}

TEST(Geom3DArcFit, ChainSegmentEnds) {
  gp_Pnt s1, e1, s2, e2;
  bool f1, f2, conn;
  // The segments meet at x = 1, the end of both. The first keeps its direction and the second is
  // turned round, so that it starts at the shared point. A true flag means the given direction was
  // kept.
  COCCGeom3D::ChainSegmentEnds(s1, e1, s2, e2, f1, f2, conn, gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0),
                               gp_Pnt(2, 0, 0), gp_Pnt(1, 0, 0));
  EXPECT_TRUE(f1);
  EXPECT_FALSE(f2);
  EXPECT_TRUE(conn);
  EXPECT_TRUE(s2.IsEqual(gp_Pnt(1, 0, 0), 0));
  // Here the nearest ends are the two starts, at x = 0 and x = -1, so the first segment is turned
  // and the second kept. The gap of 1 means they are ordered but not connected.
  COCCGeom3D::ChainSegmentEnds(s1, e1, s2, e2, f1, f2, conn, gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0),
                               gp_Pnt(-1, 0, 0), gp_Pnt(-5, 0, 0));
  EXPECT_FALSE(conn);
  EXPECT_FALSE(f1);  // a1 nearest to b1
  EXPECT_TRUE(f2);
}

TEST(Geom3DUndefined, Sentinel) {
  gp_Pnt p = COCCGeom3D::UndefinedPoint();
  // The marker is recognised within a small tolerance, so an offset of 0.00005 still counts as
  // undefined while 0.001 does not.
  EXPECT_TRUE(COCCGeom3D::IsUndefinedPoint(p.Translated(gp_Vec(0.00005, 0, 0))));
  EXPECT_FALSE(COCCGeom3D::IsUndefinedPoint(p.Translated(gp_Vec(0.001, 0, 0))));
}

TEST(Geom3DRecogFace, ResetKeepsFaces) {
  COCCGeom3D g(geom3d::Geom3DSettings{});
  g.ResetRecogFace(1);
  g.recogFace.featureFaces.Append(fixtures::Faces(fixtures::Box(1, 1, 1)).front());
  // Resetting the geometry puts depth and directions back to their start values but keeps the
  // collected faces. ResetRecogFace(0) below empties that list as well.
  g.ResetRecogFaceGeometry();
  EXPECT_EQ(g.recogFace.nominalDepth, -1);
  // gp_Dir scales (1, 1, 1) to length 1 on both sides, so the directions can be compared directly.
  EXPECT_TRUE(g.recogFace.endDir[0].IsEqual(gp_Dir(1, 1, 1), 1e-12));
  EXPECT_EQ(g.recogFace.featureFaces.Extent(), 1);
  EXPECT_EQ(g.ResetRecogFace(0), 0);
  EXPECT_EQ(g.recogFace.featureFaces.Extent(), 0);
}

}  // namespace
