/*
 * Exercises the plane operations of MEntitiesList on small shapes whose results can be worked out
 * by hand, plus one arc conversion on the 3D list. A test fills a list, calls an operation that
 * changes it in place or reports on it, and reads the entities back through first, last or
 * Entities. Steps within a test build on each other, so inserting a call changes the numbers
 * expected after it. Exact comparisons mark values that must come out without rounding error, and
 * tolerances cover the rest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "test_util.h"

using namespace mdxftest;

namespace {

// Draws the sides head to tail, starting at (x0, y0). Shared corners come from the same
// expressions, so neighbouring ends are bit for bit equal.
void Rectangle(MEntitiesList& l, double x0, double y0, double w, double h) {
  AddLine(l, x0, y0, x0 + w, y0);
  AddLine(l, x0 + w, y0, x0 + w, y0 + h);
  AddLine(l, x0 + w, y0 + h, x0, y0 + h);
  AddLine(l, x0, y0 + h, x0, y0);
}

TEST(Geometry, Rotate) {
  MEntitiesList list;
  AddLine(list, 1, 0, 2, 0);
  AddTyped(list, MENTITY_ATTDEF, 3, 0, "TAG");
  // A quarter turn must be exact: (1, 0) has to become (0, 1), while a plain cosine of 90 degrees
  // would leave about 6e-17 in x and fail the comparison.
  list.Rotate(90, nullptr, 0);
  EXPECT_EQ(list.first->x1, 0);
  EXPECT_EQ(list.first->y1, 1);
  list.Rotate(-90, nullptr, 0);  // as 270
  EXPECT_EQ(list.first->x1, 1);
  EXPECT_EQ(list.first->y1, 0);
  list.Rotate(45, nullptr, 0);
  EXPECT_NEAR(list.first->x1, std::sqrt(0.5), 1e-9);
  EXPECT_EQ(list.last->x1, 3);  // attribute definitions stay
  MEntitiesList corner;
  AddLine(corner, 5, 5, 6, 5);
  // A full turn leaves the line at x = 5 even with 1 as last argument, so it causes no shift to
  // the origin either.
  corner.Rotate(360, nullptr, 1);
  EXPECT_EQ(corner.first->x1, 5);
  // With 1 as last argument the turned line ends up with its lower left limit at the origin. About
  // (0, 0) alone, (5, 5)-(6, 5) would turn to (-5, 5)-(-5, 6).
  corner.Rotate(90, nullptr, 1);
  corner.GetLimits();
  EXPECT_EQ(corner.minX, 0);
  EXPECT_EQ(corner.minY, 0);
}

// Flipping x gives an arc from (-1, 0) to (0, 1) about (0, 0), and a shift by 1 brings it back to
// x >= 0. Mirroring reverses the sense of travel, so the ends are swapped to keep direction 1: the
// arc now starts at (1, 1) and ends at (0, 0).
TEST(Geometry, MirrorQuarterArc) {
  MEntitiesList list;
  AddArc(list, 1, 0, 0, 1, 0, 0, 1);
  list.Mirror(1, nullptr);
  MEntity* a = list.first;
  EXPECT_NEAR(a->x1, 1, 1e-8);
  EXPECT_NEAR(a->y1, 1, 1e-8);
  EXPECT_NEAR(a->x2, 0, 1e-8);
  EXPECT_NEAR(a->y2, 0, 1e-8);
  EXPECT_NEAR(a->xc, 1, 1e-8);
  EXPECT_NEAR(a->yc, 0, 1e-8);
  EXPECT_EQ(a->direction, 1);
  list.Mirror(0, nullptr);  // no axis: unchanged
  EXPECT_NEAR(a->x1, 1, 1e-8);
}

// The line's x1 goes 10, 11 after the move, 22 after scaling and 27 after the translation on layer
// A. The arc's centre moves with its points, and its radius in value doubles only with the scale.
TEST(Geometry, MoveScaleTranslate) {
  MEntitiesList list;
  AddLine(list, 10, 10, 20, 20, "A");
  AddArc(list, 30, 0, 20, 10, 20, 0, 10, 1, "B");
  list.Move(1, 1);
  EXPECT_EQ(list.first->x1, 11);
  EXPECT_EQ(list.last->xc, 21);
  list.Scale(2);
  EXPECT_EQ(list.last->value, 20);
  list.Translate(5, 0, "A", 0);
  EXPECT_EQ(list.first->x1, 27);
  // With 1 as last argument the offsets of zero still move the drawing: its lower left limit, so
  // far at (27, 2), goes to the origin.
  list.Translate(0, 0, nullptr, 1);
  list.GetLimits();
  EXPECT_EQ(list.minX, 0);
  EXPECT_EQ(list.minY, 0);
}

// A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle on the chord and 0
// a straight line. For -1 the entity is stored from the far end with direction -1, hence x1 = 2
// and x2 = 0.
TEST(Geometry, ConnectBulges) {
  MEntitiesList list;
  list.Connect(0, 0, 2, 0, 1, "L");
  list.Connect(0, 0, 2, 0, -1, "L");
  list.Connect(0, 0, 2, 0, 0, "L");
  auto e = Entities(list);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0]->type, MENTITY_ARC);
  EXPECT_NEAR(e[0]->xc, 1, 1e-9);
  EXPECT_NEAR(e[0]->yc, 0, 1e-9);
  EXPECT_NEAR(e[0]->value, 1, 1e-9);
  EXPECT_EQ(e[0]->x1, 0);
  EXPECT_EQ(e[0]->direction, 1);
  EXPECT_EQ(e[1]->x1, 2);
  EXPECT_EQ(e[1]->x2, 0);
  EXPECT_EQ(e[1]->direction, -1);
  EXPECT_EQ(e[2]->type, MENTITY_LINE);
  // A quarter bulge: centre on the left of the way from the start for a positive bulge.
  MEntitiesList q;
  // tan(pi / 8) is about 0.414, a 90 degree arc. On a chord of 2 its radius is the square root of
  // 2 and its centre lies 1 off the chord.
  q.Connect(0, 0, 2, 0, std::tan(3.141592654 / 8), "L");
  EXPECT_NEAR(q.first->xc, 1, 1e-9);
  EXPECT_NEAR(q.first->yc, 1, 1e-6);
  EXPECT_NEAR(q.first->value, std::sqrt(2), 1e-6);
}

// Every bulge above 1e-6 gives the true arc on the chord (0, 0)-(10, 0): with the sagitta
// s = |b| * 5 the radius is (s^2 + 25) / 2s and the centre lies r - s off the chord, on the left
// of the way for a positive bulge. Flat and nearly whole arcs are no half circles.
TEST(Geometry, ConnectGivesTheTrueArcForEveryBulge) {
  // For b = 0.3 the sagitta is 1.5, the radius 9.083 and the centre 7.583 above the chord. For b =
  // 3 the sagitta of 15 exceeds the radius of 8.333, so r - s is negative and the centre changes
  // sides.
  for (double b : {0.001, 0.004, -0.002, 0.3, 1.0, -1.0, 3.0, 250.0, -300.0, 2e-6}) {
    SCOPED_TRACE(b);
    MEntitiesList list;
    list.Connect(0, 0, 10, 0, b, "L");
    ASSERT_EQ(list.count, 1);
    const MEntity* e = list.first;
    ASSERT_EQ(e->type, MENTITY_ARC);
    const double s = std::fabs(b) * 5, r = (s * s + 25) / (2 * s);
    // The tolerance grows with the radius, which reaches 1.25 million for b = 2e-6.
    EXPECT_NEAR(e->value, r, 1e-9 * r);
    EXPECT_NEAR(e->xc, 5, 1e-9);
    EXPECT_NEAR(e->yc, (b > 0 ? 1 : -1) * (r - s), 1e-9 * r);
    EXPECT_NEAR(std::hypot(e->x1 - e->xc, e->y1 - e->yc), r, 1e-9 * r);
    EXPECT_EQ(e->direction, b > 0 ? 1 : -1);
  }
  MEntitiesList flat;
  // Below the 1e-6 limit the arc is too flat to be told from its chord, so a line is expected.
  flat.Connect(0, 0, 10, 0, 1e-7, "L");
  ASSERT_EQ(flat.count, 1);
  EXPECT_EQ(flat.first->type, MENTITY_LINE);
}

TEST(Geometry, ConvertArcsToLines) {
  struct Case {
    const char* name;
    int type;
    double x1, y1, x2, y2;
    double step;
    int lines;
  };
  const double c20 = 10 * std::cos(20 * 3.141592654 / 180), s20 = 10 * std::sin(20 * 3.141592654 / 180);
  // At a step of 10 degrees the quarter gives 90 / 10 = 9 lines and the circle 36. Twenty is
  // expected to give three lines, not two, and a step beyond the full circle still leaves three,
  // the fewest that enclose an area.
  for (const Case& k : std::vector<Case>{{"Quarter", 2, 10, 0, 0, 10, 10, 9},
                                         {"Twenty", 2, 10, 0, c20, s20, 10, 3},
                                         {"Circle", 3, -10, 0, 10, 0, 10, 36},
                                         {"CircleHugeStep", 3, -10, 0, 10, 0, 400, 3}}) {
    SCOPED_TRACE(k.name);
    MEntitiesList list;
    list.AddEntity(k.type, k.x1, k.y1, k.x2, k.y2, 0, 0, 1, 10.0, "", "ARC", 0, 0, 0, 0, 0, 0.0, 0,
                   0);
    list.ConvertArcsToLines(k.step);
    auto e = Entities(list);
    ASSERT_EQ(static_cast<int>(e.size()), k.lines);
    for (size_t i = 0; i < e.size(); ++i) {
      EXPECT_EQ(e[i]->type, MENTITY_LINE);
      // Only the first line keeps the layer of the arc; the ones after it carry an empty name.
      EXPECT_STREQ(e[i]->layer, i == 0 ? "ARC" : "");
      if (i > 0) {
        EXPECT_NEAR(e[i]->x1, e[i - 1]->x2, 1e-9);
        EXPECT_NEAR(e[i]->y1, e[i - 1]->y2, 1e-9);
      }
    }
    // An arc must end on its own second point, but a circle has to close on its first, as (x2, y2)
    // is merely the opposite point.
    EXPECT_NEAR(e.back()->x2, k.type == 3 ? k.x1 : k.x2, 1e-9);
    EXPECT_NEAR(e.back()->y2, k.type == 3 ? k.y1 : k.y2, 1e-9);
  }
  // 3D: arcs under ten degrees still give a segment.
  MEntities3DList solid;
  const double c5 = 10 * std::cos(5 * 3.141592654 / 180), s5 = 10 * std::sin(5 * 3.141592654 / 180);
  solid.AddEntity(MENTITY_ARC, 10, 0, 0, c5, s5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 10.0, "", "A", 0,
                  0, 0, 0, 0, 0.0, 0, 0);
  solid.ConvertArcsToLines();
  EXPECT_EQ(solid.count, 1);
  EXPECT_EQ(solid.first->type, MENTITY_LINE);
}

TEST(Geometry, SplitEntity) {
  MEntitiesList list;
  AddLine(list, 0, 0, 8, 0, "L");
  // Cuts the line into four equal parts of length 2, so the second starts at 2 and the last ends
  // at the old end, 8.
  list.SplitEntity(list.first, 4, 0);
  auto e = Entities(list);
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[1]->x1, 2);
  EXPECT_EQ(e[3]->x2, 8);
  EXPECT_STREQ(e[3]->layer, "L");
  MEntitiesList tiny;
  // Spans 0.015 radians at radius 10, a length of about 0.15. That is too short to split, so the
  // entity stays whole.
  AddArc(tiny, 10, 0, 10 * std::cos(0.015), 10 * std::sin(0.015), 0, 0, 10);
  tiny.SplitEntity(tiny.first, 2, 0);
  EXPECT_EQ(tiny.count, 1);
  EXPECT_EQ(tiny.first->x1, 10);
  MEntitiesList arc;
  AddArc(arc, 10, 0, -10, 0, 0, 0, 10);
  // Two halves of a half circle meet at 90 degrees, the point (0, 10).
  arc.SplitEntity(arc.first, 2, 0);
  ASSERT_EQ(arc.count, 2);
  EXPECT_NEAR(arc.first->x2, 0, 1e-6);
  EXPECT_NEAR(arc.first->y2, 10, 1e-6);
}

TEST(Geometry, Intersect) {
  MEntitiesList list;
  AddLine(list, 0, 0, 10, 10);
  AddLine(list, 0, 10, 10, 0);
  AddLine(list, 0, 1, 10, 11);
  list.AddEntity(MENTITY_CIRCLE, -5, 0, 5, 0, 0, 0, 1, 5.0, "", "0", 0, 0, 0, 0, 0, 0.0, 0, 0);
  AddLine(list, -20, 0, 20, 0);
  auto e = Entities(list);
  // The lines y = x and y = 10 - x cross at (5, 5).
  INTERSECT_RESULT r = list.Intersect(e[0], 0, e[1], 0);
  ASSERT_EQ(r.pointCount, 1);
  EXPECT_NEAR(r.points[0].x, 5, 1e-9);
  EXPECT_EQ(list.Intersect(e[0], 2, e[2], 2).pointCount, 0);  // parallel
  // The horizontal line meets the circle of radius 5 at both sides; the order of the two points,
  // right one first, is part of what is checked.
  r = list.Intersect(e[4], 0, e[3], 0);
  ASSERT_EQ(r.pointCount, 2);
  EXPECT_NEAR(r.points[0].x, 5, 1e-9);
  EXPECT_NEAR(r.points[1].x, -5, 1e-9);
  // Two circles crossing.
  MEntitiesList c;
  c.AddEntity(MENTITY_CIRCLE, -5, 0, 5, 0, 0, 0, 1, 5.0, "", "0", 0, 0, 0, 0, 0, 0.0, 0, 0);
  c.AddEntity(MENTITY_CIRCLE, 1, 0, 9, 0, 5, 0, 1, 4.0, "", "0", 0, 0, 0, 0, 0, 0.0, 0, 0);
  // Radii 5 and 4 with centres 5 apart meet at x = (25 - 16 + 25) / 10 = 3.4 and y = +/-3.67.
  // Checked here is that the first point lies on the first circle and that the two mirror each
  // other in the x axis.
  r = c.Intersect(c.first, 0, c.last, 0);
  ASSERT_EQ(r.pointCount, 2);
  EXPECT_NEAR(r.points[0].x * r.points[0].x + r.points[0].y * r.points[0].y, 25, 1e-9);
  EXPECT_NEAR(r.points[0].y, -r.points[1].y, 1e-9);
}

TEST(Geometry, CutRectangleKeepsClosedLeftHalf) {
  MEntitiesList list;
  Rectangle(list, 0, 0, 100, 40);
  // Side 1 keeps what is left of x = 50 and the last 1 asks for a closed outline. Top and bottom
  // are shortened, the right side is dropped and a line at x = 50 is added, so the count is four
  // again.
  ASSERT_EQ(list.Cut(50, 1, 1), 1);
  list.GetLimits();
  EXPECT_NEAR(list.maxX, 50, 1e-9);
  EXPECT_EQ(list.count, 4);
  bool closingLine = false;
  for (MEntity* e : Entities(list)) {
    EXPECT_LE(std::max(e->x1, e->x2), 50 + 1e-9);
    if (std::fabs(e->x1 - 50) < 1e-9 && std::fabs(e->x2 - 50) < 1e-9) closingLine = true;
  }
  EXPECT_TRUE(closingLine);
  // Splitting an arc that crosses the cut, without closing.
  MEntitiesList arc;
  AddArc(arc, 10, 0, -10, 0, 0, 0, 10);
  // Side 3 keeps the right part. The upper half circle crosses x = 0 at (0, 10), so it shrinks to
  // the quarter from (10, 0) to there.
  ASSERT_EQ(arc.Cut(0, 3, 0), 1);
  ASSERT_EQ(arc.count, 1);
  EXPECT_NEAR(arc.first->x1, 10, 1e-9);
  EXPECT_NEAR(arc.first->x2, 0, 1e-9);
  EXPECT_NEAR(arc.first->y2, 10, 1e-9);
}

TEST(Geometry, CutNextToAnArcEnd) {
  // The arc ends 0.005 right of the cut; the cut line meets its circle just beyond that end,
  // close enough to pass the on-arc test, but the arc does not cross the cut.
  const double pi = 3.141592654;
  struct Case {
    const char* name;
    int side;
    int kept;
  };
  for (const Case& k : std::vector<Case>{{"KeepLeft", 1, 0}, {"KeepRight", 3, 1}}) {
    SCOPED_TRACE(k.name);
    MEntitiesList list;
    AddArc(list, 100 * std::cos(10 * pi / 180), 100 * std::sin(10 * pi / 180),
           100 * std::cos(80 * pi / 180), 100 * std::sin(80 * pi / 180), 0, 0, 100);
    // Copied before the cut, because the entity may be gone from the list afterwards.
    double x2 = list.first->x2, y2 = list.first->y2;
    // The 80 degree end is the leftmost point of the arc, so the whole arc lies right of the cut.
    // Keeping the left must empty the list, and keeping the right must leave the arc's end
    // untouched.
    ASSERT_EQ(list.Cut(x2 - 0.005, k.side, 0), 1);
    ASSERT_EQ(list.count, k.kept);
    if (k.kept) {
      EXPECT_NEAR(list.first->x2, x2, 1e-9);
      EXPECT_NEAR(list.first->y2, y2, 1e-9);
    }
  }
}

TEST(Geometry, CutNextToALineEnd) {
  // Both sides that meet at (10, 10) end 0.005 right of the cut: nothing crosses it.
  MEntitiesList list;
  AddLine(list, 10, 10, 100, 0);
  AddLine(list, 100, 0, 100, 50);
  AddLine(list, 100, 50, 10, 10);
  // Closing is asked for, yet no line may be added, as no side was cut open.
  ASSERT_EQ(list.Cut(9.995, 3, 1), 1);
  auto e = Entities(list);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0]->x1, 10);
  EXPECT_EQ(e[2]->x2, 10);
}

TEST(Geometry, ExtractChain) {
  MEntitiesList list;
  AddLine(list, 0, 0, 10, 0);
  AddLine(list, 0, 10, 10, 10);
  AddLine(list, 0, 10, 0, 0);
  AddLine(list, 10, 0, 10, 10);
  MEntitiesList chain;
  DPOINT end, start;
  // The sides lie in the list out of order and with mixed directions. All four are moved into the
  // chain, which leaves the source empty.
  ASSERT_EQ(list.ExtractChain(&chain, list.first, 1, &end, &start), 1);
  EXPECT_EQ(list.count, 0);
  auto e = Entities(chain);
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0]->y1, 0);  // starts with the copy of the start entity
  for (size_t i = 0; i < e.size(); ++i) {
    MEntity* a = e[i];
    MEntity* b = e[(i + 1) % e.size()];
    // Any pair of ends may meet, since chaining orders the entities but need not turn them. The
    // index wraps round, so the last side must also touch the first.
    bool touch = (a->x2 == b->x1 && a->y2 == b->y1) || (a->x2 == b->x2 && a->y2 == b->y2) ||
                 (a->x1 == b->x1 && a->y1 == b->y1) || (a->x1 == b->x2 && a->y1 == b->y2);
    EXPECT_TRUE(touch) << i;
  }
  MEntitiesList two;
  Rectangle(two, 0, 0, 10, 10);
  Rectangle(two, 50, 50, 10, 10);
  MEntitiesList none;
  // With 1 as third argument a chain that leaves entities over is refused: the first square closes
  // after four sides while four more remain. Neither list may have changed then.
  EXPECT_EQ(two.ExtractChain(&none, two.first, 1, nullptr, nullptr), 0);
  EXPECT_EQ(two.count, 8);
  EXPECT_EQ(none.count, 0);
}

TEST(Geometry, OrderListInvertsLines) {
  MEntitiesList list;
  AddLine(list, 0, 0, 10, 0);
  AddLine(list, 10, 10, 0, 10);
  AddLine(list, 10, 10, 10, 0);  // points against the traversal
  AddLine(list, 0, 0, 0, 10);
  // The left side also points the wrong way and has to be turned. Afterwards each end must be the
  // start of the next side, round to the first.
  list.OrderList(list.first, 0);
  auto e = Entities(list);
  for (size_t i = 0; i < e.size(); ++i) {
    MEntity* a = e[i];
    MEntity* b = e[(i + 1) % e.size()];
    EXPECT_NEAR(a->x2, b->x1, 1e-9) << i;
    EXPECT_NEAR(a->y2, b->y1, 1e-9) << i;
    EXPECT_EQ(a->chained, 1);
  }
  // Arcs entered at their second point are reversed in direction only.
  MEntitiesList arcs;
  AddLine(arcs, -10, 0, 10, 0);
  AddArc(arcs, -10, 0, 10, 0, 0, 0, 10);  // lower half, counter-clockwise from (-10, 0)
  // The line arrives at (10, 0), the arc's second point, so the arc is travelled backwards.
  arcs.OrderListPrecision(arcs.first, 0.001);
  EXPECT_EQ(arcs.last->direction, -1);
  EXPECT_EQ(arcs.last->chained, 1);
}

TEST(Geometry, PointTestsAndSnapping) {
  MEntitiesList list;
  AddLine(list, 0, 0, 10, 0, "L");
  EXPECT_EQ(list.first->PassesThrough(5, 0.005, 0.01), 1);
  // A line holds its start point but not its end point. Where two lines join head to tail, just
  // one of them therefore answers for the corner.
  EXPECT_EQ(list.first->PassesThrough(10, 0, 0.01), 0);
  EXPECT_EQ(list.first->PassesThrough(0, 0, 0.01), 1);
  list.scale = 0.1;
  double x = 10.4, y = 0, x2 = 10.6, y2 = 0;
  char layer[256] = {};
  // The coordinates are passed by pointer and overwritten on a hit. At scale 0.1 a distance of 0.4
  // snaps and 0.6 does not, and a miss leaves the values alone.
  EXPECT_EQ(list.SnapToPoints(&x, &y, layer), 1);
  EXPECT_EQ(x, 10);
  EXPECT_STREQ(layer, "L");
  EXPECT_EQ(list.SnapToPoints(&x2, &y2, nullptr), 0);
  EXPECT_EQ(x2, 10.6);
  EXPECT_EQ(list.isClicked(5, 0.3, nullptr, 0), 1);
  EXPECT_EQ(list.EntityClicked(5, 0.6, nullptr), nullptr);
  EXPECT_EQ(list.EntityClicked(0.2, 0.2, nullptr), list.first);  // snapped onto the end first
  EXPECT_EQ(list.EntityClicked(10.2, 0, nullptr), nullptr);       // the far end does not count

  MEntitiesList arcs;
  AddArc(arcs, 0, -10, 0, 10, 0, 0, 10, 1, "A");  // right half
  arcs.scale = 0.2;
  double ax = 9.9, ay = 0.5;
  // Snaps to the extreme point of the circle at (10, 0), about 0.5 away, provided that point lies
  // on the arc.
  EXPECT_EQ(arcs.CheckTangentArc(&ax, &ay, 1, nullptr), 1);
  EXPECT_NEAR(ax, 10, 1e-9);
  EXPECT_NEAR(ay, 0, 1e-9);
  double bx = -9.9, by = 0.5;
  EXPECT_EQ(arcs.CheckTangentArc(&bx, &by, 1, nullptr), 0);  // left extreme is not on the arc
}

}  // namespace
