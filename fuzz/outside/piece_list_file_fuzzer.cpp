// The ".piecelist" left by the auto-save, as the program reads it when it is opened: the names
// are those the file holds, within its count, and reading ends at once whatever the count says.
#include "app/piece_list_file.h"
#include "fuzz/outside/outside_fuzz.h"
#include "platform/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = outside_fuzz::WriteInput("in.piecelist", outside_fuzz::Bytes(data, size));
  platform::IniClearCache();
  const std::map<int, std::string> names = ReadPieceListNames(path);
  if (names.size() > size) std::abort();
  for (const auto& [number, name] : names)
    if (number < 1) std::abort();
  return 0;
}
