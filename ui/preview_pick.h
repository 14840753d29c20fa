#pragma once
// The pick of the OpenGL piece preview: the preview scene drawn in the selection render mode and
// tested against the pick box around the click, the nearest hit chosen, and what it stands for
// returned to the wizard page that asked: points of the profile section, reference lines and
// their dependants, machinings or their positions.
#include <cstdint>
#include <vector>

#include "ui/preview_scene.h"
#include "ui/view3d_preview_pick.h"

class CCAMDoc;
class CyberSpace;
class QBar;

namespace preview {

struct Viewport {
  int x = 0, y = 0, width = 1, height = 1;
};

// The hit records of the pick box of `box` pixels centred on window point (wx, wy) (Y downwards
// as the window gives it), one per run of primitives under one name, in drawing order.
std::vector<view3d::PickHit> PickHits(const Recorder& scene, const Projection& projection, const Viewport& viewport,
                                      int wx, int wy, int box);
// Window point (Y downwards) of a world point.
void WindowPoint(const Projection& projection, const Viewport& viewport, double x, double y, double z, double& wx,
                 double& wy);

// Everything a pick needs of the preview window.
struct PreviewFrame {
  CCAMDoc* doc = nullptr;
  QBar* bar = nullptr;
  Projection projection;
  Viewport viewport;
  GLDrawContext context;      // snap mode, view angles
  SceneOptions options;        // what the preview shows
  bool invertedDepth = false;  // INVERTED_ZBUFFER
};

// Request flags (first word of the request) and object flags (second word).
enum : uint32_t {
  kPickEndPoint = 0x10,
  kPickMiddlePoint = 0x20,
  kPickCentre = 0x80,
  kPickAxisPoint = 0x800,
  kPickReferencePoint = 0x2000,
  kPickObjectsProfile = 1,
  kPickObjectsGuides = 2,
  kPickObjectsMachinings = 4,
  kPickObjectsPoints = 0x400,
};
struct PickRequest {
  uint32_t request = 0;
  uint32_t objects = 0;
  int x = 0, y = 0;
  bool shift = false;
};

// Picks in the preview: the picked name goes to the document, the picked objects are appended
// to `array`; `created` is 1 when new point objects were made (the caller owns them). Returns
// the size of the array.
int PickProfilePoint(const PreviewFrame& frame, std::vector<CyberSpace*>& array, const PickRequest& request,
                     int& created);

}  // namespace preview
