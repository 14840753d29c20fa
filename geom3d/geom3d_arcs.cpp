// Circle through three points and the line/arc recognition of curves and point sequences.
#include "geom3d/geom3d_internal.h"
#include "geom3d/occ_geom3d.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_Parabola.hxx>
#include <ShapeAnalysis_Curve.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <cmath>

using namespace geom3d;
using geom3d::detail::Guard;

// Decides whether three points, a curve or a point sequence form a straight line or a circular
// arc, and returns the line or circle with its parameter range. The curve and sequence methods
// sample points, let ScanTriples judge consecutive triples, average the radii in MeanRadius, and
// then build a line with MakeLineResult or a circle with BuildCircle. The circle's centre comes
// first from FitArcThroughPoints and otherwise from the chord. Codes 1 and 2 mean line and arc;
// with other codes the three recognising methods leave the result's curve null.
int COCCGeom3D::FitArcThroughPoints(const gp_Pnt& p1, const gp_Pnt& p2, const gp_Pnt& p3,
                                    ArcFitData& out, gp_Pnt checkPoint) const {
  const int d = RECOG_PREC;
  out.point1 = p1;
  out.point2 = p2;
  out.point3 = p3;
  out.checkPoint = checkPoint;
  // The centre and arcAxis are not reset, so after an early return they still hold what the caller
  // had there.
  out.radius = out.sweepAngle = out.chordLength = out.segmentArea = 0;
  out.fitted = out.normalFound = out.pointsCoincide = out.collinear = 0;

  const double d13 = p1.Distance(p3), d12 = p1.Distance(p2);
  if (d13 <= RECOG_TOL && d12 <= RECOG_TOL) {
    out.pointsCoincide = 1;
    return 0;
  }
  double R = 0, sweep = 0;
  gp_Pnt centre;
  gp_Dir normal;
  bool haveNormal = false;
  // One coinciding pair is read as a full circle whose diameter runs from p1 to the other point.
  // These points lie on one line, so the normal needs checkPoint off that diameter.
  if (d13 <= RECOG_TOL || d12 <= RECOG_TOL) {
    const gp_Pnt& other = d13 <= RECOG_TOL ? p2 : p3;
    R = (d13 <= RECOG_TOL ? d12 : d13) / 2;
    centre = PointAtRatio(p1, other, 0.5);
    sweep = 2 * kPi;
    haveNormal = GetNormalDir(gp_Vec(centre, p3), gp_Vec(centre, checkPoint), 0.001, normal);
  } else {
    const double d23 = p2.Distance(p3);
    // Holds only when p2 lies between p1 and p3. If p2 is on the line but outside them, the zero
    // area below ends the fit without the collinear flag.
    if (RealEqual(d, d13, d12 + d23)) {
      out.collinear = 1;
      return 0;
    }
    if (RealEqual(d, d12, 0) || RealEqual(d, d23, 0) || RealEqual(d, d13, 0)) return 0;
    double A = RealLessOrEqual(4, d12, 0) ? 0 : TriangleArea(d12, d23, d13);
    // Circumradius from the side lengths: sides 3, 4 and 5 have area 6, so R = 60 / 24 = 2.5. A
    // zero area must not reach the division.
    R = RealLessOrEqual(d, A, 0) ? 0 : d12 * d23 * d13 / (4 * A);
    if (RealEqual(d, R, 0) || RealEqual(d, A, 0)) return 0;
    // With unequal chords the centre is where the two perpendicular bisectors meet, and it has to
    // confirm R from all three points. With equal chords the figure is symmetric, so the centre
    // lies on the line from p2 through the middle of p1 and p3.
    if (!RealEqual(d, d12, d23)) {
      gp_Dir n;
      if (!GetNormalDir(gp_Vec(p1, p2), gp_Vec(p2, p3), 0.001, n)) return 0;
      gp_Vec c1(p1, p2), c2(p2, p3);
      gp_Vec b1 = gp_Vec(n).Crossed(c1), b2 = gp_Vec(n).Crossed(c2);
      if (b1.Magnitude() <= 0 || b2.Magnitude() <= 0) return 0;
      if (!IntersectLines(PointAtRatio(p1, p2, 0.5), gp_Dir(b1), PointAtRatio(p2, p3, 0.5),
                          gp_Dir(b2), centre))
        return 0;
      double r1 = centre.Distance(p1), r2 = centre.Distance(p2), r3 = centre.Distance(p3);
      if (RealLessOrEqual(d, r1, 0) || RealLessOrEqual(d, r2, 0) || RealLessOrEqual(d, r3, 0))
        return 0;
      if (!RealEqual(d, r1, r2) || !RealEqual(d, r2, r3) || !RealEqual(d, r1, R)) return 0;
    } else {
      centre = PointAtDistance(p2, R, gp_Vec(p2, PointAtRatio(p1, p3, 0.5)));
    }
    gp_Vec e1(centre, p1), e2(centre, p2), e3(centre, p3);
    if (RealEqual(d, e2.Magnitude(), 0)) return 0;
    gp_Vec e2b = e2;
    double a12, a23;
    if (!GetVectorsAngle(e1, e2, a12) || !GetVectorsAngle(e2b, e3, a23)) return 0;
    // Adds the parts before and after p2: points at 0, 60 and 150 degrees give 60 + 90 = 150.
    sweep = std::fabs(a12) + std::fabs(a23);
    haveNormal = GetNormalDir(e3, e2, 0.001, normal);
  }
  const double chord = 2 * R * std::sin(sweep / 2);
  // Area between arc and chord: half a circle with R = 2 gives 4 * 3.1416 / 2 = 6.283. It also
  // decides fitted, so an arc too flat for the precision keeps its radius but counts as not
  // fitted.
  const double area = R * R * (sweep - std::sin(sweep)) / 2;
  // Only values above 1 are rounded; smaller ones keep all their digits.
  out.radius = RealGreater(d, R, 1) ? RoundToDecimals(d, R) : R;
  out.chordLength = RealGreater(d, chord, 1) ? RoundToDecimals(d, chord) : chord;
  out.sweepAngle = sweep;
  out.segmentArea = area;
  out.centre = centre;
  out.normalFound = haveNormal ? 1 : 0;
  if (haveNormal) out.arcAxis = normal;
  out.fitted = RealGreater(d, area, 0) ? 1 : 0;
  return out.fitted;
}

