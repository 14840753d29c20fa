/*
 * Gives the document working default answers where no other implementation of its services is
 * installed. Hole joins, DLW imports and program archives are passed on to functions of the
 * document layer, and questions become plain message boxes. The other requests are refused or do
 * nothing, which callers handle as a cancel or a failed load. No state is kept between calls.
 */
#include "document/doc_services.h"

#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/dlw_import.h"
#include "document/doc_join.h"
#include "document/prg_archive.h"
#include "model/qbar.h"
#include "platform/paths.h"
#include "platform/ui_service.h"

namespace document {

int DocServices::ShowYtaMessageBox(const std::string& text) {
  return platform::Ui().MessageBox(text, "Tornix", platform::MB_YESNO | platform::MB_ICONQUESTION);
}

int DocServices::ShowNtaMessageBox(const std::string& text) {
  return platform::Ui().MessageBox(text, "Tornix", platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
}

bool DocServices::OpenEditor(CCAMDoc&, Editor, CyberSpace*, int) { return false; }

int DocServices::ChangeProfile(CCAMDoc&, std::string&) { return kChangeProfileCancel; }

// With this answer, LoadLdt locks a piece that has an edit password.
bool DocServices::AskPassword(const std::string&) { return false; }

QCut* DocServices::JoinMachinings(CCAMDoc& doc, const std::vector<CyberSpace*>& selection) {
  QCut* joined = nullptr;
  // JoinHoles reports success as 0; with another code the pointer is not passed on.
  return JoinHoles(selection, JoinTolerancesOf(doc), &joined) == 0 ? joined : nullptr;
}

bool DocServices::ReverseCutSide(CCAMDoc&, QCut&) { return false; }

std::unique_ptr<QBar> DocServices::ImportDlw(CCAMDoc& doc, const std::string& path, int source) {
  return ImportDlwPiece(doc, path, source);
}

// The qualified name reaches the free function, which this member would otherwise hide.
bool DocServices::LoadProgram(CCAMDoc& doc, const std::string& path) { return document::LoadProgram(doc, path) == 1; }

bool DocServices::LoadStepModel(CCAMDoc&, const std::string&) { return false; }

bool DocServices::LoadPieceModel(CCAMDoc&, QBar&) { return false; }

std::optional<std::string> DocServices::RunSaveWizard(CCAMDoc& doc, bool settingsOnly) {
  if (settingsOnly || !doc.m_currentBar) return std::nullopt;
  // Folder and name are simply joined, so the folder setting must end with its separator.
  if (doc.BarCount() > 1) return doc.settings.ldtFolder + platform::GetFileTitle(doc.m_currentBar->label) + ".ldt";
  return doc.settings.ldtFolder;
}

void DocServices::EnableProbingsOf(CCAMDoc&, QCut&) {}
void DocServices::WriteAppLog(const std::string&) {}
void DocServices::CloseModelessInput() {}

}  // namespace document
