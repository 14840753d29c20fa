#pragma once
// The recognition wizard's found machinings in the 3D view. They are not yet the piece's, so
// the view's own presentations do not show them: the wizard shows them here, coloured as the
// view colours machinings, red while selected, and pickable as whole shapes while the results
// page is up.
#include <AIS_Shape.hxx>
#include <TopoDS_Shape.hxx>

#include <functional>
#include <vector>

class QCut;

namespace view3d {
class CCAMOpenCascadeView;
}

namespace ui {

class WizardFoundView {
 public:
  using ViewSource = std::function<view3d::CCAMOpenCascadeView*()>;
  explicit WizardFoundView(ViewSource view) : view_(std::move(view)) {}
  ~WizardFoundView() { Show({}); }
  WizardFoundView(const WizardFoundView&) = delete;
  WizardFoundView& operator=(const WizardFoundView&) = delete;

  // Shows exactly these machinings, highlighted when in `selected`; what the view lost (a
  // redisplay of the piece) is shown again.
  void Show(const std::vector<QCut*>& found, const std::vector<const QCut*>& selected = {});
  // The machining's shape changed (turned to the other side): built again at the next Show.
  void Rebuild(const QCut* cut);
  // Whole-shape picking of the shown machinings on or off.
  void SetPickable(bool on);
  // The shown machining whose solid is `shape` (same shape, location and orientation); null
  // when none.
  QCut* MachiningOf(const TopoDS_Shape& shape) const;
  // The presentation of a shown machining; null when it has none.
  Handle(AIS_Shape) PresentationOf(const QCut* cut) const;

 private:
  struct Shown {
    QCut* cut = nullptr;
    int id = 0;
    Handle(AIS_Shape) solid;
    bool highlighted = false;
  };
  void Style(Shown& s, bool highlighted, bool redisplay);

  ViewSource view_;
  std::vector<Shown> shown_;
  bool pickable_ = false;
};

}  // namespace ui
