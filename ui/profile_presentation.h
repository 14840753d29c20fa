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

}  // namespace ui
