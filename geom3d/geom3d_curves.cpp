// Projections on curves, curve contacts and intersections, edge trimming on copies.
#include "geom3d/geom3d_internal.h"
#include "geom3d/occ_geom3d.h"
#include "platform/reals.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <TopoDS.hxx>

#include <cmath>

using namespace geom3d;
using geom3d::detail::Guard;

// Projects points on curves, finds where curves meet, and shortens edges at those meeting points.
// IntersectCurves yields matching parameter lists for two curves, SelectTrimIntersection picks
// from one list the crossing and the end to cut, and the two trimming methods for pairs and
// neighbours turn that choice into new edges through RangedCopy. TrimConsecutiveEdges takes its
// own route, with bounded extrema first and GetCurveSegmentsContact as a second try. Input edges
// keep their ranges, because trimming is done on copies. Much of the work runs under a guard that
// turns a raised exception into a fallback result.
bool COCCGeom3D::ProjectPointOnCurve(double& t, const Handle(Geom_Curve)& curve, const gp_Pnt& p,
                                     gp_Pnt& q, double* distance, int decimals, double t1,
                                     double t2) const {
  // The parameter -1 can also be a valid one, so callers must rely on the returned bool. The point
  // q is not touched on failure.
  t = -1;
  if (distance) *distance = -1;
  if (curve.IsNull() || IsUndefinedPoint(p) || RealEqual(4, t1, t2)) return false;
  if (t1 > t2) std::swap(t1, t2);
  return Guard(false, [&] {
    GeomAPI_ProjectPointOnCurve proj(p, curve, t1, t2);
    if (proj.NbPoints() > 0) {
      double u = proj.LowerDistanceParameter();
      // Snapped before the curve is evaluated, so that the returned parameter and point belong
      // together.
      SnapValue(u, 0);
      gp_Pnt qq = curve->Value(u);
      double dist = p.Distance(qq);
      SnapValue(dist, 0);
      t = u;
      q = qq;
      if (distance) *distance = dist;
      return true;
    }
    // A point just past an end has no perpendicular foot inside the range. With decimals above 0
    // an end that practically coincides with the point is accepted: on a line ranged 0..10, a
    // point 0.0003 beyond the end gives t=10 at 3 decimals.
    if (decimals <= 0) return false;
    for (double te : {t1, t2}) {
      gp_Pnt qe = curve->Value(te);
      double dist = p.Distance(qe);
      if (RealEqual(decimals, dist, 0)) {
        SnapValue(dist, 0);
        t = te;
        q = qe;
        if (distance) *distance = dist;
        return true;
      }
    }
    return false;
  });
}

// Only a perpendicular foot inside the edge's range counts; unlike ProjectPointOnCurve, there is
// no fallback to the ends.
bool COCCGeom3D::ProjectPointOnEdge(const gp_Pnt& p, double* distance, const TopoDS_Edge& edge) const {
  if (distance) *distance = -1;
  if (IsUndefinedPoint(p) || edge.IsNull()) return false;
  return Guard(false, [&] {
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
    if (c.IsNull() || RealEqual(4, f, l)) return false;
    GeomAPI_ProjectPointOnCurve proj(p, c, f, l);
    if (proj.NbPoints() < 1) return false;
    double d = p.Distance(proj.NearestPoint());
    SnapValue(d, 0);
    if (distance) *distance = d;
    return true;
  });
}