// Orients two segments so that the end of the first meets the start of the second. The first pair
// within 0.001 wins; without one, the nearest pair sets the directions and connected is false.
// Segments 0 to 10 and 20 to 10 match in row 2, so the second is reversed to run from 10 to 20.
// The input points are copies, so the outputs may overwrite the caller's originals.
void COCCGeom3D::ChainSegmentEnds(gp_Pnt& start1, gp_Pnt& end1, gp_Pnt& start2, gp_Pnt& end2,
                                  bool& forward1, bool& forward2, bool& connected, gp_Pnt a1,
                                  gp_Pnt a2, gp_Pnt b1, gp_Pnt b2) {
  const double dist[4] = {a2.Distance(b1), a1.Distance(b1), a2.Distance(b2), a1.Distance(b2)};
  int row = -1;
  for (int i = 0; i < 4 && row < 0; ++i)
    if (dist[i] <= 0.001) row = i;
  connected = row >= 0;
  if (row < 0) {
    row = 0;
    for (int i = 1; i < 4; ++i)
      if (dist[i] < dist[row]) row = i;
  }
  forward1 = row == 0 || row == 2;
  forward2 = row == 0 || row == 1;
  start1 = forward1 ? a1 : a2;
  end1 = forward1 ? a2 : a1;
  start2 = forward2 ? b1 : b2;
  end2 = forward2 ? b2 : b1;
}

// Maps an angle into one turn starting at 0, so -pi/2 becomes 3pi/2. A result next to 2 pi also
// becomes 0, which gives the seam of the circle a single value for the comparisons in BuildCircle.
double COCCGeom3D::NormalizeRadians(double angle) {
  const double twoPi = 2 * kPi;
  double a = angle + twoPi;
  double r = a - twoPi * std::floor(a / twoPi);
  if (RealEqual(4, r, 0) || RealEqual(4, r, twoPi)) r = 0;
  return r;
}

