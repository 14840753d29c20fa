/*
 * Keeps a list with one presentation for each found machining and matches it to the wizard's list
 * in the view's interactive context. Show does the work: it drops entries no longer found, builds
 * new ones, recolours those whose highlight changed, sets their picking and then redraws the
 * viewer once. Rebuild and SetPickable only prepare for this, so a Show has to follow them before
 * the new shape or picking takes effect.
 */
#include "ui/recognition_wizard_found_view.h"

#include <AIS_InteractiveContext.hxx>
#include <Prs3d_LineAspect.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_ListOfInteger.hxx>

#include <algorithm>

#include "model/geometry/machining_solid.h"
#include "model/qcut.h"
#include "ui/view3d_scene.h"
#include "ui/view3d_view.h"

namespace ui {

namespace {

Handle(AIS_InteractiveContext) ContextOf(view3d::CCAMOpenCascadeView* view) {
  return view ? view->Scene().Context() : Handle(AIS_InteractiveContext)();
}

}  // namespace

// Stores the highlight so that Show can tell later whether a recolour is needed. With redisplay
// the solid must already be in a context, so Show passes false before the first Display.
void WizardFoundView::Style(Shown& s, bool highlighted, bool redisplay) {
  s.highlighted = highlighted;
  const Quantity_Color colour = view3d::MachiningColour(*s.cut, highlighted ? view3d::kDrawHighlighted : 0, false);
  s.solid->SetColor(colour);
  s.solid->Attributes()->SetFaceBoundaryAspect(new Prs3d_LineAspect(colour, Aspect_TOL_SOLID, 1));
  if (redisplay) s.solid->GetContext()->Redisplay(s.solid, false);
}

void WizardFoundView::Show(const std::vector<QCut*>& found, const std::vector<const QCut*>& selected) {
  const Handle(AIS_InteractiveContext) context = ContextOf(view_ ? view_() : nullptr);
  // The list is searched first, so a pointer to a deleted machining is not followed. The id is
  // compared as well because a new machining can get the address of a deleted one.
  auto listed = [&found](const Shown& s) {
    return std::find(found.begin(), found.end(), s.cut) != found.end() && s.cut->GetId() == s.id;
  };
  for (auto it = shown_.begin(); it != shown_.end();) {
    if (!context.IsNull() && listed(*it)) {
      ++it;
      continue;
    }
    if (!context.IsNull() && !it->solid.IsNull()) context->Remove(it->solid, false);
    it = shown_.erase(it);
  }
  if (context.IsNull()) return;
  for (QCut* cut : found) {
    auto it = std::find_if(shown_.begin(), shown_.end(), [cut](const Shown& s) { return s.cut == cut; });
    if (it == shown_.end()) {
      Shown s;
      s.cut = cut;
      s.id = cut->GetId();
      MachiningShapes shapes;
      try {
        BuildMachiningShapes(*cut, shapes);
      } catch (const Standard_Failure&) {
        // A machining the kernel cannot build is listed, not shown.
      }
      if (!shapes.cutShape.IsNull()) {
        s.solid = new AIS_Shape(shapes.cutShape);
        s.solid->SetDisplayMode(AIS_Shaded);
        s.solid->SetMaterial(Graphic3d_NameOfMaterial_Plastified);
        s.solid->Attributes()->SetFaceBoundaryDraw(true);
        s.solid->SetTransparency(0.9);
        Style(s, false, false);
      }
      // An entry goes in even without a solid, so a machining that failed to build is not tried
      // again at each Show; Rebuild drops the entry and allows another try.
      it = shown_.insert(shown_.end(), s);
    }
    if (it->solid.IsNull()) continue;
    const bool high = std::find(selected.begin(), selected.end(), cut) != selected.end();
    if (!context->IsDisplayed(it->solid)) {
      Style(*it, high, false);
      context->Display(it->solid, AIS_Shaded, 0, false);
      // Display may switch selection on, so it is switched off here and the pickable_ test below
      // decides.
      context->Deactivate(it->solid);
    } else if (high != it->highlighted) {
      Style(*it, high, true);
    }
    // Picked as a whole only while the results page is up; a selection level of the view may
    // have switched it.
    TColStd_ListOfInteger modes;
    context->ActivatedModes(it->solid, modes);
    if (pickable_ && modes.IsEmpty()) context->Activate(it->solid, 0);
    if (!pickable_ && !modes.IsEmpty()) context->Deactivate(it->solid);
  }
  context->UpdateCurrentViewer();
}

void WizardFoundView::Rebuild(const QCut* cut) {
  auto it = std::find_if(shown_.begin(), shown_.end(), [cut](const Shown& s) { return s.cut == cut; });
  if (it == shown_.end()) return;
  if (!it->solid.IsNull() && it->solid->HasInteractiveContext()) it->solid->GetContext()->Remove(it->solid, false);
  shown_.erase(it);
}

void WizardFoundView::SetPickable(bool on) { pickable_ = on; }

// A separately built solid of identical geometry does not match, because IsEqual needs the same
// underlying TShape.
QCut* WizardFoundView::MachiningOf(const TopoDS_Shape& shape) const {
  if (shape.IsNull()) return nullptr;
  for (const Shown& s : shown_)
    if (!s.solid.IsNull() && s.solid->Shape().IsEqual(shape)) return s.cut;
  return nullptr;
}

Handle(AIS_Shape) WizardFoundView::PresentationOf(const QCut* cut) const {
  for (const Shown& s : shown_)
    if (s.cut == cut) return s.solid;
  return {};
}

}  // namespace ui
