// Hole depth and the blind-hole decision, with the side test of the contour edges.
#include "geom3d/geom3d_internal.h"
#include "geom3d/occ_geom3d.h"
#include "platform/reals.h"

#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomLProp_CLProps.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Conic.hxx>
#include <Geom_Line.hxx>
#include <ShapeAnalysis.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>

#include <cmath>

using namespace geom3d;
using geom3d::detail::Guard;
using geom3d::detail::Translated;
using geom3d::detail::kNoValue;

// Measures how far a hole runs from its end plane, decides whether a bottom closes it, and sorts
// its contour edges by side and class. ComputeHoleDepth first resets the result record, then fills
// it from the recogFace member. It lays the end edges on the end plane, gives them one running
// direction and probes the faces beside the walls for the nearest one. If that face is not a plane
// square to the hole, a cross-section built from the contour is swept towards it and the depth
// refined by a stepping search. The edge pass comes last because it needs the winding and contour
// points found while probing.
int COCCGeom3D::ResetHoleDepthData(HoleDepthData& d) {
  d.endPlane.Nullify();
  d.contourEdges.Clear();
  d.wallFaces.Clear();
  d.edgeForward.clear();
  d.edgeSide.clear();
  d.edgeClass.clear();
  d.winding = 0;
  d.chosenDiameter = 0;
  d.minPositiveDiameter = d.minNegativeDiameter = -1;
  d.endFound = d.isBlind = false;
  d.blindDepth = d.depth = -1;
  d.extraDepth = 0;
  return 0;
}

namespace {
// gp_Dir::Angle gives 0 to pi, so opposite directions land near pi and need the second test. With
// tol 0.001, an angle of 3.141 passes because pi - 3.141 is about 0.0006.
bool ParallelEitherWay(const gp_Dir& a, const gp_Dir& b, double tol) {
  double ang = a.Angle(b);
  return ang <= tol || kPi - ang <= tol;
}

// Faces next to the outer wire of `wall`, each once over the whole call.
template <class F>
void ForEachNeighbourFace(const TopoDS_Face& wall, const TopTools_IndexedDataMapOfShapeListOfShape& map,
                          TopTools_MapOfShape& seen, F&& visit) {
  // Callers hand in a null face when a contour edge has no wall, and then nothing is visited.
  if (wall.IsNull()) return;
  TopoDS_Wire w = ShapeAnalysis::OuterWire(wall);
  if (w.IsNull()) return;
  for (BRepTools_WireExplorer ex(w); ex.More(); ex.Next()) {
    // FindFromKey throws for a key that is not in the map, so such edges are passed over first.
    if (ex.Current().IsNull() || !map.Contains(ex.Current())) continue;
    // Add is true just the first time a face is met. The set belongs to the caller, who decides
    // how long a face counts as visited. The wall is in these lists too when the map names it, so
    // callers filter it out. The lists must hold faces, as each entry is cast to one.
    for (TopTools_ListIteratorOfListOfShape it(map.FindFromKey(ex.Current())); it.More(); it.Next())
      if (seen.Add(it.Value())) visit(TopoDS::Face(it.Value()));
  }
}

}  // namespace