// Looks for contacts that involve at least one segment end: end against end first, then each end
// projected on the other curve. Segments that cross only in their interiors are not found. The
// count covers the contact points, while t1 and t2 describe a single pair.
bool COCCGeom3D::GetCurveSegmentsContact(double& t2, int& count, const Handle(Geom_Curve)& c1,
                                         const Handle(Geom_Curve)& c2, double& t1, double a,
                                         double b, double c, double d) const {
  t1 = t2 = 0;
  count = 0;
  if (c1.IsNull() || c2.IsNull()) return false;
  return Guard(false, [&] {
    std::vector<gp_Pnt> L;
    double m = 10000000.0;
    double pair1 = 0, pair2 = 0;
    gp_Pnt A1 = c1->Value(a), B1 = c1->Value(b), A2 = c2->Value(c), B2 = c2->Value(d);
    for (int end = 0; end < 2; ++end) {
      const gp_Pnt& P = end == 0 ? A1 : B1;
      double u = end == 0 ? a : b;
      bool metA = RealEqual(3, P.Distance(A2), 0), metB = RealEqual(3, P.Distance(B2), 0);
      if (metA || metB) {
        // With the smallest distance already 0, no later projection can replace this pair. If both
        // ends of c1 meet c2, the second one sets it.
        m = 0;
        L.push_back(P);
        pair1 = u;
        pair2 = metA ? c : d;
      }
    }
    // Collects distinct contact points within tolerance and separately tracks the closest pair of
    // parameters, one on each curve.
    auto consider = [&](const gp_Pnt& pt, double onC1, double onC2, double dist) {
      if (RealEqual(3, dist, 0)) {
        bool dup = false;
        for (const gp_Pnt& x : L)
          if (x.Distance(pt) <= 0.001) dup = true;
        if (!dup) L.push_back(pt);
      }
      if (RealLess(3, dist, m)) {
        m = dist;
        pair1 = onC1;
        pair2 = onC2;
      }
    };
    double u, dist;
    gp_Pnt q;
    if (ProjectPointOnCurve(u, c1, A2, q, &dist, 3, a, b)) consider(q, u, c, dist);
    if (ProjectPointOnCurve(u, c1, B2, q, &dist, 3, a, b)) consider(q, u, d, dist);
    // The roles are swapped here: u now belongs to c2, so it is passed as the second parameter.
    if (ProjectPointOnCurve(u, c2, A1, q, &dist, 3, c, d)) consider(q, a, u, dist);
    if (ProjectPointOnCurve(u, c2, B1, q, &dist, 3, c, d)) consider(q, b, u, dist);
    count = static_cast<int>(L.size());
    if (count == 0) return false;
    t1 = pair1;
    t2 = pair2;
    return true;
  });
}

// Samples 8 points and compares the normals of successive chord pairs. Neighbouring triples share
// two points, so parallel normals mean that the samples lie in one plane. A straight curve gives
// no normal and therefore a null plane. The result is both returned and stored in plane.
Handle(Geom_Plane) COCCGeom3D::GetCurvePlane(const double* first, Handle(Geom_Plane)& plane,
                                             const Handle(Geom_Curve)& curve,
                                             const double* last) const {
  plane.Nullify();
  if (curve.IsNull()) return plane;
  plane = Guard(Handle(Geom_Plane)(), [&]() -> Handle(Geom_Plane) {
    double f = first ? *first : curve->FirstParameter();
    double l = last ? *last : curve->LastParameter();
    // Seven equal steps reach both ends: a range of 0..7 is sampled at 0, 1, 2 and so on up to 7.
    double step = (l - f) / 7;
    gp_Pnt p[8];
    for (int i = 0; i < 8; ++i) p[i] = curve->Value(f + i * step);
    gp_Vec N(0, 0, 0);
    bool haveN = false;
    for (int i = 2; i < 8; ++i) {
      gp_Vec prod;
      // Straight stretches and coinciding samples define no normal, so they are skipped instead of
      // failing the curve.
      if (!CrossVectors(gp_Vec(p[i - 2], p[i - 1]), gp_Vec(p[i - 1], p[i]), 0.001, prod)) continue;
      if (!haveN) {
        N = prod;
        // The first usable normal is the reference. Later ones may point the opposite way, as they
        // do when an S-shaped curve changes its bend.
        haveN = true;
      } else if (!gp_Dir(prod).IsParallel(gp_Dir(N), 0.001)) {
        return nullptr;
      }
    }
    if (RealEqual(4, N.Magnitude(), 0)) return nullptr;
    gp_Dir n(N);
    SnapDirComponents(n, 0);
    return new Geom_Plane(p[6], n);
  });
  return plane;
}

// ---- Curve intersections

