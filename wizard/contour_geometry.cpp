// Tool-centre geometry of shapes. The path is built from the exact offset curves: a line moves
// by R along its side normal, an arc keeps its centre and its radius grows or shrinks by R. At an
// inner corner the tool centre sits where the two offset curves cross; around an outer corner the
// tool turns about the vertex on a generated arc. Working sweeps are the sweeps of the trimmed
// offset arcs, always the original sweep plus a correction of less than half a turn.
#include "wizard/contour_geometry.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace wizard {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Turns below a thousandth of a degree are tangent junctions.
constexpr double kTangentTurn = 1e-3;
// Outer turns from a degree on get a rounding arc; below it the crossing of the extended offsets
// stays within a fifth of a thousandth of the radius.
constexpr double kRoundedTurn = 1;

double Rad(double d) { return d * kPi / 180; }
double Deg(double r) { return r * 180 / kPi; }
double Norm360(double a) {
  a = std::fmod(a, 360);
  return a < 0 ? a + 360 : a;
}
double Norm180(double a) {
  a = Norm360(a);
  return a > 180 ? a - 360 : a;
}
// Towards zero, past the rounding noise of the trigonometry (4999.999999999 is 5000).
int32_t Trunc(double v) { return static_cast<int32_t>(std::trunc(v + (v >= 0 ? 1e-6 : -1e-6))); }

struct Pt {
  double x = 0, y = 0;
};
Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
Pt operator*(double k, Pt a) { return {k * a.x, k * a.y}; }
double Dot(Pt a, Pt b) { return a.x * b.x + a.y * b.y; }
double Len(Pt a) { return std::hypot(a.x, a.y); }
Pt Dir(double deg) { return {std::cos(Rad(deg)), std::sin(Rad(deg))}; }
double Angle(Pt v) { return Deg(std::atan2(v.y, v.x)); }

Pt Point(const CShapeEntity& e) { return {double(e.x), double(e.y)}; }
Pt Centre(const CShapeEntity& e) { return {double(e.centreX), double(e.centreY)}; }
Pt Offset(const CShapeEntity& e) { return {double(e.offsetX), double(e.offsetY)}; }
void SetOffset(CShapeEntity& e, Pt p) { e.offsetX = Trunc(p.x), e.offsetY = Trunc(p.y); }

// Start direction of `e` drawn from `a`: the chord less half the sweep. A zero chord keeps the
// incoming direction (a repeated point, an arc of zero radius about a vertex), except for a
// whole circle, whose start tangent follows from its centre.
double StartTangent(const CShapeEntity& e, Pt a, double incoming) {
  Pt d = Point(e) - a;
  double h = e.IsArc() ? e.sweep / 2000.0 : 0;
  if (std::fabs(d.x) >= 1 || std::fabs(d.y) >= 1) return Norm360(Angle(d) - h);
  Pt fromCentre = a - Centre(e);
  if (e.IsArc() && !e.generated && Len(fromCentre) >= 1) return Norm360(Angle(fromCentre) + (e.sweep >= 0 ? 90 : -90));
  return Norm360(incoming);
}

double EndDirection(const CShapeEntity& e) { return Norm360(e.tangent + (e.IsArc() ? e.sweep / 1000.0 : 0)); }

// An offset curve near a junction: a line through `p` along `d`, or a circle about `c`.
struct Curve {
  bool circle = false;
  Pt p, d, c;
  double r = 0;
};

class Offsetter {
 public:
  Offsetter(double r, int side) : r_(r), s_(side) {}

  Pt Normal(double dir) const { return Dir(dir + 90.0 * s_); }
  Pt Along(Pt p, double dir) const { return p + r_ * Normal(dir); }

  // The offset curve of `e` at its point `p`, leaving in (or arriving along) `dir`; none for an
  // arc that the tool cannot follow on this side (offset radius not above 0).
  std::optional<Curve> Of(const CShapeEntity& e, Pt p, double dir) const {
    Curve c;
    if (!e.IsArc()) {
      c.p = Along(p, dir);
      c.d = Dir(dir);
      return c;
    }
    c.circle = true;
    c.c = Centre(e);
    c.r = Len(p - c.c) - s_ * (e.sweep >= 0 ? 1 : -1) * r_;
    if (c.r <= 1e-9) return std::nullopt;
    return c;
  }

