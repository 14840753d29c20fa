/*
 * Shows a macro's variables as editable texts and writes each edit straight back into the
 * machining's parameters. The parameter type steers everything: 0 is an angle in degrees, 1 a
 * plain length, 2 to 7 an offset tied to a bar keyword; lengths are stored in millimetres and
 * converted only for display and input. Load fills the fields through LoadedText, EditorText
 * prepares a field for editing, and Type parses the result and rewrites the field through
 * TypedText. Relations between the values are not tested until Next, so a field may hold a value
 * that the page later refuses.
 */
#include "wizard/expression_page.h"

#include <gp_Ax1.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/messages.h"
#include "core/reals.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "platform/numbers.h"
#include "platform/ui_service.h"
#include "wizard/cut_wizard.h"

namespace wizard {

namespace {

constexpr double kMmToInch = 0.039370078740157;
constexpr double kPi = 3.141592653589793;
const char* const kDegree = "\u00B0";

// The keywords of the types 2 to 7, by type.
const char* const kKeywords[] = {"MAX", "WMAX", "HMAX", "MID", "WMID", "HMID"};
// The order the typed text is searched in: the longer keywords first, so that "WMAX" is never
// read as "MAX".
const std::pair<const char*, int> kSearch[] = {{"WMAX", 3}, {"HMAX", 4}, {"MAX", 2}, {"WMID", 6}, {"HMID", 7}, {"MID", 5}};

bool Inches() { return cpdata && cpdata->Units != 0; }
bool Chinese() { return GetMessageText("LANGUAGE") == "CHINESE"; }
std::string Number(double v) { return platform::FormatGeneral(v, 15); }
// The cast to unsigned char is needed because toupper is undefined for negative char values, which
// bytes beyond ASCII can have.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
// The degree sign is left out in Chinese.
std::string Degrees(double v) { return Number(v) + (Chinese() ? "" : kDegree); }

// A value anchored to the bar: the keyword, then the offset with its sign (none for 0).
std::string Anchored(int type, double shown, const std::string& unit) {
  // Valid for types 2 to 7 only, which the callers test. Type 3 with 5 gives "WMAX+5mm", with -5
  // "WMAX-5mm"; Number supplies the minus sign itself.
  std::string text = kKeywords[type - 2];
  if (shown == 0) return text;
  return text + (shown > 0 ? "+" : "") + Number(shown) + unit;
}

// For example 0.125 to two decimals gives 0.13, and -0.125 gives -0.13.
double RoundHalfAway(double v, int decimals) {
  const double f = std::pow(10.0, decimals);
  return std::round(v * f) / f;
}

void Warn(const char* key) { platform::Ui().MessageBox(GetMessageText(key), "", platform::MB_OK); }

}  // namespace

namespace {
// The machining's LAV file name without its folder, in upper case.
std::string BaseName(const QCut& cut) {
  // Both kinds of slash count as separators; a name without a folder is used whole.
  std::string name = cut.Lav.fileName;
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  return Upper(name);
}
}  // namespace

int ExpressionPage::StandardKind(const QCut& cut) {
  // The length is tested first, so the indexing below stays inside the name. Case does not matter,
  // since BaseName returns upper case: "f31.lav" gives 31. "F00.LAV" gives 0 and so counts as
  // non-standard.
  const std::string name = BaseName(cut);
  if (name.size() != 7 || name[0] != 'F' || !std::isdigit(static_cast<unsigned char>(name[1])) ||
      !std::isdigit(static_cast<unsigned char>(name[2])) || name.compare(3, 4, ".LAV") != 0)
    return 0;
  return (name[1] - '0') * 10 + (name[2] - '0');
}


// In effect the macros 1 to 6 and 31; a blade or a machining without parameters is refused first.
bool ExpressionPage::Serves(const QCut& cut) {
  if (cut.IsBlade() || !cut.Lav.params) return false;
  const int kind = StandardKind(cut);
  return (kind >= 1 && kind <= 5) || kind == 31 || BaseName(cut) == "F06.LAV";
}

std::string ExpressionPage::Title() const { return Cut().Lav.name; }

// Picks a row of figure number, field count and field positions by macro number; macro 3, for
// instance, takes row 2, figure 1124 with three fields. It knows more macros than Serves accepts.
ExpressionPage::Layout ExpressionPage::FigureLayout() const {
  const int kind = StandardKind(Cut());
  const std::string name = BaseName(Cut());
  struct Row {
    int figure;
    int fields;
    std::array<Rect, 4> rects;
  };
  static const Row kRows[] = {
      {1121, 1, {{{132, 84, 68, 14}}}},
      {1123, 4, {{{182, 52, 30, 14}, {80, 132, 78, 14}, {14, 76, 52, 14}, {82, 86, 41, 14}}}},
      {1124, 3, {{{177, 67, 32, 14}, {77, 116, 74, 14}, {15, 54, 74, 14}}}},
      {1125, 4, {{{178, 65, 32, 14}, {88, 124, 46, 14}, {32, 84, 41, 14}, {146, 114, 44, 14}}}},
      {1127, 3, {{{180, 62, 32, 14}, {72, 124, 74, 14}, {18, 82, 41, 14}}}},
      {1133, 3, {{{182, 52, 30, 14}, {102, 132, 41, 14}, {25, 76, 41, 14}}}},
      {1126, 4, {{{182, 90, 30, 14}, {70, 86, 41, 14}, {108, 28, 41, 14}, {136, 142, 44, 14}}}},
      {1128, 3, {{{180, 62, 41, 14}, {140, 142, 41, 14}, {122, 42, 41, 14}}}},
      {1134, 3, {{{152, 80, 30, 14}, {140, 142, 41, 14}, {122, 42, 41, 14}}}},
      {1129, 1, {{{182, 90, 30, 14}}}},
      {1129, 4, {{{182, 90, 30, 14}, {20, 50, 30, 14}, {20, 70, 30, 14}, {20, 90, 30, 14}}}},
  };
  // Row 10 remains for standard numbers without a row of their own, row 9 is for files that are
  // not standard macros.
  int row = 10;
  if (name == "F06.LAV") row = 7;
  else if (name == "F21.LAV") row = 8;
  else if (kind >= 1 && kind <= 5) row = kind - 1;
  else if (kind == 7 || kind == 20) row = 5;
  else if (kind == 31) row = 6;
  else if (kind == 0) row = 9;
  return {kRows[row].figure, kRows[row].fields, kRows[row].rects};
}

// The text of a stored value when the page opens. Lengths are rounded to 2 decimals in mm or 4 in
// inches, so 25.4 shows as "1in". The unit is dropped only when the stored value is exactly 0.
std::string ExpressionPage::LoadedText(int index) const {
  const LavParam& p = (*Cut().Lav.params)[index];
  const double w = Inches() ? RoundHalfAway(p.value * kMmToInch, 4) : RoundHalfAway(p.value, 2);
  const std::string unit = Inches() ? "in" : "mm";
  if (p.type == 1) return Number(w) + (p.value != 0 ? unit : "");
  if (p.type >= 2 && p.type <= 7) return Anchored(p.type, w, unit);
  // Cuts to four decimals. The nudge of 0.01 in the last place, away from zero, keeps values just
  // under a step from dropping: 44.99999999 shows as 45, not 44.9999.
  const double cut4 = std::trunc(p.value * 10000 + (p.value < 0 ? -0.01 : 0.01)) / 10000;
  if (p.type == 0) return Degrees(cut4);
  return Number(cut4) + (p.value != 0 ? unit : "");
}

// The text after an edit. Unlike LoadedText it passes lengths through TruncateReal instead of
// rounding, shows angles in full, and keeps the unit on a plain length of 0.
std::string ExpressionPage::TypedText(int index) const {
  const LavParam& p = (*Cut().Lav.params)[index];
  const std::string unit = Inches() ? "in" : "mm";
  const double w = TruncateReal(Inches() ? p.value * kMmToInch : p.value, Inches() ? 1 : 0);
  if (p.type == 0) return Degrees(p.value);
  if (p.type >= 2 && p.type <= 7) return Anchored(p.type, w, unit);
  return Number(w) + unit;
}

void ExpressionPage::Load() {
  const QCut& cut = Cut();
  texts = {};
  shown = 0;
  for (int i = 0; cut.Lav.params && i < cut.Lav.paramCount && i < kLavMaxParams; ++i) {
    // Variables without a description are neither shown nor counted; the others keep their own
    // index, so a field can stay empty between two filled ones.
    if ((*cut.Lav.params)[i].description.empty()) continue;
    if (i < 4) texts[i] = LoadedText(i);
    // Counts described variables past the fourth too, although only four have a text.
    ++shown;
  }
  const std::string name = BaseName(cut);
  // Only the start of the name is compared, so any file beginning with F01, F02 or F04 turns the
  // path choice off, as does a blade.
  pathEnabled = !(cut.IsBlade() || name.rfind("F01", 0) == 0 || name.rfind("F02", 0) == 0 || name.rfind("F04", 0) == 0);
  path = cut.pocketingFlag != 0 ? 1 : 0;
  direction = std::clamp(static_cast<int>(cut.bladeArrowCode), 0, 2);
  note = cut.machiningNote;
}

// Turns "WMAX+5mm" into "wmax+5". None of the lower-case keywords contains "mm" or "in", so
// removing the units leaves them whole. The field index is not checked and must be 0 to 3.
std::string ExpressionPage::EditorText(int field) const {
  std::string text = texts[field];
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const std::string& cut : {std::string("mm"), std::string("in"), std::string(kDegree)})
    for (size_t at; (at = text.find(cut)) != std::string::npos;) text.erase(at, cut.size());
  return text;
}

