/*
 * Maps picks onto the free guide editor's four fields, alternating between its first and second
 * point.
 */
#include "wizard/free_guide_picks.h"

namespace wizard {

void FreeGuidePicks::TakeViewPoint(double, double y, double z) { Take(-y, z); }

void FreeGuidePicks::Take(double h, double w) {
  switch (state_) {
    case kNoPoint:
      editor_.h1 = editor_.h2 = h;
      editor_.w1 = editor_.w2 = w;
      state_ = kFirstPoint;
      break;
    case kFirstPoint:
      editor_.h2 = h, editor_.w2 = w;
      state_ = kBothPoints;
      break;
    case kBothPoints:
      // The old second point stays until the next pick replaces it.
      editor_.h1 = h, editor_.w1 = w;
      state_ = kFirstPoint;
      break;
  }
}

}  // namespace wizard
