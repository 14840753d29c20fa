#include "document/save_path.h"

#include <cctype>
#include <chrono>
#include <filesystem>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "document/ldt_package.h"
#include "document/piece_order.h"
#include "model/qcut.h"
#include "ldt/ldt_format.h"
#include "ldt/ldt_writer.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace document {

namespace {

bool EndsWithLdt(const std::string& path) {
  const std::string lower = platform::ToLower(path);
  return lower.find(".ldt") != std::string::npos;
}

std::string SeriesFolder(const CCAMDoc& doc, const QBar& bar) {
  std::string folder = doc.settings.ldtFolder;
  if (bar.profile && !bar.profile->series.empty()) folder = platform::JoinWindows(folder, bar.profile->series) + "\\";
  return folder;
}

}  // namespace

std::string PieceTargetPath(const CCAMDoc& doc, const QBar& bar, const std::string& ldtName) {
  std::string path = ldtName.empty() ? bar.name : ldtName;
  if (path.empty()) path = "Untitled";
  if (!EndsWithLdt(path)) path += ".ldt";
  if (platform::GetFolder(path).empty()) path = SeriesFolder(doc, bar) + path;
  return path;
}

bool WritePieceFile(const QBar& bar, const std::string& path) {
  RemoveStaleSaveFiles(path);
  std::string error;
  // The writer replaces the target by rename; the piece (with its lock) is written as it is.
  if (ldt::SaveLDTFile(const_cast<QBar*>(&bar), path, &error)) return true;
  platform::Ui().MessageBox(GetMessageText("ERR_SALVATAGGIO_LDT") + "\n" + path + "\n" + error, "Tornix",
                            platform::MB_OK | platform::MB_ICONERROR);
  return false;
}

bool SavePieceAt(const QBar& bar, const std::string& path, bool package) {
  if (!package) return WritePieceFile(bar, path);
  RemoveStaleSaveFiles(path);
  PackageSources sources = PackageSources::Current();
  sources.clampSteps.assign(bar.clampSteps.begin(), bar.clampSteps.end());
  return SaveLdtPackage(bar, path, sources, PackageOptions::Current());
}

bool ReadPieceFileBytes(const std::string& path, std::string& bytes) {
  const auto host = platform::ToHostPath(path);
  if (!platform::ReadFileBytes(host, bytes)) return false;
  if (bytes.compare(0, 2, "PK") != 0) return true;
  std::vector<PackageMember> members;
  if (!ReadPackageMembers(host.string(), members)) return false;
  const std::string own = platform::ToLower(platform::GetFileName(path));
  const PackageMember* piece = nullptr;
  for (const PackageMember& m : members) {
    if (!ldt::HasLdtSignature(m.bytes)) continue;
    if (platform::ToLower(m.name) == own) {
      piece = &m;
      break;
    }
    if (!piece) piece = &m;
  }
  if (!piece) return false;
  bytes = piece->bytes;
  return true;
}

