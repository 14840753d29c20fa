// The machining sequence of ordered pieces: converting pieces between ordered and normal,
// moving one machining to another place of the sequence, sorting by X or by tool, and the
// probing assignment dialog.
#include <algorithm>
#include <optional>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/doc_machining_commands.h"
#include "document/piece_order.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace document {

namespace {

constexpr size_t kToolOrderSlots = 40, kToolNameChars = 9;

void Tell(const char* key) {
  platform::Ui().MessageBox(GetMessageText(key), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
}

bool AskYes(const char* key) {
  return platform::Ui().MessageBox(GetMessageText(key), "Tornix", platform::MB_YESNO | platform::MB_ICONQUESTION) ==
         platform::IDYES;
}

// Returns the first cut in list order that has the number, or null when none has it, so callers
// test the result.
QCut* AtPosition(const QBar& bar, int position) {
  for (QCut* c : bar.cuts)
    if (OrderNumber(*c) == position) return c;
  return nullptr;
}

// Adds the three slots: 0, 5, 0 gives 5, the value RefersToLink then looks for in each link of a
// cut.
int32_t LinkId(const QCut& probing) { return probing.probeSlots[0] + probing.probeSlots[1] + probing.probeSlots[2]; }

// Without the test for 0, a probing with empty slots would match each cut that has an empty link.
bool RefersToLink(const QCut& cut, int32_t link) {
  return link != 0 && (cut.probeLinks[0] == link || cut.probeLinks[1] == link || cut.probeLinks[2] == link);
}

// `cut` depends on `probing` slot for slot, or through its probe group.
bool DependsAxisWise(const QCut& cut, const QCut& probing) {
  for (int axis = 0; axis < 3; ++axis)
    if (cut.probeLinks[axis] != 0 && cut.probeLinks[axis] == probing.probeSlots[axis]) return true;
  return cut.angularGroup != 0 && static_cast<uint16_t>(cut.angularGroup) == GroupNumber(probing);
}

// The mode lives in the document settings and, when present, in the runtime data; writing both
// here keeps them equal.
void SetModLavOrdinate(CCAMDoc& doc, int value) {
  doc.settings.modLavOrdinate = value;
  if (cpdata) cpdata->ModLavOrdinate = value;
}

std::string Upper(const std::string& s) { return platform::ToUpper(s); }

}  // namespace

void SortCutsBySequence(QBar& bar) { RenumberCuts(bar); }

void RenumberSequence(CCAMDoc& doc) {
  QBar* bar = doc.m_currentBar;
  if (!bar || !IsOrdered(*bar)) return;
  uint16_t n = 1;
  for (QCut* c : bar->cuts) SetOrderNumber(*c, n++);
  doc.UpdateAllViewsEx(nullptr, kHintAll);
}

void OnConvertOrdered(CCAMDoc& doc) {
  if (!doc.m_currentBar) return;
  // The current piece decides the direction for all pieces, so a document of mixed pieces ends up
  // in one mode.
  const bool toNormal = IsOrdered(*doc.m_currentBar);
  const bool several = doc.BarCount() > 1;
  doc.PushUndo(GetMessageText("IDS_CONV_TO_ORDINATO"));
  if (toNormal) {
    if (!AskYes(several ? "IDS_CONV_ALLPIECES_TO_NORM_WARNING" : "IDS_CONV_TO_NORM_WARNING")) return;
    for (QBar* bar : doc.m_vBar) {
      bar->lavOrdinateMode = 0;
      SetModLavOrdinate(doc, 0);
      // Each cut ends in group 1 whatever group it had, so the cuts no longer hold what a
      // conversion back would need to restore the old groups.
      for (QCut* c : bar->cuts) SetGroupNumber(*c, 1);
      SortCutsBySequence(*bar);
    }
  } else {
    if (!AskYes(several ? "IDS_CONV_ALLPIECES_TO_ORD_WARNING" : "IDS_CONV_TO_ORD_WARNING")) return;
    for (QBar* bar : doc.m_vBar) {
      bar->lavOrdinateMode = 1;
      SetModLavOrdinate(doc, 1);
      SortCutsBySequence(*bar);
    }
  }
  for (int i = 0; i < doc.BarCount(); ++i) doc.SetBarModified(i, true);
  doc.SetModifiedFlag(true);
  doc.UpdateAllViewsEx(nullptr, kHintAll);
}

// Refusals come before the first number is written, so a false result leaves the sequence as it
// was. No undo step is pushed here; OnMoveCutTo does that before calling.
bool MoveCutTo(CCAMDoc& doc, int typed) {
  QBar* bar = doc.m_currentBar;
  if (!bar || doc.m_selection.size() != 1 || doc.m_selection[0]->GetType() != OT_QCUT) return false;
  QCut& s = *static_cast<QCut*>(doc.m_selection[0]);
  const int n = static_cast<int>(bar->cuts.size());
  // With five cuts, 0 becomes 1 and 99 becomes 5. The inner max covers an empty list, since clamp
  // needs a lower bound not above the upper one.
  const int to = std::clamp(typed, 1, std::max(n, 1));
  const int from = OrderNumber(s);
  if (const QCut* there = AtPosition(*bar, to); there && there != &s && GroupNumber(*there) != 0) {
    Tell("IDS_GRUPPO_TAST");
    return false;
  }
  if (IsProbing(s)) {
    if (GroupNumber(s) != 0) {
      Tell("IDS_CANT_MOVE_GROUP");
      return false;
    }
    // A probing moved from 2 to 5 passes the cuts at 3, 4 and 5; one that uses it would then run
    // before it. A move to an earlier place cannot cause this, and the loop does not start.
    for (int k = from + 1; to > from && k <= to; ++k)
      if (const QCut* c = AtPosition(*bar, k); c && !IsProbing(*c) && RefersToLink(*c, LinkId(s))) {
        Tell("IDS_PROBE_DEPENDENCY");
        return false;
      }
  } else if (s.probeLinks[0] || s.probeLinks[1] || s.probeLinks[2] || s.angularGroup) {
    // The mirror case: a dependent cut moved from 5 to 2 passes positions 2, 3 and 4, so no
    // probing it relies on may stand there.
    for (int k = to; to < from && k < from; ++k)
      if (const QCut* p = AtPosition(*bar, k); p && IsProbing(*p) && DependsAxisWise(s, *p)) {
        Tell("IDS_PROBE_DEPENDENCY");
        return false;
      }
  }
  for (QCut* c : bar->cuts) {
    const int k = OrderNumber(*c);
    if (c == &s) continue;
    // k keeps the old number, so a cut is shifted once at most. Moving 2 to 4 turns 3 and 4 into 2
    // and 3; moving 4 to 2 turns 2 and 3 into 3 and 4.
    if (to > from && k > from && k <= to) SetOrderNumber(*c, static_cast<uint16_t>(k - 1));
    if (to < from && k >= to && k < from) SetOrderNumber(*c, static_cast<uint16_t>(k + 1));
  }
  SetOrderNumber(s, static_cast<uint16_t>(to));
  SortCutsBySequence(*bar);
  doc.SetModifiedFlag(true);
  doc.UpdateAllViewsEx(nullptr, kHintAll);
  return true;
}

void OnMoveCutTo(CCAMDoc& doc) {
  QBar* bar = doc.m_currentBar;
  if (!bar || !IsOrdered(*bar)) return;
  if (doc.m_selection.size() != 1 || doc.m_selection[0]->GetType() != OT_QCUT) {
    doc.UpdateAllViewsEx(nullptr, kHintAll);
    return;
  }
  const std::string title = GetMessageText("IDS_MOVE_LAV_TO");
  doc.PushUndo(title);
  const QCut& s = *static_cast<QCut*>(doc.m_selection[0]);
  const std::string now = std::to_string(OrderNumber(s));
  const std::optional<std::string> typed =
      platform::Ui().AskTextValue(GetMessageText("IDS_INSERT_NEW_POSITION"), title, now);
  if (!typed) return;
  // What does not read as a number keeps the machining where it is.
  size_t used = 0;
  const long value = platform::ParseLongPrefix(platform::Trim(*typed), &used);
  // The value is limited before the cast because long may be wider than int; MoveCutTo then fits
  // it to the sequence.
  MoveCutTo(doc, used ? static_cast<int>(std::clamp<long>(value, -1, 1 << 20)) : OrderNumber(s));
}

void OnSortByX(CCAMDoc& doc) {
  QBar* bar = doc.m_currentBar;
  if (!bar) return;
  doc.PushUndo(GetMessageText("IDS_QUOTA_X_LAV"));
  SortCutsByX(*bar, IsOrdered(*bar));
  doc.SetModifiedFlag(true);
  doc.RedrawCurrentObject(doc.m_pSelectedObject ? doc.m_pSelectedObject->GetId() : 0, true, kHintAll);
}

// Lists the first tool of the cuts of all pieces by first appearance, padded with empty entries to
// the fixed size. Names found once the table is full are left out.
std::vector<std::string> CollectToolOrder(const CCAMDoc& doc) {
  std::vector<std::string> table;
  for (const QBar* bar : doc.m_vBar)
    for (const QCut* c : bar->cuts) {
      // A slot holds at most 9 characters: longer names are cut there.
      const std::string name = c->tools[0].name.substr(0, kToolNameChars);
      if (name.empty() || table.size() >= kToolOrderSlots) continue;
      // Names differing only in case share one entry, which keeps the spelling met first.
      if (std::none_of(table.begin(), table.end(), [&](const std::string& t) { return Upper(t) == Upper(name); }))
        table.push_back(name);
    }
  table.resize(kToolOrderSlots);
  return table;
}

void SortCutsByToolOrder(QBar& bar, const std::vector<std::string>& order) {
  auto place = [&](const QCut* c) {
    const std::string name = Upper(c->tools[0].name.substr(0, kToolNameChars));
    // Empty entries are padding; without skipping them, a cut with no tool name would match one
    // instead of going behind all listed tools.
    for (size_t i = 0; i < order.size(); ++i)
      if (!order[i].empty() && Upper(order[i]) == name) return i;
    return order.size();
  };
  // The stable sort keeps cuts of the same tool, and those with unlisted tools, in their former
  // relative order.
  std::stable_sort(bar.cuts.begin(), bar.cuts.end(), [&](const QCut* a, const QCut* b) { return place(a) < place(b); });
  uint16_t n = 1;
  for (QCut* c : bar.cuts) {
    SetOrderNumber(*c, n++);
    // On an ordered piece the new order dissolves the groups of the machinings, while probings
    // keep theirs.
    if (IsOrdered(bar) && !IsProbing(*c)) SetGroupNumber(*c, 0);
  }
}

void OnSortByTool(CCAMDoc& doc) {
  QBar* bar = doc.m_currentBar;
  if (!bar) return;
  // The table covers all pieces although only the current one is sorted. It must be filled before
  // the dialog, which receives just the document, and is read back from there for the sort.
  doc.m_toolOrder = CollectToolOrder(doc);
  Dialogs().ArrangeToolOrder(doc);
  doc.PushUndo(GetMessageText("IDS_UTENSILE"));
  SortCutsByToolOrder(*bar, doc.m_toolOrder);
  doc.SetModifiedFlag(true);
  doc.UpdateAllViewsEx(nullptr, kHintAll);
}

}  // namespace document
