// Edges of a face as lines and arcs, wire edges in order, edge curve classification.
#include "geom3d/geom3d_internal.h"
#include "geom3d/occ_geom3d.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeCircle.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <cmath>

using namespace geom3d;
using geom3d::detail::Guard;

namespace {

// The plane normal, or the axis, radius and axis location of a face.
struct FaceFrame {
  int kind = 0;  // 1 planar, 2 axial, 0 neither
  gp_Dir dir{1, 0, 0};
  gp_Pnt location;
  double radius = 0;
};

// Exact planes and cylinders are read straight off the basis surface; others go through
// AnalyzeFaceShape, where 1 counts as planar and 2 or 3 as axial. Anything else leaves kind at 0
// with the default X direction, so kind has to be looked at before dir.
FaceFrame TakeFaceFrame(const COCCGeom3D& g, const TopoDS_Face& face) {
  FaceFrame fr;
  Handle(Geom_Surface) s = g.GetBasisSurface(face);
  if (s.IsNull()) return fr;
  if (auto pl = Handle(Geom_Plane)::DownCast(s)) {
    fr.kind = 1;
    fr.dir = pl->Axis().Direction();
    fr.location = pl->Location();
  } else if (auto cy = Handle(Geom_CylindricalSurface)::DownCast(s)) {
    fr.kind = 2;
    fr.dir = cy->Axis().Direction();
    fr.location = cy->Location();
    fr.radius = cy->Radius();
  } else {
    FaceAxisInfo info;
    int k = g.AnalyzeFaceShape(face, info, false, 0.001);
    if (k == 1) {
      // The analysed plane's own normal, so that the straight test holds for any plane.
      fr.kind = 1;
      fr.dir = info.normalDir;
      fr.location = info.centre;
    } else if (k == 2 || k == 3) {
      fr.kind = 2;
      fr.dir = info.axisDir;
      fr.location = info.centre1;
      fr.radius = info.radius1;
    }
  }
  return fr;
}

// Samples the 3D curve at both ends and at the middle of its parameter range, which need not be
// the middle of its length. The points follow the curve, not the edge's orientation flag.
bool EdgeEnds(const TopoDS_Edge& e, Handle(Geom_Curve)& c, double& f, double& l, gp_Pnt& p1,
              gp_Pnt& p2, gp_Pnt& pm) {
  c = BRep_Tool::Curve(e, f, l);
  if (c.IsNull()) return false;
  p1 = c->Value(f);
  p2 = c->Value(l);
  pm = c->Value((f + l) / 2);
  return true;
}

// Fills the result from the curve and range of an edge; false when there is none.
bool TakeEdgeCurve(const TopoDS_Edge& e, int kind, CurveArcResult& r) {
  if (e.IsNull()) return false;
  double f, l;
  Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
  if (c.IsNull()) return false;
  r.arcKind = kind;
  r.curve = c;
  r.first = f;
  r.last = l;
  return true;
}

// Puts the bare curve on a temporary edge so that the range is filled in as for a real one; a full
// circle gets 0 to 2 pi. A null handle, left by a failed construction in the callers, gives false.
bool TakeEdgeCurve(const Handle(Geom_Curve)& curve, int kind, CurveArcResult& r) {
  if (curve.IsNull()) return false;
  BRepBuilderAPI_MakeEdge me(curve);
  return me.IsDone() && TakeEdgeCurve(me.Edge(), kind, r);
}

// Moves p along n into the plane through origin. The fits use it to bring an axis location level
// with the edge: with n along Z, location (0,0,0) and an edge point (5,0,7) the centre becomes
// (0,0,7).
gp_Pnt OnPlane(const gp_Pnt& p, const gp_Pnt& origin, const gp_Dir& n) {
  return COCCGeom3D::ProjectPointOnPlane(gp_Pln(origin, n), p);
}

Handle(Geom_Circle) AsCircle(const Handle(Geom_Curve)& c) {
  Handle(Geom_Curve) b = c;
  while (auto t = Handle(Geom_TrimmedCurve)::DownCast(b)) b = t->BasisCurve();
  return Handle(Geom_Circle)::DownCast(b);
}

// fmod keeps the sign of its argument, so negative remainders are lifted by one turn: -pi/2
// becomes 3pi/2. A tiny negative angle can round up to 2 pi itself, which CompareCurveInfos treats
// as 0.
double WrapTwoPi(double a) {
  double r = std::fmod(a, 2 * kPi);
  if (r < 0) r += 2 * kPi;
  return r;
}

}  // namespace

