// Commands that create or copy machinings of the current piece, or open the dialogs that do.
#include <algorithm>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "document/piece_order.h"
#include "model/qbar.h"
#include "model/qcut.h"

using document::Editor;
using document::Presentation;

void CCAMDoc::OnLama() { services->OpenEditor(*this, Editor::Machining, nullptr, -3); }

void CCAMDoc::OnWizardTaglio() {
  if (m_currentBar && (m_currentBar->defaultSide == 1 || m_currentBar->defaultSide == 2))
    services->OpenEditor(*this, Editor::Machining, nullptr, -4);
}

void CCAMDoc::OnDuplicaLav() {
  QBar* bar = m_currentBar;
  if (!bar || bar->defaultSide == 3) return;
  PushUndo(GetMessageText("IDS_DUPLICA_LAV"));
  for (CyberSpace* o : std::vector<CyberSpace*>(m_selection)) {
    if (o->GetType() != OT_QCUT) continue;
    auto* copy = new QCut(bar, *static_cast<QCut*>(o));
    // A copied probing probes its axis under an id of its own.
    if (document::IsProbing(*copy))
      for (int& slot : copy->probeSlots)
        if (slot) slot = copy->id;
    bar->AddCut(copy);
    m_shapes.CompileCut(*copy);
    Present(Presentation::ShowObject, copy);
  }
  SetModifiedFlag(true);
  UpdateAllViewsEx(nullptr, document::kHintAll);
}

void CCAMDoc::OnCopiaLav() {
  if (!m_currentBar || m_currentBar->defaultSide == 3) return;
  OpenModelessDialog(Editor::CopyDialog, 1951, "IDS_COPIA_LAV");
}

void CCAMDoc::OnSpostaLav() {
  if (!m_currentBar || m_currentBar->defaultSide == 3) return;
  OpenModelessDialog(Editor::MoveDialog, 1966, "IDS_SPOSTA_LAV");
}

void CCAMDoc::OnDefPro() {
  if (app.modelessDialog || !m_currentBar) {
    // Under an open dialog the command only takes its snapshot.
    PushUndo(GetMessageText("IDS_DEF_PRO"));
    return;
  }
  const int before = m_nFunction;
  m_nFunction = FUNCTION_DEFPRO;
  const bool resting3d = m_currentBar->isSolid != 0;
  if (!OpenModelessDialog(resting3d ? Editor::Resting3D : Editor::ProfileDefinition, resting3d ? 1202 : 1057,
                          "IDS_DEF_PRO")) {
    m_nFunction = before;
    UpdateAllViewsEx(nullptr, document::kHintAll);
  }
}

bool CCAMDoc::OpenModelessDialog(Editor editor, int dialogTemplate, const char* undoKey) {
  // The snapshot and the flag only once the dialog is open: a refused dialog leaves all as it was.
  if (!services->OpenEditor(*this, editor, nullptr, dialogTemplate)) return false;
  PushUndo(GetMessageText(undoKey));
  app.modelessDialog = true;
  return true;
}

void CCAMDoc::OnMuteLav() {
  if (m_selection.size() != 1 || m_selection[0]->GetType() != OT_QCUT || !m_currentBar) return;
  auto* cut = static_cast<QCut*>(m_selection[0]);
  for (QCut* c : m_currentBar->cuts)
    if (c == cut) {
      cut->muted ^= 1;
      UpdateAllViewsEx(nullptr, document::kHintAll);
    }
}
