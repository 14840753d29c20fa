#pragma once
// Comparisons of reals to a number of decimals, the rounding and sorting built on them, and π:
// one copy for every layer.
#include <cstdint>
#include <vector>

namespace platform {

inline constexpr double kPi = 3.141592653589793;

// x truncated toward zero; NaN or a value outside the 32-bit range gives INT32_MIN, which is what
// the processor's conversion gave the original (a plain cast of such a value is undefined). Reals
// from files and inputs convert to integers through this.
inline int32_t TruncToInt32(double x) {
  return x > -2147483649.0 && x < 2147483648.0 ? static_cast<int32_t>(x) : INT32_MIN;
}
// The low 16 bits of TruncToInt32, as the original's conversion to a 16-bit field kept them.
inline int16_t TruncToInt16(double x) { return static_cast<int16_t>(TruncToInt32(x)); }

// 10^|n| by repeated squaring, exact while the power is.
double PowerOfTen(int n);

// True when |a - b| < 10^-n (n decimals; a negative n gives tolerances of 10, 100...).
bool RealEqual(int n, double a, double b);
inline bool RealLessOrEqual(int n, double a, double b) { return RealEqual(n, a, b) || a < b; }
inline bool RealGreaterOrEqual(int n, double a, double b) { return RealEqual(n, a, b) || a > b; }
inline bool RealLess(int n, double a, double b) { return !RealEqual(n, a, b) && a < b; }
inline bool RealGreater(int n, double a, double b) { return !RealEqual(n, a, b) && a > b; }

// x rounded to n decimals through its decimal digits (n < 0: unchanged); a value equal to 0
// there gives 0.
double RoundToDecimals(int n, double x);

// Ascending bubble sort of values at n decimals; `indices` (when given) gets the 0-based input
// position of each sorted value. With `tieReverse`, values equal at n decimals end in reverse
// order. Returns the count.
int SortRealArray(std::vector<double>& values, std::vector<int>* indices, bool tieReverse, int n);

}  // namespace platform
