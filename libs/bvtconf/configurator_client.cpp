/*
 * Talks to the configurator library through functions looked up by name, and turns its answers
 * into the program's folders, machine name and INI entries. CConfiguratore2 wraps the library: its
 * constructor fetches the functions, and its queries give empty results when the library is not
 * loaded. AggiornaPercorsi and AggiornaPercorsiEx query the client held in the runtime data,
 * whereas WriteTornixDBIni makes one of its own. The loaded library is shared by the whole
 * process; answers can be kept per client.
 */
#include "libs/bvtconf/configurator_client.h"

#include <charconv>
#include <mutex>

#include "core/app_log.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "core/system_info.h"
#include "platform/dynlib.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace {

// The library (with the XML and text libraries it pulls in) is loaded once per process and kept:
// a compile makes a client of its own, and unloading and loading it again each time cost most
// of a small compile. It reads BVTConf.xml on every call, so keeping it loaded loses no edit.
std::shared_ptr<platform::DynLib> SharedLibrary() {
  static std::mutex mutex;
  static std::shared_ptr<platform::DynLib> library;
  std::lock_guard<std::mutex> lock(mutex);
  // A failed load leaves the pointer null, so the next client tries again. The lock keeps two
  // threads from loading the library at the same time.
  if (!library) {
    library = platform::DynLib::Load(BVTCONF2_LIBRARY_NAME ".dll");
    // The holder may go with an unloaded compiler library: unmapping it then would pull the
    // code from under the finalisers still running.
    if (library) library->KeepMapped();
  }
  return library;
}

}  // namespace

CConfiguratore2::CConfiguratore2(std::string folder) : folder_(std::move(folder)) {
  library_ = SharedLibrary();
  if (!library_) return;
  getPath_ = library_->Function<BVTConf2_GetConfigurationPath_t>("GetConfigurationPath");
  getValue_ = library_->Function<BVTConf2_GetConfigVal_t>("GetConfigVal");
  getList_ = library_->Function<BVTConf2_GetConfigurationsList_t>("GetConfigurationsList");
  getListEx_ = library_->Function<BVTConf2_GetConfigurationsListEx_t>("GetConfigurationsListEx");
  load_ = library_->Function<BVTConf2_LoadConfigurator_t>("LoadConfigurator");
  if (auto version = library_->Function<BVTConf2_GetConfiguratorVersion_t>("GetConfiguratorVersion"))
    if (const char* text = version()) version_ = text;
  // GetConfigurationPath is the one function the client cannot do without. The others may be
  // missing from the library, so the methods that use them test the pointer first.
  loaded_ = getPath_ != nullptr;
}

CConfiguratore2::~CConfiguratore2() = default;

int CConfiguratore2::LoadConfigurator(const std::vector<std::string>& globalKeys,
                                      const std::vector<std::string>& configKeys) {
  if (!loaded_ || !load_) return -1;
  // These arrays point into the caller's strings, which only have to live until load_ returns. An
  // empty folder is passed as null.
  std::vector<const char*> global, config;
  for (const std::string& k : globalKeys) global.push_back(k.c_str());
  for (const std::string& k : configKeys) config.push_back(k.c_str());
  return load_(global.data(), static_cast<int>(global.size()), config.data(), static_cast<int>(config.size()),
               folder_.empty() ? nullptr : folder_.c_str());
}

// Asks GetConfigurationPath first and GetConfigVal when that returns null; nullopt means that
// neither gave a value. The configuration name is cut to kMaxNameLength, and the cut name is also
// the one used for keeping answers.
std::optional<std::string> CConfiguratore2::GetConfigurationPath(std::string_view key,
                                                                 std::string_view configuration) const {
  if (!loaded_) return std::nullopt;
  const std::string name(configuration.substr(0, kMaxNameLength));
  const std::string id(key);
  // Locked only when answers are kept, and then held across the library call, so two threads
  // asking for the same key do not both go to the library.
  std::unique_lock<std::mutex> lock(keptMutex_, std::defer_lock);
  if (keepAnswers_) {
    lock.lock();
    if (auto at = kept_.find({id, name}); at != kept_.end()) return at->second;
  }
  const char* folder = folder_.empty() ? nullptr : folder_.c_str();
  const char* value = getPath_(name.c_str(), id.c_str(), folder);
  if (!value && getValue_) value = getValue_(name.c_str(), id.c_str(), folder);
  std::optional<std::string> answer;
  if (value) answer = std::string(value);
  // A missing value is kept as well, so a key the configuration lacks is not asked for again.
  if (keepAnswers_) kept_.emplace(std::make_pair(id, name), answer);
  return answer;
}

