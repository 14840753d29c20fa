/*
 * Turns drawing entities into closed wires in the plane x = 0, and section shapes back into
 * drawing entities. On the way in, a list is split by layer, the layer's entities become edges,
 * and ProjectedEdgeIntake enters those edges into the builder's buckets; ClustersMerge,
 * FindDxfPathsSimple and CreateClosedDxfPaths then run on the builder in that order. The builder
 * is shared state that is reset for each layer, so a layer's wires must be collected before the
 * next layer starts. ProjectedEdgeIntake also accepts another plane and axis, and answers 0 for an
 * edge it cannot use.
 */
#include "sections/dxf_section_edges.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeCircle.hxx>
#include <GeomProjLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_Line.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <set>

#include "core/files.h"
#include "geom3d/occ_geom3d.h"
#include "libs/mdxfcore/dxf_io.h"
#include "libs/mdxfcore/mentities_list.h"
#include "sections/section_builder.h"
#include "platform/reals.h"

namespace sections {
namespace {

using platform::kPi;
const gp_Dir kNormal(1, 0, 0);

// Strict comparison at 10^-decimals: with 3 decimals a difference of 0.0009 passes and 0.002 does
// not.
bool Eq(int decimals, double a, double b) { return std::fabs(a - b) < std::pow(10.0, -decimals); }

// Accepts both senses along b, within 0.001 radian. The zero test has to come first, since
// building a gp_Dir from a null vector throws.
bool Parallel(const gp_Vec& a, const gp_Dir& b) {
  if (a.Magnitude() == 0) return false;
  double angle = gp_Dir(a).Angle(b);
  return angle <= 0.001 || kPi - angle <= 0.001;
}

// Moves p back along the plane normal by its signed distance. For the plane x = 0 and p = (5, 2,
// 3) the distance is 5, so the result is (0, 2, 3).
gp_Pnt Project(const gp_Pln& plane, const gp_Pnt& p) {
  const gp_Dir& n = plane.Axis().Direction();
  return p.Translated(gp_Vec(n) * -gp_Vec(plane.Location(), p).Dot(gp_Vec(n)));
}

// The points must be distinct, or MakeEdge has no edge to return and throws. MakeLineKey fills the
// foot and direction of the entry as well as its key, and the key selects the bucket in which
// ClustersMerge later compares segments.
void AddLineEntry(CProfileSectionBuilder& b, const gp_Pnt& q1, const gp_Pnt& q2) {
  TopoDS_Edge e = BRepBuilderAPI_MakeEdge(q1, q2).Edge();
  EdgeBucketLine entry;
  entry.curve = BRep_Tool::Curve(e, entry.first, entry.last);
  entry.start = q1;
  entry.end = q2;
  entry.key = b.MakeLineKey(q1, q2, entry.foot, entry.direction);
  b.buckets.lines[entry.key].push_back(entry);
}

// Sweep in degrees of an arc about c that starts at a and has its middle at m. Doubling the half
// angle keeps sweeps above 180 right, which the angle between the two ends would not: a middle 135
// degrees from the start gives 270. Null vectors have no angle and give 0.
double Angle2(const gp_Pnt& c, const gp_Pnt& a, const gp_Pnt& m) {
  gp_Vec u(c, a), v(c, m);
  if (u.Magnitude() == 0 || v.Magnitude() == 0) return 0;
  return 2 * u.Angle(v) * 180.0 / kPi;
}

}  // namespace

gp_Pnt SectionPointFromDxf(double u, double v) { return gp_Pnt(0, -u, v); }

void DxfPointFromSection(const gp_Pnt& p, double& u, double& v) {
  u = -p.Y();
  v = p.Z();
}

// The drawing's edges already lie in x = 0, so the projection leaves them in place and serves to
// sort them into buckets. Arcs must keep their length within 0.001, and ellipses are entered as
// other curves without an arc test.
int DxfSectionEdgeIntake(CProfileSectionBuilder& b, const TopoDS_Shape& shape) {
  return ProjectedEdgeIntake(b, shape, gp_Pln(gp_Pnt(0, 0, 0), kNormal), kNormal, 3, true);
}

// Works in three steps: find out whether the curve is a line, a circle or something else, project
// its ends onto p0, then build the bucket entry for that kind. An entry is pushed after its
// geometry has been built and checked, so a return of 0 leaves no partial entry behind.
int ProjectedEdgeIntake(CProfileSectionBuilder& b, const TopoDS_Shape& shape, const gp_Pln& p0,
                        const gp_Dir& A, int lengthDecimals, bool ellipseIsOther) {
  if (shape.IsNull() || shape.ShapeType() != TopAbs_EDGE) return 0;
  const TopoDS_Edge& edge = TopoDS::Edge(shape);
  COCCGeom3D& tk = b.Toolkit();
  try {
    double first, last;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull() || Eq(4, first, last)) return 0;
    double length = tk.GetLength(edge);
    if (Eq(4, length, 0)) return 0;

    // A trimmed curve hides its real type from the casts below, so they look at its basis; first
    // and last stay valid parameters on it.
    Handle(Geom_Curve) basis = curve;
    if (auto t = Handle(Geom_TrimmedCurve)::DownCast(curve); !t.IsNull()) basis = t->BasisCurve();
    enum { Line, Circle, Other } kind = Other;
    // Set when the curve's type alone settles the kind. Curves left untested, such as B-splines,
    // may still be lines or arcs in disguise and go to the toolkit's recognition.
    bool tested = false;
    if (!Handle(Geom_Line)::DownCast(basis).IsNull()) kind = Line, tested = true;
    else if (!Handle(Geom_Circle)::DownCast(basis).IsNull()) kind = Circle, tested = true;
    else if (!Handle(Geom_Parabola)::DownCast(basis).IsNull() ||
             !Handle(Geom_Hyperbola)::DownCast(basis).IsNull() ||
             (ellipseIsOther && !Handle(Geom_Ellipse)::DownCast(basis).IsNull()))
      tested = true;
    if (!tested) {
      CurveArcResult r;
      gp_Dir axis = A;
      int code = -1000;
      if (!Handle(Geom_BSplineCurve)::DownCast(basis).IsNull())
        code = tk.GetBSplineArc(basis, axis, r, &first, &last, false, false, 0.001);
      // Codes 1 and 2 mean a line and a circle. Any other code from the B-spline attempt,
      // including the initial -1000, leads to the general attempt with a cleared result.
      if (code != 1 && code != 2) {
        r.Reset();
        code = tk.GetCurveArc(basis, axis, r, &first, &last, false, 0.001);
      }
      // Curve and range are replaced together, because the ends are evaluated on basis at first
      // and last from here on.
      if ((code == 1 || code == 2) && !r.curve.IsNull()) {
        kind = code == 1 ? Line : Circle;
        basis = r.curve;
        first = r.first;
        last = r.last;
      }
    }
    gp_Pnt q1 = Project(p0, basis->Value(first));
    gp_Pnt q2 = Project(p0, basis->Value(last));

    if (kind == Line) {
      // An edge running along the normal of p0 shrinks to a point here and adds nothing to the
      // outline.
      if (q1.Distance(q2) <= 0.001 || Parallel(gp_Vec(q1, q2), A)) return 0;
      AddLineEntry(b, q1, q2);
      return 1;
    }
    if (kind == Circle) {
      gp_Circ circ = Handle(Geom_Circle)::DownCast(basis)->Circ();
      double R = circ.Radius();
      // A closed circle has coinciding ends, just like an arc that collapsed. Length tells them
      // apart: for R = 10 a full circle measures about 62.8319.
      bool full = Eq(4, 2 * kPi * R, length);
      if (q1.Distance(q2) <= 0.001 && !full) return 0;
      gp_Pnt cp = Project(p0, circ.Location());
      double axisAngle = circ.Axis().Direction().Angle(A);
      // An axis square to A means the circle is seen edge-on, so it is entered as a line between
      // its projected ends.
      if (std::fabs(kPi / 2 - axisAngle) <= 0.001) {
        if (q1.Distance(q2) > 0.001) AddLineEntry(b, q1, q2);
        return 1;
      }
      // With the axis along A, in either sense, the projection keeps the radius. Circles at other
      // tilts match neither test and go on to the general projection below.
      if (axisAngle <= 0.001 || kPi - axisAngle <= 0.001) {
        gp_Pnt m = Project(p0, basis->Value((first + last) / 2));
        gp_Dir n = circ.Axis().Direction();
        EdgeBucketArc entry;
        GC_MakeCircle mc(gp_Ax2(cp, n), R);
        if (!mc.IsDone()) return 0;
        if (full) {
          entry.edge = BRepBuilderAPI_MakeEdge(mc.Value()).Edge();
          entry.angle = 360;
        } else {
          // The middle point decides which of the two arcs between q1 and q2 is built.
          GC_MakeArcOfCircle arc(q1, m, q2);
          if (!arc.IsDone()) return 0;
          entry.edge = BRepBuilderAPI_MakeEdge(arc.Value()).Edge();
          entry.angle = Angle2(cp, q1, m);
        }
        double newLength = tk.GetLength(entry.edge);
        // Comparing with the source edge's length rejects an arc that was rebuilt with a different
        // extent.
        if (entry.edge.IsNull() || Eq(4, newLength, 0) || !Eq(lengthDecimals, newLength, length)) return 0;
        entry.key = b.MakeCircleKey(cp, R);
        entry.centre = cp;
        entry.radius = R;
        entry.fullCircle = full ? 1 : 0;
        entry.start = q1;
        entry.middle = m;
        entry.end = q2;
        b.buckets.arcs[entry.key].push_back(entry);
        return 1;
      }
    }
    // Any other curve: projected onto the plane along its normal, keeping its parameters.
    Handle(Geom_Plane) plane = new Geom_Plane(p0);
    // The last argument keeps the parametrisation, so first and last can bound the projected curve
    // too.
    Handle(Geom_Curve) projected =
        GeomProjLib::ProjectOnPlane(basis, plane, p0.Axis().Direction().Reversed(), true);
    if (projected.IsNull()) return 0;
    TopoDS_Edge pe = BRepBuilderAPI_MakeEdge(projected, first, last).Edge();
    double pf, pl;
    Handle(Geom_Curve) pc = BRep_Tool::Curve(pe, pf, pl);
    if (pc.IsNull() || Eq(4, pf, pl) || Eq(4, tk.GetLength(pe), 0)) return 0;
    // Confirms that the projected curve still begins and ends at the points projected on their
    // own, since the entry stores q1 and q2 as its ends.
    if (pc->Value(pf).Distance(q1) > 0.001 || pc->Value(pl).Distance(q2) > 0.001) return 0;
    // A curve that its projection turns into a line or an arc of the plane (the ellipse of a
    // mitred end seen along the bar) joins the lines and arcs of the same outline.
    if (!ellipseIsOther) {
      CurveArcResult r;
      gp_Dir axis = A;
      const int code = tk.GetCurveArc(pc, axis, r, &pf, &pl, true, 0.001);
      if ((code == 1 || code == 2) && !r.curve.IsNull()) {
        TopoDS_Edge flat = BRepBuilderAPI_MakeEdge(r.curve, r.first, r.last).Edge();
        // Passing true for ellipseIsOther makes the nested call skip this block, so the recursion
        // is one level deep.
        return ProjectedEdgeIntake(b, flat, p0, A, lengthDecimals, true);
      }
    }
    EdgeBucketOther entry;
    entry.edge = pe;
    entry.curve = pc;
    entry.first = pf;
    entry.last = pl;
    entry.start = q1;
    entry.end = q2;
    b.buckets.others.push_back(entry);
    return 1;
  } catch (const Standard_Failure&) {
    return 0;
  }
}

