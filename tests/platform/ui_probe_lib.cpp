// A shared library that shows a box, like the suite's libraries do.
#include "platform/ui_service.h"

extern "C" __attribute__((visibility("default"))) int TornixUiProbe() {
  return platform::Ui().MessageBox("from a library", "Probe", platform::MB_YESNO);
}
