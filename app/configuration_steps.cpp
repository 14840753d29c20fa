#include "app/configuration_steps.h"

#include "core/runtime_data.h"

#include "libs/bvtconf/configurator_client.h"

bool LoadConfiguratorClient(CTornixRuntimeData& data) {
  data.Configurator = std::make_shared<CConfiguratore2>();
  return data.Configurator->IsLoaded();
}

bool UpdateWorkFolders(CTornixRuntimeData& data) { return bvtconf::AggiornaPercorsi(data); }