// With "wmax-5" the type becomes 3 and the remaining "-5" the value: -5 in mm mode, -127 in inch
// mode.
bool ExpressionPage::Type(int field, const std::string& typed) {
  QCut& cut = Cut();
  if (typed.empty() || field < 0 || field > 3 || !cut.Lav.params || field >= cut.Lav.paramCount) return false;
  LavParam& v = (*cut.Lav.params)[field];
  std::string rest = typed;
  // An angle keeps type 0 and is not searched for keywords.
  if (v.type != 0) {
    rest = Upper(rest);
    // Plain length unless a keyword is found, so typing a bare number releases a value that was
    // tied to the bar.
    v.type = 1;
    for (const auto& [keyword, type] : kSearch) {
      if (rest.find(keyword) == std::string::npos) continue;
      v.type = type;
      const std::string k = keyword;
      // Each occurrence has to go, because the number is read from the start of what remains.
      for (size_t at; (at = rest.find(k)) != std::string::npos;) rest.erase(at, k.size());
      break;
    }
  }
  double value = platform::ParseRealPrefix(rest);
  if (v.type != 0 && Inches()) value *= 25.4;
  v.value = value;
  // The field is rebuilt from the stored value, so the user sees what was understood rather than
  // what was typed.
  texts[field] = TypedText(field);
  if (cpdata && cpdata->DebugLogFile && Doc().services)
    Doc().services->WriteAppLog("Var" + std::to_string(field + 1) + " changed to:" + texts[field]);
  return true;
}

