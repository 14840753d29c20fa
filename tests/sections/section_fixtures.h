#pragma once
// Bar solids of the tests: a profile drawing's wires extruded along +X from x = 0.
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <ShapeFix_Face.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <string>

#include "geom3d/occ_geom3d.h"
#include "sections/dxf_section_edges.h"
#include "sections/section_builder.h"

namespace sectiontest {

inline TopTools_ListOfShape ReadWires(const std::string& path) {
  sections::CProfileSectionBuilder b;
  TopTools_ListOfShape wires;
  sections::ReadDxfEdges(b, path, nullptr, wires, 1);
  return wires;
}

// The largest wire is the outer contour; the others are holes of the face.
inline TopoDS_Shape Extrude(const TopTools_ListOfShape& wires, double length) {
  COCCGeom3D tk;
  TopoDS_Wire outer;
  double largest = -1;
  for (TopTools_ListOfShape::Iterator it(wires); it.More(); it.Next()) {
    double a = std::fabs(tk.GetWireArea(TopoDS::Wire(it.Value())));
    if (a > largest) largest = a, outer = TopoDS::Wire(it.Value());
  }
  BRepBuilderAPI_MakeFace mf(outer, Standard_True);
  for (TopTools_ListOfShape::Iterator it(wires); it.More(); it.Next())
    if (!it.Value().IsSame(outer)) mf.Add(TopoDS::Wire(it.Value()));
  ShapeFix_Face fix(mf.Face());
  fix.FixOrientation();
  fix.Perform();
  return BRepPrimAPI_MakePrism(fix.Face(), gp_Vec(length, 0, 0)).Shape();
}

}  // namespace sectiontest
