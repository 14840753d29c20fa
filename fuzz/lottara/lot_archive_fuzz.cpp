// Lot files and the lot program's archives as LDT2KPX reads them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "libs/lottara/lot_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  int schema = 0;
  if (auto lot = lottara::MLotto::FromBytes(bytes, &schema)) {
    // What was read writes back to the same bytes.
    if (lot->ToBytes(schema) != bytes) __builtin_trap();
    lottara::MLotto merged;
    merged.Add(lot.get());
  }
  lottara::MListaProfili profiles;
  if (profiles.FromBytes(bytes) && profiles.ToBytes(profiles.schema) != bytes) __builtin_trap();
  lottara::MListaColori colours;
  if (colours.FromBytes(bytes) && colours.ToBytes(colours.schema) != bytes) __builtin_trap();
  return 0;
}