namespace {
// u inside [f, l] at 6 decimals, or, for a periodic curve, its value brought into the period.
bool InRange(const Handle(Geom_Curve)& c, double u, double f, double l) {
  if (RealGreaterOrEqual(6, u, f) && RealLessOrEqual(6, u, l)) return true;
  if (!c->IsPeriodic()) return false;
  double cf = c->FirstParameter(), cl = c->LastParameter();
  double v = ElCLib::InPeriod(u, cf, cl);
  // The seam is one point with two parameters, so the other one is tried here; the period shift
  // below brings back the first.
  if (RealEqual(4, v, cl))
    v = cf;
  else if (RealEqual(4, v, cf))
    v = cl;
  if (RealGreaterOrEqual(6, v, f) && RealLessOrEqual(6, v, l)) return true;
  // A range that runs across the seam ends beyond the period: look one period on.
  const double period = c->Period();
  // For a circle with range 6..7, which passes the seam at about 6.283, u=0.5 fails as it stands,
  // but 0.5 + 6.283 = 6.783 lies inside.
  for (double w : {v + period, v - period})
    if (RealGreaterOrEqual(6, w, f) && RealLessOrEqual(6, w, l)) return true;
  return false;
}

// On a periodic curve the first and last parameters name the same point, so they count as equal.
bool SameParam(const Handle(Geom_Curve)& c, double s, double u) {
  if (RealEqual(4, s, u)) return true;
  if (!c->IsPeriodic()) return false;
  double cf = c->FirstParameter(), cl = c->LastParameter();
  return (RealEqual(4, s, cl) && RealEqual(4, u, cf)) || (RealEqual(4, s, cf) && RealEqual(4, u, cl));
}
}  // namespace

// Fills v1 and v2 in step: entry k of each is the same crossing seen on its own curve. Callers
// rely on this to carry an index from one list to the other. Null curves return 0 before the lists
// are cleared.
int COCCGeom3D::IntersectCurves(const Handle(Geom_Curve)& c1, const Handle(Geom_Curve)& c2,
                                double f1, double l1, double f2, double l2,
                                std::vector<double>& v1, std::vector<double>& v2) const {
  if (c1.IsNull() || c2.IsNull()) return 0;
  return Guard(0, [&] {
    // Moves the start of the range into the base period and the end after it. The end may then
    // exceed the period, which InRange allows for. Only the local copies of the limits change.
    if (c1->IsPeriodic())
      ElCLib::AdjustPeriodic(c1->FirstParameter(), c1->LastParameter(), 0.001, f1, l1);
    if (c2->IsPeriodic())
      ElCLib::AdjustPeriodic(c2->FirstParameter(), c2->LastParameter(), 0.001, f2, l2);
    v1.clear();
    v2.clear();
    // The extrema are computed on the whole curves, so the ranges have to be applied to each
    // solution afterwards.
    GeomAPI_ExtremaCurveCurve ext(c1, c2);
    const int n = ext.NbExtrema();
    for (int i = 1; i <= n; ++i) {
      if (!RealEqual(4, ext.Distance(i), 0)) continue;
      double u1, u2;
      ext.Parameters(i, u1, u2);
      if (!InRange(c1, u1, f1, l1) || !InRange(c2, u2, f2, l2)) continue;
      bool dup = false;
      // Both parameters must match. A point that one curve passes twice is thus kept once for each
      // passage.
      for (size_t k = 0; k < v1.size() && !dup; ++k)
        dup = SameParam(c1, v1[k], u1) && SameParam(c2, v2[k], u2);
      if (dup) continue;
      v1.push_back(u1);
      v2.push_back(u2);
    }
    return static_cast<int>(v1.size());
  });
}

