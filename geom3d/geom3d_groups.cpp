// Faces next to a face group, face-group classification, winding tests and wire convexity.
#include "geom3d/geom3d_internal.h"
#include "geom3d/occ_geom3d.h"

#include <BRepGProp.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Line.hxx>
#include <ShapeAnalysis.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>

#include <cmath>

using namespace geom3d;
using geom3d::detail::Guard;

// ---- Faces bordering a group

int COCCGeom3D::FindAdjacentFacesAxis(const TopTools_ListOfShape& boundaryEdges,
                                      TopTools_SequenceOfShape& groupFaces, const TopoDS_Shape& solid,
                                      int mode, gp_Dir* axis, TopTools_SequenceOfShape& adjacentFaces) {
  AdjacencyCache& c = adjacency_;
  adjacentFaces.Clear();
  if (solid.IsNull()) return 0;
  return Guard(0, [&] {
    if (!c.solid.IsSame(solid)) {
      c.solid = solid;
      c.wiresStale = true;
      c.edgeFaceMap.Clear();
      c.wireFaceMap.Clear();
      c.edgeWireMap.Clear();
      TopExp::MapShapesAndAncestors(solid, TopAbs_EDGE, TopAbs_FACE, c.edgeFaceMap);
      TopExp::MapShapesAndAncestors(solid, TopAbs_WIRE, TopAbs_FACE, c.wireFaceMap);
      TopExp::MapShapesAndAncestors(solid, TopAbs_EDGE, TopAbs_WIRE, c.edgeWireMap);
    } else if (mode == 1) {
      c.wireAvailable.assign(c.candidateWires.Length(), 1);
    }
    TopTools_MapOfShape group;
    for (int i = groupFaces.Length(); i >= 1; --i) {
      if (groupFaces(i).IsNull()) groupFaces.Remove(i);
      else group.Add(groupFaces(i));
    }
    if (boundaryEdges.IsEmpty()) return 0;
    struct Rec { double f, l; Handle(Geom_Curve) curve; TopoDS_Shape edge; };
    std::vector<Rec> recs;
    TopTools_MapOfShape wiresSeen;
    TopTools_SequenceOfShape wires;
    bool allBordered = true;
    for (const TopoDS_Shape& s : boundaryEdges) {
      if (s.IsNull() || s.ShapeType() != TopAbs_EDGE) continue;
      double f, l;
      Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(s), f, l);
      if (curve.IsNull()) continue;
      recs.push_back({f, l, curve, s});
      if (c.edgeWireMap.Contains(s))
        for (const TopoDS_Shape& w : c.edgeWireMap.FindFromKey(s))
          if (wiresSeen.Add(w)) wires.Append(w);
      bool outside = false;
      if (c.edgeFaceMap.Contains(s))
        for (const TopoDS_Shape& f2 : c.edgeFaceMap.FindFromKey(s))
          if (!group.Contains(f2)) {
            adjacentFaces.Append(f2);
            outside = true;
          }
      if (!outside) allBordered = false;
    }
    if (!allBordered) {
      adjacentFaces.Clear();
      if (wires.Length() != 1) return 0;
      const TopoDS_Shape& w0 = wires(1);
      if (c.wiresStale) {
        c.wiresStale = false;
        c.candidateWires.Clear();
        c.wireAvailable.clear();
        for (TopExp_Explorer ex(solid, TopAbs_FACE); ex.More(); ex.Next()) {
          if (group.Contains(ex.Current())) continue;
          TopoDS_Wire ow = ShapeAnalysis::OuterWire(TopoDS::Face(ex.Current()));
          if (ow.IsNull() || ow.IsSame(w0)) continue;
          c.candidateWires.Append(ow);
          c.wireAvailable.push_back(1);
        }
      }
      TopTools_MapOfShape taken;
      for (const Rec& r : recs) {
        const gp_Pnt P[3] = {r.curve->Value(r.f), r.curve->Value((r.f + r.l) / 2), r.curve->Value(r.l)};
        for (int j = 1; j <= c.candidateWires.Length(); ++j) {
          if (!c.wireAvailable[j - 1] || !c.wireFaceMap.Contains(c.candidateWires(j))) continue;
          TopTools_SequenceOfShape S;
          for (const TopoDS_Shape& f2 : c.wireFaceMap.FindFromKey(c.candidateWires(j)))
            if (!taken.Contains(f2)) S.Append(f2);
          if (S.IsEmpty()) continue;
          bool match = false;
          for (TopExp_Explorer ex(c.candidateWires(j), TopAbs_EDGE); ex.More() && !match; ex.Next()) {
            if (ex.Current().IsSame(r.edge)) {
              match = true;
              break;
            }
            double a, b;
            Handle(Geom_Curve) ce = BRep_Tool::Curve(TopoDS::Edge(ex.Current()), a, b);
            if (ce.IsNull()) continue;
            int on = 0;
            for (const gp_Pnt& p : P) {
              double t, dist;
              gp_Pnt q;
              if (ProjectPointOnCurve(t, ce, p, q, &dist, 3, a, b) && RealEqual(7, dist, 0)) ++on;
            }
            match = on >= 2;
          }
          if (match) {
            for (const TopoDS_Shape& f2 : S) {
              adjacentFaces.Append(f2);
              taken.Add(f2);
            }
            c.wireAvailable[j - 1] = 0;
          }
        }
      }
    }
    if (adjacentFaces.IsEmpty()) return 0;
    return GetFacesCommonAxis(axis, adjacentFaces) ? 1 : 0;
  });
}

