// Turning and mirroring a machining with its bar's section.
#include <cmath>

#include "core/plane_geometry.h"
#include "model_math.h"
#include "points.h"
#include "qbar.h"
#include "qcut.h"
#include "qprofile_base.h"

using model_math::DegToRad;

namespace {

// Both parts of the value change sign together, otherwise an offset with a fraction would keep
// part of its old direction. The reference and anchor code stay.
void Negate(Vector& v) {
  v.offset = -v.offset;
  v.numerator = -v.numerator;
}

int SwappedAnchor(int code) { return code == 2 ? 4 : code == 4 ? 2 : code; }

void SwapAnchor(Vector& v) { v.SetAnchorCode(SwappedAnchor(v.GetAnchorCode())); }

// Corrects by a single turn, so only inputs from -360 up to but not including 720 land in 0 to
// 360; 800 would give 440.
double Into360Once(double a) {
  if (a >= 360) a -= 360;
  if (a < 0) a += 360;
  return a;
}

}  // namespace

// Adds to the ALPHALAV parameter when the machining has one, and optionally to the head angle.
// Neither sum is wrapped to 360.
void QCut::ShiftHeadParameter(double delta, bool alsoHeadAngle) {
  if (LavParam* p = FindParam("ALPHALAV")) p->value += delta;
  if (alsoHeadAngle) Lav.headAngle += delta;
}

// Quarter turns exchange the two offsets as whole vectors and so keep their fractions and anchors;
// other angles reduce them to plain numbers.
void QCut::TurnOffsetsInSection(double a, bool keepReferences) {
  // Only the quarter turns themselves move the offsets: 450 or -90 are other multiples of 90.
  const double m = a;
  if (std::fmod(a, 90.0) == 0) {
    if (m == 90 || m == 270) {
      // Codes and references are saved first because the copies below overwrite both offsets.
      const int codeW = offsetW.GetAnchorCode(), codeH = offsetH.GetAnchorCode();
      CyberSpace* refW = offsetW.reference;
      CyberSpace* refH = offsetH.reference;
      Vector oldW(bar);
      oldW.CopyFrom(offsetW);
      offsetW.CopyFrom(offsetH);
      offsetH.CopyFrom(oldW);
      // Only codes 2 and 4 travel with the exchanged offset, each turned into the other. With any
      // other code on the incoming offset, the old code of this axis stays.
      offsetW.SetAnchorCode(codeH == 2 || codeH == 4 ? SwappedAnchor(codeH) : codeW);
      offsetH.SetAnchorCode(codeW == 2 || codeW == 4 ? SwappedAnchor(codeW) : codeH);
      // From W 10 and H 20, a turn of 90 gives W -20 and H 10, and 270 gives W 20 and H -10.
      Negate(m == 90 ? offsetW : offsetH);
      SwapAnchor(position.start);
      SwapAnchor(sectionRepeat.start);
      SwapAnchor(depthRepeat.start);
      if (keepReferences) {
        offsetW.reference = refW;
        offsetH.reference = refH;
      }
    } else if (m == 180) {
      Negate(offsetW);
      Negate(offsetH);
    }
    return;
  }
  // Any other angle: plain distances turned about the section origin.
  double z = offsetW.EvaluateValue(0), y = offsetH.EvaluateValue(0);
  QPoint2d p(bar, z, y);
  p.Rotate(DegToRad(a), 0, 0);
  offsetW.offset = p.zf.GetValue(), offsetW.numerator = 0, offsetW.denominator = 1;
  offsetH.offset = p.yf.GetValue(), offsetH.numerator = 0, offsetH.denominator = 1;
  // With two different references, a line is drawn through each at the turned axis angles. The gap
  // between each reference and the crossing point is added to its offset.
  if (offsetW.reference != offsetH.reference && offsetW.reference && offsetH.reference) {
    auto rw = offsetW.reference->NewPnt3d(), rh = offsetH.reference->NewPnt3d();
    if (rw && rh) {
      const QProfileBase* pr = bar ? bar->profile : nullptr;
      double dz = pr ? pr->placementOffset[0] : 0, dy = pr ? pr->placementOffset[1] : 0;
      double wz = rw->z + dz, wy = rw->y + dy, hz = rh->z + dz, hy = rh->y + dy;
      PolarSegment2d s1, s2;
      InitPolarSegmentFromAngle(s1, wz, wy, 100, DegToRad(a + 90));
      InitPolarSegmentFromAngle(s2, hz, hy, 100, DegToRad(a));
      LineEquation2d l1, l2;
      PolarSegmentToLineEquation(s1, l1);
      PolarSegmentToLineEquation(s2, l2);
      double ix, iy;
      if (IntersectLineEquations(l1, l2, ix, iy)) {
        offsetW.offset += wz - ix;
        offsetH.offset += hy - iy;
      }
    }
  }
}

