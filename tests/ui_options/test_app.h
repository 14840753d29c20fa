#pragma once
// The one QApplication of the options tests, made by whichever test needs it first.
#include <QApplication>

namespace options_test {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "ui_options_test";
  static char* argv[] = {name, nullptr};
  if (!qApp) new QApplication(argc, argv);
  return *static_cast<QApplication*>(qApp);
}

}  // namespace options_test
