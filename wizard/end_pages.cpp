/*
 * Turns the lengths and angle typed on a wizard page into new blade machinings at an end of the
 * current bar. EndPage::Next drives both pages: Check refuses out-of-range values, an undo step is
 * taken, and Make builds each blade with NewBlade, positions it through Place and hands it to Add.
 * Lengths are held as text in the user's unit and are converted to millimetres whenever Check or
 * Make reads them. Accepted values go back into the machine data and Machine.ini, from where Load
 * fills the next page.
 */
#include "wizard/end_pages.h"

#include <algorithm>
#include <cmath>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "document/cam_doc.h"
#include "ldt/qutensile.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "wizard/cut_wizard.h"
#include "wizard/wizard_defaults.h"

namespace wizard {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The corner flags exclude one another here: NewBlade and Place both clear this whole mask, so no
// corner bit from an earlier setting survives beside the new one.
constexpr uint32_t kCornerBits = BLADE_AT_ORIGIN | BLADE_ALONG_Y | BLADE_BEFORE_ORIGIN | BLADE_BEFORE_X;
constexpr int kBladeTool = 3;

bool Inches() { return cpdata && cpdata->Units != 0; }

// Null without machine data, so callers that write through it test it first; read-only callers use
// Limits() instead.
MachineDescriptionData* Machine() { return cpdata ? &cpdata->MachineDescription : nullptr; }
// The machine's ranges and last values; the defaults without a machine.
const MachineDescriptionData& Limits() {
  // Static, because a reference to it is returned and has to outlive the call.
  static const MachineDescriptionData defaults{};
  return cpdata ? cpdata->MachineDescription : defaults;
}

// An empty result means there is no machine folder, and Remember then writes nothing.
std::string MachineIni() {
  return cpdata ? platform::AppendBackslash(cpdata->WorkFolders.MachineFolder) + "Machine.ini" : std::string();
}

// The values last used become the next definition's initial texts.
void Remember(const char* section, std::initializer_list<std::pair<const char*, double>> values) {
  const std::string ini = MachineIni();
  if (ini.empty()) return;
  for (const auto& [key, value] : values) WriteIniReal(ini, section, key, value);
}

std::string Fixed(double v) { return platform::FormatFixed(v, 6); }

// The placement of one blade of an end machining.
struct Placement {
  // The X offset is counted backwards from the bar's end instead of forwards from its start.
  bool fromEnd;
  bool acrossFromFar;  // the W offset counted from the far side of the section
  double alpha, beta;
  uint32_t corner;
  double alphaLav;
};

// Applies one table row to a blade that NewBlade has prepared. With x = 50 a blade from the start
// gets offset 50, one from the end gets -50 together with the start fraction 1/1. With width 100
// and w = 30 the far side gives a W offset of 70.
void Place(QCut& cut, const Placement& p, double x, double w, double width) {
  cut.position.start.offset = p.fromEnd ? -x : x;
  if (p.fromEnd) {
    cut.position.start.numerator = 1;
    cut.position.start.denominator = 1;
  }
  cut.offsetW.offset = p.acrossFromFar ? width - w : w;
  cut.alpha = p.alpha;
  cut.beta = p.beta;
  cut.cutFlags = (cut.cutFlags & ~kCornerBits) | p.corner;
  // The parameter belongs to the blade's macro and may be absent; the other placement values are
  // set regardless.
  if (LavParam* a = cut.FindParam("ALPHALAV")) a->value = p.alphaLav;
}

}  // namespace

// ---- shared -----------------------------------------------------------------------------------

std::string EndPage::LengthText(double mm) {
  // The text is rounded, so an untouched field reads back as the displayed value: 10.126 becomes
  // "10.13 mm" and is then machined as 10.13.
  return Inches() ? platform::Format("%.4f in", mm / 25.4) : platform::Format("%.2f mm", mm);
}

// The unit setting alone decides on the conversion, whatever unit the text names: 2 in inch mode
// gives 50.8.
double EndPage::TypedLength(const std::string& text) {
  const double v = platform::ParseReal(platform::Trim(text));
  return Inches() ? v * 25.4 : v;
}

// Both limits are inclusive. The message is shown here, so checks chained with && stop at the
// first bad value and the user sees one message at a time.
bool EndPage::InRange(double v, double min, double max, const char* key) const {
  if (std::isfinite(v) && v >= min && v <= max) return true;
  platform::Ui().MessageBox(GetMessageText(key), "", platform::MB_OK);
  return false;
}

