/*
 * Describes a position as a distance along a direction from a reference, and converts it between
 * text, number and point. The distance is an offset plus a fraction of a bar dimension chosen by
 * the anchor code, or the result of a named parameter plus the offset. SetFromText fills these
 * fields, EvaluateValue turns them into a length, and the New...Pnt functions move a copy of the
 * reference's point by it. References can chain through other vectors, so SetReference refuses
 * cycles. The denominator doubles as the mode: -1 means a parameter and 0 an offset alone.
 */
#include "vector.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "cam_param.h"
#include "model_env.h"
#include "model_math.h"
#include "multivector.h"
#include "platform/text.h"
#include "platform/numbers.h"
#include "points.h"
#include "qbar.h"
#include "qprofile_base.h"
#include "qrline.h"


namespace {
// Text keys of the anchor codes (none for 0 and 3).
const char* const kAnchorKeys[8] = {nullptr, "IDS_L", "IDS_W", nullptr,
                                    "IDS_H", "-C",    "IDS_-H", "IDS_-W"};
}  // namespace

Vector::Vector(QBar* bar_) : CyberSpace(bar_) { Reset(); }

// The code sits in the flags from bit 3 up, so code 5 adds 40. Only its low three bits are kept,
// which also keeps it within kAnchorKeys.
void Vector::SetAnchorCode(int code) {
  flags &= ~CS_ANCHOR_MASK;
  flags |= static_cast<uint16_t>((code & 7) << 3);
}

// Leaves a fraction of 0/1, which evaluates to the plain offset. The bar is kept, and of the flags
// only the anchor bits are cleared.
void Vector::Reset() {
  offset = 0;
  numerator = 0;
  denominator = 1;
  flags &= ~CS_ANCHOR_MASK;
  paramId.clear();
  reference = nullptr;
  dir[0] = dir[1] = dir[2] = 0;
}

// The turn about X comes before the one about Y, and swapping them gives another direction.
// Normalising last makes one unit of distance one unit of length.
void Vector::SetDirection(double x, double y, double z, double angleX, double angleY) {
  dir[0] = x, dir[1] = y, dir[2] = z;
  model_math::RotateAboutX(dir, angleX);
  model_math::RotateAboutY(dir, angleY);
  model_math::Normalize(dir);
}

// Null clears the reference and always succeeds. On refusal the previous reference stays in place,
// so callers that need the new one must check the result.
bool Vector::SetReference(CyberSpace* object) {
  if (!object) {
    reference = nullptr;
    return true;
  }
  // The vector itself, or an object that holds it (directly or through a repetition).
  for (const CyberSpace* c = this; c; c = c->container)
    if (c == object) return false;
  if (WouldCreateReferenceCycle(this, object)) {
    ModelTrace(platform::Format("Reference refused (cycle): object %d -> %d", TopContainer()->id,
                                object->id));
    return false;
  }
  reference = object;
  return true;
}

bool Vector::IsParameterMode() const { return RealEqual(4, denominator, -1.0); }

// Codes 0, 1 and 3 all fall to the default, the bar length. Codes 5 to 7 are negative, measuring
// against the axis.
double Vector::AnchorValue() const {
  if (!bar) return 0;
  switch (GetAnchorCode()) {
    case 2:
      return bar->width;
    case 4:
      return bar->height;
    case 5:
      return bar->profile ? -bar->profile->cDimension : 0;
    case 6:
      return -bar->height;
    case 7:
      return -bar->width;
    default:
      return bar->length;
  }
}

// With a length of 6000, a fraction of 1/2 and an offset of 10 the result is 3010. `index` matters
// only for parameters with ContentType 1, where a positive index picks one of several values.
double Vector::EvaluateValue(int index) const {
  if (IsParameterMode()) {
    // The parameters are compiled before the lookup so that Result is up to date when it is read.
    if (bar && CAMParam::CompileParams(bar->params)) {
      if (const auto* p = CAMParam::FindParameterById(bar->params.Parameters, paramId)) {
        double v = (p->ContentType == 1 && index > 0) ? p->GetValueAt(index) : p->Result;
        return v + offset;
      }
    }
    ModelTrace(platform::Format("%s: id=%s", ModelMessage("IDS_COULD_NOT_EVALUATE_PARAM").c_str(),
                                paramId.c_str()));
    // An unresolved parameter gives 0, without the offset, and only a trace tells it from a true
    // 0.
    return 0;
  }
  // Tested before the division; a zero denominator means there is no fraction.
  if (denominator == 0) return offset;
  return offset + AnchorValue() * numerator / denominator;
}

