#include "app/configuration_steps.h"

#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "core/settings_tables.h"
#include "libs/bvtconf/configurator_client.h"
#include "platform/ui_service.h"

bool LoadConfiguratorClient(CTornixRuntimeData& data) {
  data.Configurator = std::make_shared<CConfiguratore2>(data.ConfigurationXmlFolder);
  // Machine.ini's loader takes the machine program's version from the configuration.
  SetLdaVersionLookup([](CTornixRuntimeData& d) { return bvtconf::ConfiguredLdaVersion(d); });
  return data.Configurator->IsLoaded();
}

bool UpdateWorkFolders(CTornixRuntimeData& data) { return bvtconf::AggiornaPercorsiEx(data) == 1; }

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
    if (chosen && *chosen >= 0 && *chosen < static_cast<int>(names.size())) {
      data.MachineName = names[*chosen];
      WriteIniString(appIniPath, "GENERAL", "MACHINE_NAME", data.MachineName);
      UpdateWorkFolders(data);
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