  // The crossing of the offset lines of the two directions (the bisector point); the plain
  // normal offset where they are parallel.
  Pt Bisector(Pt p, double in, double out) const {
    Pt n1 = Normal(in), n2 = Normal(out);
    double k = 1 + Dot(n1, n2);
    if (k < 1e-12) return Along(p, in);
    return p + (r_ / k) * (n1 + n2);
  }

 private:
  double r_;
  int s_;
};

std::vector<Pt> Cross(const Curve& a, const Curve& b) {
  std::vector<Pt> out;
  if (!a.circle && !b.circle) return out;
  if (!a.circle || !b.circle) {
    const Curve& l = a.circle ? b : a;
    const Curve& c = a.circle ? a : b;
    Pt q = l.p - c.c;
    double half = Dot(l.d, q), disc = half * half - (Dot(q, q) - c.r * c.r);
    if (disc < 0) return out;
    double root = std::sqrt(disc);
    out.push_back(l.p + (-half - root) * l.d);
    out.push_back(l.p + (-half + root) * l.d);
    return out;
  }
  Pt d = b.c - a.c;
  double dist = Len(d);
  if (dist < 1e-9) return out;
  double along = (dist * dist + a.r * a.r - b.r * b.r) / (2 * dist);
  double h2 = a.r * a.r - along * along;
  if (h2 < 0) return out;
  Pt u = (1 / dist) * d, v{-u.y, u.x}, m = a.c + along * u;
  double h = std::sqrt(h2);
  out.push_back(m + h * v);
  out.push_back(m - h * v);
  return out;
}

// The tool-centre point at an inner corner or a tangent junction: the crossing of the two offset
// curves nearest to the bisector point, else the bisector point itself.
Pt InnerPoint(const Offsetter& o, const CShapeEntity& e, const CShapeEntity& next, Pt p, double in, double out) {
  Pt guess = o.Bisector(p, in, out);
  if (std::fabs(Norm180(out - in)) < kTangentTurn) return guess;
  auto a = o.Of(e, p, in), b = o.Of(next, p, out);
  if (!a || !b) return guess;
  std::vector<Pt> c = Cross(*a, *b);
  if (c.empty()) return guess;
  auto nearest = std::min_element(c.begin(), c.end(), [&](Pt x, Pt y) { return Len(x - guess) < Len(y - guess); });
  return *nearest;
}

void LowerMinimum(int32_t& minimum, int32_t d) {
  if (minimum == 0 || d < minimum) minimum = d;
}

// The signed turn from `in` to `out` in (-180, 180]; a reversal counts as a turn to the tool's
// side, so that the tool goes round the far end.
double Turn(int side, double in, double out) {
  double turn = Norm180(out - in);
  if (std::fabs(turn) > 180 - kTangentTurn) turn = side == 1 ? -180 : 180;
  return turn;
}

// An outer corner between two drawn entities, where the tool turns about the vertex.
bool RoundsCorner(int side, double turn, const CShapeEntity& e, const CShapeEntity& next) {
  return e.IsDrawn() && next.IsDrawn() && !e.generated && !next.generated && side * turn <= -kRoundedTurn;
}

CShapeEntity RoundingArc(const CShapeEntity& e, double turn, double in) {
  CShapeEntity arc;
  arc.kind = kShapeArc;
  arc.x = e.x, arc.y = e.y;
  arc.centreX = e.x, arc.centreY = e.y;
  arc.sweep = arc.workingSweep = Trunc(turn * 1000);
  arc.tangent = in;
  arc.sourceId = e.sourceId, arc.idHex = e.idHex;
  arc.sourceData1 = e.sourceData1, arc.sourceData2 = e.sourceData2;
  arc.generated = 1;
  return arc;
}

void LowerMinimumDiameter(CShape& s, const CShapeEntity& e) {
  if (!e.IsArc() || e.generated) return;
  int32_t d = 2 * Trunc(Len(Point(e) - Centre(e)));
  if (e.sweep < 0) LowerMinimum(s.minNegativeArcDiameter, d);
  if (e.sweep > 0) LowerMinimum(s.minPositiveArcDiameter, d);
}

