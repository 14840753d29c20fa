#pragma once
// Angle helpers of the side, turn and ribbon commands.
#include "model/qbar.h"
#include "model/qprofile_base.h"

namespace document {

// The angle brought into (-180, 180].
inline double Wrap180(double a) {
  while (a > 180) a -= 360;
  while (a <= -180) a += 360;
  return a;
}

// The section turn of a piece (0 or 180), 0 without a profile.
inline int SectionTurn(const QBar* bar) { return bar && bar->profile ? bar->profile->pieceTurn : 0; }

}  // namespace document