// The blade is not yet part of the bar's machinings: the caller must fill in its texts and
// placement and then pass it to Add. The corner bits come back cleared, so a blade needs Place to
// get its corner.
QCut* EndPage::NewBlade() const {
  CCAMDoc& doc = Doc();
  auto* cut = new QCut(doc.m_currentBar);
  cut->InitBladeCut(0);
  cut->offsetH.offset = 0;
  cut->position.mode = 0;
  cut->sectionRepeat.mode = 0;
  ResetDepth(*cut);
  cut->cutFlags &= ~kCornerBits;
  cut->bladeArrowCode = cpdata ? cpdata->BladeExecDirection : 1;
  cut->sideCode = 0;
  // The blade of the wizard's machining, or on machine type 1 the machine's big blade.
  const QCut& lent = Cut();
  cut->toolCount = 1;
  if (doc.settings.machineType == 1) {
    const std::string reserved = Machine() ? Machine()->CutModuleBladeName : std::string();
    // Takes the first match in list order and skips the blade reserved for the cutting module. The
    // section count is tested before the first diameter is read, and the limit is strict: a
    // diameter of exactly 400 does not qualify.
    for (const auto& tool : doc.m_tools)
      if (tool->name != reserved && tool->kind == kBladeTool && tool->sectionCount > 0 && tool->diameters[0] > 400) {
        cut->tools[0].name = tool->name;
        cut->tools[0].diameter = tool->diameters[0];
        break;
      }
  } else {
    cut->tools[0] = lent.tools[0];
  }
  return cut;
}

// Both Make methods call this last, when the value texts, offsets and angles are set, so that the
// axes and the macro are worked out from final values before the blade is added and shown.
void EndPage::Add(QCut* blade) const {
  blade->UpdateAxisDirections(false);
  blade->EvaluateLav(0);
  Doc().m_currentBar->AddCut(blade);
  Doc().Present(document::Presentation::ShowObject, blade);
}

// The order matters: a refused page leaves no undo step behind, and the step is pushed before Make
// so that it holds the piece without the new blades. One step therefore covers both blades of a
// slice.
Leave EndPage::Next() {
  if (!Check()) return Leave::Stay;
  Doc().PushUndo(GetMessageText("IDS_NEW_LAV"));
  Make();
  Doc().SetModifiedFlag(true);
  Doc().UpdateAllViewsEx(nullptr, 0);
  return Leave::Go;
}

// ---- horizontal end machining -------------------------------------------------------------------

std::string SlicePage::Title() const { return GetMessageText("RIB_INTEST_ORIZ2"); }

void SlicePage::Load() {
  // Loading once keeps what the user typed when the page is entered again.
  if (loaded_) return;
  loaded_ = true;
  x = LengthText(Limits().CutModuleSlicel1Xlast);
  w = LengthText(Limits().CutModuleSlicel1Wlast);
  a = platform::FormatGeneral(Limits().CutModuleSlicel1Alast, 6);
}

// Corners 1 and 4 lie at the bar's start and are shown from the rear, 2 and 3 at its end and from
// the front; this matches the fromEnd column of the tables in Make.
void SlicePage::ChooseSide(int value) {
  side = std::clamp(value, 1, 4);
  if (side == 1 || side == 4) Doc().OnRear();
  else Doc().OnFront();
  if (side == 1) Cut().UpdateAxisDirections(false);
}

bool SlicePage::Check() {
  const MachineDescriptionData& m = Limits();
  const double xv = TypedLength(x), wv = TypedLength(w), av = platform::ParseReal(platform::Trim(a));
  // Every value out of its range is refused, the minimum of X too.
  return InRange(xv, m.CutModuleSlicel1Xmin, m.CutModuleSlicel1Xmax, "IDS_SLICE_X_OUTOFRANGE") &&
         InRange(wv, m.CutModuleSlicel1Wmin, m.CutModuleSlicel1Wmax, "IDS_SLICE_W_OUTOFRANGE") &&
         InRange(av, m.CutModuleSlicel1Amin, m.CutModuleSlicel1Amax, "IDS_SLICE_ANGLE_OUTOFRANGE");
}

