// The three settings loaders of the runtime data: they walk the key tables in order.
#include <atomic>

#include "core/app_log.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "core/settings_tables.h"
#include "core/stream_cipher.h"
#include "platform/paths.h"

void RunMachineComponentsLoader(CTornixRuntimeData& data, int mask);

namespace {
std::atomic<CTornixRuntimeData::SettingsLoadedListener> settingsLoadedListener{nullptr};

void TellSettingsLoaded(const CTornixRuntimeData& data) {
  if (auto listener = settingsLoadedListener.load()) listener(data);
}
}  // namespace

void CTornixRuntimeData::SetSettingsLoadedListener(SettingsLoadedListener listener) {
  settingsLoadedListener.store(listener);
}

void CTornixRuntimeData::LoadIniSettings() {
  CadImportSettings.DisablePieceSupport = 0;
  ReadSettingTable(ProgramSettingKeys(), *this, IniPath);
  // The key of the texts stored enciphered in piece files; never traced.
  SetStoredTextKey(ReadIniString(IniPath, "CIPHER", "STORED_TEXT_KEY", ""));
  TellSettingsLoaded(*this);
}

void CTornixRuntimeData::LoadRecognitionIni() {
  ReadSettingTable(RecognitionSettingKeys(), *this, RecognitionIniPath);
  TellSettingsLoaded(*this);
}

void CTornixRuntimeData::LoadMachineIni(int loadParts) {
  std::string file = platform::AppendBackslash(WorkFolders.MachineFolder) + "Machine.ini";
  ReadSettingTable(MachineSettingKeys(), *this, file);
  int mask = 1;  // the tool holder only
  if (loadParts && MachinePartsFlag == 1) mask = ShowMachine ? 65535 : 15;
  RunMachineComponentsLoader(*this, mask);
}
