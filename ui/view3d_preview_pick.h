#pragma once
// What a click in the OpenGL piece preview picked: the selection names the preview scene gives
// its objects, the hit that wins, and the pick box.
#include <cstdint>
#include <optional>
#include <vector>

namespace view3d {

// A selection name below 16384: a profile entity, with flags for where on the bar it was drawn.
struct ProfileEntityName {
  int entity = 0;          // index in the profile's entity list
  bool farEnd = false;     // drawn at X = the bar length (8192)
  bool secondEnd = false;  // its second end point (4096)
  bool otherAxis = false;  // the axis point on the other axis (2048)
};

// The entity a name stands for; none for the names of reference lines and machinings.
std::optional<ProfileEntityName> DecodeProfileEntityName(uint32_t name);
// The name of a reference line or a single-position machining of this id.
inline uint32_t ObjectPickName(int id) { return static_cast<uint32_t>(id) + 65536u; }
// The name of position `k`, repetition `i` of a machining with repeated positions.
inline uint32_t PositionPickName(int id, int k, int i) {
  return static_cast<uint32_t>(id) + 65536u * static_cast<uint32_t>(k + 1) + 4096u * static_cast<uint32_t>(i);
}

// One hit record of the OpenGL selection: its depth range and its first name.
struct PickHit {
  uint32_t minDepth = 0, maxDepth = 0;
  uint32_t name = 0;
  int owner = -1;  // what the name was drawn for, when the drawing keeps a table of them
};
// The index of the nearest hit (the farthest with an inverted depth buffer; the first of equal
// depths); -1 without hits.
int PickedHit(const std::vector<PickHit>& hits, bool invertedDepth);
// The first name of that hit; 0 without hits.
uint32_t PickedName(const std::vector<PickHit>& hits, bool invertedDepth);
// The side of the square pick box in pixels: 10 for profile reference points, else 4.
inline int PickBoxSize(int selectionFilter) { return selectionFilter == 8192 ? 10 : 4; }

}  // namespace view3d
