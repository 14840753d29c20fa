/*
 * Moves values between the cut being defined and the fields of the wizard's pages: tools, order
 * and speeds, macro parameters, offsets, X or Y repetition, and depth. Load fills a page from the
 * sheet's cut; Next checks the fields, stores them and answers whether the sheet may go on. The
 * offset, position and depth pages redraw the cut and use `confirmed` to stay once after a change,
 * so the user sees the result first. The order numbers and tools chosen last outlive a page in
 * function statics. Tool diameters and length parameters are held in millimetres and converted for
 * display.
 */
#include "wizard/wizard_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/doc_angles.h"
#include "document/piece_order.h"
#include "ldt/qutensile.h"
#include "model/machining_kind.h"
#include "model/qcut_names.h"
#include "model/points.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "model/qprofile_base.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "wizard/cut_wizard.h"
#include "wizard/wizard_defaults.h"
#include "wizard/z_table_rule.h"

namespace wizard {

namespace {

constexpr double kMmToInch = 0.039370078740157;
// A marker bit added to a feed that counts per minute. It lies above the numbers ParseSpeed
// accepts, so a typed value cannot set it by itself.
constexpr int kFeedPerMinute = 0x40000000;
constexpr double kSameDiameter = 0.0001;

bool Inches() { return cpdata && cpdata->Units != 0; }

void Warn(std::string_view key) {
  platform::Ui().MessageBox(GetMessageText(key), GetMessageText("IDS_NUOVA_LAVORAZIONE"), platform::MB_ICONWARNING);
}

std::string Number(double v) { return platform::FormatGeneral(v, 15); }

// A message text with its "%s" places filled in order (the texts come from the message files).
std::string Fill(std::string format, const std::vector<std::string>& values) {
  size_t from = 0;
  for (const std::string& v : values) {
    const size_t at = format.find("%s", from);
    if (at == std::string::npos) break;
    format.replace(at, 2, v);
    // The search goes on behind the inserted value, so a tool name that itself contains "%s" is
    // not filled again.
    from = at + v.size();
  }
  return format;
}

// The value cut to 4 decimals, as plain numbers are shown.
double CutTo4(double v) {
  // The 0.01 is added after scaling, against binary rounding: a product of 2999.9999999 still
  // gives 0.3, while 1.23456 gives 1.2345 because the rest is cut, not rounded.
  return std::trunc(v * 10000 + (v < 0 ? -0.01 : 0.01)) / 10000;
}

// "N%" (1..100) or a positive whole number; 0 for an empty text. False on a refused text, after
// its message.
bool ParseSpeed(const std::string& input, int32_t& out) {
  const std::string text(platform::Trim(input));
  if (text.empty()) {
    out = 0;
    return true;
  }
  double v = 0;
  if (text.back() == '%') {
    if (!platform::ParseWholeReal(text.substr(0, text.size() - 1), v) || v < 1 || v > 100) {
      Warn("IDS_ERR_VEL_PERC");
      return false;
    }
    // Percentages are kept as negative numbers: "80%" becomes -80, and SpeedText turns it back. A
    // fraction is cut off.
    out = -static_cast<int32_t>(v);
    return true;
  }
  // The upper limit keeps the per-minute marker bit free.
  if (!platform::ParseWholeReal(text, v) || v <= 0 || v >= kFeedPerMinute) {
    Warn("IDS_ERR_VEL_RANGE");
    return false;
  }
  out = static_cast<int32_t>(v);
  return true;
}

std::string SpeedText(int32_t v) {
  if (v == 0) return {};
  return v < 0 ? std::to_string(-v) + "%" : std::to_string(v);
}

// The group and priority typed last, for the fields' "last" words and buttons.
struct LastOrder {
  int group = 0, priority = 0;
};
LastOrder& LastTyped() {
  // One record for the whole run of the program, shared by the pages of successive machinings.
  static LastOrder last;
  return last;
}

// Compares with the word in the user's language, ignoring case and surrounding blanks.
bool SameWord(const std::string& text, const char* key) {
  return platform::EqualsNoCase(platform::Trim(text), GetMessageText(key));
}

// The tools chosen last: a new machining starts with them.
struct ChosenTools {
  bool set = false;
  bool noTool = false;
  std::vector<std::pair<std::string, int>> entries;  // name, diameter index
};
ChosenTools& LastChosen() {
  static ChosenTools chosen;
  return chosen;
}

}  // namespace

// ---- Page ---------------------------------------------------------------------------------

QCut& Page::Cut() const { return sheet_.Cut(); }
CCAMDoc& Page::Doc() const { return sheet_.Doc(); }
std::string Page::Title() const { return GetKindName(Cut()); }

// ---- tool, order and speeds -------------------------------------------------------------------

std::string ToolRow::DiameterText() const {
  // Inches keep four decimals and millimetres two: 12.7 is shown as 0.5 or as 12.7.
  return Inches() ? Number(std::round(diameter * kMmToInch * 10000) / 10000) : Number(std::round(diameter * 100) / 100);
}

std::string DrillDefPage::Title() const {
  // A drilling is titled by its sub-kind's name, not by the macro it was made from.
  const std::string kind = GetKindName(Cut());
  return kind.empty() ? GetMessageText("IDS_UTENSILE") : kind + " - " + GetMessageText("IDS_UTENSILE");
}

namespace {
// Whether a tool diameter meets the machining's required diameter: positive the largest allowed,
// negative the exact one, 0 any.
bool MeetsRequirement(double diameter, double required) {
  // With the tolerance of 0.0001, a requirement of 12 takes 10 and 12 but not 12.5, and -12 takes
  // 12 only.
  if (required > 0) return diameter <= required + kSameDiameter;
  if (required < 0) return std::fabs(diameter + required) <= kSameDiameter;
  return true;
}
}  // namespace

// Builds one row for each cutting section of a named tool, so a tool with several diameters
// appears several times. The rows refer to tools by their place in the document's list and must be
// filled again when that list changes.
void DrillDefPage::FillTools() {
  rows.clear();
  const QCut& cut = Cut();
  // The counts are refreshed first because each row copies its tool's count.
  UpdateToolUseCounts(Doc().m_tools, Doc().m_currentBar);
  for (size_t t = 0; t < Doc().m_tools.size(); ++t) {
    const QUtensile& tool = *Doc().m_tools[t];
    if (tool.name.empty()) {
      // A nameless entry in the tool list gives no row but switches the page to "no tool", also
      // over what Load has just read.
      noTool = true;
      continue;
    }
    for (int i = 0; i < tool.sectionCount; ++i) {
      if (tool.sectionKinds[i] != QUtensile::kCutting) continue;
      ToolRow row{tool.name, tool.diameters[i], static_cast<int>(t), i, true, tool.useCount};
      // A tool without a diameter cannot cut anything; a drilling's sub-kind asks for its tool kind.
      row.suitable = row.diameter > 0 && (cut.subKind ? tool.kind == ToolKindOfSubKind(cut.subKind)
                                                      : MeetsRequirement(row.diameter, cut.Lav.maxDrill));
      if (filter && !row.suitable) continue;
      rows.push_back(row);
    }
  }
}

void DrillDefPage::Load() {
  const QCut& cut = Cut();
  std::vector<std::pair<std::string, int>> wanted;
  // The cut's own tools count when it has some or is being edited; a new cut without tools starts
  // from the last choice, if there was one.
  if (cut.toolCount > 0 || sheet_.Editing() || !LastChosen().set) {
    noTool = cut.noToolFlag != 0;
    for (int i = 0; i < cut.toolCount && i < 8; ++i) wanted.emplace_back(cut.tools[i].name, cut.tools[i].index);
  } else {
    noTool = LastChosen().noTool;
    wanted = LastChosen().entries;
  }
  // The rows must exist before the wanted tools can be matched with them by name and diameter
  // index. A tool hidden by the filter finds no row and is not selected.
  FillTools();
  selected.clear();
  for (const auto& [name, index] : wanted)
    for (size_t r = 0; r < rows.size(); ++r)
      if (rows[r].name == name && rows[r].diameterIndex == index) selected.push_back(static_cast<int>(r));
  // Only a new machining falls back to the first row; an edited one whose tools are gone shows
  // none selected, so the loss can be seen.
  if (selected.empty() && !sheet_.Editing() && !rows.empty()) selected.push_back(0);
  const int g = document::GroupNumber(cut), p = document::OrderNumber(cut);
  group = g ? std::to_string(g) : std::string();
  priority = p ? std::to_string(p) : std::string();
  rotation = SpeedText(cut.speedRot);
  plunge = SpeedText(cut.speedSfond);
  // The sign and the marker bit tell the three kinds of feed apart: -80 is shown as "80%", a
  // marked value without its marker, and 15 as 1.5 because feeds per revolution are stored times
  // ten.
  const double f = cut.speedAsp;
  if (std::fabs(f) < 0.0001) feed.clear();
  else if (f < 0) feed = std::to_string(static_cast<int>(-f)) + "%";
  else if (static_cast<int32_t>(f) & kFeedPerMinute) feed = std::to_string(static_cast<int32_t>(f) & ~kFeedPerMinute);
  else feed = Number(std::round(f / 10 * 1000) / 1000);
  // The value -1 means nothing was typed; the flag is shown as a ".1" behind the number, as
  // CheckSpeeds reads it.
  coolant = cut.freqRefr == -1 ? std::string() : std::to_string(cut.freqRefr) + (cut.freqRefrFlag ? ".1" : "");
  forced = ForcedEnabled() ? cut.separationOrder : 0;
  // A stored code the machine no longer allows is reported and dropped, rather than shown as a
  // choice its list does not have.
  if (forced == 2 && !(cpdata && cpdata->MachineDescription.EnableBeforeSeparationCut)) {
    platform::Ui().MessageBox(GetMessageText("IDS_FUNZIONE_PRIMA_TAGLI_SEP_NON_ABILITATA"), "", platform::MB_ICONWARNING);
    forced = 0;
  }
  if (forced < 0 || forced > 2) forced = 0;
  stop = StopEnabled() ? cut.machineStopCode : 0;
  // The loaded state is kept so that StoreOptions can tell a support chosen now from one the cut
  // already had.
  support = loadedSupport_ = cut.forcedSide != 0 ? 1 : 0;
}

// The numbers are the codes stored in separationOrder; StoreOptions uses the same list to decide
// which codes may be stored.
std::vector<DrillDefPage::Choice> DrillDefPage::ForcedChoices() const {
  std::vector<Choice> choices{{0, "IDS_NESSUNA_FORZATURA"}, {1, "IDS_ESEGUI_DOPO"}};
  if (cpdata && cpdata->MachineDescription.EnableBeforeSeparationCut) choices.push_back({2, "IDS_ESEGUI_PRIMA"});
  return choices;
}

std::vector<DrillDefPage::Choice> DrillDefPage::StopChoices() const {
  std::vector<Choice> choices{{0, "IDS_NESSUNO_STOP"}, {1, "IDS_STOP_PRIMA"}, {3, "IDS_STOP_DOPO"}};
  if (cpdata && cpdata->StopFuoriIngombro) {
    choices.push_back({2, "IDS_STOP_PRIMA_FUORI"});
    choices.push_back({4, "IDS_STOP_DOPO_FUORI"});
  }
  return choices;
}

bool DrillDefPage::ForcedEnabled() const {
  if (!cpdata || !cpdata->MachineDescription.EnableAfterSeparationCut || !OrderEnabled()) return false;
  // On machine type 1 the choice is open to blade cuts only.
  return !(Doc().settings.machineType == 1 && !Cut().IsBlade());
}

bool DrillDefPage::StopEnabled() const { return cpdata && cpdata->MachineDescription.EnableStopBeforeOrAfterMachining; }

bool DrillDefPage::SupportShown() const { return cpdata && cpdata->VisualizzaForzaAppoggio; }

bool DrillDefPage::CurrentSupportEnabled() const {
  if (!cpdata || !cpdata->MachineDescription.Enable180 || !cpdata->MachineDescription.EnableForcePieceRotangle)
    return false;
  // The angle is compared exactly, so a head turned by even a fraction of a degree from these
  // positions closes the option.
  const double a = Cut().alpha;
  return a == 0 || a == 180 || a == -180 || a == 360;
}

// Order fields are closed for a piece that is already ordered and for probing.
bool DrillDefPage::OrderEnabled() const { return !document::IsOrdered(*Doc().m_currentBar) && !Cut().IsProbing(); }

bool DrillDefPage::UseLast(bool priorityField) {
  if (!OrderEnabled() || Doc().m_currentBar->defaultSide == 3) return false;
  (priorityField ? priority : group) = GetMessageText("IDS_LAST");
  // The button only writes the word into the field; ResolveWords then treats it as if it had been
  // typed. The result is false when there is no last number to give.
  return ResolveWords();
}

bool DrillDefPage::UseNext(bool priorityField) {
  if (!OrderEnabled() || Doc().m_currentBar->defaultSide == 3) return false;
  (priorityField ? priority : group) = GetMessageText("IDS_NEXT");
  return ResolveWords();
}

// Replaces the words "last" and "next" by numbers. The group is settled first because the next
// priority is looked for inside that group.
bool DrillDefPage::ResolveWords() {
  const auto& cuts = Doc().m_currentBar->cuts;
  LastOrder& last = LastTyped();
  bool ok = true;
  if (SameWord(group, "IDS_LAST")) {
    ok = last.group != 0;
    group = ok ? std::to_string(last.group) : std::string();
  } else if (SameWord(group, "IDS_NEXT")) {
    int highest = 0;
    // The new group is one above the highest in use and stops at 99: with groups 1 and 3 on the
    // piece it is 4.
    for (const QCut* c : cuts) highest = std::max(highest, static_cast<int>(document::GroupNumber(*c)));
    group = std::to_string(std::min(highest + 1, 99));
    // A new group has no last priority yet, so "last" in the priority field is refused until one
    // is typed.
    last.priority = 0;
  }
  if (SameWord(priority, "IDS_LAST")) {
    ok = ok && last.priority != 0;
    priority = last.priority ? std::to_string(last.priority) : std::string();
  } else if (SameWord(priority, "IDS_NEXT")) {
    // The next priority within the group typed.
    const int g = std::clamp(platform::ParseInt(group), 0, 99);
    int highest = 0;
    // With priorities 1, 2 and 5 in group 2 the next is 6, gaps not being filled. Without a group
    // the search is skipped and the answer is 1.
    if (g != 0)
      for (const QCut* c : cuts)
        if (document::GroupNumber(*c) == g) highest = std::max(highest, static_cast<int>(document::OrderNumber(*c)));
    priority = std::to_string(std::min(highest + 1, 999));
  }
  return ok;
}

// Turns the two fields into numbers and stores them in the cut. A group outside 0 to 99 is brought
// to the nearest limit, while a priority outside 0 to 999 is refused.
bool DrillDefPage::CheckOrder() {
  if (document::IsOrdered(*Doc().m_currentBar)) return true;
  ResolveWords();
  const int g = std::clamp(platform::ParseInt(group), 0, 99);
  const std::string p(platform::Trim(priority));
  const int pr = p.empty() ? 0 : platform::ParseInt(p);
  // Group and priority go together: both zero or both set. Group 2 without a priority is refused,
  // and so is priority 5 without a group.
  if (pr < 0 || pr > 999 || (pr == 0) != (g == 0)) {
    Warn("IDS_ERR_PRIORITA");
    return false;
  }
  document::SetGroupNumber(Cut(), static_cast<uint16_t>(g));
  document::SetOrderNumber(Cut(), static_cast<uint16_t>(pr));
  // Clearing the order does not erase what "last" offers.
  if (g != 0) LastTyped() = {g, pr};
  return true;
}

void DrillDefPage::StoreOptions() {
  QCut& cut = Cut();
  // Only a value its list offers.
  const auto offered = [](const std::vector<Choice>& choices, int value) {
    return std::any_of(choices.begin(), choices.end(), [value](const Choice& c) { return c.value == value; }) ? value
                                                                                                              : 0;
  };
  // When a list is disabled, the code already in the cut is left alone instead of being reset to
  // 0.
  if (ForcedEnabled()) cut.separationOrder = static_cast<uint8_t>(offered(ForcedChoices(), forced));
  if (StopEnabled()) cut.machineStopCode = static_cast<uint8_t>(offered(StopChoices(), stop));
  // The support at the bar's rotation when the user chose it now; one kept from before stays.
  if (support != loadedSupport_ || support == 0)
    cut.forcedSide = support ? (document::SectionTurn(Doc().m_currentBar) == 180 ? 2 : 1) : 0;
}

// The fields are parsed before the cut is touched, so a refused entry leaves the old speeds as
// they were.
bool DrillDefPage::CheckSpeeds() {
  QCut& cut = Cut();
  int32_t rot = 0, sfond = 0, feedValue = 0;
  if (!ParseSpeed(rotation, rot) || !ParseSpeed(feed, feedValue) || !ParseSpeed(plunge, sfond)) return false;
  // The feed: percentages as typed; per minute with the marker bit when the machining (or the
  // program's setting) counts so, else tenths of hundredths per revolution.
  double storedFeed = feedValue;
  if (feedValue > 0) {
    const double typed = platform::ParseReal(platform::Trim(feed));
    // A cut that already has a positive feed keeps its own way of counting; the program's setting
    // decides for the others.
    const bool perMinute = cut.speedAsp > 0 ? (static_cast<int32_t>(cut.speedAsp) & kFeedPerMinute) != 0
                                            : cpdata && cpdata->Vel2Mode == 1;
    // Per revolution, 1.5 is stored as 15, and Load divides it by ten again. Per minute, the whole
    // number is stored together with the marker bit.
    storedFeed = perMinute ? static_cast<double>(feedValue | kFeedPerMinute) : typed * 10;
  }
  const std::string c(platform::Trim(coolant));
  double freq = -1;
  if (!c.empty() && (!platform::ParseWholeReal(c, freq) || freq < 0)) {
    Warn("IDS_ERR_FREQ_RANGE");
    return false;
  }
  cut.speedRot = rot;
  cut.speedSfond = sfond;
  cut.speedAsp = storedFeed;
  cut.freqRefr = static_cast<int32_t>(freq);
  // The flag stands for a fraction of exactly .1: "3.1" is stored as 3 with the flag, "3" as 3
  // without it. The small tolerance is needed because 0.1 has no exact binary form.
  cut.freqRefrFlag = freq >= 0 && std::fabs(freq - std::trunc(freq) - 0.1) < 1e-9;
  return true;
}

// Checks the selected rows, adapts the cut to them and writes its tool entries. The checks that
// can refuse come before the entries are written, so a refusal leaves the old tools in place.
bool DrillDefPage::CheckTools() {
  QCut& cut = Cut();
  std::vector<ToolRow> chosen;
  // A cut holds eight tools at most, so further selections are dropped, as are indices outside the
  // rows.
  for (int r : selected)
    if (r >= 0 && r < static_cast<int>(rows.size()) && chosen.size() < 8) chosen.push_back(rows[r]);
  // Asked before anything changes, so answering No leaves the cut as it was.
  if (!AcceptKindChange(chosen)) return false;
  // Largest diameter first; tools of equal diameter stay in the order they were selected. The code
  // below relies on this: the front tool decides a drilling's kind and the last one is named in
  // messages.
  std::stable_sort(chosen.begin(), chosen.end(), [](const ToolRow& a, const ToolRow& b) {
    return a.diameter > b.diameter + kSameDiameter;
  });
  if (cut.subKind && !chosen.empty()) {
    // A drilling follows its tool: a tool of another kind makes it a plain macro machining, one
    // of its kind gives it its diameter.
    cut.sideCode = Doc().m_currentBar->defaultSide;
    const QUtensile& tool = *Doc().m_tools[chosen.front().toolIndex];
    if (tool.kind != ToolKindOfSubKind(cut.subKind)) {
      cut.subKind = 0;
    } else {
      cut.Lav.maxDrill = chosen.front().diameter;
      // The first macro parameter is taken as the diameter, so it must follow the tool before the
      // macro is evaluated.
      if (cut.Lav.params && cut.Lav.paramCount > 0) (*cut.Lav.params)[0].value = chosen.front().diameter;
      cut.EvaluateLav(0);
    }
  } else if (!noTool) {
    if (chosen.empty()) {
      Warn("ERR_TOOL_CHOICE");
      return false;
    }
    const double required = cut.Lav.maxDrill;
    // One fitting tool among the chosen is enough; the others may have diameters that do not meet
    // the requirement.
    const auto fits = std::find_if(chosen.begin(), chosen.end(), [&](const ToolRow& r) {
      return r.diameter > 0 && MeetsRequirement(r.diameter, required);
    });
    if (fits == chosen.end()) {
      // After sorting this is the smallest tool, so if even this one has no diameter or is too
      // big, its numbers explain the refusal best.
      const ToolRow& last = chosen.back();
      if (last.diameter <= 0) {
        Warn("ERR_TOOL_DIAM_ZERO");
        return false;
      }
      const char* key = required > 0 ? "ERR_TOOL_DIAM_TOO_BIG1" : "ERR_TOOL_DIAM_NOT_COMPATIB1";
      const std::string text = Fill(GetMessageText(key), {last.name, Number(RoundToUnitPrecision(last.diameter)),
                                                          Number(RoundToUnitPrecision(std::fabs(required))),
                                                          Inches() ? "in" : "mm"});
      platform::Ui().MessageBox(text, GetMessageText("IDS_NUOVA_LAVORAZIONE"), platform::MB_ICONWARNING);
      return false;
    }
  }
  cut.toolCount = static_cast<int32_t>(chosen.size());
  cut.noToolFlag = noTool ? 1 : 0;
  ChosenTools& last = LastChosen();
  // Remembered only once the checks are passed, so a refused selection is not offered to the next
  // machining.
  last = ChosenTools{true, noTool, {}};
  for (const ToolRow& r : chosen) last.entries.emplace_back(r.name, r.diameterIndex);
  // The entries are rewritten up to the eighth, the unused ones as empty, so that a shorter
  // selection leaves no old tool behind.
  for (size_t i = 0; i < 8; ++i) {
    ToolEntry& e = cut.tools[i];
    e = ToolEntry{};
    if (i >= chosen.size()) continue;
    const QUtensile& tool = *Doc().m_tools[chosen[i].toolIndex];
    e.name = tool.name;
    e.length = tool.totalLength;
    e.diameter = chosen[i].diameter;
    e.index = static_cast<int16_t>(chosen[i].diameterIndex);
    e.onHolder = tool.angleHead != "None" ? 1 : 0;
  }
  // Computed last, when the tool entries it may draw on are in place.
  cut.ComputeFootprint(0);
  return true;
}

// Asks before tools of another kind are given to a drilling. Nothing is asked for a macro of
// another kind, without a sub-kind, or when no tool is used. After a Yes, CheckTools drops the
// sub-kind only if the largest tool is the one of another kind.
bool DrillDefPage::AcceptKindChange(const std::vector<ToolRow>& chosen) const {
  const QCut& cut = Cut();
  if (cut.Lav.kind != 1 || !cut.subKind || noTool) return true;
  std::vector<std::string> others;
  for (const ToolRow& r : chosen)
    if (Doc().m_tools[r.toolIndex]->kind != ToolKindOfSubKind(cut.subKind)) others.push_back(r.name);
  if (others.empty()) return true;
  const std::string kind = GetKindName(cut, 0);
  const std::string go = GetMessageText("IDS_CNF_CONTINUE");
  std::string text;
  if (others.size() == 1) {
    text = platform::Format("%s %s\n%s", GetMessageText("IDS_ASSIGN_TOOL_AND_MACHINING_TYPE").c_str(), kind.c_str(),
                            go.c_str());
  } else {
    std::string names;
    for (const std::string& n : others) names += (names.empty() ? "" : "\n") + n;
    text = platform::Format("%s %s\n%s\n%s", GetMessageText("IDS_ASSIGN_TOOLS_AND_MACHINING_TYPE").c_str(),
                            kind.c_str(), names.c_str(), go.c_str());
  }
  return platform::Ui().MessageBox(text, GetMessageText("IDS_NUOVA_LAVORAZIONE"),
                                   platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES;
}

Leave DrillDefPage::Next() {
  // Order, speeds and options are stored before the tools are checked, so they stay in the cut
  // even when the tool choice keeps the page open.
  if (!CheckOrder() || !CheckSpeeds()) return Leave::Stay;
  StoreOptions();
  return CheckTools() ? Leave::Go : Leave::Stay;
}

// ---- machining variables ----------------------------------------------------------------------

std::string VarLavPage::Title() const { return GetKindName(Cut()); }

void VarLavPage::Load() {
  rows.clear();
  const QCut& cut = Cut();
  if (!cut.Lav.params) return;
  // Parameters without a description are not offered, so a row's number can differ from its
  // parameter's; the row keeps the parameter's index for that reason.
  for (int i = 0; i < cut.Lav.paramCount && i < kLavMaxParams; ++i)
    if (!(*cut.Lav.params)[i].description.empty()) rows.push_back({i, (*cut.Lav.params)[i].description.substr(0, 40), RowText(i)});
}

double VarLavPage::OfferedValue(int row) const {
  const LavParam& p = (*Cut().Lav.params)[rows[row].index];
  // Type 1 marks a length, which alone is converted to inches; other values are shown as plain
  // numbers.
  if (p.type == 1) return RoundToUnitPrecision(Inches() ? p.value * kMmToInch : p.value);
  return CutTo4(p.value);
}

std::string VarLavPage::RowText(int index) const {
  const LavParam& p = (*Cut().Lav.params)[index];
  const double shown = p.type == 1 ? RoundToUnitPrecision(Inches() ? p.value * kMmToInch : p.value) : CutTo4(p.value);
  return p.description.substr(0, 40) + "\t" + Number(shown);
}

// Returns false only for a row that does not exist; a cancelled box counts as handled.
bool VarLavPage::Edit(int row) {
  if (row < 0 || row >= static_cast<int>(rows.size())) return false;
  const LavParam& p = (*Cut().Lav.params)[rows[row].index];
  std::string prompt = GetMessageText("IDS_INS_VAR_LDT");
  if (p.type == 1) prompt += std::string(" (") + (Inches() ? "in" : "mm") + ").";
  const auto typed = platform::Ui().AskRealValue(prompt, rows[row].description, OfferedValue(row));
  // A cancelled box keeps the exact value, not the rounded one it offered.
  if (typed) SetValue(row, *typed);
  return true;
}

void VarLavPage::SetValue(int row, double typed) {
  LavParam& p = (*Cut().Lav.params)[rows[row].index];
  // The way back from the display: 0.5 typed in inch mode is stored as 12.7.
  p.value = p.type == 1 && Inches() ? typed * 25.4 : typed;
  rows[row].text = RowText(rows[row].index);
}

Leave VarLavPage::Next() {
  QCut& cut = Cut();
  // The values become the macro's defaults for the next machining of it.
  cut.SaveDefaultValues();
  // An error key on the cut after saving the defaults keeps the page open.
  if (!cut.lastErrorKey.empty()) return Leave::Stay;
  cut.UpdateAxisDirections(false);
  return Leave::Go;
}

// ---- offsets ----------------------------------------------------------------------------------

std::string OffsetsPage::Title() const { return GetKindName(Cut()) + " - " + GetMessageText("IDS_QUOTE_WHX"); }

void OffsetsPage::Load() {
  const QCut& cut = Cut();
  w = cut.offsetW.GetText(true);
  h = cut.offsetH.GetText(true);
  // X can be edited here for a single or unset position only; a repeated one shows a word instead
  // and belongs to the position page.
  xEnabled_ = cut.position.mode <= 0;
  x = xEnabled_ ? cut.position.GetVectorText(0) : GetMessageText("IDS_MULTIPLO");
  confirmed = true;
}

namespace {
// A W or H text naming a value-list parameter: an offset in the section takes one value.
bool NamesValueList(const QBar* bar, const std::string& text) {
  const ParamValueText p = ParseParamValueTextDefault(text, 0);
  return bar && p.code >= 0 && bar->params.IsValueListParameter(p.name);
}
}  // namespace

std::vector<std::string> OffsetsPage::XChoices() const {
  // The current text comes first, then the fixed words, then each bar parameter in brackets.
  std::vector<std::string> choices{Cut().position.start.GetText(true), "MIN", "MID", "MAX"};
  if (const QBar* bar = Doc().m_currentBar)
    for (const auto& p : bar->params.Parameters) choices.push_back("[" + p->Name + "]");
  return choices;
}

void OffsetsPage::Apply() {
  QCut& cut = Cut();
  if (cut.position.mode == -1) {
    cut.position.mode = 0;
    cut.sectionRepeat.mode = 0;
  }
  // A text naming a value list is passed over and the offset keeps its value; Next reports such a
  // text before it gets here, Back does not.
  if (!NamesValueList(cut.bar, w)) cut.offsetW.SetFromText(w, false);
  if (!NamesValueList(cut.bar, h)) cut.offsetH.SetFromText(h, false);
  // With a repeated position the field holds a word, not a place, and must not be read back.
  if (cut.position.mode == 0) cut.position.SetVectorFromText(0, x);
  cut.position.Recompute();
  Doc().Present(document::Presentation::ShowObject, &cut);
}

namespace {
// A position measured from `reference` alone: no value, no anchor.
void MeasureFrom(Vector& v, CyberSpace* reference) {
  v.offset = 0;
  v.numerator = 0;
  v.denominator = 1;
  v.flags &= ~((7u << 3) | VEC_UNPOSITIONED);
  // With null the present reference stays. The Ctrl pick relies on this, and whoever wants no
  // reference must clear it first.
  if (reference) v.SetReference(reference);
}

// The L2 notching tools keep their W offset.
bool NotchingTool(const CCAMDoc& doc, const QCut& cut) {
  if (doc.settings.machineType != 1 || !cpdata || !cpdata->MachineDescription.L2NotchingEnable) return false;
  const std::string& list = cpdata->MachineDescription.L2NotchingToolList;
  return !list.empty() && !cut.tools[0].name.empty() && list.find(cut.tools[0].name) != std::string::npos;
}
}  // namespace

void OffsetsPage::PickPoint(double px, double py, double pz, bool ctrl) {
  QCut& cut = Cut();
  QBar* bar = Doc().m_currentBar;
  if (cut.sectionRepeat.mode == -1) {
    cut.sectionRepeat.Reset();
    cut.sectionRepeat.mode = 0;
  }
  // The view's axes differ from the bar's: view Z is the height and negative view Y the width, so
  // a pick at (100, -20, 30) becomes x 100, y 30, z 20.
  auto* point = new QPoint3d(bar, px, pz, -py);
  sheet_.Supply(point);
  const auto anchor = cut.profilePointIndex != 0 && cut.offsetW.reference ? cut.offsetW.reference->NewPnt3d() : nullptr;
  // With Ctrl and an active profile point, the offsets become the distances from that point: a
  // pick at z 50 with the profile point at z 20 gives a W offset of 30. The references stay, so
  // the cut still follows the profile.
  if (ctrl && anchor) {
    MeasureFrom(cut.offsetW, nullptr);
    MeasureFrom(cut.offsetH, nullptr);
    cut.offsetW.offset = point->z - anchor->z;
    cut.offsetH.offset = point->y - anchor->y;
  } else {
    // The offsets are no longer measured from a profile point, so its number is cleared.
    cut.profilePointIndex = 0;
    if (applyW && !NotchingTool(Doc(), cut)) MeasureFrom(cut.offsetW, point);
    if (applyH) MeasureFrom(cut.offsetH, point);
    if (applyX) {
      MeasureFrom(cut.position.start, point);
      // Only the caption is converted; the point itself stays in millimetres.
      const double shown = cpdata && cpdata->Units ? point->x / 25.4 : point->x;
      reference = platform::Format("Ref.: P(x=%.1f)", shown);
    }
  }
  // A new machining on an end of the piece is placed from that end.
  if (applyX && !sheet_.Editing() && (point->x == 0 || point->x == bar->L())) {
    Vector& start = cut.position.start;
    // Cleared here because MeasureFrom with null would keep the picked point as reference. The
    // start then becomes the fraction 0/1 or 1/1, and a cut on the far end follows the bar when
    // its length changes.
    start.SetReference(nullptr);
    MeasureFrom(start, nullptr);
    if (point->x != 0) start.numerator = 1;
  }
  ShowChanged();
}

// Finds which of the profile's eight points lies within 0.1 of the pick and measures W and H from
// it, whatever the W and H switches say. Without a match it returns false and changes nothing.
bool OffsetsPage::PickProfilePoint(double, double py, double pz) {
  QCut& cut = Cut();
  const QBar* bar = Doc().m_currentBar;
  if (!bar || !bar->profile) return false;
  const auto near = [&](int k) {
    const QPoint3d* p = bar->profile->GetReferencePoint(k);
    return p && std::hypot(pz - p->y, -py - p->z) < 0.1;
  };
  // Points 1, 4, 5 and 8 give way to their partners 2, 3, 6 and 7 where both lie.
  static constexpr int kPartner[9] = {0, 2, 0, 0, 3, 6, 0, 0, 7};
  int found = 0;
  // The lowest number wins unless its partner lies there too: where 1 and 2 coincide, 1 is met
  // first and 2 is taken.
  for (int k = 1; k <= 8 && !found; ++k)
    if (near(k)) found = kPartner[k] && near(kPartner[k]) ? kPartner[k] : k;
  if (!found) return false;
  QPoint3d* point = bar->profile->GetReferencePoint(found);
  cut.profilePointIndex = static_cast<uint8_t>(found);
  MeasureFrom(cut.offsetW, point);
  MeasureFrom(cut.offsetH, point);
  ShowChanged();
  return true;
}

namespace {
// The members of a position that a copy takes over: reference, value, fraction and flags.
void CopyPlace(Vector& to, const Vector& from) {
  to.SetReference(from.reference);
  to.offset = from.offset;
  to.numerator = from.numerator;
  to.denominator = from.denominator;
  to.paramId = from.paramId;
  to.flags = from.flags;
}

// The question about a guide: "text #n, name ?" for a named one, else "text #n ?".
}  // namespace

bool AskAboutGuide(const char* key, const QRLine& guide) {
  const std::string text = GetMessageText(key);
  const std::string question =
      guide.IsNamedLine() ? platform::Format("%s #%d, %s ?", text.c_str(), guide.GetSequenceNumber(), guide.name.c_str())
                          : platform::Format("%s #%d ?", text.c_str(), guide.GetSequenceNumber());
  return platform::Ui().MessageBox(question, "Tornix", platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES;
}

bool OffsetsPage::CopyPosition(const QCut& source) {
  QCut& cut = Cut();
  // The machining being edited and its own draft are no sources, as copying would bring nothing
  // new.
  if (&source == sheet_.Original() || &source == &cut) return false;
  if (platform::Ui().MessageBox(GetMessageText("IDS_COPY_POSITION"), "Tornix",
                                platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
    return false;
  cut.profilePointIndex = source.profilePointIndex;
  if (applyW) CopyPlace(cut.offsetW, source.offsetW);
  if (applyH) CopyPlace(cut.offsetH, source.offsetH);
  if (applyX) {
    CopyPlace(cut.position.start, source.position.start);
    CopyPlace(cut.position.endV, source.position.endV);
    cut.position.countV.offset = source.position.countV.offset;
    cut.position.countV.flags = source.position.countV.flags;
    cut.position.stepV.offset = source.position.stepV.offset;
    cut.position.stepV.flags = source.position.stepV.flags;
  }
  ShowChanged();
  return true;
}

// A guide of kind 1 serves as reference for W and H, one of kind 2 for X. Returns false when
// nothing is taken over, be it a wrong kind, a No, or a guide already in use.
bool OffsetsPage::PickGuide(QRLine& guide, bool ctrl) {
  QCut& cut = Cut();
  if (guide.kind == 1) {
    // Asking again about a guide the offsets already refer to would reset their values for
    // nothing.
    const bool both = cut.offsetW.reference == &guide && cut.offsetH.reference == &guide;
    if (both || (applyW && cut.offsetW.reference == &guide) || (applyH && cut.offsetH.reference == &guide)) return false;
    if (!AskAboutGuide("IDS_CONFIRM_CUT_RIF_LLINE", guide)) return false;
    if (cut.sectionRepeat.mode == -1) {
      cut.sectionRepeat.Reset();
      cut.sectionRepeat.mode = 0;
    }
    cut.profilePointIndex = 0;
    if (applyW) MeasureFrom(cut.offsetW, &guide);
    if (applyH) MeasureFrom(cut.offsetH, &guide);
  } else if (guide.kind == 2 && applyX) {
    if (!AskAboutGuide("IDS_CONFIRM_CUT_RIF_VLINE", guide)) return false;
    Vector& start = cut.position.start;
    if (ctrl) {
      // The machining stays where it is, now measured from the guide.
      const auto base = cut.NewBasePnt3d();
      const auto at = guide.NewPnt3d();
      // Base and guide are both located before the reference changes, since the base depends on
      // it. With the base at 500 and the guide at 200 the offset becomes 300.
      start.SetReference(&guide);
      if (base && at) start.offset = base->x - at->x;
    } else {
      // Without Ctrl the offset value is kept and counts from the guide, so the cut moves with the
      // change.
      start.SetReference(&guide);
      start.numerator = 0;
    }
    start.denominator = 1;
    guide.Mark();
    reference = platform::Format("%s #%d", GetMessageText("IDS_X_DA_GUIDA_CORTO").c_str(), guide.GetSequenceNumber());
  } else {
    return false;
  }
  ShowChanged();
  return true;
}

// Brings the fields in line with a cut changed by a pick and withdraws the confirmation, so the
// next Next shows the result before one more leaves the page.
void OffsetsPage::ShowChanged() {
  QCut& cut = Cut();
  w = cut.offsetW.GetText(true);
  h = cut.offsetH.GetText(true);
  if (xEnabled_) x = cut.position.GetVectorText(0);
  confirmed = false;
  cut.position.Recompute();
  Doc().Present(document::Presentation::ShowObject, &cut);
}

Leave OffsetsPage::Next() {
  const bool listW = NamesValueList(Cut().bar, w), listH = NamesValueList(Cut().bar, h);
  // Both fields are reported before the page stays, so the user can correct them together.
  if (listW) Warn("IDS_W_DO_NOT_SUPPORT_VALUES_LIST_PARAM");
  if (listH) Warn("IDS_H_DO_NOT_SUPPORT_VALUES_LIST_PARAM");
  if (listW || listH) return Leave::Stay;
  Apply();
  if (confirmed) return Leave::Go;
  // Load reads the texts back as the cut understood them and sets the confirmation, which lets the
  // next call go on.
  Load();
  return Leave::Stay;
}

Leave OffsetsPage::Back() {
  // Going back keeps what was typed, without asking for a second press.
  Apply();
  return Leave::Go;
}

// ---- X and Y positions ------------------------------------------------------------------------

MultiVector& PositionPage::Repetition() const { return alongX_ ? Cut().position : Cut().sectionRepeat; }

std::string PositionPage::Title() const { return GetMessageText(alongX_ ? "IDS_QUOTA_X" : "IDS_QUOTA_Y"); }

// The modes on the page decide which fields count: 1, 4 and 5 use step and end, 2 uses count and
// end, 3 uses step and count, and 6 needs none of the three. Load and Store both rely on these
// tests, so `fields` must hold the mode before they are called.
bool PositionPage::StepEnabled() const {
  return fields.multiple && (fields.mode == 1 || fields.mode == 3 || fields.mode == 4 || fields.mode == 5);
}
bool PositionPage::CountEnabled() const { return fields.multiple && (fields.mode == 2 || fields.mode == 3); }
bool PositionPage::EndEnabled() const { return fields.multiple && fields.mode != 3 && fields.mode != 6; }

void PositionPage::Load() {
  const MultiVector& r = Repetition();
  int shown = r.mode;
  // Modes 4 and 5 exist on the page only; the cut stores them as mode 1 with a flag for the
  // smallest or the largest step.
  if (r.mode == 1) shown = (r.stepV.flags & MV_STEP_MAX) ? 5 : (r.stepV.flags & MV_STEP_MIN) ? 4 : 1;
  else if (r.mode == 4 || r.mode == 5) shown = -1;
  fields = RepetitionFields{};
  fields.multiple = shown > 0;
  fields.mode = fields.multiple ? shown : 0;
  fields.start = r.GetVectorText(0);
  fields.step = StepEnabled() ? r.GetVectorText(1) : std::string();
  fields.end = EndEnabled() ? r.GetVectorText(3) : std::string();
  // At least 1 is shown, even if the repetition holds no count yet.
  fields.count = std::max(1, static_cast<int>(r.countV.offset));
  if (fields.multiple) {
    if (r.minCount > 0) fields.minCount = std::to_string(r.minCount);
    if (r.maxCount > 0) fields.maxCount = std::to_string(r.maxCount);
    fields.centred = (r.stepV.flags & MV_SINGLE_AT_MID) != 0;
  }
  confirmed = true;
}

// Writes the fields into the X or Y repetition and redraws the cut. The one refusal comes before
// the first change, so the repetition is then untouched.
bool PositionPage::Store() {
  MultiVector& r = Repetition();
  // A repetition by count needs at least two positions; one position is the single mode.
  if (fields.multiple && fields.mode == 2 && fields.count <= 1) {
    Warn("IDS_NOT_VALID_NUM");
    return false;
  }
  if (!fields.multiple) {
    r.mode = -1;
    r.Recompute();
    r.mode = 0;
  } else {
    r.mode = fields.mode;
  }
  // Both flags are cleared first so that an earlier choice cannot linger: page mode 5 becomes mode
  // 1 with the largest-step flag, and Load turns that back into 5.
  r.stepV.flags &= ~(MV_STEP_MIN | MV_STEP_MAX);
  if (r.mode == 5) r.mode = 1, r.stepV.flags |= MV_STEP_MAX;
  else if (r.mode == 4) r.mode = 1, r.stepV.flags |= MV_STEP_MIN;
  r.SetVectorFromText(0, fields.start);
  if (CountEnabled()) {
    r.countV.offset = fields.count;
    r.countV.flags &= ~VEC_UNPOSITIONED;
  }
  if (StepEnabled()) r.SetVectorFromText(1, fields.step);
  if (EndEnabled()) r.SetVectorFromText(3, fields.end);
  if (fields.multiple) {
    r.minCount = platform::ParseInt(fields.minCount);
    r.maxCount = platform::ParseInt(fields.maxCount);
    if (fields.centred) r.stepV.flags |= MV_SINGLE_AT_MID;
    else r.stepV.flags &= ~MV_SINGLE_AT_MID;
  }
  // Done after the mode, texts, limits and centring are stored, since the positions depend on
  // them.
  r.Recompute();
  Doc().Present(document::Presentation::ShowObject, &Cut());
  return true;
}

Leave PositionPage::Next() {
  if (!Store()) return Leave::Stay;
  // The first Next after an edit only shows the result; the second goes on.
  if (confirmed) return Leave::Go;
  confirmed = true;
  return Leave::Stay;
}

PositionPage::ReferenceBox PositionPage::BoxOf(const CyberSpace* reference) const {
  // A guide is named by its number and a point by its X. A point closer to the start than 0.001
  // counts as the origin, like no reference at all, and its box is disabled because there is
  // nothing to switch off.
  ReferenceBox box;
  if (reference && reference->GetType() == OT_QRLINE) {
    box.caption = platform::Format("%s#%d", GetMessageText("IDS_X_DA_GUIDA_CORTO").c_str(), reference->GetSequenceNumber());
  } else if (reference && reference->GetType() == OT_QPOINT3D && static_cast<const QPoint3d*>(reference)->x >= 0.001) {
    box.caption = platform::Format("Ref.: P(x=%.1f)", static_cast<const QPoint3d*>(reference)->x);
  } else if (!reference || reference->GetType() == OT_QPOINT3D) {
    box.caption = GetMessageText("IDS_DA_ORIGINE");
    box.enabled = false;
  }
  return box;
}

PositionPage::ReferenceBox PositionPage::StartReference() const {
  ReferenceBox box = BoxOf(Repetition().start.reference);
  // A reference put aside can be given back.
  if (startSaved_) box.enabled = true, box.checked = false;
  return box;
}

PositionPage::ReferenceBox PositionPage::EndReference() const {
  const MultiVector& r = Repetition();
  ReferenceBox box;
  if (r.endV.reference) {
    box = BoxOf(r.endV.reference);
  } else {
    // The end follows the start.
    box.caption = BoxOf(r.start.reference).caption;
    // An end without its own reference follows the start, so its box can be used only when the
    // start has one.
    box.enabled = r.start.reference != nullptr;
  }
  if (endSaved_) box.enabled = true, box.checked = false;
  return box;
}

bool PositionPage::PickGuide(QRLine& guide) {
  // Guides of kind 2 give an X place, so they are of no use on the Y page.
  if (!alongX_ || guide.kind != 2) return false;
  if (!AskAboutGuide(endActive ? "IDS_CONFIRM_MULTIEND_RIF_VLINE" : "IDS_CONFIRM_MULTISTART_RIF_VLINE", guide))
    return false;
  TakeReference(guide);
  return true;
}

void PositionPage::PickPoint(double px, double py, double pz) {
  if (!alongX_) return;
  // The same change of axes as on the offsets page: view Z becomes the height, negative view Y the
  // width.
  auto* point = new QPoint3d(Doc().m_currentBar, px, pz, -py);
  sheet_.Supply(point);
  TakeReference(*point);
}

void PositionPage::TakeReference(CyberSpace& object) {
  QCut& cut = Cut();
  if (cut.sectionRepeat.mode == -1) {
    cut.sectionRepeat.Reset();
    cut.sectionRepeat.mode = 0;
  }
  MultiVector& r = Repetition();
  Vector& v = endActive ? r.endV : r.start;
  // An end on the start's own reference is stored as none, which means it follows the start; its
  // value is then kept, whereas a new reference resets the value to zero.
  if (endActive && r.start.reference == &object) {
    r.endV.SetReference(nullptr);
  } else {
    v.SetReference(&object);
    v.offset = 0;
    v.numerator = 0;
    v.denominator = 1;
    v.flags &= ~VEC_UNPOSITIONED;
  }
  (endActive ? fields.end : fields.start) = r.GetVectorText(endActive ? 3 : 0);
  object.Mark();
  confirmed = false;
  Doc().Present(document::Presentation::ShowObject, &cut);
}

// Puts the start's reference aside or gives it back. Only the reference changes, not the offset,
// so the same value is measured from another place and the cut moves.
void PositionPage::ToggleStartReference() {
  Vector& start = Repetition().start;
  if (startSaved_) {
    start.SetReference(savedStart_);
    startSaved_ = false;
    savedStart_ = nullptr;
  } else {
    savedStart_ = start.reference;
    startSaved_ = true;
    start.SetReference(nullptr);
  }
  Doc().Present(document::Presentation::ShowObject, &Cut());
}

void PositionPage::ToggleEndReference() {
  MultiVector& r = Repetition();
  if (endSaved_) {
    // If the saved reference is the start's, the end goes back to following the start instead of
    // holding that reference itself.
    r.endV.SetReference(savedEnd_ == r.start.reference ? nullptr : savedEnd_);
    endSaved_ = false;
    savedEnd_ = nullptr;
    // Withdrawn only after the end has let go of it; the other order would leave the end pointing
    // to a withdrawn point.
    sheet_.Withdraw(origin_);
    origin_ = nullptr;
  } else {
    // An end that followed the start saves the start's reference, so that there is something to
    // give back.
    savedEnd_ = r.endV.reference ? r.endV.reference : r.start.reference;
    endSaved_ = true;
    // The end measured from the bar's origin.
    origin_ = new QPoint3d(Doc().m_currentBar, 0, 0, 0);
    sheet_.Supply(origin_);
    r.endV.SetReference(origin_);
  }
  Doc().Present(document::Presentation::ShowObject, &Cut());
}

// Leaving either way stores the fields but skips the confirming step; only a refused count keeps
// the page open.
Leave PositionPage::Back() { return Store() ? Leave::Go : Leave::Stay; }
Leave PositionPage::Finish() { return Store() ? Leave::Go : Leave::Stay; }

// ---- depth ------------------------------------------------------------------------------------

std::string DepthPage::Title() const {
  const std::string z = GetMessageText("IDS_QUOTA_Z");
  // A depth word of 20 characters or more fills the title alone, without the macro's name.
  return z.size() < 20 ? Cut().Lav.name + " - " + z : z;
}

void DepthPage::Load() {
  QCut& cut = Cut();
  MultiVector& z = cut.depthRepeat;
  if (z.mode == -1) ResetDepth(cut);
  start = z.GetVectorText(0);
  end = z.GetVectorText(3);
  const int count = static_cast<int>(z.countV.offset);
  // A blade makes one pass at each position, other tools one between two positions: a count of 2
  // means two passes for a blade and one for a mill.
  passes = std::max(1, cut.IsBlade() ? count : count - 1);
  disengage = cut.zeroDisengage ? "-99999" : Number(cut.clearance);
  confirmed = true;
}

// Writes the depth fields into the cut. With `check` wrong entries are refused with a message;
// without it they are accepted or replaced, so the call cannot fail.
bool DepthPage::Store(bool check) {
  QCut& cut = Cut();
  MultiVector& z = cut.depthRepeat;
  double dis = 0;
  if (!platform::ParseWholeReal(platform::Trim(disengage), dis)) {
    if (check) {
      Warn("IDS_CONTROLLARE_DISIMPEGNO");
      return false;
    }
    dis = cut.clearance;
  }
  // Read into a copy first: a refused page leaves the machining as it was.
  MultiVector read(z.bar);
  read.CopyFrom(z);
  read.mode = 2;
  read.SetVectorFromText(0, start);
  // The reverse of the count in Load: one pass of a mill needs two positions.
  read.countV.offset = cut.IsBlade() ? passes : passes + 1;
  read.countV.flags &= ~VEC_UNPOSITIONED;
  read.SetVectorFromText(3, end);
  const double s = read.start.EvaluateValue(), e = read.endV.EvaluateValue();
  // The evaluated heights are compared, not the texts: from 3 down to -5 is accepted, from -5 up
  // to 3 is refused.
  if (check && e > s) {
    Warn("ERR_DA_A");
    return false;
  }
  z.CopyFrom(read);
  z.Recompute();
  // This number in the field asks for no disengage at all. It is kept as a flag beside a clearance
  // of 0, so that Load can show it again and the warning below is not given.
  if (dis == -99999) {
    cut.clearance = 0;
    cut.zeroDisengage = 1;
  } else {
    cut.clearance = dis;
    cut.zeroDisengage = 0;
  }
  // A warning only, the values being stored already: a start of 12 with a clearance of 10 is
  // reported, since the tool would not be lifted above the start.
  if (check && (s > cut.clearance || cut.clearance <= 0) && !cut.zeroDisengage) Warn("IDS_CONTROLLARE_DISIMPEGNO");
  Doc().Present(document::Presentation::ShowObject, &cut);
  return true;
}

// Tells whether a macro of kind 0 has a shape file, that is, a file of the same name with the
// ending ".shp" in the shape folder. The disk is asked on each call, so the answer can change
// while the wizard is open.
bool IsShapeMachining(const QCut& cut) {
  if (cut.Lav.kind != 0 || cut.IsBlade() || cut.Lav.fileName.empty()) return false;
  const std::string folder = cpdata ? cpdata->WorkFolders.ShpFolder : std::string();
  if (folder.empty()) return false;
  return FileExists(platform::AppendBackslash(folder) +
                    platform::ReplaceExtension(platform::GetFileName(cut.Lav.fileName), ".shp"));
}

double BladeThickness(const CCAMDoc& doc, const QCut& cut, double fallback) {
  const QUtensile* tool = FindToolByName(doc.m_tools, cut.tools[0].name);
  const int i = cut.tools[0].index;
  // The index comes from the cut and the tool from the present list, so it may no longer fit; an
  // unknown tool, a wrong index or a section that does not cut gives the fallback.
  if (!tool || i < 0 || i >= tool->sectionCount || i >= QUtensile::kMaxSections ||
      tool->sectionKinds[i] != QUtensile::kCutting)
    return fallback;
  return tool->lengths[i];
}

bool DepthPage::PassesEnabled() const {
  const QCut& cut = Cut();
  if (cut.IsProbing() || (cut.IsBlade() && Doc().settings.machineType == 1)) return false;
  if (cut.IsBlade() && Doc().m_currentBar->defaultSide == 3) return false;
  return !IsShapeMachining(cut);
}

bool DepthPage::SpecialZEnabled() const {
  const QCut& cut = Cut();
  if (cut.IsProbing() || (cut.IsBlade() && Doc().settings.machineType == 1)) return false;
  // Levels already in the cut keep the option open even where it is no longer available, so that
  // they can still be reached.
  return cut.Lav.kind != 0 && cut.Lav.kind != 31 && (SpecialZAvailable() || cut.depthLevelCount != 0);
}

bool DepthPage::MoveBladeEnabled() const {
  return Cut().IsBlade() && Cut().depthRepeat.countV.offset <= 2;
}

// Shifts the blade by its own thickness along the depth direction. This works only when X, W and H
// refer to one and the same point, because moving that point then moves the whole cut.
bool DepthPage::MoveBlade(bool forward) {
  QCut& cut = Cut();
  if (!MoveBladeEnabled()) return false;
  CyberSpace* shared = cut.position.start.reference;
  if (!shared || shared->GetType() != OT_QPOINT3D || cut.offsetW.reference != shared ||
      cut.offsetH.reference != shared)
    return false;
  // With a thickness of 4 and the direction (1, 0, 0), a point at x 100 goes to 104 forward and to
  // 96 back. If the tool gives no thickness, 6 is used.
  const double step = (forward ? 1 : -1) * BladeThickness(Doc(), cut, 6.0);
  auto& point = *static_cast<QPoint3d*>(shared);
  const double* dir = cut.depthRepeat.start.dir;
  point.x += step * dir[0];
  point.y += step * dir[1];
  point.z += step * dir[2];
  // The vectors refer to the moved point but hold computed values, so the positions and the macro
  // are evaluated again before the cut is shown.
  cut.position.Recompute();
  cut.EvaluateLav(0);
  Doc().Present(document::Presentation::ShowObject, &cut);
  return true;
}

bool DepthPage::OnePassForShape() {
  QCut& cut = Cut();
  if (!IsShapeMachining(cut) || cut.depthRepeat.countV.offset <= 2) return true;
  // A shape is milled in one pass: the page shows it so and stays.
  platform::Ui().MessageBox(GetMessageText("IDS_SHAPE_ONLY_ONE_PASS"), "", platform::MB_OK);
  cut.depthRepeat.countV.offset = 2;
  cut.depthRepeat.Recompute();
  cut.depthLevelCount = 0;
  // Load shows the single pass and sets the confirmation. The false returned below keeps the page
  // open once; on the next call the count is 2 and the test passes.
  Load();
  Doc().Present(document::Presentation::ShowObject, &cut);
  return false;
}

Leave DepthPage::Next() {
  // Store comes first because OnePassForShape looks at the count that has just been stored.
  if (!Store(true) || !OnePassForShape()) return Leave::Stay;
  if (confirmed) return Leave::Go;
  confirmed = true;
  return Leave::Stay;
}

// Stored without checks, so a wrong depth cannot hold the user on the page when going back.
Leave DepthPage::Back() { return Store(false) ? Leave::Go : Leave::Stay; }
// Checked as strictly as Next, but without the extra press that confirms the result.
Leave DepthPage::Finish() { return Store(true) && OnePassForShape() ? Leave::Go : Leave::Stay; }

}  // namespace wizard
