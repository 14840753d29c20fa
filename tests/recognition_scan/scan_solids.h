#pragma once
// Small bar solids for the face scan: a box bar laid along X (width along -Y, height along +Z)
// with milled features cut out of it, and the section contour of its head.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Pln.hxx>

#include <vector>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <ShapeAnalysis.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <cmath>

namespace scan_test {

constexpr double kLength = 100, kWidth = 20, kHeight = 30;

inline TopoDS_Shape Bar(double length = kLength) {
  return BRepPrimAPI_MakeBox(gp_Pnt(0, -kWidth, 0), length, kWidth, kHeight).Shape();
}

// A box tool from `corner` with the sizes, its edges along Z rounded by `radius` (0: sharp).
inline TopoDS_Shape ToolBox(const gp_Pnt& corner, double dx, double dy, double dz, double radius) {
  TopoDS_Shape box = BRepPrimAPI_MakeBox(corner, dx, dy, dz).Shape();
  if (radius <= 0) return box;
  BRepFilletAPI_MakeFillet fillet(box);
  for (TopExp_Explorer e(box, TopAbs_EDGE); e.More(); e.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
    const gp_Vec d(c->Value(f), c->Value(l));
    if (std::fabs(d.X()) < 1e-9 && std::fabs(d.Y()) < 1e-9) fillet.Add(radius, edge);
  }
  return fillet.Shape();
}

// A slot tool along X: length L over its rounded ends, width W, from z0 up by dz, its first end
// at x0 and its centre line at y.
inline TopoDS_Shape SlotTool(double x0, double y, double z0, double length, double width, double dz) {
  const double r = width / 2;
  TopoDS_Shape s = BRepPrimAPI_MakeBox(gp_Pnt(x0 + r, y - r, z0), length - width, width, dz).Shape();
  for (double x : {x0 + r, x0 + length - r})
    s = BRepAlgoAPI_Fuse(s, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, z0), gp_Dir(0, 0, 1)), r, dz).Shape()).Shape();
  return s;
}

inline TopoDS_Shape Cut(const TopoDS_Shape& a, const TopoDS_Shape& b) { return BRepAlgoAPI_Cut(a, b).Shape(); }

// The outer wire of the face at x = 0: the bar's section contour.
inline TopTools_ListOfShape HeadSection(const TopoDS_Shape& bar) {
  TopTools_ListOfShape out;
  for (TopExp_Explorer e(bar, TopAbs_FACE); e.More(); e.Next()) {
    bool head = true;
    for (TopExp_Explorer v(e.Current(), TopAbs_VERTEX); v.More(); v.Next())
      head = head && std::fabs(BRep_Tool::Pnt(TopoDS::Vertex(v.Current())).X()) < 1e-9;
    if (head) out.Append(ShapeAnalysis::OuterWire(TopoDS::Face(e.Current())));
  }
  return out;
}

// The bar with a pocket of 20 x 10, 10 deep from the top, corners of radius 3.
inline TopoDS_Shape PocketBar() {
  return Cut(Bar(), ToolBox(gp_Pnt(40, -15, kHeight - 10), 20, 10, 20, 3));
}
// The bar with a pocket of 20 x 10 (corners of radius 3), 10 deep from the top, reaching 5 beyond
// its front face: the front is the pocket's guest face.
inline TopoDS_Shape GuestPocketBar() {
  return Cut(Bar(), ToolBox(gp_Pnt(40, -5, kHeight - 10), 20, 10, 20, 3));
}
// The bar with a through hole of diameter 8 across its width at x = 30, z = 15.
inline TopoDS_Shape CrossHoleBar() {
  return Cut(Bar(), BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(30, 1, 15), gp_Dir(0, -1, 0)), 4, kWidth + 2).Shape());
}
// The bar with a slot 12 wide and 8 deep from the top, across the whole width (open on both sides).
inline TopoDS_Shape OpenSlotBar() {
  return Cut(Bar(), BRepPrimAPI_MakeBox(gp_Pnt(50, -kWidth - 1, kHeight - 8), 12, kWidth + 2, 10).Shape());
}

// A strip of n unit quads along X, each sharing an edge with the next.
inline TopoDS_Shell Strip(int n) {
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  std::vector<TopoDS_Vertex> lower(n + 1), upper(n + 1);
  for (int i = 0; i <= n; ++i) {
    builder.MakeVertex(lower[i], gp_Pnt(i, 0, 0), 1e-7);
    builder.MakeVertex(upper[i], gp_Pnt(i, 1, 0), 1e-7);
  }
  TopoDS_Edge rung = BRepBuilderAPI_MakeEdge(lower[0], upper[0]);
  for (int i = 0; i < n; ++i) {
    const TopoDS_Edge next = BRepBuilderAPI_MakeEdge(lower[i + 1], upper[i + 1]);
    BRepBuilderAPI_MakeWire w(BRepBuilderAPI_MakeEdge(lower[i], lower[i + 1]), next,
                              BRepBuilderAPI_MakeEdge(upper[i + 1], upper[i]), TopoDS::Edge(rung.Reversed()));
    builder.Add(shell, BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), w.Wire(), true).Face());
    rung = next;
  }
  return shell;
}

}  // namespace scan_test
