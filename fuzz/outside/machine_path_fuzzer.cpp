// A machine-path file from a package: decoded within its bounds; what decodes writes back to
// bytes that decode to as many moves.
#include "fuzz/outside/outside_fuzz.h"
#include "ldt/machpath_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ldt::MachPathHeader header;
  std::vector<CToolMove> moves;
  if (!ldt::DecodeMachPathFile(outside_fuzz::Bytes(data, size), header, moves)) return 0;
  ldt::MachPathHeader back;
  std::vector<CToolMove> again;
  if (!ldt::DecodeMachPathFile(ldt::EncodeMachPathFile(header, moves), back, again) || again.size() != moves.size())
    std::abort();
  return 0;
}
