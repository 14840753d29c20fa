#include "ui/profile_presentation.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <TopoDS_Vertex.hxx>

namespace ui {

AisProfilePresenter::AisProfilePresenter(Handle(AIS_InteractiveContext) context)
    : context_(std::move(context)) {}

AisProfilePresenter::~AisProfilePresenter() { Remove(); }

void AisProfilePresenter::ShowReferencePoints(const std::vector<gp_Pnt>& points) {
  Remove();
  for (const gp_Pnt& p : points) {
    Handle(AIS_Shape) shape = new AIS_Shape(BRepBuilderAPI_MakeVertex(p).Vertex());
    shown_.push_back(shape);
    if (!context_.IsNull()) context_->Display(shape, false);
  }
}

void AisProfilePresenter::Remove() {
  if (!context_.IsNull())
    for (const Handle(AIS_Shape)& s : shown_) context_->Remove(s, false);
  shown_.clear();
}

}  // namespace ui
