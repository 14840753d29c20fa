// Closed paths of the graph turned into wires, gaps mended, kept sorted by decreasing area.
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <Bnd_Box.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

#include <cmath>

#include "geom3d/occ_geom3d.h"
#include "sections/section_builder.h"

namespace sections {
namespace {

// Turns each closed path of the graph into a wire and keeps the wires in the builder, largest
// first. CreateClosedDxfPaths walks a path edge by edge, reads the ends through Geometry, snaps
// them to the previous edge and adds the edge to a wire maker; when the maker refuses, it tries
// repairs, using Rebuild and SnapEdgeToNeighbour. InsertSectionItem files each finished wire, and
// its order matters, because the front one is then taken as the outer contour and checked against
// the solid's box. Ends within 0.001 count as touching, and gaps up to 0.01 need no bridge.
struct EdgeGeometry {
  Handle(Geom_Curve) curve;
  double first = 0, last = 0;
  // The ends in the edge's own direction, while first and last stay in the curve's order: for a
  // reversed edge p is the point at last.
  gp_Pnt p, q;
};

// On false p and q keep what they held, which is the origin in a fresh struct.
bool Geometry(const TopoDS_Edge& e, EdgeGeometry& g) {
  if (e.IsNull()) return false;
  g.curve = BRep_Tool::Curve(e, g.first, g.last);
  if (g.curve.IsNull()) return false;
  g.p = g.curve->Value(g.first);
  g.q = g.curve->Value(g.last);
  // An edge used reversed runs from its last parameter to its first.
  if (e.Orientation() == TopAbs_REVERSED) std::swap(g.p, g.q);
  return true;
}

// A trimmed curve is judged by its basis, so a trimmed line counts as a line.
bool IsLine(const Handle(Geom_Curve)& c) {
  Handle(Geom_Curve) basis = c;
  if (auto t = Handle(Geom_TrimmedCurve)::DownCast(c); !t.IsNull()) basis = t->BasisCurve();
  return !Handle(Geom_Line)::DownCast(basis).IsNull();
}

bool IsCircle(const Handle(Geom_Curve)& c) {
  Handle(Geom_Curve) basis = c;
  if (auto t = Handle(Geom_TrimmedCurve)::DownCast(c); !t.IsNull()) basis = t->BasisCurve();
  return !Handle(Geom_Circle)::DownCast(basis).IsNull();
}

// The edge rebuilt to run from a to b; `trimmed` when a piece of another curve was taken.
TopoDS_Edge Rebuild(COCCGeom3D& tk, const TopoDS_Edge& e, const EdgeGeometry& g, const gp_Pnt& a,
                    const gp_Pnt& b, bool& trimmed) {
  trimmed = false;
  // Edge() raises when no edge could be made, for instance from two equal points. The catch then
  // leads to the return of e unchanged, so the caller still has an edge to work with.
  try {
    if (IsLine(g.curve)) return BRepBuilderAPI_MakeEdge(a, b).Edge();
    if (IsCircle(g.curve)) {
      // The arc is laid through the old middle point, which keeps it on the same side; radius and
      // centre may shift slightly to suit the new ends.
      gp_Pnt mid = g.curve->Value((g.first + g.last) / 2);
      GC_MakeArcOfCircle arc(a, mid, b);
      if (!arc.IsDone()) return e;
      return BRepBuilderAPI_MakeEdge(arc.Value()).Edge();
    }
    double ta, tb, da = 1, db = 1;
    gp_Pnt pa, pb;
    // Other curves are trimmed, not reshaped, so both points must already lie on the curve within
    // 1e-7. The distances start at 1 so that a value left unset fails the test.
    if (tk.ProjectPointOnCurve(ta, g.curve, a, pa, &da, 3, g.first, g.last) &&
        tk.ProjectPointOnCurve(tb, g.curve, b, pb, &db, 3, g.first, g.last) &&
        std::fabs(da) < 1e-7 && std::fabs(db) < 1e-7) {
      trimmed = true;
      // The lower parameter has to come first. With ta 0.8 and tb 0.2 the edge covers 0.2 to 0.8
      // and so runs from b to a.
      return BRepBuilderAPI_MakeEdge(g.curve, std::min(ta, tb), std::max(ta, tb)).Edge();
    }
  } catch (const Standard_Failure&) {
  }
  return e;
}

double Length(const TopoDS_Shape& s) {
  GProp_GProps props;
  BRepGProp::LinearProperties(s, props);
  return props.Mass();
}

}  // namespace

// Returns 1 when e could be stretched to meet w. For a curve that is neither line nor circle it
// returns 0 but still sets second, which the caller may use as a bridge.
int SnapEdgeToNeighbour(const TopoDS_Edge& e, const TopoDS_Edge& w, TopoDS_Edge& stretched,
                        TopoDS_Edge& second) {
  EdgeGeometry ge, gw;
  if (!Geometry(e, ge) || !Geometry(w, gw)) return 0;
  const gp_Pnt eEnds[2] = {ge.p, ge.q}, wEnds[2] = {gw.p, gw.q};
  int ei = -1, wi = -1, nearE = 0, nearW = 0;
  double nearest = 1e300;
  // The first pair of ends within 0.001 wins and stops the search; failing that, the nearest pair
  // is used.
  for (int i = 0; i < 2 && ei < 0; ++i)
    for (int j = 0; j < 2; ++j) {
      double d = eEnds[i].Distance(wEnds[j]);
      if (d < nearest) nearest = d, nearE = i, nearW = j;
      if (d <= 0.001) {
        ei = i, wi = j;
        break;
      }
    }
  // A gap up to 0.01 is closed by stretching the edge; only wider gaps need a bridge.
  if (ei < 0) ei = nearE, wi = nearW;
  const gp_Pnt& from = wEnds[wi];
  const gp_Pnt& other = eEnds[1 - ei];
  try {
    if (eEnds[ei].Distance(from) <= 0.01)
      second = w;
    else
      second = BRepBuilderAPI_MakeEdge(from, eEnds[ei]).Edge();
    // Only the touching end moves, and the direction of e is kept. For e from 0 to 10 on a line
    // and w ending at -0.005, second is w itself and the stretched edge runs from -0.005 to 10.
    gp_Pnt a = ei == 0 ? from : other, b = ei == 0 ? other : from;
    if (IsLine(ge.curve)) {
      if (a.Distance(b) <= 0.001) return 0;
      stretched = BRepBuilderAPI_MakeEdge(a, b).Edge();
      return 1;
    }
    if (IsCircle(ge.curve)) {
      GC_MakeArcOfCircle arc(a, ge.curve->Value((ge.first + ge.last) / 2), b);
      if (!arc.IsDone()) return 0;
      stretched = BRepBuilderAPI_MakeEdge(arc.Value()).Edge();
      return 1;
    }
  } catch (const Standard_Failure&) {
  }
  return 0;
}

void InsertSectionItem(std::vector<SectionShapeItem>& items, const SectionShapeItem& item) {
  // Areas are compared only when both exceed 1e-4; otherwise the perimeters of the two items
  // decide.
  auto value = [&](const SectionShapeItem& other) {
    bool byArea = item.area > 1e-4 && other.area > 1e-4;
    return std::make_pair(byArea ? item.area : item.perimeter, byArea ? other.area : other.perimeter);
  };
  size_t at = 0;
  // Scanned from the back, so the item goes behind the last one that is larger or equal: a new 50
  // among 100, 50, 20 lands between 50 and 20. In an empty list, or when it beats them all, it
  // goes to the front.
  for (size_t k = items.size(); k-- > 0;) {
    auto [mine, theirs] = value(items[k]);
    if (mine <= theirs || std::fabs(mine - theirs) < 1e-4) {
      at = k + 1;
      break;
    }
  }
  items.insert(items.begin() + static_cast<long>(at), item);
}

// Returns the number of wires kept. The lists cleared at the top are rebuilt, while
// correctionEdges and the graph's wireMakers are only appended to.
int CreateClosedDxfPaths(CProfileSectionBuilder& b, int* elapsedMs, const std::string& dxfPath) {
  b.taggedEdges.clear();
  b.sectionShapes.clear();
  b.savedProfileDxfPath.clear();
  b.recognisedProfileName.clear();
  COCCGeom3D& tk = b.Toolkit();

  for (const auto& path : b.graph.closed) {
    if (!path || path->IsEmpty()) continue;
    b.graph.wireMakers.push_back(std::make_unique<BRepBuilderAPI_MakeWire>());
    BRepBuilderAPI_MakeWire* maker = b.graph.wireMakers.back().get();
    // The accepted edges, kept so that the wire can be built anew when its last edge has to
    // change; a wire maker cannot give an edge back.
    std::vector<TopoDS_Edge> placed;
    gp_Pnt prevStart, prevEnd, firstStart, firstEnd;
    bool haveGap = false;
    gp_Pnt gapFrom, gapTo;
    int corrections = 0, count = 0;
    const int n = path->Length();
    for (int i = 1; i <= n; ++i) {
      TopoDS_Edge edge = TopoDS::Edge(path->Value(i));
      EdgeGeometry g;
      if (!Geometry(edge, g)) continue;
      gp_Pnt ns = g.p, ne = g.q;
      if (i > 1) {
        // Both ends of the previous edge are tried, as an edge may be stored against the walking
        // direction. At most one end is moved, and it takes over the neighbour's point exactly.
        if (prevStart.Distance(g.p) <= 0.001) ns = prevStart;
        else if (prevEnd.Distance(g.p) <= 0.001) ns = prevEnd;
        else if (prevStart.Distance(g.q) <= 0.001) ne = prevStart;
        else if (prevEnd.Distance(g.q) <= 0.001) ne = prevEnd;
        if (i == n) {
          // The free end meets the first edge, or the gap is remembered for the closing.
          bool startSnapped = ns.IsEqual(prevStart, 0) || ns.IsEqual(prevEnd, 0);
          // Zero tolerance is enough here, because a snapped start is a plain copy of the previous
          // point.
          gp_Pnt& freeEnd = startSnapped ? ne : ns;
          if (freeEnd.Distance(firstStart) <= 0.001) freeEnd = firstStart;
          else if (freeEnd.Distance(firstEnd) <= 0.001) freeEnd = firstEnd;
          else {
            haveGap = true;
            gapFrom = freeEnd;
            gapTo = freeEnd.Distance(firstStart) <= freeEnd.Distance(firstEnd) ? firstStart : firstEnd;
          }
        }
      }
      bool trimmed = false;
      // Edges with ends 0.01 apart or less stay as they are. This covers a full circle, whose ends
      // coincide and which could not be rebuilt from three points.
      if (ns.Distance(ne) > 0.01) edge = Rebuild(tk, edge, g, ns, ne, trimmed);
      // Tag 2 is an edge the maker took, 0 a stretched one, 1 one placed behind a bridge, which
      // itself gets 11. Negative tags mark edges that did not get in: -1 refused after the bridge,
      // -2 bridge refused, -3 no bridge to be had.
      int tag = 2;
      TopoDS_Edge correction, bridge;
      maker->Add(edge);
      if (!maker->IsDone() && i > 1 && !placed.empty()) {
        TopoDS_Edge w = placed.back();
        EdgeGeometry gw;
        bool ok = false;
        if (Geometry(w, gw)) {
          bool t2;
          TopoDS_Edge rw = Rebuild(tk, w, gw, gw.p, gw.q, t2);
          // First repair: the previous edge is rebuilt between its own ends and tried with the new
          // one alone, before the whole wire is assembled again.
          BRepBuilderAPI_MakeWire trial(rw);
          trial.Add(edge);
          if (trial.IsDone()) {
            auto fresh = std::make_unique<BRepBuilderAPI_MakeWire>();
            for (size_t k = 0; k + 1 < placed.size(); ++k) fresh->Add(placed[k]);
            fresh->Add(rw);
            bool first = fresh->IsDone() || placed.size() == 1;
            fresh->Add(edge);
            if (first && fresh->IsDone()) {
              placed.back() = rw;
              if (!b.taggedEdges.empty()) b.taggedEdges.back() = {2, rw};
              b.graph.wireMakers.back() = std::move(fresh);
              // The old maker was destroyed by the move above, so the raw pointer must be fetched
              // again.
              maker = b.graph.wireMakers.back().get();
              ok = true;
            }
          }
        }
        if (!ok) {
          TopoDS_Edge stretched, second;
          // Second repair: the edge is stretched to the previous one. When second is just w, no
          // new edge was made, so there is no correction to record.
          bool snapped = SnapEdgeToNeighbour(edge, w, stretched, second) != 0;
          if (snapped && !stretched.IsNull()) {
            maker->Add(stretched);
            if (maker->IsDone()) {
              edge = stretched;
              tag = 0;
              if (!second.IsNull() && !second.IsSame(w)) correction = second;
              ok = true;
            }
          }
          if (!ok) {
            if (!second.IsNull() && !second.IsSame(w)) {
              // Third repair: the bridge goes in first, so that the unchanged edge has something
              // to connect to. Such a bridge is not counted among the corrections.
              maker->Add(second);
              if (maker->IsDone()) {
                bridge = second;
                maker->Add(edge);
                tag = maker->IsDone() ? 1 : -1;
              } else {
                tag = -2;
              }
            } else {
              tag = -3;
            }
          }
        }
      }
      if (!correction.IsNull()) {
        b.correctionEdges.Append(correction);
        ++corrections;
      }
      b.taggedEdges.push_back({tag, edge});
      if (tag == 1) b.taggedEdges.push_back({11, bridge});
      if (tag >= 0) placed.push_back(edge);
      ++count;
      EdgeGeometry placedGeometry;
      Geometry(edge, placedGeometry);
      // Taken from the edge even when it was refused, so the next edge is matched against its true
      // neighbour in the path.
      prevStart = placedGeometry.p;
      prevEnd = placedGeometry.q;
      if (i == 1) firstStart = prevStart, firstEnd = prevEnd;
    }
    TopoDS_Wire wire;
    try {
      if (maker->IsDone()) {
        wire = maker->Wire();
        // A remembered gap is closed with a straight edge only if the wire is still open and the
        // gap is long enough to make one. If the maker refuses it, the open wire is kept.
        if (!BRep_Tool::IsClosed(wire) && haveGap && gapFrom.Distance(gapTo) > 1e-7) {
          maker->Add(BRepBuilderAPI_MakeEdge(gapFrom, gapTo).Edge());
          if (maker->IsDone()) wire = maker->Wire();
        }
      }
    } catch (const Standard_Failure&) {
      wire.Nullify();
    }
    if (wire.IsNull()) continue;
    SectionShapeItem item;
    item.wire = wire;
    // Asked of the finished wire, since a path listed as closed can still end up as an open wire.
    item.closed = BRep_Tool::IsClosed(wire) ? 1 : 0;
    item.perimeter = Length(wire);
    item.area = tk.GetWireArea(wire);
    item.edgeCount = count;
    item.correctionCount = corrections;
    InsertSectionItem(b.sectionShapes, item);
  }
  // The outer contour must reach the solid's own limits across the bar; the limits are compared
  // signed, so that a contour at Y 10..50 is no match for a solid at Y -10..50.
  if (b.axes.state >= 1 && !b.sectionShapes.empty()) {
    Bnd_Box box;
    // The two false flags give a box from the exact geometry, without triangulation and without
    // the shape tolerance, which would widen it.
    BRepBndLib::AddOptimal(b.sectionShapes.front().wire, box, false, false);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    // Limits may differ by less than 1: a contour reaching 50.6 matches a solid ending at 50, one
    // reaching 51.2 does not.
    auto eq = [](double a, double c) { return std::fabs(a - c) < 1; };
    const SolidAxesData& d = b.axes;
    if (eq(y0, d.boxMin.Y()) && eq(z0, d.boxMin.Z()) && eq(y1, d.boxMax.Y()) && eq(z1, d.boxMax.Z())) {
      const gp_Pnt centre((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
      int equalMoments = 0, sides = 0;
      if (tk.IsRegularPolygon(b.sectionShapes.front().wire, &centre, equalMoments, &sides)) {
        b.regularPolygon = 1;
        if (sides > 0) b.polygon = 1;
      }
    } else {
      b.sectionIncomplete = 1;
      // Without stepFlag a contour that misses the limits discards the inner wires as well, and
      // the function returns 0.
      if (!b.stepFlag) b.sectionShapes.clear();
    }
  }
  b.recognisedProfileName = dxfPath;
  if (elapsedMs) *elapsedMs = 0;
  return static_cast<int>(b.sectionShapes.size());
}

}  // namespace sections
