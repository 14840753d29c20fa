// Points and directions of a machining in bar coordinates: repetitions, view points, the tool
// direction, the side the machine works from, the distance to the profile and the tool path.
#include <algorithm>
#include <cmath>

#include "cmachpath.h"
#include "core/plane_geometry.h"
#include "model_env.h"
#include "model_math.h"
#include "qbar.h"
#include "qcut.h"
#include "points.h"
#include "qprofile_base.h"
#include "qrline.h"

using model_math::DegToRad;

namespace {

// Brings an angle into 0 <= a < 360 by whole turns.
double Wrap360(double a) {
  // An infinite or undefined angle becomes 0, since fmod would pass on a NaN that fails every
  // later range test.
  if (!std::isfinite(a)) return 0;
  a = std::fmod(a, 360.0);
  // fmod keeps the sign, so -90 is still -90 here and becomes 270.
  if (a < 0) a += 360;
  // A tiny negative angle plus 360 can round to exactly 360, which has to be 0.
  return a >= 360 ? 0 : a;
}

bool IsQuarterBeta(double b) { return b == 90 || b == 180 || b == 270 || b == -90; }

// A null point adds nothing, so callers can hand over the result of a repetition that has no
// point.
void Add(Pnt3d& p, const Pnt3d* q, double k = 1) {
  if (q) p.Translate(k * q->x, k * q->y, k * q->z);
}

// The turn of a local offset into bar coordinates: about X by -alpha, then about Y by beta.
void TurnXY(double v[3], double alphaDeg, double betaDeg) {
  // The order matters, since turns about different axes do not commute. A vector along x is left
  // alone by the first turn and reacts to beta only.
  model_math::RotateAboutX(v, DegToRad(-alphaDeg));
  model_math::RotateAboutY(v, DegToRad(betaDeg));
}

}  // namespace

// ---------------------------------------------------------------- points

std::unique_ptr<Pnt3d> QCut::NewFirstPnt3d() {
  auto p = std::make_unique<Pnt3d>();
  auto px = position.FirstRepetitionPnt3d();
  auto ph = offsetH.NewPnt3d();
  auto pw = offsetW.NewPnt3d();
  if (px) p->x = px->x;
  // Height comes from offsetH and goes to y, width from offsetW and goes to z. Both stay 0 unless
  // all three points resolve.
  if (px && ph && pw) p->y = ph->y, p->z = pw->z;
  // Mode -1 means there is no section repetition. Otherwise its first point is a shift added to
  // the position, not a point of its own.
  if (sectionRepeat.mode != -1) Add(*p, sectionRepeat.FirstRepetitionPnt3d().get());
  return p;
}

std::unique_ptr<QPoint3d> QCut::NewRepetitionQPoint3d(int n, int m) {
  auto base = NewBasePnt3d();
  // Walks a series from its first point by k steps. The series keeps its place inside the
  // MultiVector, so it has to be restarted with FirstRepetitionPnt3d before stepping.
  auto at = [](MultiVector& mv, int k) {
    auto p = mv.FirstRepetitionPnt3d();
    if (mv.mode >= 1)
      for (int i = 0; i < k && p; ++i) {
        auto q = mv.NextRepetitionPnt3d();
        // Past the end of the series the last point reached stays: asking for step 5 of a series
        // of three points gives the third.
        if (!q) break;
        p = std::move(q);
      }
    return p;
  };
  // The base x stands in when the position has no repetition point; y and z come from the base
  // point in either case, because the position series moves along x.
  double x = base->x;
  if (auto px = at(position, n)) x = px->x;
  auto r = std::make_unique<QPoint3d>(bar, x, base->y, base->z);
  if (sectionRepeat.mode != -1)
    if (auto ps = at(sectionRepeat, m)) r->x += ps->x, r->y += ps->y, r->z += ps->z;
  return r;
}

static void ToView(const Pnt3d& p, double out[3]) {
  // A quarter turn about x that keeps the handedness: the bar point (1, 2, 3) becomes (1, -3, 2)
  // in the view.
  out[0] = p.x, out[1] = -p.z, out[2] = p.y;
}
void QCut::GetBaseViewPoint(double out[3]) const { ToView(*NewBasePnt3d(), out); }
void QCut::GetAbsoluteViewPoint(double out[3]) const { ToView(*NewAbsolutePnt3d(), out); }
void QCut::GetCurrentViewPoint(double out[3]) const { ToView(*NewCurrentPnt3d(), out); }

// ---------------------------------------------------------------- directions

void QCut::SetAxisDirections(double a, double b) {
  double ar = DegToRad(a), br = DegToRad(b);
  // The position runs along the bar and the two offsets along y and z whatever the angles are; the
  // section and depth directions take the same pair of angles, with the signs TurnXY uses.
  position.start.SetDirection(1, 0, 0, 0, 0);
  sectionRepeat.start.SetDirection(0, 1, 0, -ar, br);
  depthRepeat.start.SetDirection(0, 0, 1, -ar, br);
  offsetH.SetDirection(0, 1, 0);
  offsetW.SetDirection(0, 0, 1);
}