bool IsModuleTag(const MEntity& e) {
  auto upper = [](std::string t) {
    // The cast to unsigned char is required: toupper is undefined for negative values, which
    // non-ASCII letters have where char is signed.
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
  };
  return e.type == MENTITY_ATTDEF && upper(e.layer) == "GLVORN" && upper(e.text) == "GALVORN";
}

// The set removes duplicates and sorts. Its comparison is case-sensitive, so "Web" and "WEB" are
// two layers, unlike the tag test, which ignores case.
int ListDxfLayers(std::vector<std::string>& layers, MEntitiesList& list, int* galvorn) {
  std::set<std::string> names;
  if (galvorn) *galvorn = 0;
  MEntity* e = list.first;
  for (int i = 0; i < list.count; ++i, e = e->next) {
    names.insert(e->layer);
    if (galvorn && IsModuleTag(*e)) *galvorn = 1;
  }
  layers.assign(names.begin(), names.end());
  return static_cast<int>(layers.size());
}

TopoDS_Shape DxfLayerToEdges(const gp_Dir* circleAxis, MEntitiesList& list, const std::string& layer,
                             TopTools_ListOfShape& edges, TopTools_ListOfShape& wires, int makeWires,
                             double precision, double) {
  // Filtering and reordering are done on a copy, because the caller goes through the same list
  // again for its next layer.
  MEntitiesList copy;
  list.CopyTo(&copy, layer.c_str(), nullptr);
  copy.DeleteAttributes(nullptr, nullptr);
  copy.DeleteText(nullptr, nullptr);
  if (copy.count == 0) return {};
  // An edge is tried against the current chain alone, so the order of the entities decides which
  // of them end up in one wire.
  copy.OrderListPrecision(copy.first, precision);
  // Under the mapping (u, v) -> (0, -u, v), the drawing's u axis crossed with its v axis gives
  // (-1, 0, 0), so circles about this axis run counter-clockwise as drawn.
  gp_Dir axis = circleAxis ? *circleAxis : gp_Dir(-1, 0, 0);
  TopoDS_Shape firstWire;
  std::vector<TopoDS_Edge> chain;
  auto closeWire = [&] {
    if (chain.empty()) return;
    BRepBuilderAPI_MakeWire maker;
    for (const TopoDS_Edge& c : chain) maker.Add(c);
    if (maker.IsDone()) {
      wires.Append(maker.Wire());
      if (firstWire.IsNull()) firstWire = maker.Wire();
    }
    chain.clear();
  };
  // The chain's wire grows edge by edge; a refused edge leaves it to be rebuilt from `chain`.
  std::unique_ptr<BRepBuilderAPI_MakeWire> growing;
  auto continues = [&](const TopoDS_Edge& edge) {
    if (!growing) {
      growing = std::make_unique<BRepBuilderAPI_MakeWire>();
      for (const TopoDS_Edge& c : chain) growing->Add(c);
    }
    // Add joins an edge that meets the wire at a vertex. A disconnected edge leaves the maker not
    // done, so it is discarded.
    growing->Add(edge);
    if (growing->IsDone()) return true;
    growing.reset();
    return false;
  };
  MEntity* e = copy.first;
  for (int i = 0; i < copy.count; ++i, e = e->next) {
    TopoDS_Edge edge;
    try {
      gp_Pnt p1 = SectionPointFromDxf(e->x1, e->y1), p2 = SectionPointFromDxf(e->x2, e->y2);
      if (e->type == MENTITY_LINE) {
        if (p1.Distance(p2) > 0) edge = BRepBuilderAPI_MakeEdge(p1, p2).Edge();
      } else if (e->type == MENTITY_CIRCLE) {
        if (e->value > 0)
          edge = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(SectionPointFromDxf(e->xc, e->yc), axis), e->value)).Edge();
      } else if (e->type == MENTITY_ARC) {
        // Arcs run counter-clockwise from their first to their second point.
        double a1 = std::atan2(e->y1 - e->yc, e->x1 - e->xc), a2 = std::atan2(e->y2 - e->yc, e->x2 - e->xc);
        // From 90 to 0 degrees the difference is -90, which becomes a sweep of 270 and puts the
        // middle at 225 degrees. Without the correction the middle would fall at 45, on the
        // opposite arc.
        double sweep = a2 - a1;
        if (sweep <= 0) sweep += 2 * kPi;
        double am = a1 + sweep / 2, r = std::hypot(e->x1 - e->xc, e->y1 - e->yc);
        gp_Pnt pm = SectionPointFromDxf(e->xc + r * std::cos(am), e->yc + r * std::sin(am));
        if (p1.Distance(p2) > 0 && p1.Distance(pm) > 0) {
          GC_MakeArcOfCircle arc(p1, pm, p2);
          if (arc.IsDone()) edge = BRepBuilderAPI_MakeEdge(arc.Value()).Edge();
        }
      }
    } catch (const Standard_Failure&) {
      // A failing entity is skipped like an empty one, and the rest of the layer is still read.
      edge.Nullify();
    }
    if (edge.IsNull()) continue;
    edges.Append(edge);
    if (!makeWires) continue;
    // An edge that does not continue the chain ends it and starts the next one.
    if (chain.empty()) {
      growing = std::make_unique<BRepBuilderAPI_MakeWire>(edge);
    } else if (!continues(edge)) {
      closeWire();
      growing = std::make_unique<BRepBuilderAPI_MakeWire>(edge);
    }
    chain.push_back(edge);
  }
  // The last chain has no following edge to end it.
  closeWire();
  return firstWire;
}

