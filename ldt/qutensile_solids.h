#pragma once
// A tool's 3D pieces for the head view and its collision model in the spindle.
#include <TopoDS_Shape.hxx>

#include <array>
#include <memory>
#include <vector>

#include "ldt/qutensile.h"
#include "libs/mimpact/mimpact.h"

// Materials of the viewer's list that the tool pieces use.
enum ToolMaterial : int { kToolPewter = 4, kToolSteel = 8, kToolSatin = 11 };

// One piece of a tool's presentation: a solid of revolution about +Z and its material. The
// head model shows each as a shape presentation (in red while a collision is flagged).
struct ToolPiece {
  TopoDS_Shape shape;
  int material = kToolSatin;
};

// A trial clamp position along the piece, with a collision object of the first clamp's section.
struct DummyClamp {
  CollisionObject* collision = nullptr;  // not owned
  bool hit = false;
};

// A clamp of the document as the tool check sees it: its collision model and its position along
// the bar (thousandths of a millimetre), taken from the clamp by the caller.
struct SceneClamp {
  CollisionObject* collision = nullptr;  // not owned
  double position = 0;
};

// What the tool's collision check reads and sets beside the tool: the document's pieces and
// clamps, the head's tool matrix, the collision switches and results.
struct ToolCollisionScene {
  bool checking = false;                // the collision checking switch
  std::array<float, 16> toolMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::vector<const QBar*> pieces;      // the current piece, or all of them with that switch
  std::vector<SceneClamp> clamps;       // tested when the current piece has clamp steps
  std::vector<DummyClamp>* dummyClamps = nullptr;
  // Set by the check.
  std::unique_ptr<CollisionObject> toolObject;  // replaced on every check
  bool toolCollision = false;
  bool clampCollision = false;
  bool drawExtension = false;           // the tip extension is to be drawn (grey, red when hit)
  bool extensionHit = false;
};

// Flags of the check.
enum ToolCheckFlags : int { kToolDrawExtension = 0x1, kToolSilhouette = 0x400, kToolNoModel = 0x800 };
