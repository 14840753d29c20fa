// The commands on the pieces of a document of several pieces: deleting the current piece,
// loading an LDT into it and grouping its machinings into repetitions.
#include <algorithm>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "document/doc_machining_commands.h"
#include "document/doc_operation_list.h"
#include "document/ldt_merge.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/paths.h"
#include "platform/ui_service.h"

namespace document {

namespace {

CommandState On(bool enabled) { return {enabled, false}; }
bool Idle(const CCAMDoc& d) { return d.m_nFunction == FUNCTION_NONE; }
// The document holds several pieces once an operation list was started or built.
bool SeveralPieces(const CCAMDoc& d) { return d.app.programMode || d.app.operationsMode; }

}  // namespace

void OnDeletePieceAsked(CCAMDoc& doc) {
  if (!doc.m_currentBar) return;
  if (platform::Ui().MessageBox(GetMessageText("IDS_CONFERMA_ELIMINAZIONE_PEZZO"), "Tornix",
                                platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
    return;
  const auto it = std::find(doc.m_vBar.begin(), doc.m_vBar.end(), doc.m_currentBar);
  const int index = it == doc.m_vBar.end() ? -1 : static_cast<int>(it - doc.m_vBar.begin());
  if (index >= 0) {
    doc.Present(Presentation::RemoveAll);
    doc.m_selection.clear();
    doc.m_pSelectedObject = nullptr;
    doc.RemoveBarAt(index);
    // The records of the piece go, and those of the later pieces follow their pieces down.
    if (COperationList* list = OperationListOf(doc)) RemovePieceOperations(*list, static_cast<int16_t>(index));
    doc.m_currentBar = doc.m_vBar.empty() ? nullptr : doc.m_vBar.front();
  }
  doc.UpdateAllViewsEx(nullptr, kHintAll);
}

void OnImportLdtIntoPiece(CCAMDoc& doc) {
  if (!doc.m_currentBar) return;
  platform::FileChoice choice;
  choice.title = GetMessageText("IDS_CARICA_LDT");
  choice.filter = "CAM Document (*.ldt)|*.ldt||";
  choice.defaultExtension = "ldt";
  choice.initialPath = platform::AppendBackslash(doc.settings.ldtFolder);
  const auto chosen = platform::Ui().ChooseFile(choice);
  if (!chosen) return;
  doc.ImportLdtIntoCurrentPiece(*chosen);
  ListAllMachinings(doc);
}

void OnGroupCuts(CCAMDoc& doc) {
  if (QBar* bar = doc.m_currentBar) {
    doc.PushUndo(GetMessageText("IDS_GROUP_CUTS"));
    // The grouped machinings replace selected ones: the selection ends first.
    doc.RefreshObjectsDisplay();
    if (GroupCuts(doc, 0, bar->cuts, true) > 0) doc.SetModifiedFlag(true);
  }
  doc.UpdateAllViewsEx(nullptr, kHintAll);
}

std::vector<Command> PieceCommandRows() {
  auto pieceIdle = [](const CCAMDoc& d) { return On(d.m_currentBar && Idle(d)); };
  std::vector<Command> rows = {
      {ID_DELETE_PIECE, "IDS_CONFERMA_ELIMINAZIONE_PEZZO", OnDeletePieceAsked,
       [](const CCAMDoc& d) { return On(!d.m_vBar.empty() && SeveralPieces(d) && d.m_currentBar && Idle(d)); }},
      {ID_IMPORT_LDT_INTO_PIECE, "IDS_CARICA_LDT", OnImportLdtIntoPiece, pieceIdle, true},
      {ID_GROUP_CUTS, "IDS_GROUP_CUTS", OnGroupCuts, pieceIdle, true},
  };
  // The 3D piece's own commands belong to the window; the document only tells when they apply.
  for (int id = ID_3D_PIECE_FIRST; id < ID_3D_PIECE_FIRST + 3; ++id)
    rows.push_back({id, "", [](CCAMDoc&) {},
                    [](const CCAMDoc& d) { return On(!d.m_vBar.empty() && d.m_currentBar && Idle(d) && d.m_currentBar->isSolid); }});
  return rows;
}

}  // namespace document

bool CCAMDoc::ImportLdtIntoCurrentPiece(const std::string& path) {
  QBar* piece = m_currentBar;
  if (!piece) return false;
  document::MergeSource source;
  std::string why;
  if (!document::ReadMergeSource(path, source, why)) {
    platform::Ui().MessageBox(why + "\n" + path, "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
    return false;
  }
  PushUndo(GetMessageText("IDS_CARICA_LDT"));
  QBar* loaded = ReadIntoCopy(*piece, path, source);
  if (!loaded) return false;
  InstallMergedPiece(loaded);
  return true;
}
