/*
 * Shows the machining head as a set of shapes: the tool's pieces in tool_ and the machine's parts
 * in parts_, indexed by HeadPart. The constructor and SetTool build them, Display shows them, and
 * later changes touch only location, colour and transparency. Moves end in Apply, whose placement
 * comes from the stored pose or from simulation coordinates and is kept in last_. Display applies
 * it again to new shapes, and TestCollisions tests the head where it was last put.
 * PresentationSink sends each shape through the scene when there is one, else straight to the
 * context.
 */
#include "ui/head_presentation.h"

#include "ui/view3d_scene.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Graphic3d_NameOfMaterial.hxx>
#include <Quantity_Color.hxx>
#include <gp_Ax2.hxx>

#include "core/runtime_data.h"
#include "ldt/qutensile.h"
#include "ldt/qutensile_solids.h"
#include "machine/head_parts.h"
#include "model/geometry/machine_components.h"

namespace ui {

namespace {

using namespace machine;

TopoDS_Shape Cylinder(double radius, double height) {
  return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), radius, height).Shape();
}

// The part's shape: the machine's own when loaded, else a plain stand-in for the view (the
// cone, spindle and structure only; the machine's frame parts have no stand-in).
TopoDS_Shape PartShape(HeadPart part, const MachinePartShapes* loaded, double coneLength) {
  if (loaded) {
    const TopoDS_Shape* own[kHeadPartCount] = {nullptr, &loaded->ToolHolderShape, &loaded->ToolHeadShape,
                                               &loaded->SpindleShape, &loaded->SpindleStructShape, &loaded->AxisZShape,
                                               &loaded->AxisYShape, &loaded->PortalShape, &loaded->BaseShape};
    if (own[part] && !own[part]->IsNull()) return *own[part];
  }
  switch (part) {
    case kHeadCone:
      // Radius 12 at the origin, widening to 25 at the cone's length.
      return BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 12, 25, coneLength).Shape();
    // Ends at z 160, where the structure's box begins; the box runs on to 380.
    case kHeadSpindle: return Cylinder(40, 160);
    case kHeadStructure:
      return BRepPrimAPI_MakeBox(gp_Pnt(-60, -60, 160), 120, 120, 220).Shape();
    default: return {};
  }
}

// The unset value removes the shape's own colour; any other is cast to OCCT's named colours and
// must be one of them.
void Colour(const Handle(AIS_Shape)& s, int colour) {
  if (colour == kColourUnset) s->UnsetColor();
  else s->SetColor(Quantity_Color(static_cast<Quantity_NameOfColor>(colour)));
}

}  // namespace

void PresentationSink::Show(const Handle(AIS_InteractiveObject)& object) {
  // The context calls in this class pass false for the viewer update, so a change appears only
  // when the view is next redrawn.
  if (scene_) scene_->AddExtraPresentation(object, Graphic3d_ZLayerId_Default, false);
  else context_->Display(object, false);
}

void PresentationSink::Move(const Handle(AIS_InteractiveObject)& object, const gp_Trsf& placement) {
  // The scene is tried first; an object it doesn't move, or a sink without a scene, gets its
  // location from the context.
  if (!scene_ || !scene_->MoveExtra(object, placement, false)) context_->SetLocation(object, TopLoc_Location(placement));
}

void PresentationSink::Remove(const Handle(AIS_InteractiveObject)& object) {
  if (scene_) scene_->RemoveExtra(object, false);
  context_->Remove(object, false);
}

HeadPresentation::HeadPresentation(PresentationSink sink, HeadMachine machine)
    : sink_(std::move(sink)), machine_(machine) {
  const MachinePartShapes* loaded = cpdata ? cpdata->MachinePartShapesData.get() : nullptr;
  for (int p = kHeadCone; p < kHeadPartCount; ++p) {
    const TopoDS_Shape shape = PartShape(static_cast<HeadPart>(p), loaded, ConeLength(machine_.holderKind));
    // A part without a shape keeps a null handle, which is why the other methods test parts_
    // entries before use.
    if (shape.IsNull()) continue;
    parts_[p] = new AIS_Shape(shape);
    // Display mode 1 is shaded.
    parts_[p]->SetDisplayMode(1);
  }
  if (parts_[kHeadCone]) parts_[kHeadCone]->SetMaterial(Graphic3d_NameOfMaterial(12));
  if (parts_[kHeadSpindle]) {
    parts_[kHeadSpindle]->SetMaterial(Graphic3d_NameOfMaterial(6));
    Colour(parts_[kHeadSpindle], kColourSpindle);
  }
  if (parts_[kHeadStructure]) parts_[kHeadStructure]->SetMaterial(Graphic3d_NameOfMaterial(6));
  if (parts_[kHeadToolHead]) parts_[kHeadToolHead]->SetMaterial(Graphic3d_NameOfMaterial(23));
  // Built once; the tests only move them.
  for (HeadPart p : {kHeadToolHead, kHeadSpindle, kHeadStructure})
    if (parts_[p]) models_[p] = BuildPartCollisionModel(parts_[p]->Shape());
  // Gives the pose its values for an empty head, such as the tool length of 100.
  SetTool(nullptr);
}

