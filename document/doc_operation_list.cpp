/*
 * Edits the document's list of operations and keeps its records in step with the machinings of the
 * pieces. The list is reached through a lookup installed from outside; while there is none, the
 * commands do nothing and the searches find nothing. A machining record holds a piece index and a
 * machining index instead of a pointer, so removing a machining or a piece also has to shift the
 * indices of those behind it. The commands start from the records marked in the operations tree,
 * change the list and then have all views updated.
 */
#include "document/doc_operation_list.h"

#include <algorithm>
#include <cstring>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "document/doc_machining_commands.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ui_service.h"

namespace document {

namespace {

OperationListLookup& Lookup() {
  static OperationListLookup lookup;
  return lookup;
}

// Reads two bytes at byte offset `at`; memcpy avoids any alignment demand on the block. The caller
// keeps `at` + 2 within the block.
int16_t Word(const COperation::Block& b, size_t at) {
  int16_t v = 0;
  std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}
void SetWord(COperation::Block& b, size_t at, int16_t v) { std::memcpy(b.data() + at, &v, sizeof v); }

// Depends on the order of the kinds: those up to kNamedStep are auxiliary records, which the moves
// skip over.
bool IsMain(const COperation& op) { return op.kind > COperation::kNamedStep; }

// The one record marked selected in the operations tree, or null when none or several.
COperation* OnlyMarked(COperationList& list) {
  if (CountMarkedOperations(list) != 1) return nullptr;
  for (auto& op : list.items)
    if (op->state != 0) return op.get();
  return nullptr;
}

// The move and insert commands want one marked record and one selected object.
COperation* SelectedRecord(CCAMDoc& doc, COperationList*& list) {
  list = OperationListOf(doc);
  if (!list || list->items.empty() || doc.m_selection.size() != 1) return nullptr;
  return OnlyMarked(*list);
}

bool Listed(const COperationList& list, int16_t bar, int16_t cut) {
  return std::any_of(list.items.begin(), list.items.end(), [&](const auto& op) {
    return op->kind == COperation::kMachiningRef && op->BarIndex() == bar && op->CutIndex() == cut;
  });
}

// The machining a record names; null when it lies outside the document.
QCut* CutOf(const CCAMDoc& doc, const COperation& op) {
  if (op.kind != COperation::kMachiningRef) return nullptr;
  const int b = op.BarIndex(), c = op.CutIndex();
  if (b < 0 || b >= doc.BarCount() || c < 0 || c >= static_cast<int>(doc.m_vBar[b]->cuts.size())) return nullptr;
  return doc.m_vBar[b]->cuts[c];
}

const COperation* FirstRecordOf(CCAMDoc& doc, const QCut* cut) {
  const COperationList* list = OperationListOf(doc);
  if (!list || !cut) return nullptr;
  for (const auto& op : list->items)
    if (CutOf(doc, *op) == cut) return op.get();
  return nullptr;
}

}  // namespace

void SetOperationListLookup(OperationListLookup lookup) { Lookup() = std::move(lookup); }

// Null both when no lookup is installed and when the lookup has no list for this document; callers
// must check.
COperationList* OperationListOf(CCAMDoc& doc) { return Lookup() ? Lookup()(doc) : nullptr; }

// A record that is not in the list also gives 0, the same as the first one, so pass only records
// known to be listed.
int FindOperationIndex(const COperationList& list, const COperation* op) {
  for (size_t i = 0; i < list.items.size(); ++i)
    if (list.items[i].get() == op) return static_cast<int>(i);
  return 0;
}

// The search stops at index 1: the record at index 0 is never returned, and so nothing is moved
// ahead of it.
COperation* FindPreviousMainOperation(const COperation* op, const COperationList& list) {
  for (int n = FindOperationIndex(list, op) - 1; n >= 1; --n)
    if (IsMain(*list.items[n])) return list.items[n].get();
  return nullptr;
}

COperation* FindNextMainOperation(const COperation* op, const COperationList& list) {
  for (size_t n = FindOperationIndex(list, op) + 1; n < list.items.size(); ++n)
    if (IsMain(*list.items[n])) return list.items[n].get();
  return nullptr;
}

// `first` must stand before `second`. With S, A, P, B, where P is a rapid move, moving A after B
// drops P and gives S, B, A.
int MoveOperationAfter(COperation* first, COperation* second, COperationList& list) {
  auto& items = list.items;
  const int i = FindOperationIndex(list, first);
  int j = FindOperationIndex(list, second);
  // The rapid moves between the two records lose their meaning.
  for (int n = i + 1; n < j;) {
    if (items[n]->kind == COperation::kPositioning) {
      items.erase(items.begin() + n);
      // An erased record pulls `second` one place forward, so the bound shrinks while `n` stays on
      // the record that moved up.
      --j;
    } else {
      ++n;
    }
  }
  // Taken while `first` is still in the list: once that is removed, `second` stands at c - 1 and
  // index c is the place right behind it.
  const int c = FindOperationIndex(list, second);
  std::unique_ptr<COperation> taken = std::move(items[i]);
  items.erase(items.begin() + i);
  InsertOperationAt(list, c, std::move(taken));
  return 1;
}

// A negative index counts as 0; in a list of 4 records, index 9 becomes 4.
void InsertOperationAt(COperationList& list, int index, std::unique_ptr<COperation> op) {
  // An index beyond the end appends: the list never holds empty slots.
  const size_t at = std::min<size_t>(static_cast<size_t>(std::max(index, 0)), list.items.size());
  list.items.insert(list.items.begin() + static_cast<std::ptrdiff_t>(at), std::move(op));
}

// Rebuilds and shows the enabled machinings of the current piece only, but adds the missing
// records for all pieces. Existing records keep their order; new ones go to the end, by piece and
// then by machining.
void ListAllMachinings(CCAMDoc& doc) {
  if (QBar* bar = doc.m_currentBar)
    for (QCut* c : bar->cuts)
      if (!c->IsMuted()) {
        doc.m_shapes.CompileCut(*c);
        doc.Present(Presentation::ShowObject, c);
      }
  if (COperationList* list = OperationListOf(doc))
    for (int a = 0; a < doc.BarCount(); ++a)
      for (size_t k = 0; k < doc.m_vBar[a]->cuts.size(); ++k) {
        const auto b = static_cast<int16_t>(a), m = static_cast<int16_t>(k);
        if (!doc.m_vBar[a]->cuts[k]->IsMuted() && !Listed(*list, b, m))
          list->items.push_back(std::make_unique<COperation>(b, m));
      }
  doc.UpdateAllViewsEx(nullptr, kHintAll);
}

// Records of later machinings on the same piece move down by one: after removing 1, those naming 2
// and 3 name 1 and 2. This happens even if the machining had no record, because its place in the
// piece disappears anyway.
void RemoveCutOperation(COperationList& list, int16_t bar, int16_t cut) {
  auto& items = list.items;
  const auto it = std::find_if(items.begin(), items.end(), [&](const auto& op) {
    return op->kind == COperation::kMachiningRef && op->BarIndex() == bar && op->CutIndex() == cut;
  });
  if (it != items.end()) items.erase(it);
  for (auto& op : items)
    if (op->kind == COperation::kMachiningRef && op->BarIndex() == bar && op->CutIndex() > cut)
      SetWord(op->data1, 2, static_cast<int16_t>(op->CutIndex() - 1));
}

// Drops every machining record of the piece, then lowers the piece index of the later ones:
// without piece 0, piece 1 becomes 0.
void RemovePieceOperations(COperationList& list, int16_t bar) {
  auto& items = list.items;
  items.erase(std::remove_if(items.begin(), items.end(),
                             [&](const auto& op) { return op->kind == COperation::kMachiningRef && op->BarIndex() == bar; }),
              items.end());
  for (auto& op : items)
    if (op->kind == COperation::kMachiningRef && op->BarIndex() > bar)
      SetWord(op->data1, 0, static_cast<int16_t>(op->BarIndex() - 1));
}

// Finds the machining by its pointer in the pieces, so it must be called while the machining is
// still in its piece; afterwards nothing is found and the indices are not shifted.
void ForgetCutOperation(CCAMDoc& doc, const QCut* cut) {
  COperationList* list = OperationListOf(doc);
  for (int b = 0; list && b < doc.BarCount(); ++b) {
    const auto& cuts = doc.m_vBar[b]->cuts;
    if (const auto at = std::find(cuts.begin(), cuts.end(), cut); at != cuts.end())
      return RemoveCutOperation(*list, static_cast<int16_t>(b), static_cast<int16_t>(at - cuts.begin()));
  }
}

// Goes through the records, so a machining without one is not found even if it exists in a piece.
COperation* FindOperationById(CCAMDoc& doc, int id) {
  COperationList* list = OperationListOf(doc);
  if (!list) return nullptr;
  for (auto& op : list->items)
    if (const QCut* c = CutOf(doc, *op); c && c->GetId() == id) return op.get();
  return nullptr;
}

// -1 when the machining has no record; GetOperationCutIndex answers likewise.
int16_t GetOperationBarIndex(CCAMDoc& doc, const QCut* cut) {
  const COperation* op = FirstRecordOf(doc, cut);
  return op ? op->BarIndex() : -1;
}

int16_t GetOperationCutIndex(CCAMDoc& doc, const QCut* cut) {
  const COperation* op = FirstRecordOf(doc, cut);
  return op ? op->CutIndex() : -1;
}

// The indices are not checked, which lets ExplodeRepetition record a place before the copy takes
// it.
void AppendCutOperation(CCAMDoc& doc, int16_t bar, int16_t cut) {
  if (COperationList* list = OperationListOf(doc)) list->items.push_back(std::make_unique<COperation>(bar, cut));
}

int16_t LockWord(const COperation& op) { return Word(op.data2, 0); }
int16_t GroupWord(const COperation& op) { return Word(op.data2, 2); }

namespace {

// The selected record before the main operation that precedes it, or after the one that follows.
void MoveSelectedOperation(CCAMDoc& doc, bool later) {
  COperationList* list = nullptr;
  COperation* s = SelectedRecord(doc, list);
  if (!s) return;
  COperation* other = later ? FindNextMainOperation(s, *list) : FindPreviousMainOperation(s, *list);
  if (!other) return;
  if (later) MoveOperationAfter(s, other, *list);
  else MoveOperationAfter(other, s, *list);
  doc.UpdateAllViewsEx(nullptr, kHintAll);
}

}  // namespace

void OnMoveOperationEarlier(CCAMDoc& doc) { MoveSelectedOperation(doc, false); }
void OnMoveOperationLater(CCAMDoc& doc) { MoveSelectedOperation(doc, true); }

// Copies the nearest start record at or before the selected one, so the new record begins with the
// positions in force there; if there is none, a default start record is used. It goes in just
// before the selected record.
void OnInsertClampPositions(CCAMDoc& doc) {
  COperationList* list = nullptr;
  COperation* s = SelectedRecord(doc, list);
  if (!s) return;
  const int l = FindOperationIndex(*list, s);
  auto made = std::make_unique<COperation>(COperation::Start());
  for (int n = l; n >= 0; --n)
    if (list->items[n]->kind == COperation::kStart) {
      *made = *list->items[n];
      break;
    }
  InsertOperationAt(*list, l, std::move(made));
  doc.UpdateAllViewsEx(nullptr, kHintAll);
}

void OnInsertRapidMove(CCAMDoc& doc) {
  COperationList* list = OperationListOf(doc);
  if (!list) return;
  const auto it = std::find_if(list->items.begin(), list->items.end(), [](const auto& op) { return op->state != 0; });
  if (it == list->items.end()) return;
  // The index is taken before the insertion, which invalidates the iterator. The copy then stands
  // at `j`, ahead of its source, and is the one the dialog edits.
  const int j = static_cast<int>(it - list->items.begin());
  InsertOperationAt(*list, j, std::make_unique<COperation>(**it));
  Dialogs().EditRapidMove(doc, j);
  doc.UpdateAllViewsEx(nullptr, kHintAll);
}

void OnGroupOperations(CCAMDoc& doc) {
  COperationList* list = OperationListOf(doc);
  if (!list) return;
  COperation* s = OnlyMarked(*list);
  if (!s) {
    platform::Ui().MessageBox(GetMessageText("IDS_OPERAZIONI_SELEZIONATE_NON_CONSECUTIVE"), "Tornix", platform::MB_OK);
    return;
  }
  SetWord(s->data2, 0, 1);
  SetWord(s->data2, 2, 1);
  const int index = FindOperationIndex(*list, s);
  auto group = std::make_unique<COperation>();
  group->kind = kGroupRecord;
  // The index is the marked record's place before the insertion, which the group record then
  // takes: with 3, the group stands at 3 and its member at 4.
  SetWord(group->data1, 0, static_cast<int16_t>(index));
  static constexpr char kName[] = "Group1";
  // The name starts behind the first four bytes and is copied with its terminating zero, 7 bytes
  // in all.
  std::memcpy(group->data1.data() + 4, kName, sizeof kName);
  InsertOperationAt(*list, index, std::move(group));
  ResetOperationStates(*list);
  doc.UpdateAllViewsEx(nullptr, kHintAll);
}

void OnUngroupOperations(CCAMDoc& doc) {
  COperationList* list = OperationListOf(doc);
  if (!list) return;
  if (const COperation* s = OnlyMarked(*list); s && s->kind == kGroupRecord)
    platform::Ui().MessageBox("TODO: Ungroup", "Tornix", platform::MB_OK);
}

// Works on any number of marked records. Locking and unlocking both clear the group word, and the
// marks are removed at the end.
void OnLockOperations(CCAMDoc& doc, bool lock) {
  COperationList* list = OperationListOf(doc);
  if (!list) return;
  for (auto& op : list->items)
    if (op->state != 0) {
      SetWord(op->data2, 0, lock ? 1 : 0);
      SetWord(op->data2, 2, 0);
    }
  ResetOperationStates(*list);
  doc.UpdateAllViewsEx(nullptr, kHintAll);
}

std::vector<Command> OperationListCommandRows() {
  // The rule only reads; the cast is needed because OperationListOf takes a document that is not
  // const. OnInsertRapidMove copies the marked record, so the command is offered only when that is
  // a rapid move.
  auto rapidMove = [](const CCAMDoc& d) {
    COperationList* list = OperationListOf(const_cast<CCAMDoc&>(d));
    const COperation* s = list ? OnlyMarked(*list) : nullptr;
    return CommandState{s && s->kind == COperation::kPositioning};
  };
  auto withList = [](const CCAMDoc& d) { return CommandState{OperationListOf(const_cast<CCAMDoc&>(d)) != nullptr}; };
  return {
      {ID_ANTICIPA_OPERAZIONE, "IDS_ANTICIPA_OPERAZIONE", OnMoveOperationEarlier, withList},
      {ID_POSTICIPA_OPERAZIONE, "IDS_POSTICIPA_OPERAZIONE", OnMoveOperationLater, withList},
      {ID_INSERISCI_POS_MORSE, "IDS_INSERISCI_POS_MORSE", OnInsertClampPositions, withList},
      {ID_INSERISCI_MOVEG0, "IDS_INSERISCI_MOVEG0", OnInsertRapidMove, rapidMove},
      {ID_GROUP_OPERATIONS, "IDS_GROUP_OPERATIONS", OnGroupOperations, withList},
      {ID_UNGROUP_OPERATIONS, "IDS_UNGROUP_OPERATIONS", OnUngroupOperations, withList},
      {ID_LOCK_OPERATIONS, "IDS_LOCK_OPERATIONS", [](CCAMDoc& d) { OnLockOperations(d, true); }, withList},
      {ID_UNLOCK_OPERATIONS, "IDS_UNLOCK_OPERATIONS", [](CCAMDoc& d) { OnLockOperations(d, false); }, withList},
  };
}

}  // namespace document
