#include "ui/view3d_preview_pick.h"

namespace view3d {

std::optional<ProfileEntityName> DecodeProfileEntityName(uint32_t name) {
  if (name >= 16384) return std::nullopt;
  ProfileEntityName e;
  e.farEnd = name & 8192;
  e.secondEnd = name & 4096;
  e.otherAxis = name & 2048;
  e.entity = static_cast<int>(name & 2047);
  return e;
}

uint32_t PickedName(const std::vector<PickHit>& hits, bool invertedDepth) {
  const PickHit* best = nullptr;
  for (const PickHit& h : hits)
    if (!best || (invertedDepth ? h.minDepth > best->minDepth : h.minDepth < best->minDepth)) best = &h;
  return best ? best->name : 0;
}

}  // namespace view3d
