#pragma once
// The client of the configurator library (the newer generation, loaded at run time by
// name) and the update of the runtime data's folders from the current configuration.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "libs/bvtconf/bvtconf_exports.h"

namespace platform {
class DynLib;
}
class CTornixRuntimeData;

class CConfiguratore2 {
 public:
  // Loads and binds; without the library the client stays unloaded.
  CConfiguratore2();
  ~CConfiguratore2();
  CConfiguratore2(const CConfiguratore2&) = delete;
  CConfiguratore2& operator=(const CConfiguratore2&) = delete;

  bool IsLoaded() const { return loaded_; }
  // The value of a folder identifier ("ID_WORK", ...) or an option ("lda_version") of the
  // configuration (its name cut to 127 characters); nullopt when the library, the
  // configuration or the key is missing.
  std::optional<std::string> GetConfigurationPath(std::string_view key,
                                                  std::string_view configuration) const;

 private:
  std::unique_ptr<platform::DynLib> library_;
  BVTConf2_GetConfigurationPath_t getPath_ = nullptr;
  BVTConf2_GetConfigVal_t getValue_ = nullptr;
  bool loaded_ = false;
};

namespace bvtconf {

// Sets the work, LDT, special, LDA, machine and DXF folders of the runtime data from its current
// configuration (each ending with a backslash; DXF from "GLOBAL" when the configuration has none)
// and the temporary folder "<work>~TMP\". False when the configuration cannot be found.
bool AggiornaPercorsi(CTornixRuntimeData& data);

// The configuration's "lda_version", 0 when it has none.
int ConfiguredLdaVersion(const CTornixRuntimeData& data);

}  // namespace bvtconf
