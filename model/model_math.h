#pragma once
// Small numeric helpers of the model over the core's rotations.
#include "core/plane_geometry.h"
#include "core/reals.h"

namespace model_math {

using platform::kPi;
inline double DegToRad(double deg) { return deg * kPi / 180.0; }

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
