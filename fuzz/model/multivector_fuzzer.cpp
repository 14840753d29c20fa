// Repetitions as a stored piece holds them: any mode, step bits, member values and count limits
// must give a bounded walk and a description, never undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "model/cyberspace.h"
#include "model/multivector.h"
#include "model/points.h"
#include "model/qbar.h"

namespace {
// Takes the next sizeof(T) bytes (zeros once the input is used up).
template <typename T>
T Take(const uint8_t*& data, size_t& size) {
  T v{};
  const size_t n = size < sizeof v ? size : sizeof v;
  std::memcpy(&v, data, n);
  data += n, size -= n;
  return v;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QBar bar;
  bar.length = 1000;
  MultiVector m(&bar);
  m.mode = Take<uint8_t>(data, size) % 8 - 1;
  m.stepV.flags |= Take<uint8_t>(data, size) & (MV_STEP_MIN | MV_SINGLE_AT_MID | MV_STEP_MAX);
  m.start.SetDirection(1, 0, 0);
  Vector* members[] = {&m.start, &m.stepV, &m.endV, &m.countV};
  for (Vector* v : members) {
    v->denominator = 0;
    v->offset = Take<double>(data, size);
  }
  m.minCount = Take<int32_t>(data, size);
  m.maxCount = Take<int32_t>(data, size);
  m.FirstRepetitionPnt3d();
  for (int k = 0; k < 64 && m.index != 0 && m.NextRepetitionPnt3d(); ++k) {
  }
  m.LastRepetitionPnt3d();
  m.GetDescription();
  return 0;
}
