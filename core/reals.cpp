/*
 * Compares, rounds, snaps and formats real numbers, and sorts angles and points into sides.
 * Nearness tests go through RealEqual and its relatives, so tiny calculation errors do not change
 * a decision. The numeric side codes of GetAngleSector and GetMidpointSide follow different
 * schemes and cannot be exchanged.
 */
#include "core/reals.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/numbers.h"

bool RealNearlyEqual(int n, double a, double b) {
  double s = platform::PowerOfTen(n);
  double ia = std::trunc(a * s), ib = std::trunc(b * s);
  return std::fabs(ia - ib) <= 1.0;
}

bool IsRealMultiple(double a, double b) {
  // Zero is a multiple of everything, even of zero, so this test precedes the one that guards the
  // division.
  if (RealEqual(4, a, 0.0)) return true;
  if (RealEqual(4, b, 0.0)) return false;
  double q = std::fabs(a) / std::fabs(b);
  double r = RoundToDecimals(0, q);
  return RealEqual(4, q, r);
}

double TruncateReal(double x, int mode) {
  double k = mode == 1 ? 10000.0 : 1000.0;
  // The 0.01 keeps a product just below a whole number from losing a unit: 2.9999999 is cut to 3,
  // not 2.
  return std::trunc(x >= 0 ? x * k + 0.01 : x * k - 0.01) / k;
}

// Floating-point truncation: no 32-bit range limit.
double RoundTo2Decimals(double x) { return std::trunc(x * 100.0 + (x < 0 ? -0.5 : 0.5)) / 100.0; }
// Adding half a unit away from zero before the cut rounds halves outward for both signs.
double RoundTo4Decimals(double x) {
  return std::trunc(x * 10000.0 + (x < 0 ? -0.5 : 0.5)) / 10000.0;
}

bool SnapReal(double& value, double target) {
  if (!RealEqual(4, value, target)) return false;
  value = target;
  return true;
}

std::string BuildFixedFormat(int n) {
  if (n < 0) n = 0;
  return "%." + std::to_string(n) + "lf";
}

namespace {
// The text into a buffer of 52 characters, cut as snprintf cuts it.
void CopyCut(char* buffer, const std::string& text) {
  size_t n = std::min<size_t>(text.size(), 51);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}
}  // namespace

// Returns 1 for a nearly whole number, written without decimals, 2 for one with decimals, and 0
// without a buffer. The buffer must hold 52 characters.
int FormatReal(int n, char* buffer, double x) {
  if (!buffer) return 0;
  double r = RoundToDecimals(0, x);
  if (RealEqual(4, x, r)) {
    // A rounded -0.0 equals 0.0 and is replaced by it, so no minus sign appears before a zero.
    CopyCut(buffer, platform::FormatFixed(r == 0.0 ? 0.0 : r, 0));
    return 1;
  }
  CopyCut(buffer, platform::FormatFixed(x, n < 0 ? 3 : n));
  return 2;
}

int FormatRealToString(std::string& text, int n, double x) {
  text.clear();
  char buffer[52];
  int r = FormatReal(n, buffer, x);
  text += buffer;
  return r;
}

std::string FormatRatio(float divisor, double value) {
  return platform::FormatFixed(value / divisor, 4).substr(0, 63);
}

// Doubles hold 32-bit integers exactly, so the detour loses nothing. Only the first count entries
// are rewritten and the vector keeps its size.
int SortIntArray(std::vector<int>& values) {
  std::vector<double> reals(values.begin(), values.end());
  int count = SortRealArray(reals, nullptr, true, 4);
  for (int i = 0; i < count; ++i) values[i] = static_cast<int>(reals[i]);
  return count;
}

double SnapToDecadeStep(double a, double low, double high) {
  double m = std::fabs(a);
  if (RealEqual(4, m, 0.0)) return 0.0;
  if (m >= high) return high;
  if (m <= low) return low;
  // Steps are 2 times a power of ten, and a value between two steps takes the lower. With limits
  // 0.02 and 2000, 50 passes 2 and 20, stops at 200 and gives 20; 0.5 falls to 0.2 in the second
  // loop.
  if (RealGreater(4, a, 2.0)) {
    double r = 2.0;
    for (; r <= high; r *= 10.0)
      if (RealLessOrEqual(4, a, r)) return RealEqual(4, a, r) ? r : r / 10.0;
    return r;
  }
  if (RealLess(4, a, 2.0) && low <= 2.0) {
    double r = 2.0;
    for (; r >= low; r /= 10.0)
      if (RealGreaterOrEqual(4, a, r)) return r;
    return r;
  }
  return 2.0;
}

// Each quarter includes its upper end: above 0 to 90 degrees gives 2, to 180 gives 3, to 270 gives
// 0, and to 360 gives 1, as does angle 0 itself.
int GetAngleSector(double angle) {
  double c = std::cos(angle), s = std::sin(angle);
  if (RealEqual(4, c, 0.0)) return s > 0 ? 2 : 0;
  if (RealEqual(4, s, 0.0)) return c > 0 ? 1 : 3;
  if (s * c > 0) return c > 0 ? 2 : 0;
  return c > 0 ? 1 : 3;
}

// Codes 0, 1 and 2 mean the midpoint lies mainly towards +x, +y or -x of the centre; 3 covers -y,
// exact diagonals and the centre itself.
int GetMidpointSide(double x1, double y1, double x2, double y2, double cx, double cy) {
  double dx = (x1 + x2) / 2 - cx, dy = (y1 + y2) / 2 - cy;
  if (dx > 0 && std::fabs(dy) < std::fabs(dx)) return 0;
  if (dy > 0 && std::fabs(dy) > std::fabs(dx)) return 1;
  if (dx < 0 && std::fabs(dy) < std::fabs(dx)) return 2;
  return 3;
}

std::string GetNearestRectangleSide(double px, double py, double cx, double cy, double width,
                                    double height) {
  double dx = px - cx, dy = py - cy;
  double left = std::fabs(cx - width / 2 - px), right = std::fabs(cx + width / 2 - px);
  double top = std::fabs(cy + height / 2 - py), bottom = std::fabs(cy - height / 2 - py);
  bool dxZero = RealEqual(4, dx, 0.0), dyZero = RealEqual(4, dy, 0.0);
  bool upper = dyZero || dy > 0;
  if (dxZero) {
    if (dyZero) return "C";
    return dy > 0 ? "T" : "B";
  }
  double vertical = upper ? top : bottom;
  const char* other = upper ? "T" : "B";
  // A tie goes to the left or right side: for a 10 by 4 rectangle centred at (0, 0), point (4, 1)
  // is 1 from both right and top and gives "R".
  if (dx < 0) return RealLessOrEqual(4, left, vertical) ? "L" : other;
  return RealLessOrEqual(4, right, vertical) ? "R" : other;
}
