#pragma once
// Axis-parallel local coordinate systems and the quarter turns and mirrors between two of them.
#include "mdxfcore_export.h"

// Marker tags of a drawing's own system.
inline constexpr const char* QV_LCS_ORIG = "QV_LCS_ORIG";
inline constexpr const char* QV_LCS_HOT = "QV_LCS_HOT";
inline constexpr const char* QV_LCS_INTERN = "QV_LCS_INTERN";

struct ROTOTRAS {
  int rotate90 = 0;
  int mirrorX = 0;
  int mirrorY = 0;
  double tx = 0;   // along the target system's axes
  double ty = 0;
};

class MDXFCORE_API MCoordinateSystem {
 public:
  double originX = 0, originY = 0;
  double hotX = 1, hotY = 0;        // a point on the local x axis
  double internX = 0, internY = 1;  // a point on the local y axis, towards the inside

  MCoordinateSystem() = default;
  MCoordinateSystem(double originX, double originY, double hotX, double hotY, double internX,
                    double internY);

  // The placement from this system to `target` (the standard system when null).
  void GetRotoTras(ROTOTRAS* out, MCoordinateSystem* target);
  // Moves this system by a placement.
  void RotoTras(ROTOTRAS* placement);
  void RelativeToGlobalRotoTras(ROTOTRAS* first, ROTOTRAS* second, ROTOTRAS* out);
};
