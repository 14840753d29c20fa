// DLW and DLX piece files from the CAD add-ins: whatever they hold, reading them ends with the
// records or a message key, never a crash, a hang or an allocation the file does not pay for.
// The first byte picks the CAD source of the origin check.
#include <cstdint>
#include <string_view>

#include "document/dlw_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  document::DlwFile file;
  if (document::ParseDlw(bytes, data[0] % 3, file).empty()) {
    for (double a : {file.piece.angle1Left, file.piece.angle1Right, file.piece.angle2Left, file.piece.angle2Right})
      document::DecodeCutAngle(a, a > 0);
  }
  return 0;
}
