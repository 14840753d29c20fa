// Algorithm 07: the section read from the faces that run along the bar, without cutting: a
// plane face gives its trace segment, a cylinder about a line along the bar its arc.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <ShapeAnalysis.hxx>
#include <TopoDS_Wire.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Cylinder.hxx>

#include <cmath>
#include <limits>

#include "geom3d/occ_bound_box.h"
#include "platform/reals.h"
#include "sections/dxf_section_edges.h"
#include "sections/section_algorithms.h"
#include "sections/section_builder.h"
#include "sections/section_run.h"

namespace sections {
namespace {

using platform::kPi;

// Drops p onto the plane at a right angle: the dot product is p's signed distance from the plane,
// and p moves back along the normal by that much. For a plane through the origin with normal X,
// (5, 2, 3) has distance 5 and lands on (0, 2, 3).
gp_Pnt Project(const gp_Pln& plane, const gp_Pnt& p) {
  const gp_Dir& n = plane.Axis().Direction();
  return p.Translated(gp_Vec(n) * -gp_Vec(plane.Location(), p).Dot(gp_Vec(n)));
}

bool Across(const gp_Dir& d, const gp_Dir& A, double t) { return std::fabs(kPi / 2 - d.Angle(A)) <= t; }
// Accepts both senses: an angle near 0 and one near pi both count, since a face normal or a
// cylinder axis may point either way along the bar.
bool Along(const gp_Dir& d, const gp_Dir& A, double t) {
  const double a = d.Angle(A);
  return a <= t || kPi - a <= t;
}

// A plane face along the bar: the segment between its extreme points in the section plane.
long PlaneTrace(CProfileSectionBuilder& b, const TopoDS_Face& face, const gp_Pln& plane, const gp_Pln& p0,
                const gp_Dir& A) {
  // The trace is perpendicular to both the bar and the face normal, so their cross product gives
  // its direction. It vanishes when the two are parallel, and such a face has no trace.
  gp_Vec along = gp_Vec(A).Crossed(gp_Vec(plane.Axis().Direction()));
  if (along.Magnitude() < 1e-9) return 0;
  along.Normalize();
  // With these starting values the first vertex must set both lo and hi, which is why the loop
  // uses two separate tests and no else. A face without vertices leaves hi below lo and returns 0
  // at the length check.
  double lo = std::numeric_limits<double>::max(), hi = -lo;
  gp_Pnt pl, ph;
  for (TopExp_Explorer ex(face, TopAbs_VERTEX); ex.More(); ex.Next()) {
    gp_Pnt p = Project(p0, BRep_Tool::Pnt(TopoDS::Vertex(ex.Current())));
    double t = gp_Vec(p0.Location(), p).Dot(along);
    if (t < lo) lo = t, pl = p;
    if (t > hi) hi = t, ph = p;
  }
  if (hi - lo <= 0.001) return 0;
  TopoDS_Edge e = BRepBuilderAPI_MakeEdge(pl, ph).Edge();
  double f, l;
  Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
  b.AddLineToBuckets(nullptr, pl, ph, c, 0, nullptr, f, l);
  return 1;
}

// A cylinder face about a line along the bar: its arc (or full circle) in the section plane.
long CylinderTrace(CProfileSectionBuilder& b, const TopoDS_Face& face, const gp_Cylinder& cyl, const gp_Pln& p0,
                   const BRepAdaptor_Surface& s) {
  double u0, u1, v0, v1;
  // On a cylinder u is the angle round the axis in radians and v the height along it, so u1 - u0
  // is the opening of the arc: u from 0 to pi gives an angle of 180.
  BRepTools::UVBounds(face, u0, u1, v0, v1);
  const double vm = (v0 + v1) / 2, span = u1 - u0;
  const gp_Pnt centre = Project(p0, cyl.Location());
  const double r = cyl.Radius();
  const gp_Pnt start = Project(p0, s.Value(u0, vm)), middle = Project(p0, s.Value(u0 + span / 2, vm)),
               end = Project(p0, s.Value(u1, vm));
  const double angle = span * 180.0 / kPi;
  TopoDS_Shape edge;
  // On a full turn start and end coincide, and the three points no longer define an arc, so the
  // circle is built from its centre and radius.
  if (std::fabs(angle - 360.0) < 0.01) {
    edge = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(centre, p0.Axis().Direction()), r)).Edge();
  } else {
    GC_MakeArcOfCircle arc(start, middle, end);
    if (!arc.IsDone()) return 0;
    edge = BRepBuilderAPI_MakeEdge(arc.Value()).Edge();
  }
  b.AddArcToBuckets(middle, centre, start, end, &edge, nullptr, 0, nullptr, nullptr, r, angle);
  return 1;
}