namespace {
// The reference's point moved by the distance along the direction; x distances are mirrored in
// the far half of a bar with symmetry mode 1 or 5.
template <class P>
std::unique_ptr<P> MoveAlong(std::unique_ptr<P> p, const Vector& v) {
  double d = v.EvaluateValue(0);
  if (d == 0) return p;
  p->y += d * v.dir[1];
  p->z += d * v.dir[2];
  const QBar* b = v.bar;
  // The half is judged by the reference's x before the move. On a bar of 1000, a distance of 50
  // along +x takes 800 to 750 but 300 to 350; exactly 500 still moves forward.
  if (b && (b->symmetryMode == 1 || b->symmetryMode == 5) && b->length * 0.5 < p->x)
    p->x -= d * v.dir[0];
  else
    p->x += d * v.dir[0];
  return p;
}
}  // namespace

std::unique_ptr<Pnt3d> Vector::NewPnt3d() const { return MoveAlong(NewReferencePnt3d(), *this); }

std::unique_ptr<QPoint3d> Vector::NewQPoint3d() const {
  return MoveAlong(NewReferenceQPoint3d(), *this);
}

// Restates the referenced point from the section's upper limits, or back from the origin. The
// flags record the present form, so a repeated call does not shift twice: with zmax 100, z 30
// becomes -70 once and returns to 30. Arguments other than 0 and 1 leave that axis alone. The
// point itself is changed, so other objects referring to it see the new values.
int Vector::SetReferenceRelativeToProfile(int relH, int relW) {
  if (!reference) return 0;
  double ymax = bar && bar->profile ? bar->profile->ymax : 0;
  double zmax = bar && bar->profile ? bar->profile->zmax : 0;
  if (reference->GetType() == OT_QPOINT3D) {
    auto* p = static_cast<QPoint3d*>(reference);
    if (relW == 1 && !(p->flags & PT_REL_W)) p->z -= zmax, p->flags |= PT_REL_W;
    if (relW == 0 && (p->flags & PT_REL_W)) p->z += zmax, p->flags &= ~PT_REL_W;
    if (relH == 1 && !(p->flags & PT_REL_H)) p->y -= ymax, p->flags |= PT_REL_H;
    if (relH == 0 && (p->flags & PT_REL_H)) p->y += ymax, p->flags &= ~PT_REL_H;
    return 1;
  }
  // A 2D point records the same state in the anchor codes of its coordinates, 3 for z and 2 for y,
  // in place of flags.
  if (reference->GetType() == OT_QPOINT2D) {
    auto* p = static_cast<QPoint2d*>(reference);
    if (relW == 1 && p->zf.GetAnchorCode() != 3) p->zf.value -= zmax, p->zf.SetAnchorCode(3);
    if (relW == 0 && p->zf.GetAnchorCode() == 3) p->zf.value += zmax, p->zf.SetAnchorCode(0);
    if (relH == 1 && p->yf.GetAnchorCode() != 2) p->yf.value -= ymax, p->yf.SetAnchorCode(2);
    if (relH == 0 && p->yf.GetAnchorCode() == 2) p->yf.value += ymax, p->yf.SetAnchorCode(0);
    return 1;
  }
  return 0;
}

// From a fixed origin the distance becomes the full dimension less the old one: on a length of
// 1000, 1/4 + 10 is 260 and turns into 3/4 - 10, which is 740. From another object only the sign
// changes, since mirroring that object is a separate matter.
void Vector::Mirror() {
  if (!reference || reference->IsAbsolute()) {
    offset = -offset;
    // A plain offset has no fraction to take the complement of, so it first gets the denominator
    // 1; an offset of 30 then becomes 1/1 - 30.
    if (std::fabs(denominator) < 0.01) denominator = 1;
    numerator = denominator - numerator;
  } else {
    offset = -offset;
    numerator = -numerator;
  }
}

