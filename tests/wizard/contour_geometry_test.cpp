// The tool-centre path of shapes, checked against the geometry itself: sampled along its lines
// and arcs, the path keeps the distance R from the contour; arcs end where their working sweeps
// say; rounding arcs sit exactly at the outer corners; the slot outline is closed and keeps R
// from the tool-centre path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "wizard/contour_geometry.h"
#include "wizard/shape.h"

namespace {

using wizard::CShape;
using wizard::CShapeEntity;
constexpr double kPi = 3.14159265358979323846;

struct Pt {
  double x = 0, y = 0;
};
Pt Sub(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
double Len(Pt a) { return std::hypot(a.x, a.y); }
double Ang(Pt a) { return std::atan2(a.y, a.x) * 180 / kPi; }
Pt Polar(Pt c, double r, double deg) { return {c.x + r * std::cos(deg * kPi / 180), c.y + r * std::sin(deg * kPi / 180)}; }

// One drawn piece of a path: a segment, or an arc from a about c through `sweep` degrees.
struct Piece {
  bool arc = false;
  Pt a, b, c;
  double sweep = 0;
  Pt At(double t) const {
    if (!arc) return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    return Polar(c, Len(Sub(a, c)), Ang(Sub(a, c)) + t * sweep);
  }
  double Distance(Pt p) const {
    if (arc) {
      double r = Len(Sub(a, c)), sa = Ang(Sub(a, c));
      double along = std::fmod((Ang(Sub(p, c)) - sa) * (sweep < 0 ? -1 : 1) + 720, 360);
      if (along <= std::fabs(sweep) + 1e-9 || std::fabs(sweep) >= 360) return std::fabs(Len(Sub(p, c)) - r);
      return std::min(Len(Sub(p, a)), Len(Sub(p, At(1))));
    }
    Pt d = Sub(b, a);
    double l2 = d.x * d.x + d.y * d.y;
    double t = l2 > 0 ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / l2, 0.0, 1.0) : 0;
    return Len(Sub(p, At(t)));
  }
};

// The drawn pieces of a shape: of its contour, or (`centre`) of its computed tool-centre path.
std::vector<Piece> Pieces(const CShape& s, bool centre) {
  std::vector<Piece> out;
  Pt prev = centre ? Pt{double(s.offsetStartX), double(s.offsetStartY)} : Pt{double(s.startX), double(s.startY)};
  for (const CShapeEntity& e : s.entities) {
    Pt here = centre ? Pt{double(e.offsetX), double(e.offsetY)} : Pt{double(e.x), double(e.y)};
    if (e.IsDrawn() && Len(Sub(here, prev)) > 0) {
      Piece p;
      p.arc = e.IsArc();
      p.a = prev, p.b = here, p.c = {double(e.centreX), double(e.centreY)};
      p.sweep = (centre ? e.workingSweep : e.sweep) / 1000.0;
      out.push_back(p);
    }
    prev = here;
  }
  return out;
}

// Largest deviation from `distance` of the samples of `path` from `from`; also checks that
// every arc of the path ends where its sweep says (within `endTolerance`).
double Deviation(const std::vector<Piece>& path, const std::vector<Piece>& from, double distance, double endTolerance) {
  double worst = 0;
  for (const Piece& p : path) {
    if (p.arc) EXPECT_LE(Len(Sub(p.At(1), p.b)), endTolerance) << "arc to " << p.b.x << "," << p.b.y;
    for (int k = 0; k <= 200; ++k) {
      Pt q = p.At(k / 200.0);
      double d = 1e300;
      for (const Piece& f : from) d = std::min(d, f.Distance(q));
      worst = std::max(worst, std::fabs(d - distance));
    }
  }
  return worst;
}

CShapeEntity L(int32_t x, int32_t y) {
  CShapeEntity e;
  e.kind = wizard::kShapeLine, e.x = x, e.y = y;
  return e;
}
CShapeEntity A(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t sweep) {
  CShapeEntity e = L(x, y);
  e.kind = wizard::kShapeArc, e.centreX = cx, e.centreY = cy, e.sweep = sweep;
  return e;
}
CShape Make(int32_t side, Pt start, std::vector<CShapeEntity> ents, int32_t tool = 10000) {
  CShape s(tool);
  s.side = side;
  s.startX = int32_t(start.x), s.startY = int32_t(start.y);
  s.entities = std::move(ents);
  return s;
}

struct Rounding {
  int32_t x, y, sweep;
};

struct Case {
  const char* name;
  CShape shape;
  std::vector<Rounding> roundings;  // the generated arcs expected, in order
  int32_t minNegative, minPositive;
};

// mm to thousandths.
constexpr int32_t M(double mm) { return int32_t(mm * 1000); }

CShape Rectangle(int32_t side) { return Make(side, {0, 0}, {L(M(100), 0), L(M(100), M(50)), L(0, M(50)), L(0, 0)}); }

CShape Filleted(int32_t side) {
  // 100 x 50 counter-clockwise with corners of radius 10.
  return Make(side, {M(10), 0},
              {L(M(90), 0), A(M(100), M(10), M(90), M(10), 90000), L(M(100), M(40)), A(M(90), M(50), M(90), M(40), 90000),
               L(M(10), M(50)), A(0, M(40), M(10), M(40), 90000), L(0, M(10)), A(M(10), 0, M(10), M(10), 90000)});
}

CShape LShape(int32_t side) { return Make(side, {0, 0}, {L(M(60), 0), L(M(60), M(40))}); }

CShape Reflex(int32_t side) {
  return Make(side, {0, 0}, {L(M(60), 0), L(M(60), M(20)), L(M(20), M(20)), L(M(20), M(50)), L(0, M(50)), L(0, 0)});
}

// A bar of width 6 with a round end of radius 3, smaller than the tool of diameter 10.
CShape SmallArc(int32_t side) {
  return Make(side, {0, 0}, {L(M(40), 0), A(M(40), M(6), M(40), M(3), 180000), L(0, M(6)), L(0, 0)});
}

// An open slot: a line, a half circle of radius 10 and the line back.
CShape Slot(int32_t side) {
  return Make(side, {0, 0}, {L(M(50), 0), A(M(50), M(20), M(50), M(10), 180000), L(0, M(20))});
}

// A line running into an arc at a corner, the tool on the inside: the line's offset cuts the arc's
// offset circle (radius 18 - 5) at (44, 5), trimming the arc; it is the last entity.
CShape TrimmedLastArc() { return Make(1, {0, 0}, {L(M(50), 0), A(M(32), M(18), M(32), 0, 90000)}); }

std::vector<Case> Cases() {
  return {
      {"rectangle inside", Rectangle(1), {}, 0, 0},
      {"rectangle outside", Rectangle(-1),
       {{M(100), 0, 90000}, {M(100), M(50), 90000}, {0, M(50), 90000}, {0, 0, 90000}}, 0, 0},
      {"fillets inside", Filleted(1), {}, 0, 20000},
      {"fillets outside", Filleted(-1), {}, 0, 20000},
      {"open L, inner corner", LShape(1), {}, 0, 0},
      {"open L, outer corner", LShape(-1), {{M(60), 0, 90000}}, 0, 0},
      {"reflex corner inside", Reflex(1), {{M(20), M(20), -90000}}, 0, 0},
      {"reflex corner outside", Reflex(-1),
       {{M(60), 0, 90000}, {M(60), M(20), 90000}, {M(20), M(50), 90000}, {0, M(50), 90000}, {0, 0, 90000}}, 0, 0},
      {"arc smaller than the tool", SmallArc(-1), {{0, M(6), 90000}, {0, 0, 90000}}, 0, 6000},
      {"slot, arc outside", Slot(-1), {}, 0, 20000},
      {"slot, arc inside", Slot(1), {}, 0, 20000},
      {"trimmed last arc", TrimmedLastArc(), {}, 0, 36000},
      {"doubling back, left", Make(1, {0, 0}, {L(M(50), 0), L(0, 0)}), {{M(50), 0, -180000}, {0, 0, -180000}}, 0, 0},
      {"doubling back, right", Make(-1, {0, 0}, {L(M(50), 0), L(0, 0)}), {{M(50), 0, 180000}, {0, 0, 180000}}, 0, 0},
      {"centre line", Filleted(0), {}, 0, 20000},
  };
}

void Check(const Case& c, double tolerance, double endTolerance) {
  CShape s = c.shape;
  wizard::ComputeGeometry(s);
  std::vector<Rounding> got;
  for (const CShapeEntity& e : s.entities)
    if (e.generated) got.push_back({e.x, e.y, e.sweep});
  ASSERT_EQ(got.size(), c.roundings.size()) << c.name;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].x, c.roundings[i].x) << c.name;
    EXPECT_EQ(got[i].y, c.roundings[i].y) << c.name;
    EXPECT_EQ(got[i].sweep, c.roundings[i].sweep) << c.name;
  }
  EXPECT_EQ(s.minNegativeArcDiameter, c.minNegative) << c.name;
  EXPECT_EQ(s.minPositiveArcDiameter, c.minPositive) << c.name;
  double r = s.side == 0 ? 0 : s.toolDiameter / 2.0;
  EXPECT_LE(Deviation(Pieces(s, true), Pieces(c.shape, false), r, endTolerance), tolerance) << c.name;
}

