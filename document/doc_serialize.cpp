// Opening and storing files: the piece file read into a new current piece, the DLW list
// imported and named as a piece file, program archives and STEP models handed to their
// loaders; storing always writes one piece.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "core/app_log.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/attachments.h"
#include "document/cam_doc.h"
#include "document/ldt_package.h"
#include "document/save_path.h"
#include "document/params/param_table_file.h"
#include "ldt/ldt_env.h"
#include "ldt/ldt_format.h"
#include "ldt/ldt_reader.h"
#include "ldt/ldt_writer.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

using document::Presentation;

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The text after the last "." of the file name, in lower case.
std::string ExtensionOf(const std::string& path) {
  const std::string name = platform::GetFileName(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : Lower(name.substr(dot + 1));
}

void Warn(const std::string& text) {
  platform::Ui().MessageBox(text, "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
}

}  // namespace

bool CCAMDoc::OnOpenDocument(const std::string& path) {
  const std::string ext = ExtensionOf(path);
  bool ok = false;
  if (ext == "ldt") {
    // A package holds the piece file; left-overs of a save killed half-way go.
    document::RemoveStaleSaveFiles(path);
    std::string bytes;
    if (!document::ReadPieceFileBytes(path, bytes)) {
      Warn(GetMessageText("ERR_FILE_NON_LEGGIBILE") + "\n" + path);
      return false;
    }
    ok = LoadLdt(path, bytes);
    if (ok) TakePackageClampFile(path);
  } else if (ext == "dlw") {
    ok = LoadDlw(path);
  } else if (ext == "prg") {
    ok = services->LoadProgram(*this, path);
    if (ok) m_strPathName = path;
  } else if (ext == "stp" || ext == "step") {
    ok = services->LoadStepModel(*this, path);
    if (ok) {
      m_strPathName = path;
      if (m_vBar.size() >= 2) SetCurrentBar(0);
      UpdateAllViewsEx(nullptr, document::kHintPiecesLoaded);
    }
  }
  DebugTrace("Serialize FINE PRIMA DI UPDATE");
  UpdateAllViewsEx(nullptr, document::kHintAll);
  return ok;
}

void CCAMDoc::TakePackageClampFile(const std::string& path) {
  // A package carries the piece's clamp file as a member of its own, named after the package.
  std::vector<document::PackageMember> members;
  if (!m_currentBar || !document::ReadPackageMembers(platform::ToHostPath(path).string(), members)) return;
  const std::string name = platform::ToLower(platform::GetFileTitle(path) + ".cmj");
  for (const document::PackageMember& m : members)
    if (platform::ToLower(m.name) == name) {
      ldt::ClampFile clamps = ldt::ParseClampFile(m.bytes);
      if (clamps.steps.empty()) return;
      m_currentBar->clampSteps.assign(clamps.steps.begin(), clamps.steps.end());
      m_currentBar->activeClampStep = 0;
      Extras(GetCurrentBarIndex()).clamps = std::move(clamps);
      // As a clamp file beside the piece: the machine's clamp count becomes the first step's.
      if (cpdata) cpdata->MachineDescription.ClampsNumber = static_cast<int16_t>(std::min<size_t>(m_currentBar->clampSteps.front().size(), 12));
      return;
    }
}

bool CCAMDoc::LoadLdt(const std::string& path, const std::string& bytes) {
  if (!ldt::HasLdtSignature(bytes)) {
    Warn(GetMessageText("ERR_IMP_CARICARE_LDT") + "\n" + path);
    return false;
  }
  // The file is read into a piece of its own: the document keeps what it holds until the
  // read has succeeded.
  QBar* read = nullptr;
  ldt::LdtLoadInfo info;
  ldt::LdtArchive archive{path, bytes, this};
  const int rc = ldt::LoadLDT(archive, nullptr, &read, m_tools, 1, 0, {}, 0, &info);
  // A cancelled profile choice gives no piece: nothing to install, the open piece stays.
  if (rc >= 1 || rc == ldt::kLoadCancelled || !read) {
    DeleteBar(read);  // codes 8 and 10 may leave the piece built so far
    return false;
  }
  ldt::ApplyLoadEffects(info.effects);
  ClearUndoRedo();
  DeleteContents();
  AddBar(read);
  m_currentBar = read;
  if (read->isSolid && !read->stepFile.empty()) services->LoadPieceModel(*this, *read);
  if (info.hasClampFile) {
    Extras(BarCount() - 1).clamps = info.clamps;
    read->clampSteps.assign(info.clamps.steps.begin(), info.clamps.steps.end());
    read->activeClampStep = 0;
  }
  SetPathName(path);
  SetModifiedFlag(false);
  if (rc == ldt::kLoadBlocksLost) Warn(GetMessageText("ERR_IMP_CARICARE_LDT") + "\n" + info.blocksLost);
  DebugTrace("Numero di pezzi " + std::to_string(m_vBar.size()));
  if (!read->editPassword.empty() && !services->AskPassword(read->editPassword))
    slots_.back().locked = true;
  document::ReadAttachments(*this, *read, path);
  CompileMissingShapes();
  RedrawCurrentObject(0, true, document::kHintAll);
  return true;
}

bool CCAMDoc::LoadDlw(const std::string& path, int source) {
  std::unique_ptr<QBar> bar = services->ImportDlw(*this, path, source);
  if (!bar) return false;
  ClearUndoRedo();
  DeleteContents();
  QBar* piece = bar.release();
  AddBar(piece);
  m_currentBar = piece;
  std::string folder = settings.ldtFolder;
  if (piece->profile && !piece->profile->series.empty()) {
    const std::string seriesFolder = folder + piece->profile->series + "\\";
    if (std::filesystem::is_directory(platform::ToHostPath(seriesFolder))) folder = seriesFolder;
  }
  std::string name = Lower(platform::GetFileName(path));
  for (const char* from : {".dlw", ".zuv"})
    if (name.size() > 4 && name.compare(name.size() - 4, 4, from) == 0) name.replace(name.size() - 4, 4, ".ldt");
  SetPathName(folder + name);
  SetModifiedFlag(true);
  if (settings.saveLdtAfterImportation) {
    // An existing piece file of that name is only replaced when the user says so.
    bool save = true;
    if (std::filesystem::exists(platform::ToHostPath(m_strPathName)))
      save = platform::Ui().MessageBox(GetMessageText("IDS_FILE_EXISTS_OVERWRITE") + "\n" + m_strPathName, "Tornix",
                                       platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES;
    if (save) OnFileSave();
  }
  UpdateAllViewsEx(nullptr, document::kHintAll);
  return true;
}

bool CCAMDoc::OnSaveDocument(const std::string& path) {
  // Nothing chosen to store: the target is not touched at all.
  if (!m_pBarToSave || IndexOf(m_pBarToSave) < 0) return false;
  if (!document::SavePieceAt(*m_pBarToSave, path, settings.enableZipFormat != 0)) return false;
  SetBarModified(IndexOf(m_pBarToSave), false);
  WriteAttachments(*m_pBarToSave);
  if (!CAMParam::SaveTableBesidePiece(m_pBarToSave->params, path))
    Warn(GetMessageText("IDS_PARAMETERS_FILE_OPEN_ERROR") + "\n" + CAMParam::TableFileBesidePiece(path));
  return true;
}

namespace {

// A machining may not come before the probing it uses: false after the message.
bool ProbeOrderTold(const CCAMDoc& doc) {
  if (document::ProbeOrderIsValid(doc)) return true;
  platform::Ui().MessageBox(GetMessageText("ERR_TAST_DIPENDENZE"), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
  return false;
}

// The save wizard, then the file dialog until a name is chosen that the piece may be written to;
// nothing when the user cancelled.
std::optional<std::string> ChooseNewTarget(CCAMDoc& doc, bool locked) {
  document::CheckProfileSpecCodes(doc);
  platform::FileChoice choice;
  choice.save = true;
  choice.filter = "LDT file (*.ldt)|*.ldt||";
  choice.defaultExtension = "ldt";
  // A piece saved under a new name passes through the save wizard first.
  const std::optional<std::string> proposed = doc.services->RunSaveWizard(doc, false);
  if (!proposed) return std::nullopt;
  choice.initialPath = *proposed;
  for (;;) {
    auto chosen = platform::Ui().ChooseFile(choice);
    if (!chosen) return std::nullopt;
    // A piece opened without its password is not written over its own file.
    if (locked && !doc.GetPathName().empty() &&
        Lower(platform::GetFileName(*chosen)) == Lower(platform::GetFileName(doc.GetPathName()))) {
      Warn(GetMessageText("IDS_IMPOSSIBILE_SOVRASCRIVERE"));
      continue;
    }
    return chosen;
  }
}

}  // namespace

bool CCAMDoc::SaveCurrentPieceTo(const std::string& path) {
  m_pBarToSave = m_currentBar;
  const bool ok = OnSaveDocument(path);
  m_pBarToSave = nullptr;
  if (ok) SetPieceFile(IndexOf(m_currentBar), path);
  if (ok && m_vBar.size() == 1) m_strPathName = path;
  return ok;
}

bool CCAMDoc::OnFileSave() {
  if (!m_currentBar || !ProbeOrderTold(*this)) return false;
  std::string path = m_strPathName;
  // With several pieces the document's path names one of them at most: each piece is saved
  // under a name the user gives, never over another piece's file; a locked piece only as a copy.
  const bool locked = IsBarLocked(IndexOf(m_currentBar));
  std::optional<std::string> target;
  if (path.empty() || ExtensionOf(path) != "ldt" || m_vBar.size() > 1 || locked)
    target = ChooseNewTarget(*this, locked);
  else
    target = document::ConfirmOverwrite(*this, path);
  return target && SaveCurrentPieceTo(*target);
}

bool CCAMDoc::OnFileSaveAs() {
  if (!m_currentBar || !ProbeOrderTold(*this)) return false;
  const std::optional<std::string> target = ChooseNewTarget(*this, IsBarLocked(IndexOf(m_currentBar)));
  return target && SaveCurrentPieceTo(*target);
}

bool CCAMDoc::SavePiece(int index) {
  if (index < 0 || index >= BarCount()) return false;
  if (m_vBar[index] != m_currentBar) SetCurrentBar(index);
  // The backup copy is made by the save when the user agrees to write over the file.
  return OnFileSave();
}

bool CCAMDoc::ReloadCurrentBarFromFile(const std::string& dxfPath) {
  const int index = IndexOf(m_currentBar);
  if (index < 0 || m_strPathName.empty()) return false;
  std::string bytes;
  if (!document::ReadPieceFileBytes(m_strPathName, bytes)) return false;
  // Read into a copy that already has the new section: a failed read leaves the piece as it was.
  QBar* copy = Snapshot(*m_currentBar);
  QProfileBase* section = ldt::Profiles().FromDxf(copy, dxfPath);
  if (!section) {
    DeleteBar(copy);
    return false;
  }
  copy->SetProfile(section);
  ldt::LdtArchive archive{m_strPathName, bytes, this};
  if (ldt::LoadLDT(archive, nullptr, &copy, m_tools, 0, 0, dxfPath, 0, nullptr) > 0) {
    DeleteBar(copy);
    return false;
  }
  ReplaceCurrentBar(copy);
  return true;
}

void CCAMDoc::WriteAttachments(const QBar& bar) {
  const std::string ini = TempFolder() + "LDT.ini";
  std::error_code ec;
  std::filesystem::create_directories(platform::ToHostPath(TempFolder()), ec);
  const auto count = static_cast<uint16_t>(bar.textList.size());
  platform::IniWriteString(ini, "ATTACHMENTS", "NUMBER", std::to_string(count));
  for (size_t i = 0; i < count; ++i)
    platform::IniWriteString(ini, "ATTACHMENTS", "ATTACHMENT_" + std::to_string(i), bar.textList[i]);
}