bool MakeUnitDirection(double x, double y, double z, double out[3]) {
  double v[3] = {x, y, z};
  // Components that are not finite count as 0 too. (0.00005, 3, 4) gives (0, 0.6, 0.8): the length
  // is taken after the small parts are dropped, so the result has length 1.
  for (double& c : v)
    if (!std::isfinite(c) || std::fabs(c) < 1e-4) c = 0;
  double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // `out` is left untouched here, so the caller must supply its own fallback.
  if (n == 0) return false;
  for (int i = 0; i < 3; ++i) out[i] = v[i] / n;
  return true;
}

void QCut::GetToolDirection(double out[3], bool* ok) const {
  const double* d = depthRepeat.start.dir;
  double u[3];
  // The swap of axes is the one of ToView, and the sign is then reversed because the tool points
  // against the depth direction. Depth along +y gives (0, 0, -1), the same as the fallback.
  bool good = MakeUnitDirection(d[0], -d[2], d[1], u);
  if (good)
    out[0] = -u[0], out[1] = -u[1], out[2] = -u[2];
  else
    out[0] = 0, out[1] = 0, out[2] = -1;
  if (ok) *ok = good;
}

// ---------------------------------------------------------------- work side

int QCut::GetWorkSideAngle() {
  const ModelEnv& env = ModelEnv::Get();
  const int type = env.machineType;
  const double lo = env.spindleMinB, hi = env.spindleMaxB;
  // Machine types up to 1 get no answer, and Lav.headAngle is not brought into range for them.
  if (type <= 1) return -1;
  double A = alpha;
  while (A < 0) A += 360;
  while (A >= 360) A -= 360;
  // This is a reference, so the corrected angle stays in the member: -90 is stored as 270 and 360
  // as 0.
  double& ha = Lav.headAngle;
  if (ha < 0)
    ha += 360;
  else if (ha >= 360)
    ha -= 360;
  // A forced side overrules every rule below, but not the machine type test above.
  if (forcedSide == 1) return 0;
  if (forcedSide == 2) return 180;
  const bool holder = toolCount > 0 && tools[0].onHolder != 0;
  if ((type == 4 || type == 5 || type == 8) && holder) return -1;
  if (type != 7 && holder && alpha > 0 && alpha < 180) return 0;
  // Decides by the head angle when A is exactly 0 or 180. For A 0 a head at 30 gives 0 and one at
  // 120 gives 180; for A 180 the answers swap. A head at exactly 90 or 270 gives `other`.
  auto byHead = [&](double d, int other) {
    bool out90 = d < 90 || d > 270, in90 = d > 90 && d < 270;
    if (A == 0 && out90) return 0;
    if (A == 180 && in90) return 0;
    if (A == 0 && in90) return 180;
    if (A == 180 && out90) return 180;
    return other;
  };
  if (cutFlags & CUT_BLADE) {
    if (cutFlags & CUT_CUTOFF) {
      int r = (cutFlags & CUT_BLADE_SIDE_180) ? 180 : -1;
      // Strictly inside the spindle range means side 0, outside it 180, and exactly on a limit the
      // head angle decides. With a range of 0 to 180, A 90 gives 0, A 270 gives 180 and A 0 goes
      // to byHead.
      if (A > lo && A < hi) return 0;
      if (A < lo || A > hi) return 180;
      return byHead(ha, r);
    }
    // A fixed side is settled before any angle is looked at; the 180 flag then picks which of the
    // two it is.
    if (cutFlags & CUT_BLADE_SIDE_FIXED) return (cutFlags & CUT_BLADE_SIDE_180) ? 180 : 0;
    if (A == 90) return 0;
    // Machine type 6 does not stop here: for it A 270 is judged by the spindle range below.
    if (A == 270 && type != 6) return 180;
    if (A > lo && A < hi) return 0;
    if (A < lo || A > hi) return 180;
    double b = (alpha == 90 || alpha == 270) ? 0 : beta;
    double d = ha;
    if ((type == 13 || type == 17) && std::fabs(b) > 90) d += 180;
    else if (type == 13 && alpha == 180 && (b == 90 || b == -90)) d += 180;
    return byHead(d, -1);
  }
  if (noToolFlag) return -1;
  if (type != 7 && env.rotOldOptim == 0 && holder && (A == 0 || A == 180)) return 0;
  // These types split the full turn in two halves, and a tool on the holder swaps them: A 270
  // gives 180 without a holder and 0 with one.
  if (type == 7 || type == 16) {
    if (A > 180 && A < 360) return holder ? 0 : 180;
    return holder ? 180 : 0;
  }
  if (!(type == 8 && holder)) {
    // Here an angle exactly on a limit counts as within range, unlike for the blades, where it is
    // left to the head angle.
    if (A < lo || A > hi) return 180;
    if ((A == 0 || A == 180) &&
        (type == 2 || type == 3 || type == 6 || type == 8 || type == 13 || type == 17))
      return -1;
    return 0;
  }
  if (A < lo || A > hi) return 0;
  if (A == lo || A == hi) return -1;
  return 180;
}

// ---------------------------------------------------------------- distance to the profile

