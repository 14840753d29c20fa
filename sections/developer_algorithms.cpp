// Algorithms 03 (all edges) and 04 (rays): the developer's other ways to the section, both
// projecting onto the plane B - L X.
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <GeomProjLib.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Lin.hxx>

#include <cmath>
#include <limits>

#include "geom3d/occ_geom3d.h"
#include "platform/reals.h"
#include "sections/dxf_section_edges.h"
#include "sections/section_algorithms.h"
#include "sections/section_builder.h"
#include "sections/section_run.h"

namespace sections {
namespace {

using platform::kPi;

// Gathers the edges of a bar's cross-section in two ways and hands them to ProjectedEdgeIntake for
// one plane across the bar. AllEdges joins the curved cuts of the faces running along the bar with
// the solid's recorded lines; Rays makes one cut, sizes a grid of rays from it and takes the edges
// of the faces those rays meet first. Both need SectionRun::Start to succeed before they use the
// axis and length, and both leave through the run's End or Fail. Directions are compared
// regardless of sense, so opposite ones count as parallel.
bool Parallel(const gp_Dir& a, const gp_Dir& b, double t) {
  const double angle = a.Angle(b);
  return angle <= t || kPi - angle <= t;
}

// The projection plane of 03 and 04, through B - L X.
gp_Pln ProjectionPlane(const CProfileSectionBuilder& b, const gp_Dir& X) {
  // Needs the axes data, so it is called after Start. With a length of 1000 and the box centre at
  // 500 along X, the plane lies at -500.
  return gp_Pln(b.axes.boxCentre.Translated(gp_Vec(X) * -b.axes.approximateLength), X);
}

// The edges of one planar cut across the bar at `at`, the cut face spanning L both ways.
TopTools_ListOfShape CutAcross(const TopoDS_Shape& shape, const gp_Pnt& at, const gp_Dir& X, double L) {
  TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(at, X), -L / 2, L / 2, -L / 2, L / 2).Face();
  // The False holds back the computation, so that approximation can be switched on before Build.
  BRepAlgoAPI_Section section(shape, BRep_Tool::Surface(face), Standard_False);
  section.Approximation(Standard_True);
  section.Build();
  // A failed cut gives an empty list, and the callers' loops then simply find nothing.
  return section.IsDone() ? section.SectionEdges() : TopTools_ListOfShape();
}

int AllEdges(CProfileSectionBuilder& b, const TopoDS_Shape& solid, const std::string& name) {
  SectionRun run(b, "DXF 03 - ALL_EDGES");
  if (!run.Start(solid, 0)) return run.Fail("NO AXES");
  const gp_Dir X = run.Axis();
  const double L = b.axes.approximateLength;
  const gp_Pln plane = ProjectionPlane(b, X);
  COCCGeom3D& tk = b.Toolkit();
  // Curves of the cuts of the faces that run along the bar; their straight pieces come from
  // the solid's own cross edges.
  TopTools_ListOfShape curves;
  for (TopExp_Explorer ex(solid, TopAbs_FACE); ex.More(); ex.Next()) {
    const TopoDS_Face& face = TopoDS::Face(ex.Current());
    gp_Dir faceDir, axisDir;
    int kind = 0;
    const int r = tk.GetFaceAxis(face, faceDir, axisDir, &kind);
    bool cone = false;
    COCCGeom3D::DecodeFaceAxisKind(kind, nullptr, nullptr, &cone, nullptr, nullptr, nullptr, nullptr);
    // Accepts a face whose direction is square to X, or whose axis is parallel to X, within 0.001
    // rad: 0.05 degrees off (0.0009) passes, 0.1 (0.0017) does not. A cone is left out because its
    // size changes along the bar, so one cut cannot stand for its whole length.
    const bool along = (r == 1 && std::fabs(kPi / 2 - faceDir.Angle(X)) <= 0.001) ||
                       (r == 2 && Parallel(axisDir, X, 0.001) && !cone);
    if (!along) continue;
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    // Cutting at the face's own centre of mass makes the plane cross the face's range along X even
    // when the face covers only a short part of the bar.
    const TopTools_ListOfShape cut = CutAcross(face, props.CentreOfMass(), X, L);
    for (TopTools_ListOfShape::Iterator it(cut); it.More(); it.Next()) {
      double f, l;
      Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(it.Value()), f, l);
      if (c.IsNull() || !Handle(Geom_Line)::DownCast(c).IsNull()) continue;
      curves.Append(it.Value());
    }
  }
  long total = 0;
  b.buckets.Clear();
  for (const EdgeRangeItem& line : b.lineRecords) {
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(line.edge), f, l);
    if (c.IsNull()) continue;
    const gp_Pnt p = c->Value(f), q = c->Value(l);
    // The length test must come first, because gp_Dir raises on a zero vector. Lines parallel to X
    // are skipped since they would project to a single point.
    if (p.Distance(q) <= 0.001 || Parallel(gp_Dir(gp_Vec(p, q)), X, 0.001)) continue;
    total += ProjectedEdgeIntake(b, line.edge, plane, X, 3, true);
  }
  for (TopTools_ListOfShape::Iterator it(curves); it.More(); it.Next())
    total += ProjectedEdgeIntake(b, it.Value(), plane, X, 3, true);
  return run.End(total, name, 0);
}

