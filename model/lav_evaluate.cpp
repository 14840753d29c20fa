// Evaluation of a parsed LAV program into its statement list, contour and footprint.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "lav_contour.h"
#include "lav_language.h"
#include "model_env.h"
#include "model_math.h"
#include "platform/text.h"
#include "platform/numbers.h"
#include "qbar.h"
#include "qcut.h"
#include "qprofile_base.h"

using model_math::kPi;

namespace {

bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

void RotateSegment(LavSegment& s, double angleRad) {
  double p[3] = {s.sx, s.sy, s.sz};
  model_math::RotateAboutZ(p, angleRad);
  s.sx = p[0], s.sy = p[1], s.sz = p[2];
  double q[3] = {s.ex, s.ey, s.ez};
  model_math::RotateAboutZ(q, angleRad);
  s.ex = q[0], s.ey = q[1], s.ez = q[2];
}

// Bounding box of the four corners of (xmin, xmax, ymin, ymax) turned about the origin.
void TurnBox(double b[4], double angleRad) {
  double xs[2] = {b[0], b[1]}, ys[2] = {b[2], b[3]};
  double lo[2] = {DBL_MAX, DBL_MAX}, hi[2] = {-DBL_MAX, -DBL_MAX};
  for (double x : xs)
    for (double y : ys) {
      double p[3] = {x, y, 0};
      model_math::RotateAboutZ(p, angleRad);
      lo[0] = std::min(lo[0], p[0]), hi[0] = std::max(hi[0], p[0]);
      lo[1] = std::min(lo[1], p[1]), hi[1] = std::max(hi[1], p[1]);
    }
  b[0] = lo[0], b[1] = hi[0], b[2] = lo[1], b[3] = hi[1];
}

}  // namespace

// Returns 0 in all cases, so a statement can report its error and fail in one return.
int QCut::ReportFormula(const char* key) {
  if (key) {
    lastErrorKey = key;
    ShowLavError(key);
  }
  return 0;
}