// Returns the number of parameters, 0 when there is nothing to choose from, or the negated number
// when the cut would leave practically nothing. The index refers to params, so a caller can look
// up the matching parameter on the other curve.
int COCCGeom3D::SelectTrimIntersection(const Handle(Geom_Curve)& curve, double f, double l,
                                       const std::vector<double>& params,
                                       const TopoDS_Edge& neighbour, int& index, double& newFirst,
                                       double& newLast, gp_Pnt* chosen, gp_Pnt* startPoint,
                                       gp_Pnt* endPoint, gp_Pnt* removedEnd,
                                       gp_Pnt* keptEnd) const {
  index = -1;
  newFirst = newLast = -1.0;
  if (curve.IsNull() || params.empty()) return 0;
  return Guard(0, [&] {
    gp_Pnt pf = curve->Value(f), pl = curve->Value(l);
    double bestS = 1e9, bestE = 1e9;
    int iS = -1, iE = -1;
    gp_Pnt qS, qE;
    for (size_t k = 0; k < params.size(); ++k) {
      gp_Pnt q = curve->Value(params[k]);
      // The less-or-equal test lets the later of two equally near crossings win.
      if (RealLessOrEqual(4, q.Distance(pf), bestS)) {
        bestS = q.Distance(pf);
        iS = static_cast<int>(k);
        qS = q;
      }
      if (RealLessOrEqual(4, q.Distance(pl), bestE)) {
        bestE = q.Distance(pl);
        iE = static_cast<int>(k);
        qE = q;
      }
    }
    bool cutEnd;
    if (!neighbour.IsNull()) {
      double nf, nl;
      Handle(Geom_Curve) nc = BRep_Tool::Curve(neighbour, nf, nl);
      if (nc.IsNull()) {
        cutEnd = RealLessOrEqual(4, bestE, bestS);
      } else {
        gp_Pnt e0 = nc->Value(nf), e1 = nc->Value(nl);
        // If the end of the curve touches the neighbour within 0.01, that end must stay and the
        // start is cut; otherwise the end is cut.
        cutEnd = pl.Distance(e0) > 0.01 && pl.Distance(e1) > 0.01;
      }
    } else {
      cutEnd = RealLessOrEqual(4, bestE, bestS);
    }
    gp_Pnt ch, removed, kept;
    if (cutEnd) {
      newFirst = f;
      newLast = params[iE];
      removed = pl;
      kept = pf;
      ch = qE;
      index = iE;
    } else {
      newFirst = params[iS];
      newLast = l;
      removed = pf;
      kept = pl;
      ch = qS;
      index = iS;
    }
    int result = static_cast<int>(params.size());
    // The chosen crossing sits on the end that should stay, so the remaining edge would have
    // almost no length. The sign tells the caller not to trim.
    if (!neighbour.IsNull() && ch.Distance(kept) <= 0.01) result = -result;
    if (chosen) *chosen = ch;
    if (startPoint) *startPoint = pf;
    if (endPoint) *endPoint = pl;
    if (removedEnd) *removedEnd = removed;
    if (keptEnd) *keptEnd = kept;
    return result;
  });
}

// An empty copy keeps the geometry but has no vertices. The full copy duplicates the geometry too
// and leaves out any mesh.
TopoDS_Edge COCCGeom3D::CopyEdge(const TopoDS_Edge& edge, bool emptyCopy) {
  if (edge.IsNull()) return TopoDS_Edge();
  return Guard(TopoDS_Edge(), [&] {
    if (emptyCopy) return TopoDS::Edge(edge.EmptyCopied());
    BRepBuilderAPI_Copy copy(edge, Standard_True, Standard_False);
    const TopoDS_Shape& s = copy.Shape();
    if (s.IsNull() || s.ShapeType() != TopAbs_EDGE) return TopoDS_Edge();
    return TopoDS::Edge(s);
  });
}

namespace geom3d::detail {
// A copy of `e` ranged to [f, l]; the original keeps its range.
// Built on a copy of the curve, so that its vertices match the new range.
TopoDS_Edge RangedCopy(const TopoDS_Edge& e, double f, double l) {
  double cf, cl;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(e, cf, cl);
  if (!curve.IsNull()) {
    Handle(Geom_Curve) own = Handle(Geom_Curve)::DownCast(curve->Copy());
    BRepBuilderAPI_MakeEdge me(own, f, l);
    if (me.IsDone()) {
      TopoDS_Edge out = me.Edge();
      // MakeEdge knows nothing of the source edge, so its orientation has to be carried over. The
      // new edge is built from the 3D curve alone and has no curves on faces.
      out.Orientation(e.Orientation());
      return out;
    }
  }
  TopoDS_Edge c = COCCGeom3D::CopyEdge(e);
  if (c.IsNull()) return c;
  // Reached when the edge has no 3D curve or no edge could be built from it. Only the range
  // changes here; the copied vertices stay where they were.
  BRep_Builder().Range(c, f, l);
  return c;
}

// Moves a placed instance that shares the underlying edge with the original; no geometry is
// copied.
TopoDS_Edge Translated(const TopoDS_Edge& e, const gp_Pnt& from, const gp_Pnt& to) {
  gp_Trsf t;
  t.SetTranslation(from, to);
  return TopoDS::Edge(e.Moved(TopLoc_Location(t)));
}

}  // namespace geom3d::detail

