#pragma once
// What the tests of the 3D views share: their Qt application, the standard framing, and where a
// view shows a point.
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <QApplication>
#include <Standard_Handle.hxx>
#include <TopoDS_Shape.hxx>
#include <V3d_View.hxx>
#include <gp_Pnt.hxx>

#include <string>
#include <utility>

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

// The pixel where the view shows the point.
inline std::pair<int, int> ScreenOf(const Handle(V3d_View)& v, const gp_Pnt& p) {
  Standard_Integer x = 0, y = 0;
  v->Convert(p.X(), p.Y(), p.Z(), x, y);
  return {x, y};
}

// A point of the shape's bounding box, each coordinate the fraction of the box's size from its low
// side: 0.5 everywhere is the middle.
inline gp_Pnt BoxPoint(const TopoDS_Shape& shape, double fx, double fy, double fz) {
  Bnd_Box box;
  BRepBndLib::Add(shape, box);
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  return gp_Pnt(x0 + fx * (x1 - x0), y0 + fy * (y1 - y0), z0 + fz * (z1 - z0));
}

}  // namespace test_support
