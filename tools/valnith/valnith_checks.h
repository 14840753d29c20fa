#pragma once
// What the configuration repair dialog checks and does, without its widgets: the machine
// software, the configurator file, the configurations and their work folders, the choice of the
// configuration the main program will use, the configurator and the start of the main program.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/valnith/configuratore2.h"

namespace valnith {

// One candidate installation of the machine software: a display name and its folder
// (Windows form, "C:\<model>\CAM\").
struct MachineFolder {
  std::string name;
  std::string folder;
};
// Candidates in groups: each group stops at its first usable folder.
using MachineTable = std::vector<std::vector<MachineFolder>>;
const MachineTable& DefaultMachineTable();

// A check that has not run yet, has passed, or has failed (the green or the red picture).
enum class Verdict { Unknown, Passed, Failed };

struct ListRow {
  std::string first;   // machine or configuration
  std::string second;  // "OK", "Missing tools", "Tools file not present"
  bool operator==(const ListRow&) const = default;
};

class ValnithChecks {
 public:
  // `currentFolder` is where the main program is looked for first.
  ValnithChecks(std::unique_ptr<CConfiguratore2> configurator, std::filesystem::path currentFolder,
                MachineTable machines = DefaultMachineTable());

  // The main program's INI file (after its redirection) and executable.
  const std::string& IniPath() const { return iniPath_; }
  const std::filesystem::path& ProgramPath() const { return programPath_; }
  CConfiguratore2& Configurator() { return *configurator_; }

  // The three checks in turn; the configurations are listed whatever the other two found, the
  // configuration verdict and the Run button only when both passed.
  void RunChecks();
  bool CheckMachineSoftware();
  bool CheckConfiguratorFile();
  void CheckConfigurations();
  // Whether the configuration has a tool table in its work folder; sets the third verdict and
  // whether the main program may be started.
  bool CheckConfiguration(const std::string& name);

  // The user chose the configuration of `row`: when it is usable it becomes the main program's.
  void ChooseConfiguration(int row);
  // Opens the configurator's dialog (modal). False when the library is missing.
  bool OpenConfigurator();
  // Starts the main program; false when it could not be started.
  bool RunTornix(std::string* error = nullptr);

  const std::vector<ListRow>& MachineRows() const { return machineRows_; }
  const std::vector<std::string>& ConfiguratorFileLines() const { return fileLines_; }
  const std::vector<ListRow>& ConfigurationRows() const { return configurationRows_; }
  // The row highlighted after the list was filled (-1 when the list is empty).
  int SelectedRow() const { return selectedRow_; }
  Verdict MachineVerdict() const { return machineVerdict_; }
  Verdict FileVerdict() const { return fileVerdict_; }
  Verdict ConfigurationVerdict() const { return configurationVerdict_; }
  bool RunEnabled() const { return runEnabled_; }
  // The configuration named in the main program's INI file.
  std::string CurrentConfiguration() const;

  static constexpr const char* kNotice =
      "IMPORTANT PRE-CONDITION to run Tornix\r\n"
      "is the installation of basic machine Software,\r\n"
      "or to have access to its folder data structure! (in particular \\CAM folder)";

 private:
  bool CheckMachineFolder(const MachineFolder& row);
  std::vector<std::string> ListConfigurations();

  std::unique_ptr<CConfiguratore2> configurator_;
  MachineTable machines_;
  std::string iniPath_;
  std::filesystem::path programPath_;
  std::vector<ListRow> machineRows_;
  std::vector<std::string> fileLines_;
  std::vector<ListRow> configurationRows_;
  std::vector<std::string> configurationNames_;
  int selectedRow_ = -1;
  Verdict machineVerdict_ = Verdict::Unknown;
  Verdict fileVerdict_ = Verdict::Unknown;
  Verdict configurationVerdict_ = Verdict::Unknown;
  bool runEnabled_ = false;
};

}  // namespace valnith