// ---- Edges of a face as lines and arcs

int COCCGeom3D::FitEdgeOnFace(const gp_Dir& axis, const TopoDS_Face& face, const TopoDS_Edge& edge,
                              CurveArcResult& result) const {
  // Clearing first keeps an earlier fit from surviving a failure. The code is 1 for a line, 2 for
  // an arc or circle, 0 for a face neither planar nor axial, -1 for an edge not straight in the
  // plane, -2 when the axes disagree and -1000 when data is missing or a construction fails.
  result.Reset();
  if (edge.IsNull() || face.IsNull()) return -1000;
  return Guard(-1000, [&]() -> int {
    Handle(Geom_Curve) C;
    double f, l;
    gp_Pnt P1, P2, Pm;
    if (!EdgeEnds(edge, C, f, l, P1, P2, Pm)) return -1000;
    FaceFrame fr = TakeFaceFrame(*this, face);
    if (fr.kind == 0) return 0;
    if (fr.kind == 1) {
      if (P1.Distance(P2) <= 0.001) return -1000;
      gp_Pln test(Pm, fr.dir);
      if (!LocatePointOnSegment(P1, P2, Pm, nullptr) || test.Distance(P1) > 0.001 ||
          test.Distance(P2) > 0.001)
        return -1;
      BRepBuilderAPI_MakeEdge me(P1, P2);
      if (!me.IsDone()) return -1000;
      return TakeEdgeCurve(me.Edge(), 1, result) ? 1 : -1000;
    }
    if (!axis.IsParallel(fr.dir, 0.001)) return -2;
    const bool closed = P1.Distance(P2) <= 0.001;
    // On a closed edge P2 falls back on P1 and both chords would lie on one line, giving no
    // normal. The quarter point takes its place: on a circle starting at 0 degrees the three
    // points are at 0, 180 and 90.
    gp_Pnt end = closed ? C->Value(f + (l - f) / 4) : P2;
    gp_Dir n;
    if (!GetNormalDir(gp_Vec(P1, Pm), gp_Vec(Pm, end), 0.001, n) || !n.IsParallel(fr.dir, 0.001))
      return -2;
    gp_Pnt centre = OnPlane(fr.location, Pm, fr.dir);
    Handle(Geom_Curve) arc;
    if (closed) {
      GC_MakeCircle mc(centre, fr.dir, fr.radius);
      if (mc.IsDone()) arc = mc.Value();
    } else {
      GC_MakeArcOfCircle ma(P1, Pm, P2);
      if (ma.IsDone()) arc = ma.Value();
    }
    if (!TakeEdgeCurve(arc, 2, result)) return -1000;
    // The full circle was built about fr.dir and so agrees with it by construction. An open arc
    // agrees when the normal of its chords points along the face axis rather than against it.
    result.sameSense = closed || n.IsEqual(fr.dir, 0.001);
    return 2;
  });
}

