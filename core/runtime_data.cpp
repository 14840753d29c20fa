/*
 * Builds and tears down the object that holds the program's state, and keeps some settings and the
 * program INI in step. The constructor settles the recognition path first and follows the INI
 * redirect last, so later writes go to the redirected file. The setters store a value in its field
 * and then write that same value to the INI. The destructor releases models, clamps and libraries
 * in a fixed order and clears cpdata, which the constructor does not set.
 */
#include "core/runtime_data.h"

#include "core/app_log.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/system_info.h"
#include "platform/dynlib.h"
#include "platform/paths.h"
#include "platform/text.h"

CTornixRuntimeData* cpdata = nullptr;

namespace {
CTornixRuntimeData::MachineComponentsLoader machineComponentsLoader = nullptr;

// Stands for the registered window message: the same name gives the same number in every program.
uint32_t RegisteredMessageId(std::string_view name) {
  uint32_t h = 2166136261u;
  // FNV-1a over 32 bits: each byte is mixed in by xor before the multiplication, which wraps in
  // unsigned arithmetic. Upper-casing first gives names that differ only in letter case the same
  // number.
  for (char c : name) h = (h ^ static_cast<uint8_t>(platform::ToUpperAnsi(c))) * 16777619u;
  // Keeps 14 bits of the hash and moves them into 0xC000 to 0xFFFF, the range Windows uses for
  // registered messages. Two names can still share a number.
  return 0xC000u | (h & 0x3FFFu);
}
}  // namespace

std::string* WorkFoldersData::Entry(int index) {
  // This object is not const here, so removing the const that the shared lookup added is allowed.
  return const_cast<std::string*>(static_cast<const WorkFoldersData*>(this)->Entry(index));
}

const std::string* WorkFoldersData::Entry(int index) const {
  const std::string* entries[kCount] = {
      &WorkFolder, &DxfFolder, &LdaFolder, &LdtFolder, &SpecialFolder, &MachineFolder,
      &KpxFolder, &EdtFolder, &PrgFolder, &ConfigurationFolder, &DlwFolder, &PdfFolder,
      &Model3dFolder, &AttachmentFolder, &Unused14, &Unused15, &ClampFolder, &BlockFolder,
      &DrillFolder, &ShpFolder, &IsoFolder, &TmpFolder};
  if (index < 0 || index >= kCount) return nullptr;
  return entries[index];
}

void* DalBinding::Entry(std::string_view name) const {
  auto it = Entries.find(name);
  return it == Entries.end() ? nullptr : it->second;
}

void CTornixRuntimeData::SetMachineComponentsLoader(MachineComponentsLoader loader) {
  machineComponentsLoader = loader;
}

CTornixRuntimeData::CTornixRuntimeData(std::string_view programFolder, std::string_view iniPath) {
  ApplicationName = "Tornix";
  ProgramFolder = platform::AppendBackslash(programFolder);
  IniPath = std::string(iniPath);
  StartedByAutomation = 0;
  StateWord = 0;
  ShapeChangedMessage = RegisteredMessageId("TELL_TORNIX_SHAPE_IS_CHANGED");

  // A later choice replaces an earlier one: the program folder, then the data drive, then a
  // non-empty RECOGNITION_INI entry.
  RecognitionIniPath = ProgramFolder + "Recognition.ini";
  if (CurrentPcUsesDataDriveD()) RecognitionIniPath = "D:\\Tornix\\Recognition.ini";
  // Read from the INI beside the program, before the redirect.
  std::string recognition = ReadIniString(IniPath, "GENERAL", "RECOGNITION_INI", "");
  if (!recognition.empty()) RecognitionIniPath = recognition;

  ViewScale = 1.0;
  ConfiguratorLevel = 22;
  dal.State = -1;

  IniPath = ResolveIniRedirect(IniPath);
  DebugLogFile.reset();
}

CTornixRuntimeData::~CTornixRuntimeData() {
  if (!AutoSaveFolder.empty()) EmptyFolder(AutoSaveFolder);
  DebugLogFile.reset();
  for (auto& model : HeadCollisionModels) model.reset();
  Clamps.clear();
  ClampViews.clear();
  if (dal.Module) {
    DebugOutput("QVPDAL FreeLibrary");
    // The entry pointers lead into the library, so they go before the module does.
    dal.Entries.clear();
    dal.Module.reset();
  }
  for (LibraryBinding& lib : DocumentLibraries) {
    lib.Entries.clear();
    lib.Module.reset();
  }
  RulesDbGateway.reset();
  RulesDbAuxiliary.reset();
  // If cpdata already points to another instance, that pointer has to stay.
  if (cpdata == this) cpdata = nullptr;
}

bool CTornixRuntimeData::WriteProgramSetting(std::string_view section, std::string_view key,
                                             std::string_view value) {
  return WriteIniString(IniPath, section, key, value);
}

void CTornixRuntimeData::SetRuleExecLogLevel(int level) {
  RuleExecLogLevel = level;
  WriteIniInt(IniPath, "TornixDB", "RuleExecLogLevel", level);
}

void CTornixRuntimeData::SetRuleExecLogShowMode(int mode) {
  // Only 0 to 3 are kept: 4 or -1 becomes 0 in the field and in the INI alike.
  if (mode < 0 || mode > 3) mode = 0;
  RuleExecLogShowMode = mode;
  WriteIniInt(IniPath, "TornixDB", "RULE_EXEC_LOG_SHOW_MODE", mode);
}

void CTornixRuntimeData::SetCurrentBranchId(const CMGuid* guid) {
  CurrentBranchId = guid ? *guid : CMGuid{};
  CurrentBranchIdSet = 1;
  WriteBranchIdToIni(CurrentBranchId, IniPath);
}

void CTornixRuntimeData::SetLastSerie(std::string_view serie) {
  LastSerie = std::string(serie);
  WriteIniString(IniPath, "CAM", "ULTIMA_SERIE", serie);
}

std::string CTornixRuntimeData::GetTornixDALPath() const {
  return platform::AppendBackslash(ProgramFolder) + "TornixDAL.dll";
}

std::string CTornixRuntimeData::GetTornixDBIniPath() const {
  std::string folder = CurrentPcUsesDataDriveD() ? std::string("D:\\Tornix") : ProgramFolder;
  return platform::AppendBackslash(folder) + "TornixDB.ini";
}

void RunMachineComponentsLoader(CTornixRuntimeData& data, int mask);
void RunMachineComponentsLoader(CTornixRuntimeData& data, int mask) {
  if (machineComponentsLoader) machineComponentsLoader(data, mask);
}
