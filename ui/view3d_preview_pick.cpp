/*
 * Splits selection names into entity index and flags, and picks the winning hit by depth.
 */
#include "ui/view3d_preview_pick.h"

namespace view3d {

std::optional<ProfileEntityName> DecodeProfileEntityName(uint32_t name) {
  if (name >= 16384) return std::nullopt;
  ProfileEntityName e;
  // For example 12293 = 8192 + 4096 + 5: far end, second end point, entity 5.
  e.farEnd = name & 8192;
  e.secondEnd = name & 4096;
  e.otherAxis = name & 2048;
  e.entity = static_cast<int>(name & 2047);
  return e;
}

int PickedHit(const std::vector<PickHit>& hits, bool invertedDepth) {
  int best = -1;
  for (size_t i = 0; i < hits.size(); ++i) {
    const PickHit& h = hits[i];
    // The strict comparison lets the earlier of two equal depths stand.
    if (best < 0 || (invertedDepth ? h.minDepth > hits[best].minDepth : h.minDepth < hits[best].minDepth))
      best = static_cast<int>(i);
  }
  return best;
}

uint32_t PickedName(const std::vector<PickHit>& hits, bool invertedDepth) {
  const int best = PickedHit(hits, invertedDepth);
  return best < 0 ? 0 : hits[best].name;
}

}  // namespace view3d
