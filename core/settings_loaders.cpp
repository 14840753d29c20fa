// The three settings loaders of the runtime data: they walk the key tables in order.
#include "core/app_log.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "core/settings_tables.h"
#include "core/stream_cipher.h"
#include "platform/paths.h"

void RunMachineComponentsLoader(CTornixRuntimeData& data, int mask);

void CTornixRuntimeData::LoadIniSettings() {
  CadImportSettings.DisablePieceSupport = 0;
  ReadSettingTable(ProgramSettingKeys(), *this, IniPath);
  // The key of the texts stored enciphered in piece files; never traced.
  SetStoredTextKey(ReadIniString(IniPath, "CIPHER", "STORED_TEXT_KEY", ""));
}

void CTornixRuntimeData::LoadRecognitionIni() {
  ReadSettingTable(RecognitionSettingKeys(), *this, RecognitionIniPath);
}

void CTornixRuntimeData::LoadMachineIni(int loadParts) {
  std::string file = platform::AppendBackslash(WorkFolders.MachineFolder) + "Machine.ini";
  ReadSettingTable(MachineSettingKeys(), *this, file);
  int mask = 1;  // the tool holder only
  if (loadParts && MachinePartsFlag == 1) mask = ShowMachine ? 65535 : 15;
  RunMachineComponentsLoader(*this, mask);
}
