#include "app/configuration_steps.h"

#include <algorithm>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "core/settings_tables.h"
#include "libs/bvtconf/configurator_client.h"
#include "platform/text.h"
#include "platform/ui_service.h"

bool LoadConfiguratorClient(CTornixRuntimeData& data) {
  data.Configurator = std::make_shared<CConfiguratore2>(data.ConfigurationXmlFolder);
  // Machine.ini's loader takes the machine program's version from the configuration.
  SetLdaVersionLookup([](CTornixRuntimeData& d) { return bvtconf::ConfiguredLdaVersion(d); });
  return data.Configurator->IsLoaded();
}

bool UpdateWorkFolders(CTornixRuntimeData& data) { return bvtconf::AggiornaPercorsiEx(data) == 1; }

namespace {

// Makes `name` the configuration in use when its folders can be set. One that cannot be used
// (the folder update has said why) is taken only when the user confirms, since the next start
// would open the repair program instead of the main window; otherwise the configuration in use
// stays, folders and all.
bool KeepsUsableConfiguration(CTornixRuntimeData& data, const std::string& name) {
  const std::string previous = data.MachineName;
  data.MachineName = name;
  if (UpdateWorkFolders(data)) return true;
  const std::string text =
      GetMessageText("IDS_CONF_NOT_USABLE") + " " + name + "\n" + GetMessageText("IDS_CONF_NOT_USABLE_KEEP");
  if (platform::Ui().MessageBox(text, data.ApplicationName,
                                platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2) == platform::IDYES)
    return true;
  data.MachineName = previous;
  UpdateWorkFolders(data);
  return false;
}

}  // namespace

bool SelectMachineConfiguration(CTornixRuntimeData& data, const std::string& appIniPath, bool splashShown,
                                const ConfigurationChooser& choose) {
  if (!data.Configurator || !data.Configurator->IsLoaded()) {
    platform::Ui().MessageBox(GetMessageText("IDS_CONF_DLL_MANCANTE"), data.ApplicationName,
                              platform::MB_OK | platform::MB_ICONWARNING);
    return false;
  }
  const std::vector<std::string> names = data.Configurator->ListConfigurations();
  bool changed = false;
  if (!splashShown && names.size() > 1 && choose) {
    const std::optional<int> chosen = choose(names);
    if (chosen && *chosen >= 0 && *chosen < static_cast<int>(names.size()) &&
        KeepsUsableConfiguration(data, names[*chosen])) {
      WriteIniString(appIniPath, "GENERAL", "MACHINE_NAME", data.MachineName);
      data.LastSerie.clear();
      data.LoadMachineIni(1);
      data.LoadRecognitionIni();
      changed = true;
    }
  }
  data.NewDocumentOrdered = 0;
  data.NewDocumentDefineProfile = 0;
  return changed;
}

bool SwitchSetupConfiguration(CTornixRuntimeData& data, const std::string& name, int type) {
  if (!data.Configurator || !data.Configurator->IsLoaded() || name.empty()) return false;
  // The folder update would fall back to the first listed configuration: only a listed one goes.
  const std::vector<std::string> names = data.Configurator->ListConfigurations();
  if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return platform::EqualsNoCase(n, name); }))
    return false;
  const std::string previous = data.MachineName;
  data.MachineName = name;
  if (!UpdateWorkFolders(data)) {
    data.MachineName = previous;
    UpdateWorkFolders(data);
    return false;
  }
  data.LoadMachineIni(1);
  data.LoadRecognitionIni();
  data.MachineDescription.IdMachine = type;
  return true;
}