// Runs one token. Drawing statements are computed into SaveCompiled, which BuildContour reads
// later; the others change the fields of Lav directly. Returning false ends the run in
// EvaluateLav.
bool QCut::RunStatement(const QToken& tok) {
  auto f = [&](int i) { return EvaluateFormula(tok.operands[i]); };
  auto failed = [&]() { return Lav.formulaError != 0; };
  switch (tok.code) {
    case LAV_INSERT: {
      double x = f(0);
      if (failed()) return ReportFormula("ERR_INSERT");
      double y = f(1);
      if (failed()) return ReportFormula("ERR_INSERT");
      // Stored once both operands are known. The contour is interpreted after the whole program
      // has run, so the last insertion point applies to all of it.
      Lav.insertX = x, Lav.insertY = y;
      return true;
    }
    case LAV_START:
    case LAV_MOVE:
    case LAV_LINE:
    case LAV_ARC:
    case LAV_END:
    case LAV_ARC_C:
    case LAV_REL:
    case LAV_ABS:
    case LAV_CUT:
    case LAV_DRILL:
    case LAV_SET_VAR:
    case LAV_CALL_ISO: {
      const LavKeyword* k = FindLavKeywordByCode(tok.code);
      auto obj = std::make_shared<ObjComp>(tok.code);
      int n = k ? k->operands : 0;
      // Three-operand statements are computed from the last operand to the first.
      for (int i = n - 1; i >= 0; --i) {
        // With two operands i runs 1, 0 and op runs 0, 1; with three, op follows i down from 2.
        // The order decides which failing operand stops the statement.
        int op = n == 3 ? i : n - 1 - i;
        obj->v[op] = f(op);
        if (failed()) return false;
      }
      if (tok.code == LAV_START) {
        // A kind the program computes may be NaN or far out of range: such a kind is none of
        // the known ones (converting it unchecked is undefined).
        Lav.kind = TruncToInt32(obj->v[2]);
      }
      Lav.SaveCompiled.push_back(obj);
      return true;
    }
    case LAV_MAX_DRILL: {
      double v = f(0);
      if (failed()) return ReportFormula("ERR_MAX_DRILL");
      // The smallest positive limit wins and 0 means none yet: limits of 8, 5 and 6 leave 5.
      if (v > 0 && (Lav.maxDrill == 0 || v < Lav.maxDrill)) Lav.maxDrill = v;
      return true;
    }
    case LAV_DIAM_DRILL: {
      double v = f(0);
      if (failed()) return ReportFormula("ERR_MAX_DRILL");
      // The negative sign marks a given diameter. A later limit cannot replace a nonzero one,
      // since no positive value is below it, and ComputeFootprint takes the absolute value.
      Lav.maxDrill = -std::fabs(v);
      return true;
    }
    case LAV_SET:
    case LAV_SET_MINMAX: {
      const std::string& name = tok.operands[0];
      if (IsLavReservedName(name)) return ReportFormula("ERR_VAR_RISERVATA");
      Lav.EnsureParamTable();
      LavParam* p = nullptr;
      // Names count by their first ten characters, in any case, so PARAMETER_A and PARAMETER_B are
      // the same variable.
      std::string_view n10 = std::string_view(name).substr(0, std::min<size_t>(10, name.size()));
      for (int i = 0; i < Lav.paramCount && !p; ++i)
        if (platform::EqualsNoCase(n10, std::string_view((*Lav.params)[i].name).substr(
                                            0, std::min<size_t>(10, (*Lav.params)[i].name.size()))))
          p = &(*Lav.params)[i];
      if (!p) {
        if (Lav.paramCount >= kLavMaxParams - 1) return ReportFormula("ERR_VAR_ECCESSO");
        p = &(*Lav.params)[Lav.paramCount++];
        *p = LavParam{};
        p->name = std::string(n10);
        // A new variable starts with the widest limits, so the clamping below leaves its value
        // alone unless the statement gives limits. A variable already in the table keeps its own:
        // setting 120 against a maximum of 100 stores 100.
        p->minimum = -DBL_MAX;
        p->maximum = DBL_MAX;
      }
      double v = f(1);
      if (failed()) return ReportFormula("ERR_SCONOSCIUTO");
      p->value = v;
      if (tok.code == LAV_SET_MINMAX) {
        double mn = f(2);
        if (failed()) return ReportFormula("ERR_VAR_SET");
        double mx = f(3);
        if (failed()) return ReportFormula("ERR_VAR_SET");
        p->minimum = mn, p->maximum = mx;
      }
      // The maximum is applied last and wins when the limits cross: value 5 with minimum 10 and
      // maximum 3 ends as 3.
      if (p->minimum > p->value) p->value = p->minimum;
      if (p->maximum < p->value) p->value = p->maximum;
      return true;
    }
    case LAV_BOUNDARY: {
      double b[4];
      for (int i = 0; i < 4; ++i) {
        b[i] = f(i);
        if (failed()) return ReportFormula("ERR_MAX_DRILL");
      }
      Lav.hasBoundary = 1;
      std::copy(b, b + 4, Lav.boundary);
      // ComputeFootprint overwrites `boundary` with a turned box, so the box as given is kept
      // apart for it to start from again.
      std::copy(b, b + 4, Lav.givenBoundary);
      return true;
    }
    case LAV_SHP_SIDE: {
      double v = f(0);
      if (failed()) return ReportFormula("ERR_SHP_SIDE");
      // A value outside -1 to 1 leaves the side as it was; fractions are cut towards 0.
      if (v >= -1 && v <= 1) Lav.shpSide = static_cast<int32_t>(v);
      return true;
    }
    default:
      return true;
  }
}

