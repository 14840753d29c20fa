// A machine component file (the spindle, axes, portal, base and clamps shown around the piece):
// the input read as STEP and as STL.
#include <TopoDS_Shape.hxx>

#include "fuzz/outside/outside_fuzz.h"
#include "model/geometry/machine_components.h"

// The STEP reader keeps its tables for the life of the process (made at its first file); their
// stacks end in the toolkit's allocator, which is built without frame pointers.
extern "C" const char* __lsan_default_suppressions() { return "leak:libTKXSBase.so\nleak:libTKSTEP\nleak:Standard_MMgrRaw\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = outside_fuzz::Bytes(data, size);
  TopoDS_Shape shape;
  ReadStepShape(outside_fuzz::WriteInput("part.stp", bytes), shape);
  ReadStlShape(outside_fuzz::WriteInput("part.stl", bytes), shape);
  return 0;
}
