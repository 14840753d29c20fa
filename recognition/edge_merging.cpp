/*
 * Relates and joins pairs of segments by sorting their end points along the common line, and pairs
 * of arcs by turning their points into angles about the centre. The two segment routines share
 * OrderAlongLine, then read the relation from which segment each sorted point belongs to and from
 * the gaps between neighbours. The arc merge first makes both arcs run positively about the
 * normal, so that plain comparisons of angles settle the case. Tolerances differ from test to
 * test, some in decimals and some in fixed lengths or angles, so changing one can move a pair to
 * another result code.
 */
#include "recognition/edge_merging.h"

#include <gp_Ax1.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>

#include "recognition/recognition_records.h"

namespace recognition {

namespace {

constexpr double kTwoPi = 2 * M_PI;

bool Zero(double v, int decimals) { return EqualAt(v, 0, decimals); }

// Four labelled points sorted along their common line, seen from far behind the reference.
struct LineOrder {
  gp_Pnt p[4];
  int label[4];
  // Measured from the far viewpoint, not from the reference, so it grows steadily along the line.
  double dist[4];
};

// 1 sorted, 0 no direction, -1 not collinear. Labels 0 and 1 are the first segment's start and
// end, 2 and 3 the second's.
int OrderAlongLine(const gp_Pnt pts[4], const gp_Pnt& o, LineOrder& out) {
  // The first point that is not at the reference gives the line's direction; with all four points
  // on the reference there is none, and the result is 0.
  gp_Vec e;
  bool found = false;
  double sum = 0;
  for (int i = 0; i < 4; ++i) {
    const gp_Vec v(o, pts[i]);
    sum += v.Magnitude();
    if (!found && !Zero(v.Magnitude(), 4)) e = v.Normalized(), found = true;
  }
  if (!found) return 0;
  // No point is farther from the reference than `sum`, so a viewpoint ten times that distance back
  // has all four on the same side. Points at 0, 10, 5 and 20 with the reference at 0 give sum 35,
  // a viewpoint at -350 and distances 350, 360, 355 and 370, hence the label order 0, 2, 1, 3.
  const gp_Pnt far = o.Translated(e * (-10 * sum));
  auto angle = [&](int i, int j) {
    const gp_Vec a(far, pts[i]), b(far, pts[j]);
    // gp_Vec::Angle raises an exception for a null vector, so a point at the viewpoint counts as
    // angle 0.
    return a.Magnitude() < 1e-12 || b.Magnitude() < 1e-12 ? 0.0 : a.Angle(b);
  };
  // The three pairs link all four points, so together they test that everything is seen in one
  // direction.
  if (!Zero(angle(1, 0), 4) || !Zero(angle(3, 2), 4) || !Zero(angle(2, 0), 4)) return -1;
  for (int i = 0; i < 4; ++i) out.p[i] = pts[i], out.label[i] = i, out.dist[i] = far.Distance(pts[i]);
  // Neighbours exchanged when the later one is nearer or as near.
  for (int pass = 0; pass < 3; ++pass)
    for (int j = 0; j < 3 - pass; ++j)
      if (out.dist[j + 1] < out.dist[j] || EqualAt(out.dist[j + 1], out.dist[j], 4)) {
        // Point, label and distance must move together, or the labels no longer tell whose end a
        // point is. As ties are exchanged too, the order among equally far points carries no
        // meaning.
        std::swap(out.p[j], out.p[j + 1]);
        std::swap(out.label[j], out.label[j + 1]);
        std::swap(out.dist[j], out.dist[j + 1]);
      }
  return 1;
}

int Segment(int label) { return label / 2; }
bool IsStart(int label) { return label % 2 == 0; }

void Exchange(LineOrder& o, int i, int j) {
  std::swap(o.p[i], o.p[j]);
  std::swap(o.label[i], o.label[j]);
  std::swap(o.dist[i], o.dist[j]);
}

// Signed angle from a to b about n; `parallel` 1 same direction, -1 opposite, 0 neither.
double SignedAngle(const gp_Vec& a, const gp_Vec& b, const gp_Dir& n, int& parallel, double tol = 0.001) {
  // Near 0 and near half a turn the sign of the returned angle hangs on rounding, so callers check
  // `parallel` before they rely on the sign.
  parallel = 0;
  const double ang = a.Angle(b);
  if (ang <= tol) parallel = 1;
  else if (ang >= M_PI - tol) parallel = -1;
  return a.AngleWithRef(b, gp_Vec(n));
}

}  // namespace

int MergeCollinearSegmentsEx(gp_Pnt& aStart, const gp_Pnt& aEnd, const gp_Pnt& bStart, gp_Pnt& bEnd,
                             const gp_Pnt& reference, double out[3], double& length, int& relation) {
  relation = -1;
  // Both lengths are taken before aStart and bEnd are overwritten with the merged ends. On any
  // result but 0 the points, `out` and `length` stay as they were.
  const double la = aStart.Distance(aEnd), lb = bStart.Distance(bEnd);
  LineOrder order;
  if (Zero(la, 4) && Zero(lb, 4)) return -1;
  // A degenerate segment is dropped without testing whether it lies on the other's line; the other
  // segment becomes the result.
  if (Zero(la, 4)) {
    aStart = bStart;
    relation = 2;
  } else if (Zero(lb, 4)) {
    bEnd = aEnd;
    relation = 1;
  } else {
    const gp_Pnt pts[4] = {aStart, aEnd, bStart, bEnd};
    const int r = OrderAlongLine(pts, reference, order);
    if (r == 0) return 1;
    if (r < 0) return 3;
    // The two nearest points belonging to one segment means the other starts only after it; they
    // are apart unless the second and third points touch, which is the end-to-end case.
    if (Segment(order.label[0]) == Segment(order.label[1]) && !Zero(order.p[1].Distance(order.p[2]), 3)) {
      relation = -2;
      return 2;
    }
    // The merged segment runs away from the viewpoint, so its direction can be opposite to that of
    // either input.
    aStart = order.p[0];
    bEnd = order.p[3];
  }
  out[0] = out[1] = out[2] = 0;
  length = aStart.Distance(bEnd);
  if (relation == -1) {
    // The relation follows from lengths alone, since a gap is already ruled out. Segments 0-10 and
    // 5-20 merge to length 20, less than 10 + 15, which gives 5 for overlapping.
    const bool eqA = EqualAt(length, la, 3), eqB = EqualAt(length, lb, 3);
    if (eqA && eqB) {
      relation = 3;
    } else if (eqA || eqB) {
      // One segment spans the whole result. If the two nearest points coincide, both segments
      // start there and the farthest point belongs to the longer one; otherwise the nearest point
      // does. For A 0-10 and B 0-4 the last label is 1, so A is the owner and the relation is 1.
      const int owner = Zero(order.p[0].Distance(order.p[1]), 3) ? order.label[3] : order.label[0];
      relation = Segment(owner) == 0 ? 1 : 2;
    } else if (EqualAt(length, la + lb, 3)) {
      relation = 4;
    } else if (length < la + lb) {
      relation = 5;
    }
  }
  return 0;
}

int MergeCollinearSegments(gp_Pnt& aStart, const gp_Pnt& aEnd, const gp_Pnt& bStart, gp_Pnt& bEnd,
                           const gp_Pnt& reference, double out[3], double& length) {
  int relation = 0;
  return MergeCollinearSegmentsEx(aStart, aEnd, bStart, bEnd, reference, out, length, relation);
}

int ClassifySegmentOverlap(const gp_Pnt* reference, SegmentOverlapRecord* record, const gp_Pnt& a1,
                           const gp_Pnt& b1, const gp_Pnt& a2, const gp_Pnt& b2) {
  SegmentOverlapRecord local;
  SegmentOverlapRecord& r = record ? *record : local;
  // Clears what an earlier call left in the caller's record. The early returns below set only
  // their own flags and leave Valid at 0.
  r = SegmentOverlapRecord{};
  const double l1 = a1.Distance(b1), l2 = a2.Distance(b2);
  auto onSegment = [](const gp_Pnt& p, const gp_Pnt& s, const gp_Pnt& e) {
    // A point lies on the segment when its distances to the two ends add up to the segment's
    // length.
    return EqualAt(p.Distance(s) + p.Distance(e), s.Distance(e), 3);
  };
  if (Zero(l1, 4) && Zero(l2, 4)) {
    r.FirstDegenerate = r.SecondDegenerate = r.NotCollinear = 1;
    return -3;
  }
  if (Zero(l1, 4)) {
    r.FirstDegenerate = 1;
    if (!onSegment(a1, a2, b2)) {
      r.NotAligned = 1;
      return -1;
    }
  } else if (Zero(l2, 4)) {
    r.SecondDegenerate = 1;
    if (!onSegment(a2, a1, b1)) {
      r.NotAligned = 1;
      return -2;
    }
  } else {
    const gp_Vec v1(a1, b1), v2(a2, b2);
    const double ang = v1.Angle(v2);
    // Opposite directions count as parallel too. Parallel but offset segments pass here and are
    // turned down by OrderAlongLine.
    if (ang > 0.01 && ang < M_PI - 0.01) {
      r.NotAligned = 1;
      return 0;
    }
  }
  const gp_Pnt pts[4] = {a1, b1, a2, b2};
  LineOrder o;
  const int ordered = OrderAlongLine(pts, reference ? *reference : a1, o);
  if (ordered <= 0) {
    r.NotCollinear = 1;
    return ordered == 0 ? -4 : -5;
  }
  // Ties between equally far points: only the first case that applies. `keyed` is the point
  // whose segment the point `tested` must share; `start` the point that must be a start.
  auto tie = [&](int i, int j, int tested, int keyed, int start) {
    // Within a tie the order is free, so it is chosen to suit the tests below: points of different
    // segments are placed by the segment they must share, points of one segment with the start
    // first.
    if (!EqualAt(o.dist[i], o.dist[j], 4)) return false;
    const bool exchange = Segment(o.label[i]) != Segment(o.label[j])
                              ? Segment(o.label[tested]) != Segment(o.label[keyed])
                              : !IsStart(o.label[start]);
    if (exchange) Exchange(o, i, j);
    return true;
  };
  // A tie at either outer end puts the segment that also owns the opposite end outermost, so
  // enclosing shows as equal segments at positions 0 and 3. A0-10 with B 0-4 becomes A1, A2, B2,
  // B1 and code 11. A tie in the middle keeps the first segment's points together, so 0-10 and
  // 10-20 are seen as end to end, code 14.
  if (!tie(0, 1, 0, 3, 0) && !tie(2, 3, 3, 0, 2)) tie(1, 2, 1, 0, 1);
  const int base = Segment(o.label[0]) == 0 ? 10 : 20;
  bool apart = false, endToEnd = false;
  if (Segment(o.label[0]) == Segment(o.label[1])) {
    if (!Zero(o.p[1].Distance(o.p[2]), 3)) apart = true;
    else endToEnd = true;
  }
  const bool c12 = o.p[0].Distance(o.p[1]) <= 0.01, c23 = o.p[1].Distance(o.p[2]) <= 0.01,
             c34 = o.p[2].Distance(o.p[3]) <= 0.01;
  int code;
  // The order of the tests matters, as the later ones assume the segments are neither apart nor
  // end to end. With A 0-10, B 2-6 gives 12 and B 5-20 gives 15.
  if (apart) code = base;
  else if (endToEnd) code = base + 4;
  else if (Segment(o.label[0]) == Segment(o.label[3])) code = base + (c12 ? 1 : c34 ? 3 : 2);
  else if (c12 && c34 && !c23) code = base + 6;
  else code = base + 5;
  static const char* const names[4] = {"A1", "B1", "A2", "B2"};
  for (int i = 0; i < 4; ++i) {
    r.sorted[i] = o.p[i];
    r.Description += names[o.label[i]];
    if (i == 3) break;
    const bool same = i == 0 ? c12 : i == 1 ? c23 : c34;
    // "=" joins coinciding neighbours, "." marks the gap between separate segments and "_" any
    // other stretch, as in "A1_B1.A2_B2".
    r.Description += same ? "=" : (apart && i == 1) ? "." : "_";
  }
  r.Leading = code < 20 ? 1 : 2;
  r.Apart = apart;
  r.EndToEnd = endToEnd;
  r.OverlapKind = code % 10 == 5 ? 1 : code % 10 == 6 ? 2 : 0;
  r.FirstEncloses = (code >= 11 && code <= 13) || code % 10 == 6;
  r.SecondEncloses = (code >= 21 && code <= 23) || code % 10 == 6;
  r.Coincide12 = c12, r.Coincide23 = c23, r.Coincide34 = c34;
  r.Valid = 1;
  return code;
}

int MergeCoaxialArcsEx(const ArcEntry& first, const ArcEntry& second, ArcEntry& out, const gp_Dir& normal,
                       int& relation) {
  relation = -1;
  // Only arcs of the same circle can be merged, and a zero radius would leave no direction from
  // the centre to measure angles from.
  if (first.centre.Distance(second.centre) > 0.001 || !EqualAt(first.radius, second.radius, 2) ||
      Zero(first.radius, 4))
    return -1;
  const ArcEntry* arcs[2] = {&first, &second};
  for (int k = 0; k < 2; ++k) {
    const ArcEntry& a = *arcs[k];
    if (a.fullCircle) {
      out = a;
      relation = k == 0 ? 10 : 20;
      return 0;
    }
    // An arc whose three points coincide adds nothing, so the other arc is copied. If only one end
    // meets the mid point the arc is malformed and the merge is refused.
    if (a.start.Distance(a.mid) <= 0.001) {
      if (a.end.Distance(a.mid) > 0.001) return -1;
      out = *arcs[1 - k];
      relation = k == 0 ? 2 : 1;
      return 0;
    }
    if (a.end.Distance(a.mid) <= 0.001) return -1;
  }
  ArcEntry local[2] = {first, second};
  double half[2];
  for (int k = 0; k < 2; ++k) {
    ArcEntry& a = local[k];
    int parallel = 0;
    const double ang = SignedAngle(gp_Vec(a.centre, a.start), gp_Vec(a.centre, a.mid), normal, parallel);
    // The mid point halves the arc, so a start half a turn away from it means the arc is a full
    // circle.
    if (parallel == -1) {
      out = a;
      out.sweep = 360;
      out.fullCircle = 1;
      relation = k == 0 ? 10 : 20;
      return 0;
    }
    if (parallel == 1) return -1;
    // Exchanging the ends makes the arc run positively about the normal; the merge below relies on
    // this for both arcs. It works on copies, so the inputs keep their direction.
    if (ang < 0) std::swap(a.start, a.end);
    half[k] = std::fabs(ang);
  }
  int parallel = 0;
  double g = SignedAngle(gp_Vec(local[0].centre, local[0].start), gp_Vec(local[0].centre, local[1].start), normal,
                         parallel);
  if (parallel == 1) g = 0;
  else if (parallel == -1) g = M_PI;
  // From here on angles count from the first arc's start: `g` is where the second starts, `l`
  // where the first ends and `v` where the second ends, capped at a full turn. Arcs 0-90 and
  // 60-150 degrees give g 60, l 90 and v 150.
  if (RoundTo(g, 4) < 0) g += kTwoPi;
  const double l = 2 * half[0];
  double v = 2 * half[1] + g;
  if (RoundTo(v - kTwoPi, 4) >= 0) v = kTwoPi;
  gp_Pnt start, end;
  double sweep;
  bool full = false;
  // The second arc starts within the first or at its end, so the result begins at the first's
  // start and ends at the farther end. In the 0-90 and 60-150 case that is a sweep of 150 and
  // relation 4.
  if (RoundTo(g - l, 3) <= 0) {
    start = local[0].start;
    const bool less = RoundTo(v - l, 3) < 0, equal = EqualAt(v, l, 2);
    if (less || equal) {
      end = local[0].end, sweep = l;
      relation = less ? 1 : Zero(g, 3) ? 3 : 1;
    } else {
      end = local[1].end, sweep = v;
      relation = Zero(g, 3) ? 2 : 4;
    }
    full = EqualAt(v, kTwoPi, 4);
    if (full) relation = 20;
  } else {
    const double r = first.radius;
    // An angular error grows into a longer gap on a larger circle, so more decimals are kept as
    // the radius rises, which holds the allowed gap along the arc at a similar length.
    const int decimals = r < 1 ? 3 : r < 10 ? 4 : r < 100 ? 5 : r < 1000 ? 6 : 7;
    if (RoundTo(v - kTwoPi, decimals) < 0) {
      relation = -2;
      return 2;
    }
    // The second arc runs on through the first's start, so the result begins with the second. For
    // 0-90 and 300-390 degrees, v is capped at 360 and the sweep is 360 - 300 + 90 = 150; the cap
    // keeps the shared 30 degrees from counting twice.
    start = local[1].start, end = local[0].end, sweep = v - g + l;
    relation = 4;
  }
  // Centre and radius of `out` are not written on this path, unlike in the branches above that
  // copy a whole arc.
  out.fullCircle = full ? 1 : 0;
  out.sweep = sweep * 180 / M_PI;
  out.start = start;
  out.end = end;
  out.mid = start.Rotated(gp_Ax1(first.centre, normal), sweep / 2);
  return 0;
}

int MergeCoaxialArcs(const ArcEntry& a, const ArcEntry& b, ArcEntry& out, const gp_Dir& normal) {
  int relation = 0;
  return MergeCoaxialArcsEx(a, b, out, normal, relation);
}

int OrientArcEntry(const gp_Dir& normal, ArcEntry& arc) {
  if (Zero(arc.radius, 4)) return -1;
  if (arc.fullCircle) return 0;
  if (arc.start.Distance(arc.mid) <= 0.001 || arc.end.Distance(arc.mid) <= 0.001) return -1;
  int parallel = 0;
  const double ang = SignedAngle(gp_Vec(arc.centre, arc.start), gp_Vec(arc.centre, arc.mid), normal, parallel);
  // Half a turn from start to mid makes a full circle, which has no direction to correct.
  if (parallel == -1) {
    arc.sweep = 360.0;
    arc.fullCircle = 1;
    return 0;
  }
  if (parallel == 1) return -1;
  // Only the ends change places; mid point and sweep hold for either direction.
  if (ang < 0) std::swap(arc.start, arc.end);
  return 0;
}

int ClassifyArcInArc(const gp_Pnt& aStart, const gp_Pnt& aMid, const gp_Pnt& aEnd, const gp_Pnt& bStart,
                     const gp_Pnt& bMid, const gp_Pnt& bEnd, const gp_Pnt& c) {
  const double r = c.Distance(aStart);
  if (Zero(r, 2) || Zero(c.Distance(bStart), 2) || !EqualAt(r, c.Distance(bStart), 2)) return -1;
  for (const gp_Pnt* p : {&aMid, &aEnd, &bMid, &bEnd})
    if (!EqualAt(c.Distance(*p), r, 2)) return -1;
  auto same = [](const gp_Pnt& x, const gp_Pnt& y) { return Zero(x.Distance(y), 2); };
  if ((same(aStart, aMid) && same(aMid, aEnd)) || (same(bStart, bMid) && same(bMid, bEnd))) return -1;
  auto parallel = [](const gp_Vec& x, const gp_Vec& y) {
    const double ang = x.Angle(y);
    return ang <= 0.01 || ang >= M_PI - 0.01;
  };
  // The normal of an arc; false for a full circle.
  auto normalOf = [&](const gp_Pnt& s, const gp_Pnt& m, const gp_Pnt& e, bool reverse, gp_Dir& n) {
    const gp_Vec vs(c, s), vm(c, m), ve(c, e);
    // When end and mid point are in line with the centre their cross product vanishes, so the
    // start is used instead. If that is in line as well, no plane can be derived and the arc is
    // taken as a full circle.
    if (parallel(ve, vm)) {
      if (parallel(vs, vm)) return false;
      n = gp_Dir(vm.Crossed(vs));
      if (reverse) n.Reverse();
      return true;
    }
    n = gp_Dir(vm.Crossed(ve));
    return true;
  };
  gp_Dir na, nb;
  // Only the sense of `na` matters, since it signs the angles below; `nb` is merely tested for
  // being parallel, which accepts either sense.
  const bool aArc = normalOf(aStart, aMid, aEnd, true, na), bArc = normalOf(bStart, bMid, bEnd, false, nb);
  if (!aArc) return bArc ? 1 : 2;
  if (!bArc) return -1001;
  if (!parallel(gp_Vec(na), gp_Vec(nb))) return -1;
  const gp_Vec am(c, aMid), bm(c, bMid);
  auto deg = [&](const gp_Vec& from, const gp_Pnt& to) {
    return from.AngleWithRef(gp_Vec(c, to), gp_Vec(na)) * 180 / M_PI;
  };
  // Each arc is expressed as a negative and a positive offset in degrees from its own mid point,
  // whichever way it was given.
  double a = deg(am, aStart), b = deg(am, aEnd);
  if (a > 0) std::swap(a, b);
  double cc = deg(bm, bStart), d = deg(bm, bEnd);
  if (cc > 0) std::swap(cc, d);
  if (RoundTo(std::fabs(cc) + std::fabs(d) - std::fabs(a) - std::fabs(b), 1) > 0) return -1002;
  double s = am.AngleWithRef(bm, gp_Vec(na)) * 180 / M_PI;
  if (Zero(s, 4)) s = 0;
  auto snap = [](double v) { return Zero(v, 4) ? 0.0 : v; };
  // B's offsets are moved by the angle between the mid points, then everything is shifted so that
  // A starts at 0. With A at -45 to 45 and B 30 either side of a mid point at 30, A becomes 0 to
  // 90 and B 45 to 105, which starts inside, runs past and returns 0.
  cc += s, d += s;
  const double shift = std::fabs(a);
  // Snapping stops a start that is a rounding error below 0 from being wrapped to almost 360 and
  // read as beyond A.
  a = snap(a + shift), b = snap(b + shift), cc = snap(cc + shift), d = snap(d + shift);
  // A B that starts before A wraps to a large angle, such as -5 to 355, and so also ends as -1003.
  if (cc < 0) cc += 360;
  if (d < 0) d += 360;
  if (RoundTo(cc - a, 1) >= 0 && RoundTo(cc - b, 1) < 0 && RoundTo(d - b, 1) > 0) return 0;
  return RoundTo(cc - b, 1) > 0 ? -1003 : 1;
}

int IsPointOnSegment(const gp_Pnt& p0, const gp_Pnt& p1, const gp_Pnt& q1, const gp_Pnt& q2, double tol) {
  const double len = p0.Distance(p1);
  if (len < tol) return -1;
  for (const gp_Pnt* q : {&q1, &q2})
    if (std::fabs(q->Distance(p0) + q->Distance(p1) - len) > tol) return 0;
  // The tens digit carries `base` once a point is at an end. On a segment 0-10, points 0 and 4
  // give 11, points 4 and 10 give 12, points 0 and 10 give 10, and two points both at 0 give 20.
  const int base = q1.Distance(q2) < tol ? 2 : 1;
  const bool end1 = q1.Distance(p0) < tol || q1.Distance(p1) < tol;
  const bool end2 = q2.Distance(p0) < tol || q2.Distance(p1) < tol;
  if (!end1 && !end2) return base;
  return 10 * base + (end1 && !end2 ? 1 : 0) + (end2 && !end1 ? 2 : 0);
}

}  // namespace recognition