// Unlike FitEdgeOnFace this also takes edges that climb along the axis: the arc is laid through
// the ends projected into the plane square to the axis at the middle point. If an axis is given
// and checkAxis is set, it must match the face axis and the edge must lie square to it. On success
// axis and radius are overwritten with the face's values.
bool COCCGeom3D::FitEdgeArcOnAxisFace(gp_Dir* axis, const TopoDS_Face& face,
                                      const TopoDS_Edge& edge, CurveArcResult& result,
                                      double* radius, bool checkAxis) const {
  result.Reset();
  if (edge.IsNull() || face.IsNull()) return false;
  return Guard(false, [&] {
    Handle(Geom_Curve) C;
    double f, l;
    gp_Pnt P1, P2, Pm;
    if (!EdgeEnds(edge, C, f, l, P1, P2, Pm)) return false;
    FaceFrame fr = TakeFaceFrame(*this, face);
    if (fr.kind != 2) return false;
    if (axis && checkAxis) {
      if (!axis->IsParallel(fr.dir, 0.001)) return false;
      gp_Pnt end = P1.Distance(P2) <= 0.001 ? C->Value(f + (l - f) / 4) : P2;
      gp_Dir n;
      if (!GetNormalDir(gp_Vec(P1, Pm), gp_Vec(P1, end), 0.001, n) || !n.IsParallel(fr.dir, 0.001))
        return false;
    }
    gp_Pnt Q1 = OnPlane(P1, Pm, fr.dir), Q2 = OnPlane(P2, Pm, fr.dir);
    gp_Pnt centre = OnPlane(fr.location, Pm, fr.dir);
    Handle(Geom_Curve) arc;
    // The comparison uses the projected ends, so an edge that climbs through one whole turn, with
    // its ends apart in space, is treated as a full circle.
    if (Q1.Distance(Q2) <= 0.001) {
      GC_MakeCircle mc(centre, fr.dir, fr.radius);
      if (mc.IsDone()) arc = mc.Value();
    } else {
      GC_MakeArcOfCircle ma(Q1, Pm, Q2);
      if (ma.IsDone()) arc = ma.Value();
    }
    if (!TakeEdgeCurve(arc, 2, result)) return false;
    gp_Vec c1(Q1, Pm), c2(Pm, Q2);
    // The lengths come first because gp_Vec::IsParallel raises an exception on a zero vector. On a
    // full turn the chords run there and back, so there is no turning sense to read and the arc
    // counts as agreeing.
    if (RealEqual(4, c1.Magnitude(), 0) || RealEqual(4, c2.Magnitude(), 0) ||
        c1.IsParallel(c2, 0.001)) {
      result.sameSense = true;
    } else {
      gp_Dir n(c1.Crossed(c2));
      result.sameSense = n.IsEqual(fr.dir, 0.001);
    }
    if (radius) *radius = fr.radius;
    if (axis) *axis = fr.dir;
    return true;
  });
}

// ---- Wire edges in order

void COCCGeom3D::GetWireEdges(const TopoDS_Wire& wire, TopTools_ListOfShape& edges) {
  edges.Clear();
  if (wire.IsNull()) return;
  geom3d::detail::GuardVoid([&] {
    for (BRepTools_WireExplorer we(wire); we.More(); we.Next()) edges.Append(we.Current());
  });
}

// Swaps each edge for the same edge as held by the first listed face that has it. IsSame ignores
// orientation, so the replacement can run the other way. Edges without a face in the map are used
// as they are, and the input wire comes back when it is empty or the new one cannot be built.
TopoDS_Wire COCCGeom3D::RebuildWireFromFaceEdges(
    const TopoDS_Wire& wire, const TopTools_IndexedDataMapOfShapeListOfShape& edgeFaces) {
  if (wire.IsNull()) return wire;
  return Guard(wire, [&] {
    BRepBuilderAPI_MakeWire mw;
    int n = 0, added = 0;
    for (BRepTools_WireExplorer we(wire); we.More(); we.Next()) {
      const TopoDS_Edge& e = we.Current();
      ++n;
      TopoDS_Shape found;
      if (edgeFaces.Contains(e)) {
        for (const TopoDS_Shape& face : edgeFaces.FindFromKey(e)) {
          for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More() && found.IsNull(); ex.Next())
            if (ex.Current().IsSame(e)) found = ex.Current();
          if (!found.IsNull()) break;
        }
      }
      // BRepBuilderAPI_MakeWire wants an edge to touch the wire built so far, which the explorer's
      // vertex-to-vertex order provides.
      mw.Add(found.IsNull() ? e : TopoDS::Edge(found));
      ++added;
    }
    if (n == 0 || n != added || !mw.IsDone()) return wire;
    return mw.Wire();
  });
}

// ---- Edge curve classification and comparison