// ---- Face-group classification

bool COCCGeom3D::GetStraightEdgeDir(bool& straight, const TopoDS_Edge& edge, gp_Dir& dir,
                                    const TopoDS_Vertex* towards) const {
  straight = false;
  if (edge.IsNull()) return false;
  return Guard(false, [&] {
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
    if (c.IsNull()) return false;
    if (c->IsKind(STANDARD_TYPE(Geom_Line))) {
      straight = true;
    } else if (c->IsKind(STANDARD_TYPE(Geom_BSplineCurve))) {
      CurveArcResult res;
      gp_Dir z(0, 0, 1);
      if (GetBSplineArc(c, z, res, &f, &l, false, true, 0.001) == 1) {
        straight = true;
        c = res.curve;
        f = res.first;
        l = res.last;
      }
    }
    gp_Pnt a = c->Value(f), b = c->Value(l);
    if (towards && !towards->IsNull() && BRep_Tool::Pnt(*towards).Distance(a) <= 0.01) std::swap(a, b);
    return MakeDir(gp_Vec(a, b), dir);
  });
}

namespace {
bool ParallelWithin(const gp_Dir& a, const gp_Dir& b, double tol) {
  const double ang = a.Angle(b);
  return ang <= tol || ang >= kPi - tol;
}
}  // namespace

