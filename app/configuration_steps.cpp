#include "app/configuration_steps.h"

#include "core/runtime_data.h"
#include "core/settings.h"
#include "libs/bvtconf/configurator_client.h"

bool LoadConfiguratorClient(CTornixRuntimeData& data) {
  data.Configurator = std::make_shared<CConfiguratore2>();
  return data.Configurator->IsLoaded();
}

bool UpdateWorkFolders(CTornixRuntimeData& data) {
  // The program's own temporary folder (under the user's local data) stays when it is in use;
  // otherwise the work folder's, as the program INI may name it.
  const std::string localTmp = data.WorkFolders.TmpFolder;
  if (!bvtconf::AggiornaPercorsi(data)) return false;
  if (data.UseLocalAppdataTmpFolder && !localTmp.empty())
    data.WorkFolders.TmpFolder = localTmp;
  else
    data.WorkFolders.TmpFolder = ReadIniString(data.IniPath, "CAM", "TMP_DIR", data.WorkFolders.TmpFolder);
  return true;
}