std::vector<std::string> CConfiguratore2::ListConfigurations(std::string* traceLine, int max) {
  std::vector<std::string> names;
  if (traceLine) traceLine->clear();
  // Reset before the early return, so the count of an earlier call does not survive a failed one.
  count_ = 0;
  if (!loaded_ || (!getListEx_ && !getList_)) return names;
  std::string buffer(BVTCONF_LIST_BUFFER_SIZE, '\0');
  const char* folder = folder_.empty() ? nullptr : folder_.c_str();
  // The sized form where the library has it: a long list is cut at a whole name.
  if (getListEx_)
    getListEx_(buffer.data(), static_cast<int>(buffer.size()), folder);
  else
    getList_(buffer.data(), folder);
  // With a null in the last place, the find below always has a hit, so `end` is a real position
  // and the loop stays inside the buffer.
  buffer.back() = '\0';
  // Whole names: a configuration's name may hold blanks ("Line 2").
  for (std::size_t at = 0; at < buffer.size() && buffer[at] != '\0';) {
    const std::size_t end = buffer.find('\0', at);
    std::string name = buffer.substr(at, end - at);
    if (traceLine) *traceLine += (traceLine->empty() ? "" : "_") + name;
    if (static_cast<int>(names.size()) < max) names.push_back(name.substr(0, kMaxNameLength));
    at = end + 1;
  }
  count_ = static_cast<int>(names.size());
  return names;
}