int COCCGeom3D::ClassifyFaceGroup(const TopTools_ListOfShape& boundaryEdges,
                                  const TopTools_IndexedDataMapOfShapeListOfShape& edgeFaces,
                                  TopTools_SequenceOfShape& groupFaces,
                                  const TopTools_IndexedDataMapOfShapeListOfShape& vertexEdges,
                                  gp_Dir& axis, TopTools_SequenceOfShape& adjacentFaces,
                                  const TopoDS_Shape* solid, int* neighbourFlag, int mode) {
  adjacentFaces.Clear();
  if (neighbourFlag) *neighbourFlag = 0;
  for (int i = groupFaces.Length(); i >= 1; --i)
    if (groupFaces(i).IsNull()) groupFaces.Remove(i);
  return Guard(0, [&] {
    if (!boundaryEdges.IsEmpty() && solid && mode >= 1) {
      gp_Dir a;
      if (FindAdjacentFacesAxis(boundaryEdges, groupFaces, *solid, mode, &a, adjacentFaces) == 1) {
        axis = a;
        if (neighbourFlag) *neighbourFlag = 1;
        return 1;
      }
      adjacentFaces.Clear();
    }
    std::vector<TopoDS_Edge> B;
    for (const TopoDS_Shape& s : boundaryEdges) B.push_back(TopoDS::Edge(s));
    const int n = static_cast<int>(B.size());
    TopTools_SequenceOfShape W;
    gp_Dir E(1, 0, 0);
    bool edgeDirKnown = false, edgesParallel = true;
    TopTools_ListOfShape seen;
    auto connecting = [&](const gp_Dir& d) {
      if (edgeDirKnown || !edgesParallel) {
        if (!ParallelWithin(d, E, 0.01)) edgeDirKnown = edgesParallel = false;
      } else {
        E = d;
        edgeDirKnown = true;
      }
    };
    auto facesOf = [&](const TopoDS_Shape& e) -> const TopTools_ListOfShape* {
      return edgeFaces.Contains(e) ? &edgeFaces.FindFromKey(e) : nullptr;
    };
    TopoDS_Edge previous;
    for (int k = 1; k <= n; ++k) {
      const TopoDS_Edge& b = B[k - 1];
      if (n == 1 && facesOf(b)) {
        double best = 999999999999.0;
        TopoDS_Shape smallest;
        for (const TopoDS_Shape& f : *facesOf(b)) {
          gp_Dir fd, ad;
          const int r = GetFaceAxis(TopoDS::Face(f), fd, ad);
          if (r == 1) {
            GProp_GProps props;
            BRepGProp::SurfaceProperties(f, props);
            if (props.Mass() < best) {
              best = props.Mass();
              smallest = f;
            }
          } else if (r == 2 && !FindShapeIndex(W, f)) {
            W.Append(f);
          }
        }
        if (W.IsEmpty() && !smallest.IsNull()) W.Append(smallest);
      }
      int added = 0;
      TopoDS_Vertex v;
      if (!previous.IsNull() && GetCommonVertex(previous, b, v) == 1 && vertexEdges.Contains(v)) {
        for (const TopoDS_Shape& ce : vertexEdges.FindFromKey(v)) {
          if (FindShapeListIndex(boundaryEdges, ce) || FindShapeListIndex(seen, ce)) continue;
          seen.Append(ce);
          bool straight;
          gp_Dir d;
          if (GetStraightEdgeDir(straight, TopoDS::Edge(ce), d, &v) && straight) connecting(d);
          if (const TopTools_ListOfShape* fl = facesOf(ce))
            for (const TopoDS_Shape& f : *fl)
              if (!FindShapeIndex(W, f)) {
                W.Append(f);
                ++added;
              }
        }
      }
      if (added > 0) {
        auto addToGroup = [&](const TopoDS_Shape& e) {
          if (const TopTools_ListOfShape* fl = facesOf(e))
            for (const TopoDS_Shape& f : *fl)
              if (!FindShapeIndex(W, f) && !FindShapeIndex(groupFaces, f)) groupFaces.Append(f);
        };
        addToGroup(previous);
        if (k == n && n >= 2) addToGroup(b);
      }
      previous = b;
    }
    // Axis of a face set; 0 when it fails or gives none.
    auto setAxis = [&](const TopTools_SequenceOfShape& set, bool walls, gp_Dir& out) {
      int s = 0;
      bool found = false;
      gp_Dir P(1, 0, 0), A(1, 0, 0);
      for (int i = 1; i <= set.Length(); ++i) {
        gp_Dir fd(1, 0, 0), ad(1, 0, 0);
        const int r = GetFaceAxis(TopoDS::Face(set(i)), fd, ad);
        SnapDirComponents(fd, 0);
        SnapDirComponents(ad, 0);
        if (r == 2) {
          if (found && !ParallelWithin(ad, A, 0.001)) return false;
          if (!found) {
            A = ad;
            found = true;
          }
        } else if (r == 1) {
          if (s == 0) {
            P = fd;
            s = 1;
            if (walls && n == 1 && set.Length() == 1) {
              TopoDS_Wire ow = ShapeAnalysis::OuterWire(TopoDS::Face(set(i)));
              if (!ow.IsNull())
                for (BRepTools_WireExplorer ex(ow); ex.More(); ex.Next()) {
                  TopoDS_Vertex v;
                  if (ex.Current().IsSame(B[0]) || GetCommonVertex(ex.Current(), B[0], v) != 1) continue;
                  bool straight;
                  gp_Dir d;
                  if (GetStraightEdgeDir(straight, ex.Current(), d, &v) && straight) connecting(d);
                }
            }
          } else if (s == 1) {
            if (!ParallelWithin(fd, P, 0.001)) {
              A = fd.Crossed(P);
              SnapDirComponents(A, 0);
              found = true;
              s = 2;
            }
          } else if (std::fabs(kPi / 2 - ad.Angle(fd)) > 0.001) {
            return false;
          }
        } else {
          return false;
        }
      }
      if (!found) return false;
      out = A;
      return true;
    };
    auto code = [&](int family, const gp_Dir& a) {
      if (!edgeDirKnown) return family;
      return ParallelWithin(a, E, 0.01) ? 10 * family + 1 : -(10 * family + 1);
    };
    gp_Dir a;
    if (setAxis(W, true, a)) {
      axis = a;
      adjacentFaces = W;
      return code(2, a);
    }
    TopTools_SequenceOfShape X;
    if (!groupFaces.IsEmpty()) {
      TopTools_MapOfShape xs;
      for (const TopoDS_Edge& b : B)
        for (int g = 1; g <= groupFaces.Length(); ++g)
          if (const TopTools_ListOfShape* fl = facesOf(b))
            for (const TopoDS_Shape& f : *fl) {
              if (f.IsSame(groupFaces(g))) continue;
              TopoDS_Edge common;
              if (GetCommonEdge(f, groupFaces(g), common) && common.IsSame(b) && xs.Add(f)) X.Append(f);
            }
      if (setAxis(X, false, a)) {
        axis = a;
        adjacentFaces = X;
        return code(3, a);
      }
    }
    if (edgeDirKnown) {
      axis = E;
      adjacentFaces = X.Length() > W.Length() ? X : W;
      return 1;
    }
    return 0;
  });
}

