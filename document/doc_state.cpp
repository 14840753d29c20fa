// Switching pieces and machinings on and off, deleting a piece, emptying pieces of their
// machinings, and the check procedure.
#include "core/messages.h"
#include "document/cam_doc.h"
#include "document/piece_order.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ui_service.h"

using document::Presentation;

namespace {

// Returns the button pressed, so callers compare with IDYES; a plain truth test would not tell yes
// from no.
int AskYesNo(const std::string& key) {
  return platform::Ui().MessageBox(GetMessageText(key), "Tornix", platform::MB_YESNO | platform::MB_ICONQUESTION);
}

}  // namespace

void CCAMDoc::OnEnablePiece(bool enable) {
  const int i = IndexOf(m_currentBar);
  if (i < 0) return;
  // The switch lives in the slot at the piece's index, not in the piece, so an undo that swaps the
  // piece leaves it as it is.
  slots_[i].disabled = !enable;
  RedrawCurrentObject(0, true, document::kHintAll);
}

void CCAMDoc::OnDeletePiece() {
  const int found = IndexOf(m_currentBar);
  if (found < 0) return;
  const int i = found;
  Present(Presentation::RemoveAll);
  // Must be read before the removal changes the count. Of three pieces, deleting index 2 selects
  // index 1, while deleting index 1 selects index 1 again, now the former third piece.
  const bool last = i == BarCount() - 1;
  RemoveBarAt(i);
  if (!m_vBar.empty()) SetCurrentBar(last ? i - 1 : i);
  UpdateAllViewsEx(nullptr, document::kHintAll);
}

void CCAMDoc::OnEnableMachinings() {
  // Walks a copy, so the loop stays valid if a call inside it changes the selection.
  for (CyberSpace* o : std::vector<CyberSpace*>(m_selection)) {
    if (o->GetType() != OT_QCUT) continue;
    auto* cut = static_cast<QCut*>(o);
    cut->muted = 0;
    // The mute is lifted first, then the shape is compiled, and only then is the cut shown.
    m_shapes.CompileCut(*cut);
    Present(Presentation::ShowObject, cut);
    if (!document::IsProbing(*cut)) services->EnableProbingsOf(*this, *cut);
    SetModifiedFlag(true);
  }
  UpdateAllViewsEx(nullptr, document::kHintAll);
}

void CCAMDoc::OnDisableMachinings() {
  QBar* bar = m_currentBar;
  for (CyberSpace* o : std::vector<CyberSpace*>(m_selection)) {
    if (o->GetType() != OT_QCUT) continue;
    auto* cut = static_cast<QCut*>(o);
    // A probing cannot be muted while an enabled machining depends on it. Dependents that stand
    // earlier in the selection are already muted by now and no longer block it.
    if (document::IsProbing(*cut)) {
      for (const QCut* c : bar->cuts)
        if (c != cut && !c->IsMuted() && document::DependsOn(*c, *cut)) {
          platform::Ui().MessageBox(GetMessageText("ERR_DISAB_TAST_DIPENDENZE"), "Tornix", platform::MB_OK);
          return;
        }
    }
    cut->muted = 1;
    Present(Presentation::RemoveObject, cut);
    SetModifiedFlag(true);
  }
  UpdateAllViewsEx(nullptr, document::kHintAll);
}

void CCAMDoc::OnClearMachinings() {
  bool all = false;
  if (m_vBar.size() >= 2) all = AskYesNo("IDS_CLEAR_ALL_PIECES_MACHININGS") == platform::IDYES;
  // Answering no to the first question still offers the current piece; two refusals change
  // nothing.
  if (!all && AskYesNo("IDS_CLEAR_CURRENT_PIECE_MACHININGS") != platform::IDYES) return;
  for (QBar* bar : m_vBar)
    if (all || bar == m_currentBar) {
      // The shape store is told by cut pointer, so this has to happen before the cuts are
      // destroyed.
      for (const QCut* c : bar->cuts) m_shapes.Forget(c);
      bar->ClearCutsAndObjects();
    }
  // These three may point at objects just cleared, so they are dropped before the piece is
  // selected again.
  m_newCutReference = nullptr;
  m_pSelectedObject = nullptr;
  m_selection.clear();
  SetCurrentBar(GetCurrentBarIndex());
  m_sketchCounter = 0;
  UpdateAllViewsEx(nullptr, document::kHintViewDirection);
  UpdateAllViewsEx(nullptr, document::kHintAll);
}

void CCAMDoc::OnCheckProcedure() {
  if (m_bCheckProcedure) {
    // Starting the procedure needs no question, stopping it does.
    if (AskYesNo("IDS_CHECK_PROCEDURE_NOT_COMPLETED_YES_TO_EXIT") == platform::IDYES) m_bCheckProcedure = false;
  } else {
    m_bCheckProcedure = true;
  }
  m_verifiedCuts.clear();
  if (m_currentBar)
    for (QCut* c : m_currentBar->cuts) Present(Presentation::ShowObject, c);
  UpdateAllViewsEx(nullptr, document::kHintAll);
}