// A contour that ends where it starts: the tool closes it as at any other corner.
void CloseContour(CShape& s, const Offsetter& o, Pt& offsetStart) {
  auto& ents = s.entities;
  const CShapeEntity& first = ents.front();
  const CShapeEntity& last = ents.back();
  if (ents.size() < 2 || !first.IsDrawn() || !last.IsDrawn() || last.x != s.startX || last.y != s.startY) return;
  const Pt p = Point(last);
  const double in = EndDirection(last), out = first.tangent, turn = Turn(s.side, in, out);
  if (RoundsCorner(s.side, turn, last, first)) {
    CShapeEntity arc = RoundingArc(last, turn, in);
    arc.offsetX = s.offsetStartX, arc.offsetY = s.offsetStartY;
    ents.push_back(arc);
    return;
  }
  offsetStart = InnerPoint(o, last, first, p, in, out);
  SetOffset(ents.back(), offsetStart);
  s.offsetStartX = ents.back().offsetX, s.offsetStartY = ents.back().offsetY;
}

}  // namespace

void ComputeGeometry(CShape& s) {
  auto& ents = s.entities;
  if (ents.empty()) return;
  const bool compensated = s.side == 1 || s.side == -1;
  const Offsetter o(s.toolDiameter / 2.0, compensated ? s.side : 1);
  for (auto& e : ents) e.workingSweep = e.sweep;
  const Pt start{double(s.startX), double(s.startY)};
  ents[0].tangent = StartTangent(ents[0], start, 0);
  Pt offsetStart = compensated ? o.Along(start, ents[0].tangent) : start;
  s.offsetStartX = Trunc(offsetStart.x), s.offsetStartY = Trunc(offsetStart.y);

  for (size_t i = 0; i < ents.size(); ++i) {
    const Pt p = Point(ents[i]);
    const double in = EndDirection(ents[i]);
    if (i + 1 < ents.size()) ents[i + 1].tangent = StartTangent(ents[i + 1], p, in);
    LowerMinimumDiameter(s, ents[i]);
    if (!compensated) {
      SetOffset(ents[i], p);
      continue;
    }
    if (i + 1 == ents.size()) {
      SetOffset(ents[i], o.Along(p, in));
      continue;
    }
    const CShapeEntity& e = ents[i];
    const CShapeEntity& next = ents[i + 1];
    const double out = next.tangent, turn = Turn(s.side, in, out);
    if (e.kind == kShapeHole || e.kind == kShapeMove) {
      SetOffset(ents[i], o.Along(p, out));
    } else if (next.kind == kShapeHole || next.kind == kShapeMove) {
      SetOffset(ents[i], o.Along(p, in));
    } else if (RoundsCorner(s.side, turn, e, next)) {
      CShapeEntity arc = RoundingArc(e, turn, in);
      SetOffset(ents[i], o.Along(p, in));
      ents.insert(ents.begin() + static_cast<long>(i) + 1, arc);
    } else {
      SetOffset(ents[i], InnerPoint(o, e, next, p, in, out));
    }
  }
  if (compensated) CloseContour(s, o, offsetStart);

  if (!compensated) return;
  // The offset arcs run from the previous tool-centre point to their own about the same centre.
  Pt previous{double(s.offsetStartX), double(s.offsetStartY)};
  for (auto& e : ents) {
    Pt here = Offset(e);
    if (e.IsArc()) {
      Pt c = Centre(e);
      if (Len(previous - c) >= 1 && Len(here - c) >= 1) {
        double turned = Angle(here - c) - Angle(previous - c);
        e.workingSweep = e.sweep + Trunc(1000 * Norm180(turned - e.sweep / 1000.0));
      }
    }
    previous = here;
  }
}