// ---- Winding

namespace {
int WindingCode(double w) {
  if (RealEqual(4, w, 0)) return 0;
  if (RealEqual(4, w, 180) || w < 180) return 1;
  if (RealEqual(4, w, 360)) return 3;
  return w < 360 ? 2 : -3;
}

double WindingAngle(const gp_Pnt& p, const std::vector<std::pair<gp_Pnt, gp_Pnt>>& segs, const gp_Dir& ref) {
  double sum = 0;
  for (const auto& s : segs) {
    gp_Vec a(p, s.first), b(p, s.second);
    if (RealEqual(4, a.Magnitude(), 0) || RealEqual(4, b.Magnitude(), 0)) continue;
    sum += gp_Dir(a).AngleWithRef(gp_Dir(b), ref);
  }
  return std::fabs(sum * 180 / kPi);
}
}  // namespace

int COCCGeom3D::GetPolygonWinding(const gp_Pnt& p, const TColgp_SequenceOfPnt& polygon,
                                  const gp_Dir& ref, double* angle) {
  if (angle) *angle = -1;
  const int n = polygon.Length();
  if (n < 3) return -10;
  std::vector<std::pair<gp_Pnt, gp_Pnt>> segs;
  for (int i = 1; i <= n; ++i) segs.emplace_back(polygon(i), polygon(i % n + 1));
  const double w = WindingAngle(p, segs, ref);
  if (angle) *angle = w;
  return WindingCode(w);
}

