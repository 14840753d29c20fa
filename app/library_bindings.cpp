/*
 * Connects the program to its two companion libraries and finds it a temporary folder. Both
 * binders look up exports by name and leave the pointers, with the module that owns them, in the
 * runtime data. The tool library is all or nothing, while qvpDAL may stay loaded with entries
 * absent, so callers ask QvpDalUsable before relying on it. The temporary folder depends on
 * neither library.
 */
#include "app/library_bindings.h"

#include <chrono>
#include <filesystem>

#include "core/app_log.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "core/system_info.h"
#include "platform/dynlib.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace fs = std::filesystem;

namespace {

void ToolLibraryError(const char* text) {
  platform::Ui().MessageBox(text, "Tornix", platform::MB_OK | platform::MB_ICONERROR);
}

}  // namespace

// Starts from an empty binding, so a repeated call drops the earlier one and any failure leaves
// nothing half bound.
bool BindToolLibrary(CTornixRuntimeData& data) {
  LibraryBinding& binding = data.ToolLibrary;
  binding = LibraryBinding{};
  std::string error;
  std::shared_ptr<platform::DynLib> lib = platform::DynLib::Load("MUTENSA.DLL", &error);
  if (!lib) {
    DebugTrace("MUTENSA.DLL: " + error);
    ToolLibraryError("Error linking MUTENSA.DLL");
    return false;
  }
  void* check = lib->Symbol("CheckToolEx2");
  if (!check) {
    ToolLibraryError("Error linking MUTENSA.DLL");
    return false;
  }
  void* best = lib->Symbol("GetBestTool");
  if (!best) {
    ToolLibraryError("Error linking MUTENSA.DLL GetBestTool");
    return false;
  }
  // Stored only now that both symbols are found. The module is kept beside the pointers because
  // they are good only while the library stays loaded.
  binding.Module = std::move(lib);
  binding.Entries["CheckToolEx2"] = check;
  binding.Entries["GetBestTool"] = best;
  return true;
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
const std::vector<std::string>& QvpDalEntryNames() {
  static const std::vector<std::string> names = {
      "dalGet_ver", "dalOpenDatabase", "dalCloseDatabase", "dalInsertSpecificCode",
      "dalInsertSpecificCode2", "dalInsertSpecificCode3", "dalDeleteSpecificCode",
      "dalGetFitBrandCodeAll_first", "dalGetFitBrandCodeAll_next", "dalInsertFitBrandCode",
      "dalUpdateFitBrandCode", "dalDeleteFitBrandCode", "dalGetFitBrandCode",
      "dalGetMachInfoByType_first", "dalGetMachInfoByType_next", "dalGetMachInfoByCode",
      "dalGetMachTypeAll_first", "dalGetMachTypeAll_next", "dalUpdLdtAccessoriFromSpecCode",
      "dalLdtUpdateQuotaGuida", "dalGetLdtRootAndDistributionFamily"};
  return names;
}

// The module alone is not enough: BindQVPDAL removes dalOpenDatabase from a library it rejects but
// keeps the module.
bool QvpDalUsable(const CTornixRuntimeData& data) {
  return data.dal.Module && data.dal.Entry("dalOpenDatabase") != nullptr;
}

namespace {

// The host file of the library in a Windows-form folder: our own build's name first, then the
// name the design product installs.
fs::path QvpDalFile(const std::string& folder) {
  for (const char* name : {"libqvpDAL.so", "QVPDAL.DLL"}) {
    fs::path p = platform::ToHostPath(platform::JoinWindows(folder, name));
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p;
  }
  return {};
}

// Copies `from` over `to` when it is newer or `to` is missing; logs what it did.
void RefreshCopy(const std::string& from, const std::string& to) {
  const fs::path src = platform::ToHostPath(from), dst = platform::ToHostPath(to);
  std::error_code ec;
  if (!fs::is_regular_file(src, ec)) return;
  // Equal times count as up to date, so only a strictly newer source replaces the destination.
  if (fs::exists(dst, ec) && fs::last_write_time(dst, ec) >= fs::last_write_time(src, ec)) return;
  // copy_file does not create missing folders.
  fs::create_directories(dst.parent_path(), ec);
  if (fs::copy_file(src, dst, fs::copy_options::overwrite_existing, ec))
    DebugTrace("Copied " + from + " to " + to);
}

}  // namespace

void BindQVPDAL(CTornixRuntimeData& data) {
  if (data.dal.Module || data.QvProDoNotConnect) return;
  data.QvProCustomInstallation = ReadIniInt(data.IniPath, "QVPRO", "CUSTOM_INSTALLATION", 0);
  data.QvProIniPath = ReadIniString(data.IniPath, "QVPRO", "QV_PRO_INI_PATH", "");
  PcInfo info;
  GetPcInfo(info);
  if (UsesDataDriveD(info)) {
    // Only when the drive-D copy is newer: an unconditional copy silently undid local changes.
    std::string fromD = data.QvProIniPath;
    // C:\QV\a.ini is looked for as D:\QV\a.ini. A path on another drive stays unchanged, and the
    // comparison below then skips the copy.
    if (fromD.size() >= 3 && platform::EqualsNoCase(fromD.substr(0, 3), "C:\\")) fromD[0] = 'D';
    if (!data.QvProIniPath.empty() && fromD != data.QvProIniPath) RefreshCopy(fromD, data.QvProIniPath);
    RefreshCopy("D:\\Tornix\\QvpDbConn.ini", "C:\\Tornix\\QvpDbConn.ini");
  }
  // This choice and the reading of START_PATH come after the refresh, which may just have put the
  // INI in place. A named INI that is still missing switches to QV_PRO.INI, where no START_PATH
  // means no library, whereas the custom INI defaults to C:\QV_PRO.
  bool custom = data.QvProCustomInstallation != 0;
  if (!data.QvProIniPath.empty() && !FileExists(data.QvProIniPath)) custom = false;
  char buffer[260] = {0};
  if (custom)
    windows_alias::GetPrivateProfileString("SYSTEM", "START_PATH", "C:\\QV_PRO", buffer, sizeof buffer,
                                           data.QvProIniPath.c_str());
  else
    windows_alias::GetPrivateProfileString("SYSTEM", "START_PATH", "", buffer, sizeof buffer, "QV_PRO.INI");
  const std::string folder = buffer;
  // Serves the log and the empty test; the file really loaded is the one QvpDalFile picks in the
  // folder.
  const std::string path = folder.empty() ? std::string() : platform::JoinWindows(folder, "QVPDAL.DLL");
  DebugTrace("Percorso QVPDAL.DLL: " + path);
  std::shared_ptr<platform::DynLib> lib;
  fs::path host = path.empty() ? fs::path() : QvpDalFile(folder);
  if (!host.empty()) {
    DebugTrace("QVPDAL.DLL: TROVATA");
    std::string error;
    lib = platform::DynLib::Load(host.string(), &error);
    if (!lib) DebugTrace("QVPDAL.DLL: " + error);
  } else {
    DebugTrace("QVPDAL.DLL: NON TROVATA");
  }
  // Set ahead of the failure return, so a failed load leaves -1 as well.
  data.dal.State = -1;
  if (!lib) {
    DebugTrace("QVPDAL.DLL: LoadLibrary FALLITO");
    return;
  }
  DebugTrace("QVPDAL.DLL: LoadLibrary OK");
  // Exports the library lacks get no entry, so a lookup by name shows whether one was found.
  data.dal.Entries.clear();
  for (const std::string& name : QvpDalEntryNames())
    if (void* f = lib->Symbol(name.c_str())) data.dal.Entries[name] = f;
  data.dal.Module = std::move(lib);
  // Taking out dalOpenDatabase makes QvpDalUsable false, while the module left in place stops a
  // later call from loading the library again.
  if (!data.dal.Entry("dalUpdLdtAccessoriFromSpecCode")) {
    // An older library without this export is not used.
    data.dal.Entries.erase("dalOpenDatabase");
    return;
  }
  DebugTrace("dal.OpenDatabase OK");
}

namespace {

// Judged by whether the folder is there at the end, because create_directories also returns false
// for one that already existed.
bool MakeFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (fs::is_directory(folder, ec)) return true;
  DebugTrace(platform::Format("%s :%s", GetMessageText("IDS_CANT_CREATE_TMP_FOLDER").c_str(),
                              folder.string().c_str()));
  return false;
}

// Compares calendar days in UTC, not 24-hour spans: a folder written at 23:59 is old at 00:01.
// When the time cannot be read the answer is false, so the caller leaves the folder alone.
bool WrittenBeforeToday(const fs::path& folder) {
  std::error_code ec;
  auto written = fs::last_write_time(folder, ec);
  if (ec) return false;
  // The file clock's distance from now, taken to the system clock.
  auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      written - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
  auto day = std::chrono::floor<std::chrono::days>(sys);
  auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  return day < today;
}

}  // namespace

