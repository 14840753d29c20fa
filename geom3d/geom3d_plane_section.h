#pragma once
// The section of a shape by a surface, with the direct form for a rectangular plane face cut by
// a plane: the two planes' line bounded by the face, as the kernel's general section gives it.
#include <Geom_Surface.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>

#include <vector>

namespace geom3d::detail {

// The edges where `s` meets `shape`: the direct form where it applies, else the general section.
std::vector<TopoDS_Edge> SectionEdges(const TopoDS_Shape& shape, const Handle(Geom_Surface)& s);

// The kernel's general section (approximated curves).
std::vector<TopoDS_Edge> GeneralSectionEdges(const TopoDS_Shape& shape, const Handle(Geom_Surface)& s);

// The direct form alone: false (and `edge` untouched) when `shape` is no forward rectangular
// face of a plane, `s` no plane, or the two planes are (nearly) parallel.
bool PlaneSectionEdge(const TopoDS_Shape& shape, const Handle(Geom_Surface)& s, TopoDS_Edge& edge);

}  // namespace geom3d::detail