// Passes values between the parameter table and Lav.values (table to values when `restore` is 0,
// the other way otherwise), then runs the program and derives contour and footprint. A blade cut
// goes to EvaluateBladeCut instead. Kind -1 returns 1 with nothing done. A failing statement gives
// 0, yet contour and footprint are still built from the statements compiled before it.
int QCut::EvaluateLav(int restore) {
  if (Lav.kind == -1) return 1;
  lastErrorKey.clear();
  if (Lav.params) {
    if (!restore) {
      Lav.headAngle = 0;
      Lav.valueCount = 0;
      for (int i = 0; i < Lav.paramCount; ++i) {
        const LavParam& p = (*Lav.params)[i];
        // The head angle has a field of its own and takes no place among the values; a parameter
        // without a description is not saved at all.
        if (p.name == "ALPHALAV")
          Lav.headAngle = p.value;
        else if (!p.description.empty() && Lav.valueCount < kLavMaxValues) {
          Lav.values[Lav.valueCount] = p.value;
          Lav.valueTypes[Lav.valueCount] = p.type;
          ++Lav.valueCount;
        }
      }
    } else {
      int used = 0;
      for (int i = 0; i < Lav.paramCount; ++i) {
        LavParam& p = (*Lav.params)[i];
        if (p.name == "ALPHALAV") {
          double a = Lav.headAngle;
          // One turn is added or taken off: -90 becomes 270 and 360 becomes 0.
          if (a < 0) a += 360;
          if (a >= 360) a -= 360;
          Lav.headAngle = a;
          // Values are matched by position, not by name, so this loop must skip the same
          // parameters as the saving loop above.
          p.value = a;
        } else if (!p.description.empty() && used < kLavMaxValues && used < Lav.valueCount) {
          p.value = Lav.values[used++];
        }
      }
    }
  } else if (!restore) {
    Lav.headAngle = 0;
    Lav.valueCount = 0;
  }
  if (cutFlags & CUT_BLADE) return EvaluateBladeCut();
  ClearSegments();
  if (Lav.tokens.empty()) return 0;
  Lav.hasIsoCall = 0;
  Lav.maxDrill = 0;
  Lav.isoVarCount = 0;
  Lav.SaveCompiled.clear();
  EvaluateFormula();
  bool ok = true;
  for (const auto& tok : Lav.tokens)
    if (!RunStatement(*tok)) {
      ok = false;
      break;
    }
  // Turns negative parameters into positive ones with a matching start value: p1 = 0 and p3 = -90
  // become 270 and 90. With p2 = -10 and p4 = 2, p1 gains 180 and p2 becomes 8. The statements
  // were computed before this, so the compiled list keeps the earlier values.
  if (Lav.kind == 31 && Lav.params && Lav.paramCount >= 4) {
    double& p1 = (*Lav.params)[0].value;
    double& p2 = (*Lav.params)[1].value;
    double& p3 = (*Lav.params)[2].value;
    double& p4 = (*Lav.params)[3].value;
    if (p3 < 0) {
      p3 = std::fabs(p3);
      p1 = 360 - p3 + p1;
    }
    p4 = std::fabs(p4);
    if (p2 < 0) {
      p1 += 180;
      p2 = std::fabs(p2) - p4;
    }
  }
  BuildContour();
  // A given boundary that lies within 1 of the contour's own box on all four sides is dropped, and
  // the footprint then follows the contour. The comparison needs the unturned state, so the head
  // angle is set to 0 for the call and it comes before the segments are turned.
  if (Lav.kind == 0) {
    double saved = Lav.headAngle;
    Lav.headAngle = 0;
    ComputeFootprint(0);
    Lav.headAngle = saved;
    bool same = true;
    for (int i = 0; i < 4; ++i) same = same && std::fabs(Lav.boundary[i] - Lav.extents[i]) < 1;
    if (same) Lav.hasBoundary = 0;
  }
  if (Lav.headAngle != 0)
    for (LavSegment* s : segments) RotateSegment(*s, Lav.headAngle * kPi / 180.0);
  // Runs after the turning, because the extents are taken from the segments as they now stand.
  ComputeFootprint(1);
  return ok ? 1 : 0;
}

void QCut::BuildContour() {
  // A higher render quality merges less: quality 10 gives a tolerance of 0.3, and the fallback of
  // 5 gives 0.6.
  double tol = 3.0 / (ModelEnv::Get().shpRenderQuality > 0 ? ModelEnv::Get().shpRenderQuality : 5.0);
  for (const LavContourElement& e : InterpretLavContour(Lav, tol)) {
    // An arc first goes in as a single chord; AddArcSegments then reshapes that segment and
    // appends the rest.
    auto* s = new LavSegment{e.sx, e.sy, 0, e.ex, e.ey, 0, e.segKind};
    segments.push_back(s);
    if (e.kind == LavContourElement::Arc)
      AddArcSegments(s, segments, e.clockwise, e.sx, e.sy, e.ex, e.ey, e.cx, e.cy, e.radius);
  }
  // A second pass over the same statements picks up what is not geometry. Variables beyond the
  // table's size are dropped, and of several ISO calls the last one counts.
  for (const auto& o : Lav.SaveCompiled) {
    switch (o->code) {
      case LAV_DRILL: Lav.hasDrill = 1; break;
      case LAV_SET_VAR:
        if (Lav.isoVarCount < kLavMaxValues) Lav.isoVars[Lav.isoVarCount++] = o->v[0];
        break;
      case LAV_CALL_ISO:
        Lav.hasIsoCall = 1;
        Lav.isoProgram = TruncToInt16(o->v[0]);
        Lav.isoValue = o->v[1];
        break;
      default: break;
    }
  }
}