// Returns a host path ending in '/'. Failures on the parent folders are only logged; the last
// MakeFolder decides.
std::string SetupTempFolder(const CTornixRuntimeData& data) {
  fs::path base = platform::UserLocalAppData();
  if (base.empty()) return {};
  MakeFolder(base);
  base /= "Brevanta";
  MakeFolder(base);
  base /= "Tornix";
  MakeFolder(base);
  auto asText = [](const fs::path& p) { return p.string() + "/"; };
  if (data.UseVariableTmpFolder) {
    // Takes the first usable number, not just the first unused one: with ~TMP0 written today and
    // ~TMP1 yesterday, ~TMP1 is emptied and returned even if ~TMP2 does not exist.
    for (int digit = 0; digit <= 9; ++digit) {
      const fs::path candidate = base / ("~TMP" + std::to_string(digit));
      std::error_code ec;
      if (!fs::exists(candidate, ec)) {
        if (MakeFolder(candidate)) return asText(candidate);
        continue;
      }
      if (!WrittenBeforeToday(candidate)) continue;  // in use by another instance today
      EmptyFolder(candidate.string() + "/", true);
      if (MakeFolder(candidate)) return asText(candidate);
    }
  }
  // Reached when variable folders are off or none of the ten could be had. Unlike a reused
  // numbered folder, this one is not emptied here, so old files may still be in it.
  const fs::path fixed = base / "~TMP";
  if (MakeFolder(fixed)) return asText(fixed);
  return {};
}
