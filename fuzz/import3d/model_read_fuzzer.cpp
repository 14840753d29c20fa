// STEP and IGES files from outside: whatever they hold, reading them, their part list and their
// solid checks end with a shape or a refusal, never a crash or a hang.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/outside/outside_fuzz.h"
#include "import3d/model_files.h"
#include "import3d/step_parts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view bytes = outside_fuzz::Bytes(data + 1, size - 1);
  std::string message;
  if (data[0] == 'I') {
    std::string step;
    if (import3d::ConvertIgesToStep(outside_fuzz::WriteInput("model.igs", bytes), step, message)) {
      TopoDS_Shape shape;
      import3d::ReadStepFile(step, shape, message);
    }
    return 0;
  }
  const std::string path = outside_fuzz::WriteInput("model.stp", bytes);
  import3d::CountStepEntitiesInText(bytes, 12);
  TopoDS_Shape shape;
  if (import3d::ReadStepFile(path, shape, message)) import3d::CheckSolids(shape);
  import3d::ListStepParts(path);
  return 0;
}