// Puts one probe on either side of p2 and compares how near a bottom each one finds. The result is
// 1 when the probe left of the run p1-p2-p3 (seen with d pointing at the viewer) is nearer, -1
// when it is not, and 0 when the points or the rays give no answer.
int COCCGeom3D::GetNearerBottomSide(const TopoDS_Face& wall,
                                    const TopTools_IndexedDataMapOfShapeListOfShape& map,
                                    const gp_Pnt& p1, const gp_Pnt& p2, const gp_Pnt& p3,
                                    const Handle(Geom_Plane)& plane, const gp_Dir& d) const {
  if (wall.IsNull() || plane.IsNull()) return 0;
  return Guard(0, [&] {
    gp_Dir d12, d23, d13;
    if (!MakeDir(gp_Vec(p1, p2), d12) || !MakeDir(gp_Vec(p2, p3), d23) || !MakeDir(gp_Vec(p1, p3), d13))
      return 0;
    // Three parallel chords mean the points lie in a line, so they do not bend towards either side
    // and a sideways direction has to be made up.
    const bool straight = ParallelEitherWay(d12, d23, 0.001) && ParallelEitherWay(d12, d13, 0.001) &&
                          ParallelEitherWay(d23, d13, 0.001);
    // M lies to one side of p2. On a straight run it is 10 units along the run direction turned a
    // quarter about d: with d = +z and a run along +x, M is p2 + (0, 10, 0). On a bent run it is
    // the middle of the chord p1-p3, which lies inside the bend.
    gp_Pnt M;
    if (straight)
      M = p2.Translated(10 * gp_Vec(d13).Rotated(gp_Ax1(p2, d), kPi / 2));
    else
      M = PointAtRatio(p1, p3, 0.5);
    gp_Dir w, toM;
    if (!MakeDir(gp_Vec(p2, M), w)) return 0;
    if (!MakeDir(gp_Vec(p1, straight ? M : p3), toM)) return 0;
    // The cross product tells whether the points turn about d or against it. For d = +z, the
    // points (1,0), (0,1), (-1,0) give a normal along +z, and the reverse order gives -z.
    gp_Vec nv = gp_Vec(d12).Crossed(gp_Vec(toM));
    if (nv.Magnitude() < 1e-12) return 0;
    const gp_Dir N(nv);
    const double ang = N.Angle(d);
    // A normal that is not in line with d means the points do not lie square to the hole, so left
    // and right have no clear sense.
    if (!(ang <= 0.001 || ang >= kPi - 0.001)) return 0;
    // The probes stand 0.05 to each side of p2. When the turn runs against d, M lies on the right
    // of the run, so the swap keeps `first` on the left in both cases.
    gp_Pnt first = p2.Translated(0.05 * gp_Vec(w)), second = p2.Translated(-0.05 * gp_Vec(w));
    if (ang >= kPi - 0.001) std::swap(first, second);
    gp_Dir ray = d.Reversed();
    SnapDirComponents(ray, 0);
    // Slot 0 belongs to `first` and slot 1 to `second`; kNoValue marks a side that has found
    // nothing yet.
    double best[2] = {kNoValue, kNoValue};
    TopTools_MapOfShape seen;
    ForEachNeighbourFace(wall, map, seen, [&](const TopoDS_Face& g) {
      // The wall itself is no bottom (a countersink cone would be found just below its rim).
      if (g.IsSame(wall)) return;
      int cone = 0;
      const int along = IsDirectionAlongFace(g, d, &cone);
      // A face reported as running along d is not taken for a bottom, unless the cone flag is set.
      if (along != 0 && !cone) return;
      const gp_Pnt probe[2] = {first, second};
      for (int s = 0; s < 2; ++s) {
        double depth;
        if (GetRayDepthFromPlane(g, probe[s], ray, plane, depth) && depth < best[s]) best[s] = depth;
      }
    });
    if (best[0] >= kNoValue && best[1] >= kNoValue) return 0;
    // Reached once at least one side has a depth. Equal depths count as -1.
    return best[0] < best[1] ? 1 : -1;
  });
}