int COCCGeom3D::GetWireVertexLoop(const TopoDS_Wire& wire, const gp_Pnt& p, double* angle) {
  if (angle) *angle = -1;
  WireCache& c = wireCache_;
  if (wire.IsNull()) {
    EmptyWireCache();
    return -1;
  }
  if (!c.loopWire.IsSame(wire)) {  // identity, not a bounded hash code
    c.loopWire = wire;
    c.loopPoints.Clear();
    const int built = Guard(-2, [&] {
      std::vector<gp_Pnt> pts;
      bool haveD1 = false, haveN = false;
      gp_Dir d1, N;
      for (BRepTools_WireExplorer ex(wire); ex.More(); ex.Next()) {
        if (ex.Current().IsNull()) return -2;
        double f, l;
        Handle(Geom_Curve) cv = BRep_Tool::Curve(ex.Current(), f, l);
        if (cv.IsNull()) return -2;
        const gp_Pnt a = cv->Value(f), b = cv->Value(l);
        pts.push_back(a);
        pts.push_back(b);
        gp_Vec chord(a, b);
        if (!RealGreater(4, chord.Magnitude(), 0.0001)) continue;
        if (!haveD1) {
          d1 = gp_Dir(chord);
          haveD1 = true;
        } else if (!haveN) {
          haveN = GetNormalDir(gp_Vec(d1), chord, 0.001, N);
        }
      }
      if (!haveN) return -3;
      c.loopNormal = N;
      auto touch = [](const gp_Pnt& x, const gp_Pnt& y) { return x.Distance(y) <= 0.001; };
      const size_t m = pts.size() / 2;
      TColgp_SequenceOfPnt& L = c.loopPoints;
      if (m >= 2) {
        const gp_Pnt &A1 = pts[0], &B1 = pts[1], &A2 = pts[2], &B2 = pts[3];
        if (touch(B1, A2)) { L.Append(A1); L.Append(B1); L.Append(A2); L.Append(B2); }
        else if (touch(B1, B2)) { L.Append(A1); L.Append(B1); L.Append(B2); L.Append(A2); }
        else if (touch(A1, A2)) { L.Append(B1); L.Append(A1); L.Append(A2); L.Append(B2); }
        else if (touch(A1, B2)) { L.Append(B1); L.Append(A1); L.Append(B2); L.Append(A2); }
        else return -5;
      } else {
        L.Append(pts[0]);
        L.Append(pts[1]);
      }
      for (size_t i = 2; i < m; ++i) {
        const gp_Pnt &A = pts[2 * i], &Bp = pts[2 * i + 1];
        if (touch(L.Last(), A)) { L.Append(A); L.Append(Bp); }
        else if (touch(L.Last(), Bp)) { L.Append(Bp); L.Append(A); }
        else {
          L.Clear();
          return -5;
        }
      }
      if (!touch(L.Last(), L.First())) {
        const gp_Pnt last = L.Last(), first = L.First();
        L.Append(last);
        L.Append(first);
      }
      return 0;
    });
    if (built != 0) return built;
  }
  if (c.loopPoints.Length() < 4) return -10;
  std::vector<std::pair<gp_Pnt, gp_Pnt>> segs;
  for (int i = 1; i + 1 <= c.loopPoints.Length(); i += 2) segs.emplace_back(c.loopPoints(i), c.loopPoints(i + 1));
  const double w = WindingAngle(p, segs, c.loopNormal);
  if (angle) *angle = w;
  return WindingCode(w);
}

int COCCGeom3D::CheckWireConvexAtEdge(const TopoDS_Wire& wire, const TopoDS_Edge& edge, bool anyEnd) {
  if (wire.IsNull() || edge.IsNull()) return 0;
  double f, l;
  Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
  if (c.IsNull()) return 0;
  const gp_Pnt p1 = c->Value(f), p2 = c->Value(l);
  double a1, a2;
  const int pos1 = GetWireVertexLoop(wire, p1, &a1), pos2 = GetWireVertexLoop(wire, p2, &a2);
  if (anyEnd ? (pos1 < 2 || pos2 < 2) : (pos1 < 2 && pos2 < 2)) return 1;
  Trace("%s ---> wire [%ld], edge [%ld],  P1_[ %.3lf %.3lf %.3lf ]: pos1=[%d] angle1=[%.3lf],  P2_[ %.3lf %.3lf %.3lf ]: pos2=[%d] angle2=[%.3lf]",
        "@@@@@@@@@@ WIRE NOT CONVEX IN EDGE! @@@@@@@@@@", static_cast<long>(ShapeHash(wire)),
        static_cast<long>(ShapeHash(edge)), p1.X(), p1.Y(), p1.Z(), pos1, a1, p2.X(), p2.Y(), p2.Z(), pos2, a2);
  return 0;
}
