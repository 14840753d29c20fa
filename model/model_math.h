#pragma once
// Small numeric helpers of the model over the core's comparisons and rotations.
#include "core/plane_geometry.h"
#include "core/reals.h"

namespace model_math {

constexpr double kPi = 3.141592653589793;
inline double DegToRad(double deg) { return deg * kPi / 180.0; }

// Equal within `decimals` decimals.
inline bool RealEqual(double a, double b, int decimals = 4) { return ::RealEqual(decimals, a, b); }
inline bool IsZero4(double x) { return ::RealEqual(4, x, 0.0); }

// Rotations of a triple held as three doubles (radians).
inline void Apply(void (*rotate)(const XYZ&, XYZ&, double), double v[3], double a) {
  XYZ p{v[0], v[1], v[2]};
  rotate(p, p, a);
  v[0] = p.x, v[1] = p.y, v[2] = p.z;
}
inline void RotateAboutX(double v[3], double a) { Apply(RotateXYZAboutX, v, a); }
inline void RotateAboutY(double v[3], double a) { Apply(RotateXYZAboutY, v, a); }
inline void RotateAboutZ(double v[3], double a) { Apply(RotateXYZAboutZ, v, a); }
inline void Normalize(double v[3]) {
  XYZ p{v[0], v[1], v[2]};
  NormalizeXYZ(p, p);
  v[0] = p.x, v[1] = p.y, v[2] = p.z;
}

}  // namespace model_math
