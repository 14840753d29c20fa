/*
 * Routes clicks in the 3D view to one wizard page and draws or removes that page's wireframe
 * shapes. Start registers the page in the shared AppPickTargets and puts the document in pick
 * mode, End undoes both, and FirstPicked reads the shape held there. The view is looked up again
 * at every use and may be null.
 */
#include "ui/recognition_wizard_pick.h"

#include <AIS_InteractiveContext.hxx>
#include <AIS_Shape.hxx>
#include <TopExp_Explorer.hxx>

#include "document/cam_doc.h"
#include "ui/view3d_modes.h"
#include "ui/view3d_scene.h"
#include "ui/view3d_view.h"

namespace ui {

WizardPagePick::WizardPagePick(CCAMDoc& doc, view3d::PickTarget& page, ViewSource view)
    : doc_(doc), page_(page), view_(std::move(view)) {}

WizardPagePick::~WizardPagePick() {
  if (view3d::AppPickTargets().wizard == &page_) view3d::AppPickTargets().wizard = nullptr;
}

void WizardPagePick::Start(int shapeType) {
  doc_.m_nSelectionFilter = 0;
  doc_.SetFunction(FUNCTION_PICK);
  view3d::AppPickTargets().wizard = &page_;
  selection_.Activate(View(), shapeType);
}

// A target registered by someone else in the meantime is left alone, and a function started since
// Start keeps running, because the wizard's mode returns only from FUNCTION_PICK.
void WizardPagePick::End() {
  if (view3d::AppPickTargets().wizard == &page_) view3d::AppPickTargets().wizard = nullptr;
  selection_.Restore(View());
  if (doc_.m_nFunction == FUNCTION_PICK) doc_.SetFunction(FUNCTION_WIZ_RECOG);
}

TopoDS_Shape WizardPagePick::FirstPicked(TopAbs_ShapeEnum kind) {
  const TopoDS_Shape& picked = view3d::AppPickTargets().picked;
  if (picked.IsNull()) return {};
  TopExp_Explorer ex(picked, kind);
  return ex.More() ? ex.Current() : TopoDS_Shape();
}

void WizardPagePick::Show(const TopoDS_Shape& shape, const Quantity_Color& colour, int width,
                          std::vector<Handle(AIS_InteractiveObject)>& into) {
  view3d::CCAMOpenCascadeView* view = View();
  if (!view || view->Scene().Context().IsNull() || shape.IsNull()) return;
  Handle(AIS_Shape) shown = new AIS_Shape(shape);
  shown->SetColor(colour);
  shown->SetWidth(width);
  // The false holds back the redraw until UpdateCurrentViewer below.
  view->Scene().Context()->Display(shown, AIS_WireFrame, -1, false);
  into.push_back(shown);
  view->Scene().Context()->UpdateCurrentViewer();
}

void WizardPagePick::Clear(std::vector<Handle(AIS_InteractiveObject)>& objects) {
  if (objects.empty()) return;
  view3d::CCAMOpenCascadeView* view = View();
  if (view && !view->Scene().Context().IsNull()) {
    for (const Handle(AIS_InteractiveObject)& o : objects) view->Scene().Context()->Remove(o, false);
    view->Scene().Context()->UpdateCurrentViewer();
  }
  // Emptied even without a view, so no stale handles remain.
  objects.clear();
}

}  // namespace ui