int Vector::RotateInSection(double angleDeg, double cz, double cy, int mirror) {
  // The mirroring precedes the turn; in the other order the direction would come out turned the
  // opposite way.
  if (mirror) dir[2] = -dir[2];
  // A temporary 2D point carries the z and y parts so that the point's own Rotate does the turn.
  // The part along x is unchanged.
  QPoint2d p(bar, dir[2], dir[1]);
  p.Rotate(angleDeg * model_math::kPi / 180.0, cz, cy);
  dir[2] = p.zf.GetValue();
  dir[1] = p.yf.GetValue();
  return 1;
}

bool Vector::IsEqual(const Vector& o) const {
  bool same = bar == o.bar && RealEqual(4, offset, o.offset) && RealEqual(4, numerator, o.numerator) &&
              RealEqual(4, denominator, o.denominator) && paramId == o.paramId && flags == o.flags;
  if (!same) return false;
  // 3D reference points are compared by content, so two separate but equal points do not make the
  // vectors differ.
  if (reference && reference->GetType() == OT_QPOINT3D && o.reference) {
    if (o.reference->GetType() != OT_QPOINT3D) return false;
    if (!static_cast<const QPoint3d*>(reference)->IsEqual(*static_cast<const QPoint3d*>(o.reference)))
      return false;
  }
  return RealEqual(4, dir[0], o.dir[0]) && RealEqual(4, dir[1], o.dir[1]) && RealEqual(4, dir[2], o.dir[2]);
}

// The reference is shared with the source, not cloned. The container is left alone, so the vector
// still belongs to its own holder.
void Vector::CopyFrom(const Vector& o) {
  bar = o.bar;
  offset = o.offset;
  numerator = o.numerator;
  denominator = o.denominator;
  paramId = o.paramId;
  std::memcpy(dir, o.dir, sizeof dir);
  reference = o.reference;
}

namespace {
// GetText and SetFromText both take the anchor words through this cut, so a long translation that
// was written shortened is recognised again.
std::string Translated10(const char* key) {
  std::string t = ModelMessage(key);
  if (t.size() > 10) t.resize(10);
  return t;
}

// Lengths are held in millimetres; the conversion to inches comes before rounding so that the
// precision applies to the number shown.
double ShownLength(double v) {
  if (ModelEnv::Get().unitInch) v /= 25.4;
  return RoundToUnitPrecision(v);
}
}  // namespace

// The order of the parts, "?" then anchor then value, is the order in which SetFromText takes them
// off again.
std::string Vector::GetText(bool withUnits) const {
  auto& env = ModelEnv::Get();
  std::string suffix = withUnits ? (env.unitInch ? " in" : " mm") : "";
  std::string prefix;
  if (flags & VEC_UNPOSITIONED) prefix = "?";
  if (const char* key = kAnchorKeys[GetAnchorCode()]) {
    prefix += Translated10(key);
    // Showing an anchor switches the Y and Z option on, because SetFromText recognises anchor
    // words only with it.
    if (!env.paramYZ) env.SetParamYZ(1);
  }
  std::string text;
  if (IsParameterMode()) {
    const CAMParam::CParameter* p = bar ? CAMParam::FindParameterById(bar->params.Parameters, paramId) : nullptr;
    if (!p) {
      EvaluateValue(0);  // writes the trace of the missing parameter
      text = platform::Format("%.15lg%s", RoundToUnitPrecision(0), suffix.c_str());
    } else {
      text = "[" + p->Name + "]";
      if (!RealEqual(4, offset, 0)) text += platform::Format("%+.15lg%s", ShownLength(offset), suffix.c_str());
    }
  } else if (RealEqual(4, denominator, 0)) {
    text = platform::Format("%.15lg%s", ShownLength(offset), suffix.c_str());
  } else {
    std::string f;
    // 0/1 stands for no fraction, so only the offset is shown.
    bool zeroFraction = numerator == 0 && denominator == 1;
    if (numerator == 1 && denominator == 1)
      f = ModelMessage("IDS_MAX");
    else if (numerator == -1 && denominator == 1)
      f = "-" + ModelMessage("IDS_MAX");
    else if (numerator == 1 && denominator == 2)
      f = ModelMessage("IDS_MID");
    else if (numerator == -1 && denominator == 2)
      f = "-" + ModelMessage("IDS_MID");
    else if (!zeroFraction)
      f = platform::Format("%.15lg/%.15lg", RoundToUnitPrecision(numerator),
                           RoundToUnitPrecision(denominator));
    if (zeroFraction)
      text = platform::Format("%.15lg%s", ShownLength(offset), suffix.c_str());
    else if (RealEqual(4, ShownLength(offset), 0))
      text = f;
    else
      text = platform::Format("%s%+g%s", f.c_str(), ShownLength(offset), suffix.c_str());
  }
  std::string result = prefix + text;
  if (result.size() > 256) result.resize(256);
  return result;
}