// Splits an arc into chords of equal angle, with a shorter one at the end when the sweep is no
// multiple of the step. `first` must already be in `list`.
void QCut::AddArcSegments(LavSegment* first, std::vector<LavSegment*>& list, bool clockwise,
                          double sx, double sy, double ex, double ey, double cx, double cy,
                          double r) {
  first->sx = sx, first->sy = sy, first->ex = ex, first->ey = ey;
  // A tiny radius or a value that is not finite leaves the one straight segment; a NaN would
  // otherwise reach the conversion to int below.
  if (r <= 0.1 || !Finite(r, cx) || !Finite(cy, sx) || !Finite(sy, ex) || !std::isfinite(ey)) return;
  double s = std::atan2(sy - cy, sx - cx), e = std::atan2(ey - cy, ex - cx);
  double arg = std::clamp(1 - 1 / (2 * r), -1.0, 1.0);
  // The step shrinks as the radius grows and stays between 0.1 and 45 degrees. Radius 10 gives
  // acos(0.95) / 2, about 9.1 degrees, so a quarter circle takes 10 chords.
  double step = std::clamp(std::acos(arg) / 2, 0.0017453292, 0.785398163);
  // atan2 jumps at 180 degrees, so a full turn is added where the sense needs it: counterclockwise
  // from 170 to -170 the end becomes 190 and the sweep 20.
  if (!clockwise && e < s) e += 2 * kPi;
  if (clockwise && s < e) s += 2 * kPi;
  double sweep = std::fabs(e - s);
  // The small subtraction keeps rounding from adding a sliver when the sweep is an exact multiple
  // of the step.
  int n = std::max(1, static_cast<int>(std::ceil(sweep / step - 1e-9)));
  double sign = clockwise ? -1 : 1;
  auto at = [&](int k, double& x, double& y) {
    // The last point uses the end angle itself, so step errors do not add up there.
    double ang = k >= n ? e : s + sign * step * k;
    x = cx + r * std::cos(ang);
    y = cy + r * std::sin(ang);
  };
  double px, py;
  at(0, px, py);
  for (int k = 1; k <= n; ++k) {
    double qx, qy;
    at(k, qx, qy);
    LavSegment* seg = k == 1 ? first : new LavSegment{0, 0, 0, 0, 0, 0, first->kind};
    seg->sx = px, seg->sy = py, seg->sz = 0;
    seg->ex = qx, seg->ey = qy, seg->ez = 0;
    if (k > 1) list.push_back(seg);
    px = qx, py = qy;
  }
}

