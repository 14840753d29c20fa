// Undo and redo: whole-piece snapshots, one pair of stacks per piece or one for the document.
#include <algorithm>

#include "core/app_log.h"
#include "document/cam_doc.h"
#include "ldt/ldt_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"

void CCAMDoc::ClearSlot(PieceSlot& slot) {
  for (QBar* b : slot.undo) DeleteBar(b);
  for (QBar* b : slot.redo) DeleteBar(b);
  slot.undo.clear();
  slot.redo.clear();
  slot.undoTexts.clear();
  slot.redoTexts.clear();
}

bool CCAMDoc::CurrentStacks(Stacks& s) const {
  return const_cast<CCAMDoc*>(this)->CurrentStacks(s);
}

bool CCAMDoc::CurrentStacks(Stacks& s) {
  PieceSlot* slot = nullptr;
  if (!settings.undoPerPiece) {
    slot = &single_;
  } else {
    const int i = IndexOf(m_currentBar);
    if (i < 0) return false;
    slot = &slots_[i];
  }
  s = {&slot->undo, &slot->redo, &slot->undoTexts, &slot->redoTexts};
  return true;
}

namespace {

// The copy takes fresh serial ids; an undo must bring back the objects the views and the piece
// file knew, so each copied object takes the id of its original (the copy keeps list order).
template <class T>
void KeepIds(const std::vector<T*>& originals, std::vector<T*>& copies) {
  if (originals.size() != copies.size()) return;
  for (size_t i = 0; i < copies.size(); ++i)
    if (copies[i]->GetType() == originals[i]->GetType()) copies[i]->id = originals[i]->id;
}

}  // namespace

QBar* CCAMDoc::Snapshot(const QBar& bar) {
  auto* snapshot = new QBar(this);
  snapshot->CopyFrom(bar);
  KeepIds(bar.objects, snapshot->objects);
  KeepIds(bar.cuts, snapshot->cuts);
  KeepIds(bar.cuts2, snapshot->cuts2);
  // The copy looks as the piece did: it shares the shapes instead of building them again.
  if (snapshot->cuts.size() == bar.cuts.size())
    for (size_t i = 0; i < bar.cuts.size(); ++i) m_shapes.Share(*bar.cuts[i], *snapshot->cuts[i]);
  m_shapes.Share(bar, *snapshot);
  return snapshot;
}

void CCAMDoc::PushUndo(std::string description) {
  if (!m_currentBar || settings.disableUndo) return;
  Stacks s;
  if (!CurrentStacks(s)) return;
  // At least one level: with none the store could never keep the snapshot it is asked for.
  const size_t levels = std::max(1, settings.undoLevels);
  while (s.undo->size() + 1 > levels && !s.undo->empty()) {
    DeleteBar(s.undo->front());
    s.undo->erase(s.undo->begin());
    if (!s.undoTexts->empty()) s.undoTexts->erase(s.undoTexts->begin());
  }
  s.undo->push_back(Snapshot(*m_currentBar));
  s.undoTexts->push_back(std::move(description));
  // A new change starts a new branch: the old redo states no longer follow from this one.
  for (QBar* b : *s.redo) DeleteBar(b);
  s.redo->clear();
  s.redoTexts->clear();
}

void CCAMDoc::Exchange(std::vector<QBar*>& from, std::vector<std::string>& fromTexts,
                       std::vector<QBar*>& to, std::vector<std::string>& toTexts, bool markModified) {
  const int index = IndexOf(m_currentBar);
  if (index < 0 || from.empty()) return;
  to.push_back(m_currentBar);
  toTexts.push_back(fromTexts.empty() ? std::string() : fromTexts.back());
  QBar* restored = from.back();
  from.pop_back();
  if (!fromTexts.empty()) fromTexts.pop_back();
  m_vBar[index] = restored;
  m_currentBar = restored;
  if (m_pBarToSave == to.back()) m_pBarToSave = restored;
  // The selection and the edited object belonged to the piece that left.
  m_selection.clear();
  m_pSelectedObject = nullptr;
  m_newCutReference = nullptr;
  if (markModified) SetModifiedFlag(true);
  AfterExchange();
}

void CCAMDoc::AfterExchange() {
  if (m_currentBar->profile) ldt::Profiles().BuildExtrusion(*m_currentBar->profile);
  CompileMissingShapes();
  RedrawCurrentObject(0, true, document::kHintAll);
  UpdateAllViewsEx(nullptr, document::kHintAll);
}

void CCAMDoc::Undo(bool markModified) {
  DebugTrace("UNDO");
  Stacks s;
  if (!CurrentStacks(s) || s.undo->empty()) return;
  Exchange(*s.undo, *s.undoTexts, *s.redo, *s.redoTexts, markModified);
}

void CCAMDoc::Redo() {
  DebugTrace("REDO");
  Stacks s;
  if (!CurrentStacks(s) || s.redo->empty()) return;
  Exchange(*s.redo, *s.redoTexts, *s.undo, *s.undoTexts, true);
}

void CCAMDoc::RevertToUndoSnapshot() {
  Stacks s;
  if (!CurrentStacks(s) || s.undo->empty()) return;
  // The piece that leaves was never a state of the user's: it goes, the redo stack stays as it is.
  std::vector<QBar*> left;
  std::vector<std::string> leftTexts;
  Exchange(*s.undo, *s.undoTexts, left, leftTexts, false);
  for (QBar* b : left) DeleteBar(b);
}

bool CCAMDoc::CanUndo() const {
  Stacks s;
  if (m_nFunction != FUNCTION_NONE || !CurrentStacks(s)) return false;
  if (!settings.undoPerPiece && m_vBar.size() != 1) return false;
  return !s.undo->empty();
}

bool CCAMDoc::CanRedo() const {
  Stacks s;
  if (m_nFunction != FUNCTION_NONE || !CurrentStacks(s)) return false;
  if (!settings.undoPerPiece && m_vBar.size() != 1) return false;
  return !s.redo->empty();
}

void CCAMDoc::ClearUndoRedo() {
  ClearSlot(single_);
  for (PieceSlot& s : slots_) ClearSlot(s);
}

size_t CCAMDoc::UndoDepth() const {
  Stacks s;
  return CurrentStacks(s) ? s.undo->size() : 0;
}

size_t CCAMDoc::RedoDepth() const {
  Stacks s;
  return CurrentStacks(s) ? s.redo->size() : 0;
}

std::vector<std::string> CCAMDoc::UndoDescriptions() const {
  Stacks s;
  return CurrentStacks(s) ? *s.undoTexts : std::vector<std::string>{};
}

std::vector<std::string> CCAMDoc::RedoDescriptions() const {
  Stacks s;
  return CurrentStacks(s) ? *s.redoTexts : std::vector<std::string>{};
}