// The context holds its own handles, so the shapes would stay in the view if they weren't removed
// here.
HeadPresentation::~HeadPresentation() { Erase(); }

// Removes the old tool's shapes and builds the new ones without showing or placing them; that
// takes a call to Display afterwards. The pose flags are reset first, so nothing of an angle head
// remains when the next tool has none or is null.
void HeadPresentation::SetTool(const QUtensile* tool) {
  for (const auto& s : tool_) sink_.Remove(s);
  tool_.clear();
  pose_.toolHead = pose_.orientable = false;
  pose_.hasToolShapes = false;
  toolName_ = tool ? tool->name : std::string();
  if (!tool) {
    pose_.toolLength = 100;
    return;
  }
  std::vector<ToolPiece> pieces;
  double length = tool->BuildSolid(pieces, 0);
  if (pieces.empty()) {
    // A tool without 3D pieces: its first section as a plain cylinder.
    length = tool->totalLength > 0 ? tool->totalLength : 60;
    const double d = tool->sectionCount > 0 && tool->diameters[0] > 0 ? tool->diameters[0] : 10;
    pieces.push_back({Cylinder(d / 2, length), kToolSatin});
  }
  pose_.toolLength = length;
  pose_.hasToolShapes = true;
  // Both an empty text and "None" mean no angle head. It is orientable when the text contains
  // "Orient" with that capital, so "orient" alone would not count.
  pose_.toolHead = tool->angleHead != "None" && !tool->angleHead.empty();
  pose_.orientable = pose_.toolHead && tool->angleHead.find("Orient") != std::string::npos;
  for (const ToolPiece& p : pieces) {
    Handle(AIS_Shape) s = new AIS_Shape(p.shape);
    s->SetDisplayMode(1);
    s->SetMaterial(Graphic3d_NameOfMaterial(p.material));
    tool_.push_back(s);
  }
}

// Hides by full transparency, not by removal, so a hidden shape still follows the moves. A
// negative value leaves the shape as it is.
void HeadPresentation::SetVisible(const Handle(AIS_Shape)& s, int visible) {
  if (!s || visible < 0) return;
  s->SetTransparency(visible ? 0.0 : 1.0);
}

void HeadPresentation::Display(int flags) {
  // Kept because PlaceForSimulation needs to know later whether the tool is shown.
  flags_ = flags;
  const bool tool = flags & kShowTool, spindle = flags & kShowSpindle;
  for (const auto& s : tool_) {
    s->SetTransparency(tool ? 0.0 : 1.0);
    sink_.Show(s);
  }
  // Without tool pieces the cone is what shows the tool's place, unless the pose has a tool head.
  // With pieces it is added to the view as well, but hidden.
  if (tool_.empty() && parts_[kHeadCone]) {
    SetVisible(parts_[kHeadCone], tool && !pose_.toolHead);
    Colour(parts_[kHeadCone], kColourCone);
    parts_[kHeadCone]->SetMaterial(Graphic3d_NameOfMaterial(8));
    sink_.Show(parts_[kHeadCone]);
  } else if (parts_[kHeadCone]) {
    SetVisible(parts_[kHeadCone], 0);
    sink_.Show(parts_[kHeadCone]);
  }
  if (parts_[kHeadToolHead]) {
    sink_.Show(parts_[kHeadToolHead]);
    if (!tool || !pose_.toolHead) SetVisible(parts_[kHeadToolHead], 0);
  }
  for (HeadPart p : {kHeadSpindle, kHeadStructure}) {
    if (!parts_[p]) continue;
    sink_.Show(parts_[p]);
    if (!spindle) SetVisible(parts_[p], 0);
  }
  // New shapes go where the head is shown now.
  if (placed_) Apply(last_);
  else Place();
}

void HeadPresentation::SetTransparency(double t, bool spindle, bool structure) {
  for (const auto& s : tool_) s->SetTransparency(t);
  // The holder is the tool head when the tool is mounted on one, otherwise the cone.
  if (const Handle(AIS_Shape)& h = parts_[pose_.toolHead ? kHeadToolHead : kHeadCone]) h->SetTransparency(t);
  if (spindle && parts_[kHeadSpindle]) parts_[kHeadSpindle]->SetTransparency(t);
  if (structure && parts_[kHeadStructure]) parts_[kHeadStructure]->SetTransparency(t);
}

