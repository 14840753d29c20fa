/*
 * Joins edges that overlap or touch on the same line or circle, and retires other curves that a
 * longer one covers. Segments are compared by their distance from a far point on their line, arcs
 * by start angle and counter-clockwise span in a frame built from the centre and the normal. Both
 * arc functions reduce their input to that interval and write full circles and joined arcs back
 * from it. Lengths are compared mostly to 0.001, so the model unit matters.
 */
#include "sections/segment_merging.h"
#include "platform/reals.h"

#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax3.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <array>
#include <cmath>

namespace sections {
namespace {

using platform::kPi;
constexpr double kTwoPi = 2 * kPi;

bool Eq(int decimals, double a, double b) { return std::fabs(a - b) < std::pow(10.0, -decimals); }

double Norm2Pi(double a) {
  // fmod keeps the sign of its argument, so -90 degrees stays negative and needs the full turn
  // added to become 270.
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

// Angles in the plane normal to `normal` through `centre`.
struct PlaneFrame {
  gp_Pnt c;
  gp_Dir n, u, v;
  PlaneFrame(const gp_Pnt& centre, const gp_Dir& normal) : c(centre), n(normal) {
    gp_Ax3 ax(centre, normal);
    u = ax.XDirection();
    v = ax.YDirection();
  }
  double Angle(const gp_Pnt& p) const {
    gp_Vec w(c, p);
    return Norm2Pi(std::atan2(w.Dot(gp_Vec(v)), w.Dot(gp_Vec(u))));
  }
  gp_Pnt At(double angle, double r) const {
    return c.Translated(gp_Vec(u) * (r * std::cos(angle)) + gp_Vec(v) * (r * std::sin(angle)));
  }
};

// Start angle and counter-clockwise span of an arc; false when start, middle or end coincide.
bool ArcInterval(const EdgeBucketArc& arc, const PlaneFrame& f, double& a0, double& span) {
  if (arc.fullCircle) {
    a0 = f.Angle(arc.start);
    span = kTwoPi;
    return true;
  }
  if (arc.start.Distance(arc.middle) <= 0.001 || arc.middle.Distance(arc.end) <= 0.001) return false;
  double as = f.Angle(arc.start), am = f.Angle(arc.middle), ae = f.Angle(arc.end);
  double s = Norm2Pi(ae - as), m = Norm2Pi(am - as);
  // The middle point tells which way the arc runs. Start 350, middle 10, end 30 gives s = 40 and m
  // = 20, so it runs from 350 over 40 degrees; the same arc given backwards has s = 320 and m =
  // 340 and yields the same interval.
  if (m <= s) {
    a0 = as;
    span = s;
  } else {
    a0 = ae;
    span = kTwoPi - s;
  }
  return true;
}

double AngularTolerance(double r) {
  // Finer angles for larger radii keep the slack along the arc under 0.001 up to a radius of
  // 10000: at radius 50 it is 0.00001 * 50 = 0.0005.
  int d = r < 1 ? 3 : r < 10 ? 4 : r < 100 ? 5 : r < 1000 ? 6 : 7;
  return std::pow(10.0, -d);
}

void WriteArc(EdgeBucketArc& out, const PlaneFrame& f, double r, double a0, double span) {
  out.centre = f.c;
  out.radius = r;
  if (span >= kTwoPi - 1e-4) {
    out.fullCircle = 1;
    out.angle = 360.0;
    out.start = out.end = f.At(a0, r);
    out.middle = f.At(a0 + kPi, r);
    return;
  }
  out.fullCircle = 0;
  out.angle = span * 180.0 / kPi;
  out.start = f.At(a0, r);
  out.middle = f.At(a0 + span / 2, r);
  out.end = f.At(a0 + span, r);
}

}  // namespace

int MergeCollinearSegments(gp_Pnt& a1, gp_Pnt& a2, gp_Pnt& b1, gp_Pnt& b2, const gp_Pnt& ref,
                           double& first, double& last) {
  bool aZero = Eq(4, a1.Distance(a2), 0), bZero = Eq(4, b1.Distance(b2), 0);
  if (aZero && bZero) return -1;
  if (aZero || bZero) {
    if (aZero) a1 = b1, b2 = b2;
    else b2 = a2;
    first = 0;
    last = a1.Distance(b2);
    return 0;
  }
  gp_Dir d(gp_Vec(a1, a2));
  double sum = ref.Distance(a1) + ref.Distance(a2) + ref.Distance(b1) + ref.Distance(b2);
  // The far point lies behind all four ends, so distances from it order them along d. With the
  // reference at 0, segments 0 to 10 and 8 to 20 give a sum of 38, a far point at -390 and
  // distances 390, 400, 398 and 410; the union is 0 to 20.
  gp_Pnt far = ref.Translated(gp_Vec(d) * (-10 * (sum + 1)));
  struct P {
    gp_Pnt p;
    int segment;
    double t;
  };
  std::array<P, 4> pts{{{a1, 0, 0}, {a2, 0, 0}, {b1, 1, 0}, {b2, 1, 0}}};
  for (P& p : pts) {
    gp_Vec w(far, p.p);
    if (w.Magnitude() > 0 && !Eq(4, w.Angle(gp_Vec(d)), 0)) return 3;
    p.t = w.Magnitude();
  }
  std::stable_sort(pts.begin(), pts.end(), [](const P& x, const P& y) { return x.t < y.t; });
  // Two leading ends of one segment mean that it finishes before the other begins; a gap under
  // 0.001 still counts as touching.
  if (pts[0].segment == pts[1].segment && !Eq(3, pts[2].t - pts[1].t, 0)) return 2;
  a1 = pts[0].p;
  b2 = pts[3].p;
  first = 0;
  last = a1.Distance(b2);
  return 0;
}

int CheckSingleArc(const gp_Dir& normal, EdgeBucketArc& arc) {
  if (Eq(4, arc.radius, 0)) return -1;
  if (arc.fullCircle) return 0;
  if (arc.start.Distance(arc.middle) <= 0.001 || arc.end.Distance(arc.middle) <= 0.001) return -1;
  PlaneFrame f(arc.centre, normal);
  if (arc.start.Distance(arc.end) <= 0.001) {
    WriteArc(arc, f, arc.radius, f.Angle(arc.start), kTwoPi);
    return 0;
  }
  double a0, span;
  if (!ArcInterval(arc, f, a0, span)) return -1;
  // The exact comparison holds because ArcInterval took a0 from the same frame and the same
  // points; a difference means the arc ran clockwise.
  if (f.Angle(arc.start) != a0) std::swap(arc.start, arc.end);
  return 0;
}

int MergeArcPair(const EdgeBucketArc& h, const EdgeBucketArc& i, EdgeBucketArc& out,
                 const gp_Dir& normal) {
  if (h.centre.Distance(i.centre) > 0.001 || !Eq(2, h.radius, i.radius) || Eq(4, h.radius, 0))
    return -1;
  if (h.fullCircle || i.fullCircle) {
    out.CopyGeometry(h.fullCircle ? h : i);
    return 0;
  }
  PlaneFrame f(h.centre, normal);
  double ha, hs, ia, is;
  bool hOk = ArcInterval(h, f, ha, hs), iOk = ArcInterval(i, f, ia, is);
  if (!hOk && !iOk) return -1;
  if (!hOk || !iOk) {
    out.CopyGeometry(hOk ? h : i);
    return 0;
  }
  double tol = AngularTolerance(h.radius);
  double rel = Norm2Pi(ia - ha);  // where i starts, seen from h's start
  double a0, span;
  // If h covers 0 to 90 and i 80 to 120, rel is 80 and the span max(90, 80 + 40) = 120. The next
  // branch handles an i that runs past h's start: from 300 over 80 degrees it reaches 380, and the
  // union starts at 300 with span 60 + 90 = 150.
  if (rel <= hs + tol) {
    a0 = ha;
    span = std::max(hs, rel + is);
  } else if (rel + is >= kTwoPi - tol) {
    a0 = ia;
    span = std::max(is, kTwoPi - rel + hs);
  } else {
    return 2;
  }
  WriteArc(out, f, h.radius, a0, std::min(span, kTwoPi));
  return 0;
}

void MergeOtherEdges(EdgeBucketMap& buckets) {
  auto liesOn = [](const gp_Pnt& p, const EdgeBucketOther& o) {
    if (o.curve.IsNull()) return false;
    GeomAPI_ProjectPointOnCurve proj(p, o.curve, o.first, o.last);
    return proj.NbPoints() > 0 && proj.LowerDistance() <= 0.001;
  };
  for (EdgeBucketOther& a : buckets.others) {
    if (!a.active) continue;
    for (EdgeBucketOther& b : buckets.others) {
      if (&a == &b || !b.active) continue;
      double la = std::fabs(a.last - a.first), lb = std::fabs(b.last - b.first);
      // Length here is the parameter range, and only the two ends are tested against b. Of two
      // equal curves the first is retired and then skipped as a cover, so the second survives.
      if (la <= lb && liesOn(a.start, b) && liesOn(a.end, b)) {
        a.active = 0;
        break;
      }
    }
  }
}

}  // namespace sections