namespace {

// Statistics of the circle centres of consecutive point triples.
struct TripleStats {
  // A triple counts in centres as soon as its bisectors meet, but enters radii only if its three
  // points are equally far from that centre. The callers test centres against triples and take the
  // mean from radii.
  int triples = 0, straight = 0, centres = 0;
  std::vector<double> radii;
  double sum = 0;
  int code = 0;  // 100 when a triple leaves the reference plane
};

// Walks triples of `pts`; `normal` is set by the first bent triple when not given.
TripleStats ScanTriples(const COCCGeom3D& g, const std::vector<gp_Pnt>& pts, gp_Dir& normal,
                        bool& normalGiven, bool setNormal, double angTol, double planeTol) {
  TripleStats st;
  for (size_t i = 0; i + 2 < pts.size(); ++i) {
    ++st.triples;
    const gp_Pnt &p1 = pts[i], &p2 = pts[i + 1], &p3 = pts[i + 2];
    gp_Vec v1(p1, p2), v2(p2, p3);
    // IsParallel needs two vectors with a length. A triple with a repeated point is therefore not
    // straight, yet it stays in the triple count and lowers the shares the callers test.
    bool nonNull = !RealEqual(4, v1.Magnitude(), 0) && !RealEqual(4, v2.Magnitude(), 0);
    if (nonNull && v2.IsParallel(v1, angTol)) {
      ++st.straight;
      continue;
    }
    gp_Dir n;
    if (!COCCGeom3D::GetNormalDir(v1, v2, 0.001, n)) continue;
    if (!normalGiven) {
      // A caller that passes setNormal as false without a normal gets no centres at all.
      if (!setNormal) continue;
      normal = n;
      normalGiven = true;
    }
    double ang = n.Angle(normal);
    // Normals along or against the reference both pass, so a planar curve may bend either way. The
    // first triple outside the plane ends the scan.
    if (ang > planeTol && kPi - ang > planeTol) {
      st.code = 100;
      return st;
    }
    gp_Pnt m1 = COCCGeom3D::PointAtRatio(p1, p2, 0.5), m2 = COCCGeom3D::PointAtRatio(p2, p3, 0.5);
    // Both are perpendicular to their segment within the plane of the triple. Their signs do not
    // matter, because they serve as lines and not as rays.
    gp_Vec b1 = v1.Crossed(gp_Vec(n)), b2 = gp_Vec(n).Crossed(v2);
    if (b1.Magnitude() <= 0 || b2.Magnitude() <= 0) continue;
    gp_Pnt c;
    if (g.IntersectLines(m1, gp_Dir(b1), m2, gp_Dir(b2), c)) {
      ++st.centres;
      double r1 = c.Distance(p1), r2 = c.Distance(p2), r3 = c.Distance(p3);
      if (RealEqual(4, r1, r2) && RealEqual(4, r2, r3)) {
        st.radii.push_back(r1);
        st.sum += r1;
      }
    }
  }
  return st;
}

// Mean radius with the variance test; 0 when the radii disagree.
double MeanRadius(const TripleStats& st, bool strict) {
  if (st.radii.empty()) return 0;
  double R = st.sum / st.radii.size();
  if (RealEqual(7, R, 0)) return 0;
  if (strict) {
    double var = 0;
    bool anyOff = false;
    for (double r : st.radii) {
      double dj = r - R;
      var += dj * dj;
      if (!RealEqual(7, std::fabs(dj) / R * 100, 0)) anyOff = true;
    }
    var /= st.radii.size();
    // Radii are rejected only if both the variance and some percentage deviation are visible at
    // precision 7. Radii 10 and 10.2 have mean 10.1, variance 0.01 and deviations near 1 percent,
    // so the result is 0.
    if (!RealEqual(7, var, 0) && anyOff) return 0;
  }
  return R;
}

// Centre from the half chord (chord route); false when no candidate matches.
bool ChordCentre(const gp_Pnt& qa, const gp_Pnt& qm, const gp_Pnt& qb, double R, int d,
                 int sDecimals, gp_Pnt& centre) {
  gp_Pnt mc = COCCGeom3D::PointAtRatio(qa, qb, 0.5);
  double s = qa.Distance(mc);
  // A half chord as long as the radius means half a circle, whose centre is the chord's middle.
  if (RealGreaterOrEqual(sDecimals, s, R)) {
    centre = mc;
    return true;
  }
  // Distance from chord to centre: s = 3 and R = 5 give h = 4.
  double h = std::sqrt(std::max(0.0, R * R - s * s));
  gp_Vec u(mc, qa), w(mc, qm);
  // The double product is perpendicular to the chord, in the plane of the three points, and points
  // away from qm. The first candidate thus suits an arc shorter than half a circle, the reversed
  // one a longer arc. It is null when qm lies on the chord.
  gp_Vec dv = u.Crossed(u.Crossed(w));
  if (dv.Magnitude() <= 1e-12) return false;
  dv.Normalize();
  for (int k = 0; k < 2; ++k) {
    gp_Pnt c = mc.Translated(h * dv);
    if (RealEqual(d, c.Distance(qa), R) && RealEqual(d, c.Distance(qb), R) &&
        RealEqual(d, c.Distance(qm), R)) {
      centre = c;
      return true;
    }
    dv.Reverse();
  }
  return false;
}

// Builds the circle through the three points with the sense that runs qa -> qm -> qb.
// `checkMid`: the middle point's distance is tested too.
int BuildCircle(const COCCGeom3D& g, const gp_Pnt& centre, double radius, const gp_Dir& axis,
                const gp_Pnt& qa, const gp_Pnt& qm, const gp_Pnt& qb, bool checkMid, int d,
                CurveArcResult& result) {
  gp_Dir a = axis;
  // The first pass uses the axis as given, the second the opposite one, because the parameters of
  // a circle grow counterclockwise about its axis. sameSense records which pass succeeded.
  for (int k = 1; k <= 2; ++k) {
    gp_Circ circ(gp_Ax2(centre, a), radius);
    TopoDS_Edge e = BRepBuilderAPI_MakeEdge(circ);
    double c0, c1;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(e, c0, c1);
    if (curve.IsNull()) return -2;
    double ta, tm, tb, da, dm, db;
    gp_Pnt q;
    if (!g.ProjectPointOnCurve(ta, curve, qa, q, &da, 0, c0, c1) ||
        !g.ProjectPointOnCurve(tm, curve, qm, q, &dm, 0, c0, c1) ||
        !g.ProjectPointOnCurve(tb, curve, qb, q, &db, 0, c0, c1))
      return -2;
    // All points have to lie on the circle, but the middle one is tested only on request.
    if (!RealEqual(d, da, 0) || !RealEqual(d, db, 0) || (checkMid && !RealEqual(d, dm, 0)))
      return -2;
    COCCGeom3D::SnapValue(ta, 0);
    COCCGeom3D::SnapValue(tm, 0);
    COCCGeom3D::SnapValue(tb, 0);
    ta = COCCGeom3D::NormalizeRadians(ta);
    tm = COCCGeom3D::NormalizeRadians(tm);
    tb = COCCGeom3D::NormalizeRadians(tb);
    int o = tm > ta ? 1 : -1, p = tm < tb ? 1 : -1;
    bool accept = false;
    if (o == 1 && p == 1) {
      accept = true;
    } else if (o == -1 && p == -1) {
      accept = false;
    } else if (RealEqual(4, ta, tb)) {
      if (o == 1) {
        accept = true;
      } else if (k == 2) {
        ta = tb = COCCGeom3D::NormalizeRadians(ta - 2 * kPi);
        accept = true;
      }
    } else {
      // The middle lies outside the interval between the ends, so the arc fits this sense only if
      // it crosses the seam. Parameters 300, 350 and 40 degrees do; 40, 350 and 300 need the
      // reversed axis.
      accept = ta > tb;
    }
    if (accept) {
      // Keeps first below last across the seam: 300 to 40 degrees becomes -60 to 40.
      if (ta > tb) ta -= 2 * kPi;
      result.curve = curve;
      result.first = ta;
      result.last = tb;
      result.sameSense = k == 1;
      result.arcKind = 2;
      return 2;
    }
    a.Reverse();
  }
  return -2;
}

// The straight case: line through pa, pb with its range.
int MakeLineResult(const COCCGeom3D& g, const gp_Pnt& pa, const gp_Pnt& pb,
                   CurveArcResult& result) {
  if (RealEqual(4, pa.Distance(pb), 0)) return -1;
  TopoDS_Edge e = BRepBuilderAPI_MakeEdge(pa, pb);
  double f, l;
  Handle(Geom_Curve) line = BRep_Tool::Curve(e, f, l);
  if (line.IsNull()) return -1;
  double ta, tb, da, db;
  gp_Pnt q;
  if (!g.ProjectPointOnCurve(ta, line, pa, q, &da, 0, f, l) || !RealEqual(4, da, 0)) return -1;
  if (!g.ProjectPointOnCurve(tb, line, pb, q, &db, 0, f, l) || !RealEqual(4, db, 0)) return -1;
  COCCGeom3D::SnapValue(ta, 0);
  COCCGeom3D::SnapValue(tb, 0);
  result.curve = line;
  result.first = std::min(ta, tb);
  result.last = std::max(ta, tb);
  result.arcKind = 1;
  return 1;
}

// The fit through three samples counts when it lies in the reference plane with radius R.
bool FitRouteUsable(const COCCGeom3D& g, const ArcFitData& fit, const gp_Dir& axis, double R) {
  const int d = g.RECOG_PREC;
  // The fitted axis may point either way, so 0 and 180 degrees both count as the same plane.
  double deg = axis.Angle(fit.arcAxis) * 180 / kPi;
  return fit.fitted && fit.normalFound && (RealEqual(d, deg, 0) || RealEqual(d, deg, 180)) &&
         RealEqual(d, fit.radius, R) && RealGreater(d, fit.radius, 0);
}

// Final circle test of sampled points with mean radius R; `closedCentre(centre, pm)` gives the
// centre (and middle point) when the first and last samples coincide.
template <class ClosedCentre>
int FinishSampledArc(const COCCGeom3D& g, const std::vector<gp_Pnt>& pts, const gp_Dir& normal,
                     double R, CurveArcResult& result, ClosedCentre closedCentre) {
  const int n = static_cast<int>(pts.size());
  // w is a 1-based index near the middle, at least 2 so that pm differs from the first sample.
  // With 7 points pm is pts[2] and the check point q is pts[4].
  int w = n / 2;
  if (w < 2) w = 2;
  if (w >= n) w = n - 1;
  gp_Pnt pa = pts[0], pm = pts[w - 1], pb = pts[n - 1], q = pts[(w + n) / 2 - 1];
  double s = pa.Distance(COCCGeom3D::PointAtRatio(pa, pb, 0.5));
  gp_Pnt chordC;
  bool chordUsable = false;
  if (RealGreaterOrEqual(4, s, R)) {
    chordC = COCCGeom3D::PointAtRatio(pa, pb, 0.5);
    chordUsable = true;
  } else if (RealEqual(4, s, 0)) {
    // Coinciding ends give no chord, so the caller supplies the centre. It may also replace pm,
    // and the fit and BuildCircle below then use the new point.
    closedCentre(chordC, pm);
    chordUsable = true;
  } else {
    chordUsable = ChordCentre(pa, pm, pb, R, g.RECOG_PREC, 4, chordC);
  }
  ArcFitData fit;
  g.FitArcThroughPoints(pa, pm, pb, fit, q);
  // A usable fit is final: if its circle fails, the chord centre is not tried.
  if (FitRouteUsable(g, fit, normal, R))
    return BuildCircle(g, fit.centre, RoundToDecimals(g.HOLE_RADIUS_PREC, fit.radius), normal, pa,
                       pm, pb, false, g.RECOG_PREC, result);
  if (chordUsable) return BuildCircle(g, chordC, R, normal, pa, pm, pb, false, g.RECOG_PREC, result);
  return -2;
}

}  // namespace

