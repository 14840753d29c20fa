/*
 * Trims the slanted ends of a bar, either on a solid or by plain trigonometry for one section
 * point. CutBarEnds first settles the four angles with EffectiveEndCutAngles, has MakeEndCutters
 * turn one box per slanted end, and subtracts both boxes in a single Boolean cut. The order
 * matters: the first step may rewrite `angleIntern` in the caller's variable, and the box layout
 * then compares it exactly with 0, 90 and 270. EndCutDepth works from tangents instead and takes
 * no account of offsets or bend.
 */
#include "profiles/end_cuts.h"
#include "platform/reals.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>

#include <cmath>

namespace profiles {
namespace {

using platform::kPi;

double Rad(double degrees) { return degrees * kPi / 180.0; }

struct Turn {
  gp_Pnt pivot;
  double degrees = 0;
};

struct BoxRange {
  double x1, x2, y1, y2, z1, z2;
};

// Turns about Y through the T pivot, then about Z through the B pivot. The two rotations do not
// commute, so swapping them would tilt the cutting plane differently.
TopoDS_Shape TurnedBox(const BoxRange& r, const Turn& t, const Turn& b) {
  TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(r.x1, r.y1, r.z1), gp_Pnt(r.x2, r.y2, r.z2)).Shape();
  gp_Trsf tt;
  tt.SetRotation(gp_Ax1(t.pivot, gp_Dir(0, 1, 0)), Rad(t.degrees));
  box = BRepBuilderAPI_Transform(box, tt, true).Shape();
  gp_Trsf bt;
  bt.SetRotation(gp_Ax1(b.pivot, gp_Dir(0, 0, 1)), Rad(b.degrees));
  return BRepBuilderAPI_Transform(box, bt, true).Shape();
}

// Equals minus the cotangent of alpha: 45 gives -1, 135 gives 1, and 90 gives 0 up to rounding. It
// grows without bound towards 0 and 180.
double Tan90(double alpha) { return std::tan(Rad(alpha + 90.0)); }

}  // namespace

EndCutAngles EffectiveEndCutAngles(const BarShapeValues& bar, bool qvPro, double& angleIntern) {
  EndCutAngles a{bar.angleTL, bar.angleBL, bar.angleTR, bar.angleBR};
  if (!qvPro) return a;
  // One turn at most is added or removed, so -90 becomes 270 and 450 becomes 90; input must lie
  // from -360 to below 720 to end up in range.
  if (angleIntern >= 360)
    angleIntern -= 360;
  else if (angleIntern < 0)
    angleIntern += 360;
  if (angleIntern == 270) {
    a.bl = 180 - a.bl;
    a.br = 180 - a.br;
  } else if (angleIntern == 180) {
    a.tl = 180 - a.tl;
    a.tr = 180 - a.tr;
  }
  return a;
}