// Fills `extents` with the box of the blade or the segments, and `boundary` with the box given by
// the program or, failing that, the extents.
void QCut::ComputeFootprint(int rotateBoundary) {
  // The tool's radius counts when there is exactly one tool; otherwise half the program's drill
  // diameter or limit stands in.
  double h = toolCount == 1 ? tools[0].diameter / 2 : std::fabs(Lav.maxDrill) / 2;
  double ha = Lav.headAngle;
  double* ext = Lav.extents;
  double* bnd = Lav.boundary;
  if (cutFlags & CUT_BLADE) {
    ext[0] = Lav.bladeX - h;
    ext[1] = Lav.bladeX + Lav.bladeW + h;
    ext[2] = Lav.bladeY - Lav.bladeH;
    ext[3] = Lav.bladeY + 2 * h;
    std::copy(ext, ext + 4, bnd);
    // The blade fields are unturned, so the box is turned here; `extents` keeps the unturned one.
    if (ha != 0) TurnBox(bnd, ha * kPi / 180.0);
    return;
  }
  bool any = false;
  double lo[2] = {0, 0}, hi[2] = {0, 0};
  auto take = [&](double x, double y, bool drill) {
    double d = drill ? h : 0;
    if (!any) {
      lo[0] = x - d, hi[0] = x + d, lo[1] = y - d, hi[1] = y + d;
      any = true;
      return;
    }
    lo[0] = std::min(lo[0], x - d), hi[0] = std::max(hi[0], x + d);
    lo[1] = std::min(lo[1], y - d), hi[1] = std::max(hi[1], y + d);
  };
  for (size_t i = 0; i < segments.size(); ++i) {
    const LavSegment& s = *segments[i];
    bool drill = s.kind == SEG_DRILL;
    take(s.ex, s.ey, drill);
    // The first segment starts at the pen's initial origin, which would stretch the box to a point
    // the contour need not touch.
    if (i > 0) take(s.sx, s.sy, drill);
  }
  ext[0] = lo[0], ext[1] = hi[0], ext[2] = lo[1], ext[3] = hi[1];
  // Computed afresh from what the macro gave at every call: a second call gives the same box.
  const double* from = Lav.hasBoundary ? Lav.givenBoundary : ext;
  std::copy(from, from + 4, bnd);
  if (Lav.hasBoundary && rotateBoundary && ha != 0) TurnBox(bnd, ha * kPi / 180.0);
  // Off the listed right angles the box grows by 0.04 on all sides: 0 to 10 becomes -0.04 to
  // 10.04.
  if (!(ha == 0 || ha == 90 || ha == 180 || ha == 270 || ha == -90)) {
    bnd[0] -= 0.04, bnd[1] += 0.04, bnd[2] -= 0.04, bnd[3] += 0.04;
  }
}

