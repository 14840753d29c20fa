// The numbered variables of a machining that the machining rules read and write.
#include <cmath>

#include "core/reals.h"
#include "model_env.h"
#include "points.h"
#include "qbar.h"
#include "qcut.h"
#include "qprofile_base.h"

namespace {

// Passing 4 to RealEqual makes this a rounded test for zero, so small rounding residue in a
// computed coordinate still counts as the origin.
bool Zero4(double v) { return RealEqual(4, v, 0.0); }

// fmod keeps the sign of its argument, so a negative remainder needs one more turn: -450 gives -90
// and then 270.
double Wrap360(double a) {
  a = std::fmod(a, 360.0);
  if (a < 0) a += 360;
  return a;
}

// Parameter `n` (1-based) of the LAV, or null.
LavParam* Param(QCut& c, int n) {
  // A rule may ask for a parameter this LAV does not have, so a missing list or a number outside 1
  // to paramCount gives null, and each caller handles that case.
  if (!c.Lav.params || n < 1 || n > c.Lav.paramCount) return nullptr;
  return &(*c.Lav.params)[n - 1];
}

// The parameter a rule variable 200 to 202 stands for: 200 the first of a drilling and the
// second of the others; 201 and 202 the third and fourth, when the LAV has them.
int ParamNumberOf(const QCut& c, int number) {
  if (number == 200) return c.Lav.kind == 1 ? 1 : 2;
  return number == 201 ? 3 : 4;
}

// The reference point of an offset lies at 0 in its coordinate and is not anchored on `side`.
bool OffsetAtOrigin(const Vector& v, int axis, uint16_t side) {
  if (!v.GetReference()) return true;
  auto p = v.NewReferencePnt3d();
  double c = axis == 1 ? p->y : p->z;
  return Zero4(c) && !(v.GetReference()->flags & side);
}

}  // namespace

// Without the B spin option only multiples of 90 degrees pass. The rule angle and the stored alpha
// differ by exactly 90, so the test holds for either form.
bool QCut::IsValidAlpha(double value) const {
  if (ModelEnv::Get().enableSpinB != 0) return true;
  return RealEqual(4, std::fmod(value, 90.0), 0.0);
}

// The result depends on the current alpha, so a rule that sets both angles has to write 105 before
// 106. With alpha at 90, 270 or -90 beta may only be 0, 90 or -90; at other alphas it is free,
// provided the C spin is enabled or a blade works on machine type 1.
bool QCut::IsValidBeta(double value) const {
  const ModelEnv& env = ModelEnv::Get();
  if (env.enableSpinC == 0 && (env.machineType != 1 || !IsBlade())) return Zero4(value);
  if (!RealEqual(4, alpha, 90) && !RealEqual(4, alpha, 270) && !RealEqual(4, alpha, -90)) return true;
  return Zero4(value) || RealEqual(4, value, 90) || RealEqual(4, value, -90);
}

// Returns 1 when the number is known and 0 otherwise, leaving `value` untouched in that case. Bar
// variables read as 0 when there is no bar.
int QCut::GetVariableValue(int number, double& value) {
  auto base = NewBasePnt3d();
  switch (number) {
    case 0: value = 0; return 1;
    case 13: value = bar ? bar->length : 0; return 1;
    case 14: value = bar ? bar->endAngle1 : 0; return 1;
    case 15: value = bar ? bar->endAngle2 : 0; return 1;
    case 16: value = bar ? bar->endAngle3 : 0; return 1;
    case 17: value = bar ? bar->endAngle4 : 0; return 1;
    case 18: value = bar ? bar->height : 0; return 1;
    case 19: value = bar ? bar->width : 0; return 1;
    case 101: value = Lav.kind; return 1;
    case 10501:
      if (Lav.kind != 1) return 0;
      value = subKind;
      return 1;
    case 102: value = base->x; return 1;
    case 103: value = base->z; return 1;
    case 104: value = base->y; return 1;
    case 105:
      // Reading also writes the wrapped angle back to the machining. Rules see the angle less 90,
      // so a stored -90 becomes 270 and reads as 180.
      alpha = Wrap360(alpha);
      value = alpha - 90;
      return 1;
    case 106: value = beta; return 1;
    case 130: value = depthRepeat.start.offset; return 1;
    // Except for blades, rules see one less than the stored count: 5 reads as 4.
    // StoreVariableValue adds the one again.
    case 131: value = IsBlade() ? depthRepeat.countV.offset : depthRepeat.countV.offset - 1; return 1;
    case 132: value = depthRepeat.endV.offset; return 1;
    case 140: value = offsetW.offset; return 1;
    case 150: value = offsetH.offset; return 1;
    case 200:
    case 201:
    case 202: {
      const LavParam* p = Param(*this, ParamNumberOf(*this, number));
      // A missing parameter reads as 0 with success, while storing to it is refused.
      value = p ? p->value : 0;
      return 1;
    }
    case 203: value = Lav.headAngle; return 1;
    case 300: value = speedRot; return 1;
    case 301: value = speedAsp; return 1;
    case 302: value = speedSfond; return 1;
    // The flag travels as a decimal: frequency 45 with the flag set reads as 45.1.
    case 303: value = freqRefr + (freqRefrFlag ? 0.1 : 0); return 1;
    default: return 0;
  }
}

