#pragma once
// The head model's parts beyond their placement: collision models meshed from the machine's part
// shapes, the collision pass's machine-type rules (which angles it works with, whether the chain
// of parts goes on to the spindle and the structure), and where the clamps of a step are shown.
#include <TopoDS_Shape.hxx>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "libs/mimpact/mimpact.h"

namespace machine {

// A part's collision model: every face meshed (3.0 mm linear deflection, 0.5 angular), its
// triangles from the last to the first, placed by the face's location. Null when the shape gives
// no triangle (no faces, or none meshed).
std::unique_ptr<CollisionObject> BuildPartCollisionModel(const TopoDS_Shape& shape);

// The angles of the collision pass after the machine-type rules; `showStructure` is the
// SHOW_SPINDLE_STRUCT state the pass reads and writes (2: the C axis was turned automatically).
struct CollisionAngles {
  double a = 0, b = 0, rel = 0;
  int showStructure = 1;
};
CollisionAngles CollisionPassAngles(int machineType, double angle1, double angle2, int profileRotation,
                                    bool reversed, bool autoC, int showStructure);

// Whether the pass goes on past the tool head to the spindle and the structure.
bool CollisionChainGoesOn(int machineType, const CollisionAngles& angles, bool toolHead, bool enableC,
                          bool enableSpinB, int endMode);

// The clamp positions of the current step copied into the runtime table (thousandths), at most
// `clampsNumber` and at most the step's own list: the remaining clamps keep theirs. Nothing
// without a clamp step or without clamps.
void CopyStepClampPositions(const std::vector<int32_t>* step, int clampsNumber, std::vector<int32_t>& positions);
// Where clamp i is shown: (position / 1000 + offset x, r * width + offset y, r * height + offset z)
// with r = 1 for a turned profile.
std::array<double, 3> ClampLocation(int32_t position, const double offset[3], bool rotated, double width,
                                    double height);

}  // namespace machine