// Wires and names are filled in step, so names[i] is the layer of the i-th wire. The builder's
// sectionsCount is forced to 1 during the work and put back at the end.
void DxfEntitiesToEdges(CProfileSectionBuilder& b, MEntitiesList& list, TopTools_ListOfShape& wires,
                        std::vector<std::string>* names, int mergeSwitch) {
  wires.Clear();
  if (names) names->clear();
  const int sectionsAtEntry = b.sectionsCount;
  std::vector<std::string> layers;
  ListDxfLayers(layers, list);
  for (const std::string& layer : layers) {
    b.Reset();
    b.statusWindow = b.elapsedWindow = nullptr;
    b.mergeArcs = 1;
    b.mergeOthers = 1;
    b.metricIds = 1;
    b.showAutoPosDxf = 0;
    b.edgeMergeAtTheEnd = 1;
    b.sectionsCount = 1;
    TopTools_ListOfShape edges, layerWires;
    TopoDS_Shape wire = DxfLayerToEdges(nullptr, list, layer, edges, layerWires, 1, 0.001, -1.0);
    // The chained wires serve here just as a test that the layer holds usable geometry; the wires
    // handed out come from the builder's section shapes.
    if (wire.IsNull()) continue;
    b.edgeMergeAtTheEnd = 1;
    for (TopTools_ListOfShape::Iterator it(edges); it.More(); it.Next()) DxfSectionEdgeIntake(b, it.Value());
    ClustersMerge(nullptr, b, kNormal, mergeSwitch);
    FindDxfPathsSimple(b);
    CreateClosedDxfPaths(b, nullptr, "");
    for (const SectionShapeItem& item : b.sectionShapes) {
      if (!item.closed) continue;
      wires.Append(item.wire);
      if (names) names->push_back(layer);
    }
  }
  if (!layers.empty()) b.sectionsCount = sectionsAtEntry;
}