// Measures the picked edge against the X direction of the plane given by the head's two angles and
// stores the result, in degrees, as the first variable.
bool ExpressionPage::PickAngle(const double direction[3], bool ctrl) {
  QCut& cut = Cut();
  if (!AnglePickAllowed() || !cut.Lav.params || cut.Lav.paramCount < 1) return false;
  const gp_Vec line(direction[0], direction[1], direction[2]);
  // gp_Dir throws on a vector of zero length, so such a pick is refused before one is built.
  if (line.Magnitude() < 1e-12) return false;
  double a1 = std::fmod(Doc().m_head.angle1, 360.0);
  // fmod keeps the sign of its argument: -30 stays -30 and becomes 330 here.
  if (a1 < 0) a1 += 360;
  double a2 = Doc().m_head.angle2;
  double d = a1 - (Doc().m_currentBar && Doc().m_currentBar->profile ? Doc().m_currentBar->profile->rotation : 0);
  while (d > 360) d -= 360;
  while (d < 0) d += 360;
  // With d, the head angle relative to the profile's rotation, below 90 or above 270, the same
  // head direction is written the other way round: 30 becomes 150 with the second angle turned by
  // 180. Exactly 90 and 270 are left alone.
  if (d < 90 || d > 270) {
    a1 = 180 - a1;
    a2 += 180;
  }
  gp_Trsf t1, t2;
  t1.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), a2 * kPi / 180);
  t2.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), (90 - a1) * kPi / 180);
  const gp_Dir x = gp_Dir(1, 0, 0).Transformed(t1);
  // The product applies t2 first: the normal is tilted about X and then turned about Z, while x
  // above needs only the turn.
  const gp_Dir z = gp_Dir(0, 0, 1).Transformed(t1 * t2);
  // AngleWithRef gives a signed angle between -180 and 180 degrees whose sense depends on z; the
  // minus sign reverses that sense.
  double angle = -gp_Dir(line).AngleWithRef(x, z) * 180 / kPi;
  if (ctrl) angle += 180;
  // One addition is enough, as the angle cannot be below -180: -30 becomes 330, or 150 with ctrl.
  if (angle < 0) angle += 360;
  LavParam& v = (*cut.Lav.params)[0];
  v.value = angle;
  // Only the text is shortened; the variable keeps the full angle.
  texts[0] = Degrees(TruncateReal(angle, 0));
  return true;
}

