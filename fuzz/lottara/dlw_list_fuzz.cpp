// Binary DLW piece lists as the folder conversion reads them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/ldt2kpx/dlw_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ldt2kpx::DlwList list;
  ldt2kpx::ParseDlwList(std::string(reinterpret_cast<const char*>(data), size), list);
  return 0;
}