namespace {
// An empty prefix never matches; otherwise an empty translation would claim any input.
bool StartsNoCase(std::string_view text, std::string_view prefix) {
  return !prefix.empty() && text.size() >= prefix.size() &&
         platform::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}
}  // namespace

// Returns 0 when a value was read and 1 when not, which includes a text that leaves the position
// open. The forms are tried from the most specific to the plain number, each after the "?" and the
// anchor have been taken off.
int Vector::SetFromText(const std::string& input, bool unpositionedAllowed) {
  auto& env = ModelEnv::Get();
  paramId.clear();
  std::string_view text = input;
  // The mark may stand before a value: "?100" sets the flag and still reads 100. Where open
  // positions are not allowed, the "?" is dropped and the flag cleared.
  if (unpositionedAllowed && (text.empty() || text[0] == '?')) {
    flags |= VEC_UNPOSITIONED;
    offset = 0, numerator = 0, denominator = 1;
    if (text.empty() || text == "?" || text == ModelMessage("IDS_NON_POS")) return 1;
    text.remove_prefix(1);
  } else {
    flags &= ~VEC_UNPOSITIONED;
    if (!text.empty() && text[0] == '?') text.remove_prefix(1);
  }
  // Anchor.
  int code = 0;
  if (env.paramYZ) {
    static const struct { const char* key; int code; } anchors[] = {
        {"IDS_L", 1}, {"IDS_W", 2}, {"IDS_H", 4}, {"-C", 5}, {"IDS_-H", 6}, {"IDS_-W", 7}};
    for (const auto& a : anchors) {
      // "-C" is the literal text to match, while the other entries are message keys to translate.
      std::string t = a.key[0] == '-' ? std::string(a.key) : Translated10(a.key);
      if (StartsNoCase(text, t)) {
        code = a.code;
        text.remove_prefix(t.size());
        break;
      }
    }
  }
  // Also called with 0, so an anchor from an earlier text does not survive.
  SetAnchorCode(code);
  // Parameter reference.
  std::string trimmed(platform::Trim(text));
  // A parameter is looked for only without an anchor, as both would need the same fraction fields.
  if (code == 0 && trimmed.find('[') != std::string::npos) {
    const ParamValueText bound = ParseParamValueTextDefault(trimmed, 0);
    if (bound.code < 0 || !bar) return 1;
    std::string pid = CAMParam::GetParamIdByName(bar->params, bound.name, "");
    if (pid.empty()) return 1;
    offset = bound.number;
    paramId = pid;
    // This is the mark IsParameterMode looks for, so from here on paramId decides the value.
    denominator = -1;
    numerator = 0;
    return 0;
  }
  offset = 0, numerator = 0, denominator = 1;
  // Typed lengths are in the user's unit and stored in millimetres: 2 inches become 50.8.
  // Fractions have no unit and are not scaled.
  double scale = env.unitInch ? 25.4 : 1.0;
  std::string s(text);
  double off = 0;
  size_t used = 0, usedD = 0;
  // "n/d" with an optional offset after it.
  const int n = static_cast<int>(platform::ParseLongPrefix(s, &used));
  const int d = used > 0 && used < s.size() && s[used] == '/'
                    ? static_cast<int>(platform::ParseLongPrefix(std::string_view(s).substr(used + 1), &usedD))
                    : 0;
  if (usedD > 0) {
    // Zero is refused because a stored denominator of 0 means there is no fraction.
    if (d == 0) {
      ModelBeep();
      return 1;
    }
    numerator = n;
    denominator = d;
    size_t usedOff = 0;
    off = platform::ParseRealPrefix(std::string_view(s).substr(used + 1 + usedD), &usedOff);
    if (usedOff > 0) offset = off * scale;
    return 0;
  }
  std::string mins = ModelMessage("IDS_MIN"), mids = ModelMessage("IDS_MID"),
              maxs = ModelMessage("IDS_MAX");
  if (StartsNoCase(s, mins) || StartsNoCase(s, mids) || StartsNoCase(s, maxs)) {
    // A word of at most three letters, then a number.
    auto blank = [](char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); };
    size_t at = 0;
    while (at < s.size() && blank(s[at])) ++at;
    size_t wordEnd = at;
    while (wordEnd < s.size() && wordEnd - at < 3 && !blank(s[wordEnd])) ++wordEnd;
    const std::string word = s.substr(at, wordEnd - at);
    size_t usedOff = 0;
    off = platform::ParseRealPrefix(std::string_view(s).substr(wordEnd), &usedOff);
    // 2 means a word followed by a number, 1 a word alone and 0 nothing.
    const int got = word.empty() ? 0 : usedOff > 0 ? 2 : 1;
    // Before a number only the first three letters count, because the word was cut to three above;
    // a word alone must match the whole translation.
    auto set = [&](std::string_view w, bool whole) {
      auto eq = [&](const std::string& k) {
        return whole ? platform::EqualsNoCase(w, k)
                     : platform::EqualsNoCase(w.substr(0, 3), std::string_view(k).substr(0, 3));
      };
      if (eq(mins)) return numerator = 0, denominator = 1, true;
      if (eq(maxs)) return numerator = 1, denominator = 1, true;
      if (eq(mids)) return numerator = 1, denominator = 2, true;
      return false;
    };
    if (got == 2) {
      if (!set(word, false)) return ModelBeep(), 1;
      offset = off * scale;
      return 0;
    }
    if (!set(platform::Trim(s), true)) return ModelBeep(), 1;
    return 0;
  }
  size_t usedOff = 0;
  off = platform::ParseRealPrefix(s, &usedOff);
  // Text after the number is ignored, so a trailing unit does no harm and does not change the
  // scale.
  if (usedOff > 0) {
    offset = off * scale;
    return 0;
  }
  // The offset and fraction were already set to zero above, so after a failure the vector does not
  // hold its old distance.
  ModelBeep();
  return 1;
}