using geom3d::detail::RangedCopy;

namespace {
// Tells whether a cut at p would remove a noticeable piece from either side; within 0.01 of an end
// there is nothing to trim.
bool InsideEdge(const Handle(Geom_Curve)& c, double f, double l, const gp_Pnt& p) {
  return p.Distance(c->Value(f)) > 0.01 && p.Distance(c->Value(l)) > 0.01;
}
}  // namespace

// A positive result adds 1 for a and 2 for b. An output may still be null then, when its crossing
// already lies at an end, so test each one before use. Zero means no crossing, -1000 a null edge
// and -2000 a missing curve or a raised exception.
int COCCGeom3D::TrimEdgePairAtIntersection(const TopoDS_Edge& a, const TopoDS_Edge& b,
                                           TopoDS_Edge& aOut, TopoDS_Edge& bOut,
                                           const TopoDS_Edge& neighbourA,
                                           const TopoDS_Edge& neighbourB) const {
  aOut.Nullify();
  bOut.Nullify();
  if (a.IsNull() || b.IsNull()) return -1000;
  return Guard(-2000, [&] {
    double fa, la, fb, lb;
    Handle(Geom_Curve) ca = BRep_Tool::Curve(a, fa, la), cb = BRep_Tool::Curve(b, fb, lb);
    if (ca.IsNull() || cb.IsNull()) return -2000;
    std::vector<double> va, vb;
    if (IntersectCurves(ca, cb, fa, la, fb, lb, va, vb) <= 0) return 0;
    int ia, ib;
    double nfa, nla, nfb, nlb;
    gp_Pnt chA, chB;
    // Each edge chooses separately, so with several crossings the two may be cut at different
    // ones.
    int ra = SelectTrimIntersection(ca, fa, la, va, neighbourA, ia, nfa, nla, &chA);
    int rb = SelectTrimIntersection(cb, fb, lb, vb, neighbourB, ib, nfb, nlb, &chB);
    if (ra == 0 && rb == 0) return 0;
    if (ra < 0 && rb < 0) return -3;
    // The code names the edge that cannot be cut and carries the other's count: with rb=2 the
    // result is -12, and in the opposite case ra=1 gives -21.
    if (ra < 0) return -rb - 10;
    if (rb < 0) return -ra - 20;
    int result = 0;
    if (ra > 0) {
      result = 1;
      if (InsideEdge(ca, fa, la, chA)) aOut = RangedCopy(a, nfa, nla);
    }
    if (rb > 0) {
      result += 2;
      if (InsideEdge(cb, fb, lb, chB)) bOut = RangedCopy(b, nfb, nlb);
    }
    return result;
  });
}