// The outputs are cleared before the path is checked, so a blank or missing path does not leave
// results of an earlier call in them.
void ReadDxfEdges(CProfileSectionBuilder& b, std::string path, std::vector<std::string>* names,
                  TopTools_ListOfShape& wires, int mergeSwitch) {
  wires.Clear();
  if (names) names->clear();
  auto notBlank = [](unsigned char c) { return !std::isspace(c); };
  path.erase(path.begin(), std::find_if(path.begin(), path.end(), notBlank));
  path.erase(std::find_if(path.rbegin(), path.rend(), notBlank).base(), path.end());
  if (path.empty() || !FileExists(path)) return;
  MEntitiesList list;
  tagRECT rect{};
  ReadDXFPrecision(path.c_str(), nullptr, &rect, &list, 0, nullptr, nullptr, 0, nullptr, nullptr,
                   nullptr, 0, -1.0, 0.0001);
  DxfEntitiesToEdges(b, list, wires, names, mergeSwitch);
}

int SectionShapeToDxf(const TopoDS_Shape& shape, const std::string& layer, MEntitiesList& list) {
  int written = 0;
  for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next()) {
    const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
    BRepAdaptor_Curve c(e);
    // Ends follow the curve's parameter, not the edge's orientation in the shape.
    double f = c.FirstParameter(), l = c.LastParameter();
    gp_Pnt a = c.Value(f), z = c.Value(l);
    double u1, v1, u2, v2;
    DxfPointFromSection(a, u1, v1);
    DxfPointFromSection(z, u2, v2);
    if (c.GetType() == GeomAbs_Line) {
      list.AddEntity(MENTITY_LINE, u1, v1, u2, v2, 0, 0, 0.0, "", layer.c_str(), 0, 0, 3, 0, 0, 0.0, 0, 0);
      ++written;
    } else if (c.GetType() == GeomAbs_Circle) {
      gp_Circ circ = c.Circle();
      double uc, vc;
      DxfPointFromSection(circ.Location(), uc, vc);
      double r = circ.Radius();
      // Coinciding ends mean a full circle, which is written with the two ends of its horizontal
      // diameter as its points.
      if (a.Distance(z) < 1e-7) {
        list.AddEntity(MENTITY_CIRCLE, uc - r, vc, uc + r, vc, uc, vc, 1, r, "", layer.c_str(), 0, 0, 3, 0, 0, 0.0, 0, 0);
      } else {
        // Drawing arcs run counter-clockwise: the end that the curve's middle follows comes first.
        double um, vm;
        DxfPointFromSection(c.Value((f + l) / 2), um, vm);
        // Positive when start, middle and end turn counter-clockwise. For the arc from (1, 0)
        // through (0.707, 0.707) to (0, 1) it is -0.293 * 1 - 0.707 * -1 = 0.414, so the ends keep
        // their order. The test also holds for arcs over 180 degrees.
        double cross = (um - u1) * (v2 - v1) - (vm - v1) * (u2 - u1);
        bool ccw = cross > 0;
        if (ccw)
          list.AddEntity(MENTITY_ARC, u1, v1, u2, v2, uc, vc, 1, r, "", layer.c_str(), 0, 0, 3, 0, 0, 0.0, 0, 0);
        else
          list.AddEntity(MENTITY_ARC, u2, v2, u1, v1, uc, vc, 1, r, "", layer.c_str(), 0, 0, 3, 0, 0, 0.0, 0, 0);
      }
      ++written;
    }
  }
  list.GetLimits(nullptr);
  return written;
}

}  // namespace sections
