// Projection of wires and faces on a plane, keeping lines straight and circles circular.
#include "geom3d/geom3d_internal.h"
#include "geom3d/occ_geom3d.h"

#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_FindPlane.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepProj_Projection.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeCircle.hxx>
#include <GeomProjLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <ShapeAnalysis.hxx>
#include <ShapeFix_Face.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace geom3d;
using geom3d::detail::Guard;

namespace {

// A projected edge: its curve and the parameters of its two ends.
struct Piece {
  TopoDS_Edge edge;
  Handle(Geom_Curve) curve;
  // These may cover less than the edge's own range, or run backwards, once a strategy has fitted
  // them to the projected ends. Later steps go by the curve and these values.
  double u1 = 0, u2 = 0;
  bool Valid() const { return !edge.IsNull() && !curve.IsNull(); }
};

Piece FromEdge(const TopoDS_Edge& e) {
  Piece p;
  if (e.IsNull()) return p;
  // The curve comes with the edge's location applied. An edge without a 3D curve gives an invalid
  // piece, which callers take as no result.
  p.curve = BRep_Tool::Curve(e, p.u1, p.u2);
  if (!p.curve.IsNull()) p.edge = e;
  return p;
}

Piece Segment(const gp_Pnt& a, const gp_Pnt& b) {
  // Coincident points define no line, so this gives an invalid piece.
  if (a.Distance(b) <= gp::Resolution()) return Piece();
  BRepBuilderAPI_MakeEdge me(a, b);
  return me.IsDone() ? FromEdge(me.Edge()) : Piece();
}

Piece CurveEdge(const Handle(Geom_Curve)& c) {
  if (c.IsNull()) return Piece();
  BRepBuilderAPI_MakeEdge me(c);
  return me.IsDone() ? FromEdge(me.Edge()) : Piece();
}

// The full circle whose diameter is s-m, in the plane of normal n.
Piece DiameterCircle(const gp_Pnt& s, const gp_Pnt& m, const gp_Dir& n) {
  // For s = (0,0,0) and m = (10,0,0) the centre is (5,0,0) and the radius 5.
  GC_MakeCircle mc(gp_Pnt((s.XYZ() + m.XYZ()) / 2), n, s.Distance(m) / 2);
  return mc.IsDone() ? CurveEdge(mc.Value()) : Piece();
}

// Takes start, middle and end. Ends more than 0.001 apart give the arc through all three.
// Coinciding ends mean a closed curve, whose middle lies opposite the start, so s-m is a diameter.
// If all three coincide there is no piece.
Piece ArcOrCircle(const gp_Pnt& s, const gp_Pnt& m, const gp_Pnt& t, const gp_Dir& n) {
  if (s.Distance(t) > 0.001) {
    GC_MakeArcOfCircle ma(s, m, t);
    return ma.IsDone() ? CurveEdge(ma.Value()) : Piece();
  }
  if (m.Distance(s) > 0.001) return DiameterCircle(s, m, n);
  return Piece();
}

Handle(Geom_Curve) Basis(const Handle(Geom_Curve)& c) {
  // Trims can be nested, so they are peeled off until the underlying curve shows its real type.
  Handle(Geom_Curve) b = c;
  while (auto t = Handle(Geom_TrimmedCurve)::DownCast(b)) b = t->BasisCurve();
  return b;
}

gp_Pnt Snapped(gp_Pnt p) {
  COCCGeom3D::SnapVectorComponents(p, 0);
  return p;
}

}  // namespace

