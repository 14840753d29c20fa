#include "ui/section_profile_binding.h"

#include <AIS_InteractiveContext.hxx>
#include <AIS_Point.hxx>
#include <AIS_Shape.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Geom_CartesianPoint.hxx>
#include <gp.hxx>

#include <cmath>

#include "core/app_log.h"
#include "core/runtime_data.h"
#include "geom3d/geom3d_tolerance.h"
#include "import3d/load_steps.h"
#include "import3d/piece_import.h"
#include "model/qbar.h"
#include "sections/identification/ident_db_adapter.h"
#include "sections/section_display.h"
#include "sections/section_launcher.h"
#include "ui/view3d_presentations.h"

namespace ui {

namespace {

class LauncherProfileProvider : public import3d::SectionProfileProvider {
 public:
  bool ChooseProfile(QBar& bar, const std::string& modelPath, std::string& dxfPath,
                     std::vector<std::string>& lockedProfiles) override {
    (void)lockedProfiles;  // the launcher saves into the provisional series, which nobody locks
    const TopoDS_Shape& solid = import3d::BarSolid(bar);
    if (!cpdata || solid.IsNull()) return false;
    sections::SolidSectionRequest request;
    sections::ReadSectionSettings(request, cpdata->IniPath, geom3d::DefaultRecognitionIni());
    request.saveUnknownProfile = true;
    request.library = sections::ProfileLibrarySettings::FromRuntime(*cpdata);
    request.series = import3d::SeriesOfModelPath(modelPath);
    const sections::SolidSectionResult r = sections::FindSolidSection(solid, request);
    DebugTrace("[---> File [ " + modelPath + " ]. section: " + r.message + ", cuts " + std::to_string(r.value) +
               ", trials " + std::to_string(r.attempts));
    const bool found = r.code == sections::SolidSectionCode::Found || r.code == sections::SolidSectionCode::FoundByFallback;
    if (!found || r.profileDxfPath.empty()) return false;
    // The drawing lies in the section's own frame, where its X is -y and its Y is z; a profile
    // reads its X as the bar's z and its Y as the bar's y. The solid follows the drawing (a
    // quarter turn about the bar axis on top of the section's alignment) unless turning is
    // off, then goes back onto the support.
    if (!cpdata->CadImportSettings.DisablePieceRotation) {
      gp_Trsf quarter;
      quarter.SetRotation(gp::OX(), -M_PI / 2);
      TopoDS_Shape turned = BRepBuilderAPI_Transform(solid, quarter * r.alignment, Standard_True).Shape();
      if (import3d::PlacementApplies(bar)) turned = import3d::PlaceOnSupport(turned);
      import3d::SetBarSolid(bar, turned);
    }
    dxfPath = r.profileDxfPath;
    return true;
  }
};

}  // namespace

void DrawSectionItems(const void* context, const std::vector<sections::SectionPresentationItem>& items) {
  // The builders of a developer run carry the 3D view's interactive context.
  Handle(AIS_InteractiveContext) view(const_cast<AIS_InteractiveContext*>(static_cast<const AIS_InteractiveContext*>(context)));
  if (view.IsNull()) return;
  for (const sections::SectionPresentationItem& item : items) {
    const Quantity_Color colour = view3d::LegacyColour(item.colour);
    if (item.markerSize > 0) {
      Handle(AIS_Point) point = new AIS_Point(new Geom_CartesianPoint(item.point));
      point->SetColor(colour);
      view->Display(point, false);
    } else if (!item.shape.IsNull()) {
      Handle(AIS_Shape) shape = new AIS_Shape(item.shape);
      shape->SetColor(colour);
      shape->SetWidth(item.lineWidth);
      view->Display(shape, false);
    }
  }
  view->UpdateCurrentViewer();
}

std::shared_ptr<import3d::SectionProfileProvider> MakeSectionProfileProvider() {
  return std::make_shared<LauncherProfileProvider>();
}

void InstallSectionProfiles() {
  static const bool once = [] {
    import3d::SetSectionProfileProvider(MakeSectionProfileProvider());
    // A bar imported later finds the drawing an earlier import saved for the same section.
    sections::InstallIdentificationDbOfRuntime();
    sections::InstallSectionDisplaySink(&DrawSectionItems);
    return true;
  }();
  (void)once;
}

}  // namespace ui