bool ExpressionPage::CheckDimensions() const {
  const QCut& cut = Cut();
  // Only plain lengths are compared. A value tied to the bar holds just its offset, which says
  // nothing about the final size.
  auto len = [&](int i) { return i < cut.Lav.paramCount && (*cut.Lav.params)[i].type == 1; };
  auto val = [&](int i) { return (*cut.Lav.params)[i].value; };
  auto positive = [&](std::initializer_list<int> which) {
    // Written as !(v > 0) so that NaN is refused along with zero and negative lengths.
    for (int i : which)
      if (len(i) && !(val(i) > 0)) return false;
    return true;
  };
  switch (StandardKind(cut)) {
    case 1:
      return positive({0});
    case 2:
      // The setting lifts the checks of this macro only.
      if (cpdata && cpdata->DisableRectangleDimensionsCheck) return true;
      if (!positive({1, 2, 3})) return false;
      if (len(1) && !len(2)) return true;  // the width is an expression: nothing to compare with
      if (len(1) && len(2) && !(val(2) <= val(1))) return false;
      // Variable 3 must stay under half of variable 2: for 40, 19.9 passes and 20 is refused.
      return !(len(2) && len(3)) || 2 * val(3) < val(2);
    case 3:
      // Strict, so equal values are refused.
      return positive({1, 2}) && (!(len(1) && len(2)) || val(2) < val(1));
    case 4:
      if (!positive({1, 2, 3})) return false;
      if (len(1) && !len(2)) return true;
      // Variable 2 plus half of variable 3 must stay below variable 1: 60 and 20 need more than
      // 70.
      if (len(1) && len(2) && len(3) && !(val(2) + val(3) * 0.5 < val(1))) return false;
      return !(len(2) && len(3)) || val(3) <= val(2);
    case 31:
      return positive({1, 3});
    default:
      return true;
  }
}

// The edits are already in the machining, so a refusal does not undo them; it only keeps the path,
// direction and note from being stored.
Leave ExpressionPage::Next() {
  QCut& cut = Cut();
  if (cut.position.mode == -1) {
    cut.position.mode = 0;
    cut.sectionRepeat.mode = 0;
  }
  if (cut.Lav.params && !CheckDimensions()) {
    Warn("IDS_CHECK_DIMENSIONS");
    return Leave::Stay;
  }
  cut.pocketingFlag = path;
  cut.bladeArrowCode = direction;
  // At most 39 bytes are kept; a shorter note is stored whole.
  cut.machiningNote = note.substr(0, 39);
  cut.SaveDefaultValues();
  // An error key present after the defaults are saved keeps the page open.
  if (!cut.lastErrorKey.empty()) return Leave::Stay;
  cut.UpdateAxisDirections(false);
  return Leave::Go;
}

}  // namespace wizard
