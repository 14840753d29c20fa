/*
 * Keeps one shaded shape per clamp box in shown_ and displays, colours, shifts and removes them in
 * the 3D context. Rebuild replaces the set, and the other methods act on whatever it left. The
 * context may be null: shapes are then still built, coloured and moved, but not displayed. The
 * changes ask for no viewer update, so a caller groups them and ends with Redraw.
 */
#include "ui/clamp_presentation.h"

#include <Graphic3d_MaterialAspect.hxx>
#include <Quantity_Color.hxx>
#include <gp_Trsf.hxx>

#include <chrono>
#include <thread>

namespace ui {
namespace {

// Boxes beyond the end of the list take its last colour: with two colours, box index 2 gets
// colours[1]. An empty list gives mid grey.
Quantity_Color Colour(const std::vector<std::array<double, 3>>& colours, size_t i) {
  if (colours.empty()) return Quantity_Color(0.5, 0.5, 0.5, Quantity_TOC_RGB);
  const std::array<double, 3>& c = colours[i < colours.size() ? i : colours.size() - 1];
  return Quantity_Color(c[0], c[1], c[2], Quantity_TOC_RGB);
}

}  // namespace

AisClampPresenter::AisClampPresenter(Handle(AIS_InteractiveContext) context)
    : context_(std::move(context)) {}

// Without this the context would keep its own handles and go on showing the shapes.
AisClampPresenter::~AisClampPresenter() { Remove(); }

void AisClampPresenter::Rebuild(const std::vector<TopoDS_Shape>& boxes,
                                const std::vector<std::array<double, 3>>& colours) {
  Remove();
  for (const TopoDS_Shape& box : boxes) {
    Handle(AIS_Shape) shape = new AIS_Shape(box);
    shape->SetMaterial(Graphic3d_MaterialAspect(Graphic3d_NameOfMaterial_Plastified));
    shape->SetDisplayMode(AIS_Shaded);
    shown_.push_back(shape);
  }
  // Colouring comes before Display, so the new shapes need no second pass through Redisplay.
  Recolour(colours);
  if (!context_.IsNull())
    for (const Handle(AIS_Shape)& s : shown_) context_->Display(s, false);
}

void AisClampPresenter::Recolour(const std::vector<std::array<double, 3>>& colours) {
  for (size_t i = 0; i < shown_.size(); ++i) {
    shown_[i]->SetColor(Colour(colours, i));
    if (!context_.IsNull() && context_->IsDisplayed(shown_[i])) context_->Redisplay(shown_[i], false);
  }
}

// The shift is absolute and replaces the former one: MoveTo(100) and then MoveTo(150) leaves the
// clamp at 150.
void AisClampPresenter::MoveTo(double x) {
  gp_Trsf move;
  move.SetTranslation(gp_Vec(x, 0, 0));
  for (const Handle(AIS_Shape)& s : shown_) {
    if (!context_.IsNull() && context_->IsDisplayed(s))
      context_->SetLocation(s, TopLoc_Location(move));
    else
      s->SetLocalTransformation(move);
  }
}

void AisClampPresenter::Remove() {
  if (!context_.IsNull())
    for (const Handle(AIS_Shape)& s : shown_) context_->Remove(s, false);
  shown_.clear();
}

void AisClampPresenter::ActivateSelection() {
  if (context_.IsNull()) return;
  // Selection mode 0 picks a shape as a whole, not its faces or edges.
  for (const Handle(AIS_Shape)& s : shown_) context_->Activate(s, 0);
}

void AisClampPresenter::Redraw(int pauseMs) {
  if (!context_.IsNull()) context_->UpdateCurrentViewer();
  // The pause blocks the calling thread; zero or less means no wait.
  if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
}

}  // namespace ui
