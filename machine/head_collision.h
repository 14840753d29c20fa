#pragma once
// The machining head as collision models (the tool and the spindle body above it) and the
// collision pass that follows the tool moves against the pieces and the clamps.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "libs/mimpact/mimpact.h"
#include "machine/tool_paths.h"

namespace machine {

using Matrix4 = std::array<float, 16>;  // column-major

struct HeadGeometry {
  double toolRadius = 5, toolLength = 100;          // the tool from its tip up the head's axis
  double spindleHalfWidth = 40, spindleLength = 150;  // the spindle body above the tool
};

// The head's placement: tip at (x, y, z), its axis up (+y) tilted by b across the bar and
// turned by c about the vertical axis (degrees; c = 270 keeps the tilt across the bar, towards
// -z, as the angle conversion of a side machining gives it).
Matrix4 HeadMatrix(double x, double y, double z, double b, double c);

// Adds the faces of an axis-aligned box or of a closed cylinder about +z to a model.
void AddBox(CollisionObject& model, const float lo[3], const float hi[3]);
void AddCylinder(CollisionObject& model, double radius, double z0, double z1, int sides = 16);

class HeadModel {
 public:
  explicit HeadModel(HeadGeometry g = {});
  CollisionObject* Tool() const { return tool_.get(); }
  CollisionObject* Spindle() const { return spindle_.get(); }
  const HeadGeometry& Geometry() const { return g_; }

 private:
  HeadGeometry g_;
  std::unique_ptr<CollisionObject> tool_, spindle_;
};

struct CollisionScene {
  // The pieces' models, placed where they lie (not owned).
  std::vector<CollisionObject*> pieces;
  struct Clamp {
    CollisionObject* model = nullptr;  // in the clamp's own frame, x = 0 at its position
    int32_t position = 0;              // thousandths of a mm along the bar
  };
  std::vector<Clamp> clamps;
};

struct HeadCollision {
  enum Part : int { kTool = 0, kSpindle = 1 };
  enum Obstacle : int { kPiece = 0, kClamp = 1 };
  size_t move = 0;
  int32_t operation = 0;
  Part part = kTool;
  Obstacle obstacle = kPiece;
  int index = 0;  // which piece or clamp
};

// Places the head at every motion move (clamp moves move the scene's clamps) and reports each
// collision, at most `maxReports`: the spindle against pieces and clamps, the tool against the
// clamps (the tool meets the piece where it machines it).
std::vector<HeadCollision> RunCollisionPass(const ToolMoves& moves, const HeadModel& head,
                                            CollisionScene scene, size_t maxReports = 100);

}  // namespace machine
