#pragma once
// The one application object of ui_save_test, made by whichever test needs it first.
#include <QApplication>

namespace save_test {

inline void App() {
  static int argc = 1;
  static char name[] = "ui_save_test";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

}  // namespace save_test
