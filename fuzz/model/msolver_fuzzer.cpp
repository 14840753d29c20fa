// Formulas of stored piece parameters: any text must solve or fail, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/msolver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MSolver s;
  s.SetVariable("L", 1000);
  s.SetVariable("H", -0.5);
  s.SetFormula(std::string(reinterpret_cast<const char*>(data), size), true);
  s.GetFirstUnknownVariable();
  s.Solve();
  return 0;
}