// Returns 1 for a line, 2 for an arc, 0 when too few triples bend, -1 or -2 when a line or arc
// candidate fails, 100 when the samples leave the plane, and -1000 for unsuitable input. Without
// axisGiven, axis receives the normal of the first bent triple, even if no arc results.
int COCCGeom3D::GetBSplineArc(const Handle(Geom_Curve)& curveIn, gp_Dir& axis,
                              CurveArcResult& result, const double* first, const double* last,
                              bool axisGiven, bool strictRadii, double angTol) const {
  result.Reset();
  if (curveIn.IsNull() || !curveIn->IsKind(STANDARD_TYPE(Geom_BSplineCurve))) return -1000;
  Handle(Geom_BSplineCurve) curve = Handle(Geom_BSplineCurve)::DownCast(curveIn);
  int code = Guard(-1000, [&]() -> int {
    const int n = curve->NbKnots();
    if (n < 2) return -1000;
    std::vector<double> t;  // 1-based in the description, 0-based here
    int lo, hi;
    // Few knots say little about the shape, so 17 evenly spaced parameters replace them: knots
    // from 0 to 8 give steps of 0.5.
    if (n <= 11) {
      for (int i = 0; i < 17; ++i) t.push_back(curve->Knot(1) + i * (curve->Knot(n) - curve->Knot(1)) / 16);
      lo = 1;
      hi = 17;
    } else {
      for (int i = 1; i <= n; ++i) t.push_back(curve->Knot(i));
      lo = curve->FirstUKnotIndex();
      hi = curve->LastUKnotIndex();
    }
    const int size = static_cast<int>(t.size());
    // Grows the index range on both sides until it holds three samples, the least for one triple,
    // and stays within 1 and size.
    auto widen = [&](int& a, int& b) {
      while (b - a < 2) {
        int na = std::max(1, a - 1), nb = std::min(size, b + 1);
        if (na == a && nb == b) return false;
        a = na;
        b = nb;
      }
      return true;
    };
    int a = lo, b = hi;
    if (!widen(a, b)) return -1000;
    std::vector<gp_Pnt> pts;
    // The samples span the knot range even when first and last are given; those only choose the
    // points of the final line or circle.
    for (int j = a; j <= b; ++j) pts.push_back(curve->Value(t[j - 1]));

    result.arcKind = 0;
    TripleStats st = ScanTriples(*this, pts, axis, axisGiven, true, angTol, 0.01);
    if (st.code == 100) return result.arcKind = 100;
    if (st.triples > 0 && st.straight == st.triples) {
      result.arcKind = -1;
      double ta = first && last ? *first : t[a - 1];
      // Without a range the line runs to the last sampled parameter, not to the last triple.
      double tb = first && last ? *last : t[b - 1];
      gp_Pnt pa = curve->Value(ta), pb = curve->Value(tb);
      return MakeLineResult(*this, pa, pb, result);
    }
    // With 17 samples there are 15 triples, and 12 centres are exactly 0.8, so 13 are needed.
    if (!(st.triples > 0 && static_cast<double>(st.centres) / st.triples > 0.8)) return 0;
    result.arcKind = -2;
    double R = MeanRadius(st, strictRadii);
    if (R == 0) return -2;
    R = RoundToDecimals(HOLE_RADIUS_PREC, R);

    double t1, t2, tm, tq;
    if (first && last) {
      t1 = *first;
      t2 = *last;
      tm = (t1 + t2) / 2;
      tq = t1 + 0.75 * (t2 - t1);
    } else {
      int ia = a, ib = b;
      if (widen(ia, ib)) {
        t1 = t[ia - 1];
        t2 = t[ib - 1];
        // For indices 1 to 17 the middle is 9 and the check sample 13, matching the half and
        // three-quarter parameters used with a given range.
        int im = std::min(ib, std::max(ia + 1, ia + (ib - ia) / 2));
        int iq = ia + static_cast<int>(0.75 * (ib - ia));
        tm = t[im - 1];
        tq = t[iq - 1];
      } else {
        t1 = curve->FirstParameter();
        t2 = curve->LastParameter();
        tm = (t1 + t2) / 2;
        tq = t1 + 0.75 * (t2 - t1);
      }
    }
    gp_Pnt q1 = curve->Value(t1), qm = curve->Value(tm), q2 = curve->Value(t2), qq = curve->Value(tq);

    ArcFitData fit;
    FitArcThroughPoints(q1, qm, q2, fit, qq);
    if (FitRouteUsable(*this, fit, axis, R)) {
      int r = BuildCircle(*this, fit.centre, RoundToDecimals(HOLE_RADIUS_PREC, fit.radius), axis,
                          q1, qm, q2, true, RECOG_PREC, result);
      if (r == 2) return 2;
    }
    gp_Pnt centre;
    bool chordUsable = false;
    gp_Pnt qmc = qm;
    double s = q1.Distance(PointAtRatio(q1, q2, 0.5));
    // When the ends coincide, the centre is halfway between the curve's start and the point at
    // half its parameter range. The middle point moves to a quarter, so that it shows the sense of
    // travel.
    if (!RealGreaterOrEqual(RECOG_PREC, s, R) && RealEqual(RECOG_PREC, s, 0)) {
      double cf = curve->FirstParameter(), cm = (t1 + tm) / 2;
      centre = PointAtRatio(curve->Value(cf), curve->Value((cf + curve->LastParameter()) / 2), 0.5);
      qmc = curve->Value(cm);
      chordUsable = true;
    } else {
      chordUsable = ChordCentre(q1, qm, q2, R, RECOG_PREC, RECOG_PREC, centre);
    }
    if (chordUsable) {
      int r = BuildCircle(*this, centre, RoundToDecimals(HOLE_RADIUS_PREC, R), axis, q1, qmc, q2,
                          true, RECOG_PREC, result);
      if (r == 2) return 2;
    }
    return -2;
  });
  // Drops a curve left by an attempt that did not end as line or arc. The code then replaces the
  // interim arcKind values set on the way.
  if (code != 1 && code != 2) {
    result.curve.Nullify();
  }
  result.arcKind = code;
  return code;
}