namespace {

struct Box {
  double x0, x1, y0, y1, z0, z1;
};

// Steps 8 to 11 of the distance: the point where the machining's axis leaves the box widened by
// the machining's footprint. `lineReference` tells the caller that the position is measured from
// a guide of line kind 2 (the answer is then the clearance).
struct BoundaryResult {
  Pnt3d point;
  bool useClearance = false;
};

BoundaryResult BoundaryPoint(const QCut& cut, const Pnt3d& p, double a, double b, Box box,
                             bool widenX) {
  BoundaryResult res;
  // The footprint's largest reach to any side, used alike in both directions, so the widened box
  // stays symmetrical around the original one.
  double e = 0;
  for (double v : cut.Lav.boundary) e = std::max(e, std::fabs(v));
  const double ar = DegToRad(a), br = DegToRad(b);
  // The reach is spread over the axes according to the angles: with a 0 and b 0 the box grows by e
  // in x and y and not at all in z, the direction of the machining.
  double wx = e * std::max(std::fabs(std::sin(ar) * std::sin(br)), std::fabs(std::cos(br)));
  double wy = e * std::max(std::fabs(std::sin(br) * std::cos(ar)), std::fabs(std::cos(ar)));
  double wz = e * std::max(std::fabs(std::sin(br) * std::cos(ar)), std::fabs(std::sin(ar)));
  if (widenX) box.x0 -= wx, box.x1 += wx;
  box.y0 -= wy, box.y1 += wy, box.z0 -= wz, box.z1 += wz;

  a = Wrap360(a);
  // k is the change of z for each unit of y along the axis. For b 0 it is 1 at a 45 and about 0 at
  // a 90, where the axis runs along y. z1 and z2 are then the heights in z at which the axis meets
  // the two y sides.
  const double k = std::tan(DegToRad(270 - a)) * std::cos(br);
  const double z1 = (box.y1 - p.y) * k + p.z, z2 = (box.y0 - p.y) * k + p.z;
  double y = 0, z = 0;
  bool onY = false;
  double rejected = a == 0 ? box.z1 : a == 180 ? box.z0 : 0;
  if (a > 0 && a < 180) {
    // The axis leaves through a y side only if it meets that side within the z limits. With p at
    // 0, y1 10, z from -20 to 20 and b 0, a 30 gives z1 17.3 and ends here; a 20 gives 27.5 and
    // must leave through a z side.
    if (box.z0 <= z1 && z1 <= box.z1) y = box.y1, z = z1, onY = true;
    rejected = z1;
  } else if (a > 180 && a < 360) {
    if (box.z0 <= z2 && z2 <= box.z1) y = box.y0, z = z2, onY = true;
    rejected = z2;
  }
  if (!onY) {
    // The rejected crossing tells which z side was hit first: above the box means box.z1, below it
    // box.z0. The line is then solved back for y; in the case of a 20 above, 20 / 2.75 gives y
    // 7.3.
    z = (a == 0 || (a != 180 && rejected > box.z0)) ? box.z1 : box.z0;
    // A slope of 0 or infinity cannot be divided by, so y stays where the machining is.
    y = (k == 0 || !std::isfinite(k)) ? p.y : (z - p.z) / k + p.y;
  }
  double x = p.x;
  if (b != 90 && b != -90) {
    // The tilt makes x follow z. At b 90 or -90 z does not move along the axis and the tangent has
    // no use, so the branch below lets x follow y instead, with b / 90 supplying the sign.
    x = p.x + std::tan(br) * (z - p.z);
  } else if (a != 0 && a != 180) {
    x = p.x - std::tan(DegToRad(a - 90)) * (b / 90) * (y - p.y);
  } else {
    // Tilted by 90 with a 0 or 180 the axis runs along the bar and meets none of the section's
    // sides. Without a reference the answer is the bar end it points to, with y and z unchanged.
    const CyberSpace* ref = cut.position.start.GetReference();
    if (!ref) {
      bool toStart = (b == 90 && a == 180) || (b == -90 && a == 0);
      res.point = Pnt3d(toStart ? box.x0 : box.x1, p.y, p.z);
      return res;
    }
    if (ref->GetType() == OT_QRLINE && static_cast<const QRLine*>(ref)->kind == 2)
      res.useClearance = true;
  }
  Pnt3d q(x, y, z);
  // If the axis passes a bar end first, the point is pulled back along it. From p.x 10 to x -10
  // with the limit at 0, t is 0.5, so y and z also stop halfway. The test against p.x keeps the
  // division from being by 0.
  if ((x < box.x0 || x > box.x1) && x != p.x) {
    double limit = x < box.x0 ? box.x0 : box.x1;
    double t = (limit - p.x) / (x - p.x);
    q = Pnt3d(limit, p.y + (y - p.y) * t, p.z + (z - p.z) * t);
  }
  res.point = q;
  return res;
}

// Step 1 of the distance: the angles in range, the upside-down heads of machine types 13 and 17.
void DistanceAngles(double& a, double& b) {
  // b keeps a negative value, because later tests compare it with -90.
  if (a >= 360) a -= 360;
  if (b >= 360) b -= 360;
  if (a < 0) a += 360;
  int type = ModelEnv::Get().machineType;
  if (type == 13 || type == 17) {
    // The new pair describes the same axis with the tilt within 90 degrees: a 0 with b 120 becomes
    // a 180 with b -60.
    if (b > 90)
      b -= 180, a = 180 - a;
    else if (b < -90)
      b += 180, a = 180 - a;
    // 180 - a can leave the range again: a 270 gives -90, which goes back to 270.
    if (a >= 360) a -= 360;
    if (b >= 360) b -= 360;
    if (a < 0) a += 360;
  }
}

bool BladeAnglesAllowed(double a, double b) {
  // The distance of a blade is measured for axes parallel to y or z. At a 90 or 270 a quarter turn
  // of b leaves the axis along y, which is why those pairs are accepted as well.
  bool quarterA = std::fmod(a, 90.0) == 0;
  return (b == 0 && quarterA) || (IsQuarterBeta(b) && (a == 90 || a == 270));
}

// Needs a bar with a profile, which both callers check first. The bar runs from x 0 to its length,
// and the clearance c widens each side.
Box ProfileBox(const QCut& cut, double c) {
  const QProfileBase* pr = cut.bar->profile;
  return Box{-c, cut.bar->length + c, pr->ymin - c, pr->ymax + c, pr->zmin - c, pr->zmax + c};
}

}  // namespace

