// Arbitrary bytes read as a tool list: the records filled must fit in the count the list gives.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/ldtpeek32/fuzz_input_file.h"
#include "libs/utilities/mutensa/mutensa.h"

namespace {

template <typename Record>
void CountAndFill(const char* path, int (*count)(const char*), int (*fill)(const char*, Record*)) {
  const int n = count(path);
  if (n <= 0 || n > 100000) return;
  std::vector<Record> records(static_cast<size_t>(n));  // exactly the room announced
  fill(path, records.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz_support::WriteInputFile(data, size);
  if (path.empty()) return 0;
#if TOOL_LIST_FORMAT == 0
  CountAndFill<ToolListRecord>(path.c_str(), GetNumToolsEx, FillToolListEx2);
  CountAndFill<ToolListRecordEx>(path.c_str(), GetNumToolsEx, FillToolListEx);
  CountAndFill<ToolListRecordBasic>(path.c_str(), GetNumTools, FillToolList);
#elif TOOL_LIST_FORMAT == 1
  CountAndFill<ToolListRecordEx>(path.c_str(), MCL_GetNumTools, MCL_FillToolList);
#else
  CountAndFill<ToolListRecord>(path.c_str(), KWT_GetNumTools, KWT_FillToolList);
#endif
  return 0;
}