namespace bvtconf {
namespace {

// Empty text stays empty, because callers test for it to choose a fallback; a lone backslash would
// defeat that.
std::string WithBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

// A folder of the configuration with its final backslash; empty when it has none.
std::string FolderOf(const CConfiguratore2& conf, const char* key, std::string_view configuration) {
  auto v = conf.GetConfigurationPath(key, configuration);
  return v ? WithBackslash(*v) : std::string();
}

// Reads the leading digits: "120b" gives 120. Text that starts with a letter or a blank, empty
// text and a number too large for int all give 0.
int ParseVersion(const std::string& text) {
  int n = 0;
  std::from_chars(text.data(), text.data() + text.size(), n);
  return n;
}

void Warn(const std::string& text) {
  platform::Ui().MessageBox(text, "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
}

// The lot program's folder of lots, or the program INI's, when the configuration names none.
std::string DefaultKpxFolder(const CTornixRuntimeData& data) {
  const char* lotIni = CurrentPcUsesDataDriveD() ? "D:\\TAK\\TAK.INI" : "C:\\TAK\\TAK.INI";
  std::string folder = ReadIniString(lotIni, "Directories", "LOTTI", "");
  if (folder.empty()) folder = ReadIniString(data.IniPath, "CAM", "KPX_DIR", "C:\\TAK\\LOTTI\\");
  return folder;
}

}  // namespace

// Takes the folders of the current machine name as it stands, without searching the list. The work
// folder is fetched before anything is written, so a false result leaves the stored folders
// untouched.
bool AggiornaPercorsi(CTornixRuntimeData& data) {
  if (!data.Configurator || !data.Configurator->IsLoaded() || data.MachineName.empty()) return false;
  const CConfiguratore2& conf = *data.Configurator;
  auto work = conf.GetConfigurationPath("ID_WORK", data.MachineName);
  if (!work) return false;
  auto get = [&](const char* key) { return FolderOf(conf, key, data.MachineName); };
  WorkFoldersData& f = data.WorkFolders;
  f.WorkFolder = WithBackslash(*work);
  f.LdtFolder = get("ID_LDT");
  f.LdaFolder = get("ID_LDA");
  f.SpecialFolder = get("ID_SPECIAL");
  f.MachineFolder = get("ID_MACHINE");
  f.DxfFolder = get("ID_DXF");
  // The machine's own DXF folder wins here and GLOBAL is the fallback; AggiornaPercorsiEx asks in
  // the opposite order.
  if (f.DxfFolder.empty()) f.DxfFolder = FolderOf(conf, "ID_DXF", "GLOBAL");
  // The work folder already ends in a separator: "D:\JOBS" was stored as "D:\JOBS\", which gives
  // "D:\JOBS\~TMP\".
  f.TmpFolder = f.WorkFolder + "~TMP\\";
  return true;
}

// Settles the machine name first, then reads all folders for it, and checks the tools file last. A
// 0 from that last check comes after the data has been filled, and nothing is rolled back.
int AggiornaPercorsiEx(CTornixRuntimeData& data) {
  if (!data.Configurator || !data.Configurator->IsLoaded()) {
    DebugTrace("Configuratore non caricato!");
    return 0;
  }
  CConfiguratore2& conf = *data.Configurator;
  DebugTrace(conf.Version());
  std::string line;
  const std::vector<std::string> names = conf.ListConfigurations(&line);
  DebugTrace(line);

  bool found = false;
  for (const std::string& name : names) {
    if (platform::EqualsNoCase(name, data.MachineName)) {
      DebugTrace(name + "==" + data.MachineName);
      // Takes over the spelling of the list, since the name goes into the lookups and the
      // recognition file name below.
      data.MachineName = name;
      found = true;
      break;
    }
    DebugTrace(name + "!=" + data.MachineName);
  }
  if (!found) {
    DebugTrace("AggiornaPercorsi - Conf non trovata");
    if (names.empty()) {
      DebugTrace("Found ZERO configurations");
      const std::string text = GetMessageText("IDS_CONF_NON_DISPONIBILE");
      if (!text.empty()) Warn(text + " " + data.MachineName);
      DebugTrace("AggiornaPercorsi - Exit FALSE");
      return 0;
    }
    DebugTrace("Found some configurations but no match");
    // With configurations present but no match, the first one is adopted and written to the
    // settings, so the choice outlasts this run.
    data.MachineName = names.front();
    data.WriteProgramSetting("GENERAL", "MACHINE_NAME", data.MachineName);
  }
  if (data.MachineName.empty() || data.MachineName.size() > CConfiguratore2::kMaxNameLength) return 0;

  const std::string& name = data.MachineName;
  // Holds the name by reference, so it belongs after the point where the machine name is final.
  auto get = [&](const char* key) { return FolderOf(conf, key, name); };
  WorkFoldersData& f = data.WorkFolders;
  f.WorkFolder = get("ID_WORK");
  f.LdtFolder = get("ID_LDT");
  f.SpecialFolder = get("ID_SPECIAL");
  f.LdaFolder = get("ID_LDA");
  f.MachineFolder = get("ID_MACHINE");
  // machine.ini is read from this folder further down, so it falls back to the work folder instead
  // of staying empty.
  if (f.MachineFolder.empty()) f.MachineFolder = f.WorkFolder;
  f.DxfFolder = FolderOf(conf, "ID_DXF", "GLOBAL");
  if (f.DxfFolder.empty()) f.DxfFolder = get("ID_DXF");
  f.EdtFolder = get("ID_EDT");
  f.KpxFolder = get("ID_KPX");
  if (f.KpxFolder.empty()) f.KpxFolder = DefaultKpxFolder(data);
  f.ClampFolder = get("clamp_path");
  f.BlockFolder = get("block_path");
  const auto lda = conf.GetConfigurationPath("lda_version", name);
  // 100 stands in for a missing key only. A key whose text does not start with a number gives 0.
  data.MachineDescription.LdaVersion = lda ? ParseVersion(*lda) : 100;
  const auto cutting = conf.GetConfigurationPath("ID_CUTTING", name);
  // The value is compared without regard to case: "true" gives 1, while any other text or a
  // missing key gives 0.
  data.IdCutting = cutting && platform::ToUpper(*cutting) == "TRUE" ? 1 : 0;

  // With the local application data option on, TmpFolder keeps the value it already has.
  if (!data.UseLocalAppdataTmpFolder)
    f.TmpFolder = ReadIniString(data.IniPath, "CAM", "TMP_DIR", f.WorkFolder + "~TMP\\");

  data.MachineRecognitionIniPath = CurrentPcUsesDataDriveD()
                                       ? "D:\\Tornix\\Recognition_" + name + ".ini"
                                       : data.ProgramFolder + "Recognition_" + name + ".ini";
  // An entry in the program INI overrides the path built from the machine name, such as
  // "D:\Tornix\Recognition_Line 2.ini".
  const std::string recognition = ReadIniString(data.IniPath, "GENERAL", "RECOGNITION_INI", "");
  if (!recognition.empty()) data.MachineRecognitionIniPath = recognition;

  // The default of 1 means that a missing machine.ini or entry also calls for tools.txt; an
  // IDMACHINE of 0 or less skips the check.
  const int machineId = ReadIniInt(f.MachineFolder + "machine.ini", "GENERAL", "IDMACHINE", 1);
  if (machineId >= 1 && !FileExists(f.WorkFolder + "tools.txt")) {
    Warn(GetMessageText("ERR_CARICA_TOOLS_DRILL"));
    return 0;
  }
  return 1;
}

// The DXF folder is written before the library is tried, so it is updated even when the list of
// machines cannot be read.
void WriteTornixDBIni(CTornixRuntimeData& data) {
  const std::string ini = data.GetTornixDBIniPath();
  std::string dxf = data.WorkFolders.DxfFolder;
  // Takes off one final separator: "C:\DXF\" is written as "C:\DXF".
  if (!dxf.empty() && (dxf.back() == '\\' || dxf.back() == '/')) dxf.pop_back();
  WriteIniString(ini, "CAM", "DXF_DIR", dxf);
  CConfiguratore2 conf(data.ConfigurationXmlFolder);
  if (!conf.IsLoaded()) return;
  const std::vector<std::string> names = conf.ListConfigurations();
  // Cleared so that a shorter list leaves no old numbered entries behind. It comes after the
  // IsLoaded test, so the entries survive when the library is not available.
  platform::IniDeleteSection(NormalizePathText(ini), "MACHINE");
  int n = 0;
  for (const std::string& name : names) {
    const std::string number = std::to_string(++n);
    WriteIniString(ini, "MACHINE", "MachineName" + number, platform::ToUpper(platform::Trim(name)));
    WriteIniString(ini, "MACHINE", "LDTFullDirName" + number, conf.GetConfigurationPath("ID_LDT", name).value_or(""));
  }
}

// 0 covers a missing client, a missing key and text without a leading number, whereas
// AggiornaPercorsiEx stores 100 for a missing key.
int ConfiguredLdaVersion(const CTornixRuntimeData& data) {
  if (!data.Configurator) return 0;
  auto v = data.Configurator->GetConfigurationPath("lda_version", data.MachineName);
  return v ? ParseVersion(*v) : 0;
}

}  // namespace bvtconf