// Measures from the point where the depth starts to where the machining's axis leaves the profile,
// clearance included. Simple directions are answered directly; BoundaryPoint does the tilted ones.
double QCut::GetDistanceToProfile() const {
  const double c = clearance;
  double a = alpha, b = beta;
  DistanceAngles(a, b);
  auto px = position.NewPnt3d(), ph = offsetH.NewPnt3d(), pw = offsetW.NewPnt3d();
  auto pd = depthRepeat.start.NewPnt3d();
  // With an unresolved position or no profile there is nothing to measure, and the clearance alone
  // is the answer.
  if (!px || !ph || !pw || !pd || !bar || !bar->profile) return c;
  const Pnt3d p(px->x + pd->x, ph->y + pd->y, pw->z + pd->z);
  const bool blade = IsBlade();
  // Without a tilt the profile itself is asked for its extent in the section, so the real shape
  // counts and not its bounding box. The profile's angle is 90 less than alpha.
  if (!blade && b == 0) return bar->profile->GetExtentFromPoint(a - 90, p.y, p.z) + c;
  if (blade && !BladeAnglesAllowed(a, b)) return 0;
  Box box = ProfileBox(*this, c);
  // The axis runs along the bar, so the distance goes to a bar end. With length 1000, clearance 5
  // and p.x 100, a 0 with b 90 gives 905, and with b -90 it gives 105.
  if (std::fabs(b) == 90 && (a == 0 || a == 180)) {
    bool toStart = (a == 0 && b == -90) || (a == 180 && b == 90);
    return std::fabs((toStart ? box.x0 : box.x1) - p.x);
  }
  if (blade) {
    if (a == 90) return std::fabs(box.y1 - p.y);
    if (a == 270) return std::fabs(box.y0 - p.y);
    if (a == 0) return std::fabs(box.z1 - p.z);
    return std::fabs(box.z0 - p.z);
  }
  BoundaryResult r = BoundaryPoint(*this, p, a, b, box, true);
  if (r.useClearance) return c;
  return std::sqrt((r.point.x - p.x) * (r.point.x - p.x) + (r.point.y - p.y) * (r.point.y - p.y) +
                   (r.point.z - p.z) * (r.point.z - p.z));
}

// ---------------------------------------------------------------- tool path