// Reduces a blade cut to a rectangle whose top left corner is (bladeX, bladeY) and which reaches
// down by bladeH. It comes from the profile for a cut-off, from the referenced cut for a fixed
// side, and from W and H otherwise. Margins, outline and footprint follow. The four parameters
// must stand in exactly this order, or 0 is returned before anything is cleared.
int QCut::EvaluateBladeCut() {
  const char* names[4] = {"W", "H", "ALPHALAV", "HBOUND"};
  if (!Lav.params || Lav.paramCount < 4) return 0;
  for (int i = 0; i < 4; ++i)
    if ((*Lav.params)[i].name != names[i]) return 0;
  LavParam& W = (*Lav.params)[0];
  LavParam& H = (*Lav.params)[1];
  LavParam& HB = (*Lav.params)[3];
  ClearSegments();
  Lav.SaveCompiled.clear();
  Lav.tokens.clear();
  const bool fixedSide = (cutFlags & CUT_BLADE_SIDE_FIXED) != 0;
  const bool side180 = (cutFlags & CUT_BLADE_SIDE_180) != 0;
  if ((cutFlags & CUT_CUTOFF) || fixedSide) {
    // These two kinds derive their size from geometry further down, so the entered sizes do not
    // apply.
    W.value = 0, H.value = 0;
  } else {
    if (!valueTexts[0].empty()) W.value = platform::ParseReal(valueTexts[0]);
    if (!valueTexts[1].empty()) H.value = platform::ParseReal(valueTexts[1]);
    HB.value = 0;
  }
  int side = sideCode == -1 && bar ? bar->defaultSide : sideCode;
  const QProfileBase* prof = bar ? bar->profile : nullptr;
  double ymin = prof ? prof->ymin : 0, ymax = prof ? prof->ymax : 0;
  double zmin = prof ? prof->zmin : 0, zmax = prof ? prof->zmax : 0;
  auto deg = [](double d) { return d * kPi / 180.0; };
  if (cutFlags & CUT_CUTOFF) {
    Lav.bladeHBound = HB.value;
    bool in = alpha > 90 && alpha < 270;
    if (side180) in = alpha < 90 || alpha > 270;
    if (in) Lav.headAngle = 180;
    double B = (cutFlags & CUT_CUTOFF_MARK) ? ymax - ymin : Lav.bladeHBound;
    // A base point from the step reference overrides the depth, measured from the side of the
    // profile the blade enters.
    if (const CyberSpace* ref = position.stepV.GetReference()) {
      auto p = ref->NewPnt3d();
      if (p) B = side180 ? p->y - ymin : ymax - p->y;
    }
    double ca = std::cos(deg(alpha)), cb = std::cos(deg(beta - 90)), sb = std::sin(deg(beta - 90));
    // A tilted blade travels further through the same depth: B = 100 at alpha 60 gives 200. A
    // cosine of 0 keeps B and avoids the division.
    Lav.bladeH = RealEqual(4, ca, 0.0) ? B : B / std::fabs(ca);
    Lav.bladeW = RealEqual(4, cb, 0.0) ? zmax - zmin : (zmax - zmin) / std::fabs(cb);
    if (cutFlags & CUT_X_FROM_TEXT) {
      double v = platform::ParseReal(valueTexts[0]);
      if (cutFlags & CUT_X_MINUS_TOOL) {
        double tl = toolCount > 0 ? tools[0].length : 0;
        // A tool length counts only when above 0 and below 20; otherwise 4 is taken off.
        v -= (tl > 0 && tl < 20) ? tl : 4;
      }
      // For a slanted cut the entered length is carried over to the blade's middle: 1000 at beta
      // 45 with bladeW 141.4 gives 1414.2 + 50 = 1464.2.
      if (!RealEqual(4, sb, 0.0)) {
        if (!RealEqual(4, cb, 0.0)) v /= std::fabs(cb);
        v += std::fabs(sb) * Lav.bladeW / 2;
      }
      position.start.offset = v;
      if (side == 1) {
        position.start.offset = -v;
        position.start.numerator = 1;
        position.start.denominator = 1;
      }
    }
    auto p = NewBasePnt3d();
    if (p) {
      double bx = RealEqual(4, cb, 0.0) ? p->z - zmin : (p->z - zmin) / std::fabs(cb);
      // With a base point 30 above zmin and a width of 100, the blade spans -70 to 30 in the first
      // case and -30 to 70 in the other.
      if ((side == 1 && !side180) || (side == 2 && side180))
        bx -= Lav.bladeW;
      else
        bx = -bx;
      Lav.bladeX = bx;
      double by = side180 ? p->y - ymin : ymax - p->y;
      Lav.bladeY = RealEqual(4, ca, 0.0) ? by : by / std::fabs(ca);
    } else {
      Lav.bladeX = Lav.bladeY = 0;
    }
    Lav.usageFlags |= LAV_BLADE_FROM_PROFILE;
  } else if (fixedSide) {
    const CyberSpace* ref = position.GetReference();
    // The type is checked before the cast, as the reference may be something other than a cut.
    if (!ref || ref->GetType() != OT_QCUT) return 0;
    const QCut& c = *static_cast<const QCut*>(ref);
    alpha = side180 ? 270 : 90;
    bool first = c.sideCode == 2 || (c.alpha < 90 && c.beta == -90) || (c.alpha > 90 && c.beta == 90);
    Lav.headAngle = first ? 90 : -90;
    if (ModelEnv::Get().machineType == -1 || !ModelEnv::Get().machineSecondAngle) beta = 0;
    UpdateAxisDirections(true);
    cutFlags &= ~0xF0u;
    cutFlags |= side180 ? BLADE_ALONG_Y : BLADE_BEFORE_ORIGIN;
    // The other blade's left edge and bottom edge as two vectors. Both go through that cut's
    // turns, so their sum is its lower left corner relative to its base point.
    double v1[3] = {c.Lav.bladeX, 0, 0}, v2[3] = {0, c.Lav.bladeY - c.Lav.bladeH, 0};
    for (double* v : {v1, v2}) {
      model_math::RotateAboutZ(v, deg(c.Lav.headAngle));
      model_math::RotateAboutX(v, -deg(c.alpha));
      model_math::RotateAboutY(v, deg(c.beta));
    }
    double sum[3] = {v1[0] + v2[0], v1[1] + v2[1], v1[2] + v2[2]};
    position.start.offset = sum[0];
    offsetH.offset = sum[1];
    offsetW.offset = sum[2];
    auto cb = c.NewBasePnt3d();
    Lav.bladeW = c.Lav.bladeW;
    double L = bar ? bar->length : 0;
    // The blade reaches from that corner to one end of the bar. On the far side, length 6000, base
    // point 5000 and offset -20 give 1020.
    Lav.bladeH = first ? sum[0] + cb->x : L - cb->x - sum[0];
    Lav.usageFlags |= LAV_BLADE_FROM_PROFILE;
    Lav.bladeX = -Lav.bladeW;
    Lav.bladeY = Lav.bladeH;
  } else {
    Lav.bladeW = ParamFormulaValue(W);
    Lav.bladeH = ParamFormulaValue(H);
    Lav.bladeHBound = Lav.bladeX = Lav.bladeY = 0;
    // For W = 40 and H = 60 the rectangle spans, in x and y: 0 to 40 and 0 to 60 along Y; -40 to 0
    // and 0 to 60 before the origin; -40 to 0 and -60 to 0 before X; 0 to 40 and -60 to 0 at the
    // origin; -20 to 20 and 0 to 60 without a flag.
    if (cutFlags & BLADE_ALONG_Y) {
      Lav.bladeY = Lav.bladeH;
    } else if (cutFlags & BLADE_BEFORE_ORIGIN) {
      Lav.bladeX = -Lav.bladeW;
      Lav.bladeY = Lav.bladeH;
    } else if (cutFlags & BLADE_BEFORE_X) {
      Lav.bladeX = -Lav.bladeW;
    } else if (!(cutFlags & BLADE_AT_ORIGIN)) {
      Lav.bladeY = Lav.bladeH;
      Lav.bladeX = -Lav.bladeW / 2;
    }
  }
  Lav.kind = 7;
  double m = bladeMargin;
  if (!fixedSide) {
    Lav.bladeW += 2 * m;
    Lav.bladeX -= m;
  }
  // Since the top rises by m as well, a height grown by m leaves the bottom edge in place, while 2
  // * m also lowers it by m.
  Lav.bladeH += ((cutFlags & CUT_CUTOFF_MARK) && !fixedSide) ? 2 * m : m;
  Lav.bladeY += m;
  double h = toolCount == 1 ? tools[0].diameter / 2 : 0;
  double X = Lav.bladeX, Y = Lav.bladeY, Wd = Lav.bladeW, Ht = Lav.bladeH;
  auto add = [&](double sx, double sy, double ex, double ey, int kind) {
    segments.push_back(new LavSegment{sx, sy, 0, ex, ey, 0, kind});
  };
  add(X, Y, X, Y - Ht, SEG_DRILL);
  add(X, Y - Ht, X + Wd, Y - Ht, SEG_CUT);
  add(X + Wd, Y - Ht, X + Wd, Y, SEG_DRILL);
  // A second outline runs outside the rectangle by the tool radius on both sides, with rounded
  // lower corners in steps of 5 degrees. Its bottom coincides with the rectangle's, and with h = 0
  // the sides do too.
  add(X - h, Y + h, X - h, Y - Ht + h, SEG_CUT);
  double px = X - h, py = Y - Ht + h;
  for (int a = 5; a <= 90; a += 5) {
    double qx = X - h * std::cos(deg(a)), qy = Y - Ht + h - h * std::sin(deg(a));
    add(px, py, qx, qy, SEG_CUT);
    px = qx, py = qy;
  }
  add(X, Y - Ht, X + Wd, Y - Ht, SEG_CUT);
  px = X + Wd, py = Y - Ht;
  // Starts at 85 because the pen already stands at the 90 degree point, the end of the bottom
  // edge.
  for (int a = 85; a >= 0; a -= 5) {
    double qx = X + Wd + h * std::cos(deg(a)), qy = Y - Ht + h - h * std::sin(deg(a));
    add(px, py, qx, qy, SEG_CUT);
    px = qx, py = qy;
  }
  add(X + Wd + h, Y - Ht + h, X + Wd + h, Y + h, SEG_CUT);
  // Only the segments are turned. The blade fields stay as they are, since ComputeFootprint turns
  // the box it makes from them.
  if (Lav.headAngle != 0)
    for (LavSegment* s : segments) RotateSegment(*s, Lav.headAngle * kPi / 180.0);
  ComputeFootprint(1);
  return 1;
}
