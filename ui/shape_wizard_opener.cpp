#include "ui/shape_wizard_opener.h"

#include <utility>

#include "ui/cut_wizard_sheet.h"
#include "wizard/sketch_shape.h"

namespace ui {

void InstallShapeWizardOpener() {
  wizard::SetShapeWizardOpener([](CCAMDoc& doc, QCut& cut, std::function<void(bool)> ended) {
    // The sheet tells `ended` itself, also when it cannot open.
    OpenShapeToolWizard(doc, cut, std::move(ended));
    return true;
  });
}

}  // namespace ui
