#pragma once
// The panes' tests: the document tests' fixture (sample environment, scripted UI and services)
// with one QApplication for the process.
#include <QApplication>

#include "tests/document/doc_fixture.h"

namespace panes_test {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "ui_panes_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

class PanesTest : public doc_test::DocTest {
 protected:
  void SetUp() override {
    App();
    DocTest::SetUp();
  }
};

}  // namespace panes_test