int QCut::StoreVariableValue(int number, bool force, double value) {
  // The three origin tests are taken before the switch, so they describe the references as they
  // were before this write.
  const bool xAtOrigin = [&] {
    if (!position.start.GetReference()) return true;
    return Zero4(position.start.NewReferencePnt3d()->x);
  }();
  const bool wAtOrigin = OffsetAtOrigin(offsetW, 2, PT_REL_W);
  const bool hAtOrigin = OffsetAtOrigin(offsetH, 1, PT_REL_H);
  // Gives the offset a new reference point at the section origin. The point is added to the bar's
  // object list before the vector refers to it.
  auto origin = [&](Vector& v) {
    auto* p = new QPoint3d(bar, 0, 0, 0);
    if (bar) bar->AddObject(p);
    v.SetReference(p);
  };
  switch (number) {
    case 101: Lav.kind = TruncToInt32(value); return 1;
    case 10501:
      if (Lav.kind != 1) return 0;
      subKind = static_cast<uint8_t>(TruncToInt32(value));
      return 1;
    case 102:
      // `force` overrides only the origin test; a position mode other than 0 refuses the value in
      // any case.
      if (position.mode != 0 || (!force && !xAtOrigin)) return 0;
      position.start.offset = value;
      return 1;
    case 103:
      // Unlike 140, this never refuses. A reference away from the origin or anchored to the width
      // side is replaced, so the value then counts from the section origin.
      if (!offsetW.GetReference() || !wAtOrigin) origin(offsetW);
      offsetW.offset = value;
      return 1;
    case 104:
      if (!offsetH.GetReference() || !hAtOrigin) origin(offsetH);
      offsetH.offset = value;
      return 1;
    case 105:
      if (!IsValidAlpha(value)) return 0;
      // Undoes the shift made on reading: 270 becomes 360, is wrapped to 0 and reads back as -90.
      alpha = Wrap360(value + 90);
      return 1;
    case 106:
      if (!IsValidBeta(value)) return 0;
      beta = value;
      return 1;
    case 130: depthRepeat.start.offset = value; return 1;
    case 131:
      depthRepeat.countV.offset = IsBlade() ? value : value + 1;
      EvaluateLav(0);
      return 1;
    case 132: depthRepeat.endV.offset = value; return 1;
    case 140:
      // Keeps the present reference, so without `force` the value is accepted only where that
      // reference does not displace it.
      if (!force && !wAtOrigin) return 0;
      offsetW.offset = value;
      return 1;
    case 150:
      if (!force && !hAtOrigin) return 0;
      offsetH.offset = value;
      return 1;
    case 200:
    case 201:
    case 202: {
      LavParam* p = Param(*this, ParamNumberOf(*this, number));
      if (!p) return 0;
      p->value = value;
      if (number == 200) EvaluateLav(0);
      return 1;
    }
    case 203: Lav.headAngle = value; return 1;
    case 300: speedRot = TruncToInt32(value); return 1;
    case 301: speedAsp = std::trunc(value); return 1;
    case 302: speedSfond = TruncToInt32(value); return 1;
    case 303: {
      int32_t v = TruncToInt32(value);
      // Negative frequencies all collapse to the single value -1.
      freqRefr = v < 0 ? -1 : v;
      freqRefrFlag = freqRefr + 0.1 == value ? 1 : 0;
      return 1;
    }
    default: return 0;
  }
}

// The LAV is evaluated even when the store was refused, so its derived data are refreshed after
// each call; the result still tells whether the value was taken.
int QCut::SetVariableValue(int number, int force, double value) {
  int r = StoreVariableValue(number, force != 0, value);
  EvaluateLav(0);
  return r;
}

// Known numbers return 1 even when the bar or its profile is missing; the text is then empty.
int QCut::GetTextVariable(int number, std::string& text) const {
  const QProfileBase* p = bar ? bar->profile : nullptr;
  switch (number) {
    case 10: text = p ? p->series : std::string(); return 1;
    case 11: text = p ? p->code : std::string(); return 1;
    case 500: text = tools[0].name; return 1;
    default: return 0;
  }
}

int QCut::SetToolByName(const std::string& name) {
  const ModelTools* list = ModelEnv::Get().tools;
  double diameter = 0, length = 0;
  bool holder = false;
  // The lookup comes before any change, so an unknown name leaves the present tools as they were.
  if (!list || !list->FindTool(name, diameter, length, holder)) return 0;
  // The entry is cleared first so that nothing of the previous tool remains in fields not set
  // below. The name is cut to 40 characters.
  tools[0] = ToolEntry{};
  tools[0].name = name.substr(0, 40);
  tools[0].diameter = diameter;
  tools[0].length = length;
  tools[0].index = 0;
  tools[0].onHolder = holder ? 1 : 0;
  toolCount = 1;
  noToolFlag = 0;
  return 1;
}
