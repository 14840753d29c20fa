#pragma once
// QMorsa: one clamp of the machining centre, built from its block and clamp BlockDB files: its
// boxes as Open CASCADE solids with their colours, its collision model and the section triangles
// of its boxes. The view shows and moves it through a ClampPresenter.
#include <TopoDS_Shape.hxx>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/cyberspace.h"
#include "profiles/blockdb.h"

class CollisionObject;

namespace profiles {

// A 50-byte facet record in the binary STL layout (normal and attribute not filled).
#pragma pack(push, 1)
struct SectionTriangle {
  float normal[3] = {0, 0, 0};
  float v[3][3] = {};
  uint16_t attribute = 0;
};
#pragma pack(pop)
static_assert(sizeof(SectionTriangle) == 50);

// What the 3D view does for a clamp's presentations; implemented by the view.
class ClampPresenter {
 public:
  virtual ~ClampPresenter() = default;
  // Removes every presentation of the clamp and makes one per box (colours 0..1).
  virtual void Rebuild(const std::vector<TopoDS_Shape>& boxes,
                       const std::vector<std::array<double, 3>>& colours) = 0;
  // Gives every presentation this colour (plastic material, shaded).
  virtual void Recolour(const std::vector<std::array<double, 3>>& colours) = 0;
  // Places every presentation at this X (millimetres).
  virtual void MoveTo(double x) = 0;
  virtual void Remove() = 0;
  virtual void ActivateSelection() = 0;
  // Redraws the viewer and waits `pauseMs` (the animation's frame pause).
  virtual void Redraw(int pauseMs) = 0;
};

// Flag bits of UpdatePresentation.
enum : int { kClampHighlighted = 0x100, kClampUpdateOnly = 0x10000, kClampMove = 0x80000 };
inline constexpr int kClampKeepPosition = -100000;

}  // namespace profiles

// The runtime data keeps the clamps of the machine by this name.
class QMorsa : public CyberSpace {
 public:
  // `position` in thousandths of a millimetre (truncated); offsets in millimetres.
  QMorsa(QBar* bar, const std::string& clampPath, const std::string& blockPath, double position,
         double yDependOffset, double zDependOffset);
  ~QMorsa() override;

  CyberSpace* GetReference() const override { return nullptr; }
  int GetType() const override { return OT_QMORSA; }
  void Reset() override {}
  const char* GetClassName() const override { return "QClamp"; }

  void UpdatePresentation(profiles::ClampPresenter& view, int newPosition, int flags);
  void RemovePresentation(profiles::ClampPresenter& view);
  void ActivateSelection(profiles::ClampPresenter& view);
  // 1 when `shape` is one of the box shapes (same shape, location and orientation).
  int OwnsShape(const TopoDS_Shape& shape) const;
  void AnimateMove(profiles::ClampPresenter& view, int target);

  profiles::ClampBlockDefinition blockDefinition;
  std::vector<TopoDS_Shape> boxShapes;
  std::vector<uint32_t> boxColours;  // red low byte, then green, then blue
  double minX = 0, maxX = 0;
  int32_t index = 1;
  int32_t position = 0;
  CollisionObject* collision = nullptr;
  std::vector<profiles::SectionTriangle> sectionTriangles;
  // The clamp could not be built from its files ("Morsa XML non costruita" was shown).
  bool buildFailed = false;

 private:
  std::vector<std::array<double, 3>> Colours(bool highlighted) const;
};
