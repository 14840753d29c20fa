#pragma once
// Small numeric helpers of the model.
#include <cmath>

namespace model_math {

constexpr double kPi = 3.141592653589793;
inline double DegToRad(double deg) { return deg * kPi / 180.0; }

// Equal within `decimals` decimals: the whole part of 10^decimals times the difference is 0.
inline bool RealEqual(double a, double b, int decimals = 4) {
  if (std::isnan(a) || std::isnan(b)) return false;
  return std::fabs(a - b) * std::pow(10.0, decimals) < 1.0;
}
// |x| * 10^4 rounded down is 0.
inline bool IsZero4(double x) { return RealEqual(x, 0.0, 4); }

inline void RotateAboutX(double v[3], double a) {
  if (a == 0) return;
  double c = std::cos(a), s = std::sin(a), y = v[1], z = v[2];
  v[1] = y * c - z * s;
  v[2] = z * c + y * s;
}
inline void RotateAboutY(double v[3], double a) {
  if (a == 0) return;
  double c = std::cos(a), s = std::sin(a), x = v[0], z = v[2];
  v[0] = x * c + z * s;
  v[2] = z * c - x * s;
}
inline void RotateAboutZ(double v[3], double a) {
  if (a == 0) return;
  double c = std::cos(a), s = std::sin(a), x = v[0], y = v[1];
  v[0] = x * c - y * s;
  v[1] = y * c + x * s;
}
inline void Normalize(double v[3]) {
  double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (l == 0) {
    v[0] = v[1] = v[2] = 0;
    return;
  }
  v[0] /= l, v[1] /= l, v[2] /= l;
}

}  // namespace model_math
