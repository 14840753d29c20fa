// LAV macros from outside: the parser, the formula evaluator and the evaluation of the program
// must turn any bytes into an error key or a contour, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "platform/ui_service.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {}));
    return true;
  }();
  (void)once;
  std::string text(reinterpret_cast<const char*>(data), size);
  QBar bar;
  bar.length = 1000;
  auto* p = new QProfileBase(&bar);
  p->ymax = 60, p->zmax = 80;
  bar.SetProfile(p);
  QCut cut(&bar);
  if (cut.ParseLavText(text, "FUZZ.LAV")) {
    cut.EvaluateLav(0);
    cut.EvaluateLav(1);
    QCut copy(&bar, cut);
  }
  // The first line alone as a formula.
  cut.EvaluateFormula(text.substr(0, text.find('\n')));
  return 0;
}
