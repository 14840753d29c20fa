/*
 * Moves the settings of two wizard pages, the rectangular blade cut and the cut-off, between text
 * fields and the machining being defined. Load fills the fields in the display unit; Next converts
 * them back to millimetres, writes them into the cut and shows it. Both Next methods take the head
 * angles from the document and the pass mode from the machine data, and call SaveDefaultValues
 * before testing lastErrorKey. What a page offers depends on the machine type and on cpdata, which
 * may be null.
 */
#include "wizard/blade_pages.h"

#include <cctype>
#include <cmath>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "model/points.h"
#include "model/qprofile_base.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "wizard/cut_wizard.h"

namespace wizard {

namespace {

constexpr double kMmToInch = 0.039370078740157;
// Indexed by the page's corner, 0 to 3; the centre, 4, has no bit and is stored as none of them
// set.
constexpr uint32_t kCornerBits[4] = {BLADE_AT_ORIGIN, BLADE_ALONG_Y, BLADE_BEFORE_ORIGIN, BLADE_BEFORE_X};
constexpr int kFeatureNoPath = 4;

struct Anchor {
  const char* word;
  int kind;
};
// In the order the words are searched: the longer words first, so that "WMAX" is not read as "MAX".
constexpr Anchor kAnchors[] = {{"WMAX", 3}, {"HMAX", 4}, {"MAX", 2}, {"WMID", 6}, {"HMID", 7}, {"MID", 5}};

bool Inches() { return cpdata && cpdata->Units != 0; }
double Shown(double mm) { return RoundToUnitPrecision(Inches() ? mm * kMmToInch : mm); }
double Typed(double v) { return Inches() ? v * 25.4 : v; }
std::string Number(double v) { return platform::FormatGeneral(v, 15); }

}  // namespace

// Number brings its own minus sign, so only a plus is inserted: kind 2 gives "MAX+5" for 5,
// "MAX-5" for -5 and "MAX" alone for 0. A kind without an anchor word gives the bare number.
std::string BladeDimensionText(int kind, double value) {
  for (const Anchor& a : kAnchors)
    if (a.kind == kind) return value == 0 ? a.word : a.word + Number(value).insert(0, value > 0 ? "+" : "");
  return Number(value);
}

// Works on an upper-case copy and cuts the anchor word out before the number is parsed: "wmax-10"
// leaves "-10", so kind is 3 and value -10.
void ReadBladeDimension(const std::string& input, int& kind, double& value) {
  std::string text(input);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  kind = 1;
  for (const Anchor& a : kAnchors) {
    const size_t at = text.find(a.word);
    if (at == std::string::npos) continue;
    text.erase(at, std::string(a.word).size());
    kind = a.kind;
    break;
  }
  value = platform::ParseReal(platform::Trim(text));
}

// fmod keeps the sign of its input, so -90 stays -90 and the added turn makes it 270. A tiny
// negative remainder can round up to 360 itself, which the last test turns into 0. Infinite or NaN
// input gives 0.
double ReduceOrientation(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360;
  return a >= 360 ? 0 : a;
}

LavParam* BladePage::Param(const char* name) const { return Cut().FindParam(name); }

bool BladePage::Restricted() const {
  return Doc().settings.machineType == 1 && cpdata && cpdata->MachineDescription.CutModuleWizlamaRestrictedAlav;
}

// Shows its message itself when it refuses, so call it once per attempt. Corner indexes 0 and 3
// are refused with orientation indexes 1 and 3, that is 90 and 270 degrees.
bool BladePage::CornerRefused() const {
  if (Doc().settings.machineType != 1 || !Restricted()) return false;
  if ((orientationIndex != 1 && orientationIndex != 3) || (corner != 0 && corner != 3)) return false;
  platform::Ui().MessageBox(GetMessageText("IDS_REF_1_AND_4_NOT_POSSIBLE"), "", platform::MB_OK);
  return true;
}

void BladePage::Load() {
  const QCut& cut = Cut();
  if (const LavParam* w = Param("W")) width = BladeDimensionText(w->type, Shown(w->value));
  if (const LavParam* h = Param("H")) height = BladeDimensionText(h->type, Shown(h->value));
  tolerance = Number(Shown(cut.bladeMargin));
  const LavParam* a = Param("ALPHALAV");
  const double alpha = a ? a->value : 0;
  if (Restricted()) {
    // An angle that is none of these quarter turns leaves orientationIndex as it was.
    if (alpha == 0) orientationIndex = 0;
    else if (alpha == 90) orientationIndex = 1;
    else if (alpha == 180) orientationIndex = 2;
    else if (alpha == 270 || alpha == -90) orientationIndex = 3;
  }
  orientation = Number(alpha);
  corner = 4;
  for (int i = 0; i < 4; ++i)
    if (cut.cutFlags & kCornerBits[i]) {
      corner = i;
      break;
    }
  direction = cut.bladeArrowCode;
}

// The sizes are read and checked in local variables first, so a refused size or corner leaves the
// cut untouched and the user on the page.
Leave BladePage::Next() {
  QCut& cut = Cut();
  LavParam* w = Param("W");
  LavParam* h = Param("H");
  LavParam* a = Param("ALPHALAV");
  if (!w || !h || !a) return Leave::Stay;
  int wKind = 1, hKind = 1;
  double wValue = 0, hValue = 0;
  ReadBladeDimension(width, wKind, wValue);
  ReadBladeDimension(height, hKind, hValue);
  wValue = Typed(wValue);
  hValue = Typed(hValue);
  // A plain negative size has no blade to cut.
  if ((wKind == 1 && wValue < 0) || (hKind == 1 && hValue < 0)) return Leave::Stay;
  if (CornerRefused()) return Leave::Stay;
  w->type = wKind;
  w->value = wValue;
  h->type = hKind;
  h->value = hValue;
  cut.valueTexts[0] = platform::Format("%lf", wValue).substr(0, 31);
  cut.valueTexts[1] = platform::Format("%lf", hValue).substr(0, 31);
  cut.bladeMargin = Typed(platform::ParseReal(platform::Trim(tolerance)));
  if (Restricted()) {
    a->value = orientationIndex >= 0 && orientationIndex <= 3 ? 90.0 * orientationIndex : 0;
  } else {
    // However many turns the typed angle makes, the stored one lies in [0, 360).
    a->value = ReduceOrientation(platform::ParseReal(platform::Trim(orientation)));
  }
  orientation = Number(a->value);
  // All four bits are cleared first so that an earlier corner cannot linger beside the new one;
  // the centre leaves them all clear.
  cut.cutFlags &= ~(kCornerBits[0] | kCornerBits[1] | kCornerBits[2] | kCornerBits[3]);
  if (corner >= 0 && corner < 4) cut.cutFlags |= kCornerBits[corner];
  const bool noPath = cpdata && (cpdata->MachineDescription.Features & kFeatureNoPath);
  cut.passModes[0] = noPath ? 0 : (cpdata ? cpdata->Percorso : 1);
  cut.bladeArrowCode = direction;
  cut.alpha = Doc().m_head.angle1;
  cut.beta = Doc().m_head.angle2;
  cut.SaveDefaultValues();
  if (!cut.lastErrorKey.empty() || cut.EvaluateLav(0) != 1) {
    // The blade cannot be built: the definition ends as cancelled, the piece as it was.
    sheet_.Cancel();
    return Leave::Stay;
  }
  cut.UpdateAxisDirections(false);
  Doc().Present(document::Presentation::ShowObject, &cut);
  return Leave::Go;
}

bool CutoffPage::PartialOnly() const { return Doc().settings.machineType == 1; }

// The comparison is exact, so an angle2 of 89.9 does not qualify.
bool CutoffPage::ComplementaryAllowed() const {
  return PartialOnly() || Doc().m_head.angle2 == 90 || Doc().m_head.angle2 == -90;
}

namespace {
// What the height field shows of a height guide.
std::string GuideText(const QRLine& guide) {
  return platform::Format("%s #%d", GetMessageText("IDS_GUIDA_ORIZZONTALE").c_str(), guide.GetSequenceNumber());
}
}  // namespace

const QRLine* CutoffPage::HeightGuide() const {
  const CyberSpace* ref = Cut().position.stepV.reference;
  return ref && ref->GetType() == OT_QRLINE ? static_cast<const QRLine*>(ref) : nullptr;
}

bool CutoffPage::PickGuide(QRLine& guide) {
  if ((complete && !PartialOnly()) || guide.kind != 1) return false;
  // The guide's angle is in radians; after conversion only 0, 180 and 360 are taken as along the
  // bar.
  const double degrees = guide.angle * 180 / M_PI;
  if (degrees != 0 && degrees != 180 && degrees != 360) {
    platform::Ui().MessageBox(GetMessageText("IDS_RLINE_NOT_GOOD"), "", platform::MB_OK);
    return false;
  }
  if (!AskAboutGuide("IDS_CONFIRM_CUT_RIF_LLINE", guide)) return false;
  guide.Mark();
  Cut().position.stepV.SetReference(&guide);
  height = GuideText(guide);
  return true;
}

void CutoffPage::Load() {
  QCut& cut = Cut();
  if (cut.valueTexts[2].empty()) cut.valueTexts[2] = "0";
  complete = !PartialOnly() && (cut.cutFlags & CUT_CUTOFF_MARK);
  const LavParam* h = Cut().FindParam("HBOUND");
  height = complete ? std::string() : Number(Shown(h ? h->value : 0));
  if (const QRLine* guide = HeightGuide(); guide && !complete) height = GuideText(*guide);
  tolerance = Number(Shown(cut.bladeMargin));
  complementary = !PartialOnly() && (cut.cutFlags & CUT_COMPLEMENTARY);
  direction = cut.bladeArrowCode;
  // A new cut takes the machine's direction; one being edited keeps its own.
  if (!sheet_.Editing() && cpdata) direction = complementaryDirection = cpdata->BladeExecDirection;
}

// There are three cases: a complete cut clears the height and drops its guide, a guide keeps
// giving the height by its reference, and a typed height goes into both valueTexts[2] and HBOUND.
Leave CutoffPage::Next() {
  QCut& cut = Cut();
  LavParam* h = cut.FindParam("HBOUND");
  const bool partial = PartialOnly() || !complete;
  if (!partial) {
    cut.valueTexts[2].clear();
    cut.cutFlags |= CUT_CUTOFF_MARK;
    if (HeightGuide()) cut.position.stepV.SetReference(nullptr);
    if (h) h->value = 0;
  } else if (HeightGuide()) {
    // The guide gives the height: the field only names it.
    cut.cutFlags &= ~CUT_CUTOFF_MARK;
  } else {
    cut.valueTexts[2] = height.substr(0, 31);
    cut.cutFlags &= ~CUT_CUTOFF_MARK;
    const double value = Typed(platform::ParseReal(platform::Trim(height)));
    if (h) h->value = value;
    const QBar* bar = Doc().m_currentBar;
    // A machine limited to partial cuts must leave some material: with a bar 100 high, 40 leaves
    // 60 and passes, while 100 leaves 0 and is refused.
    if (PartialOnly() && bar && bar->H() - value <= 0) {
      platform::Ui().MessageBox(GetMessageText("IDS_COMPLETE_CUTS_NOT_POSSIBLE"), "", platform::MB_OK);
      return Leave::Stay;
    }
  }
  const QBar* bar = Doc().m_currentBar;
  if (bar && bar->profile && bar->profile->rotation == 180) cut.cutFlags |= CUT_BLADE_SIDE_180;
  cut.bladeMargin = Typed(platform::ParseReal(platform::Trim(tolerance)));
  // The cut-off sets no corner, so those bits go; the complementary flag is set again only for a
  // partial cut that asks for it and is allowed it.
  cut.cutFlags &= ~(kCornerBits[0] | kCornerBits[1] | kCornerBits[2] | kCornerBits[3] | CUT_COMPLEMENTARY);
  if (partial && complementary && ComplementaryAllowed()) cut.cutFlags |= CUT_COMPLEMENTARY;
  cut.alpha = Doc().m_head.angle1;
  cut.beta = Doc().m_head.angle2;
  cut.SaveDefaultValues();
  // Here an error key keeps the user on the page without cancelling the definition, unlike on the
  // blade page.
  if (!cut.lastErrorKey.empty()) return Leave::Stay;
  cut.UpdateAxisDirections(false);
  const bool noPath = cpdata && (cpdata->MachineDescription.Features & kFeatureNoPath);
  cut.passModes[0] = noPath ? 0 : (cpdata ? cpdata->Percorso : 1);
  cut.bladeArrowCode = direction;
  Doc().Present(document::Presentation::ShowObject, &cut);
  return Leave::Go;
}

}  // namespace wizard