// Cuts p and n where they cross m, then limits m to the part between the crossings. Either
// neighbour may be null, but not both. Result codes are built as in TrimEdgePairAtIntersection,
// with p in the place of a and n in that of b. Once trimming is reached mOut receives a copy even
// if m keeps its range, whereas pOut and nOut stay null when uncut.
int COCCGeom3D::TrimEdgeBetweenNeighbours(const TopoDS_Edge& m, const TopoDS_Edge& p,
                                          const TopoDS_Edge& n, TopoDS_Edge& mOut,
                                          TopoDS_Edge& pOut, TopoDS_Edge& nOut,
                                          const TopoDS_Edge& np, const TopoDS_Edge& nn) const {
  mOut.Nullify();
  pOut.Nullify();
  nOut.Nullify();
  if (m.IsNull()) return -1000;
  if (p.IsNull() && n.IsNull()) return -2000;
  return Guard(-3000, [&] {
    double fm, lm;
    Handle(Geom_Curve) cm = BRep_Tool::Curve(m, fm, lm);
    if (cm.IsNull()) return -3000;
    double fp = 0, lp = 0, fn = 0, ln = 0;
    Handle(Geom_Curve) cp, cn;
    if (!p.IsNull()) cp = BRep_Tool::Curve(p, fp, lp);
    if (!n.IsNull()) cn = BRep_Tool::Curve(n, fn, ln);
    std::vector<double> vm1, vp, vm2, vn;
    int countP = cp.IsNull() ? 0 : IntersectCurves(cm, cp, fm, lm, fp, lp, vm1, vp);
    int countN = cn.IsNull() ? 0 : IntersectCurves(cm, cn, fm, lm, fn, ln, vm2, vn);
    if (countP < 1 && countN < 1) return 0;
    int iP = 0, iN = 0, rP = 0, rN = 0;
    double nfp = 0, nlp = 0, nfn = 0, nln = 0;
    gp_Pnt chP, chN;
    if (!cp.IsNull()) rP = SelectTrimIntersection(cp, fp, lp, vp, np, iP, nfp, nlp, &chP);
    if (!cn.IsNull()) rN = SelectTrimIntersection(cn, fn, ln, vn, nn, iN, nfn, nln, &chN);
    if (rP == 0 && rN == 0) return 0;
    if (rP < 0) return rN < 0 ? -3 : -rN - 10;
    if (rN < 0) return -rP - 20;
    int result = 0;
    gp_Pnt a0 = cm->Value(fm), a1 = cm->Value(lm);
    bool inP = false, inN = false;
    double tP = 0, tN = 0, dPs = 0, dPe = 0, dNs = 0, dNe = 0;
    if (rP > 0) {
      result = 1;
      if (InsideEdge(cp, fp, lp, chP)) pOut = RangedCopy(p, nfp, nlp);
      if (iP >= 0) {
        // The index was chosen on p, and the two lists run in step, so it also gives the parameter
        // of that crossing on m.
        tP = vm1[iP];
        gp_Pnt x = cm->Value(tP);
        inP = x.Distance(a0) > 0.01 && x.Distance(a1) > 0.01;
        dPs = std::fabs(fm - tP);
        dPe = std::fabs(lm - tP);
      }
    }
    if (rN > 0) {
      result += 2;
      if (InsideEdge(cn, fn, ln, chN)) nOut = RangedCopy(n, nfn, nln);
      if (iN >= 0) {
        tN = vm2[iN];
        gp_Pnt x = cm->Value(tN);
        inN = x.Distance(a0) > 0.01 && x.Distance(a1) > 0.01;
        dNs = std::fabs(fm - tN);
        dNe = std::fabs(lm - tN);
      }
    }
    double nf = fm, nl = lm;
    if (inP && inN) {
      // Orders the two crossings along the range, whichever neighbour they came from: tP=7 and
      // tN=3 on 0..10 keep 3..7.
      nf = lm > fm ? std::min(tP, tN) : std::max(tP, tN);
      nl = lm > fm ? std::max(tP, tN) : std::min(tP, tN);
    } else if (inP) {
      // With one inner crossing the shorter piece, measured in parameter, is dropped: on 0..10
      // with tP=2 the range becomes 2..10. A tie cuts the end.
      if (RealLess(4, dPs, dPe)) nf = tP; else nl = tP;
    } else if (inN) {
      if (RealLess(4, dNs, dNe)) nf = tN; else nl = tN;
    }
    mOut = (inP || inN) ? RangedCopy(m, nf, nl) : CopyEdge(m);
    return result;
  });
}

