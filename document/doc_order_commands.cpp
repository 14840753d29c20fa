// The commands that change the execution order of the current piece's machinings, group them,
// make probing groups and join machinings.
#include <algorithm>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "document/doc_operation_list.h"
#include "document/piece_order.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ui_service.h"

using namespace document;

namespace {

void Warn(const std::string& key) {
  platform::Ui().MessageBox(GetMessageText(key), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
}

// Gives null unless exactly one object is selected and it is a machining, so both move commands do
// nothing on an empty, multiple or other selection.
QCut* SelectedCut(const CCAMDoc& doc) {
  if (doc.m_selection.size() != 1 || doc.m_selection[0]->GetType() != OT_QCUT) return nullptr;
  return static_cast<QCut*>(doc.m_selection[0]);
}

// Returns the first machining that carries this order number, or null when none does.
QCut* WithOrder(const QBar& bar, uint16_t order) {
  for (QCut* c : bar.cuts)
    if (OrderNumber(*c) == order) return c;
  return nullptr;
}

// Gives the position in the piece's list, not the order number; -1 when the machining is not in
// it.
int PlaceOf(const QBar& bar, const QCut* cut) {
  const auto it = std::find(bar.cuts.begin(), bar.cuts.end(), cut);
  return it == bar.cuts.end() ? -1 : static_cast<int>(it - bar.cuts.begin());
}

bool HasProbeLink(const QCut& c) {
  return c.probeLinks[0] || c.probeLinks[1] || c.probeLinks[2] || c.angularGroup;
}

}  // namespace

// Order numbers count from 1 and list indexes from 0, so in an ordered piece the predecessor of
// number n sits at index n - 2. The machining swaps numbers with an ungrouped predecessor or jumps
// over a grouped one as a block; RenumberCuts then goes over the piece.
void CCAMDoc::OnMoveEarlier() {
  QCut* m = SelectedCut(*this);
  if (!m || !m_currentBar) return;
  QBar& bar = *m_currentBar;
  const uint16_t n = OrderNumber(*m);
  if (n <= 1) return;
  // The dependency is tested before PushUndo, so a refused move leaves no undo step behind.
  if (!IsProbing(*m) && HasProbeLink(*m) && n >= 2 && n - 2 < static_cast<int>(bar.cuts.size())) {
    const QCut* p = bar.cuts[n - 2];
    if (IsProbing(*p) && DependsOn(*m, *p)) {
      Warn("IDS_PROBE_DEPENDENCY");
      return;
    }
  }
  PushUndo(GetMessageText("IDS_ANTICIPA_LAV"));
  QCut* c = WithOrder(bar, static_cast<uint16_t>(n - 1));
  if (c && GroupNumber(*c) == 0) {
    SetOrderNumber(*c, n);
    SetOrderNumber(*m, static_cast<uint16_t>(n - 1));
  } else if (c) {
    // Walks back from c over at most three adjoining grouped machinings and raises each by one,
    // which frees the number in front of them for m. With m at 5 and grouped ones at 2, 3 and 4,
    // those become 3, 4 and 5, raised ends at 3 and m gets 2.
    int raised = 0;
    for (int place = PlaceOf(bar, c); place >= 0 && raised < 3 && GroupNumber(*bar.cuts[place]) != 0; --place, ++raised)
      SetOrderNumber(*bar.cuts[place], static_cast<uint16_t>(OrderNumber(*bar.cuts[place]) + 1));
    SetOrderNumber(*m, static_cast<uint16_t>(n - raised));
  }
  RenumberCuts(bar);
  SetModifiedFlag(true);
  UpdateAllViewsEx(nullptr, kHintAll);
}

void CCAMDoc::OnMoveLater() {
  QCut* m = SelectedCut(*this);
  if (!m || !m_currentBar) return;
  QBar& bar = *m_currentBar;
  const uint16_t n = OrderNumber(*m);
  if (n >= bar.cuts.size()) return;
  if (IsProbing(*m) && n < bar.cuts.size()) {
    // Index n is the machining after m, because its own index is n - 1; the size test above keeps
    // n inside the list.
    const QCut* next = bar.cuts[n];
    if (DependsOn(*next, *m)) {
      Warn("IDS_PROBE_DEPENDENCY");
      return;
    }
  }
  PushUndo(GetMessageText("IDS_POSTICIPA_LAV"));
  QCut* c = WithOrder(bar, static_cast<uint16_t>(n + 1));
  if (c && GroupNumber(*c) == 0) {
    SetOrderNumber(*c, n);
    SetOrderNumber(*m, static_cast<uint16_t>(n + 1));
  } else if (c) {
    // The mirror of the earlier move: with m at 2 and grouped machinings at 3, 4 and 5, those drop
    // to 2, 3 and 4, and m gets 2 + 3 = 5.
    int lowered = 0;
    for (int place = PlaceOf(bar, c); place < static_cast<int>(bar.cuts.size()) && lowered < 3 &&
                                      GroupNumber(*bar.cuts[place]) != 0;
         ++place, ++lowered)
      SetOrderNumber(*bar.cuts[place], static_cast<uint16_t>(OrderNumber(*bar.cuts[place]) - 1));
    SetOrderNumber(*m, static_cast<uint16_t>(n + lowered));
  }
  RenumberCuts(bar);
  SetModifiedFlag(true);
  UpdateAllViewsEx(nullptr, kHintAll);
}

void CCAMDoc::OnCreateGroup() {
  if (!m_currentBar) return;
  for (const CyberSpace* o : m_selection)
    if (o->GetType() == OT_QCUT && GroupNumber(*static_cast<const QCut*>(o)) != 0) {
      Warn("IDS_CUT_ALREADY_BELONG_TO_GROUP");
      return;
    }
  uint16_t g = 0;
  // Takes the lowest free number and stops once g is set: with groups 1, 2 and 4 in the piece, the
  // new one is 3.
  for (uint16_t candidate = 1; candidate <= 99 && !g; ++candidate)
    if (std::none_of(m_currentBar->cuts.begin(), m_currentBar->cuts.end(),
                     [&](const QCut* c) { return GroupNumber(*c) == candidate; }))
      g = candidate;
  // Every number in use: the machinings are not merged into an existing group.
  if (!g) {
    Warn("IDS_NO_MORE_GROUPS_AVAILABLE");
    return;
  }
  PushUndo("OnCreateGroup");
  // Order numbers follow the sequence of the selection, from 1; selected objects that are not
  // machinings use up none.
  uint16_t order = 1;
  for (CyberSpace* o : m_selection)
    if (o->GetType() == OT_QCUT) {
      SetGroupNumber(*static_cast<QCut*>(o), g);
      SetOrderNumber(*static_cast<QCut*>(o), order++);
    }
  SetModifiedFlag(true);
  UpdateAllViewsEx(nullptr, kHintAll);
}

void CCAMDoc::OnDeleteGroup() {
  PushUndo("OnEliminaGruppo");
  for (CyberSpace* o : m_selection) {
    // Each grouped machining is asked about separately, and only a yes clears its group and order
    // together.
    if (o->GetType() != OT_QCUT || GroupNumber(*static_cast<QCut*>(o)) == 0) continue;
    const std::string question = GetMessageText("IDS_DELETE_GROUPPRIORITY_SETTINGS") + o->GetCaption(2);
    if (platform::Ui().MessageBox(question, "Tornix", platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
      SetGroupNumber(*static_cast<QCut*>(o), 0);
      SetOrderNumber(*static_cast<QCut*>(o), 0);
      SetModifiedFlag(true);
    }
  }
  UpdateAllViewsEx(nullptr, kHintAll);
}

void CCAMDoc::OnProbeGroup() {
  if (!m_currentBar) return;
  // Only machinings of kind 29 count towards the largest number: if theirs are 1 and 3, the
  // selection gets 4, and if none has a group it gets 1.
  uint16_t largest = 0;
  for (const QCut* c : m_currentBar->cuts)
    if (c->Lav.kind == 29) largest = std::max(largest, GroupNumber(*c));
  for (CyberSpace* o : m_selection)
    if (o->GetType() == OT_QCUT) SetGroupNumber(*static_cast<QCut*>(o), static_cast<uint16_t>(largest + 1));
  SetModifiedFlag(true);
  UpdateAllViewsEx(nullptr, kHintAll);
}

void CCAMDoc::OnJoinMachinings() {
  if (!m_currentBar) return;
  PushUndo(GetMessageText("IDS_UNISCI_LAVORAZIONI"));
  QCut* joined = services->JoinMachinings(*this, m_selection);
  if (!joined) {
    Warn("IDS_UNION_NOT_POSSIBLE");
    UpdateAllViewsEx(nullptr, kHintAll);
    return;
  }
  if (IsOrdered(*m_currentBar)) RenumberCuts(*m_currentBar);
  m_shapes.CompileCut(*joined);
  Present(document::Presentation::ShowObject, joined);
  // Loops over a copy because DeleteBarObject removes the object from m_selection itself. The
  // operation record must be dropped first, while the machining still has its place in the piece.
  for (CyberSpace* o : std::vector<CyberSpace*>(m_selection))
    if (o->GetType() == OT_QCUT) {
      document::ForgetCutOperation(*this, static_cast<QCut*>(o));
      DeleteBarObject(1, o, true);
    }
  m_selection.clear();
  const auto& cuts = m_currentBar->cuts;
  // The position is looked up after the deletions, since each one ahead of the joined machining
  // shifts it down: index 4 becomes 2 when two earlier ones went.
  const auto at = std::find(cuts.begin(), cuts.end(), joined) - cuts.begin();
  document::AppendCutOperation(*this, static_cast<int16_t>(GetCurrentBarIndex()), static_cast<int16_t>(at));
  SetModifiedFlag(true);
  UpdateAllViewsEx(nullptr, kHintAll);
}
