#include "tools/valnith/valnith_checks.h"

#include <system_error>

#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/ui_service.h"
#include "tools/valnith/work_path_lookup.h"

namespace valnith {

namespace fs = std::filesystem;

namespace {

constexpr char kGeneral[] = "GENERAL";
constexpr char kMachineName[] = "MACHINE_NAME";
constexpr char kToolTable[] = "tools.txt";
constexpr char kCaption[] = "Valnith";
// The list buffer of the configurator's list call without a size (it writes at most 4096 bytes).
constexpr size_t kListBuffer = 5120;

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// The tool table of a folder given in Windows form.
fs::path ToolTable(const std::string& folder) {
  return platform::ToHostPath(platform::AppendBackslash(folder) + kToolTable);
}

// Names of a list of zero-terminated entries ended by an empty one; each name is the first word
// of its entry. Never reads beyond `size`.
std::vector<std::string> SplitList(const char* buffer, size_t size) {
  std::vector<std::string> names;
  size_t i = 0;
  while (i < size && buffer[i] != '\0') {
    size_t end = i;
    while (end < size && buffer[end] != '\0') ++end;
    const std::string_view entry(buffer + i, end - i);
    const size_t from = entry.find_first_not_of(" \t\r\n");
    if (from != std::string_view::npos) {
      const size_t to = entry.find_first_of(" \t\r\n", from);
      names.emplace_back(entry.substr(from, to == std::string_view::npos ? to : to - from));
    }
    i = end + 1;
  }
  return names;
}

}  // namespace

ValnithChecks::ValnithChecks(std::unique_ptr<CConfiguratore2> configurator, fs::path currentFolder,
                             MachineTable machines)
    : configurator_(std::move(configurator)), machines_(std::move(machines)) {
  std::string ini;
  if (!currentFolder.empty() && IsFile(currentFolder / "Tornix")) {
    ini = (currentFolder / "Tornix.ini").string();
    programPath_ = currentFolder / "Tornix";
  } else {
    ini = "C:\\Tornix\\Tornix.ini";
    programPath_ = platform::ToHostPath("C:\\Tornix\\Tornix");
  }
  // One redirection only.
  iniPath_ = platform::IniReadString(ini, "REDIRECT", "REALINIFILE", ini);
}

void ValnithChecks::RunChecks() {
  const bool machinesFound = CheckMachineSoftware();
  const bool fileFound = CheckConfiguratorFile();
  // The configurations are always listed: choosing a usable one is how a configuration that
  // locks the main program out is mended. Without the other two checks the main program is
  // not started from here.
  CheckConfigurations();
  if (!fileFound || !machinesFound) {
    configurationVerdict_ = Verdict::Unknown;
    runEnabled_ = false;
  }
}

bool ValnithChecks::CheckMachineFolder(const MachineFolder& row) {
  const fs::path folder = platform::ToHostPath(row.folder);
  if (!IsFolder(folder)) return false;
  const bool tools = IsFile(ToolTable(row.folder));
  // The latest found is shown first.
  machineRows_.insert(machineRows_.begin(), {row.name, tools ? "OK" : "Missing tools"});
  return tools;
}

bool ValnithChecks::CheckMachineSoftware() {
  machineRows_.clear();
  bool passed = false;
  for (const auto& group : machines_) {
    for (const MachineFolder& row : group) {
      if (CheckMachineFolder(row)) {
        passed = true;
        break;
      }
    }
  }
  machineVerdict_ = passed ? Verdict::Passed : Verdict::Failed;
  return passed;
}

bool ValnithChecks::CheckConfiguratorFile() {
  fileLines_.clear();
  std::vector<fs::path> candidates = {
      platform::ResolveCase(platform::CommonAppData() / "Brevanta" / "BVTConf" / "bvtconf.xml"),
      platform::ResolveCase(ConfiguratorWindowsFolder() / "bvtconf.xml"),
      platform::ResolveCase(ConfiguratorWindowsFolder() / "BREVANTA.INI")};
  bool found = false;
  for (const fs::path& file : candidates) {
    if (IsFile(file)) {
      fileLines_.push_back(file.string() + "  |  FOUND");
      found = true;
      break;
    }
  }
  if (!found) {
    fileLines_.push_back(std::string(30, ' ') + "NO CONFIGURATION DEFINITION FOUND! ");
    fileLines_.push_back("");
    fileLines_.push_back("   >>> OPEN CONFIGURATOR AND CREATE A NEW CONFIGURATION! <<<");
  }
  fileVerdict_ = found ? Verdict::Passed : Verdict::Failed;
  return found;
}

std::vector<std::string> ValnithChecks::ListConfigurations() {
  if (configurator_->GetConfigurationsListEx) {
    // A cut list ends at a whole name and looks complete: the list is whole once a larger
    // buffer brings no more of it.
    std::vector<char> last;
    int lastLength = -1;
    for (size_t size = kListBuffer; size <= (size_t(1) << 24); size *= 4) {
      std::vector<char> buffer(size, '\0');
      const int length = configurator_->GetConfigurationsListEx(buffer.data(), int(size), nullptr);
      if (length < 0) return {};
      if (length == lastLength || size_t(length) + 2 > size) break;
      last = std::move(buffer);
      lastLength = length;
    }
    return SplitList(last.data(), last.size());
  }
  if (!configurator_->GetConfigurationsList) return {};
  std::vector<char> buffer(kListBuffer, '\0');
  configurator_->GetConfigurationsList(buffer.data(), nullptr);
  return SplitList(buffer.data(), buffer.size());
}

std::string ValnithChecks::CurrentConfiguration() const {
  return platform::IniReadString(iniPath_, kGeneral, kMachineName, "");
}

void ValnithChecks::CheckConfigurations() {
  configurationRows_.clear();
  const std::string current = CurrentConfiguration();
  configurationNames_ = ListConfigurations();
  int remembered = -1;
  for (size_t i = 0; i < configurationNames_.size(); ++i) {
    const std::string& name = configurationNames_[i];
    const bool usable = CheckConfiguration(name);
    configurationRows_.push_back({name, usable ? "OK" : "Tools file not present"});
    if (remembered < 0 && name == current) remembered = int(i);
  }
  selectedRow_ = remembered >= 0 ? remembered : (configurationRows_.empty() ? -1 : 0);
  // The verdict and the Run button follow the configuration the INI file names, not the
  // highlighted row; one the configurator does not list is not what the main program would
  // start with (it takes the first listed one then).
  CheckConfiguration(remembered >= 0 ? current : std::string());
}

bool ValnithChecks::CheckConfiguration(const std::string& name) {
  const std::string work = name.empty() ? std::string() : GetConfigurationWorkPath(name);
  // Without a work folder there is nothing to test (not the root of some drive).
  const bool usable = !work.empty() && IsFile(ToolTable(work));
  configurationVerdict_ = usable ? Verdict::Passed : Verdict::Failed;
  runEnabled_ = usable;
  return usable;
}

void ValnithChecks::ChooseConfiguration(int row) {
  if (row < 0 || size_t(row) >= configurationNames_.size()) return;
  const std::string& name = configurationNames_[size_t(row)];
  if (!CheckConfiguration(name)) return;
  if (!platform::IniWriteString(iniPath_, kGeneral, kMachineName, name)) {
    // The main program would start with another configuration than the one shown.
    runEnabled_ = false;
    platform::Ui().MessageBox("Cannot write the chosen configuration into " + iniPath_, kCaption,
                              platform::MB_OK | platform::MB_ICONWARNING);
  }
}

bool ValnithChecks::OpenConfigurator() {
  if (!configurator_->IsLoaded()) {
    platform::Ui().MessageBox("IDS_CONF_DLL_MANCANTE", kCaption, platform::MB_OK | platform::MB_ICONWARNING);
    return false;
  }
  if (configurator_->GetConfigurationPath) {
    try {
      configurator_->GetConfigurationPath("GLOBAL", "ID_DXF", nullptr);
    } catch (...) {
      platform::Ui().MessageBox("BVTConf caricato ma fallisce _GetConfigurationPath()", "", platform::MB_OK);
    }
  }
  if (configurator_->LoadConfigurator) {
    // Each key in a writable buffer of its own.
    char globals[1][16] = {"ID_DXF"};
    char perConfiguration[5][16] = {"ID_WORK", "ID_LDT", "ID_LDA", "ID_SPECIAL", "ID_MACHINE"};
    const char* globalKeys[1] = {globals[0]};
    const char* configKeys[5];
    for (int i = 0; i < 5; ++i) configKeys[i] = perConfiguration[i];
    try {
      configurator_->LoadConfigurator(globalKeys, 1, configKeys, 5, nullptr);
    } catch (...) {
      platform::Ui().MessageBox("BVTConf caricato ma fallisce _LoadConfigurator()", "", platform::MB_OK);
    }
  }
  return true;
}

bool ValnithChecks::RunTornix(std::string* error) {
  platform::SpawnOptions options;
  options.searchPath = false;
  return platform::Process::Start({programPath_.string()}, options, error) != nullptr;
}

}  // namespace valnith
