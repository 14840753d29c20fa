#include "app/configuration_steps.h"

#include "core/runtime_data.h"

#if __has_include("libs/bvtconf/configurator_client.h")
#include "libs/bvtconf/configurator_client.h"

bool LoadConfiguratorClient(CTornixRuntimeData& data) {
  data.Configurator = std::make_shared<CConfiguratore2>();
  return data.Configurator->IsLoaded();
}

bool UpdateWorkFolders(CTornixRuntimeData& data) { return bvtconf::AggiornaPercorsi(data); }

#else

bool LoadConfiguratorClient(CTornixRuntimeData& data) {
  data.Configurator.reset();
  return false;
}

bool UpdateWorkFolders(CTornixRuntimeData&) { return false; }

#endif