// Chooses between turning alpha alone, turning only the head, and recomputing both angles from the
// turned depth direction. The last case reads depthRepeat.start.dir, so that vector must be up to
// date on entry.
void QCut::TurnAnglesInSection(double a, bool keepAlpha) {
  if (beta == 0 || (!keepAlpha && std::fabs(beta) == 180)) {
    alpha += a;
    return;
  }
  // Here the turn goes wholly into the head parameter, with a sign depending on which way the tool
  // faces; alpha and beta stay.
  if (((alpha == 0 || alpha == 180) && std::fabs(beta) == 90) || (sideCode != 0 && sideCode != 3)) {
    if (!keepAlpha) {
      bool down = beta == 90 || (beta == -90 && alpha == 180);
      ShiftHeadParameter(down ? -a : a, true);
    } else {
      ShiftHeadParameter(beta == 90 ? -a : a, false);
    }
    return;
  }
  ShiftHeadParameter(-a, !keepAlpha);
  const double* d = depthRepeat.start.dir;
  const double x = d[0];
  const double ar = DegToRad(a);
  double z2 = d[2] * std::cos(ar) - d[1] * std::sin(ar);
  double y2 = d[2] * std::sin(ar) + d[1] * std::cos(ar);
  // The cosine of 90 degrees comes out as a tiny non-zero number; a stray negative z2 would
  // wrongly send alpha to 180 - alpha below.
  if (!keepAlpha && std::fabs(z2) < 0.001) z2 = 0;
  alpha = std::atan2(y2, std::sqrt(z2 * z2 + x * x)) * 180 / model_math::kPi;
  // A direction with negative z2 is expressed through alpha, which allows beta to be folded into
  // -90 to 90. For alpha 0 and beta 30 turned by 180, alpha becomes 180 and beta goes from 150 to
  // -30.
  if (z2 < 0) alpha = 180 - alpha;
  beta = std::atan2(x, z2) * 180 / model_math::kPi;
  if (beta > 90) beta -= 180;
  if (beta < -90) beta += 180;
}

// Mirrors first and turns afterwards, then refreshes the evaluated data and axis directions even
// if neither was asked for. The two unnamed arguments are ignored and the result is always 1.
int QCut::RotateInSection(double a, double, double, int mirror) {
  const double R = bar && bar->profile ? bar->profile->rotationValue : 0;
  if (mirror) {
    if (sideCode != 0 && sideCode != 3) {
      beta = -beta;
      sideCode = sideCode == 1 ? 2 : 1;
    } else if (sideCode == 3) {
      if (IsBlade() && std::fabs(beta) == 90) {
        alpha += 180;
        // The directions are refreshed at once because the turn below may read them.
        UpdateAxisDirections(false);
        ShiftHeadParameter(-180, true);
      } else if (!IsBlade()) {
        alpha = -alpha;
        UpdateAxisDirections(false);
      }
    } else {
      // Reflects alpha about the angle m, which allows for the bar's own rotation. With R and a
      // both 0, alpha 30 becomes 150; with R 90 and a 0 it becomes 330.
      const double m = 90 + (R - a);
      alpha = Into360Once(2 * m - alpha);
      Negate(sectionRepeat.start);
      Negate(sectionRepeat.stepV);
      Negate(sectionRepeat.endV);
    }
    const bool startRef = position.start.GetReference() != nullptr;
    if (startRef) Negate(position.start);
    else position.start.Mirror();
    Negate(position.stepV);
    const CyberSpace* endRef = position.endV.GetReference();
    // An end without its own reference follows the start: if the start was measured from a
    // reference, the end is negated as well.
    if ((endRef && endRef->GetType() == OT_QRLINE) || (startRef && !endRef)) Negate(position.endV);
    else position.endV.Mirror();
    // fmod keeps the sign, hence the fabs. R 270 with a 90 leaves 180 and flips W; R 90 with a 0
    // flips H.
    const double d = std::fmod(R - a, 360.0);
    Negate(d == 0 || std::fabs(d) == 180 ? offsetW : offsetH);
    // A blade with beta other than 0 is left out, so the blade already shifted by -180 above is
    // not shifted twice.
    if (!IsBlade() || beta == 0) ShiftHeadParameter(-180, true);
  }
  if (a != 0) {
    TurnOffsetsInSection(a, false);
    TurnAnglesInSection(a, false);
  }
  EvaluateLav(0);
  UpdateAxisDirections(false);
  return 1;
}

// Differs from RotateInSection in leaving Lav.headAngle alone, keeping each offset's reference
// through quarter turns, and mirroring without regard to the bar's rotation.
int QCut::RotateInSectionKeepAlpha(double a, double, double, int mirror) {
  if (mirror) {
    if (sideCode != 0 && sideCode != 3) {
      beta = -beta;
      sideCode = sideCode == 1 ? 2 : 1;
    } else if (sideCode == 3) {
      // Reverses x and z directly in the vector and leaves the angles as they are;
      // TurnAnglesInSection can then derive alpha and beta from it.
      XYZ v{-depthRepeat.start.dir[0], depthRepeat.start.dir[1], -depthRepeat.start.dir[2]};
      NormalizeXYZ(v, v);
      depthRepeat.start.dir[0] = v.x, depthRepeat.start.dir[1] = v.y, depthRepeat.start.dir[2] = v.z;
    } else {
      alpha = Into360Once(180 - alpha);
      Negate(sectionRepeat.start);
      Negate(sectionRepeat.stepV);
      Negate(sectionRepeat.endV);
    }
    position.start.Mirror();
    position.endV.Mirror();
    Negate(position.stepV);
    Negate(offsetW);
    if (!IsBlade()) ShiftHeadParameter(-180, false);
  }
  if (a != 0) {
    TurnOffsetsInSection(a, true);
    TurnAnglesInSection(a, true);
  }
  UpdateAxisDirections(false);
  return 1;
}
