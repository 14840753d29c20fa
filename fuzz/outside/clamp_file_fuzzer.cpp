// The clamp file beside a piece: parsed, written back and parsed again to the same steps.
#include "fuzz/outside/outside_fuzz.h"
#include "ldt/clamp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ldt::ClampFile clamps = ldt::ParseClampFile(outside_fuzz::Bytes(data, size));
  const ldt::ClampFile again = ldt::ParseClampFile(ldt::FormatClampFile(clamps, "PIECE"));
  if (again.steps != clamps.steps) std::abort();
  ldt::ClampFile read;
  ldt::ReadClampFile(outside_fuzz::WriteInput("in.cmj", outside_fuzz::Bytes(data, size)), read);
  return 0;
}
