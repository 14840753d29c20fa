/*
 * Opens the configurator library and looks up each exported function by name, leaving the members
 * null when the library does not load.
 */
#include "tools/valnith/configuratore2.h"

#include "platform/dynlib.h"

namespace valnith {

CConfiguratore2::CConfiguratore2(std::string_view libraryName) {
  library_ = platform::DynLib::Load(libraryName, &loadError_);
  if (!library_) return;
  LoadConfigurator = library_->Function<BVTConf2_LoadConfigurator_t>("LoadConfigurator");
  GetConfigurationsList = library_->Function<BVTConf2_GetConfigurationsList_t>("GetConfigurationsList");
  GetConfigurationPath = library_->Function<BVTConf2_GetConfigurationPath_t>("GetConfigurationPath");
  GetConfigVal = library_->Function<BVTConf2_GetConfigVal_t>("GetConfigVal");
  GetConfiguratorVersion = library_->Function<BVTConf2_GetConfiguratorVersion_t>("GetConfiguratorVersion");
  SetConfigurationPath = library_->Function<BVTConf2_SetConfigurationPath_t>("SetConfigurationPath");
  GetConfigurationsListEx =
      library_->Function<BVTConf2_GetConfigurationsListEx_t>("GetConfigurationsListEx");
  // Tells only that the library was opened; a single function may still be null, so test each
  // pointer before calling it.
  loaded_ = true;
}

// Needs the full DynLib type, which the header only declares.
CConfiguratore2::~CConfiguratore2() = default;

}  // namespace valnith
