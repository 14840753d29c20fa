#pragma once
// Valnith's binding of the configurator library of the newer generation, loaded at run time by
// name and reached only through its exported functions.
#include <memory>
#include <string>
#include <string_view>

#include "libs/bvtconf/bvtconf_exports.h"

namespace platform {
class DynLib;
}

namespace valnith {

class CConfiguratore2 {
 public:
  // Loads and binds; never fails: without the library every entry point stays null.
  explicit CConfiguratore2(std::string_view libraryName = BVTCONF2_LIBRARY_NAME ".dll");
  ~CConfiguratore2();
  CConfiguratore2(const CConfiguratore2&) = delete;
  CConfiguratore2& operator=(const CConfiguratore2&) = delete;

  bool IsLoaded() const { return loaded_; }
  // Why the library did not load.
  const std::string& LoadError() const { return loadError_; }

  BVTConf2_LoadConfigurator_t LoadConfigurator = nullptr;
  BVTConf2_GetConfigurationsList_t GetConfigurationsList = nullptr;
  BVTConf2_GetConfigurationPath_t GetConfigurationPath = nullptr;
  BVTConf2_GetConfigVal_t GetConfigVal = nullptr;
  BVTConf2_GetConfiguratorVersion_t GetConfiguratorVersion = nullptr;
  BVTConf2_SetConfigurationPath_t SetConfigurationPath = nullptr;
  // The sized form of the list, used when the library has it.
  BVTConf2_GetConfigurationsListEx_t GetConfigurationsListEx = nullptr;

 private:
  std::unique_ptr<platform::DynLib> library_;
  bool loaded_ = false;
  std::string loadError_;
};

}  // namespace valnith
