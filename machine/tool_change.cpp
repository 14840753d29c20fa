/*
 * Gives one chosen tool section to a whole selection of machinings, asking the user where sub-kind
 * or size would change. ApplyCommonTool first runs CommonToolRefusal, whose range checks the later
 * indexing relies on, then filters the selection and hands it to one of three routines by the
 * tool's kind. One Questions object travels through that run, so a yes to all holds for the
 * remaining machinings. Beside this, the code lists the tool sections that fit a machining and
 * turns typed speed texts into stored values or an error key.
 */
#include "machine/tool_change.h"

#include <cmath>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/doc_services.h"
#include "document/piece_order.h"
#include "ldt/qutensile.h"
#include "model/machining_kind.h"
#include "model/qcut_names.h"
#include "model/points.h"
#include "model/qprofile_base.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace machine {

namespace {

constexpr int kYes = 6, kNo = 7, kYesToAll = 106;
constexpr int kHole = 1;

CommonToolDialog& DialogSlot() {
  static CommonToolDialog dialog;
  return dialog;
}

void Tell(const std::string& key) { platform::Ui().MessageBox(GetMessageText(key), "Tornix", platform::MB_OK); }

bool IsProbingKind(int kind) { return kind >= 27 && kind <= 29; }

// The machining's number as the piece shows it: its order number on an ordered piece, else its
// place among the piece's machinings of its class (probings or the others), from 1.
int DisplayNumber(const QCut& cut) {
  const QBar* bar = cut.bar;
  if (!bar) return 0;
  if (document::IsOrdered(*bar)) return document::OrderNumber(cut);
  int n = 0;
  for (const QCut* c : bar->cuts) {
    // Probings and the others count separately: for hole, probing, hole the last gets 2 and the
    // probing 1. A machining without a piece, or not in its list, gets 0.
    if (IsProbingKind(c->Lav.kind) != IsProbingKind(cut.Lav.kind)) continue;
    ++n;
    if (c == &cut) return n;
  }
  return 0;
}

// The label of the size question: the order number on an ordered piece, else the place among
// the machinings that are not probings.
std::string SizeLabel(const QCut& cut) {
  const QBar* bar = cut.bar;
  if (bar && document::IsOrdered(*bar)) return platform::Format("##  %d  ##:", document::OrderNumber(cut));
  int before = 0;
  if (bar)
    for (const QCut* c : bar->cuts) {
      if (c == &cut) break;
      if (!IsProbingKind(c->Lav.kind)) ++before;
    }
  return platform::Format("#%d:", before + 1);
}

std::string CrLf(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// One run of questions: an answer for all is kept until the run ends.
class Questions {
 public:
  explicit Questions(CCAMDoc& doc) : doc_(doc) {}
  // The sub-kind question; false when this machining stays as it is. `proposed` gets the
  // sub-kind to store when the question was taken.
  bool SubKind(const QCut& cut, int toolKind, std::optional<uint8_t>& proposed) {
    // The new sub-kind is only proposed here; the caller stores it once its size question, if it
    // has one, has passed too, so a No there leaves the machining untouched.
    proposed.reset();
    const uint8_t fresh = SubKindOfToolKind(toolKind);
    if (!subKindAll_) {
      const std::string text =
          platform::Format("%s: #%d %s\n%s %s\n%s", GetMessageText("IDS_LAVORAZIONE").c_str(), DisplayNumber(cut),
                           GetKindName(cut, cut.subKind).c_str(),
                           GetMessageText("IDS_ASSIGN_TOOL_AND_MACHINING_TYPE").c_str(),
                           GetKindName(cut, fresh).c_str(), GetMessageText("IDS_CNF_CONTINUE").c_str());
      const int answer = Ask(CrLf(text));
      if (answer == kNo) return false;
      if (answer == kYesToAll) subKindAll_ = true;
    }
    proposed = fresh;
    return true;
  }
  // The size question; false when this machining stays as it is.
  bool Size(const QCut& cut) {
    if (sizeAll_) return true;
    const int answer = Ask(GetMessageText("IDS_MODIFICA_DIAM_LAVORAZIONE") + SizeLabel(cut) + cut.GetCaption(1));
    if (answer == kNo) return false;
    if (answer == kYesToAll) sizeAll_ = true;
    return true;
  }

 private:
  int Ask(const std::string& text) {
    // Without services nobody can be asked and the answer is yes.
    return doc_.services ? doc_.services->ShowYtaMessageBox(text) : kYes;
  }
  CCAMDoc& doc_;
  bool subKindAll_ = false, sizeAll_ = false;
};

std::vector<QCut*> Cuts(const std::vector<CyberSpace*>& selection) {
  std::vector<QCut*> cuts;
  for (CyberSpace* o : selection)
    if (o && o->GetType() == OT_QCUT) cuts.push_back(static_cast<QCut*>(o));
  return cuts;
}

// An empty list passes, so a selection without machinings is not refused; the run then changes no
// machining.
bool AllHoles(const std::vector<QCut*>& cuts) {
  for (const QCut* c : cuts)
    if (c->Lav.kind != kHole) return false;
  return true;
}

// The size values of the standard macros, by their parameter order: a hole's diameter is its
// first parameter, a slot's width its third, a pocket's and an arc's radius their fourth.
double* SizeParam(QCut& cut, int index) {
  // Null when the machining has too few parameters; Value reads that as 0 and SetSize leaves the
  // machining as it is.
  if (!cut.Lav.params || index >= cut.Lav.paramCount) return nullptr;
  return &(*cut.Lav.params)[index].value;
}
double* HoleDiameterParam(QCut& cut) { return SizeParam(cut, 0); }
double* SlotWidthParam(QCut& cut) { return SizeParam(cut, 2); }
double* RadiusParam(QCut& cut) { return SizeParam(cut, 3); }

double Value(const double* v) { return v ? *v : 0; }

double HoleDiameter(QCut& cut) { return Value(HoleDiameterParam(cut)); }

void SetSize(QCut& cut, double* slot, double value) {
  if (!slot) return;
  *slot = value;
  cut.EvaluateLav(0);
}

void SetHoleDiameter(QCut& cut, double d) { SetSize(cut, HoleDiameterParam(cut), d); }

void DrillOrTap(std::vector<QCut*>& cuts, QUtensile& tool, const CommonToolChoice& choice, Questions& ask) {
  const double d = tool.diameters[choice.section];
  for (QCut* cut : cuts) {
    std::optional<uint8_t> proposed;
    if (ToolKindOfSubKind(cut->subKind) != tool.kind && !ask.SubKind(*cut, tool.kind, proposed)) continue;
    // A tool smaller than the hole shrinks it without asking: 8 on a hole of 10 gives 8.
    if (d >= HoleDiameter(*cut) && !ask.Size(*cut)) continue;
    SetHoleDiameter(*cut, d);
    if (proposed) cut->subKind = *proposed;
    AssignTool(*cut, tool, choice.section, choice.tech);
  }
}

// The same 3, divided or multiplied by 25.4 for the other units; without runtime data unit 0
// applies.
double DefaultChamfer() {
  const int unit = cpdata ? cpdata->Units : 0;
  return unit == 0 ? 3.0 : unit == 1 ? 0.11811023622047101 : 76.19999999999999;
}

void Burr(std::vector<QCut*>& cuts, QUtensile& tool, const CommonToolChoice& choice, Questions& ask) {
  double chamfer = DefaultChamfer();
  const auto typed = platform::Ui().AskRealValue(GetMessageText("IDS_INSERT_CHAMFER_VAL"),
                                                 GetMessageText("IDS_COUNTERSINK"), chamfer);
  if (typed) {
    chamfer = *typed;
    if (chamfer <= 0) Tell("IDS_UNCORRECT_CHAMFER_VAL");
  }
  const double d = tool.diameters[choice.section];
  for (QCut* cut : cuts) {
    std::optional<uint8_t> proposed;
    if (ToolKindOfSubKind(cut->subKind) != tool.kind && !ask.SubKind(*cut, tool.kind, proposed)) continue;
    const double hole = HoleDiameter(*cut);
    if (d > hole) {
      // The countersink starts at the hole's edge.
      cut->depthRepeat.Member(3).offset = -hole / 2;
      // The local hole still holds the former diameter: with 10 and a chamfer of 3 the offsets are
      // -5 and -1. A tool no wider than the hole leaves offsets and size alone.
      cut->depthRepeat.Member(0).offset = chamfer + 1 - hole / 2;
      SetHoleDiameter(*cut, d);
    }
    if (proposed) cut->subKind = *proposed;
    AssignTool(*cut, tool, choice.section, choice.tech);
  }
}

void OtherTool(std::vector<QCut*>& cuts, QUtensile& tool, const CommonToolChoice& choice, Questions& ask) {
  const double d = tool.diameters[choice.section], d0 = tool.diameters[0];
  for (QCut* cut : cuts) {
    std::optional<uint8_t> proposed;
    const int kind = cut->Lav.kind;
    if (kind == kHole && cut->ToolKindDiffers(tool.kind, nullptr) && !ask.SubKind(*cut, tool.kind, proposed)) continue;
    double size = 0;
    switch (kind) {
      case 1: size = HoleDiameter(*cut); break;
      case 3: size = Value(SlotWidthParam(*cut)); break;
      // The radius is doubled for comparing with the tool's diameter and halved again on adapting:
      // a radius of 6 counts as 12, and a first section of 16 writes 8.
      case 2: size = 2 * Value(RadiusParam(*cut)); break;
      case 0: size = cut->Lav.maxDrill; break;
      default: break;
    }
    // Kinds without a size above count as 0, so a tool of positive diameter brings the question; a
    // blade never does.
    if (!cut->IsBlade() && size < d && !ask.Size(*cut)) continue;
    if (proposed) cut->subKind = *proposed;
    AssignToolPartial(*cut, tool, choice.section, choice.tech);
    if (!choice.adaptSize) continue;
    switch (kind) {
      case 1: SetHoleDiameter(*cut, d0); break;
      case 3: SetSize(*cut, SlotWidthParam(*cut), d0); break;
      case 2: SetSize(*cut, RadiusParam(*cut), d0 / 2); break;
      case 31: SetSize(*cut, RadiusParam(*cut), d0); break;
      default:
        // No size parameter is known for these kinds, so the user is told after the tool was
        // assigned with the size unchanged.
        if (kind != 0 && !cut->IsBlade()) Tell("IDS_WARNING_DIM_LAV");
        break;
    }
  }
}

}  // namespace

void SetCommonToolDialog(CommonToolDialog dialog) { DialogSlot() = std::move(dialog); }
const CommonToolDialog& GetCommonToolDialog() { return DialogSlot(); }

std::vector<ToolSectionRow> CompatibleToolSections(CCAMDoc& doc, int family, double maxDiameter, double angle1,
                                                   double angle2) {
  // Rows are positions in doc.m_tools and in a tool's sections, so they hold only while that list
  // stays unchanged.
  std::vector<ToolSectionRow> rows;
  UpdateToolUseCounts(doc.m_tools, doc.m_currentBar);
  const double profileAngle = doc.m_currentBar && doc.m_currentBar->profile ? doc.m_currentBar->profile->rotationValue : 0;
  // The first angle is taken relative to the profile's rotation, the second as given; both go on
  // as truncated thousandths, 45.5 becoming 45500.
  const int angle1000 = static_cast<int>(NormalizeAngleMinus90(angle1 - profileAngle) * 1000);
  const int second1000 = static_cast<int>(angle2 * 1000);
  for (size_t i = 0; i < doc.m_tools.size(); ++i) {
    const QUtensile& t = *doc.m_tools[i];
    // Family 3 sees only tools of kind 3 and other families never do; kind 5 fits none.
    if (t.kind == 5 || (family == 3) != (t.kind == 3)) continue;
    for (int j = 0; j < t.sectionCount && j < QUtensile::kMaxSections; ++j) {
      if (t.sectionKinds[j] != QUtensile::kCutting) continue;
      const double d = t.diameters[j];
      // Kinds 1 and 4 must match the wanted diameter: 8.0005 fits 8, 8.01 does not.
      if ((t.kind == 1 || t.kind == 4) && std::fabs(d - maxDiameter) > 0.001) continue;
      if (d < 0.1) continue;
      if (t.CheckWithToolLibrary(angle1000, second1000, family == 3 ? 7 : 1, j, 4, maxDiameter) < -9) continue;
      rows.push_back({static_cast<int>(i), j});
    }
  }
  return rows;
}

SpeedValue ParseSpeedText(const std::string& raw, SpeedField field, int vel2Mode) {
  SpeedValue r;
  std::string text = raw;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  // An empty field is no error: it stores -1 for a frequency and 0 for the speeds.
  if (text.empty()) {
    r.value = field == SpeedField::Frequency ? -1 : 0;
    return r;
  }
  if (field != SpeedField::Frequency && text.back() == '%') {
    const double n = platform::ParseReal(text);
    if (n < 1 || n > 100) {
      r.errorKey = "IDS_ERR_VEL_PERC";
      return r;
    }
    // Stored negative to tell a percentage from an absolute speed: 75.5% becomes -75.
    r.value = -std::floor(n);
    return r;
  }
  const double v = platform::ParseReal(text);
  switch (field) {
    case SpeedField::Feed:
      // Mode 1 adds 2^30 to the whole part, other modes store tenfold: 12.5 becomes 125. The value
      // is set even with an error, so errorKey must be checked first.
      r.value = vel2Mode == 1 ? static_cast<double>(static_cast<int>(v) + 1073741824) : v * 10;
      if (v < 0) r.errorKey = "IDS_ERR_VEL_RANGE";
      else if (v == 0) r.errorKey = "IDS_ERR_VEL_RANGE";
      return r;
    case SpeedField::Frequency:
      r.value = static_cast<int>(v);
      // A typed fraction of .1 sets the mark: 500.1 gives 500 with it, 500 and 500.2 without.
      r.mark = v == static_cast<int>(v) + 0.1;
      if (v < 0) r.errorKey = "IDS_ERR_FREQ_RANGE";
      return r;
    default:
      r.value = static_cast<int>(v);
      // The fraction is cut before the test, so 0.5 is refused as zero.
      if (v < 0 || r.value == 0) r.errorKey = "IDS_ERR_VEL_RANGE";
      return r;
  }
}

std::string CommonToolRefusal(const CCAMDoc& doc, const std::vector<CyberSpace*>& selection,
                              const CommonToolChoice& choice) {
  // Has to come first, because the tool number indexes m_tools right below and the section indexes
  // the diameters later.
  if (choice.tool < 0 || static_cast<size_t>(choice.tool) >= doc.m_tools.size() || choice.section < 0 ||
      choice.section >= QUtensile::kMaxSections)
    return "IDS_ERR_SELECT_TOOL";
  const int kind = doc.m_tools[choice.tool]->kind;
  // These tools go on to write the first parameter as a hole diameter, so other machinings must
  // not reach them.
  if ((kind == 1 || kind == 4) && !AllHoles(Cuts(selection))) return "IDS_FOR_DRILL_TOOL_MUSTBE_HOLES";
  if (kind == 2 && !AllHoles(Cuts(selection))) return "IDS_ERR_SVASATORE";
  return {};
}

bool ApplyCommonTool(CCAMDoc& doc, const std::vector<CyberSpace*>& selection, const CommonToolChoice& choice) {
  if (const std::string refusal = CommonToolRefusal(doc, selection, choice); !refusal.empty()) {
    Tell(refusal.c_str());
    return false;
  }
  QUtensile& tool = *doc.m_tools[choice.tool];
  std::vector<QCut*> cuts = Cuts(selection);
  Questions ask(doc);
  if (tool.kind == 1 || tool.kind == 4)
    DrillOrTap(cuts, tool, choice, ask);
  else if (tool.kind == 2)
    Burr(cuts, tool, choice, ask);
  else
    OtherTool(cuts, tool, choice, ask);
  // True means the run took place, even when the user declined every machining.
  return true;
}

}  // namespace machine