TEST(ContourGeometry, ToolCentreKeepsTheRadiusAndRoundsOuterCorners) {
  for (const Case& c : Cases()) Check(c, 1e-3, 1.0);
}

TEST(ContourGeometry, TrimmedArcEndsOnItsOffsetCircle) {
  CShape s = TrimmedLastArc();
  wizard::ComputeGeometry(s);
  EXPECT_EQ(s.entities[0].offsetX, M(44));
  EXPECT_EQ(s.entities[0].offsetY, M(5));
  // The last arc ends on the normal of its own end direction, not of its trimmed sweep.
  EXPECT_EQ(s.entities[1].offsetX, M(32));
  EXPECT_EQ(s.entities[1].offsetY, M(13));
  EXPECT_EQ(s.entities[1].workingSweep, 90000 - 22619);
}

// Rotated copies, rounded to the thousandth grid: every heading of every junction kind, with
// the reductions of sweeps and directions across 0 and 360 degrees.
CShape Rotated(const CShape& s, double deg) {
  auto turn = [deg](int32_t& x, int32_t& y) {
    Pt p = Polar({0, 0}, std::hypot(double(x), double(y)), Ang({double(x), double(y)}) + deg);
    x = int32_t(std::lround(p.x)), y = int32_t(std::lround(p.y));
  };
  CShape r = s;
  turn(r.startX, r.startY);
  for (auto& e : r.entities) {
    turn(e.x, e.y);
    if (e.IsArc()) turn(e.centreX, e.centreY);
  }
  return r;
}