int COCCGeom3D::ClassifyCurve(const Handle(Geom_Curve)& curve, double f, double l,
                              Handle(Geom_Curve)* fitted, double* fittedFirst, double* fittedLast,
                              int* approximated, int* fullCircle) const {
  if (fitted) fitted->Nullify();
  if (fittedFirst) *fittedFirst = 0;
  if (fittedLast) *fittedLast = 0;
  if (approximated) *approximated = 0;
  if (fullCircle) *fullCircle = 0;
  if (curve.IsNull()) return -1000;
  auto isFull = [&](const Handle(Geom_Curve)& c, double a, double b) {
    Handle(Geom_Circle) circ = AsCircle(c);
    if (circ.IsNull()) return 0;
    return Guard(0, [&] {
      return RealEqual(4, GetCurveLength(c, a, b), 2 * kPi * circ->Radius()) ? 1 : 0;
    });
  };
  auto fill = [&](const Handle(Geom_Curve)& c, double a, double b, int approx, int code) {
    if (fitted) *fitted = c;
    if (fittedFirst) *fittedFirst = a;
    if (fittedLast) *fittedLast = b;
    if (approximated) *approximated = approx;
    if (fullCircle) *fullCircle = code == 2 ? isFull(c, a, b) : 0;
    return code;
  };
  if (curve->IsKind(STANDARD_TYPE(Geom_Line))) return fill(curve, f, l, 0, 1);
  if (curve->IsKind(STANDARD_TYPE(Geom_Circle))) return fill(curve, f, l, 0, 2);
  CurveArcResult r;
  if (curve->IsKind(STANDARD_TYPE(Geom_BSplineCurve))) {
    gp_Dir axis(1, 0, 0);
    int code = GetBSplineArc(curve, axis, r, &f, &l, false, true, 0.001);
    if ((code == 1 || code == 2) && !r.curve.IsNull()) return fill(r.curve, r.first, r.last, 1, code);
  }
  gp_Dir normal(1, 0, 0);
  int code = GetCurveArc(curve, normal, r, &f, &l, false, 0.001);
  if ((code == 1 || code == 2) && !r.curve.IsNull()) return fill(r.curve, r.first, r.last, 1, code);
  // The outputs are still in their cleared state here. That includes a code of 1 or 2 whose fit
  // brought no curve, a case that CompareCurveInfos catches with -12 and -22.
  return code;
}

EdgeCurveInfo COCCGeom3D::GetEdgeCurveInfo(const TopoDS_Edge& edge) const {
  EdgeCurveInfo info;
  if (edge.IsNull()) return info;
  Guard(0, [&] {
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
    if (c.IsNull()) return 0;
    info.curve = c;
    info.first = f;
    info.last = l;
    info.kind = ClassifyCurve(c, f, l, &info.fittedCurve, &info.fittedFirst, &info.fittedLast,
                              &info.approximated, &info.fullCircle);
    return 0;
  });
  return info;
}

// Returns the code of ClassifyCurve. An exact line or circle is handed back as the same edge; a
// fitted one is rebuilt with new vertices, not shared with its neighbours. The output edge stays
// null when the rebuild fails, so a code of 1 or 2 alone does not promise an edge.
int COCCGeom3D::SimplifyEdgeCurve(const TopoDS_Edge& edge, TopoDS_Edge* out,
                                  int* approximatedOut) const {
  if (out) out->Nullify();
  if (approximatedOut) *approximatedOut = 0;
  if (edge.IsNull()) return -1000;
  return Guard(-1000, [&]() -> int {
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
    if (c.IsNull()) return -1000;
    Handle(Geom_Curve) fc;
    double ff, fl;
    int approx = 0, full = 0;
    int code = ClassifyCurve(c, f, l, &fc, &ff, &fl, &approx, &full);
    if ((code == 1 || code == 2) && out) {
      if (!approx) {
        *out = edge;
      } else {
        detail::GuardVoid([&] {
          gp_Pnt p1 = fc->Value(ff), p2 = fc->Value(fl);
          if (code == 1) {
            BRepBuilderAPI_MakeEdge me(p1, p2);
            if (me.IsDone()) *out = me.Edge();
          } else if (full) {
            Handle(Geom_Circle) circ = AsCircle(fc);
            GC_MakeCircle mc(circ->Circ());
            if (mc.IsDone()) {
              BRepBuilderAPI_MakeEdge me(mc.Value());
              if (me.IsDone()) *out = me.Edge();
            }
          } else {
            Handle(Geom_TrimmedCurve) arc = MakeArcOrSegment(p1, fc->Value((ff + fl) / 2), p2);
            if (!arc.IsNull()) {
              BRepBuilderAPI_MakeEdge me(arc);
              if (me.IsDone()) *out = me.Edge();
            }
          }
        });
      }
    }
    if (approximatedOut) *approximatedOut = approx;
    return code;
  });
}

// When info1 is given, edge1 is not looked at and may be null. Codes -100 and -101 concern the
// first edge, -200 and -201 the second; -100 is also the Guard's fallback value.
int COCCGeom3D::CompareEdgeCurves(const EdgeCurveInfo* info1, const TopoDS_Edge& edge1,
                                  const TopoDS_Edge& edge2) const {
  auto hasCurve = [](const TopoDS_Edge& e) {
    double f, l;
    return !BRep_Tool::Curve(e, f, l).IsNull();
  };
  return Guard(-100, [&] {
    EdgeCurveInfo a;
    if (info1) {
      a = *info1;
    } else {
      if (edge1.IsNull()) return -100;
      if (!hasCurve(edge1)) return -101;
      a = GetEdgeCurveInfo(edge1);
    }
    if (edge2.IsNull()) return -200;
    if (!hasCurve(edge2)) return -201;
    return CompareCurveInfos(a, GetEdgeCurveInfo(edge2));
  });
}

