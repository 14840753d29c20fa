// Signed angles, arc mid points and sweeps, points against an axis line, the marker point.
#include "geom3d/geom3d_internal.h"
#include "geom3d/occ_geom3d.h"

#include <gp.hxx>

#include <bit>
#include <cmath>
#include <cstdint>

using namespace geom3d;
using geom3d::detail::Guard;

namespace {
// Answers small geometric questions about points and vectors: signed angles, shared corners, arc
// middles, sweeps with normals, and where a point lies against an axis. GetArcSweepAndNormal takes
// its normal from GetArcNormal, and GetArcMidPoint folds its angles with NormalizeAngle; the other
// methods stand alone. Results travel through return values and reference arguments, and an early
// failure leaves the output points untouched.
const double kMarkerX = std::bit_cast<double>(std::uint64_t{0xB87827D43639810F});
const double kMarkerY = std::bit_cast<double>(std::uint64_t{0x384536E2821EF06C});
const double kMarkerZ = std::bit_cast<double>(std::uint64_t{0xB80E95834C18AE8C});
}  // namespace

// Nearly parallel vectors snap to exactly 0 or kPi, since the signed angle of opposite vectors
// could otherwise come out as kPi or -kPi. Other pairs are positive when the turn from v1 to v2
// runs counterclockwise about ref.
double COCCGeom3D::GetAngleWithRef(const gp_Vec& v1, const gp_Vec& v2, const gp_Dir& ref,
                                   double angTol, int* flag) {
  if (flag) *flag = 0;
  // A null vector has no angle: 0 and no flag.
  return Guard(0.0, [&] {
    double angle;
    if (v1.IsParallel(v2, angTol))
      angle = (kPi - v1.Angle(v2) <= angTol) ? kPi : 0.0;
    else
      angle = gp_Dir(v1).AngleWithRef(gp_Dir(v2), ref);
    if (flag)
      *flag = (RealEqual(3, std::fabs(angle), kPi) || RealEqual(3, angle, 0)) ? 1 : 0;
    return angle;
  });
}

// Adds one period and removes whole ones: with period 360, -90 gives 270 and 450 gives 90. A zero
// period leaves before the division.
double COCCGeom3D::NormalizeAngle(double a, double period) const {
  if (RealEqual(DIGITS_PREC, period, 0)) return 0;
  double r = (a + period) - period * std::floor((a + period) / period);
  return RealEqual(4, r, 0) ? 0 : r;
}

bool COCCGeom3D::GetCornerPoints(const gp_Pnt& a1, const gp_Pnt& a2, const gp_Pnt& b1,
                                 const gp_Pnt& b2, gp_Pnt& farA, gp_Pnt& common,
                                 gp_Pnt& farB) const {
  // These are references, so the output points must be other objects than the inputs.
  struct Pair {
    const gp_Pnt &b, &a, &otherA, &otherB;
  } pairs[] = {{b1, a1, a2, b2}, {b1, a2, a1, b2}, {b2, a1, a2, b1}, {b2, a2, a1, b1}};
  for (const Pair& p : pairs) {
    if (p.b.Distance(p.a) > LINEAR_TOL) continue;
    farA = p.otherA;
    common = p.a;
    farB = p.otherB;
    return true;
  }
  return false;
}