TEST(ContourGeometry, EveryHeadingKeepsTheRadius) {
  // A contour with every junction: line-arc both senses, arc-arc mixed and alike, arc-line.
  auto mixed = [](int32_t side) {
    return Make(side, {0, 0},
                {L(M(30), 0), A(M(50), M(20), M(30), M(20), 90000), A(M(70), M(40), M(70), M(20), -90000),
                 A(M(90), M(60), M(90), M(40), -90000), L(M(90), M(80)), A(M(60), M(80), M(75), M(80), 180000),
                 L(M(20), M(60))});
  };
  for (int32_t side : {1, -1}) {
    std::vector<CShape> shapes = {mixed(side), Reflex(side), Filleted(side), SmallArc(side), Slot(side),
                                  Make(side, {0, 0}, {L(M(50), 0), L(0, 0)})};
    for (size_t k = 0; k < shapes.size(); ++k) {
      for (int deg = 0; deg < 360; deg += 7) {
        CShape s = Rotated(shapes[k], deg);
        if (k == 3 && side == 1) continue;  // the tool does not fit into the round end
        std::vector<Piece> contour = Pieces(s, false);
        wizard::ComputeGeometry(s);
        // The grid costs up to a thousandth on each coordinate of contour and path.
        EXPECT_LE(Deviation(Pieces(s, true), contour, 5000, 4.0), 4.0)
            << "shape " << k << " side " << side << " heading " << deg;
      }
    }
  }
}

