#pragma once
// The Qt pages of the machining wizard that keep their own widgets: each shows one page model
// of wizard/ and reads the user's input back into it.
#include <array>
#include <functional>
#include <memory>
#include <optional>

class CCAMDoc;
class QWidget;

namespace wizard {
class CutWizard;
class ExpressionPage;
class Page;
}  // namespace wizard

namespace ui {

class WizardPageView {
 public:
  virtual ~WizardPageView() = default;
  virtual QWidget* Widget() = 0;
  // Fills the widgets from the page model (every activation) and focuses the first field.
  virtual void Load() = 0;
  // Copies the widgets into the page model.
  virtual void Store() = 0;
  // The wizard buttons a page that rules them allows now (back, next, finish); none for the
  // sheet's own rule.
  struct Buttons {
    bool back, next, finish;
  };
  virtual std::optional<Buttons> OwnButtons() const { return std::nullopt; }
  // Set by the sheet: what a page that rules its buttons calls after a change.
  std::function<void()> refresh;
};

// The view of `page`, or null when the sheet builds that page itself.
std::unique_ptr<WizardPageView> MakePageView(wizard::CutWizard& sheet, wizard::Page& page, QWidget* parent);
// The views of the pages that pick on the piece or make their machining from a few values.
std::unique_ptr<WizardPageView> MakePickPageView(wizard::CutWizard& sheet, wizard::Page& page, QWidget* parent);

// The page of the standard macros' figure and expression fields.
std::unique_ptr<WizardPageView> MakeExpressionView(wizard::ExpressionPage& page, QWidget* parent);

// How a page waiting for picks makes the 3D view's sub-shapes of a snap mode pickable (set by
// the main window; nothing without a view).
void SetWizardSnapHook(std::function<void(int snapMode)> hook);
void SetViewSnapMode(int snapMode);

// The point the view's last pick gives a page, in the view's frame less the piece's solid
// offset: a vertex (kind 7), and with snap mode 32 an edge's middle or with 128 the centre of a
// circle, or of an ellipse that is practically one (kind 6). None for anything else.
std::optional<std::array<double, 3>> PickedPoint(const CCAMDoc& doc, int snapMode, int kind);

}  // namespace ui