int RemoveStaleSaveFiles(const std::string& target, int minAgeSeconds) {
  namespace fs = std::filesystem;
  const fs::path host = platform::ToHostPath(target);
  fs::path folder = host.parent_path();
  if (folder.empty()) folder = ".";
  const std::string prefix = "." + host.filename().string() + ".";
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return 0;
  const auto now = fs::file_time_type::clock::now();
  int removed = 0;
  for (const fs::directory_entry& entry : it) {
    const std::string name = entry.path().filename().string();
    // mkstemp's six letters or digits after the prefix, nothing else.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    bool ours = true;
    for (size_t i = prefix.size(); i < name.size(); ++i)
      ours = ours && std::isalnum(static_cast<unsigned char>(name[i]));
    if (!ours || !entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
    const auto changed = entry.last_write_time(ec);
    if (ec || now - changed < std::chrono::seconds(minAgeSeconds)) continue;
    if (fs::remove(entry.path(), ec)) ++removed;
  }
  return removed;
}

bool ProbeOrderIsValid(const CCAMDoc& doc) {
  const QBar* bar = doc.m_currentBar;
  if (!bar || !IsOrdered(*bar)) return true;
  for (const QCut* cut : bar->cuts) {
    if (IsProbing(*cut)) continue;
    for (const QCut* probing : bar->cuts)
      if (IsProbing(*probing) && DependsOn(*cut, *probing) && OrderNumber(*probing) > OrderNumber(*cut)) return false;
  }
  return true;
}

void CheckProfileSpecCodes(CCAMDoc& doc) {
  QBar* bar = doc.m_currentBar;
  if (!bar || bar->ldtValidity != 2 || !bar->profile) return;
  for (const CProfiloCustom& c : bar->customProfiles)
    if (c.first == bar->profile->series && c.second == bar->profile->code) return;
  if (platform::Ui().MessageBox(GetMessageText("IDS_ADD_PROFILE_SPECCODES"), "Tornix",
                                platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES)
    bar->customProfiles.push_back({bar->profile->series, bar->profile->code});
}

int StoredLdtVersion(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(platform::ToHostPath(path), ec)) return -1;
  std::string bytes;
  if (!ReadPieceFileBytes(path, bytes) || !ldt::HasLdtSignature(bytes)) return 0;
  ldt::LdtHeader header;
  ldt::DecodeHeaderFields(bytes, header);
  return header.version;
}

std::optional<std::string> ConfirmOverwrite(CCAMDoc& doc, const std::string& path) {
  const int version = StoredLdtVersion(path);
  if (version < 0) return path;
  if (version < 40) {
    if (platform::Ui().MessageBox(GetMessageText("IDS_AGGIORNA_VERSIONE_LDT") + "\n" + path, "Tornix",
                                  platform::MB_YESNO | platform::MB_ICONWARNING) != platform::IDYES)
      return std::nullopt;
    return path;
  }
  if (platform::Ui().MessageBox(path + "\n" + GetMessageText("IDS_SOVRASCRIVI_LDT"), "Tornix",
                                platform::MB_YESNO | platform::MB_ICONWARNING) == platform::IDYES) {
    if (doc.settings.backupLdt && path.size() > 3) {
      std::error_code ec;
      std::filesystem::copy_file(platform::ToHostPath(path), platform::ToHostPath(path.substr(0, path.size() - 3) + "bak"),
                                 std::filesystem::copy_options::overwrite_existing, ec);
    }
    return path;
  }
  platform::FileChoice choice;
  choice.save = true;
  choice.filter = "CAM Document (*.ldt)|*.ldt||";
  choice.defaultExtension = "ldt";
  choice.initialPath = doc.m_currentBar ? SeriesFolder(doc, *doc.m_currentBar) : doc.settings.ldtFolder;
  return platform::Ui().ChooseFile(choice);
}

int SaveAllPieces(CCAMDoc& doc, std::vector<std::string>& ldtNames) {
  const bool wasBusy = doc.app.busy;
  doc.app.busy = true;
  auto done = [&](int result) {
    doc.app.busy = wasBusy;
    return result;
  };
  if (ldtNames.size() < doc.m_vBar.size()) ldtNames.resize(doc.m_vBar.size());
  bool yesToAll = false;
  for (size_t i = 0; i < doc.m_vBar.size(); ++i) {
    QBar& bar = *doc.m_vBar[i];
    // Nothing to write; the flag stays so that the piece is not taken for saved.
    if (bar.cuts.empty()) continue;
    std::string path = PieceTargetPath(doc, bar, ldtNames[i]);
    const auto folder = platform::ToHostPath(platform::GetFolder(path));
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder) &&
        !std::filesystem::create_directories(folder, ec)) {
      platform::Ui().MessageBox(GetMessageText("IDS_CANT_CREATE_FOLDER") + ": " + platform::GetFolder(path), "Tornix",
                                platform::MB_OK | platform::MB_ICONERROR);
      return done(0);
    }
    if (!yesToAll && std::filesystem::exists(platform::ToHostPath(path))) {
      const int answer = doc.services->ShowYtaMessageBox(path + "\n" + GetMessageText("IDS_SOVRASCRIVI_LDT"));
      if (answer == kYesToAll) yesToAll = true;
      if (answer != platform::IDYES && answer != kYesToAll) {
        platform::FileChoice choice;
        choice.save = true;
        choice.filter = "CAM Document (*.ldt)|*.ldt||";
        choice.defaultExtension = "ldt";
        choice.initialPath = path;
        auto chosen = platform::Ui().ChooseFile(choice);
        if (!chosen) {
          ldtNames[i].clear();
          if (platform::Ui().MessageBox(GetMessageText("IDS_SOME_LDT_NOT_SAVED_ABORT_EXPORTATION"), "Tornix",
                                        platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES)
            return done(0);
          continue;
        }
        path = *chosen;
      }
    }
    if (!SavePieceAt(bar, path, doc.settings.enableZipFormat != 0)) continue;
    doc.SetBarModified(static_cast<int>(i), false);
    ldtNames[i] = platform::GetFileTitle(path);
  }
  return done(1);
}

}  // namespace document
