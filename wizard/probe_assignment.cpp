/*
 * Lets a user link machinings to the probings of the current piece. Construction fills the lists
 * from the piece's cuts and then preselects what the machinings already hold; Changed and
 * AngularClicked keep the choices compatible with each other, and Ok writes them into the targets.
 * The shared state is the index in selected: 0 is the "none" entry, a positive index is a choice,
 * and -1 means that nothing is selected.
 */
#include "wizard/probe_assignment.h"

#include <algorithm>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "document/piece_order.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace wizard {

namespace {

bool IsProbing(const QCut& c) { return c.IsProbing(); }
// The sum serves as an id when one slot is filled: slots 0, 7, 0 give 7, the same value that Fill
// stores as the entry's data.
int32_t ProbingId(const QCut& c) { return c.probeSlots[0] + c.probeSlots[1] + c.probeSlots[2]; }
// The type is tested before the cast, so null and objects that are not cuts both give null.
QCut* AsCut(CyberSpace* o) { return o && o->GetType() == OT_QCUT ? static_cast<QCut*>(o) : nullptr; }

void Tell(const char* key) { platform::Ui().MessageBox(GetMessageText(key), "", platform::MB_OK); }

// One field over several machinings: the common value, -1 where they differ.
template <class Field>
int32_t Combined(const std::vector<QCut*>& cuts, Field field) {
  int32_t value = 0;
  for (const QCut* c : cuts) {
    const int32_t v = field(*c);
    if (value == 0) value = v;
    else if (v != value) value = -1;
  }
  return value;
}

}  // namespace

ProbeAssignment::ProbeAssignment(CCAMDoc& doc, bool averaged, QCut* target)
    : doc_(doc), averaged_(averaged), target_(target) {
  std::fill(std::begin(selected), std::end(selected), 0);
  std::fill(std::begin(enabled), std::end(enabled), true);
  doc_.m_nFunction = FUNCTION_SEL_TAST;
  // Fill must run before Preselect, which searches the filled lists for the stored links.
  Fill();
  Preselect();
}

std::string ProbeAssignment::ProbingLabel(const QCut& probing) const {
  const QBar& bar = *doc_.m_currentBar;
  int k = 1;
  if (document::IsOrdered(bar)) {
    k = document::OrderNumber(probing);
  } else {
    // Without an order the number is the position among the piece's probings. Muted ones are
    // counted too, although Fill does not list them, so muting one leaves the other numbers as
    // they were.
    for (const QCut* c : bar.cuts) {
      if (c == &probing) break;
      if (IsProbing(*c)) ++k;
    }
  }
  return platform::Format("#%d", k);
}

std::string ProbeAssignment::GroupLabel(int group) const {
  return platform::Format("%s #%d", GetMessageText("IDS_PROBE_GROUP").c_str(), group);
}

void ProbeAssignment::Fill() {
  for (int l = 0; l < kLists; ++l) {
    lists[l].clear();
    // The "none" entry has to come first, because index 0 stands for no choice elsewhere in the
    // class. Without averaging the averaged lists stay empty and Data returns -1 for them.
    if (l < kAverageX || averaged_) lists[l].push_back({GetMessageText("IDS_NESSUNA"), 0});
  }
  if (!doc_.m_currentBar) return;
  for (const QCut* c : doc_.m_currentBar->cuts) {
    if (!IsProbing(*c) || c->IsMuted()) continue;
    // A probing that belongs to a group is offered through its group alone, never axis by axis,
    // and the group is listed once however many probings it has.
    if (const int group = document::GroupNumber(*c); group != 0) {
      const std::string label = GroupLabel(group);
      auto& g = lists[kGroup];
      if (std::none_of(g.begin(), g.end(), [&](const Entry& e) { return e.text == label; })) g.push_back({label, group});
      continue;
    }
    const std::string label = ProbingLabel(*c);
    for (int axis = 0; axis < 3; ++axis) {
      // A slot of 0 means the probing gives nothing for this axis. One with only its second slot
      // filled appears in the W list and not under X or H.
      if (c->probeSlots[axis] == 0) continue;
      lists[kX + axis].push_back({label, c->probeSlots[axis]});
      if (averaged_) lists[kAverageX + axis].push_back({label, c->probeSlots[axis]});
    }
  }
}

std::string ProbeAssignment::LinkLabel(int32_t link) const {
  const auto& cuts = doc_.m_currentBar->cuts;
  for (size_t i = 0; i < cuts.size(); ++i) {
    if (!IsProbing(*cuts[i]) || ProbingId(*cuts[i]) != link) continue;
    if (document::IsOrdered(*doc_.m_currentBar)) return platform::Format("#%d", static_cast<int>(i) + 1);
    return ProbingLabel(*cuts[i]);
  }
  return {};
}

void ProbeAssignment::Select(int list, int32_t link) {
  if (link <= 0) return SelectNone(list);
  const std::string label = list == kGroup ? GroupLabel(link) : LinkLabel(link);
  // Set before the search, so a link whose probing is no longer listed ends as no selection
  // instead of keeping an old index.
  selected[list] = -1;
  if (label.empty()) return;
  for (size_t i = 0; i < lists[list].size(); ++i)
    if (lists[list][i].text.rfind(label, 0) == 0) {
      selected[list] = static_cast<int>(i);
      return;
    }
}

