#include "core/option_settings.h"

#include "core/app_log.h"
#include "core/runtime_data.h"
#include "core/settings_tables.h"

bool WriteProgramKeys(CTornixRuntimeData& data, const std::vector<ProgramKey>& keys) {
  bool ok = true;
  for (const auto& [section, key] : keys) {
    const SettingKey* row = FindSettingKey(ProgramSettingKeys(), section, key);
    if (!row) {
      DebugTraceIfReady("WriteProgramKeys: no loader row for " + std::string(section) + "/" + std::string(key));
      ok = false;
      continue;
    }
    ok = WriteSetting(*row, data, data.IniPath) && ok;
  }
  return ok;
}

void ReadProgramKeys(CTornixRuntimeData& data, const std::vector<ProgramKey>& keys) {
  for (const auto& [section, key] : keys)
    if (const SettingKey* row = FindSettingKey(ProgramSettingKeys(), section, key))
      ReadSetting(*row, data, data.IniPath);
}