// The ray grid is laid out in world Y and Z, so it spans the cross-section only for a bar lying
// along world X.
int Rays(CProfileSectionBuilder& b, const TopoDS_Shape& solid, const std::string& name) {
  SectionRun run(b, "DXF 04 - RAYS");
  if (!run.Start(solid, 0)) return run.Fail("NO AXES");
  const gp_Dir X = run.Axis();
  const double L = b.axes.approximateLength;
  const gp_Pln plane = ProjectionPlane(b, X);
  // Rays start 1.5 lengths behind the centre, half a length further back than the projection
  // plane, so that the first face they meet is one seen from the bar's end.
  const gp_Pln rayStart(b.axes.boxCentre.Translated(gp_Vec(X) * (-1.5 * L)), X);
  const int n = b.sectionsCount + 1;
  if (n - 1 < 2) return run.End(0, name, 0);
  const double w = L / n;
  b.shapeGroups.emplace_back();
  // The division n / 2 is an integer one. With 9 sections n is 10 and the cut lies at (2 - 5) * L
  // / 10, which is 0.3 L before the centre.
  const gp_Pnt at = b.axes.boxCentre.Translated(gp_Vec(X) * ((2 - n / 2) * w));
  Bnd_Box box;
  const TopTools_ListOfShape cut = CutAcross(solid, at, X, L);
  // Only edges the intake accepts widen the box and join the group.
  for (TopTools_ListOfShape::Iterator it(cut); it.More(); it.Next())
    if (ProjectedEdgeIntake(b, it.Value(), plane, X, 3, true)) {
      BRepBndLib::Add(it.Value(), box, Standard_True);
      b.shapeGroups.back().Append(it.Value());
    }
  if (!b.Progress("section  2  of   " + std::to_string(b.sectionsCount))) return run.Fail("CANCELLED");
  // Bnd_Box::Get raises on a void box, so a cut without accepted edges ends the run here.
  if (box.IsVoid()) return run.End(0, name, 0);
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  const double dy = std::fabs(y1 - y0), dz = std::fabs(z1 - z0);
  // The step is a quarter of the shorter side, and 0.7 of each side is covered from each corner so
  // that the grids overlap. A box of 120 by 40 gives a step of 10, 8 positions in Y and 2 in Z,
  // hence 64 rays over the four corners.
  const double s = 0.25 * std::min(dy, dz), limY = 0.7 * dy, limZ = 0.7 * dz;
  // Faces first met by rays along X, once each (the same face, not one of equal hash).
  TopTools_IndexedMapOfShape hit;
  IntCurvesFace_ShapeIntersector intersector;
  intersector.Load(solid, 1e-6);
  auto cast = [&](double y, double z) {
    gp_Pnt p(x0, y, z);
    const gp_Dir& nd = rayStart.Axis().Direction();
    // Moves the point along the axis onto the start plane by taking away its signed distance from
    // it; y and z of the ray stay put when the axis is world X.
    p.Translate(gp_Vec(nd) * -gp_Vec(rayStart.Location(), p).Dot(gp_Vec(nd)));
    intersector.PerformNearest(gp_Lin(p, X), 0, std::numeric_limits<double>::max());
    if (intersector.IsDone() && intersector.NbPnt() > 0) hit.Add(intersector.Face(1));
  };
  // A flat box gives no step inwards: the grid from the corners would never end.
  if (s > 0.001)
    for (int ySide : {0, 1})
      for (double iy = s; iy <= limY; iy += s)
        for (int zSide : {0, 1})
          for (double jz = s; jz <= limZ; jz += s)
            cast(ySide ? y1 - 0.5 - (iy - s) : y0 + 0.5 + (iy - s), zSide ? z1 - 0.5 - (jz - s) : z0 + 0.5 + (jz - s));
  // These rows run 0.5 outside the box, 3 apart, and meet faces that stand out beyond this one
  // cut. A height of 40 gives 14 rays, from z0 - 0.5 to z0 + 38.5.
  for (double y : {y0 - 0.5, y1 + 0.5})
    for (int k = 1; 3.0 * k <= dz + 3; ++k) cast(y, z0 - 0.5 + 3.0 * (k - 1));
  for (double z : {z0 - 0.5, z1 + 0.5})
    for (int k = 1; 3.0 * k <= dy + 3; ++k) cast(y0 - 0.5 + 3.0 * (k - 1), z);
  COCCGeom3D& tk = b.Toolkit();
  Handle(Geom_Plane) projection = new Geom_Plane(plane);
  for (int i = 1; i <= hit.Extent(); ++i) {
    const TopoDS_Face& face = TopoDS::Face(hit(i));
    Handle(Geom_Plane) p = Handle(Geom_Plane)::DownCast(tk.GetBasisSurface(face));
    // The edges of a flat face square to X are already parallel to the projection plane and go to
    // the intake as they are; those of other faces are projected first.
    const bool across = !p.IsNull() && Parallel(p->Pln().Axis().Direction(), X, 0.001);
    // An edge shared by two hit faces comes by once for each of them.
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
      double f, l;
      Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(ex.Current()), f, l);
      if (c.IsNull()) continue;
      TopoDS_Shape edge = ex.Current();
      if (!across) {
        Handle(Geom_Curve) pc = GeomProjLib::ProjectOnPlane(c, projection, X.Reversed(), Standard_False);
        if (pc.IsNull()) continue;
        edge = BRepBuilderAPI_MakeEdge(pc, f, l).Edge();
        if (edge.IsNull()) continue;
      }
      if (ProjectedEdgeIntake(b, edge, plane, X, 3, true)) b.shapeGroups.back().Append(edge);
    }
  }
  return run.End(0, name, 0);
}

}  // namespace

int DxfAlgorithm03AllEdges(CProfileSectionBuilder& b, const TopoDS_Shape& solid, std::string name, int closeLog) {
  return RunGuarded(b, "DXF 03 - ALL_EDGES", closeLog, [&] { return AllEdges(b, solid, name); });
}

int DxfAlgorithm04Rays(CProfileSectionBuilder& b, const TopoDS_Shape& solid, std::string name, int closeLog) {
  return RunGuarded(b, "DXF 04 - RAYS", closeLog, [&] { return Rays(b, solid, name); });
}

}  // namespace sections