std::unique_ptr<Pnt3d> QCut::GetToolPathPnt3d(int endAlong, int endAcross, int pathEnd,
                                              double percentage, int positionRepetition,
                                              int depthPass) {
  const ModelEnv& env = ModelEnv::Get();
  const int type = env.machineType;
  // At alpha 90 or 270 the tool axis lies along y and a turn about y does not change it, so beta
  // is taken as 0 for the whole path.
  const double bp = (alpha == 90 || alpha == 270) ? 0 : beta;
  double hp = Lav.headAngle;
  if ((type == 13 || type == 17) && std::fabs(bp) > 90) hp += 180;
  // Each call resets the directions, which also removes the twisted ones that an earlier call may
  // have left in position.start and sectionRepeat.start.
  SetAxisDirections(alpha, bp);

  auto P = std::make_unique<Pnt3d>(0, 0, 0);
  // An open or unresolved position gives the origin, not a null pointer.
  if (HasOpenPosition()) return P;
  if (!position.NewPnt3d() || !offsetH.NewPnt3d() || !offsetW.NewPnt3d()) return P;
  *P = *NewBasePnt3d();

  // Tool radius: from the tool entry when there is exactly one, otherwise from the macro's largest
  // drill.
  const double h = toolCount == 1 ? tools[0].diameter / 2 : std::fabs(Lav.maxDrill) / 2;
  const double* dd = depthRepeat.start.dir;
  const bool blade = IsBlade();

  if (Lav.machPath && Lav.machPath->GetMoveCount() > 0 && env.operationState != 1) {
    const auto& moves = Lav.machPath->moves;
    int n = static_cast<int>(moves.size());
    // The percentage selects a whole move without interpolating: with 4 moves, 50 gives index 2,
    // and 100 gives 4, which the clamp brings back to 3.
    int i = pathEnd == -2 ? n - 1 : static_cast<int>(n * std::clamp(percentage, 0.0, 100.0) / 100);
    i = std::clamp(i, 0, n - 1);
    // The angles of the chosen move go into the shared ModelEnv, so this query changes state
    // outside the machining.
    ModelEnv::Get().headAngleA = moves[i].angles[0];
    ModelEnv::Get().headAngleB = moves[i].angles[1];
    P->Translate(moves[i].end[0], moves[i].end[1], moves[i].end[2]);
    return P;
  }

  // Moves P to repetition k of the position (k 1 or more).
  auto toPositionRepetition = [&](int k) {
    auto first = position.FirstRepetitionPnt3d();
    std::unique_ptr<Pnt3d> at;
    for (int i = 0; i < k; ++i) {
      auto q = position.NextRepetitionPnt3d();
      if (!q) break;
      at = std::move(q);
    }
    // P already holds the base position, so just the difference to the first repetition is added.
    // If the series ends before k, the last point reached is used.
    if (first && at) P->x += at->x - first->x;
  };

  // The edge length of the first tool entry (blade cuts and depth passes).
  double o = 0;
  if (toolCount == 1 && env.tools) {
    double len = 0;
    if (env.tools->EdgeLength(tools[0].name, tools[0].index, len)) o = len;
  }
  const int depthCount = depthRepeat.count;

  if (!blade) {
    if (Lav.kind == 0 && Lav.hasDrill) {
      if (sectionRepeat.mode != -1) {
        sectionRepeat.FirstRepetitionPnt3d();
        Add(*P, sectionRepeat.LastRepetitionPnt3d().get());
      }
      const size_t n = segments.size();
      double L = 0;
      for (const LavSegment* s : segments) L += std::hypot(s->ex - s->sx, s->ey - s->sy);
      // The percentage runs over the whole contour length.
      double f = 0;
      size_t i = n;
      if (n > 0 && L > 0) {
        double pos = std::clamp(percentage, 0.0, 100.0) / 100 * n;
        i = static_cast<size_t>(std::floor(pos));
        f = pos - static_cast<double>(i);
      }
      double v[3];
      if (i < n) {
        const LavSegment& s = *segments[i];
        v[0] = s.sx + (s.ex - s.sx) * f, v[1] = s.sy + (s.ey - s.sy) * f, v[2] = s.sz + (s.ez - s.sz) * f;
        // The contour overrules the caller's pathEnd: a SEG_START piece is travelled outside the
        // material like an exit, the others at working depth.
        pathEnd = s.kind == SEG_START ? -2 : -1;
      } else if (n > 0) {
        // At 100 percent i equals the number of chords, and the path is back at the start of the
        // first one.
        v[0] = segments[0]->sx, v[1] = segments[0]->sy, v[2] = segments[0]->sz;
      } else {
        v[0] = v[1] = v[2] = 0;
      }
      TurnXY(v, alpha, bp);
      P->Translate(v[0], v[1], v[2]);
    } else {
      double u[3] = {1, 0, 0};
      TurnXY(u, alpha, bp);
      model_math::Normalize(u);
      if (env.enableTwistXy && bp == 0 && (twistAngle1 != 0 || twistAngle2 != 0)) {
        // The twist angles are in hundredths of a degree, so 150 means 1.5. The second is taken
        // from 90, so that a twist of 0 leaves the section direction along y.
        double t1 = DegToRad(twistAngle1 / 100.0), t2 = DegToRad(90 - twistAngle2 / 100.0);
        position.start.SetDirection(std::cos(t1), std::sin(t1), 0, DegToRad(-alpha), 0);
        sectionRepeat.start.SetDirection(std::cos(t2), std::sin(t2), 0, DegToRad(-alpha), 0);
      }
      if (positionRepetition >= 1) {
        toPositionRepetition(positionRepetition);
      } else if (endAlong == 1 && position.mode >= 1) {
        auto first = position.FirstRepetitionPnt3d();
        auto last = position.LastRepetitionPnt3d();
        if (first && last) P->x += last->x - first->x;
        if (position.start.GetReference() && !position.endV.GetReference())
          if (auto r = position.start.NewReferencePnt3d()) P->x += r->x;
      }
      // The ends are drawn in by the tool radius so that the tool's edge, not its centre, reaches
      // the footprint's limit: limits of -50 and 50 with a radius of 5 give -45 and 45.
      double along = endAlong == -1 ? Lav.boundary[0] + h : endAlong == 1 ? Lav.boundary[1] - h : 0;
      if (endAlong != 0) P->Translate(u[0] * along, u[1] * along, u[2] * along);
      const double* sd = sectionRepeat.start.dir;
      if (sectionRepeat.mode != -1) {
        auto first = sectionRepeat.FirstRepetitionPnt3d();
        // Across the section the low end belongs to the first repetition and the high end to the
        // last, each drawn in by the radius like the ends along.
        if (endAcross == -1) {
          Add(*P, first.get());
          double k = Lav.boundary[2] + h;
          P->Translate(sd[0] * k, sd[1] * k, sd[2] * k);
        } else if (endAcross == 1) {
          Add(*P, sectionRepeat.LastRepetitionPnt3d().get());
          double k = Lav.boundary[3] - h;
          P->Translate(sd[0] * k, sd[1] * k, sd[2] * k);
        } else {
          Add(*P, first.get());
        }
      }
    }
  } else {
    if (positionRepetition >= 1) toPositionRepetition(positionRepetition);
    if (depthPass >= 1 && depthCount >= 2) {
      double cnt = depthRepeat.countV.offset;
      // The passes share the depth left after the edge length. Start 0, end -40, edge 10 and 4
      // passes give a step of 10, so pass 3 is shifted by 20. A count of 1 would divide by 0.
      double s = cnt != 1 ? (depthRepeat.start.offset - depthRepeat.endV.offset - o) / (cnt - 1) : 0;
      double k = (depthPass - 1) * s;
      P->Translate(dd[0] * k, dd[1] * k, dd[2] * k);
    }
    if (endAcross == 0 && sectionRepeat.mode != -1) {
      sectionRepeat.FirstRepetitionPnt3d();
      Add(*P, sectionRepeat.LastRepetitionPnt3d().get());
    }
    double& ha = Lav.headAngle;
    // Stored back into Lav.headAngle; the exact tests for 90 and 270 below rely on it.
    ha = Wrap360(ha);
    double p = percentage;
    // Arrow code 1 runs the path backwards, so 30 becomes 70. For machine type 1 with the head at
    // 90 or 270 the direction is chosen in its own branch instead.
    if (!(type == 1 && (ha == 90 || ha == 270)) && bladeArrowCode == 1) p = 100 - p;
    // The blade's run: X start and length, Y level and depth of its footprint.
    const double Sb = Lav.bladeX, Lb = Lav.bladeW, Eb = Lav.bladeY, Db = Lav.bladeH;
    double off[3] = {0, 0, 0};
    bool retract = false;
    if (subKind == 200) {
      // This sub-kind crosses the whole bar width with 100 to spare on both sides: for a width of
      // 60 the run goes from 160 down to -100.
      double B = bar ? bar->width : 0;
      off[0] = (B + 100) - (B + 200) * p / 100, off[1] = Eb + h - Db;
    } else if (type == 1 && (ha == 90 || ha == 270)) {
      double pp = ((ha == 270 && alpha == 0) || (ha == 90 && alpha == 180)) ? 100 - p : p;
      if ((ha == 90 && alpha == 0) || (ha == 270 && alpha == 180))
        off[0] = (Lb + h) * (95 - pp) / 95 + Sb;
      else
        off[0] = (Sb - h) + (Lb + h) * (95 - pp) / 95;
      off[1] = Eb + h - Db;
    } else if (p < 31) {
      // Plunge over the first 30 percent: at 15 with a depth Db of 20 the blade is 10 down.
      off[0] = Sb, off[1] = Eb + h - (p / 30) * Db;
    } else if (p < 71) {
      // Runs the length Lb at full depth between 30 and 70 percent, so 50 is the middle of the
      // cut.
      off[0] = (p - 30) / 40 * Lb + Sb, off[1] = Eb + h - Db;
    } else if (p < 101) {
      // Lifts the blade at the far end: full depth at 70 percent, back at the starting level at
      // 100.
      off[0] = Sb + Lb, off[1] = Eb + h - ((100 - p) / 30) * Db;
    } else if (p < 121) {
      // Values above 100 stand for the retraction, 5 units for each percent: 119 gives 95. It goes
      // sideways without a beta and upwards with one.
      off[0] = Sb + Lb;
      if (beta == 0) {
        off[1] = Eb + h, off[2] = (p - 100) * 5;
      } else {
        off[1] = Eb + h + (p - 100) * 5;
        retract = true;
      }
    }
    if (retract) {
      // The retraction leaves along the blade's own axis: undo the common turn, then redo it.
      model_math::RotateAboutZ(off, DegToRad(-hp));
      TurnXY(off, -alpha, -bp);
      TurnXY(off, alpha, bp);
      model_math::RotateAboutZ(off, DegToRad(hp));
    }
    // The head angle turns the offset within the blade's local frame, so it must come before the
    // turn into bar coordinates.
    model_math::RotateAboutZ(off, DegToRad(hp));
    TurnXY(off, alpha, bp);
    P->Translate(off[0], off[1], off[2]);
    double k = depthRepeat.start.offset;
    P->Translate(dd[0] * k, dd[1] * k, dd[2] * k);
  }

  if (pathEnd == -1) {
    // The approach end lies at the last depth. For a blade with several passes it is then drawn
    // back by the edge length.
    depthRepeat.FirstRepetitionPnt3d();
    auto last = depthRepeat.LastRepetitionPnt3d();
    Add(*P, last.get());
    if (blade && depthCount >= 2) P->Translate(-dd[0] * o, -dd[1] * o, -dd[2] * o);
    if (env.secondEdgeSimulation && env.tools && toolCount >= 1 && last) {
      double sum = env.tools->LengthBeforeEdge(tools[0].name, tools[0].diameter);
      double u[3];
      if (sum != 0 && MakeUnitDirection(last->x, last->y, last->z, u))
        P->Translate(u[0] * sum, u[1] * sum, u[2] * sum);
    }
    return P;
  }
  if (pathEnd == -2 && !displayAsProbe) {
    double a = alpha, b = bp;
    DistanceAngles(a, b);
    if (!blade || BladeAnglesAllowed(a, b)) {
      if (bp == 0 || std::fabs(bp) == 180) {
        // The distance counts from the depth start, which is added further below. x needs no
        // shift, as the axis has no x part without a tilt.
        double d = GetDistanceToProfile();
        P->Translate(0, dd[1] * d, dd[2] * d);
      } else if (bar && bar->profile) {
        // The bar ends are widened by the footprint only when there is a clearance; without one
        // the exit stops at the ends themselves.
        BoundaryResult r = BoundaryPoint(*this, *P, a, b, ProfileBox(*this, clearance), clearance > 0);
        *P = r.point;
      }
    }
  }
  depthRepeat.FirstRepetitionPnt3d();
  if (auto first = depthRepeat.start.NewPnt3d()) {
    Add(*P, first.get());
    // With several depth passes a blade goes on to the end depth, while other tools are drawn back
    // by the edge length.
    if (depthCount >= 2) {
      double k = blade ? depthRepeat.endV.offset - depthRepeat.start.offset : -o;
      P->Translate(dd[0] * k, dd[1] * k, dd[2] * k);
    }
  }
  return P;
}

