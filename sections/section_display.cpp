/*
 * Turns a builder's results into coloured shapes and point markers and hands them to one installed
 * callback. One list holds the finished wires and tagged edges; the other holds the construction
 * data: cut edges as they lie in space, then active bucket entries, graph vertices and corrections
 * moved onto a plane. Nothing is listed or drawn unless the builder has a display context and a
 * sink is installed.
 */
#include "sections/section_display.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomProjLib.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>

#include "sections/section_builder.h"

namespace sections {
namespace {

SectionDisplaySink& Sink() {
  static SectionDisplaySink sink;
  return sink;
}

gp_Pnt OnPlane(const Handle(Geom_Plane)& plane, const gp_Pnt& p) {
  if (plane.IsNull()) return p;
  const gp_Pln pln = plane->Pln();
  const gp_Vec n(pln.Axis().Direction());
  // Takes away the signed distance along the normal: on the plane X = 0, (7, 2, 3) becomes (0, 2,
  // 3).
  return p.Translated(-n * gp_Vec(pln.Location(), p).Dot(n));
}

// The edge's curve projected onto the plane along its normal; the edge itself when that fails.
TopoDS_Shape Projected(const TopoDS_Shape& edge, const Handle(Geom_Plane)& plane) {
  if (edge.IsNull() || edge.ShapeType() != TopAbs_EDGE || plane.IsNull()) return edge;
  try {
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(edge), f, l);
    if (c.IsNull()) return edge;
    // Trimmed to the edge's range first, because the underlying curve can run on past the edge, as
    // a line does without end.
    Handle(Geom_Curve) p = GeomProjLib::ProjectOnPlane(new Geom_TrimmedCurve(c, f, l), plane,
                                                       plane->Pln().Axis().Direction(), Standard_True);
    BRepBuilderAPI_MakeEdge mk(p);
    if (mk.IsDone()) return mk.Edge();
  } catch (const Standard_Failure&) {
  }
  return edge;
}

TopoDS_Shape Segment(const gp_Pnt& a, const gp_Pnt& b) {
  // A line across the plane shrinks to a point once its ends are projected, and no edge can be
  // made from coincident points; Add drops the null shape.
  if (a.Distance(b) < 1e-7) return TopoDS_Shape();
  return BRepBuilderAPI_MakeEdge(a, b).Edge();
}

void Add(std::vector<SectionPresentationItem>& items, const TopoDS_Shape& shape, int colour) {
  if (shape.IsNull()) return;
  SectionPresentationItem i;
  i.shape = shape;
  i.colour = colour;
  items.push_back(i);
}

}  // namespace

std::vector<SectionPresentationItem> SectionShapesPresentation(const CProfileSectionBuilder& b) {
  std::vector<SectionPresentationItem> items;
  for (const SectionShapeItem& s : b.sectionShapes) Add(items, s.wire, 25);
  for (const TaggedEdge& t : b.taggedEdges) {
    // Tags of 2 and above are not shown; those below -2 share colour 412.
    if (t.tag >= 2) continue;
    const int colour = t.tag == 1 ? 62 : t.tag == 0 ? 64 : t.tag == -1 ? 510 : t.tag == -2 ? 498 : 412;
    Add(items, t.edge, colour);
  }
  return items;
}

std::vector<SectionPresentationItem> SectionConstructionPresentation(const CProfileSectionBuilder& b,
                                                                    const Handle(Geom_Plane)& plane,
                                                                    const gp_Pnt& reference) {
  std::vector<SectionPresentationItem> items;
  for (const TopTools_SequenceOfShape& group : b.shapeGroups) {
    if (group.Length() < 2) continue;
    for (int i = 1; i <= group.Length(); ++i) {
      const TopoDS_Shape& e = group.Value(i);
      int colour = 412;
      if (e.ShapeType() == TopAbs_EDGE) {
        double f, l;
        Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(e), f, l);
        // A trimmed curve hides the type of the curve under it, so without this step a trimmed
        // ellipse would keep colour 412.
        if (!c.IsNull() && c->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
          c = Handle(Geom_TrimmedCurve)::DownCast(c)->BasisCurve();
        if (!c.IsNull() && c->IsKind(STANDARD_TYPE(Geom_Ellipse))) colour = 22;
        else if (!c.IsNull() && c->IsKind(STANDARD_TYPE(Geom_Parabola))) colour = 27;
        else if (!c.IsNull() && c->IsKind(STANDARD_TYPE(Geom_Hyperbola))) colour = 0;
      }
      Add(items, e, colour);
    }
  }
  for (const auto& [key, list] : b.buckets.lines)
    for (const EdgeBucketLine& line : list)
      if (line.active) Add(items, Segment(OnPlane(plane, line.start), OnPlane(plane, line.end)), 510);
  // MakeArcEdge needs a normal for full circles; without a plane the global X direction serves.
  const gp_Dir normal = plane.IsNull() ? gp_Dir(1, 0, 0) : plane->Pln().Axis().Direction();
  for (const auto& [key, list] : b.buckets.arcs)
    for (const EdgeBucketArc& arc : list)
      if (arc.active) Add(items, Projected(MakeArcEdge(arc, normal), plane), 22);
  for (const EdgeBucketOther& other : b.buckets.others)
    if (other.active) Add(items, Projected(other.edge, plane), 62);
  for (const auto& [key, v] : b.graph.vertices) {
    const size_t n = v.edgeKeys.size();
    SectionPresentationItem i;
    i.point = OnPlane(plane, v.point);
    i.markerSize = 10.0;
    // The colour tells how many edges meet: one is a loose end, two a path passing through, more a
    // branching. AddEdgeToGraph enters a closed edge once at its vertex, so a lone full circle
    // counts as one.
    i.colour = n == 0 ? 25 : n == 1 ? 229 : n == 2 ? 412 : n == 3 ? 516 : 498;
    items.push_back(i);
  }
  for (int k = 1; k <= b.correctionEdges.Length(); ++k) {
    const TopoDS_Shape& c = b.correctionEdges.Value(k);
    if (c.IsNull() || c.ShapeType() != TopAbs_EDGE) continue;
    double f, l;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(c), f, l);
    if (curve.IsNull()) continue;
    // A correction is drawn as the chord between its projected ends, with a leader from the
    // reference to the middle: ends (0, 0, 0) and (0, 4, 2) give (0, 2, 1). If the chord is too
    // short to draw, the leader still marks the place.
    const gp_Pnt a = OnPlane(plane, curve->Value(f)), e = OnPlane(plane, curve->Value(l));
    Add(items, Segment(a, e), 62);
    Add(items, Segment(reference, gp_Pnt((a.XYZ() + e.XYZ()) / 2)), 62);
  }
  return items;
}

// One sink serves every builder; a new one replaces the last, and an empty one turns the display
// off.
void InstallSectionDisplaySink(SectionDisplaySink sink) { Sink() = std::move(sink); }

void ShowSectionShapes(CProfileSectionBuilder& b) {
  if (b.displayContext && Sink()) Sink()(b.displayContext, SectionShapesPresentation(b));
}

void ShowSectionConstruction(CProfileSectionBuilder& b, const Handle(Geom_Plane)& plane, const gp_Pnt& reference) {
  if (b.displayContext && Sink()) Sink()(b.displayContext, SectionConstructionPresentation(b, plane, reference));
}

}  // namespace sections
