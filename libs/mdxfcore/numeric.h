#pragma once
// Numeric conventions shared by every operation of the library. Stored drawings and the results
// callers compare against were computed with this pi cut to ten digits, so it is used throughout
// (the full-precision one is platform::kPi).
#include <cmath>

namespace mdxf {

inline constexpr double kDrawingPi = 3.141592654;
inline constexpr double kDrawingTwoPi = 6.283185308;
inline constexpr double kDrawingHalfPi = 1.570796327;
inline constexpr double kDrawingThreeHalfPi = 4.712388981;
inline constexpr double kNear = 0.01;
inline constexpr double kFine = 1e-5;
inline constexpr double kLimitSentinel = 1e15;

inline double DegToRad(double degrees) { return degrees * kDrawingPi / 180.0; }
inline double RadToDeg(double radians) { return radians * 180.0 / kDrawingPi; }

// |a - b| <= 0.01.
inline bool Near(double a, double b) { return std::fabs(a - b) <= kNear; }

// Fine comparisons.
inline bool FineEq(double a, double b) { return std::fabs(a - b) < kFine; }
inline bool FineLess(double a, double b) { return a < b && std::fabs(a - b) > kFine; }
inline bool FineGreater(double a, double b) { return a > b && std::fabs(a - b) > kFine; }
inline bool FineLessEq(double a, double b) { return FineEq(a, b) || FineLess(a, b); }
inline bool FineGreaterEq(double a, double b) { return FineEq(a, b) || FineGreater(a, b); }

inline double Distance(double x1, double y1, double x2, double y2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

// Angle of a direction from +x, counter-clockwise, in [0, 2pi): arc cosine of the cosine,
// mirrored when the sine is negative. A zero vector gives 0.
inline double AngleOfDirection(double cosine, double sine) {
  if (cosine > 1.0) cosine = 1.0;
  if (cosine < -1.0) cosine = -1.0;
  double a = std::acos(cosine);
  return sine >= 0 ? a : kDrawingTwoPi - a;
}

// Angle of the point (x, y) seen from (cx, cy).
inline double AngleAround(double cx, double cy, double x, double y) {
  double len = Distance(cx, cy, x, y);
  if (len == 0) return 0;
  return AngleOfDirection((x - cx) / len, (y - cy) / len);
}

// An origin, a length and a unit direction.
struct PolarVector {
  double x = 0, y = 0, length = 0, cosine = 0, sine = 0;

  PolarVector() = default;
  PolarVector(double x1, double y1, double x2, double y2) : x(x1), y(y1) {
    length = Distance(x1, y1, x2, y2);
    if (length != 0) {
      cosine = (x2 - x1) / length;
      sine = (y2 - y1) / length;
    }
  }
  double Angle() const { return AngleOfDirection(cosine, sine); }
  double EndX() const { return x + length * cosine; }
  double EndY() const { return y + length * sine; }
  void Turn(double degrees) {
    double a = Angle() + DegToRad(degrees);
    cosine = std::cos(a);
    sine = std::sin(a);
  }
};

}  // namespace mdxf
