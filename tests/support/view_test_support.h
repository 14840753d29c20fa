#pragma once
// What the tests of the 3D views share: their Qt application and the standard framing.
#include <QApplication>
#include <Standard_Handle.hxx>
#include <V3d_View.hxx>

#include <string>

namespace test_support {

// The one Qt application of a test program, made on first use under the program's name and never
// destroyed: Qt's exit routines would run after the statics they use are gone.
inline QApplication& TestApplication(const char* programName) {
  static std::string name = programName;
  static int argc = 1;
  static char* argv[] = {name.data(), nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The piece seen from the front left, fitted, as the reference pictures are taken.
inline void FrameFrontLeft(const Handle(V3d_View)& v) {
  v->SetProj(-1, 1, 1);
  v->SetUp(0, 0, 1);
  v->FitAll(0.05, false);
  v->ZFitAll();
  v->Redraw();
}

}  // namespace test_support
