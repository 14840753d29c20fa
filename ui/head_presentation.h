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

namespace view3d {
class CViewScene;
}

namespace ui {

// Where presentations of the simulation are shown: the view scene's extra presentations (they
// outlive a redisplay of the piece and are never picked), or a bare context without a scene.
class PresentationSink {
 public:
  PresentationSink(const Handle(AIS_InteractiveContext)& context, view3d::CViewScene* scene = nullptr)
      : context_(context), scene_(scene) {}
  void Show(const Handle(AIS_InteractiveObject)& object);
  void Move(const Handle(AIS_InteractiveObject)& object, const gp_Trsf& placement);
  void Remove(const Handle(AIS_InteractiveObject)& object);
  const Handle(AIS_InteractiveContext)& Context() const { return context_; }
  // The scene is going away before the presentations: the context alone from now on.
  void ForgetScene() { scene_ = nullptr; }

 private:
  Handle(AIS_InteractiveContext) context_;
  view3d::CViewScene* scene_;
};

class HeadPresentation {
 public:
  // Display flags: bit 0 shows the tool (or the cone without one), bit 4 spindle and structure.
  enum : int { kShowTool = 0x1, kShowSpindle = 0x10 };

  explicit HeadPresentation(PresentationSink sink,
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
  // See-through head: every tool shape, then the tool head (with a tool head) or else the cone,
  // the spindle when `spindle` and the structure when `structure` take `transparency` (0..1).
  void SetTransparency(double transparency, bool spindle, bool structure);
  void ForgetScene() { sink_.ForgetScene(); }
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
  PresentationSink sink_;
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
