/*
 * Transfers chosen settings between the runtime data and an INI file by finding the table row of
 * each section and key and letting that row do the work. Both write functions share WriteKeys and
 * differ in table and target file. ReadProgramKeys passes over a key without a row silently,
 * whereas a write logs it and reports failure.
 */
#include "core/option_settings.h"

#include "core/app_log.h"
#include "core/runtime_data.h"
#include "core/settings_tables.h"
#include "platform/paths.h"

namespace {

bool WriteKeys(const std::vector<SettingKey>& table, CTornixRuntimeData& data, const std::string& file,
               const std::vector<ProgramKey>& keys) {
  bool ok = true;
  for (const auto& [section, key] : keys) {
    const SettingKey* row = FindSettingKey(table, section, key);
    if (!row) {
      DebugTraceIfReady("WriteProgramKeys: no loader row for " + std::string(section) + "/" + std::string(key));
      ok = false;
      continue;
    }
    // WriteSetting stands left of && so that it still runs after an earlier key has failed.
    ok = WriteSetting(*row, data, file) && ok;
  }
  return ok;
}

}  // namespace

bool WriteProgramKeys(CTornixRuntimeData& data, const std::vector<ProgramKey>& keys) {
  return WriteKeys(ProgramSettingKeys(), data, data.IniPath, keys);
}

bool WriteMachineKeys(CTornixRuntimeData& data, const std::vector<ProgramKey>& keys) {
  // Without a configuration there is no Machine.ini to write.
  if (data.WorkFolders.MachineFolder.empty()) return false;
  return WriteKeys(MachineSettingKeys(), data, platform::AppendBackslash(data.WorkFolders.MachineFolder) + "Machine.ini", keys);
}

void ReadProgramKeys(CTornixRuntimeData& data, const std::vector<ProgramKey>& keys) {
  for (const auto& [section, key] : keys)
    if (const SettingKey* row = FindSettingKey(ProgramSettingKeys(), section, key))
      ReadSetting(*row, data, data.IniPath);
}