TEST(ContourGeometry, TangentJunctionsInsertNoArc) {
  for (int deg = 0; deg < 360; deg += 5) {
    CShape s = Rotated(Filleted(-1), deg);
    wizard::ComputeGeometry(s);
    for (const CShapeEntity& e : s.entities) EXPECT_EQ(e.generated, 0) << "heading " << deg;
  }
}

TEST(ContourGeometry, SideZeroLeavesThePointsAndTheSweeps) {
  CShape s = Slot(0);
  wizard::ComputeGeometry(s);
  for (const CShapeEntity& e : s.entities) {
    EXPECT_EQ(e.offsetX, e.x);
    EXPECT_EQ(e.offsetY, e.y);
    EXPECT_EQ(e.workingSweep, e.sweep);
  }
  CShape empty(5000);
  wizard::ComputeGeometry(empty);
  EXPECT_TRUE(empty.entities.empty());
}

// The slot outline, against the tool-centre path it was cut along.
void CheckOutline(const CShape& source, const std::vector<Piece>& centre, const char* name) {
  CShape outline(3000);
  wizard::BuildContour(source, outline);
  ASSERT_FALSE(outline.entities.empty()) << name;
  const CShapeEntity& last = outline.entities.back();
  EXPECT_LE(std::hypot(last.x - outline.startX, last.y - outline.startY), 1.5) << name << ": not closed";
  EXPECT_EQ(outline.side, 0);
  EXPECT_EQ(outline.toolDiameter, source.toolDiameter);
  // The outline as its own path (points and sweeps as written).
  CShape asPath = outline;
  for (auto& e : asPath.entities) e.offsetX = e.x, e.offsetY = e.y, e.workingSweep = e.sweep;
  asPath.offsetStartX = outline.startX, asPath.offsetStartY = outline.startY;
  EXPECT_LE(Deviation(Pieces(asPath, true), centre, source.toolDiameter / 2.0, 1.5), 1e-3) << name;
}

TEST(ContourGeometry, SlotOutlineIsClosedAroundTheToolPath) {
  for (const CShape& path : {LShape(0), Slot(0), Make(0, {0, 0}, {L(M(40), 0), A(M(60), M(20), M(40), M(20), 90000)})})
    CheckOutline(path, Pieces(path, false), "centre path");
  // A compensated source: its tool-centre path has a rounding arc with a real chord.
  CShape outer = LShape(-1);
  CShape centre = Make(0, {0, -5000}, {L(M(60), -5000), A(M(65), 0, M(60), 0, 90000), L(M(65), M(40))});
  CheckOutline(outer, Pieces(centre, false), "outer L");
}

TEST(ContourGeometry, SlotOutlineKeepsTheHolesAtTheEnd) {
  CShape s = LShape(0);
  CShapeEntity hole;
  hole.kind = wizard::kShapeHole, hole.x = M(10), hole.y = M(10);
  s.entities.insert(s.entities.begin(), hole);
  CShape outline(3000);
  wizard::BuildContour(s, outline);
  ASSERT_FALSE(outline.entities.empty());
  EXPECT_EQ(outline.entities.back().kind, wizard::kShapeHole);
  EXPECT_EQ(outline.entities.back().offsetX, M(10));
}

TEST(ContourGeometry, BoundingBoxHoldsTheToolEdge) {
  struct {
    CShape shape;
    wizard::BoundingBox box;
  } cases[] = {
      {Rectangle(-1), {M(-10), M(110), M(-10), M(60)}},
      {Rectangle(1), {0, M(100), 0, M(50)}},
      {Slot(0), {M(-5), M(65), M(-5), M(25)}},
  };
  for (auto& c : cases) {
    wizard::ComputeGeometry(c.shape);
    wizard::BoundingBox b = wizard::GetBoundingBox(c.shape);
    EXPECT_EQ(b.minX, c.box.minX);
    EXPECT_EQ(b.maxX, c.box.maxX);
    EXPECT_EQ(b.minY, c.box.minY);
    EXPECT_EQ(b.maxY, c.box.maxY);
  }
}

}  // namespace