// The values come from one source: the target if given, else the edited machining, else the
// selected machinings together.
void ProbeAssignment::Preselect() {
  std::vector<QCut*> from;
  const QCut* edited = AsCut(doc_.m_pSelectedObject);
  if (target_) {
    from.push_back(target_);
  } else if (edited) {
    from.push_back(const_cast<QCut*>(edited));
  } else {
    for (CyberSpace* o : doc_.m_selection)
      if (QCut* c = AsCut(o)) from.push_back(c);
  }
  for (int axis = 0; axis < 3; ++axis) {
    const int32_t link = Combined(from, [axis](const QCut& c) { return c.probeLinks[axis]; });
    if (link > 0) Select(kX + axis, link);
    else SelectNone(kX + axis);
    if (!averaged_) continue;
    // An average needs a first probing to be averaged with, so its list is locked while the axis
    // has none.
    if (link <= 0) enabled[kAverageX + axis] = false;
    const int32_t average = Combined(from, [axis](const QCut& c) { return c.probeLinks[3 + axis]; });
    if (average > 0) Select(kAverageX + axis, average);
    else SelectNone(kAverageX + axis);
  }
  const int32_t group = Combined(from, [](const QCut& c) { return static_cast<int32_t>(c.angularGroup); });
  if (group >= 1) {
    Select(kGroup, group);
    // Only the exact value 1 means angular correction; Ok stores the averaging flags in the same
    // field from bit 1 upwards.
    angular = Combined(from, [](const QCut& c) { return static_cast<int32_t>(c.angularGroupFlags); }) == 1;
  } else {
    // Machinings of different groups leave the group without a choice.
    if (group == 0) SelectNone(kGroup);
    else selected[kGroup] = -1;
    angular = false;
  }
  // A W or H reference excludes a group, while an X reference may stand beside one.
  if (HasChoice(kW) || HasChoice(kH)) {
    SelectNone(kGroup);
    enabled[kGroup] = false;
  }
}

int32_t ProbeAssignment::Data(int list) const {
  const int s = selected[list];
  return s >= 0 && s < static_cast<int>(lists[list].size()) ? lists[list][s].data : -1;
}

void ProbeAssignment::Changed(int list) {
  if (list == kGroup) {
    if (HasChoice(kGroup) && (HasChoice(kW) || HasChoice(kH))) {
      Tell("IDS_PROBE_NO_GROUP_SINGLE_COMBINATION");
      SelectNone(kGroup);
    }
    // Angular correction belongs to a group, so dropping the group drops it too.
    if (selected[kGroup] == 0) angular = false;
    return;
  }
  if (list == kX) {
    if (averaged_) enabled[kAverageX] = HasChoice(kX);
    return;
  }
  // The averaged lists have no interlocks of their own.
  if (list != kW && list != kH) return;
  if (HasChoice(list) && HasChoice(kGroup)) {
    Tell("IDS_PROBE_NO_GROUP_SINGLE_COMBINATION");
    SelectNone(list);
  }
  const int average = list == kW ? kAverageW : kAverageH;
  if (averaged_) {
    enabled[average] = HasChoice(list);
    if (!HasChoice(list)) SelectNone(average);
  }
  // The group opens again only when both W and H are back to "none"; clearing one of them is not
  // enough.
  if (!HasChoice(kW) && !HasChoice(kH)) {
    enabled[kGroup] = true;
  } else {
    SelectNone(kGroup);
    enabled[kGroup] = false;
  }
}

void ProbeAssignment::AngularClicked() {
  if (angular && selected[kGroup] == 0) {
    Tell("IDS_ANG_CORRECTION_NEED_PGROUP");
    angular = false;
  }
}

std::vector<QCut*> ProbeAssignment::Targets() const {
  if (target_) return {target_};
  std::vector<QCut*> targets;
  QCut* edited = AsCut(doc_.m_pSelectedObject);
  if (edited) targets.push_back(edited);
  const auto& selection = doc_.m_selection;
  // With an edited machining the first selection entry is skipped, as it is taken to be that same
  // machining and would otherwise be listed twice.
  for (size_t i = edited ? 1 : 0; i < selection.size(); ++i)
    if (QCut* c = AsCut(selection[i]); c && !IsProbing(*c)) targets.push_back(c);
  return targets;
}

bool ProbeAssignment::Ok() {
  const QBar& bar = *doc_.m_currentBar;
  const bool ordered = document::IsOrdered(bar);
  for (QCut* t : Targets()) {
    if (ordered)
      for (int list : {kX, kW, kH}) {
        const int32_t d = Data(list);
        if (d == 0) continue;
        // A probing has to run before the machining that uses its result: a probing with order
        // number 5 is refused for a machining with number 3.
        for (const QCut* p : bar.cuts)
          if (IsProbing(*p) && ProbingId(*p) == d && document::OrderNumber(*p) > document::OrderNumber(*t)) {
            Tell("IDS_TAST_SUCCESSIVA_A_LAVORAZIONE");
            return false;
          }
      }
    uint16_t flags = 0;
    for (int axis = 0; axis < 3; ++axis) t->probeLinks[axis] = Data(kX + axis);
    if (averaged_)
      for (int axis = 0; axis < 3; ++axis) {
        t->probeLinks[3 + axis] = Data(kAverageX + axis);
        // X, W and H set the bits 2, 4 and 8, so averaging W and H gives 12. Bit 0 stays free for
        // the angular mark.
        if (t->probeLinks[3 + axis] != 0) flags |= static_cast<uint16_t>(2 << axis);
      }
    t->angularGroup = static_cast<int16_t>(Data(kGroup));
    t->angularGroupFlags = angular ? 1 : flags;
  }
  doc_.SetModifiedFlag(true);
  return true;
}

}  // namespace wizard