// Turns the contour into the shape that SearchSolidDepth sweeps. A lone line, or a curve for which
// GetCurveArc gives 1, comes back as a bare edge; the other cases become a face bounded by the
// wire. A null shape means there is no section. `centre` is the centre of mass of the edge or wire
// and serves as the base point of the sweep.
TopoDS_Shape COCCGeom3D::BuildHoleCrossSection(const TopTools_SequenceOfShape& edges, gp_Pnt& centre) const {
  const int n = edges.Length();
  if (n == 0) return TopoDS_Shape();
  // Splits a full turn into two half arcs through the quarter points. The wire is touched after
  // both arcs are made, so on false the caller can still add the edge in one piece.
  auto fullCircleArcs = [](const Handle(Geom_Circle)& c, double f, double l, BRepBuilderAPI_MakeWire& mw) {
    const double len = c->Radius() * std::fabs(l - f);
    if (!RealEqual(4, len, 2 * kPi * c->Radius())) return false;
    auto at = [&](double r) { return c->Value(f + (l - f) * r); };
    GC_MakeArcOfCircle a1(at(0), at(0.25), at(0.5)), a2(at(0.5), at(0.75), at(0));
    if (!a1.IsDone() || !a2.IsDone()) return false;
    mw.Add(BRepBuilderAPI_MakeEdge(a1.Value()).Edge());
    mw.Add(BRepBuilderAPI_MakeEdge(a2.Value()).Edge());
    return true;
  };
  BRepBuilderAPI_MakeWire mw;
  if (n == 1) {
    const TopoDS_Edge& e = TopoDS::Edge(edges(1));
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
    if (c.IsNull()) return TopoDS_Shape();
    // Trimmed curves can be nested, so they are peeled off until the real curve type shows.
    Handle(Geom_Curve) basis = c;
    while (basis->IsKind(STANDARD_TYPE(Geom_TrimmedCurve))) basis = Handle(Geom_TrimmedCurve)::DownCast(basis)->BasisCurve();
    // Set before the branches because two of them return early; the paths that build a wire
    // overwrite it further down.
    centre = GetCentreOfMass(e, 1);
    if (basis->IsKind(STANDARD_TYPE(Geom_Line))) return e;  // swept itself
    if (basis->IsKind(STANDARD_TYPE(Geom_Circle))) {
      if (!fullCircleArcs(Handle(Geom_Circle)::DownCast(basis), f, l, mw)) mw.Add(e);
    } else if (basis->IsKind(STANDARD_TYPE(Geom_Conic))) {
      mw.Add(e);
    } else {
      CurveArcResult res;
      gp_Dir nd(0, 0, 1);
      // Tries to replace a free-form curve by a simpler one. Result 1 is returned as a lone edge,
      // 2 goes through the same full-turn split as a circle, and other results keep the edge as it
      // is.
      const int k = GetCurveArc(c, nd, res, &f, &l, false, 0.001);
      if (k == 1) return BRepBuilderAPI_MakeEdge(res.curve, res.first, res.last).Edge();
      if (k == 2) {
        Handle(Geom_Circle) circ = Handle(Geom_Circle)::DownCast(res.curve);
        if (circ.IsNull() || !fullCircleArcs(circ, res.first, res.last, mw))
          mw.Add(BRepBuilderAPI_MakeEdge(res.curve, res.first, res.last).Edge());
      } else {
        mw.Add(e);
      }
    }
  } else {
    // Chain the edges end to end, rebuilding an edge whose ends were moved.
    gp_Pnt chainStart, chainEnd;
    for (int i = 1; i <= n; ++i) {
      const TopoDS_Edge& e = TopoDS::Edge(edges(i));
      double f, l;
      Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
      if (c.IsNull()) continue;
      gp_Pnt a = c->Value(f), b = c->Value(l);
      gp_Pnt s = a, t = b;
      if (i > 1) {
        // The edge runs forward if its start meets the chain end, or if neither end meets it and
        // the start is no farther away. With the chain end at (10,0,0) and an edge from (20,0,0)
        // to (10,0,0), the end matches, so the edge is run backwards and the chain moves on to
        // (20,0,0).
        const bool forward = chainEnd.Distance(a) <= 0.001 || chainEnd.Distance(b) > 0.001 &&
                             chainEnd.Distance(a) <= chainEnd.Distance(b);
        s = chainEnd;
        t = forward ? b : a;
        if (!forward) std::swap(a, b);
      } else {
        chainStart = a;
      }
      TopoDS_Edge piece = e;
      // A gap of up to 0.01 leaves the edge alone. Beyond that it is rebuilt from the chain end,
      // so that neighbouring pieces share a point.
      if (s.Distance(a) > 0.01 || t.Distance(b) > 0.01) {
        Handle(Geom_Curve) basis = c;
        while (basis->IsKind(STANDARD_TYPE(Geom_TrimmedCurve))) basis = Handle(Geom_TrimmedCurve)::DownCast(basis)->BasisCurve();
        if (basis->IsKind(STANDARD_TYPE(Geom_Line))) {
          piece = BRepBuilderAPI_MakeEdge(s, t).Edge();
        } else if (basis->IsKind(STANDARD_TYPE(Geom_Circle))) {
          // The point at the middle parameter keeps the bulge on its old side. If no arc goes
          // through the three points, a straight edge takes its place.
          GC_MakeArcOfCircle arc(s, c->Value((f + l) / 2), t);
          piece = arc.IsDone() ? BRepBuilderAPI_MakeEdge(arc.Value()).Edge() : BRepBuilderAPI_MakeEdge(s, t).Edge();
        } else {
          // Other curves are kept and just cut at the nearest points to the new ends. The
          // parameters are put in ascending order, as the edge builder needs them on an open
          // curve.
          GeomAPI_ProjectPointOnCurve ps(s, c), pt(t, c);
          if (ps.NbPoints() > 0 && pt.NbPoints() > 0) {
            double u1 = ps.LowerDistanceParameter(), u2 = pt.LowerDistanceParameter();
            piece = BRepBuilderAPI_MakeEdge(c, std::min(u1, u2), std::max(u1, u2)).Edge();
          }
        }
      }
      if (!piece.IsNull()) mw.Add(piece);
      chainEnd = t;
    }
    // A face needs a closed boundary, so a remaining gap is bridged with a straight edge.
    if (chainEnd.Distance(chainStart) > 0.01) mw.Add(BRepBuilderAPI_MakeEdge(chainEnd, chainStart).Edge());
  }
  if (!mw.IsDone()) return TopoDS_Shape();
  TopoDS_Wire wire = mw.Wire();
  centre = GetCentreOfMass(wire, 1);
  // Standard_False lets the builder look for a surface other than a plane, for contours that are
  // not quite flat.
  BRepBuilderAPI_MakeFace mf(wire, Standard_False);
  return mf.IsDone() ? TopoDS_Shape(mf.Face()) : TopoDS_Shape();
}

