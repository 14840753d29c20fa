/*
 * Squares one end of the current bar with a blade, down to a typed height, and can add two milled
 * slots. Load fills the mill list and the starting texts; ChooseRear, ChooseFront and ReverseBlade
 * set the side and the head angle on the sheet's cut. Build turns the typed texts into parameters,
 * position and flags, and both Next and Finish run it. CreateSlots works from the height, offset
 * and head angle as they stand at that moment, so changing one of them later needs the slots made
 * again. The slots stay in this page until BeforeCommit hands them to the bar.
 */
#include "wizard/vertical_end.h"

#include <cmath>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "ldt/qutensile.h"
#include "model/points.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/numbers.h"
#include "platform/ui_service.h"
#include "platform/text.h"
#include "wizard/cut_wizard.h"
#include "wizard/wizard_defaults.h"

namespace wizard {

namespace {

constexpr double kRad = 3.14159265358979323846 / 180.0;
constexpr uint32_t kCornerBits = BLADE_AT_ORIGIN | BLADE_ALONG_Y | BLADE_BEFORE_ORIGIN | BLADE_BEFORE_X;
constexpr uint32_t kEndFlags = CUT_CUTOFF | CUT_X_FROM_TEXT;
constexpr uint32_t kReversed = CUT_X_MINUS_TOOL;
// Three bits of a vector's flags, from bit 3 up; Build clears them so that the W and H offsets
// carry no anchor of their own.
constexpr uint32_t kAnchorBits = 7u << 3;
constexpr int kMill = 0, kBlade = 3;

bool Inches() { return cpdata && cpdata->Units != 0; }

// The stored texts hold millimetres; the inch mode only names its unit.
std::string Stored(double mm) { return Inches() ? platform::Format("%.4f in", mm) : platform::Format("%.2f mm", mm); }
std::string Shown(double mm) {
  return Inches() ? platform::Format("%.4f in", mm * 0.039370078740157) : platform::Format("%.2f mm", mm);
}
// The leading number of a text, whatever unit follows it.
double Leading(const std::string& text) { return platform::ParseReal(platform::Trim(text)); }
// The inverse of Shown: a field's text back to millimetres, so "1.0000 in" gives 25.4 in inch
// mode. The unit mode decides, not the unit written in the text.
double Typed(const std::string& text) { return Inches() ? Leading(text) * 25.4 : Leading(text); }

// Places a vector at a fraction of its range with no added distance: 0/1 is the start of the bar,
// 1/1 its far end.
void SetFraction(Vector& v, double numerator, double denominator) {
  v.offset = 0;
  v.numerator = numerator;
  v.denominator = denominator;
}

// The angle lives in two places, the macro's ALPHALAV parameter and the cut's headAngle, and both
// must agree. A macro without that parameter still gets the headAngle.
void SetAlphaLav(QCut& cut, double value) {
  if (LavParam* a = cut.FindParam("ALPHALAV")) a->value = value;
  cut.Lav.headAngle = value;
}

}  // namespace

VerticalEndPage::VerticalEndPage(CutWizard& sheet) : Page(sheet) {}
// Defined here, where QCut is a complete type, because destroying the slot pointers needs its
// destructor.
VerticalEndPage::~VerticalEndPage() = default;

std::string VerticalEndPage::Title() const { return GetMessageText("RIB_INTEST_VERT2"); }

void VerticalEndPage::ShowTexts() {
  const QCut& cut = Cut();
  height = Shown(Leading(cut.valueTexts[2]));
  offset = Shown(Leading(cut.valueTexts[0]));
}

void VerticalEndPage::Load() {
  CCAMDoc& doc = Doc();
  QCut& cut = Cut();
  // The mill list is read once per page, so coming back to the page keeps the mill the user chose.
  if (!filled_) {
    filled_ = true;
    mills.clear();
    for (const auto& tool : doc.m_tools)
      if (tool->kind == kMill) mills.push_back(tool->name);
    mill = mills.empty() ? -1 : 0;
  }
  nextEnabled = true;
  finishEnabled = false;
  if (sheet_.Editing()) {
    reversed = (cut.cutFlags & kReversed) != 0;
    rear = cut.sideCode == 2;
  } else {
    // The texts hold millimetres in either mode: "25.4" is shown by ShowTexts as "1.0000 in",
    // "30.0 mm" as "30.00 mm".
    cut.valueTexts[2] = Inches() ? "25.4" : "30.0 mm";
    cut.valueTexts[0] = Inches() ? "12.7" : "20.0 mm";
    ChooseRear();
  }
  if (doc.settings.machineType == 1 && !doc.m_tools.empty()) {
    const std::string reserved = cpdata ? cpdata->MachineDescription.CutModuleBladeName : std::string("QBLADE");
    for (const auto& tool : doc.m_tools)
      if (tool->name != reserved && tool->kind == kBlade && tool->sectionCount > 0 && tool->diameters[0] > 200) {
        // The first blade in list order that is over 200 in diameter and does not bear the
        // reserved name becomes the single tool. The other seven entries are emptied so that
        // nothing of an earlier choice stays.
        cut.toolCount = 1;
        cut.tools[0] = ToolEntry{};
        cut.tools[0].name = tool->name;
        cut.tools[0].diameter = tool->diameters[0];
        cut.tools[0].length = tool->lengths[0];
        for (int i = 1; i < 8; ++i) cut.tools[i] = ToolEntry{};
        break;
      }
  }
  if (cut.toolCount < 0)
    platform::Ui().MessageBox(GetMessageText("IDS_NO_BLADE_TOOL_AVAILABLE"), "", platform::MB_OK | platform::MB_ICONWARNING);
  ShowTexts();
}

void VerticalEndPage::ChooseRear() {
  CCAMDoc& doc = Doc();
  QCut& cut = Cut();
  rear = true;
  // The working side changes only outside the definition's mode.
  doc.SetFunction(FUNCTION_NONE);
  doc.OnRear();
  doc.SetFunction(FUNCTION_LAV);
  cut.UpdateAxisDirections(false);
  // Read after OnRear, so that the cut takes the side the bar has once the view has been turned.
  cut.sideCode = doc.m_currentBar->defaultSide;
  SetFraction(cut.position.start, 0, 0);
  cut.EvaluateLav(0);
  doc.Present(document::Presentation::ShowObject, &cut);
}

void VerticalEndPage::ChooseFront() {
  CCAMDoc& doc = Doc();
  QCut& cut = Cut();
  rear = false;
  doc.SetFunction(FUNCTION_NONE);
  doc.OnFront();
  doc.SetFunction(FUNCTION_LAV);
  cut.UpdateAxisDirections(false);
  cut.sideCode = doc.m_currentBar->defaultSide;
  SetAlphaLav(cut, 0);
  SetFraction(cut.position.start, 1, 1);
  cut.EvaluateLav(0);
  // Set a second time because the evaluation runs the macro in between; the angle must be 0 when
  // the cut is shown, whatever the evaluation left.
  SetAlphaLav(cut, 0);
  doc.Present(document::Presentation::ShowObject, &cut);
}

// Mirrors the blade about 90 degrees: a head angle of 60 becomes 120, and a second call brings 60
// back. The document's head, the ALPHALAV value and the flag must turn together, and the cut
// copies the head's angles before it is evaluated.
void VerticalEndPage::ReverseBlade() {
  CCAMDoc& doc = Doc();
  QCut& cut = Cut();
  reversed = !reversed;
  if (reversed) cut.cutFlags |= kReversed;
  else cut.cutFlags &= ~kReversed;
  doc.m_head.angle1 = 180 - doc.m_head.angle1;
  const LavParam* a = cut.FindParam("ALPHALAV");
  SetAlphaLav(cut, 180 - (a ? a->value : 0));
  cut.UpdateAxisDirections(false);
  cut.alpha = doc.m_head.angle1;
  cut.beta = doc.m_head.angle2;
  cut.EvaluateLav(0);
  doc.Present(document::Presentation::ShowObject, &cut);
}

void VerticalEndPage::ResetSlots() {
  // The slots go before the reference points, since their vectors may still point to them; the
  // order of the two members in the class gives the same order on destruction.
  slots_.clear();
  slotObjects_.clear();
  createEnabled = true;
  resetEnabled = false;
  Doc().UpdateAllViewsEx(nullptr, 0);
}

void VerticalEndPage::Build() {
  CCAMDoc& doc = Doc();
  QCut& cut = Cut();
  QBar* bar = doc.m_currentBar;
  // Mode -1 means not positioned yet; both repetitions become single ones before the reference is
  // set.
  if (cut.position.mode == -1) {
    cut.position.mode = 0;
    cut.sectionRepeat.mode = 0;
  }
  // X start, H and W offsets share one new point at the bar's start, at full height and half the
  // width, so the end cut is measured from the same place on every call.
  sheet_.Rereference({&cut.position.start, &cut.offsetH, &cut.offsetW}, new QPoint3d(bar, 0, bar->H(), bar->W() / 2));
  for (Vector* v : {&cut.offsetH, &cut.offsetW}) v->flags &= ~kAnchorBits;
  const double h = Typed(height), o = Typed(offset);
  cut.valueTexts[0] = Stored(o);
  cut.valueTexts[2] = Stored(h);
  // Only the millimetre fields are rewritten in the stored form. In inch mode the stored text
  // carries the millimetre number, 25.4000 for one inch, and would be read back as 25.4 inches.
  if (!Inches()) {
    offset = Stored(o);
    height = Stored(h);
  }
  if (LavParam* p = cut.FindParam("HBOUND")) p->value = h;
  // Side 1 works at the far end (1/1) with angle 0, the other sides at the start (0/1) with angle
  // 180.
  if (cut.sideCode == 1) {
    SetFraction(cut.position.start, 1, 1);
    SetAlphaLav(cut, 0);
  } else {
    SetFraction(cut.position.start, 0, 1);
    SetAlphaLav(cut, 180);
  }
  // The reversed bit is in neither mask, so the choice made in ReverseBlade survives the build.
  cut.cutFlags = (cut.cutFlags | kEndFlags) & ~(CUT_CUTOFF_MARK | kCornerBits);
  cut.bladeArrowCode = cpdata ? cpdata->BladeExecDirection : 1;
  cut.alpha = doc.m_head.angle1;
  cut.beta = doc.m_head.angle2;
  cut.bladeMargin = 3;
  cut.SaveDefaultValues();
  cut.EvaluateLav(0);
  doc.Present(document::Presentation::ShowObject, &cut);
  nextEnabled = false;
  finishEnabled = true;
  createEnabled = true;
}

Leave VerticalEndPage::Next() {
  Build();
  return Leave::Stay;
}

Leave VerticalEndPage::Finish() {
  // Built again so that a height or offset typed after the last Next is in the cut that is
  // committed.
  Build();
  return Leave::Go;
}

// The reference points enter the bar before the slots that use them. Each release passes ownership
// to the bar's raw pointers, so the page must not delete them afterwards; clearing the lists then
// drops only empty holders.
void VerticalEndPage::BeforeCommit() {
  QBar& bar = *Doc().m_currentBar;
  for (auto& o : slotObjects_) bar.objects.push_back(o.release());
  slotObjects_.clear();
  for (auto& slot : slots_) {
    QCut* added = slot.release();
    bar.AddCut(added);
    Doc().Present(document::Presentation::ShowObject, added);
  }
  slots_.clear();
}

std::unique_ptr<QCut> VerticalEndPage::Slot(double x, double w, double alpha, double second, double diameter) const {
  CCAMDoc& doc = Doc();
  auto slot = std::make_unique<QCut>(doc.m_currentBar, StandardLavPath(doc, 3));
  slot->position.start.offset = x;
  slot->position.mode = 0;
  // On side 1 the fraction 1/1 makes x count from the far end, where Build places the blade cut
  // too.
  if (doc.m_currentBar->defaultSide == 1) {
    slot->position.start.numerator = 1;
    slot->position.start.denominator = 1;
  }
  slot->offsetW.offset = w;
  slot->sectionRepeat.mode = 0;
  slot->sideCode = 0;
  slot->alpha = alpha;
  slot->beta = 0;
  slot->UpdateAxisDirections(false);
  // The three values are written by position, so a macro with fewer than three parameters is left
  // as it came.
  if (slot->Lav.params && slot->Lav.paramCount >= 3) {
    auto& p = *slot->Lav.params;
    p[0].type = 0, p[0].value = 0;
    p[1].type = 1, p[1].value = second;
    p[2].type = 1, p[2].value = diameter;
  }
  return slot;
}

void VerticalEndPage::CreateSlots() {
  // Cleared before the mill is looked up, so when no tool matches, the old slots are gone too.
  slots_.clear();
  slotObjects_.clear();
  CCAMDoc& doc = Doc();
  const QUtensile* tool = nullptr;
  if (mill >= 0 && mill < static_cast<int>(mills.size()))
    for (const auto& t : doc.m_tools)
      if (t->name == mills[mill]) {
        tool = t.get();
        break;
      }
  if (!tool) return;
  QBar& bar = *doc.m_currentBar;
  // Remembers how many objects the bar holds, so that those added while the slots are made can be
  // told apart below.
  const size_t objects = bar.objects.size();
  const double d = tool->sectionCount > 0 ? tool->diameters[0] : 0;
  const double hh = Typed(height), of = Typed(offset);
  const double a2 = doc.m_head.angle2;
  const double c = std::cos((a2 - 90) * kRad), t = std::tan((a2 - 90) * kRad);
  const double w = bar.W(), hp = bar.H();
  // The mill's axis height, half a diameter above the cut: with H 100, height 30 and diameter 20
  // it is 80, and the mill's lower edge lies at 70, the level the blade reaches.
  const double z0 = hp - hh + d / 2;
  const bool rearSide = bar.defaultSide == 2;
  // How far the tilted blade moves along the bar over its width. With angle2 60, W 50 and offset
  // 20 the lean is 28.87 and the offset along the bar 23.09; on the rear side k is then 51.96 and
  // e 23.09. The front side swaps them.
  const double lean = std::fabs(t) * w;
  const double k = of / std::fabs(c) + ((rearSide ? a2 > 0 : a2 < 0) ? lean : 0);
  const double e = of / std::fabs(c) + ((rearSide ? a2 < 0 : a2 > 0) ? lean : 0);
  const double sign = rearSide ? 0.5 : -0.5;
  struct Row {
    double x, w, alpha, second;
  };
  // One slot at W 0 with head angle 180, one at full W with angle 0. For k 20 and diameter 10 on
  // the front side, x is -7.5 and the length parameter 25.
  for (const Row& r : {Row{sign * (k - d / 2), 0, 180, k + d / 2}, Row{sign * (e - d / 2), w, 0, e + d / 2}}) {
    auto slot = Slot(r.x, r.w, r.alpha, r.second, d);
    slot->offsetH.offset = z0;
    slot->depthRepeat.Reset();
    SetDepthLevels(slot->depthRepeat, 3.0, 2, -5.0);
    slot->clearance = 10.0;
    slot->toolCount = 1;
    slot->tools[0].name = tool->name;
    slot->tools[0].diameter = d;
    slot->tools[0].length = tool->sectionCount > 0 ? tool->lengths[0] : 0;
    slot->tools[0].onHolder = tool->angleHead != "None" ? 1 : 0;
    slot->SaveDefaultValues();
    slot->EvaluateLav(0);
    slots_.push_back(std::move(slot));
  }
  // Objects the slots added to the bar move into this page's ownership and leave the bar's list,
  // so they are not owned twice and an abandoned page leaves the bar unchanged.
  for (size_t i = objects; i < bar.objects.size(); ++i) slotObjects_.emplace_back(bar.objects[i]);
  bar.objects.resize(objects);
  doc.UpdateAllViewsEx(nullptr, 3);
  createEnabled = false;
  resetEnabled = true;
}

}  // namespace wizard
