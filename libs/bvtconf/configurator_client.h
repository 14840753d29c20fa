#pragma once
// The client of the configurator library (the newer generation, loaded at run time by
// name) and the update of the runtime data's folders from the current configuration.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "libs/bvtconf/bvtconf_exports.h"

namespace platform {
class DynLib;
}
class CTornixRuntimeData;

class CConfiguratore2 {
 public:
  // The most configurations a list gives, and the longest name kept.
  static constexpr int kMaxConfigurations = 24;
  static constexpr std::size_t kMaxNameLength = 127;

  // Loads and binds; without the library the client stays unloaded. `folder` is the folder of
  // BVTConf.xml passed to every call (empty: the one the library finds itself).
  explicit CConfiguratore2(std::string folder = {});
  ~CConfiguratore2();
  CConfiguratore2(const CConfiguratore2&) = delete;
  CConfiguratore2& operator=(const CConfiguratore2&) = delete;

  bool IsLoaded() const { return loaded_; }
  // The value of a folder identifier ("ID_WORK", ...) or an option ("lda_version") of the
  // configuration (its name cut to 127 characters); nullopt when the library, the
  // configuration or the key is missing.
  std::optional<std::string> GetConfigurationPath(std::string_view key,
                                                  std::string_view configuration) const;
  // From now on each value is asked of the library once and kept for the client's life: for a
  // client made for one call, during which nothing edits the configurations.
  void KeepAnswers() { keepAnswers_ = true; }
  // The library's version text (read once when it was bound).
  const std::string& Version() const { return version_; }
  // The configurations as the library lists them, at most `max` whole names of up to 127
  // characters; `traceLine` (optional) receives the list with "_" between the names.
  std::vector<std::string> ListConfigurations(std::string* traceLine = nullptr,
                                              int max = kMaxConfigurations);
  // How many configurations the last list gave.
  int Count() const { return count_; }
  // Opens the configurator's own editor on the global and per-configuration identifiers;
  // -1 when the library or its entry is missing.
  int LoadConfigurator(const std::vector<std::string>& globalKeys, const std::vector<std::string>& configKeys);

 private:
  std::shared_ptr<platform::DynLib> library_;
  std::string folder_;
  BVTConf2_GetConfigurationPath_t getPath_ = nullptr;
  BVTConf2_GetConfigVal_t getValue_ = nullptr;
  BVTConf2_GetConfigurationsList_t getList_ = nullptr;
  BVTConf2_GetConfigurationsListEx_t getListEx_ = nullptr;
  BVTConf2_LoadConfigurator_t load_ = nullptr;
  std::string version_;
  int count_ = 0;
  bool loaded_ = false;
  bool keepAnswers_ = false;
  mutable std::mutex keptMutex_;
  mutable std::map<std::pair<std::string, std::string>, std::optional<std::string>> kept_;
};

namespace bvtconf {

// Sets the work, LDT, special, LDA, machine and DXF folders of the runtime data from its current
// configuration (each ending with a backslash; DXF from "GLOBAL" when the configuration has none)
// and the temporary folder "<work>~TMP\". False when the configuration cannot be found.
// The compiler library's form: the name must be the configuration's exactly, nothing is shown.
bool AggiornaPercorsi(CTornixRuntimeData& data);

// The main program's folder update: the configuration is found among the listed ones without
// regard to case (the first listed when none matches, written to the program INI), and every
// folder and value of the configuration is set (EDT, KPX, clamps, blocks, "lda_version",
// "ID_CUTTING", the machine's Recognition INI). 1 when the folders are set; 0 when the library
// is missing, there is no configuration, or a machine with an id has no "tools.txt" (the user
// is told in the last two cases).
int AggiornaPercorsiEx(CTornixRuntimeData& data);

// Refreshes the rules-database tool's INI: its DXF folder and, through a client of its own, the
// listed configurations (names in capitals) with their LDT folders in section "MACHINE".
void WriteTornixDBIni(CTornixRuntimeData& data);

// The configuration's "lda_version", 0 when it has none.
int ConfiguredLdaVersion(const CTornixRuntimeData& data);

}  // namespace bvtconf