// Works in turn with NewQPoint2d, climbing one reference per call. The depth guard ends an
// overlong chain with null, and reference types without a case here also give null. Without any
// reference the section origin is used.
std::unique_ptr<QPoint2d> Vector::NewReferenceQPoint2d() const {
  if (!reference) return std::make_unique<QPoint2d>(bar, 0, 0);
  ReferenceDepthGuard guard;
  if (guard.Exceeded()) return nullptr;
  switch (reference->GetType()) {
    case OT_QPOINT2D: {
      auto* p = static_cast<const QPoint2d*>(reference);
      return std::make_unique<QPoint2d>(bar, p->zf.value, p->yf.value);
    }
    case OT_VECTOR:
      return static_cast<const Vector*>(reference)->NewQPoint2d();
    case OT_MULTIVECTOR:
      return static_cast<const MultiVector*>(reference)->start.NewQPoint2d();
    case OT_QRLINE:
      return static_cast<const QRLine*>(reference)->position.start.NewQPoint2d();
    default:
      return nullptr;
  }
}

// In the section plane dir[0] is the step in z and dir[1] the step in y, whereas MoveAlong uses
// dir[0] for x and dir[2] for z. A null from the reference is passed on.
std::unique_ptr<QPoint2d> Vector::NewQPoint2d() const {
  auto p = NewReferenceQPoint2d();
  if (!p) return nullptr;
  double d = EvaluateValue(0);
  p->zf.value += d * dir[0];
  p->yf.value += d * dir[1];
  return p;
}