// Treats the pairs 1-2, 2-3 and so on in order, without joining the last edge to the first. Do not
// pass the same sequence for out and edges, since out is cleared before edges is read.
void COCCGeom3D::TrimConsecutiveEdges(TopTools_SequenceOfShape& out,
                                      const TopTools_SequenceOfShape& edges) const {
  out.Clear();
  const int n = edges.Length();
  if (n < 1) return;
  TopTools_SequenceOfShape w = edges;
  detail::GuardVoid([&] {
    for (int k = 1; k <= n - 1; ++k) {
      if (w(k).IsNull() || w(k + 1).IsNull() || w(k).ShapeType() != TopAbs_EDGE ||
          w(k + 1).ShapeType() != TopAbs_EDGE)
        continue;
      // Read from the working sequence, so an edge already trimmed against its predecessor enters
      // this pair with its new range.
      TopoDS_Edge e1 = TopoDS::Edge(w(k)), e2 = TopoDS::Edge(w(k + 1));
      double f1, l1, f2, l2;
      Handle(Geom_Curve) c1 = BRep_Tool::Curve(e1, f1, l1), c2 = BRep_Tool::Curve(e2, f2, l2);
      if (c1.IsNull() || c2.IsNull()) continue;
      double u1 = 0, u2 = 0;
      bool found = false;
      GeomAPI_ExtremaCurveCurve ext;
      ext.Init(c1, c2, f1, l1, f2, l2);
      // Truncation accepts distances below about 0.00099: 0.0005 gives 0.51, which becomes 0,
      // while 0.001 gives 1.01 and is refused.
      if (ext.NbExtrema() > 0 && platform::TruncToInt32(1000 * ext.LowerDistance() + 0.01) == 0) {
        gp_Pnt a, b;
        ext.NearestPoints(a, b);
        if (a.Distance(b) <= 0.001) {
          ext.LowerDistanceParameters(u1, u2);
          found = true;
        }
      }
      if (!found) {
        int cnt;
        // Edges that meet at their ends may have no extremum inside their ranges, so the ends are
        // tested directly. Note that u2 is passed before u1.
        found = GetCurveSegmentsContact(u2, cnt, c1, c2, u1, f1, l1, f2, l2);
      }
      if (!found) continue;
      SnapValue(u1, 0);
      SnapValue(u2, 0);
      gp_Pnt t1 = c1->Value(u1), t2 = c2->Value(u2);
      double nf1 = f1, nl1 = l1, nf2 = f2, nl2 = l2;
      if (t1.Distance(c1->Value(l1)) > t1.Distance(c1->Value(f1))) nf1 = u1; else nl1 = u1;
      if (t2.Distance(c2->Value(l2)) > t2.Distance(c2->Value(f2))) nf2 = u2; else nl2 = u2;
      // Trimmed copies: the caller's edges (often edges of a solid) keep their ranges.
      if (!RealEqual(4, nf1, f1) || !RealEqual(4, nl1, l1)) w(k) = RangedCopy(e1, nf1, nl1);
      if (!RealEqual(4, nf2, f2) || !RealEqual(4, nl2, l2)) w(k + 1) = RangedCopy(e2, nf2, nl2);
    }
  });
  // Assigned outside the guard, so if a pair raises, the trims made before it are kept and the
  // remaining edges pass through as they were.
  out = w;
}

// The four values in ranges are the first and last parameter of c1, then those of c2; a null
// pointer searches the whole curves. Returns -1 for a null curve, otherwise the number of points
// added by this call, not the length of the sequence.
int COCCGeom3D::GetCurveIntersectionPoints(const Handle(Geom_Curve)& c1,
                                           const Handle(Geom_Curve)& c2, const double* ranges,
                                           TColgp_SequenceOfPnt& points, bool clear) const {
  if (clear) points.Clear();
  if (c1.IsNull() || c2.IsNull()) return -1;
  return Guard(0, [&] {
    GeomAPI_ExtremaCurveCurve ext;
    if (ranges)
      ext.Init(c1, c2, ranges[0], ranges[1], ranges[2], ranges[3]);
    else
      ext.Init(c1, c2);
    int added = 0;
    for (int i = 1; i <= ext.NbExtrema(); ++i) {
      gp_Pnt p1, p2;
      ext.Points(i, p1, p2);
      // Extrema also include places where the curves merely come close, so only those with zero
      // distance at 4 decimals count. The point stored is the one on c1.
      if (RealEqual(4, p1.Distance(p2), 0)) {
        points.Append(p1);
        ++added;
      }
    }
    return added;
  });
}