// Projects edge by edge in wire order, choosing the simplest curve that fits, and joins each
// result to the one before. A null wire is returned for an open or null input, and as soon as an
// edge can't be projected or joined, so a partial outline never comes back.
TopoDS_Wire COCCGeom3D::ProjectWireOnPlane(const Handle(Geom_Plane)& target, const TopoDS_Wire& wire) const {
  if (target.IsNull() || wire.IsNull() || !wire.Closed()) return TopoDS_Wire();
  return Guard(TopoDS_Wire(), [&]() -> TopoDS_Wire {
    const gp_Pln pln = target->Pln();
    const gp_Dir N = pln.Axis().Direction();
    // Serves projectedOnFace alone; a curve that projects beyond 1000 units from the plane's
    // origin falls outside it and is left to the other strategies.
    BRepBuilderAPI_MakeFace boundingFace(pln, -1000, 1000, -1000, 1000);
    std::vector<TopoDS_Edge> edges;
    for (BRepTools_WireExplorer we(wire); we.More(); we.Next()) {
      double f, l;
      // Edges without a 3D curve, such as degenerate ones, have nothing to project and would break
      // the steps below that use the curve unchecked.
      if (!BRep_Tool::Curve(we.Current(), f, l).IsNull()) edges.push_back(we.Current());
    }
    if (edges.empty()) return TopoDS_Wire();

    BRepBuilderAPI_FindPlane fp(wire, -1);
    const bool planeFound = fp.Found();
    gp_Dir W(0, 0, 1);
    gp_Vec V(0, 0, 0);
    if (planeFound) {
      W = fp.Plane()->Pln().Axis().Direction();
      const gp_Pnt L = fp.Plane()->Location();
      // Between parallel planes this offset is the same for every point: from z = 7 to a target at
      // z = 2 it is (0,0,-5).
      V = gp_Vec(L, ProjectPointOnPlane(pln, L));
    }
    // With no common plane found, the wire still counts as perpendicular so that edgeOn is tried;
    // it then checks the plane of each curve for itself.
    const bool perpendicular = !planeFound || std::fabs(W.Angle(N) - kPi / 2) <= 0.001;
    const bool parallel = planeFound && !perpendicular && W.IsParallel(N, 0.001);

    BRepBuilderAPI_MakeWire mw;
    bool anyAdded = false;
    gp_Pnt F1, F2;
    const int n = static_cast<int>(edges.size());
    for (int k = 1; k <= n; ++k) {
      const TopoDS_Edge& edge = edges[k - 1];
      double f, l;
      Handle(Geom_Curve) C = BRep_Tool::Curve(edge, f, l);
      // Moves a periodic range so that it starts within one period and its end follows its start:
      // -0.5 to 0.5 on a full circle becomes about 5.78 to 6.78, the same arc.
      if (C->IsPeriodic()) ElCLib::AdjustPeriodic(0, C->Period(), 0.001, f, l);
      const gp_Pnt P1 = C->Value(f), P2 = C->Value(l);
      const gp_Pnt Q1 = ProjectPointOnPlane(pln, P1), Q2 = ProjectPointOnPlane(pln, P2);

      auto straight = [&]() -> Piece {
        bool line = Basis(C)->IsKind(STANDARD_TYPE(Geom_Line));
        if (!line && C->IsKind(STANDARD_TYPE(Geom_BSplineCurve))) {
          gp_Dir axis(1, 0, 0);
          CurveArcResult r;
          // Result 1 marks a spline that is straight within 0.01; it is then replaced by a plain
          // segment.
          line = GetBSplineArc(C, axis, r, &f, &l, false, false, 0.01) == 1;
        }
        return line ? Segment(Q1, Q2) : Piece();
      };
      // A flat curve seen edge-on projects to a straight segment. The ends of that segment are
      // projected once more so that they lie in the target plane itself.
      auto edgeOn = [&]() -> Piece {
        if (!perpendicular) return Piece();
        if (!planeFound) {
          Handle(Geom_Plane) own;
          GetCurvePlane(&f, own, C, &l);
          if (!own.IsNull() && std::fabs(own->Pln().Axis().Direction().Angle(N) - kPi / 2) > 0.001)
            return Piece();
        }
        gp_Pnt a, b;
        TopoDS_Edge flat = GetEdgeProjectionSegment(edge, N, &a, &b);
        if (!FromEdge(flat).Valid()) return Piece();
        double ff, fl;
        Handle(Geom_Curve) fc = BRep_Tool::Curve(flat, ff, fl);
        return Segment(ProjectPointOnPlane(pln, fc->Value(ff)), ProjectPointOnPlane(pln, fc->Value(fl)));
      };
      // Between parallel planes the projection is a plain shift, which keeps the curve's type and
      // shape exactly. An offset that is zero at 4 decimals needs no shift at all.
      auto translated = [&]() -> Piece {
        if (!parallel) return Piece();
        BRepBuilderAPI_MakeEdge me(C, f, l);
        if (!me.IsDone()) return Piece();
        if (!RealGreater(4, V.Magnitude(), 0)) return FromEdge(me.Edge());
        gp_Trsf t;
        t.SetTranslation(V);
        BRepBuilderAPI_Transform tr(me.Edge(), t, Standard_True);
        return FromEdge(TopoDS::Edge(tr.Shape()));
      };
      auto sampled = [&]() -> Piece {
        const double step = (l - f) / 64;
        if (RealEqual(7, step, 0)) return Piece();
        TColgp_SequenceOfPnt pts;
        // This makes 65 points. The middle one below is 65 / 2 + 1 = 33, reached at i = 32, which
        // is halfway through the range.
        for (int i = 0; i <= 64; ++i) pts.Append(ProjectPointOnPlane(pln, C->Value(f + i * step)));
        CurveArcResult r;
        const int code = GetPointSequenceArc(pts, N, r, 0.01);
        if (code == 1) return Segment(Q1, Q2);
        if (code != 2) return Piece();
        return ArcOrCircle(pts(1), pts(pts.Length() / 2 + 1), pts(pts.Length()), N);
      };
      // The curve projected on the bounding face, and its part between Q1 and Q2.
      auto projectedOnFace = [&]() -> Piece {
        BRepProj_Projection proj(edge, boundingFace.Face(), N);
        if (!proj.IsDone()) return Piece();
        for (proj.Init(); proj.More(); proj.Next()) {
          for (TopExp_Explorer ex(proj.Current(), TopAbs_EDGE); ex.More(); ex.Next()) {
            Piece p = FromEdge(TopoDS::Edge(ex.Current()));
            if (!p.Valid()) continue;
            double t1, t2;
            gp_Pnt q;
            // Both projected ends must lie on the same piece. Their parameters replace the range
            // in the order Q1, Q2, which the check on the ends later depends on.
            if (ProjectPointOnCurve(t1, p.curve, Q1, q, nullptr, 3, p.u1, p.u2) &&
                ProjectPointOnCurve(t2, p.curve, Q2, q, nullptr, 3, p.u1, p.u2)) {
              p.u1 = t1;
              p.u2 = t2;
              return p;
            }
            // Reached when the first usable edge of this projected wire doesn't hold both ends;
            // the search goes on with the next wire.
            break;
          }
        }
        return Piece();
      };
      // The section of the edge swept through the plane.
      auto sweptSection = [&]() -> Piece {
        // Ends 3 and 0.5 away give a reach of 30: the edge is raised by 30 and swept down by 60,
        // so it passes through the plane on both sides. The floor of 1 keeps a sweep of some
        // height for an edge already in the plane.
        const double reach = 10 * std::max({P1.Distance(Q1), P2.Distance(Q2), 1.0});
        gp_Trsf up;
        up.SetTranslation(reach * gp_Vec(N));
        TopoDS_Shape start = edge.Moved(TopLoc_Location(up));
        BRepPrimAPI_MakePrism prism(start, -2 * reach * gp_Vec(N), Standard_False, Standard_True);
        BRepAlgoAPI_Section section(prism.Shape(), pln);
        if (!section.IsDone()) return Piece();
        TopExp_Explorer ex(section.Shape(), TopAbs_EDGE);
        if (!ex.More()) return Piece();
        Piece p = FromEdge(TopoDS::Edge(ex.Current()));
        ex.Next();
        // More than one section edge leaves it open which is the projection, so the strategy gives
        // up.
        if (ex.More() || !p.Valid()) return Piece();
        double t1, t2;
        gp_Pnt q;
        if (!ProjectPointOnCurve(t1, p.curve, Q1, q, nullptr, 3, p.u1, p.u2) ||
            !ProjectPointOnCurve(t2, p.curve, Q2, q, nullptr, 3, p.u1, p.u2))
          return Piece();
        p.u1 = t1;
        p.u2 = t2;
        return p;
      };
      auto curveProjection = [&]() -> Piece {
        // The last argument keeps the parametrization, which is why the original f and l may trim
        // the projected curve.
        Handle(Geom_Curve) pc = GeomProjLib::ProjectOnPlane(C, target, N, Standard_True);
        if (pc.IsNull()) return Piece();
        BRepBuilderAPI_MakeEdge me(pc, f, l);
        if (!me.IsDone()) return Piece();
        Piece p = FromEdge(me.Edge());
        return p;
      };

      Piece P;
      // The order matters: exact lines, shifts and arcs come before general projection, so that
      // simple shapes keep simple curves. Each strategy is guarded, so an exception merely leads
      // to the next. The first valid piece is final, and if its ends then prove wrong the wire is
      // given up.
      const std::function<Piece()> strategies[] = {straight, edgeOn, translated, sampled,
                                                   projectedOnFace, sweptSection, curveProjection};
      for (const auto& s : strategies) {
        P = Guard(Piece(), s);
        if (P.Valid()) break;
      }
      if (!P.Valid()) return TopoDS_Wire();

      gp_Pnt A = P.curve->Value(P.u1), B = P.curve->Value(P.u2);
      if (!RealEqual(3, Q1.Distance(A), 0) || !RealEqual(3, Q2.Distance(B), 0)) return TopoDS_Wire();
      A = Snapped(A);
      B = Snapped(B);

      gp_Pnt E1 = A, E2 = B;
      // The new edge may meet either end of the previous one, as curve ends come in parameter
      // order whatever the edge's direction. For the first edge its own ends stand in, giving S =
      // A and T = B.
      if (anyAdded) {
        double pf, pl;
        Handle(Geom_Curve) pc = BRep_Tool::Curve(mw.Edge(), pf, pl);
        E1 = Snapped(pc->Value(pf));
        E2 = Snapped(pc->Value(pl));
      }
      gp_Pnt S, T;
      if (RealEqual(3, A.Distance(E1), 0)) {
        // S is taken from the edge already added, not from the new one, so that small differences
        // don't build up into gaps.
        S = E1, T = B;
      } else if (RealEqual(3, B.Distance(E1), 0)) {
        S = E1, T = A;
      } else if (RealEqual(3, A.Distance(E2), 0)) {
        S = E2, T = B;
      } else if (RealEqual(3, B.Distance(E2), 0)) {
        S = E2, T = A;
      } else {
        return TopoDS_Wire();
      }
      // The last edge has to close on the first. Its free end takes the first edge's exact point
      // when within 0.001, as otherwise rounding could leave the outline open. A single edge has
      // no other edge to close on.
      if (k == n && n >= 2) {
        if (T.Distance(F1) <= 0.001)
          T = F1;
        else if (T.Distance(F2) <= 0.001)
          T = F2;
      }

      // The projected edge rebuilt between the joined ends.
      const TopoDS_Edge projected = [&] {
        BRepBuilderAPI_MakeEdge me(P.curve, P.u1, P.u2);
        return me.IsDone() ? me.Edge() : P.edge;
      }();
      // The projected middle of the original curve decides which way round an arc goes, which S
      // and T alone can't tell.
      const gp_Pnt Mc = ProjectPointOnPlane(pln, C->Value((f + l) / 2));
      auto asLine = [&] { return S.Distance(T) <= 0.001 ? projected : Segment(S, T).edge; };
      auto asCircle = [&] {
        // Three cases: ends apart give an arc through Mc; ends together with Mc elsewhere give a
        // full circle; all three together leave a curve too small to rebuild, so the projected
        // edge is kept.
        if (S.Distance(T) > 0.001) return ArcOrCircle(S, Mc, T, N).edge;
        if (Mc.Distance(S) <= 0.001) return projected;
        return DiameterCircle(S, Mc, N).edge;
      };
      TopoDS_Edge rebuilt;
      const Handle(Geom_Curve) kind = Basis(P.curve);
      if (kind->IsKind(STANDARD_TYPE(Geom_Line))) {
        rebuilt = asLine();
      } else if (kind->IsKind(STANDARD_TYPE(Geom_Circle))) {
        rebuilt = asCircle();
      } else {
        gp_Dir axis = N;
        CurveArcResult r;
        // A general curve may still be a line (1) or an arc (2) in disguise and is then rebuilt as
        // one. Otherwise the curve is kept and trimmed, provided S and T lie on it to 7 decimals.
        const int code = GetCurveArc(P.curve, axis, r, &P.u1, &P.u2, true, 0.001);
        if (code == 1) {
          rebuilt = asLine();
        } else if (code == 2) {
          rebuilt = asCircle();
        } else {
          double ts, tt, ds, dt;
          gp_Pnt qs, qt;
          if (!ProjectPointOnCurve(ts, P.curve, S, qs, &ds, 3, P.u1, P.u2) ||
              !ProjectPointOnCurve(tt, P.curve, T, qt, &dt, 3, P.u1, P.u2) || !RealEqual(7, ds, 0) ||
              !RealEqual(7, dt, 0))
            return TopoDS_Wire();
          rebuilt = Guard(TopoDS_Edge(), [&] {
            BRepBuilderAPI_MakeEdge me(P.curve, S, T, ts, tt);
            if (me.IsDone()) return me.Edge();
            // The second try uses the foot points on the curve itself, in case the joined ends are
            // too far off it for the edge builder.
            BRepBuilderAPI_MakeEdge again(P.curve, qs, qt, ts, tt);
            return again.IsDone() ? again.Edge() : TopoDS_Edge();
          });
        }
      }
      if (rebuilt.IsNull()) continue;
      // The ends of the first edge actually added are kept for closing the wire.
      if (!anyAdded) {
        double rf, rl;
        Handle(Geom_Curve) rc = BRep_Tool::Curve(rebuilt, rf, rl);
        F1 = rc->Value(rf);
        F2 = rc->Value(rl);
      }
      mw.Add(rebuilt);
      if (!mw.IsDone()) return TopoDS_Wire();
      anyAdded = true;
    }
    if (!anyAdded || !mw.IsDone()) return TopoDS_Wire();
    return mw.Wire();
  });
}

