#pragma once
// The 3D view's presentations of a clamp: one shaded shape per box, moved along the bar.
#include <AIS_InteractiveContext.hxx>
#include <AIS_Shape.hxx>

#include <vector>

#include "profiles/qmorsa.h"

namespace ui {

class AisClampPresenter : public profiles::ClampPresenter {
 public:
  explicit AisClampPresenter(Handle(AIS_InteractiveContext) context);
  ~AisClampPresenter() override;

  void Rebuild(const std::vector<TopoDS_Shape>& boxes,
               const std::vector<std::array<double, 3>>& colours) override;
  void Recolour(const std::vector<std::array<double, 3>>& colours) override;
  void MoveTo(double x) override;
  void Remove() override;
  void ActivateSelection() override;
  void Redraw(int pauseMs) override;

  const std::vector<Handle(AIS_Shape)>& Shown() const { return shown_; }

 private:
  Handle(AIS_InteractiveContext) context_;
  std::vector<Handle(AIS_Shape)> shown_;
};

}  // namespace ui