// The outer wire of an end face (or of a face across the bar), projected edge by edge.
long OuterWire(CProfileSectionBuilder& b, const TopoDS_Face& face, const gp_Pln& p0, const gp_Dir& A) {
  // Holes in the face are not read here; the walls of a hole that runs along the bar come in
  // through their own plane or cylinder faces.
  const TopoDS_Wire wire = ShapeAnalysis::OuterWire(face);
  if (wire.IsNull()) return 0;
  long n = 0;
  for (BRepTools_WireExplorer ex(wire); ex.More(); ex.Next()) n += ProjectedEdgeIntake(b, ex.Current(), p0, A, 2, false);
  return n;
}

int IntelliEdges(CProfileSectionBuilder& b, const TopoDS_Shape& solid, const std::string& name, int altAxes) {
  SectionRun run(b, "DXF 07 - INTELLI-EDGES");
  if (!run.Start(solid, altAxes)) return run.Fail("NO AXES");
  const gp_Pln p0 = run.ReferencePlane();
  const gp_Dir A = run.Axis();
  b.buckets.Clear();
  b.mustRecover = b.wantRecover = 1;
  b.solid = solid;
  long lines = 0, arcs = 0, others = 0;
  const COCCBoundBox solidBox(solid, true, false, false);
  for (TopExp_Explorer ex(solid, TopAbs_FACE); ex.More(); ex.Next()) {
    const TopoDS_Face& face = TopoDS::Face(ex.Current());
    BRepAdaptor_Surface s(face, Standard_True);
    if (s.GetType() == GeomAbs_Plane) {
      const gp_Pln plane = s.Plane();
      const gp_Dir& n = plane.Axis().Direction();
      if (Across(n, A, 0.01)) {
        lines += PlaneTrace(b, face, plane, p0, A);
      } else if (Along(n, A, 0.01)) {
        others += OuterWire(b, face, p0, A);
      } else {
        // An oblique face counts only at an end of the bar (a mitre).
        COCCBoundBox box(face, true, false, false);
        // The ends are compared in X. A slanted face whose box does not reach the solid's xMin or
        // xMax within 1e-4 is ignored, for example the flank of a notch in the middle of the bar.
        if (std::fabs(box.xMin - solidBox.xMin) < 1e-4 || std::fabs(box.xMax - solidBox.xMax) < 1e-4)
          others += OuterWire(b, face, p0, A);
      }
    } else if (s.GetType() == GeomAbs_Cylinder) {
      const gp_Cylinder cyl = s.Cylinder();
      if (Along(cyl.Axis().Direction(), A, 0.001)) arcs += CylinderTrace(b, face, cyl, p0, s);
    }
  }
  run.Log("\nLines = " + std::to_string(lines) + "  Arcs = " + std::to_string(arcs) + "  Outer wire edges = " +
          std::to_string(others) + "\n");
  const int result = run.End(0, name, 0);
  b.mustRecover = b.wantRecover = 0;
  b.solid.Nullify();
  return result;
}

}  // namespace

int DxfAlgorithm07IntelliEdges(CProfileSectionBuilder& b, const TopoDS_Shape& solid, std::string name,
                               int useAlternativeAxes, int closeLog) {
  const int result =
      RunGuarded(b, "DXF 07 - INTELLI-EDGES", closeLog, [&] { return IntelliEdges(b, solid, name, useAlternativeAxes); });
  // Repeats the reset at the end of IntelliEdges, so that the flags and the solid are also cleared
  // when that end was not reached and RunGuarded still returned.
  b.mustRecover = b.wantRecover = 0;
  b.solid.Nullify();
  return result;
}

}  // namespace sections