// Like GetBSplineArc but for other curve types too, with samples from ShapeAnalysis_Curve and a
// tighter plane tolerance of 0.001 radians. A null curve gives -1000, and radii have to agree in
// the strict sense.
int COCCGeom3D::GetCurveArc(const Handle(Geom_Curve)& curve, gp_Dir& normal,
                            CurveArcResult& result, const double* first, const double* last,
                            bool normalGiven, double angTol) const {
  result.Reset();
  if (curve.IsNull()) return -1000;
  int code = Guard(-2, [&]() -> int {
    double u0 = curve->FirstParameter(), u1 = curve->LastParameter();
    if (first && last) {
      u0 = *first;
      u1 = *last;
    }
    TColgp_SequenceOfPnt S;
    ShapeAnalysis_Curve sac;
    bool ok = sac.GetSamplePoints(curve, u0, u1, S);
    std::vector<gp_Pnt> pts;
    const int n0 = S.Length();
    if (ok && n0 >= 3) {
      // Thins long sample lists but keeps both ends: 100 samples give k = 14 and the indices 1,
      // 15, 29, 43, 57, 71, 85, 99 and 100.
      if (n0 >= 14) {
        int k = n0 / 7;
        pts.push_back(S(1));
        for (int idx = 1 + k; idx <= n0 - 7 + k / 2; idx += k) pts.push_back(S(idx));
        pts.push_back(S(n0));
      } else {
        for (int i = 1; i <= n0; ++i) pts.push_back(S(i));
      }
    } else {
      gp_Pnt pf = n0 > 0 ? S(1) : curve->Value(u0);
      gp_Pnt pl = n0 > 0 ? S(n0) : curve->Value(u1);
      gp_Pnt proj;
      double pa = u0, pb = u1;
      sac.Project(curve, pf, 0.001, proj, pa);
      sac.Project(curve, pl, 0.001, proj, pb);
      double span = pb - pa;
      // Both ends project to one parameter on a closed curve, so a full period replaces the empty
      // span. A curve without a period goes to GetBSplineArc, which samples by knots.
      if (RealEqual(4, span, 0)) {
        span = ShapeAnalysis_Curve::IsPeriodic(curve) ? curve->Period() : 0;
        if (RealEqual(4, span, 0))
          return GetBSplineArc(curve, normal, result, first, last, normalGiven, true, angTol);
      }
      double step = span / 7;
      pts.push_back(pf);
      for (int i = 1; i <= 5; ++i) pts.push_back(curve->Value(u0 + i * step));
      pts.push_back(pl);
    }
    result.arcKind = 0;
    TripleStats st = ScanTriples(*this, pts, normal, normalGiven, true, angTol, 0.001);
    if (st.code == 100) return 100;
    if (st.straight == st.triples) {
      result.arcKind = -1;
      return MakeLineResult(*this, pts.front(), pts.back(), result);
    }
    // A conic that fails the share of centres reports -2 instead of 0.
    bool conic = curve->IsKind(STANDARD_TYPE(Geom_Ellipse)) ||
                 curve->IsKind(STANDARD_TYPE(Geom_Parabola)) ||
                 curve->IsKind(STANDARD_TYPE(Geom_Hyperbola));
    if (!(st.triples >= 1 && static_cast<double>(st.centres) / st.triples > 0.8))
      return conic ? -2 : 0;
    result.arcKind = -2;
    double R = MeanRadius(st, true);
    if (R == 0) return -2;
    R = RoundToDecimals(HOLE_RADIUS_PREC, R);

    return FinishSampledArc(*this, pts, normal, R, result, [&](gp_Pnt& centre, gp_Pnt& pm) {
      // On a full circle the points at the start and at half the range are opposite, so their
      // middle is the centre. The quarter point becomes pm.
      double a = curve->FirstParameter(), b = curve->LastParameter(), m = (a + b) / 2;
      centre = PointAtRatio(curve->Value(a), curve->Value(m), 0.5);
      pm = curve->Value((m + a) / 2);
    });
  });
  if (code != 1 && code != 2) result.curve.Nullify();
  result.arcKind = code;
  return code;
}

