#include "platform/reals.h"

#include <cmath>
#include <utility>

#include "platform/numbers.h"

namespace platform {
double PowerOfTen(int n) {
  unsigned e = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  double result = 1.0, base = 10.0;
  while (e) {
    if (e & 1u) result *= base;
    base *= base;
    e >>= 1;
  }
  return result;
}

bool RealEqual(int n, double a, double b) {
  if (a == b) return true;
  // A scaled difference that is NaN is never equal.
  double scale = n >= 0 ? PowerOfTen(n) : 1.0 / PowerOfTen(n);
  return std::fabs(a - b) * scale < 1.0;
}

double RoundToDecimals(int n, double x) {
  if (n < 0) return x;
  if (RealEqual(n, x, 0.0)) return 0.0;
  if (!std::isfinite(x)) return x;
  // The fixed-point digits round the stored binary value to nearest.
  double r = ParseReal(FormatFixed(std::fabs(x), n > 300 ? 300 : n));
  return x < 0 ? -r : r;
}

int SortRealArray(std::vector<double>& values, std::vector<int>* indices, bool tieReverse, int n) {
  int count = static_cast<int>(values.size());
  std::vector<int> perm(count);
  for (int i = 0; i < count; ++i) perm[i] = i;
  for (int i = count - 1; i >= 1; --i) {
    for (int d = 0; d < i; ++d) {
      bool swap = tieReverse ? RealGreaterOrEqual(n, values[d], values[d + 1])
                             : RealGreater(n, values[d], values[d + 1]);
      if (swap) {
        std::swap(values[d], values[d + 1]);
        std::swap(perm[d], perm[d + 1]);
      }
    }
  }
  if (indices) *indices = perm;
  return count;
}

}  // namespace platform
