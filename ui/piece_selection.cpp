/*
 * Switches the piece's solid to picking a single kind of sub-shape and later puts its earlier
 * selection modes back. Both methods do nothing while the view, context or solid is missing.
 */
#include "ui/piece_selection.h"

#include <AIS_InteractiveContext.hxx>
#include <AIS_Shape.hxx>
#include <TColStd_ListOfInteger.hxx>

#include "ui/view3d_view.h"

namespace ui {

void PieceSubshapeSelection::Activate(view3d::CCAMOpenCascadeView* view, int shapeType) {
  if (!view) return;
  const Handle(AIS_InteractiveContext)& context = view->Scene().Context();
  const Handle(AIS_Shape)& piece = view->Scene().PieceSolid();
  if (context.IsNull() || piece.IsNull()) return;
  // Saved once only: a second Activate would otherwise record the restricted mode as the original.
  if (!saved_) {
    TColStd_ListOfInteger modes;
    context->ActivatedModes(piece, modes);
    for (const int m : modes) modes_.push_back(m);
    saved_ = true;
  }
  context->ClearSelected(false);
  context->Deactivate(piece);
  // The shape kind is translated to a selection mode; edges, 6, become mode 2.
  context->Activate(piece, AIS_Shape::SelectionMode(static_cast<TopAbs_ShapeEnum>(shapeType)));
  context->SetAutomaticHilight(true);
}

void PieceSubshapeSelection::Restore(view3d::CCAMOpenCascadeView* view) {
  if (!view || !saved_) return;
  const Handle(AIS_InteractiveContext)& context = view->Scene().Context();
  const Handle(AIS_Shape)& piece = view->Scene().PieceSolid();
  if (context.IsNull() || piece.IsNull()) return;
  context->Deactivate(piece);
  for (const int m : modes_) context->Activate(piece, m);
  context->UpdateCurrentViewer();
}

}  // namespace ui