// The caller's normal is fixed: triples are measured against it and do not replace it. Fewer than
// three points return 0, which also keeps the shares below from dividing by zero.
int COCCGeom3D::GetPointSequenceArc(const TColgp_SequenceOfPnt& points, const gp_Dir& normalIn,
                                    CurveArcResult& result, double angTol) const {
  result.Reset();
  result.arcKind = 0;
  int code = Guard(-2, [&]() -> int {
    std::vector<gp_Pnt> pts;
    for (int i = 1; i <= points.Length(); ++i) pts.push_back(points(i));
    const int n = static_cast<int>(pts.size());
    if (n < 3) return 0;
    gp_Dir normal = normalIn;
    bool given = true;
    TripleStats st = ScanTriples(*this, pts, normal, given, false, angTol, 0.001);
    if (st.code == 100) return 100;
    // Up to 100 triples all have to be straight, as 99 of 100 is not above 0.99; with 101, one may
    // bend.
    if (static_cast<double>(st.straight) / st.triples > 0.99) {
      result.arcKind = -1;
      return MakeLineResult(*this, pts.front(), pts.back(), result);
    }
    if (!(static_cast<double>(st.centres) / st.triples > 0.8)) return 0;
    result.arcKind = -2;
    double R = MeanRadius(st, true);
    if (R == 0) return -2;
    R = RoundToDecimals(HOLE_RADIUS_PREC, R);
    // A closed sequence: the centre of its points stands for the circle centre.
    return FinishSampledArc(*this, pts, normal, R, result, [&](gp_Pnt& centre, gp_Pnt& pm) {
      TColgp_SequenceOfPnt inner;
      // The last point repeats the first and is left out, so that it does not pull the centre
      // towards itself.
      for (int i = 0; i < n - 1; ++i) inner.Append(pts[i]);
      GetPointsCentroid(inner, centre);
      pm = pts[n / 2];
    });
  });
  if (code != 1 && code != 2) result.curve.Nullify();
  result.arcKind = code;
  return code;
}
