#pragma once
// A recognition wizard page's wait for picks of the piece in the 3D view: the page is the
// view's pick target while the document picks one kind of sub-shape, and what the page draws
// for the user is shown in and taken out of the view.
#include <AIS_InteractiveObject.hxx>
#include <Quantity_Color.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Lin.hxx>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "ui/piece_selection.h"

class CCAMDoc;

namespace view3d {
class CCAMOpenCascadeView;
class PickTarget;
}  // namespace view3d

namespace ui {

class WizardPagePick {
 public:
  using ViewSource = std::function<view3d::CCAMOpenCascadeView*()>;
  WizardPagePick(CCAMDoc& doc, view3d::PickTarget& page, ViewSource view);
  ~WizardPagePick();
  WizardPagePick(const WizardPagePick&) = delete;
  WizardPagePick& operator=(const WizardPagePick&) = delete;

  // Picks of faces (4), wires (5) or edges (6) go to the page; also switches the kind.
  void Start(int shapeType);
  // The view's own selection again; the document back in the wizard's mode.
  void End();

  // Shows the shape in wireframe and keeps it in `into`.
  void Show(const TopoDS_Shape& shape, const Quantity_Color& colour, int width,
            std::vector<Handle(AIS_InteractiveObject)>& into);
  void Clear(std::vector<Handle(AIS_InteractiveObject)>& objects);
  view3d::CCAMOpenCascadeView* View() const { return view_ ? view_() : nullptr; }

  // The line the user clicked along, kept for the pick that follows it, then forgotten.
  void SetPickLine(const gp_Pnt& point, const gp_Dir& projection) { line_ = gp_Lin(point, projection); }
  std::optional<gp_Lin> TakePickLine() { return std::exchange(line_, std::nullopt); }
  // The first sub-shape of the kind in what the view picked last (null when none).
  static TopoDS_Shape FirstPicked(TopAbs_ShapeEnum kind);

 private:
  CCAMDoc& doc_;
  view3d::PickTarget& page_;
  ViewSource view_;
  PieceSubshapeSelection selection_;
  std::optional<gp_Lin> line_;
};

}  // namespace ui
