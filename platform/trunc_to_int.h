#pragma once
// Reals from files and inputs converted to integers without undefined behaviour: a plain cast of
// NaN or of a value outside the target's range is undefined.
#include <cstdint>

namespace platform {

// x truncated toward zero; NaN or a value outside the 32-bit range gives INT32_MIN, which is what
// the processor's conversion gave the original.
inline int32_t TruncToInt32(double x) {
  return x > -2147483649.0 && x < 2147483648.0 ? static_cast<int32_t>(x) : INT32_MIN;
}

// The low 16 bits of TruncToInt32, as the original's conversion to a 16-bit field kept them.
inline int16_t TruncToInt16(double x) { return static_cast<int16_t>(TruncToInt32(x)); }

}  // namespace platform