std::unique_ptr<Pnt3d> QCut::NewPathEndPnt3d() {
  if (Lav.kind == -1 && Lav.machPath) {
    // Move ends are relative to the base point; with no last move the base point itself is
    // returned.
    auto p = NewBasePnt3d();
    MachPathMove m;
    if (Lav.machPath->GetLastMove(m)) p->Translate(m.end[0], m.end[1], m.end[2]);
    return p;
  }
  // 119 is one of the retraction values of the blade's run; other machinings ask for the exit end
  // instead.
  if (IsBlade()) return GetToolPathPnt3d(0, 0, 0, 119, 0, 0);
  return GetToolPathPnt3d(0, 0, -2, 0, 0, 0);
}

std::unique_ptr<Pnt3d> QCut::NewPathEndPnt3dOnBar() {
  auto p = NewPathEndPnt3d();
  // The placement offsets are in the view frame, so the axes are swapped back the opposite way to
  // ToView: (1, -3, 2) moves the point by (1, 2, 3).
  if (bar) p->Translate(bar->shapeOffset[0], bar->shapeOffset[2], -bar->shapeOffset[1]);
  return p;
}

// ---------------------------------------------------------------- legacy positions

namespace {

void Plain(Vector& v, CyberSpace* reference) {
  v.reference = reference;
  v.offset = 0, v.numerator = 0, v.denominator = 1;
}

// Null for a missing reference as well as for one of another type, so the callers need a single
// test.
const QPoint2d* SectionPoint(const CyberSpace* o) {
  return o && o->GetType() == OT_QPOINT2D ? static_cast<const QPoint2d*>(o) : nullptr;
}

// Crossing of the line through (z1, y1) at angle a and the line through (z2, y2) at a + 90.
bool CrossAt(double z1, double y1, double z2, double y2, double aDeg, double& iz, double& iy) {
  // The length 100 just gives the segments a direction. The result is the foot of the
  // perpendicular from the second point: with (0, 0), (10, 5) and angle 0 it is z 10, y 0.
  PolarSegment2d s1, s2;
  InitPolarSegmentFromAngle(s1, z1, y1, 100, DegToRad(aDeg));
  InitPolarSegmentFromAngle(s2, z2, y2, 100, DegToRad(aDeg + 90));
  LineEquation2d l1, l2;
  PolarSegmentToLineEquation(s1, l1);
  PolarSegmentToLineEquation(s2, l2);
  return IntersectLineEquations(l1, l2, iz, iy) != 0;
}

// The members of a Vector that a legacy conversion moves to another member.
void TakeMember(Vector& to, const Vector& from) {
  to.bar = from.bar;
  to.offset = from.offset, to.numerator = from.numerator, to.denominator = from.denominator;
  to.paramId = from.paramId;
  for (int i = 0; i < 3; ++i) to.dir[i] = from.dir[i];
  to.reference = from.reference;
}

// Several machinings can refer to one section point; this mark makes sure its z is mirrored once.
constexpr uint16_t kPointConverted = 0x200;

}  // namespace

