// Arbitrary bytes through the binary reader: every field kind, seeks and skips from the data itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/binary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::BinaryReader r(std::string(reinterpret_cast<const char*>(data), size));
  for (int step = 0; step < 256 && r.Ok(); ++step) {
    switch (r.U8() % 9) {
      case 0: r.U16(); break;
      case 1: r.I32(); break;
      case 2: r.F64(); break;
      case 3: r.FixedText(r.U8()); break;
      case 4: r.Skip(r.U16()); break;
      case 5: r.Seek(r.U32()); break;
      case 6: r.Bytes(r.U16()); break;
      case 7: r.F32(); break;
      default: r.U64(); break;
    }
    if (r.Tell() > r.Size()) __builtin_trap();
  }
  return 0;
}
