// Segments on one line and arcs on one circle: how they relate and how they merge.
#include <gtest/gtest.h>

#include <cmath>

#include "recognition/edge_merging.h"

namespace {

using namespace recognition;

gp_Pnt P(double x, double y) { return gp_Pnt(x, y, 0); }
// The angle is in degrees, counter-clockwise from +X about the origin. The default radius of 10
// matches that of the arc helper below, so points and arcs built without a radius share one
// circle.
gp_Pnt OnCircle(double degrees, double r = 10) {
  return gp_Pnt(r * std::cos(degrees * M_PI / 180), r * std::sin(degrees * M_PI / 180), 0);
}

TEST(EdgeMerging, CollinearSegments) {
  struct Case {
    const char* what;
    gp_Pnt a0, a1, b0, b1;
    int result, relation;
    double length;
  };
  // A merge answers 0 with a positive relation, a refusal a non-zero result with a negative one.
  // The length expected is that of the union: 0..10 with 5..15 gives 15, not 20. The two gap rows
  // bracket the touching tolerance between 0.0005 and 0.002.
  const Case cases[] = {
      {"the same segment", P(0, 0), P(10, 0), P(0, 0), P(10, 0), 0, 3, 10},
      {"end to end", P(0, 0), P(10, 0), P(10, 0), P(20, 0), 0, 4, 20},
      {"a gap of 0.0005 touches", P(0, 0), P(10, 0), P(10.0005, 0), P(20, 0), 0, 4, 20},
      {"a gap of 0.002 is apart", P(0, 0), P(10, 0), P(10.002, 0), P(20, 0), 2, -2, 0},
      {"the second within the first", P(0, 0), P(20, 0), P(5, 0), P(10, 0), 0, 1, 20},
      {"the first within the second", P(5, 0), P(10, 0), P(0, 0), P(20, 0), 0, 2, 20},
      {"overlapping", P(0, 0), P(10, 0), P(5, 0), P(15, 0), 0, 5, 15},
      {"not on one line", P(0, 0), P(10, 0), P(0, 1), P(10, 1), 3, -1, 0},
      {"both degenerate", P(1, 1), P(1, 1), P(2, 2), P(2, 2), -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The table is const, so the two outer points go in as local copies, while the fifth argument
    // is read from the table again.
    gp_Pnt a0 = c.a0, b1 = c.b1;
    double out[3] = {9, 9, 9}, length = 0;
    // No row expects relation 0, so a call that left it unset would fail.
    int relation = 0;
    EXPECT_EQ(MergeCollinearSegmentsEx(a0, c.a1, c.b0, b1, c.a0, out, length, relation), c.result);
    EXPECT_EQ(relation, c.relation);
    // A refused pair has no merged length; the 0 in its row is not compared.
    if (c.result == 0) EXPECT_NEAR(length, c.length, 1e-3);
  }
}

TEST(EdgeMerging, SegmentOverlapCodes) {
  struct Case {
    const char* what;
    gp_Pnt a1, b1, a2, b2;
    int code;
    const char* description;
  };
  // The description lists the end points in their order along the line: "=" joins coinciding
  // points and "." marks a gap between the segments. The code depends on the argument order: the
  // same two segments apart give 10, or 20 when exchanged.
  const Case cases[] = {
      {"identical", P(0, 0), P(10, 0), P(0, 0), P(10, 0), 11, "A1=A2_B2=B1"},
      {"apart", P(0, 0), P(10, 0), P(20, 0), P(30, 0), 10, "A1_B1.A2_B2"},
      {"the second first, apart", P(20, 0), P(30, 0), P(0, 0), P(10, 0), 20, "A2_B2.A1_B1"},
      {"end to end", P(0, 0), P(10, 0), P(10, 0), P(20, 0), 14, "A1_B1=A2_B2"},
      {"inside", P(0, 0), P(30, 0), P(10, 0), P(20, 0), 12, "A1_A2_B2_B1"},
      {"partial", P(0, 0), P(20, 0), P(10, 0), P(30, 0), 15, "A1_A2_B1_B2"},
      {"not parallel", P(0, 0), P(10, 0), P(0, 0), P(0, 10), 0, ""},
      {"both degenerate", P(1, 1), P(1, 1), P(1, 1), P(1, 1), -3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh record for each row keeps an earlier description from showing up where an empty one
    // is expected.
    SegmentOverlapRecord r;
    EXPECT_EQ(ClassifySegmentOverlap(nullptr, &r, c.a1, c.b1, c.a2, c.b2), c.code);
    EXPECT_EQ(r.Description, c.description);
  }
}

TEST(EdgeMerging, CoaxialArcs) {
  const gp_Dir z(0, 0, 1);
  // Angles in degrees: arc(90, 200) has its mid point at 145 and a sweep of 110. With `to` below
  // `from` the sweep is negative.
  auto arc = [](double from, double to, double r = 10) {
    ArcEntry a;
    a.radius = r;
    a.start = OnCircle(from, r), a.mid = OnCircle(0.5 * (from + to), r), a.end = OnCircle(to, r);
    a.sweep = to - from;
    return a;
  };
  struct Case {
    const char* what;
    ArcEntry a, b;
    int result;
    double sweep;
    int full;
  };
  // Radii 10.004 and 10.006 differ by only 0.002 but lie on either side of 10.005: rounded to two
  // decimals they would become 10.00 and 10.01 and no longer match.
  ArcEntry close = arc(90, 200, 10.006);
  close.radius = 10.006;
  // The merged sweep counts the shared part once: 0..120 with 90..200 gives 200, not 120 + 110.
  const Case cases[] = {
      {"two half circles make a full one", arc(0, 180), arc(180, 360), 0, 360, 1},
      {"overlapping", arc(0, 120), arc(90, 200), 0, 200, 0},
      {"radii 10.004 and 10.006 are one circle", arc(0, 120, 10.004), close, 0, 200, 0},
      {"radii 10.0 and 10.1 are not", arc(0, 120), arc(90, 200, 10.1), -1, 0, 0},
      {"apart", arc(0, 60), arc(90, 200), 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArcEntry out;
    EXPECT_EQ(MergeCoaxialArcs(c.a, c.b, out, z), c.result);
    if (c.result != 0) continue;
    EXPECT_NEAR(out.sweep, c.sweep, 1e-6);
    EXPECT_EQ(out.fullCircle, c.full);
  }
  // An arc whose mid point is opposite its start is a full circle; one running backwards is
  // turned round.
  ArcEntry full = arc(0, 360);
  // Start and end coincide here, so only the mid point tells a whole turn from an empty arc.
  full.mid = OnCircle(180);
  EXPECT_EQ(OrientArcEntry(z, full), 0);
  EXPECT_EQ(full.fullCircle, 1);
  EXPECT_EQ(full.sweep, 360);
  // Runs from 90 down to 0, a sweep of -90; turned to run counter-clockwise about +Z it must start
  // at 0.
  ArcEntry back = arc(90, 0);
  EXPECT_EQ(OrientArcEntry(z, back), 0);
  EXPECT_LT(back.start.Distance(OnCircle(0)), 1e-9);
}

TEST(EdgeMerging, ArcInArc) {
  const gp_Pnt c(0, 0, 0);
  // Start, mid and end of the first arc, the same of the second, then the centre. The second,
  // 30..90, lies within 0..180.
  EXPECT_EQ(ClassifyArcInArc(OnCircle(0), OnCircle(90), OnCircle(180), OnCircle(30), OnCircle(60), OnCircle(90), c), 1);
  EXPECT_EQ(ClassifyArcInArc(OnCircle(0), OnCircle(90), OnCircle(180), OnCircle(0), OnCircle(135), OnCircle(270), c), -1002);
  EXPECT_EQ(ClassifyArcInArc(OnCircle(0), OnCircle(90), OnCircle(180), OnCircle(0), OnCircle(180), OnCircle(0), c), -1001);
  // 150..210 runs past the first arc's end at 180, so it is only partly inside.
  EXPECT_EQ(ClassifyArcInArc(OnCircle(0), OnCircle(90), OnCircle(180), OnCircle(150), OnCircle(180), OnCircle(210), c), 0);
  EXPECT_EQ(ClassifyArcInArc(OnCircle(0), OnCircle(90), OnCircle(180), OnCircle(0, 5), OnCircle(90), OnCircle(180), c), -1);
}

TEST(EdgeMerging, PointsOnASegment) {
  const gp_Pnt p0 = P(0, 0), p1 = P(10, 0);
  // The answer separates ends from inner points: one of each gives 11, both ends 10, two different
  // inner points 1, and the same inner point twice 2.
  EXPECT_EQ(IsPointOnSegment(p0, p1, P(0, 0), P(5, 0), 0.01), 11);
  EXPECT_EQ(IsPointOnSegment(p0, p1, P(5, 0), P(5, 0), 0.01), 2);
  EXPECT_EQ(IsPointOnSegment(p0, p1, P(2, 0), P(5, 0), 0.01), 1);
  EXPECT_EQ(IsPointOnSegment(p0, p1, P(0, 0), P(10, 0), 0.01), 10);
  EXPECT_EQ(IsPointOnSegment(p0, p1, P(5, 0), P(5, 1), 0.01), 0);
  // A segment 0.005 long is shorter than the 0.01 tolerance and counts as degenerate, even though
  // both points lie on its start.
  EXPECT_EQ(IsPointOnSegment(p0, P(0.005, 0), P(0, 0), P(0, 0), 0.01), -1);
}

}  // namespace