// Finds the sweep length at which the section first touches `bottom`. It steps down until contact
// is lost, then up until it returns, with a step ten times smaller after each turn. For a ray
// depth of 10 and contact at 7.2335, it tries 9.5, 8.5, 7.5 and misses at 6.5, climbs by 0.1 to
// 7.3, drops by 0.01 to 7.23 and climbs by 0.001 to 7.234.
double COCCGeom3D::SearchSolidDepth(const TopoDS_Shape& section, const gp_Pnt& C, const gp_Dir& holeDir,
                                    const TopoDS_Face& bottom, double rayDepth) const {
  double lo = 0, hi = rayDepth, t = rayDepth + 0.5, step = 1, sign = -1, last = -1;
  int phase = 0, iterations = 0, phaseIterations = 0;
  bool changePhase = false;
  // The first phase needs ceil(rayDepth) + 1 unit steps to get from rayDepth - 0.5 to below zero.
  // The 66 covers six further phases of at most 11 steps each.
  const int maxIterations = platform::TruncToInt32(std::ceil(rayDepth) + 1 + 66);
  const int firstPhaseIterations = platform::TruncToInt32(std::ceil(rayDepth) + 1);
  TopTools_ListOfShape kept;
  const gp_Dir down = holeDir.Reversed();
  while (hi - lo > 0.005) {
    if (++iterations > maxIterations) break;
    if (++phaseIterations > (phase == 0 ? firstPhaseIterations : 11)) break;
    // The new step and direction take effect one pass after the turn. When the loop ends right
    // after a turn, `step` and `sign` thus still describe the step that found `last`.
    if (changePhase) {
      step *= 0.1;
      sign = -sign;
      changePhase = false;
    }
    t += sign * step;
    // The sweep starts at C and runs against holeDir, so t is measured from the contour into the
    // hole.
    BRepPrimAPI_MakePrism prism(section, gp_Vec(C, PointAlongVector(C, t, gp_Vec(down))), Standard_False,
                                Standard_True);
    BRepAlgoAPI_Section sec(prism.Shape(), bottom, Standard_False);
    sec.Approximation(Standard_True);
    sec.Build();
    TopTools_ListOfShape found;
    if (sec.IsDone())
      for (TopExp_Explorer ex(sec.Shape(), TopAbs_EDGE); ex.More(); ex.Next()) found.Append(ex.Current());
    const int k = found.Extent();
    // The edges of the latest contact are kept for the fallback after the loop.
    if (k > 0) kept = found;
    // Going down, the phase ends at the first miss, which becomes the lower bound. Going up, it
    // ends at the first contact, which becomes the upper bound.
    if ((sign < 0 && k < 1) || (sign > 0 && k >= 1)) {
      (sign < 0 ? lo : hi) = t;
      ++phase;
      last = t;
      phaseIterations = 0;
      if (phase >= 7) break;
      changePhase = true;
    }
  }
  if (RealLessOrEqual(4, hi - lo, 0.01)) {
    double depth = last;
    // Contact began somewhere within the last step, so the middle of that step is returned: 7.234
    // reached by 0.001 gives 7.2335.
    if (RealLessOrEqual(4, step, 0.005)) depth = last - sign * 0.5 * step;
    return depth;
  }
  // The bounds did not close in. The centre of the last contact edges, measured along the hole, is
  // used if it is no deeper than the ray depth; otherwise the ray depth stands.
  double depth = rayDepth;
  if (!kept.IsEmpty()) {
    gp_Pnt m;
    GetEdgeListCentre(kept, m);
    const double e = std::fabs(gp_Vec(C, m).Dot(gp_Vec(down)));
    if (RealLessOrEqual(4, e, rayDepth)) depth = e;
  }
  return depth;
}