TopoDS_Shape MakeEndCutters(const BarShapeValues& bar, const EndCutAngles& a, double angleIntern) {
  const double L = bar.length, H = bar.height, W = bar.width;
  const double oL = bar.offsetLeft, oR = bar.offsetRight;
  bool useLeft = !(a.tl == 90 && a.bl == 90);
  bool useRight = !(a.tr == 90 && a.br == 90);
  if (!useLeft && !useRight) return {};

  BoxRange left{}, right{};
  Turn lt, lb, rt, rb;
  // The pivot is the section edge that keeps its full length, so the plane leans into the bar.
  // With `tl` 45 and no offset the box turns +45 about z = 0 and removes the top; with `tl` 135 it
  // turns -45 about z = H and removes the bottom. Each box overlaps the bar by 0.01.
  if (bar.bend == 0) {
    left = {-500, 0.01, -1000, 200, -200, 1000};
    right = {L - 0.01, L + 500, -1000, 200, -200, 1000};
    lt = {a.tl <= 90 ? gp_Pnt(0, 0, oL) : gp_Pnt(0, 0, H - oL), 90 - a.tl};
    lb = {a.bl <= 90 ? gp_Pnt(0, -oL, 0) : gp_Pnt(0, oL - W, 0), 90 - a.bl};
    rt = {a.tr <= 90 ? gp_Pnt(L, 0, oR) : gp_Pnt(L, 0, H - oR), a.tr - 90};
    rb = {a.br <= 90 ? gp_Pnt(L, -oR, 0) : gp_Pnt(L, oR - W, 0), a.br - 90};
  } else {
    const double A = bar.bend, half = Rad(A / 2);
    // Where the outer edge of an end face lands once the face is tilted by half the bend. For A =
    // 60 and d = 100, `s` is 50, `c0` about 13.4 and `c1` about 86.6.
    const double d = H - oL, s = d * std::sin(half), c0 = d * (1 - std::cos(half)),
                 c1 = d * std::cos(half);
    // An angle other than exactly 0, 270 or 90 takes the last layout, which therefore covers 180.
    enum { V0, V270, V90, VOther } v =
        angleIntern == 0 ? V0 : angleIntern == 270 ? V270 : angleIntern == 90 ? V90 : VOther;
    bool narrow = v == V0 || v == V270;
    double y1 = narrow ? -700 : -1000, z2 = narrow ? 700 : 1000;
    bool shiftL, shiftR;
    switch (v) {
      case V0: shiftL = a.tl <= 90, shiftR = a.tr <= 90; break;
      case V270: shiftL = a.bl <= 90, shiftR = a.br <= 90; break;
      case V90: shiftL = a.bl > 90, shiftR = a.br > 90; break;
      default: shiftL = a.tl > 90, shiftR = a.tr > 90; break;
    }
    left = shiftL ? BoxRange{-500 - s, -s, y1, 200, -200, z2} : BoxRange{-500, 0, y1, 200, -200, z2};
    right = shiftR ? BoxRange{L + s, L + 500 + s, y1, 200, -200, z2}
                   : BoxRange{L, L + 500, y1, 200, -200, z2};
    if (narrow) {
      lt.pivot = a.tl > 90 ? gp_Pnt(0, 0, H - oL) : gp_Pnt(-s, 0, c0);
      rt.pivot = a.tr > 90 ? gp_Pnt(L, 0, H - oR) : gp_Pnt(L + s, 0, c0);
    } else {
      lt.pivot = a.tl > 90 ? gp_Pnt(-s, 0, c1) : gp_Pnt(0, 0, oL);
      rt.pivot = a.tr > 90 ? gp_Pnt(L + s, 0, c1) : gp_Pnt(L, 0, oR);
    }
    lb.pivot = a.bl > 90 ? gp_Pnt(0, oL - W, 0) : gp_Pnt(0, -oL, 0);
    rb.pivot = a.br > 90 ? gp_Pnt(L, oR - W, 0) : gp_Pnt(L, -oR, 0);
    switch (v) {
      case V0:
        // A bent bar's end face already leans by half the bend, so the T turn includes it: with
        // `tl` 90 and A = 60 the left box still turns by 30.
        lt.degrees = 90 - a.tl + A / 2, lb.degrees = 90 - a.bl;
        rt.degrees = a.tr - 90 - A / 2, rb.degrees = a.br - 90;
        break;
      case V270:
        lt.degrees = 90 - a.tl + A / 2, lb.degrees = 90 - a.bl + A / 2;
        rt.degrees = a.tr - 90 - A / 2, rb.degrees = a.br - 90 - A / 2;
        break;
      case V90:
        lt.degrees = 90 - a.tl - A / 2, lb.degrees = 90 - a.bl - A / 2;
        rt.degrees = a.tr - 90 + A / 2, rb.degrees = a.br - 90 + A / 2;
        break;
      default:
        lt.degrees = 90 - a.tl - A / 2, lb.degrees = 90 - a.bl;
        rt.degrees = a.tr - 90 + A / 2, rb.degrees = a.br - 90;
        break;
    }
  }

  BRep_Builder builder;
  TopoDS_Compound cutters;
  builder.MakeCompound(cutters);
  if (useLeft) builder.Add(cutters, TurnedBox(left, lt, lb));
  if (useRight) builder.Add(cutters, TurnedBox(right, rt, rb));
  return cutters;
}

EndCutResult CutBarEnds(const TopoDS_Shape& solid, const BarShapeValues& bar, bool qvPro,
                        double& angleIntern, bool cutFilled,
                        std::vector<TopoDS_Shape>* filledSolids) {
  EndCutResult r;
  r.solid = solid;
  EndCutAngles a = EffectiveEndCutAngles(bar, qvPro, angleIntern);
  // Here the uncut solid goes back with both flags false, which tells "nothing to cut" apart from
  // a kernel failure.
  if (a.AllSquare() || solid.IsNull()) return r;
  try {
    TopoDS_Shape cutters = MakeEndCutters(bar, a, angleIntern);
    if (cutters.IsNull()) return r;
    BRepAlgoAPI_Cut cut(solid, cutters);
    if (!cut.IsDone() || cut.Shape().IsNull()) {
      r.failed = true;
      return r;
    }
    r.solid = cut.Shape();
    r.cut = true;
    if (cutFilled && filledSolids) {
      for (TopoDS_Shape& filled : *filledSolids) {
        BRepAlgoAPI_Cut fc(filled, cutters);
        if (!fc.IsDone()) break;
        filled = fc.Shape();
      }
    }
  } catch (const Standard_Failure&) {
    r.solid = solid;
    r.cut = false;
    r.failed = true;
  }
  return r;
}

double EndCutDepth(const BarShapeValues& bar, const EndCutAngles& a, double H, double W, double x,
                   double y, int end) {
  // Depths are negated positions: with `tl` 45, `bl` 90 and y = 30 the result is -30, a cut 30
  // along the bar. Above 90 the slope is measured from the opposite side, so `tl` 135 with H = 100
  // gives 30 - 100 = -70.
  if (end == 2) {
    if (a.tl == 90 && a.bl == 90) return 0;
    double d = y * Tan90(a.tl) + x * Tan90(a.bl);
    if (a.tl > 90) d -= H * Tan90(a.tl);
    if (a.bl > 90) d -= W * Tan90(a.bl);
    return d;
  }
  if (a.tr == 90 && a.br == 90) return -bar.length;
  double d = -bar.length - y * Tan90(a.tr) - x * Tan90(a.br);
  if (a.tr > 90) d += H * Tan90(a.tr);
  if (a.br > 90) d += W * Tan90(a.br);
  return d;
}

}  // namespace profiles
