// The exported C functions, compiled once per generation (BVTCONF_GENERATION 1 or 2).
#include "libs/bvtconf/bvtconf_exports.h"

#include "libs/bvtconf/config_file.h"
#include "libs/bvtconf/dialogs.h"
#include "libs/bvtconf/queries.h"
#include "libs/bvtconf/ui/qt_dialog_host.h"
#include "libs/xmldoc/xml_text.h"

using namespace bvtconf;

namespace {

// Made at load, before any document: destroyed after the last one, as the library is unloaded,
// so a program that loads and frees the library again and again keeps nothing of the parser.
struct XmlPlatformAtUnload {
  ~XmlPlatformAtUnload() { xmldoc::ReleaseXmlPlatform(); }
} xmlPlatformAtUnload;

int ShowConfigurator(const char* const* globalKeys, int globalCount, const char* const* configKeys,
                     int configCount, const char* firstName, const char* folder) {
  ui::InstallQtDialogHost();
  return RunLoadConfigurator(globalKeys, globalCount, configKeys, configCount, firstName, folder);
}

int ShowLines(const char* folder) {
  ui::InstallQtDialogHost();
  return RunLoadConfiguratorLine(folder);
}

}  // namespace

extern "C" {

const char* GetConfiguratorVersion(void) { return BVTCONF_VERSION_TEXT; }

#if BVTCONF_GENERATION == 1

int LoadConfigurator(const char* const* globalKeys, int globalCount, const char* const* configKeys,
                     int configCount) {
  const int result =
      ShowConfigurator(globalKeys, globalCount, configKeys, configCount, nullptr, nullptr);
  Trace("BVTCONF:exit LoadConfigurator");
  return result;
}

int LoadConfiguratorName(const char* const* globalKeys, int globalCount,
                         const char* const* configKeys, int configCount, const char* firstName) {
  return ShowConfigurator(globalKeys, globalCount, configKeys, configCount, firstName, nullptr);
}

int LoadConfiguratorLine(void) { return ShowLines(nullptr); }

int GetConfigurationsList(char* buffer, const char* traceText) {
  return ListConfigurations(buffer, BVTCONF_LIST_BUFFER_SIZE, traceText, nullptr);
}
int GetConfigurationsListEx(char* buffer, int size, const char* traceText) {
  return ListConfigurations(buffer, size, traceText, nullptr);
}
int GetConfigurationLinesList(char* buffer) {
  return ListLines(buffer, BVTCONF_LIST_BUFFER_SIZE, nullptr);
}
int GetConfigurationLinesListEx(char* buffer, int size) { return ListLines(buffer, size, nullptr); }
int GetLineComposition(char* buffer, const char* lineName) {
  return ListLineMachines(buffer, BVTCONF_LIST_BUFFER_SIZE, lineName, nullptr);
}
int GetLineCompositionEx(char* buffer, int size, const char* lineName) {
  return ListLineMachines(buffer, size, lineName, nullptr);
}
const char* GetConfigurationPath(const char* configName, const char* id) {
  return ConfigurationPath(configName, id, nullptr);
}
const char* GetConfigVal(const char* configName, const char* key) {
  return ConfigValue(configName, key, nullptr);
}
int SetConfigurationPath(const char* configName, const char* id, const char* value) {
  return SetConfigurationPathValue(configName, id, value, nullptr);
}
int SetConfigVal(const char* configName, const char* key, const char* value) {
  return SetConfigValue(configName, key, value, nullptr);
}
const char* GetConfigName(const char* key, const char* value) {
  return ConfigNameOf(key, value, nullptr);
}

#elif BVTCONF_GENERATION == 2

int LoadConfigurator(const char* const* globalKeys, int globalCount, const char* const* configKeys,
                     int configCount, const char* folder) {
  const int result =
      ShowConfigurator(globalKeys, globalCount, configKeys, configCount, nullptr, folder);
  Trace("BVTCONF:exit LoadConfigurator");
  return result;
}

int LoadConfiguratorName(const char* const* globalKeys, int globalCount,
                         const char* const* configKeys, int configCount, const char* firstName,
                         const char* folder) {
  return ShowConfigurator(globalKeys, globalCount, configKeys, configCount, firstName, folder);
}

int LoadConfiguratorLine(const char* folder) { return ShowLines(folder); }

int GetConfigurationsList(char* buffer, const char* folder) {
  return ListConfigurations(buffer, BVTCONF_LIST_BUFFER_SIZE, nullptr, folder);
}
int GetConfigurationsListEx(char* buffer, int size, const char* folder) {
  return ListConfigurations(buffer, size, nullptr, folder);
}
int GetConfigurationLinesList(char* buffer, const char* folder) {
  return ListLines(buffer, BVTCONF_LIST_BUFFER_SIZE, folder);
}
int GetConfigurationLinesListEx(char* buffer, int size, const char* folder) {
  return ListLines(buffer, size, folder);
}
int GetLineComposition(char* buffer, const char* lineName, const char* folder) {
  return ListLineMachines(buffer, BVTCONF_LIST_BUFFER_SIZE, lineName, folder);
}
int GetLineCompositionEx(char* buffer, int size, const char* lineName, const char* folder) {
  return ListLineMachines(buffer, size, lineName, folder);
}
const char* GetConfigurationPath(const char* configName, const char* id, const char* folder) {
  return ConfigurationPath(configName, id, folder);
}
const char* GetConfigVal(const char* configName, const char* key, const char* folder) {
  return ConfigValue(configName, key, folder);
}
int SetConfigurationPath(const char* configName, const char* id, const char* value,
                         const char* folder) {
  return SetConfigurationPathValue(configName, id, value, folder);
}
int SetConfigVal(const char* configName, const char* key, const char* value, const char* folder) {
  return SetConfigValue(configName, key, value, folder);
}
const char* GetConfigName(const char* key, const char* value, const char* folder) {
  return ConfigNameOf(key, value, folder);
}

#else
#error "BVTCONF_GENERATION must be 1 or 2"
#endif

}  // extern "C"
