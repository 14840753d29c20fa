#pragma once
// The machine head in the 3D view: one shape presentation per head part (tool, tool cone, tool
// head, spindle, spindle structure, the carriages, portal and base), made from the machine's
// STEP parts where the runtime data holds them and from plain solids otherwise, placed by the
// head placement of the machine type.
#include <AIS_InteractiveContext.hxx>
#include <AIS_Shape.hxx>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "libs/mimpact/mimpact.h"
#include "machine/head_placement.h"

class QUtensile;

namespace ui {

class HeadPresentation {
 public:
  // Display flags: bit 0 shows the tool (or the cone without one), bit 4 spindle and structure.
  enum : int { kShowTool = 0x1, kShowSpindle = 0x10 };

  explicit HeadPresentation(const Handle(AIS_InteractiveContext)& context,
                            machine::HeadMachine machine = machine::HeadMachine::FromRuntimeData());
  ~HeadPresentation();
  HeadPresentation(const HeadPresentation&) = delete;
  HeadPresentation& operator=(const HeadPresentation&) = delete;

  // The tool the head carries (null: none, tool length 100); its pieces replace the tool's shapes.
  void SetTool(const QUtensile* tool);
  const std::string& ToolName() const { return toolName_; }
  // Shows the parts with the display flags (no redraw: the caller redraws once).
  void Display(int flags);
  void Erase();
  // The stored position, then the parts placed for it.
  void MoveTo(double x, double y, double z);
  void SetHeadAngles(double angle1, double angle2);
  // The parts for a simulated move; the stored position stays.
  void PlaceForSimulation(double x, double y, double z, double axis1, double axis2);
  void Apply(const machine::HeadPlacement& placement);

  // What the head's parts meet where they are shown now: the tool head, the spindle and the
  // structure against the pieces' models and the clamps (each model in its own frame, placed at
  // its position along X, thousandths). Colliding parts take the collision colour.
  struct Clamp {
    CollisionObject* model = nullptr;
    int32_t position = 0;
  };
  machine::HeadCollisions TestCollisions(const std::vector<CollisionObject*>& pieces,
                                         const std::vector<Clamp>& clamps);
  // The part's collision model (null when the part has none).
  CollisionObject* CollisionModel(machine::HeadPart part) const { return models_[part].get(); }

  const machine::HeadPose& Pose() const { return pose_; }
  const machine::HeadMachine& Machine() const { return machine_; }
  // The presentation of a part (null when the part has no shape).
  Handle(AIS_Shape) Part(machine::HeadPart part) const { return parts_[part]; }
  const std::vector<Handle(AIS_Shape)>& ToolShapes() const { return tool_; }
  // Where the tool's tip is shown (the tool's location applied to its origin).
  gp_Pnt ToolTip() const;
  int profileRotation = 0;
  bool showMachine = true;

 private:
  void Place();
  void SetVisible(const Handle(AIS_Shape)& shape, int visible);
  Handle(AIS_InteractiveContext) context_;
  machine::HeadMachine machine_;
  machine::HeadPose pose_;
  std::array<Handle(AIS_Shape), machine::kHeadPartCount> parts_;
  std::array<std::unique_ptr<CollisionObject>, machine::kHeadPartCount> models_;
  std::vector<Handle(AIS_Shape)> tool_;
  gp_Trsf toolLocation_;
  machine::HeadPlacement last_;  // what was applied last
  bool placed_ = false;
  std::string toolName_;
  int flags_ = kShowTool | kShowSpindle;
};

}  // namespace ui
