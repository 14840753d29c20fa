/*
 * Converts recognised directions, features and blade planes into head angles in degrees, then into
 * integer tool requests and a verdict on the machine's axes. A feature's angles are computed from
 * its direction, snapped and stored in it; the tool request reads those stored values, so they
 * must be set first. No state is kept between calls.
 */
#include "recognition/recognition_records.h"

#include <algorithm>
#include <cmath>

namespace recognition {

namespace {
constexpr double kDeg = 180.0 / M_PI;
// Without this, rounding noise in Y and Z of a direction along X would yield an arbitrary B.
double Clean(double v) { return std::fabs(v) < 1e-12 ? 0 : v; }
}  // namespace

double RoundTo(double value, int decimals) {
  const double f = std::pow(10.0, decimals);
  return std::trunc(value * f + (value < 0 ? -0.5 : 0.5)) / f;
}

bool EqualAt(double a, double b, int decimals) {
  // Compares the distance, not rounded values: at 4 decimals 0.00009 apart is equal, 0.0002 is
  // not.
  return std::floor(std::pow(10.0, decimals) * std::fabs(a - b)) == 0;
}

std::string FeatureLabelKey(int kind) {
  switch (kind) {
    case kHole: return "IDS_FORO";
    case kPocket: return "IDS_TASCA";
    case kSlot: return "IDS_ASOLA";
    case kLockSlot: return "TESTA_DI_MORTO";
    case kRelief: return "IDS_SCARICO";
    case kCountersink: return "IDS_COUNTERSINK";
    case kTapped: return "IDS_TAPPING";
    case kArc: return "IDS_ARCO";
    default: return "";
  }
}

std::string FeatureMacro(int kind) {
  switch (kind) {
    case kHole:
    case kCountersink:
    case kTapped: return "F01.LAV";
    case kPocket: return "F02.LAV";
    case kSlot: return "F03.LAV";
    case kLockSlot: return "F04.LAV";
    case kArc: return "F31.LAV";
    default: return "";
  }
}

double GetBAngle(const gp_Dir& d) {
  const double y = Clean(d.Y()), z = Clean(d.Z());
  if (y == 0 && z == 0) return 0;
  double b = std::atan2(y, z) * kDeg;
  // atan2 gives -90 for -Y, which becomes 270, so B stays in (-90, 270].
  if (b <= -90) b += 360;
  return b;
}

double GetCAngle(const gp_Dir& d, double) {
  const double c = std::asin(std::clamp(Clean(d.X()), -1.0, 1.0)) * kDeg;
  return std::fabs(c) < 1e-6 ? 0 : c;
}

double NormalizeBAngle(double angle, double t) {
  // Lifting comes before snapping: -45 gives 315, and -89.8 gives 270 rather than -90.
  if (angle < 0) angle += 360;
  if (std::fabs(angle) < t) return 0;
  for (double r : {90.0, 180.0, 270.0, 360.0})
    if (std::fabs(angle - r) < t) return r;
  if (std::fabs(angle + 90) < t) return -90;
  return angle;
}

double NormalizeCAngle(double angle, double t) {
  for (double r : {90.0, 180.0, 270.0, 360.0, -90.0})
    if (std::fabs(angle - r) < t) return r;
  return angle;
}

double CutAlphaOfB(double b) {
  // The working side turns a quarter from the direction: B 0 (out through the top) is side 90.
  double a = std::fmod(b + 90, 360.0);
  if (a < 0) a += 360;
  // Values just under a full turn count as 0, so one side never has two angles.
  return EqualAt(a, 360, 4) ? 0 : a;
}

void SetFeatureAngles(RecognisedFeature& f, double bPrecision, double cPrecision) {
  f.BAngle = NormalizeBAngle(GetBAngle(f.Direction), bPrecision);
  const double c = GetCAngle(f.Direction, f.BAngle);
  // NormalizeCAngle has no snap to 0, so small tilts are flattened here.
  f.CAngle = std::fabs(c) < cPrecision ? 0 : NormalizeCAngle(c, cPrecision);
}

FeatureToolRequest MakeToolRequest(const RecognisedFeature& f, int machineId, bool bottomHead,
                                   double trialDiameter) {
  FeatureToolRequest r;
  r.MachineId = (!bottomHead && (machineId == 7 || machineId == 16)) ? 2 : machineId;
  r.Kind = f.Kind;
  r.BAngle = static_cast<int32_t>((f.BAngle - 90) * 1000);
  r.CAngle = static_cast<int32_t>(f.CAngle * 1000);
  // Countersinks and taps have no case below and keep the trial diameter.
  double size = trialDiameter;
  switch (f.Kind) {
    case kHole: size = f.Size1; break;
    case kPocket: size = 2 * f.Size3; break;
    case kSlot: size = f.Size2; break;
    case kLockSlot:
    case kArc: size = f.Size3; break;
    default: break;
  }
  r.MaxDrill = static_cast<int32_t>(size * 1000);
  return r;
}

void GetBladeCutAngles(gp_Dir n, double& b, double& c) {
  double v[3] = {n.X(), n.Y(), n.Z()};
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    // A nearly zero component beside two real ones is cleared, since the sign tests below compare
    // with exactly 0.
    if (std::fabs(v[i]) < 1e-8 && std::fabs(v[j]) > 0.0001 && std::fabs(v[k]) > 0.0001) {
      v[i] = 0;
      const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
      for (double& w : v) w /= len;
    }
  }
  const double x = v[0], y = v[1], z = v[2];
  int q = x > 0 ? 9 : x < 0 ? 6 : 0;
  if (y > 0) q &= 3;
  if (y < 0) q &= 12;
  const gp_Dir d(x, y, z);
  const double theta = RoundTo(d.Angle(gp_Dir(0, 0, 1)) * kDeg, 2);
  if (std::sqrt(x * x + y * y) <= 1e-6) {
    c = 0;
    // For a vertical normal theta is 0 or 180: (0, 0, 1) gives B 90 and (0, 0, -1) gives -90.
    b = (q & 3) == 0 ? 90 - theta : 90 + theta;
    return;
  }
  // Signed angle in the plan from (x, y) to (0, 1).
  double cc = -RoundTo((std::atan2(1.0, 0.0) - std::atan2(y, x)) * kDeg, 2);
  while (cc > 180) cc -= 360;
  while (cc <= -180) cc += 360;
  // Opposite normals describe the same plane, so C folds into [-90, 90]: normal (0.71, -0.71, 0)
  // gives -135, then 45.
  if (cc > 90) cc -= 180;
  else if (cc < -90) cc += 180;
  c = cc;
  if (std::fabs(c) < 1e-6) {
    c = 0;
    // With C 0 the normal lies in the YZ plane, and B is its signed angle to -Y about X: (0, 0.71,
    // 0.71) gives 135.
    b = RoundTo(d.AngleWithRef(gp_Dir(0, -1, 0), gp_Dir(1, 0, 0)) * kDeg, 2);
    return;
  }
  // Normals with negative y had C folded by half a turn, so B is mirrored to match: (0.71, -0.71,
  // 0) gives 0, (0.71, 0.71, 0) gives 180.
  b = y < 0 ? 90 - theta : 90 + theta;
}