// Fills `d` from recogFace. After a false return from inside the guarded part, `d` may hold part
// of a result, because it is not reset again.
bool COCCGeom3D::ComputeHoleDepth(HoleDepthData& d, const TopTools_IndexedDataMapOfShapeListOfShape& edgeFaces) const {
  ResetHoleDepthData(d);
  const RecogFaceData& r = recogFace;
  // Index of the working end, by the same rule as in GetHoleEndAxis: 1, or 0 when the ends are
  // swapped.
  const int w = r.swapEnds ? 0 : 1;
  const int n = r.endEdges[w].Length();
  if (n < 1 || r.endPlane1[w].IsNull()) return false;
  return Guard(false, [&] {
    d.depth = r.nominalDepth;
    d.endFound = r.endFound;
    d.wallFaces = r.sectionShapes;
    d.holeDir = r.endDir[w];
    d.endPlane = r.endPlane1[w];
    const gp_Pln pln = d.endPlane->Pln();

    // Contour on the end plane, with the direction each edge is run in.
    std::vector<gp_Pnt> runStart(n), runEnd(n);
    for (int i = 1; i <= n; ++i) {
      const TopoDS_Edge& src = TopoDS::Edge(r.endEdges[w](i));
      double f, l;
      Handle(Geom_Curve) c = BRep_Tool::Curve(src, f, l);
      if (c.IsNull()) return false;
      const gp_Pnt P = c->Value(f);
      // The edge is shifted as a whole by the offset that drops its start onto the end plane, so
      // its shape and direction stay the same.
      const TopoDS_Edge e = Translated(src, P, ProjectPointOnPlane(pln, P));
      d.contourEdges.Append(e);
      Handle(Geom_Curve) ce = BRep_Tool::Curve(e, f, l);
      // Equal parameters on a curve that is not periodic mean no length, so nothing is measured.
      // An edge of zero length has no running direction and ends the whole computation.
      const double len = (RealEqual(3, f, l) && !ce->IsPeriodic()) ? 0 : GetLength(e);
      if (RealEqual(3, len, 0)) return false;
      SnapValue(f, 0);
      SnapValue(l, 0);
      gp_Pnt a = ce->Value(f), b = ce->Value(l);
      SnapVectorComponents(a, 0);
      SnapVectorComponents(b, 0);
      runStart[i - 1] = a;
      runEnd[i - 1] = b;
      if (i == 1) {
        // A lone edge has no neighbour to be matched with and counts as forward. With more edges,
        // the first one is settled together with the second.
        if (n == 1) d.edgeForward.push_back(1);
        continue;
      }
      gp_Pnt s1, e1, s2, e2;
      bool fw1, fw2, conn;
      // Compares this edge with the one before, whose ends are already in running order from the
      // third edge on. The verdict on the earlier edge is therefore used just at i == 2.
      ChainSegmentEnds(s1, e1, s2, e2, fw1, fw2, conn, runStart[i - 2], runEnd[i - 2], a, b);
      if (i == 2) {
        d.edgeForward.push_back(fw1 ? 1 : 0);
        if (!fw1) std::swap(runStart[0], runEnd[0]);
      }
      d.edgeForward.push_back(fw2 ? 1 : 0);
      // Swapped so that the next edge is matched against the end the contour really leaves from.
      if (!fw2) std::swap(runStart[i - 1], runEnd[i - 1]);
    }

    // Without a positive nominal depth there is no limit, and kNoValue stands in for it.
    const double limit = RealGreater(3, d.depth, 0) ? d.depth : kNoValue;
    const bool unlimited = RealEqual(3, limit, kNoValue);

    // Ray probes from the end plane against the faces next to the walls.
    double rayDepth = kNoValue;
    TopoDS_Face rayFace;
    int plus = 0, minus = 0;
    std::vector<gp_Pnt> contourPoint(n);
    // One `seen` set serves all contour edges, so a face beside two walls is probed once, from the
    // first edge that reaches it.
    TopTools_MapOfShape seen, walls;
    for (int i = 1; i <= d.wallFaces.Length(); ++i) walls.Add(d.wallFaces(i));
    auto isWall = [&](const TopoDS_Face& g) { return walls.Contains(g); };
    for (int i = 1; i <= n; ++i) {
      const TopoDS_Edge& e = TopoDS::Edge(d.contourEdges(i));
      double f, l;
      Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
      const bool haveSection = i <= r.sectionPoints.Length() && i <= r.sectionDirs.Length();
      gp_Pnt Pi = haveSection ? r.sectionPoints(i) : c->Value((f + l) / 2);
      gp_Dir Di = haveSection ? r.sectionDirs(i) : d.holeDir;
      SnapDirComponents(Di, 0);
      const gp_Pnt Qi = ProjectPointOnPlane(pln, Pi);
      double t;
      gp_Pnt Ci;
      // Looks for the contour point that belongs to the section point, within the edge's range. If
      // there is none, the middle of the edge is taken and Pi is set over it at its old distance
      // from the plane, measured against holeDir.
      if (!ProjectPointOnCurve(t, c, Qi, Ci, nullptr, 0, f, l)) {
        t = (f + l) / 2;
        Ci = c->Value(t);
        const double e0 = Pi.Distance(ProjectPointOnPlane(pln, Pi));
        Pi = PointAlongVector(Ci, -e0, gp_Vec(d.holeDir));
      }
      contourPoint[i - 1] = Ci;
      // Tangent: derivative, else a chord about t.
      bool haveT = false;
      gp_Dir T;
      GeomLProp_CLProps props(c, t, 2, 1e-9);
      if (props.IsTangentDefined()) {
        props.Tangent(T);
        haveT = true;
      } else {
        // Where the derivative gives no tangent, chords around t are tried, widening from h/100 to
        // h until one is longer than 0.001. As h is the distance to the nearer end, both points
        // stay on the edge. If t sits at an end, h is 0 and the chord of the whole edge is the
        // last resort.
        double a = RealEqual(4, f, 0) ? 0 : f, b = RealEqual(4, l, 0) ? 0 : l;
        const double h = std::min(std::fabs(t - a), std::fabs(b - t));
        for (int k = 100; k >= 1 && !haveT; --k) {
          gp_Pnt p = c->Value(t - h / k), q = c->Value(t + h / k);
          SnapVectorComponents(p, 0);
          SnapVectorComponents(q, 0);
          if (p.Distance(q) > 0.001) haveT = MakeDir(gp_Vec(p, q), T);
        }
        if (!haveT && c->Value(a).Distance(c->Value(b)) > 0.1) haveT = MakeDir(gp_Vec(c->Value(a), c->Value(b)), T);
      }
      // Without a tangent the edge casts no winding vote, and the faces beside its wall are not
      // probed from it.
      if (!haveT) continue;
      SnapDirComponents(T, 0);
      if (d.edgeForward[i - 1] == 0) T.Reverse();
      // Each edge votes on the winding. With holeDir = +z, a run along +x and a section direction
      // of +y, the cross product is +z and counts as plus. Edges whose product is not in line with
      // the hole do not vote.
      if (!ParallelEitherWay(T, Di, 0.001)) {
        const gp_Dir N = T.Crossed(Di);
        const double a = N.Angle(d.holeDir);
        if (a <= 0.001) ++plus;
        else if (kPi - a <= 0.001) ++minus;
      }
      const TopoDS_Face wall = i <= d.wallFaces.Length() && d.wallFaces(i).ShapeType() == TopAbs_FACE
                                   ? TopoDS::Face(d.wallFaces(i)) : TopoDS_Face();
      ForEachNeighbourFace(wall, edgeFaces, seen, [&](const TopoDS_Face& g) {
        // The hole's own walls are no bottom: a countersink cone would be taken for a drill tip.
        if (isWall(g)) return;
        int cone = 0;
        const int along = IsDirectionAlongFace(g, d.holeDir, &cone);
        double depth = -1;
        bool found = false;
        if (cone) {
          // On a cone the depth is extrapolated; on other faces it is read by a direct probe,
          // first with 0.01 and, if that finds nothing, with 0.05.
          found = ProbeDepthExtrapolated(d.holeDir, g, gp_Vec(Di), d.endPlane, Pi, depth);
        } else if (along == 0) {
          found = ProbeDepthFromPlane(d.holeDir, gp_Vec(Di), d.endPlane, g, Pi, depth, 0.01) ||
                  ProbeDepthFromPlane(d.holeDir, gp_Vec(Di), d.endPlane, g, Pi, depth, 0.05);
        }
        // The nearest face wins, and on a tie the later one replaces the earlier.
        if (found && RealLessOrEqual(3, depth, rayDepth)) {
          rayDepth = depth;
          rayFace = g;
        }
      });
    }

    bool rayBlind = false, skipSolid = false;
    double validDepth = 0;
    // Without a depth limit the ray alone does not make the hole blind, though the solid search
    // below still may. With a limit of 20, a ray depth of 15 is accepted as it is. At 25 the
    // overshoot of 5 is compared with addDepth, and if it is larger the solid search is dropped as
    // well.
    if (!rayFace.IsNull() && !unlimited) {
      if (RealLessOrEqual(3, rayDepth, limit)) {
        rayBlind = true;
        validDepth = rayDepth;
      } else if (RealGreater(4, limit, 3.0) && rayDepth - limit > addDepth) {
        skipSolid = true;
      }
    }

    double solidDepth = 0;
    bool solidDone = false;
    if (!rayFace.IsNull() && !skipSolid) {
      Handle(Geom_Surface) bs = GetBasisSurface(rayFace);
      // On a plane square to the hole, the depth is the same at each point, so one ray is enough.
      // On a tilted or curved face it varies over the contour, and the whole section has to be
      // swept.
      bool square = false;
      if (!bs.IsNull() && bs->IsKind(STANDARD_TYPE(Geom_Plane)))
        square = ParallelEitherWay(Handle(Geom_Plane)::DownCast(bs)->Pln().Axis().Direction(), d.holeDir, 0.001);
      if (!square) {
        gp_Pnt C;
        TopoDS_Shape section = BuildHoleCrossSection(d.contourEdges, C);
        if (!section.IsNull()) solidDepth = SearchSolidDepth(section, C, d.holeDir, rayFace, rayDepth);
        solidDone = RealGreater(3, solidDepth, 0);
      }
    }

    const char* label;
    if (solidDone) {
      d.isBlind = true;
      // The solid result takes the lead, but a smaller accepted ray depth replaces it: solid 12.4
      // with ray 12.0 gives 12.0. A validDepth of 0 means no ray depth was accepted.
      d.blindDepth = (RealGreater(4, validDepth, 0) && RealLess(4, validDepth, solidDepth)) ? validDepth : solidDepth;
      label = "  SOLID   ";
    } else {
      d.isBlind = rayBlind;
      d.blindDepth = rayBlind ? validDepth : -1;
      label = "  RAY  ";
    }
    Trace("--------%s--->  Blind/Depth/BlindDepth[ %d / %.3lf / %.3lf ].    Depths: Solid[ %lf ], Valid[ %f ], Min[ %lf ]",
          label, d.isBlind ? 1 : 0, d.depth, d.blindDepth, solidDepth, validDepth, limit);

    // Majority of the edge votes; a tie leaves 0 and sends the edges below to the side test.
    d.winding = plus > minus ? 1 : (minus > plus ? -1 : 0);

    // Side and class of each contour edge.
    double minPos = kNoValue, minNeg = kNoValue;
    for (int i = 1; i <= n; ++i) {
      const TopoDS_Edge& e = TopoDS::Edge(d.contourEdges(i));
      double f, l;
      Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
      Handle(Geom_Curve) basis = c;
      while (basis->IsKind(STANDARD_TYPE(Geom_TrimmedCurve))) basis = Handle(Geom_TrimmedCurve)::DownCast(basis)->BasisCurve();
      const TopoDS_Face wall = i <= d.wallFaces.Length() && d.wallFaces(i).ShapeType() == TopAbs_FACE
                                   ? TopoDS::Face(d.wallFaces(i)) : TopoDS_Face();
      // The diameter comes from the edge if it is circular, else from the wall. If it stays 0,
      // side and class are both stored as 0, so the two lists still match the contour edge by
      // edge.
      double D = 0;
      gp_Pnt axisPoint;
      if (basis->IsKind(STANDARD_TYPE(Geom_Circle))) {
        Handle(Geom_Circle) circ = Handle(Geom_Circle)::DownCast(basis);
        D = 2 * circ->Radius();
        axisPoint = circ->Location();
      } else if (!wall.IsNull()) {
        GetFaceCylinderDiameter(wall, D, axisPoint);
      }
      int side = 0, cls = 0;
      if (D > 0) {
        gp_Pnt A = c->Value(f), B = c->Value(l);
        // On a closed edge both ends are one point, so the middle parameter is used for B. On a
        // full circle that is the opposite point, and M becomes the centre.
        if (A.Distance(B) <= 0.001) B = c->Value((f + l) / 2);
        const gp_Pnt M = PointAtRatio(A, B, 0.5);
        gp_Dir v;
        if (!MakeDir(gp_Vec(contourPoint[i - 1], M), v) && !MakeDir(gp_Vec(contourPoint[i - 1], axisPoint), v))
          return false;
        gp_Dir Di = i <= r.sectionDirs.Length() ? r.sectionDirs(i) : d.holeDir;
        SnapDirComponents(Di, 0);
        const double alpha = Di.Angle(v);
        // Side is 1 when the section direction leans from the contour point towards M, -1 when it
        // leans away, and 0 when it is square to that line.
        side = RealEqual(4, alpha, kPi / 2) ? 0 : (alpha < kPi / 2 ? 1 : -1);
        // Taking a class also keeps the smallest diameter seen for it: 8 followed by 6 leaves 6.
        auto takePos = [&] { cls = 1; if (RealLessOrEqual(4, D, minPos)) minPos = D; };
        auto takeNeg = [&] { cls = -1; if (RealLessOrEqual(4, D, minNeg)) minNeg = D; };
        if (side == 1 && d.winding == 1) {
          takePos();
        } else if (side == 1 && d.winding == -1) {
          takeNeg();
        } else if (side == -1 && d.winding != 0) {
          // An edge on side -1 gets a class, but its diameter is left out of the minimums.
          cls = d.winding == 1 ? -1 : 1;
        } else if (!r.endPlane2[w].IsNull()) {
          // Side test: which side of the edge sees the nearer bottom.
          const bool full = c->IsPeriodic() && RealEqual(4, std::fabs(l - f), c->Period());
          // On a full turn the first and last parameters are the same point. Stopping at 0.9 of
          // the range keeps the three points apart: 0, 2.83 and 5.65 on a circle from 0 to 2 pi.
          double t0 = f, t1 = (f + l) / 2, t2 = l;
          if (full) {
            // Fractions of the range, so the points run with the traversal whatever the range's
            // start (fractions of first + last would run against it on a circle from 0 and
            // invert the verdict there).
            t1 = f + 0.45 * (l - f);
            t2 = f + 0.9 * (l - f);
          }
          if (d.edgeForward[i - 1] == 0) std::swap(t0, t2);
          const gp_Pln p2 = r.endPlane2[w]->Pln();
          const int rs = GetNearerBottomSide(wall, edgeFaces, ProjectPointOnPlane(p2, c->Value(t0)),
                                             ProjectPointOnPlane(p2, c->Value(t1)),
                                             ProjectPointOnPlane(p2, c->Value(t2)), r.endPlane2[w], d.holeDir);
          // The nearer-side result is turned round so that s plays the part of the winding: s == 1
          // classes an edge just as winding 1 does. An undecided test leaves the class at 0.
          const int s = rs == -1 ? 1 : (rs == 1 ? -1 : 0);
          if (side == -1 && s != 0) cls = s == 1 ? -1 : 1;
          if (side == 1 && s == 1) takePos();
          if (side == 1 && s == -1) takeNeg();
        }
      }
      d.edgeSide.push_back(side);
      d.edgeClass.push_back(cls);
    }
    SnapValue(minPos, 0);
    SnapValue(minNeg, 0);
    // A minimum that was never set is reported as -1, the same value the reset gives.
    d.minPositiveDiameter = minPos >= kNoValue ? -1 : minPos;
    d.minNegativeDiameter = minNeg >= kNoValue ? -1 : minNeg;
    // Without a winding the chosen diameter is 0, even if the side test has filled one of the
    // minimums.
    d.chosenDiameter = d.winding == 1 ? d.minPositiveDiameter : (d.winding == -1 ? d.minNegativeDiameter : 0);
    return true;
  });
}