// The outer boundary must project, or there is no face. A hole that can't be projected is left
// out, and if the face with holes can't be built the one without them is returned.
TopoDS_Face COCCGeom3D::ProjectFaceOnPlane(const TopoDS_Face& face, const Handle(Geom_Plane)& plane) const {
  if (face.IsNull() || plane.IsNull()) return TopoDS_Face();
  return Guard(TopoDS_Face(), [&]() -> TopoDS_Face {
    const TopoDS_Wire outer = ShapeAnalysis::OuterWire(face);
    const TopoDS_Wire projectedOuter = ProjectWireOnPlane(plane, outer);
    if (projectedOuter.IsNull()) return TopoDS_Face();
    BRepBuilderAPI_MakeFace f0(projectedOuter, Standard_False);
    if (!f0.IsDone() || f0.Face().IsNull()) return TopoDS_Face();
    const TopoDS_Face F0 = f0.Face();
    BRepBuilderAPI_MakeFace withHoles(F0);
    int holes = 0;
    for (TopExp_Explorer ex(face, TopAbs_WIRE); ex.More(); ex.Next()) {
      // IsSame ignores orientation, so the outer wire is recognised even when the explorer returns
      // it reversed.
      if (ex.Current().IsSame(outer)) continue;
      TopoDS_Wire hole = ProjectWireOnPlane(plane, TopoDS::Wire(ex.Current()));
      if (hole.IsNull()) continue;
      withHoles.Add(hole);
      ++holes;
    }
    if (holes == 0) return F0;
    if (!withHoles.IsDone() || withHoles.Shape().IsNull() || withHoles.Shape().ShapeType() != TopAbs_FACE)
      return F0;
    // The holes run against the outer boundary.
    ShapeFix_Face fix(withHoles.Face());
    fix.FixOrientation();
    return fix.Face();
  });
}