bool IsValueNonZero(double value) { return std::fabs(value) >= 0.0001; }

bool IsSingleTiltDirection(double x, double y, double z) {
  const bool nx = IsValueNonZero(x), ny = IsValueNonZero(y), nz = IsValueNonZero(z);
  // True for (0.6, 0.8, 0), false for (1, 0, 0) or when all three are nonzero.
  return nx && (ny != nz);
}

AxisNeed AnglesOutOfMachine(double b, double c, int capability, bool frontRearHead) {
  // Tested first, so a machine lacking both axes reports the fifth.
  if (capability < 5 && !frontRearHead && std::fabs(c) > 0.001) return AxisNeed::FiveAxis;
  if (capability < 4) {
    for (double r : {-90.0, 0.0, 90.0, 180.0, 270.0})
      if (EqualAt(b, r, 4)) return AxisNeed::None;
    return AxisNeed::FourAxis;
  }
  return AxisNeed::None;
}

bool IsPlainBore(const HoleSurfaceData& h) {
  // Unset fields hold -1, not 0, so an unfilled record fails.
  return EqualAt(h.boreRadius, 0, 4) && EqualAt(h.secondDiameter, 0, 4) && EqualAt(h.extraDepth, 0, 4) &&
         !EqualAt(h.outerRadius, 0, 4);
}

}  // namespace recognition