namespace {

CShapeEntity Cap(const CShapeEntity& previous) {
  CShapeEntity arc;
  arc.kind = kShapeArc;
  arc.sweep = arc.workingSweep = -180000;
  arc.x = 2 * previous.x - previous.offsetX;
  arc.y = 2 * previous.y - previous.offsetY;
  arc.centreX = previous.x, arc.centreY = previous.y;
  arc.offsetX = arc.x, arc.offsetY = arc.y;
  return arc;
}

// Appends the left offset of `path` as drawn entities, closing each sub-path around its end
// before the move to the next one, and the last one around its end to (x, y).
void AppendSide(const CShape& path, CShape& target, int32_t x, int32_t y) {
  for (size_t i = 0; i < path.entities.size(); ++i) {
    const CShapeEntity& e = path.entities[i];
    if (e.kind == kShapeMove && i > 0 && path.entities[i - 1].IsDrawn()) target.entities.push_back(Cap(path.entities[i - 1]));
    CShapeEntity t = e;
    t.x = e.offsetX, t.y = e.offsetY;
    t.sweep = e.workingSweep;
    target.entities.push_back(t);
  }
  if (!path.entities.back().IsDrawn()) return;
  CShapeEntity end = Cap(path.entities.back());
  end.x = end.offsetX = x;
  end.y = end.offsetY = y;
  target.entities.push_back(end);
}

// `path` run backwards, each arc about its own centre with the opposite sweep.
CShape Reversed(const CShape& path) {
  CShape a(path.toolDiameter);
  const auto& e = path.entities;
  a.startX = e.back().x, a.startY = e.back().y;
  for (size_t k = e.size(); k-- > 0;) {
    CShapeEntity r = e[k];
    r.x = k > 0 ? e[k - 1].x : path.startX;
    r.y = k > 0 ? e[k - 1].y : path.startY;
    r.sweep = r.workingSweep = -e[k].sweep;
    a.entities.push_back(r);
  }
  return a;
}

}  // namespace

void BuildContour(const CShape& source, CShape& target) {
  CShape c = source;
  target.side = 0;
  target.toolDiameter = c.toolDiameter;
  target.insertX = c.insertX, target.insertY = c.insertY;
  for (auto& e : c.entities)
    if (e.kind == kShapeHole) e.kind = kShapeMove;
  if (c.entities.empty()) return;
  ComputeGeometry(c);
  CShape centre = c;
  if (c.side != 0) {
    for (auto& e : centre.entities) e.x = e.offsetX, e.y = e.offsetY, e.sweep = e.workingSweep;
    centre.startX = c.offsetStartX, centre.startY = c.offsetStartY;
    centre.side = 0;
    ComputeGeometry(centre);
  }
  CShape back = Reversed(centre);
  CShape forward = centre;
  forward.side = back.side = 1;
  ComputeGeometry(forward);
  ComputeGeometry(back);
  target.startX = forward.offsetStartX, target.startY = forward.offsetStartY;
  AppendSide(forward, target, back.offsetStartX, back.offsetStartY);
  AppendSide(back, target, target.startX, target.startY);
  for (const auto& e : source.entities) {
    if (e.kind != kShapeHole) continue;
    CShapeEntity h = e;
    h.offsetX = h.x, h.offsetY = h.y;
    target.entities.push_back(h);
  }
}

BoundingBox GetBoundingBox(const CShape& s) {
  const int32_t r = s.toolDiameter / 2;
  BoundingBox b{s.offsetStartX - r, s.offsetStartX + r, s.offsetStartY - r, s.offsetStartY + r};
  auto grow = [&b](double x, double y) {
    b.minX = std::min(b.minX, Trunc(x)), b.maxX = std::max(b.maxX, Trunc(x));
    b.minY = std::min(b.minY, Trunc(y)), b.maxY = std::max(b.maxY, Trunc(y));
  };
  grow(s.insertX, s.insertY);
  for (const auto& e : s.entities) {
    if (e.kind > kShapeArc2) continue;
    Pt here = Offset(e);
    if (e.kind == kShapeHole) {
      double h = ((e.centreY & 1) ? e.centreX : s.toolDiameter) / 2.0;
      grow(e.x - h, e.y - h), grow(e.x + h, e.y + h);
      continue;
    }
    if (e.IsArc()) {
      Pt c = Centre(e);
      double radius = Len(here - c) + r;
      double end = Angle(here - c), sweep = e.workingSweep / 1000.0;
      double low = std::min(end, end - sweep), span = std::fabs(sweep);
      for (int k = 0; k < 4; ++k)
        if (span >= 360 || Norm360(90.0 * k - low) <= span) grow(c.x + radius * Dir(90.0 * k).x, c.y + radius * Dir(90.0 * k).y);
    }
    grow(here.x - r, here.y - r), grow(here.x + r, here.y + r);
  }
  return b;
}

}  // namespace wizard
