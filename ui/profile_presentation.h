#pragma once
// The 3D view's presentations of a profile: its reference points as vertices at both ends of the bar.
#include <AIS_InteractiveContext.hxx>
#include <AIS_Shape.hxx>

#include <vector>

#include "profiles/qprofile.h"

namespace ui {

class AisProfilePresenter : public profiles::ProfilePresenter {
 public:
  explicit AisProfilePresenter(Handle(AIS_InteractiveContext) context);
  ~AisProfilePresenter() override;

  void ShowReferencePoints(const std::vector<gp_Pnt>& points) override;
  // Takes every presentation of the profile out of the view.
  void Remove();

  const std::vector<Handle(AIS_Shape)>& Shown() const { return shown_; }

 private:
  Handle(AIS_InteractiveContext) context_;
  std::vector<Handle(AIS_Shape)> shown_;
};

// Display flags of the profile body.
enum : int {
  kBodyRestyle = 65536,       // only restyle the shown body
  kBodyTransparent = 131072,  // with the restyle: 70 % transparent, no boundaries
  kBodyMarked = 1048576,      // with the restyle: the marked colour
};

// The settings the body's presentation reads (runtime data; these defaults without one).
struct ProfileBodySettings {
  double profileColour[3] = {200 / 255.0, 200 / 255.0, 200 / 255.0};
  double modelColour[3] = {1, 1, 128 / 255.0};
  bool highQuality = false;       // BENDED_PIECE_HIQUALITY
  double deviationCoefficient = 0.0005;
  double angleDivider = 4;
  bool floorPlate = false;        // ENABLE_RAYTRACING
  static ProfileBodySettings FromRuntimeData();
};

// The bar's body in the 3D context: the machined solid's presentation of a profile (its base the
// profile solid, or the imported model unless the profile view is chosen), its restyling, and
// the floor plate of ray-traced views.
class AisProfileBody {
 public:
  AisProfileBody(Handle(AIS_InteractiveContext) context, ProfileBodySettings settings = ProfileBodySettings::FromRuntimeData());
  ~AisProfileBody();
  AisProfileBody(const AisProfileBody&) = delete;
  AisProfileBody& operator=(const AisProfileBody&) = delete;

  // The solids the body is made from; `importedFlag` 0 for a piece without an imported model.
  void SetSolids(const TopoDS_Shape& profileSolid, const TopoDS_Shape& importedModel, int importedFlag);
  // Shows the body (or with kBodyRestyle restyles the shown one) for the profile's view choice.
  void DrawOCC(const profiles::QProfile& profile, int flags);
  // Takes the body out; the next DrawOCC makes a new presentation.
  void EraseOCC();
  // F9: between the imported model and the profile's own solid; nothing without a model.
  void ToggleProfileView(profiles::QProfile& profile);

  // The solid shown now (the base; the document subtracts the machinings from it).
  const TopoDS_Shape& MachinedSolid() const { return machined_; }
  const Handle(AIS_Shape)& Presentation() const { return body_; }
  const Handle(AIS_Shape)& FloorPlate() const { return plate_; }
  Quantity_Color BodyColour(const profiles::QProfile& profile) const;

 private:
  Handle(AIS_InteractiveContext) context_;
  ProfileBodySettings settings_;
  TopoDS_Shape profileSolid_, model_, machined_;
  int importedFlag_ = 0;
  Handle(AIS_Shape) body_, plate_;
};

}  // namespace ui
