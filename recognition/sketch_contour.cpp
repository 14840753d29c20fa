/*
 * Turns a chain of edges into line and arc segments and checks it against a fixed set of shapes:
 * hole, pocket, slot, lock cylinder slot, arc slot and tapped hole. Classify is the entry: it
 * resets the state, keeps the contour pointer, lets BuildSegments fill seg_ and then runs the
 * tests in order until one fits. The tests share seg_ and write sizes, centre and reference
 * direction to r_ only after their last check, so a failed test leaves nothing behind for the next
 * one.
 */
#include "recognition/sketch_contour.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <gp_Ax1.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>

#include "recognition/recognition_records.h"

namespace recognition {

namespace {
constexpr double kTwoPi = 2 * M_PI;

// An arc's sweep is counted counter-clockwise about its normal from start to end. Swapping the
// ends therefore needs the opposite normal, and sweep and mid then stay valid.
void Reverse(CSketchContour::Segment& s) {
  std::swap(s.start, s.end);
  if (s.kind == 2) s.normal.Reverse();
}

gp_Pnt Rotated(const gp_Pnt& p, const gp_Pnt& c, const gp_Dir& n, double angle) {
  return p.Rotated(gp_Ax1(c, n), angle);
}
}  // namespace

bool CSketchContour::Eq(double a, double b) const { return EqualAt(a, b, s_.digits); }
bool CSketchContour::Same(const gp_Pnt& a, const gp_Pnt& b) const { return a.Distance(b) <= s_.linearTol; }
double CSketchContour::R(double v) const { return RoundTo(v, s_.digits); }

// Opposite directions count as parallel too. Vectors of almost no length are refused first,
// because gp_Vec::Angle throws on them.
bool CSketchContour::Parallel(const gp_Vec& a, const gp_Vec& b) const {
  if (a.Magnitude() < 1e-9 || b.Magnitude() < 1e-9) return false;
  const double ang = a.Angle(b);
  return ang <= s_.angularTol || ang >= M_PI - s_.angularTol;
}

bool CSketchContour::Perpendicular(const gp_Vec& a, const gp_Vec& b) const {
  if (a.Magnitude() < 1e-9 || b.Magnitude() < 1e-9) return false;
  return std::fabs(M_PI / 2 - a.Angle(b)) <= s_.angularTol;
}

int CSketchContour::Count(int kind) const {
  return static_cast<int>(std::count_if(seg_.begin(), seg_.end(), [&](const Segment& s) { return s.kind == kind; }));
}

void CSketchContour::Reset() {
  seg_.clear();
  r_ = SketchContourResult{};
  contour_ = nullptr;
}

// Turns one or both segments until `last` ends where `next` starts. Curves come in their own
// parameter direction, so neighbours may meet at any pair of ends; false means that none of them
// meet.
bool CSketchContour::LinkEnds(Segment& last, Segment& next) const {
  if (Same(next.start, last.end)) return true;
  if (Same(next.start, last.start)) {
    Reverse(last);
    return true;
  }
  if (Same(next.end, last.end)) {
    Reverse(next);
    return true;
  }
  if (Same(next.end, last.start)) {
    Reverse(last);
    Reverse(next);
    return true;
  }
  return false;
}

bool CSketchContour::MergeArc(Segment& into, const Segment& next) const {
  if (into.kind != 2 || next.kind != 2) return false;
  if (!Same(into.centre, next.centre) || !Eq(into.radius, next.radius)) return false;
  if (!into.hasNormal || !next.hasNormal || into.normal.Angle(next.normal) > s_.angularTol) return false;
  const double total = into.sweep + next.sweep;
  // A full circle cannot take in another arc, as the sum would exceed one turn. Two half circles
  // just reach it and become one closed segment.
  if (total > kTwoPi + 1e-6) return false;
  into.end = next.end;
  into.sweep = total;
  // The middle is found again by turning the start through half the new sweep, since the old one
  // lies at the middle of the first part only.
  into.mid = Rotated(into.start, into.centre, into.normal, total / 2);
  return true;
}

// Returns 1 when the chain is built, 0 when an edge has a curve type that is not handled, and -1
// when nothing usable is left, a radius is zero or neighbours do not meet. Classify turns these
// into the Kind it reports.
int CSketchContour::BuildSegments() {
  const auto& edges = contour_->edges;
  if (edges.empty()) return -1;
  const bool single = edges.size() == 1;
  for (const TopoDS_Edge& e : edges) {
    if (e.IsNull() || BRep_Tool::Degenerated(e)) continue;
    double f = 0, l = 0;
    if (BRep_Tool::Curve(e, f, l).IsNull()) continue;
    BRepAdaptor_Curve c(e);
    if (GCPnts_AbscissaPoint::Length(c) <= 0) continue;
    Segment s;
    // The ends follow the curve's parameter, not the edge's orientation; LinkEnds puts them in
    // chain order afterwards.
    s.start = c.Value(f);
    s.end = c.Value(l);
    s.mid = c.Value(0.5 * (f + l));
    switch (c.GetType()) {
      case GeomAbs_Line: s.kind = 1; break;
      case GeomAbs_Circle:
      case GeomAbs_Ellipse: {
        gp_Ax1 axis;
        double radius;
        if (c.GetType() == GeomAbs_Circle) {
          axis = c.Circle().Axis();
          radius = c.Circle().Radius();
          if (Eq(radius, 0)) return -1;
          s.centre = c.Circle().Location();
        } else {
          const gp_Elips el = c.Ellipse();
          // An ellipse passes only when its eccentricity rounds to zero, and is then handled as a
          // circle of its major radius.
          if (!Eq(el.Eccentricity(), 0) || el.MajorRadius() <= 0) return 0;
          axis = el.Axis();
          radius = el.MajorRadius();
          s.centre = el.Location();
        }
        s.kind = 2;
        s.radius = radius;
        // The parameter of a circle is its angle in radians, so the range is the sweep.
        s.sweep = l - f;
        if (single && std::fabs(s.sweep) < 1e-9) s.sweep = kTwoPi;
        s.normal = axis.Direction();
        s.hasNormal = true;
        break;
      }
      default: return 0;
    }
    if (!seg_.empty()) {
      Segment& last = seg_.back();
      const bool closed = Same(s.start, s.end), lastClosed = Same(last.start, last.end);
      // A closed segment has no free end to join, so it is exempt from the link test.
      if (!closed && !lastClosed && !LinkEnds(last, s)) return -1;
      // A side split into several edges becomes one segment again, because the tests below count
      // segments.
      if (s.kind == 1 && last.kind == 1 && Parallel(gp_Vec(s.start, s.end), gp_Vec(last.start, last.end))) {
        last.end = s.end;
        last.mid = gp_Pnt((last.start.XYZ() + s.end.XYZ()) * 0.5);
        continue;
      }
      if (s.kind == 2 && MergeArc(last, s)) continue;
    }
    seg_.push_back(s);
  }
  if (seg_.empty()) return -1;
  // The chain may start in the middle of a side or arc. A rectangle that does has five segments
  // here; joining the last with the first brings it back to the four that IsPocket expects.
  if (seg_.size() >= 2 && seg_.front().kind == seg_.back().kind) {
    Segment last = seg_.back(), first = seg_.front();
    if (Same(last.end, first.start)) {
      bool merged = false;
      if (last.kind == 1 && Parallel(gp_Vec(last.start, last.end), gp_Vec(first.start, first.end))) {
        last.end = first.end;
        last.mid = gp_Pnt((last.start.XYZ() + last.end.XYZ()) * 0.5);
        merged = true;
      } else if (last.kind == 2) {
        merged = MergeArc(last, first);
      }
      if (merged) {
        seg_.front() = last;
        seg_.pop_back();
      }
    }
  }
  return 1;
}

bool CSketchContour::IsHole() {
  if (Count(1) != 0 || Count(2) == 0) return false;
  const Segment& a = seg_.front();
  // The reference direction runs from centre to mid, and gp_Dir cannot be built from a zero
  // vector.
  if (Same(a.mid, a.centre)) return false;
  double total = 0;
  for (const Segment& s : seg_) {
    const double sweep = std::fabs(s.sweep) < 0.0001 ? 0 : s.sweep;
    if (Eq(sweep, 0)) continue;
    total += sweep;
    if (!Eq(s.radius, a.radius) || !Same(s.centre, a.centre)) return false;
  }
  // Arcs that do not add up to a full turn are still a hole when no wall code differs from 1,
  // which includes an empty list.
  if (total < kTwoPi - 1e-6)
    for (int w : contour_->wallCodes)
      if (w != 1) return false;
  r_.Size1 = R(2 * a.radius);
  r_.Centre = a.centre;
  r_.RefDirection = gp_Dir(gp_Vec(a.centre, a.mid));
  return true;
}

// Expects exactly four lines in chain order. Neighbours must be perpendicular and each pair must
// show the same short and long side, so 10, 4, 10, 4 passes with 4 and 10, while 10, 4, 9, 4 fails
// at the second pair.
bool CSketchContour::RectangleSides(const std::vector<const Segment*>& lines, double& shortSide, double& longSide,
                                    gp_Vec& dir) const {
  for (int i = 1; i < 4; ++i) {
    const gp_Vec a(lines[i - 1]->start, lines[i - 1]->end), b(lines[i]->start, lines[i]->end);
    if (!Perpendicular(a, b)) return false;
    const double lo = std::min(a.Magnitude(), b.Magnitude()), hi = std::max(a.Magnitude(), b.Magnitude());
    if (i == 1) {
      shortSide = lo, longSide = hi;
      // The longer side of the first pair gives the direction; the later one on a tie.
      dir = a.Magnitude() > b.Magnitude() + std::pow(10.0, -s_.digits) ? a : b;
    } else if (!Eq(lo, shortSide) || !Eq(hi, longSide)) {
      return false;
    }
    if (i >= 2 && !Parallel(b, gp_Vec(lines[i - 2]->start, lines[i - 2]->end))) return false;
  }
  return true;
}

bool CSketchContour::IsRoundedPocket() {
  if (seg_.size() != 8 || Count(1) != 4 || Count(2) != 4) return false;
  for (size_t i = 2; i < 8; ++i)
    if (seg_[i].kind != seg_[i - 2].kind) return false;
  std::vector<const Segment*> arcs, lines;
  for (const Segment& s : seg_) (s.kind == 2 ? arcs : lines).push_back(&s);
  const double r = arcs[0]->radius;
  for (const Segment* a : arcs)
    if (!Eq(a->sweep, M_PI / 2) || !Eq(a->radius, r)) return false;
  gp_Vec dir;
  double shortSide = 0, longSide = 0;
  if (!RectangleSides(lines, shortSide, longSide, dir)) return false;
  // The arc centres must form a rectangle with the same sides as the straight parts. Corners cut
  // inwards by their arcs have centres 2r further apart and fail here.
  for (int i = 2; i < 4; ++i) {
    const gp_Vec a(arcs[i]->centre, arcs[i - 1]->centre), b(arcs[i - 1]->centre, arcs[i - 2]->centre);
    if (!Perpendicular(a, b)) return false;
    if (!Eq(std::min(a.Magnitude(), b.Magnitude()), shortSide) || !Eq(std::max(a.Magnitude(), b.Magnitude()), longSide))
      return false;
  }
  if (Eq(r, 0)) return false;
  r_.RoundedCorners = 1;
  // The straight parts lack one radius at each end: lines of 80 and 40 with r = 10 make a pocket
  // of 100 by 60.
  r_.Size1 = R(longSide + 2 * r);
  r_.Size2 = R(shortSide + 2 * r);
  r_.Size3 = R(r);
  r_.Centre = gp_Pnt((arcs[0]->centre.XYZ() + arcs[2]->centre.XYZ()) * 0.5);
  r_.RefDirection = gp_Dir(dir);
  return true;
}

bool CSketchContour::IsPocket(double mill) {
  if (seg_.size() != 4 || Count(1) != 4 || mill <= 0) return false;
  gp_Vec dir;
  double shortSide = 0, longSide = 0;
  std::vector<const Segment*> lines;
  for (const Segment& g : seg_) lines.push_back(&g);
  if (!RectangleSides(lines, shortSide, longSide, dir)) return false;
  const gp_Pnt c1((seg_[0].mid.XYZ() + seg_[2].mid.XYZ()) * 0.5), c2((seg_[1].mid.XYZ() + seg_[3].mid.XYZ()) * 0.5);
  // Midpoints between opposite sides coincide only when the four lines close into one rectangle;
  // that common point is the centre.
  if (!Same(c1, c2)) return false;
  r_.Size1 = R(longSide);
  r_.Size2 = R(shortSide);
  // Sharp corners are reported with the radius the mill leaves, so a mill of 8 gives 4.
  r_.Size3 = R(mill / 2);
  r_.Centre = c1;
  r_.RefDirection = gp_Dir(dir);
  return true;
}

namespace {
// The two lines and the two arcs of an alternating chain of four segments, in position order.
bool SplitAlternating(const std::vector<CSketchContour::Segment>& seg, const CSketchContour::Segment* lines[2],
                      const CSketchContour::Segment* arcs[2]) {
  if (seg.size() != 4 || seg[0].kind == seg[1].kind || seg[0].kind != seg[2].kind || seg[1].kind != seg[3].kind)
    return false;
  int nl = 0, na = 0;
  for (const auto& s : seg) {
    if (s.kind == 1) lines[nl++] = &s;
    else arcs[na++] = &s;
  }
  return nl == 2 && na == 2;
}
}  // namespace

bool CSketchContour::IsSlot() {
  const Segment *l[2], *a[2];
  if (!SplitAlternating(seg_, l, a)) return false;
  const double chord0 = a[0]->start.Distance(a[0]->end), chord1 = a[1]->start.Distance(a[1]->end);
  if (!Eq(a[0]->sweep, M_PI) || !Eq(a[1]->sweep, M_PI) || !Eq(a[0]->radius, a[1]->radius)) return false;
  if (!Eq(chord0, chord1) || !Eq(chord0, 2 * a[0]->radius)) return false;
  const gp_Vec ch0(a[0]->start, a[0]->end), ch1(a[1]->start, a[1]->end);
  const gp_Vec v0(l[0]->start, l[0]->end), v1(l[1]->start, l[1]->end);
  if (!Parallel(ch0, ch1) || !Eq(v0.Magnitude(), v1.Magnitude()) || !Parallel(v0, v1)) return false;
  if (!Perpendicular(v0, ch0) || !Perpendicular(v1, ch1)) return false;
  const double width = l[0]->mid.Distance(l[1]->mid), length = a[0]->mid.Distance(a[1]->mid);
  // The distance between the arc middles proves that both ends bulge outwards. Radius 5 and lines
  // of 30 must give 40; one end turned inwards would give 30.
  if (!Eq(width, chord0) || !Eq(length, chord0 + v0.Magnitude())) return false;
  r_.Size1 = R(length);
  r_.Size2 = R(width);
  r_.Centre = gp_Pnt((a[0]->centre.XYZ() + a[1]->centre.XYZ()) * 0.5);
  r_.RefDirection = gp_Dir(v0);
  return true;
}

bool CSketchContour::IsLockCylinderSlot() {
  const Segment *l[2], *a[2];
  if (!SplitAlternating(seg_, l, a)) return false;
  const gp_Vec v0(l[0]->start, l[0]->end), v1(l[1]->start, l[1]->end);
  if (!Eq(v0.Magnitude(), v1.Magnitude()) || !Parallel(v0, v1)) return false;
  if (a[0]->sweep < M_PI - 1e-6 || a[1]->sweep < M_PI - 1e-6) return false;
  const bool firstSmall = Eq(a[0]->sweep, M_PI), secondSmall = Eq(a[1]->sweep, M_PI);
  // Exactly one arc may be a half turn. Two of them are the case of IsSlot, and two larger ones
  // fit neither shape.
  if (firstSmall == secondSmall) return false;
  const Segment& small = firstSmall ? *a[0] : *a[1];
  const Segment& big = firstSmall ? *a[1] : *a[0];
  const double rs = small.radius, rb = big.radius;
  const gp_Vec ch0(a[0]->start, a[0]->end), ch1(a[1]->start, a[1]->end);
  if (!Eq(ch0.Magnitude(), ch1.Magnitude()) || !Eq(ch0.Magnitude(), 2 * rs) || !Parallel(ch0, ch1)) return false;
  if (EqualAt(rs, 0, 4) || EqualAt(rb, 0, 4) || RoundTo(rb - rs, 4) <= 0) return false;
  if (!Perpendicular(v0, ch0) || !Perpendicular(v1, ch1)) return false;
  // Overall length from the far side of the small end to the far side of the big one: rs = 5, rb =
  // 8.5 and centres 20 apart give 33.5.
  const double total = big.centre.Distance(small.centre) + rs + rb;
  if (!Eq(l[0]->mid.Distance(l[1]->mid), 2 * rs) || !Eq(a[0]->mid.Distance(a[1]->mid), total)) return false;
  r_.Size1 = R(total);
  r_.Size2 = R(2 * rb);
  r_.Size3 = R(2 * rs);
  r_.Centre = big.centre;
  r_.RefDirection = gp_Dir(gp_Vec(big.centre, small.centre));
  return true;
}

bool CSketchContour::IsArcSlot() {
  if (s_.machineId == -1 || seg_.size() != 4 || Count(2) != 4) return false;
  int halfTurns = 0;
  for (const Segment& s : seg_) halfTurns += Eq(s.sweep, M_PI) ? 1 : 0;
  if (halfTurns != 2 && halfTurns != 4) return false;
  if (!Eq(seg_[0].sweep, seg_[2].sweep) || !Eq(seg_[1].sweep, seg_[3].sweep)) return false;
  // Ends and flanks: the pair of half turns are the ends.
  int e0, f0;
  // With two half turns those are the ends. When the slot itself spans 180 degrees all four arcs
  // are half turns, and the ends are then the pair with equal radii, since the flanks must differ.
  if (halfTurns == 2) {
    e0 = Eq(seg_[0].sweep, M_PI) ? 0 : 1;
  } else {
    e0 = Eq(seg_[0].radius, seg_[2].radius) ? 0 : 1;
  }
  f0 = 1 - e0;
  const Segment &endA = seg_[e0], &endB = seg_[e0 + 2], &fl1 = seg_[f0], &fl2 = seg_[f0 + 2];
  if (!Eq(endA.radius, endB.radius)) return false;
  if (Eq(fl1.radius, fl2.radius) || !Same(fl1.centre, fl2.centre)) return false;
  const double e = endA.radius;
  const Segment& inner = fl1.radius < fl2.radius ? fl1 : fl2;
  const double ri = std::min(fl1.radius, fl2.radius), ro = std::max(fl1.radius, fl2.radius);
  // The flanks are one slot width apart: ends of radius 5 on an inner flank of 20 need an outer
  // one of 30.
  if (!Eq(ro, 2 * e + ri)) return false;
  const gp_Pnt C = fl1.centre, A = endA.centre, B = endB.centre, M = inner.mid;
  if (!Eq(M.Distance(A), M.Distance(B)) || !Eq(M.Distance(endA.mid), M.Distance(endB.mid))) return false;
  // The middle of an end must lie further from the inner flank's middle than its centre does,
  // otherwise the end curves into the slot.
  if (M.Distance(endA.mid) <= M.Distance(A)) return false;
  gp_Vec n;
  const gp_Vec ca(C, A), cb(C, B), cm(C, M);
  // The plane normal comes from the directions to both end centres. At 180 degrees these are
  // opposite and their cross product vanishes, so the inner flank's middle replaces the second
  // one.
  if (halfTurns == 2) {
    if (Parallel(ca, cb)) return false;
    n = ca.Crossed(cb);
  } else {
    if (Parallel(cm, ca)) return false;
    n = ca.Crossed(cm);
  }
  if (n.Magnitude() < 1e-9) return false;
  const gp_Vec d(contour_->direction);
  if (!Parallel(n, d)) return false;
  double sweep = std::fmod(fl1.sweep * 180 / M_PI, 360.0);
  if (sweep < 0) sweep += 360;
  const bool wide = sweep > 180;
  const bool opposite = M_PI - n.Angle(d) <= s_.angularTol;
  // Chooses the end from which the slot runs counter-clockwise about the contour's direction. The
  // cross product follows the shorter way from A to B, so either an opposite normal or a sweep
  // above 180 swaps the ends, and both together cancel out.
  r_.RefDirection = gp_Dir(opposite == wide ? ca : cb);
  r_.Size1 = R(ri);
  r_.Size2 = R(sweep);
  r_.Size3 = R(2 * e);
  r_.Centre = C;
  return true;
}

bool CSketchContour::IsTappedHole() {
  if (seg_.size() != 2 || Count(2) != 2 || seg_[0].radius <= 0 || seg_[1].radius <= 0) return false;
  const bool firstNotch = seg_[0].radius < seg_[1].radius;
  const Segment& notch = firstNotch ? seg_[0] : seg_[1];
  const Segment& base = firstNotch ? seg_[1] : seg_[0];
  const double rs = notch.radius, rb = base.radius;
  const gp_Pnt C = base.centre;
  if (rs > s_.threadMaxPitch) return false;
  const double d = C.Distance(notch.centre);
  // The notch must be centred on the base circle, within the thread tolerance, and both its ends
  // must lie on that circle.
  if (d < rb - s_.threadCenterTolerance || d > rb + s_.threadCenterTolerance) return false;
  if (!Eq(C.Distance(notch.start), rb) || !Eq(C.Distance(notch.end), rb)) return false;
  // The two arcs have to share both end points, whichever way round each of them runs.
  if (Same(notch.start, base.start)) {
    if (!Same(notch.end, base.end)) return false;
  } else if (!Same(notch.start, base.end) || !Same(base.start, notch.end)) {
    return false;
  }
  r_.Threaded = 1;
  r_.NotchDiameter = R(2 * rs);
  // A notch bulging outwards lies outside the hole, so rb = 5 and rs = 0.5 give base 10 and outer
  // 11. One bulging inwards leaves the base circle as the outer diameter, and BaseDiameter is not
  // set.
  if (C.Distance(notch.mid) > rb) {
    r_.BaseDiameter = R(2 * rb);
    r_.OuterDiameter = R(2 * rb) + R(2 * rs);
  } else {
    r_.OuterDiameter = R(2 * rb);
  }
  r_.Size1 = r_.OuterDiameter;
  r_.Centre = C;
  r_.RefDirection = gp_Dir(gp_Vec(C, notch.centre));
  return true;
}

// A null contour returns -2 without touching `result`, which may itself be null. The contour is
// not copied, so it has to stay alive during the call.
int CSketchContour::Classify(const SketchContourInput* contour, SketchContourResult* result) {
  Reset();
  if (!contour) return -2;
  contour_ = contour;
  // A mill diameter that rounds to zero or less is replaced by the smallest one from the settings,
  // because IsPocket refuses to work without a positive value.
  const double mill = RoundTo(contour->millDiameter, 4) <= 0 ? s_.minDiam : contour->millDiameter;
  if ((s_.considerPathClosed && !contour->splitFirstEdge) || contour->edges.empty()) {
    r_.Kind = -2;
  } else if (const int built = BuildSegments(); built != 1) {
    // An unsupported curve counts as a contour that was read but not recognised, Kind 0; a chain
    // that could not be built is -1.
    r_.Kind = built == 0 ? 0 : -1;
  } else {
    r_.Kind = 0;
    if (IsHole()) r_.Kind = kHole;
    else if (IsRoundedPocket() || IsPocket(mill)) r_.Kind = kPocket;
    else if (IsSlot()) r_.Kind = kSlot;
    else if (IsLockCylinderSlot()) r_.Kind = kLockSlot;
    else if (IsArcSlot()) r_.Kind = kArc;
    else if (IsTappedHole()) r_.Kind = kTapped;
    r_.Recognised = r_.Kind > 0 ? 1 : 0;
  }
  if (result) *result = r_;
  return r_.Kind;
}

}  // namespace recognition
