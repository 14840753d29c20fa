/*
 * Shows a profile in the 3D view in two independent ways: its reference points as vertex shapes,
 * and the bar's body as one shaded shape with an optional floor plate. Both classes hold handles
 * to what they displayed and take those shapes out of the shared context on a redraw or at
 * destruction. For the body, SetSolids supplies the geometry first; DrawOCC then picks solid and
 * colour from the imported flag and the profile's view choice, and ToggleProfileView flips that
 * choice and draws anew.
 */
#include "ui/profile_presentation.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Prs3d_Drawer.hxx>
#include <Prs3d_LineAspect.hxx>
#include <TopoDS_Vertex.hxx>

#include "core/app_log.h"
#include "core/runtime_data.h"

namespace ui {

AisProfilePresenter::AisProfilePresenter(Handle(AIS_InteractiveContext) context)
    : context_(std::move(context)) {}

AisProfilePresenter::~AisProfilePresenter() { Remove(); }

// The earlier points go first, so a repeated call replaces the set and an empty vector just clears
// it.
void AisProfilePresenter::ShowReferencePoints(const std::vector<gp_Pnt>& points) {
  Remove();
  for (const gp_Pnt& p : points) {
    Handle(AIS_Shape) shape = new AIS_Shape(BRepBuilderAPI_MakeVertex(p).Vertex());
    shown_.push_back(shape);
    // False leaves the viewer without a redraw for each point; the caller's next viewer update
    // shows them together.
    if (!context_.IsNull()) context_->Display(shape, false);
  }
}

void AisProfilePresenter::Remove() {
  if (!context_.IsNull())
    for (const Handle(AIS_Shape)& s : shown_) context_->Remove(s, false);
  shown_.clear();
}

ProfileBodySettings ProfileBodySettings::FromRuntimeData() {
  ProfileBodySettings s;
  // Before the runtime data exists the struct's own defaults stand.
  if (!cpdata) return s;
  for (int i = 0; i < 3; ++i) {
    s.profileColour[i] = cpdata->ProfileColor[i];
    s.modelColour[i] = cpdata->StepModelColor[i];
  }
  s.highQuality = cpdata->BendedPieceHiquality != 0;
  s.deviationCoefficient = cpdata->DeviationCoefficient;
  s.angleDivider = cpdata->AngleDivider;
  s.floorPlate = cpdata->EnableRaytracing != 0;
  return s;
}

AisProfileBody::AisProfileBody(Handle(AIS_InteractiveContext) context, ProfileBodySettings settings)
    : context_(std::move(context)), settings_(settings) {}

AisProfileBody::~AisProfileBody() {
  EraseOCC();
  // EraseOCC leaves the plate alone, so it is taken out separately.
  if (!plate_.IsNull() && !context_.IsNull()) context_->Remove(plate_, false);
}

void AisProfileBody::SetSolids(const TopoDS_Shape& profileSolid, const TopoDS_Shape& importedModel, int importedFlag) {
  profileSolid_ = profileSolid;
  model_ = importedModel;
  importedFlag_ = importedFlag;
}

// Flag 0 takes the profile colour, a positive flag takes it only while profileView is set, and a
// negative flag takes the model colour.
Quantity_Color AisProfileBody::BodyColour(const profiles::QProfile& profile) const {
  const bool profileColour = importedFlag_ == 0 || (importedFlag_ > 0 && profile.profileView);
  const double* c = profileColour ? settings_.profileColour : settings_.modelColour;
  return Quantity_Color(c[0], c[1], c[2], Quantity_TOC_RGB);
}

void AisProfileBody::DrawOCC(const profiles::QProfile& profile, int flags) {
  DebugTrace("QProfile::DrawOCC");
  machined_ = importedFlag_ != 0 && !profile.profileView ? model_ : profileSolid_;
  const Quantity_Color colour = BodyColour(profile);
  Quantity_Color marked(Quantity_NOC_YELLOW);
  marked.ChangeIntensity(-30);
  // A restyle works on the existing body and returns before the tessellation and the plate;
  // without a body it does nothing. Transparency wins over the mark when both bits are set.
  if (flags & kBodyRestyle) {
    if (body_.IsNull()) return;
    context_->Remove(body_, false);
    if (flags & kBodyTransparent) {
      body_->SetTransparency(0.7);
      body_->Attributes()->SetFaceBoundaryDraw(false);
    } else {
      body_->UnsetTransparency();
      if (flags & kBodyMarked) body_->SetColor(marked);
      body_->Attributes()->SetFaceBoundaryDraw(true);
      body_->Attributes()->SetFaceBoundaryAspect(
          new Prs3d_LineAspect(Quantity_Color(0.3, 0.3, 0.3, Quantity_TOC_RGB), Aspect_TOL_SOLID, 1));
    }
    context_->Display(body_, false);
    return;
  }
  // A finer tessellation while the body is made; the context keeps its own values.
  const Handle(Prs3d_Drawer)& drawer = context_->DefaultDrawer();
  // Saved because the drawer belongs to the context and other shapes use it too.
  const double deviation = drawer->DeviationCoefficient(), angle = drawer->DeviationAngle();
  if (settings_.highQuality) {
    drawer->SetDeviationCoefficient(settings_.deviationCoefficient > 0 ? settings_.deviationCoefficient : 0.01);
    // With a divider of 4 an angle of 0.2 becomes 0.05; a divider of 0 or less halves it to 0.1.
    drawer->SetDeviationAngle(settings_.angleDivider > 0 ? angle / settings_.angleDivider : angle / 2);
  }
  if (body_.IsNull()) body_ = new AIS_Shape(machined_);
  else body_->SetShape(machined_);
  body_->SetDisplayMode(AIS_Shaded);
  body_->SetMaterial(Graphic3d_NameOfMaterial_Satin);
  body_->SetColor(colour);
  body_->Attributes()->SetFaceBoundaryDraw(true);
  body_->Attributes()->SetFaceBoundaryAspect(
      new Prs3d_LineAspect(Quantity_Color(0.3, 0.3, 0.3, Quantity_TOC_RGB), Aspect_TOL_SOLID, 1));
  context_->Display(body_, false);
  // Restored only after Display, which computes the mesh with the finer values.
  drawer->SetDeviationCoefficient(deviation);
  drawer->SetDeviationAngle(angle);
  if (settings_.floorPlate) {
    // One plate under the piece: a body drawn again replaces it instead of adding another.
    if (!plate_.IsNull()) context_->Remove(plate_, false);
    // The top face lies at z = 0 and the plate reaches 1000 to each side of the origin.
    plate_ = new AIS_Shape(BRepPrimAPI_MakeBox(gp_Pnt(-1000, -1000, -10), gp_Pnt(1000, 1000, 0)).Shape());
    plate_->SetDisplayMode(AIS_Shaded);
    plate_->SetMaterial(Graphic3d_NameOfMaterial_Plastered);
    plate_->SetColor(Quantity_Color(settings_.profileColour[0], 0.9, settings_.profileColour[2], Quantity_TOC_RGB));
    context_->Display(plate_, true);
  }
}

void AisProfileBody::EraseOCC() {
  if (!body_.IsNull() && !context_.IsNull()) context_->Remove(body_, true);
  // Forgetting the shape also drops its restyling, as the next DrawOCC starts from a new one.
  body_.Nullify();
}

void AisProfileBody::ToggleProfileView(profiles::QProfile& profile) {
  if (importedFlag_ == 0) return;
  profile.profileView = !profile.profileView;
  EraseOCC();
  // The value 1 lacks the kBodyRestyle bit, so the body is built in full from the other solid.
  DrawOCC(profile, 1);
}

}  // namespace ui