// The handles stay in tool_ and parts_, so Display can show the same shapes again.
void HeadPresentation::Erase() {
  for (const auto& s : tool_) sink_.Remove(s);
  for (const auto& p : parts_)
    if (p) sink_.Remove(p);
}

void HeadPresentation::MoveTo(double x, double y, double z) {
  pose_.x = x, pose_.y = y, pose_.z = z;
  Place();
}

void HeadPresentation::SetHeadAngles(double angle1, double angle2) {
  pose_.angle1 = StoredFirstAngle(angle1);
  pose_.angle2 = angle2;
  Place();
}

// profileRotation and showMachine are read at each call, so a change to them shows with the next
// placing.
void HeadPresentation::Place() { Apply(UpdatePosition(machine_, pose_, profileRotation, showMachine)); }

void HeadPresentation::PlaceForSimulation(double x, double y, double z, double axis1, double axis2) {
  // The namespace is needed: the plain name would find this method instead of the free function.
  Apply(machine::PlaceForSimulation(machine_, pose_, flags_ & kShowTool, x, y, z, axis1, axis2, showMachine));
}

// Stores the placement before using it, then moves the tool's pieces together and the other parts
// one by one. A part not marked as placed keeps its location.
void HeadPresentation::Apply(const HeadPlacement& placement) {
  last_ = placement;
  placed_ = true;
  const PartPlacement& tool = placement.parts[kHeadTool];
  if (tool.placed) {
    toolLocation_ = tool.location;
    for (const auto& s : tool_) {
      sink_.Move(s, tool.location);
      if (tool.colour != kColourUnset) Colour(s, tool.colour);
    }
  }
  for (int p = kHeadCone; p < kHeadPartCount; ++p) {
    const Handle(AIS_Shape)& s = parts_[p];
    if (!s) continue;
    const PartPlacement& at = placement.parts[p];
    if (at.placed) sink_.Move(s, at.location);
    // With the tool's own shapes the cone stays hidden.
    SetVisible(s, p == kHeadCone && !tool_.empty() ? 0 : at.visible);
    // Here an unset colour means keep the present one, so a part coloured by a collision stays so
    // until a placement names another colour.
    if (at.colour != kColourUnset) Colour(s, at.colour);
  }
}

// Tests the tool head, spindle and structure against each piece and clamp. Before the first
// placement nothing is reported. There is no early exit, so the result names each part that hit
// something, and those parts are coloured.
HeadCollisions HeadPresentation::TestCollisions(const std::vector<CollisionObject*>& pieces,
                                                const std::vector<Clamp>& clamps) {
  HeadCollisions hits;
  if (!placed_) return hits;
  bool* flag[kHeadPartCount] = {};
  flag[kHeadToolHead] = &hits.toolHead;
  flag[kHeadSpindle] = &hits.spindle;
  flag[kHeadStructure] = &hits.structure;
  for (HeadPart p : {kHeadToolHead, kHeadSpindle, kHeadStructure}) {
    CollisionObject* model = models_[p].get();
    const PartPlacement& at = last_.parts[p];
    if (!model || !at.placed) continue;
    // The tool head takes part only when the tool is mounted on one.
    if (p == kHeadToolHead && !pose_.toolHead) continue;
    // Column by column, four values each: the x shift, Value(1, 4), goes to m[12]. gp_Trsf counts
    // from 1 and has three rows, so the fourth is filled in by hand below.
    float m[16];
    const gp_Trsf& t = at.location;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 3; ++r) m[4 * c + r] = static_cast<float>(t.Value(r + 1, c + 1));
    m[3] = m[7] = m[11] = 0, m[15] = 1;
    model->SetTransform(m);
    for (CollisionObject* piece : pieces)
      if (piece && model->Collides(piece)) *flag[p] = true;
    for (const Clamp& c : clamps) {
      if (!c.model) continue;
      // A clamp is shifted along x only, by its position divided by 1000: 2500 gives 2.5.
      const float at[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, c.position / 1000.0f, 0, 0, 1};
      c.model->SetTransform(at);
      if (model->Collides(c.model)) *flag[p] = true;
    }
    if (*flag[p]) Colour(parts_[p], kColourCollision);
  }
  return hits;
}

// The tool's own origin carried to its last placed location, so tool shapes must have their tip at
// the origin.
gp_Pnt HeadPresentation::ToolTip() const { return gp_Pnt(0, 0, 0).Transformed(toolLocation_); }

}  // namespace ui
