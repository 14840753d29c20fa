#pragma once
// The Qt pages of the machining wizard that keep their own widgets: each shows one page model
// of wizard/ and reads the user's input back into it.
#include <memory>

class QWidget;

namespace wizard {
class CutWizard;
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
};

// The view of `page`, or null when the sheet builds that page itself.
std::unique_ptr<WizardPageView> MakePageView(wizard::CutWizard& sheet, wizard::Page& page, QWidget* parent);

}  // namespace ui