bool COCCGeom3D::GetArcMidPoint(const gp_Pnt& c, const gp_Pnt& p1, const gp_Pnt& p2,
                                const gp_Pnt& p3, const gp_Dir& ref, gp_Pnt& mid,
                                double* sweep) const {
  return Guard(false, [&] {
    gp_Vec v1(c, p1), v2(c, p2), v3(c, p3);
    const double r = v1.Magnitude();
    if (!RealEqual(DIGITS_PREC, v2.Magnitude(), r) || !RealEqual(DIGITS_PREC, v3.Magnitude(), r) ||
        RealEqual(4, r, 0))
      return false;
    double a1 = gp_Dir(v1).AngleWithRef(gp_Dir(v2), ref);
    double a2 = gp_Dir(v2).AngleWithRef(gp_Dir(v3), ref);
    // Lifts each angle above 0 so that the sum runs one way about ref: points at 0, 90 and 0
    // degrees give 90 and 270.
    if (RealLessOrEqual(4, a1, 0)) a1 += 2 * kPi;
    if (RealLessOrEqual(4, a2, 0)) a2 += 2 * kPi;
    const double sigma = a1 + a2;
    // A full turn stays 360, because NormalizeAngle would fold it to 0.
    const double deg =
        RealEqual(DIGITS_PREC, sigma, 2 * kPi) ? 360 : NormalizeAngle(sigma * 180 / kPi, 360);
    const double s = deg * kPi / 180;
    if (sweep) *sweep = s;
    gp_Vec dir;
    // At half a turn the chord's middle is the centre and gives no direction, so v3 is turned a
    // quarter towards v2.
    if (RealEqual(DIGITS_PREC, s, kPi)) {
      if (RealEqual(DIGITS_PREC, a1, 0) || RealEqual(DIGITS_PREC, a2, 0) ||
          v2.IsParallel(v3, ANGULAR_TOL))
        return false;
      dir = v3;
      dir.Rotate(gp_Ax1(c, gp_Dir(v3.Crossed(v2))), kPi / 2);
    } else {
      dir = gp_Vec(c, PointAtRatio(p1, p3, 0.5));
      // The chord's middle lies on the side of the short arc; a 270 degree sweep needs the
      // opposite side.
      if (s > kPi) dir.Reverse();
    }
    if (RealEqual(4, dir.Magnitude(), 0)) return false;
    mid = PointAtDistance(c, r, dir);
    return true;
  });
}

bool COCCGeom3D::GetArcNormal(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c, bool reverse,
                              gp_Vec& normal) const {
  gp_Vec u(c, a), w(c, b);
  if (RealEqual(4, u.Magnitude(), 0) || RealEqual(4, w.Magnitude(), 0)) return false;
  if (reverse) w.Reverse();
  if (w.IsParallel(u, ANGULAR_TOL)) return false;
  normal = u.Crossed(w);
  return true;
}

double COCCGeom3D::GetArcSweepAndNormal(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c,
                                        gp_Vec& normal, bool fullTurn, double s, double e,
                                        double period, bool* normalMade) const {
  if (normalMade) *normalMade = false;
  const int dp = DIGITS_PREC;
  const double d = std::fabs(e - s);
  double sweep;
  bool reverse = false;
  if (RealGreaterOrEqual(dp, e, s)) {
    sweep = (fullTurn && RealEqual(dp, e, s)) ? 2 * kPi : d;
  } else {
    // The range wraps: s = 5, e = 1 and period 6.283 give 2.283, with the normal flipped.
    sweep = period - d;
    reverse = true;
    if (RealLessOrEqual(dp, sweep, 0)) sweep = d;
  }
  if (RealLessOrEqual(dp, sweep, 0)) return 0;
  if (RealEqual(dp, sweep, 2 * kPi)) return 2 * kPi;
  const bool made = GetArcNormal(a, b, c, reverse, normal);
  if (normalMade) *normalMade = made;
  return sweep;
}

int COCCGeom3D::LocatePointOnAxisLine(const gp_Pnt& p0, const gp_Pnt& p1, const gp_Dir& d,
                                      double ta, double td) {
  // Reached first, so the direction below is not built from a null vector.
  if (p0.Distance(p1) <= td) return 3;
  if (p0.Distance(p1) <= gp::Resolution()) return 0;
  const double angle = gp_Dir(gp_Vec(p0, p1)).Angle(d);
  if (angle <= ta || kPi - angle <= ta) return 1;
  gp_Pnt q = ProjectPointOnLine(p1, p0, d);
  return p1.Distance(q) <= ta ? 2 : 0;
}

bool COCCGeom3D::IsMarkerPoint(double x, double y, double z) {
  // Exact comparison without tolerance: a rounded or recomputed point may no longer match.
  return x == kMarkerX && y == kMarkerY && z == kMarkerZ;
}