// Older files hold the section position in the repetition rows; this moves it to offsetW and
// offsetH. The order matters: a member is read before it is reset, and the directions are
// refreshed last, from the final angles.
void QCut::ConvertLegacyPositions() {
  CyberSpace* depthRef = depthRepeat.start.reference;
  auto clearRows = [&] {
    for (Vector* v : {&depthRepeat.start, &depthRepeat.endV, &sectionRepeat.start, &sectionRepeat.endV})
      v->reference = nullptr;
  };
  auto positionFrom = [&](bool withEnd) {
    position.Reset();
    position.mode = 0;
    position.start.reference = depthRef;
    if (withEnd) position.endV.reference = depthRef;
  };
  if (sideCode == 1 || sideCode == 2) {
    if (sideCode == 1) {
      TakeMember(offsetW, position.start);
      // Side 1 sees the section mirrored, so the width changes sign, and so does the section point
      // it refers to. With a legacyOffset of 5, z 30 becomes -20.
      offsetW.offset = -offsetW.offset, offsetW.numerator = -offsetW.numerator;
      if (auto* p = const_cast<QPoint2d*>(SectionPoint(offsetW.reference)); p && !(p->flags & kPointConverted)) {
        p->zf.value = -p->zf.value;
        if (!(p->zf.flags & 0x10) && bar && bar->profile) p->zf.value += 2 * bar->profile->legacyOffset;
        p->zf.flags &= ~0x8;
        p->flags |= kPointConverted;
      }
      TakeMember(offsetH, sectionRepeat.start);
      positionFrom(true);
      if (depthRef && depthRef->id == -2) position.start.numerator = 1, position.start.denominator = 1;
    } else {
      offsetW.CopyFrom(position.start);
      offsetH.CopyFrom(sectionRepeat.start);
      positionFrom(false);
    }
    clearRows();
    // offsetH has taken over this shift, so leaving it here would count it twice.
    sectionRepeat.start.offset = 0, sectionRepeat.start.numerator = 0, sectionRepeat.start.denominator = 1;
    alpha = 0;
    beta = sideCode == 1 ? 90 : -90;
    UpdateAxisDirections(false);
    return;
  }
  CyberSpace* sectionRef = sectionRepeat.start.reference;
  const QPoint2d* S = SectionPoint(sectionRef);
  const QPoint2d* D = SectionPoint(depthRef);
  if (S && D && S != D) {
    double iz, iy;
    // The crossing is stored relative to both points. For S at 0, 0 and D at z 10, y 5 with alpha
    // 0 it is z 10, y 0, so offsetW gets 10 from S and offsetH -5 from D.
    if (CrossAt(S->zf.GetValue(), S->yf.GetValue(), D->zf.GetValue(), D->yf.GetValue(), alpha, iz, iy)) {
      Plain(offsetW, sectionRef);
      offsetW.offset = iz - S->zf.GetValue();
      Plain(offsetH, depthRef);
      offsetH.offset = iy - D->yf.GetValue();
    }
  } else if (S && S == D) {
    Plain(offsetW, sectionRef);
    Plain(offsetH, sectionRef);
  } else if (!S && D && sectionRef) {
    if (sectionRef->GetType() == OT_QRLINE) {
      auto* line = static_cast<QRLine*>(sectionRef);
      // The guide's direction is set from its angle before its point is asked for.
      line->position.start.SetDirection(0, 1, 0, DegToRad(-line->angle), 0);
    }
    Plain(offsetW, sectionRef);
    Plain(offsetH, sectionRef);
    auto rp = sectionRef->NewPnt3d();
    double iz, iy;
    if (rp && CrossAt(rp->z, rp->y, D->zf.GetValue(), D->yf.GetValue(), alpha, iz, iy)) {
      const double d = std::hypot(iz - rp->z, iy - rp->y);
      const double dirDeg = std::round(std::atan2(iy - rp->y, iz - rp->z) * 180 / model_math::kPi);
      // The distance from the guide to the crossing moves into the depth, negative when the
      // crossing lies straight along +z. Start and end shift by the same amount, so the depth's
      // length is kept.
      const double k = std::fmod(dirDeg, 360.0) == 0 ? -d : d;
      depthRepeat.start.offset += k;
      depthRepeat.endV.offset += k;
    }
  } else {
    Plain(offsetH, S ? sectionRef : nullptr);
    Plain(offsetW, D ? depthRef : nullptr);
  }
  clearRows();
  UpdateAxisDirections(false);
}

void QCut::UpdateOffsetAnchorOnQuarterTurn(int code) {
  // The anchoring is switched just for profile rotations that are whole quarter turns.
  if (!bar || !bar->profile || std::fmod(bar->profile->rotationValue, 90.0) != 0) return;
  if (code != 2 && code != 3) return;
  Vector& v = code == 2 ? offsetW : offsetH;
  const uint16_t side = code == 2 ? PT_REL_W : PT_REL_H;
  const CyberSpace* r = v.reference;
  // Without a reference, or with one that is neither kind of point, the offset counts as measured
  // from the profile.
  bool measured = true;
  if (r && r->GetType() == OT_QPOINT3D) measured = (r->flags & side) != 0;
  else if (const QPoint2d* p = SectionPoint(r)) measured = (code == 2 ? p->zf : p->yf).GetAnchorCode() != 0;
  // The anchoring is inverted, measured giving 0 and otherwise 1; -1 goes in for the direction
  // that is not concerned.
  if (code == 2) v.SetReferenceRelativeToProfile(-1, measured ? 0 : 1);
  else v.SetReferenceRelativeToProfile(measured ? 0 : 1, -1);
}