// Gives 0 when both cover the same stretch, 1 when B lies within A and 2 when A lies within B. -10
// to -12 and -20 to -22 tell which side lacks a usable fit, -3 that a line met an arc; otherwise
// lines give -1 and arcs -2.
int COCCGeom3D::CompareCurveInfos(const EdgeCurveInfo& A, const EdgeCurveInfo& B) const {
  if (A.kind != 1 && A.kind != 2) return -10;
  if (A.curve.IsNull()) return -11;
  if (A.fittedCurve.IsNull()) return -12;
  if (B.kind != 1 && B.kind != 2) return -20;
  if (B.curve.IsNull()) return -21;
  if (B.fittedCurve.IsNull()) return -22;
  if (A.kind != B.kind) return -3;
  return Guard(-2, [&] {
    // a and b say that A's ends lie on B, c and d that B's ends lie on A. Lines from 0 to 10 and
    // from 2 to 5 give 1; 0 to 10 against 5 to 15 overlap in part and give the fallback code.
    auto verdict = [](bool a, bool b, bool c, bool d, int otherwise) {
      if (a && b && c && d) return 0;
      if (c && d) return 1;
      if (a && b) return 2;
      return otherwise;
    };
    gp_Pnt P1 = A.fittedCurve->Value(A.fittedFirst), P2 = A.fittedCurve->Value(A.fittedLast);
    gp_Pnt P3 = B.fittedCurve->Value(B.fittedFirst), P4 = B.fittedCurve->Value(B.fittedLast);
    if (A.kind == 1) {
      return verdict(IsPointOnSegment(P1, P3, P4, 0.001), IsPointOnSegment(P2, P3, P4, 0.001),
                     IsPointOnSegment(P3, P1, P2, 0.001), IsPointOnSegment(P4, P1, P2, 0.001), -1);
    }
    Handle(Geom_Circle) ca = AsCircle(A.fittedCurve), cb = AsCircle(B.fittedCurve);
    if (ca.IsNull() || cb.IsNull()) return -2;
    if (!RealEqual(4, ca->Radius(), cb->Radius()) || RealEqual(4, ca->Radius(), 0.0001) ||
        ca->Location().Distance(cb->Location()) > 0.001 ||
        !ca->Axis().Direction().IsParallel(cb->Axis().Direction(), 0.001))
      return -2;
    if (A.fullCircle && B.fullCircle) return 0;
    if (A.fullCircle) return 1;
    if (B.fullCircle) return 2;
    // Arcs as angular intervals about A's axis, measured from A's start, so that arcs across
    // the seam of the angle compare like any others.
    const gp_Pnt C = ca->Location();
    const gp_Dir Z = ca->Axis().Direction();
    const double tol = 0.001;
    const double sweepA = std::fabs(A.fittedLast - A.fittedFirst);
    const double sweepB = std::fabs(B.fittedLast - B.fittedFirst);
    const bool sameSense = cb->Axis().Direction().Dot(Z) > 0;
    // B runs counter-clockwise about Z from its start when its axis agrees with Z, else from its end.
    gp_Vec v1(C, P1), vb(C, sameSense ? P3 : P4);
    double startB = WrapTwoPi(v1.AngleWithRef(vb, gp_Vec(Z)));
    // Equal starts can come out a hair below a full turn; left so, B would seem to begin almost 2
    // pi after A and fail the test.
    if (startB > 2 * kPi - tol) startB = 0;
    double startA = startB > tol ? 2 * kPi - startB : 0;  // A's start seen from B's start
    // With A sweeping pi and B starting at pi/2 for pi/4, B ends at 2.356, within A's 3.142. Seen
    // from B, A starts at 4.712 and ends far beyond B's 0.785, so the verdict is 1.
    const bool bInA = startB + sweepB <= sweepA + tol;
    const bool aInB = startA + sweepA <= sweepB + tol;
    return verdict(aInB, aInB, bInA, bInA, -2);
  });
}