void SlicePage::Make() {
  const double xv = TypedLength(x), wv = TypedLength(w), av = platform::ParseReal(platform::Trim(a));
  // Load reads the last values from memory, so they are updated here as well as in the ini file.
  if (MachineDescriptionData* m = Machine()) {
    m->CutModuleSlicel1Xlast = xv;
    m->CutModuleSlicel1Wlast = wv;
    m->CutModuleSlicel1Alast = av;
  }
  Remember("CUT_MODULE", {{"SLICEL1_XLAST", xv}, {"SLICEL1_WLAST", wv}, {"SLICEL1_ALAST", av}});
  const QBar& bar = *Doc().m_currentBar;
  // The tables are indexed from 0. The clamp is repeated because side is a public field that can
  // be set without ChooseSide.
  const int s = std::clamp(side, 1, 4) - 1;
  // One row per corner. The beta of 0 is only a placeholder that is replaced below from the typed
  // angle.
  static const Placement slices[4] = {{false, false, 0, 0, BLADE_BEFORE_ORIGIN, 270},
                                      {true, false, 0, 0, BLADE_ALONG_Y, 90},
                                      {true, true, 180, 0, BLADE_BEFORE_ORIGIN, 90},
                                      {false, true, 180, 0, BLADE_ALONG_Y, 270}};
  Placement p = slices[s];
  // Opposite corners lean the same way, neighbouring ones the other way: 60 degrees gives -30 at
  // corners 1 and 3 and 30 at corners 2 and 4, while 90 gives 0 at all four.
  p.beta = (s == 0 || s == 2) ? av - 90 : 90 - av;
  QCut* slice = NewBlade();
  // The width left beyond W plus 3 mm: a bar 100 wide with W = 40 gives 63.
  const double g = bar.width - wv + 3.0;
  slice->valueTexts[0] = Fixed(bar.height);
  // The hypotenuse over g, equal to g / |cos a|: g = 63 at 45 degrees gives about 89.1.
  slice->valueTexts[1] = Fixed(std::sqrt(std::pow(std::tan(av * kPi / 180) * g, 2) + g * g));
  Place(*slice, p, xv, wv, bar.width);
  Add(slice);
  if (xv <= Limits().CutModuleSlicel1Xmin) return;
  // A slice longer than its minimum is completed by a straight blade.
  static const Placement straights[4] = {{false, false, 0, 0, BLADE_ALONG_Y, 90},
                                         {true, false, 0, 0, BLADE_BEFORE_ORIGIN, 270},
                                         {true, true, 180, 0, BLADE_ALONG_Y, -90},
                                         {false, true, 180, 0, BLADE_BEFORE_ORIGIN, 90}};
  // Same corner as the slice, but with the two corner flags swapped and beta left at 0, so this
  // blade stays straight whatever angle was typed.
  QCut* straight = NewBlade();
  straight->valueTexts[0] = Fixed(bar.height);
  // The X length plus 3 mm: X = 50 gives 53.
  straight->valueTexts[1] = Fixed(xv + 3.0);
  straight->sideCode = 2;
  Place(*straight, straights[s], xv, wv, bar.width);
  Add(straight);
}

// ---- L2 end notching ----------------------------------------------------------------------------

std::string NotchPage::Title() const { return GetMessageText("RIB_INTEST_L2"); }

void NotchPage::Load() {
  if (loaded_) return;
  loaded_ = true;
  x = LengthText(Limits().L2NotchingXlast);
  h = LengthText(Limits().L2NotchingHlast);
}

void NotchPage::ChooseSide(int value) {
  // Anything other than 2 falls back to the rear end.
  side = value == 2 ? 2 : 1;
  if (side == 1) Doc().OnRear();
  else Doc().OnFront();
  Cut().UpdateAxisDirections(false);
}

bool NotchPage::Check() {
  const MachineDescriptionData& m = Limits();
  return InRange(TypedLength(x), m.L2NotchingXmin, m.L2NotchingXmax, "IDS_INT_L2_X_OUTOFRANGE") &&
         InRange(TypedLength(h), m.L2NotchingHmin, m.L2NotchingHmax, "IDS_INT_L2_H_OUTOFRANGE");
}

void NotchPage::Make() {
  const double xv = TypedLength(x), hv = TypedLength(h);
  if (MachineDescriptionData* m = Machine()) {
    m->L2NotchingXlast = xv;
    m->L2NotchingHlast = hv;
  }
  Remember("L2_NOTCHING_MODULE", {{"XLAST", xv}, {"HLAST", hv}});
  const QBar& bar = *Doc().m_currentBar;
  QCut* notch = NewBlade();
  notch->valueTexts[0] = Fixed(bar.width);
  notch->valueTexts[1] = Fixed(xv);
  const bool front = side == 2;
  // The rear notch sits at +X from the start, the front one at -X from the bar's end, with the
  // other corner flag and ALPHALAV turned by 180 degrees.
  Place(*notch, {front, false, 270, 0, front ? BLADE_BEFORE_ORIGIN : BLADE_ALONG_Y, front ? 270.0 : 90.0}, xv, 0,
        bar.width);
  notch->offsetW.offset = 0;
  // Place does not touch the height, which NewBlade left at 0, so the notch sets it here.
  notch->offsetH.offset = hv;
  Add(notch);
}

}  // namespace wizard
