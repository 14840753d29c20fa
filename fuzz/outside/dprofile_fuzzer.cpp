// DPROFILE.INI entries of a received catalogue: each value parsed alone, and the file read as
// the profile loader reads it.
#include "fuzz/outside/outside_fuzz.h"
#include "platform/ini.h"
#include "profiles/dprofile_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = outside_fuzz::Bytes(data, size);
  std::string error;
  profiles::ParsePlacementRecord(bytes, &error);
  const std::string path = outside_fuzz::WriteInput("DPROFILE.INI", bytes);
  platform::IniClearCache();
  for (const auto& [key, value] : platform::IniSectionEntries(path, "TUBES"))
    profiles::ReadPlacementRecord(path, "TUBES", key, &error);
  profiles::ReadPlacementRecord(path, "FRAMES", "W7058", &error);
  profiles::CustomDprofilePath(bytes);
  return 0;
}
