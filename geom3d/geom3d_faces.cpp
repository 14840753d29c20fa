// Surface kind by sampling, extents along a direction, face shape analysis and face queries.
#include "geom3d/geom3d_internal.h"
#include "geom3d/occ_geom3d.h"
#include "platform/reals.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Tool.hxx>
#include <GeomProjLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <IntTools.hxx>
#include <ShapeAnalysis.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>

using namespace geom3d;
using geom3d::detail::Guard;

// Reads the kind from sampled points: three chords are laid across the surface in U and three in
// V, and their lengths and mid points are compared. 0 means flat, 20 a constant section along an
// axis, 10 one that changes; -20 and -10 are the same with U and V swapped. 30 marks a sphere or a
// surface closed both ways, -10000 one without finite bounds, -1000 an undecided one. A valid axis
// comes with 0, 10, 20, -10 and -20 but not with the rest.
int COCCGeom3D::DetectSurfaceKind(const TopoDS_Face& face, COCCFaceInfo& info) const {
  info.surfaceCode = -1000;
  info.swappedUV = info.axisValid = info.planeFound = false;
  if (face.IsNull()) return -1000;
  int code = Guard(-1000, [&]() -> int {
    Handle(Geom_Surface) S = GetBasisSurface(face);
    if (S.IsNull()) return -1000;
    Handle(ShapeAnalysis_Surface) sas = new ShapeAnalysis_Surface(S);
    const bool uClosed = sas->IsUClosed(-1.0), vClosed = sas->IsVClosed(-1.0);
    const bool uPer = S->IsUPeriodic(), vPer = S->IsVPeriodic();
    if ((uClosed && vClosed) || S->IsKind(STANDARD_TYPE(Geom_SphericalSurface))) return 30;
    double umin, umax, vmin, vmax;
    sas->Bounds(umin, umax, vmin, vmax);
    auto huge = [](double a, double b, double c, double d) {
      return std::fabs(a) > 1e15 || std::fabs(b) > 1e15 || std::fabs(c) > 1e15 || std::fabs(d) > 1e15;
    };
    // Unbounded surfaces such as planes and cylinders report enormous limits; then the face's own
    // UV box is sampled instead. A surface with finite limits is sampled over its whole range,
    // however small a part the face covers.
    if (huge(umin, umax, vmin, vmax)) {
      ShapeAnalysis::GetFaceUVBounds(face, umin, umax, vmin, vmax);
      if (huge(umin, umax, vmin, vmax)) return -10000;
    }
    SnapValue(umin, 0);
    SnapValue(umax, 0);
    SnapValue(vmin, 0);
    SnapValue(vmax, 0);
    const double du = umax - umin, dv = vmax - vmin;

    bool cylGuess = false, coneGuess = false;
    gp_Dir guess;
    const bool closedLike = uClosed || uPer || vClosed || vPer;
    if (closedLike) {
      gp_Pnt pa, pb, pc, pd;
      if (uClosed || uPer) {
        pa = S->Value(umin, vmin);
        pb = S->Value((umin + umax) / 2, vmin);
        pc = S->Value(umin, vmax);
        pd = S->Value((umin + umax) / 2, vmax);
      } else {
        pa = S->Value(umin, vmin);
        pb = S->Value(umin, (vmin + vmax) / 2);
        pc = S->Value(umax, vmin);
        pd = S->Value(umax, (vmin + vmax) / 2);
      }
      // The chords span half the closed direction at both ends of the other one. On a full
      // cylinder of radius 5 both are 10 long and their mid points are the centres of the end
      // circles, so the line joining them is the axis.
      gp_Pnt m1 = PointAtRatio(pa, pb, 0.5), m2 = PointAtRatio(pc, pd, 0.5);
      double c1 = pa.Distance(pb), c2 = pc.Distance(pd);
      gp_Dir v;
      // Coinciding mid points give no guess.
      if (c1 > 0 && c2 > 0 && m1.Distance(m2) > gp::Resolution() && MakeDir(gp_Vec(m1, m2), v)) {
        if (RealEqual(4, c1, c2)) {
          if ((uClosed && vmax < vmin) || (!uClosed && umax > umin)) v.Reverse();
          guess = v;
          cylGuess = true;
        } else {
          if (c2 < c1) v.Reverse();
          guess = v;
          coneGuess = true;
        }
      }
    }
    double U[3], V[3];
    if (closedLike) {
      // The quarter points keep clear of the seam, where the first and last sample would coincide
      // and the chord vanish. For U from 0 to 2 pi they are pi/2, pi and 3pi/2, so the chord from
      // first to last is a diameter.
      U[0] = umin + du / 4; U[1] = umin + du / 2; U[2] = umin + 3 * du / 4;
      V[0] = vmin + dv / 4; V[1] = vmin + dv / 2; V[2] = vmin + 3 * dv / 4;
    } else {
      U[0] = umin; U[1] = umin + du / 2; U[2] = umin + du;
      V[0] = vmin; V[1] = vmin + dv / 2; V[2] = vmin + dv;
    }
    const double Um = (U[0] + U[2]) / 2, Uq = U[0] + (U[2] - U[0]) / 4;
    const double Vm = (V[0] + V[2]) / 2, Vq = V[0] + (V[2] - V[0]) / 4;

    // equal says that the three chords of a pass have one length, collinear that their mid points
    // lie on a line; dir, p1 and p2 describe that line.
    struct Pass { bool equal, collinear; gp_Dir dir; gp_Pnt p1, p2; };
    Pass passes[2];
    bool confirmed = false;
    gp_Dir candidate;
    for (int pass = 0; pass < 2; ++pass) {
      double c[3];
      gp_Pnt m[3];
      ArcFitData* fits = &info.circleFits[pass * 3];
      for (int i = 0; i < 3; ++i) {
        gp_Pnt s, mid, e, q;
        if (pass == 0) {
          s = S->Value(U[0], V[i]); mid = S->Value(Um, V[i]); e = S->Value(U[2], V[i]); q = S->Value(Uq, V[i]);
        } else {
          s = S->Value(U[i], V[0]); mid = S->Value(U[i], Vm); e = S->Value(U[i], V[2]); q = S->Value(U[i], Vq);
        }
        c[i] = s.Distance(e);
        m[i] = PointAtRatio(s, e, 0.5);
        FitArcThroughPoints(s, mid, e, fits[i], q);
      }
      if (fits[0].fitted && fits[1].fitted && fits[2].fitted) {
        if (fits[1].arcAxis.IsParallel(fits[0].arcAxis, 0.01) &&
            fits[2].arcAxis.IsParallel(fits[1].arcAxis, 0.01)) {
          double r1 = fits[0].radius, r2 = fits[1].radius, r3 = fits[2].radius;
          // Differing radii point to a cone, whose axis is taken from centre to centre, smaller
          // towards larger. With radii 2, 4 and 6 it runs from the first centre to the second;
          // with 6, 4 and 2 from the third to the second.
          if (!RealEqual(4, r1, r2) && !RealEqual(4, r2, r3)) {
            gp_Vec A, B;
            if (RealLess(4, r1, r2)) {
              A = gp_Vec(fits[0].centre, fits[1].centre);
              B = gp_Vec(fits[1].centre, fits[2].centre);
            } else {
              A = gp_Vec(fits[2].centre, fits[1].centre);
              B = gp_Vec(fits[1].centre, fits[0].centre);
            }
            if (A.Magnitude() > 1e-12 && B.Magnitude() > 1e-12 && B.IsParallel(A, 0.01) &&
                gp_Dir(A).IsParallel(fits[0].arcAxis, 0.01))
              candidate = gp_Dir(A);
          } else if (!confirmed) {
            candidate = fits[0].arcAxis;
          }
          confirmed = candidate.IsParallel(fits[2].arcAxis, 0.01);
        } else {
          confirmed = false;
        }
      }
      gp_Vec w1(m[0], m[1]), w2(m[1], m[2]);
      if (RealEqual(4, w1.Magnitude(), 0) || RealEqual(4, w2.Magnitude(), 0)) return -1000;
      gp_Dir d1(w1), d2(w2);
      SnapDirComponents(d1, 0);
      SnapDirComponents(d2, 0);
      for (double& x : c) SnapValue(x, 0);
      passes[pass].dir = d1;
      passes[pass].p1 = m[0];
      passes[pass].p2 = m[2];
      passes[pass].equal = RealEqual(UVTEST_PREC, c[0], c[1]) && RealEqual(UVTEST_PREC, c[1], c[2]);
      passes[pass].collinear = gp_Vec(d2).IsParallel(gp_Vec(d1), UVTEST_ANGTOL);
    }
    const Pass &p0 = passes[0], &p1 = passes[1];
    int r = -1000;
    // On a cylinder with V along the axis the chords across it are equal with mid points in line
    // along the axis, while the chords along it are equal with mid points on an arc: 20. On a cone
    // the first set changes length: 10. With both sets equal and in line the surface is flat: 0.
    // Other combinations stay at -1000.
    if (p0.equal && p0.collinear && p1.equal && p1.collinear) r = 0;
    else if (p0.equal && p0.collinear && p1.equal && !p1.collinear) r = 20;
    else if (p0.equal && !p0.collinear && p1.equal && p1.collinear) r = -20;
    else if (!p0.equal && p0.collinear && p1.equal && !p1.collinear) r = 10;
    else if (p0.equal && !p0.collinear && !p1.equal && p1.collinear) r = -10;
    if (r == -1000) return r;
    // The axis comes from the pass whose mid points move along it: the U chords normally, the V
    // chords when the roles are swapped.
    const int s = (r == -10 || r == -20) ? 1 : 0;
    info.swappedUV = s == 1;
    info.axisDir = passes[s].dir;
    info.axisPoint1 = passes[s].p1;
    info.axisPoint2 = passes[s].p2;
    if ((r == 10 || r == -10) && coneGuess && confirmed) info.axisDir = candidate;
    if ((r == 20 || r == -20) && cylGuess) info.axisDir = guess;
    info.axisValid = true;
    if (r == 0) {
      gp_Vec n1(p0.p1, p0.p2), n2(p1.p1, p1.p2);
      if (n1.Magnitude() > 0 && n2.Magnitude() > 0) {
        gp_Dir a(n1), b(n2);
        gp_Pnt x;
        // The two lines of mid points span the plane and cross at its reference point. If they do
        // not meet, planeFound stays false although the code is still 0.
        if (IntersectLines(p0.p1, a, p1.p1, b, x) && !a.IsParallel(b, 1e-9)) {
          gp_Dir n = a.Crossed(b);
          SnapDirComponents(n, 0);
          info.planePoint = x;
          info.planeNormal = n;
          info.planeFound = true;
        }
      }
    }
    return r;
  });
  info.surfaceCode = code;
  return code;
}

// ---- Extents along a direction

double COCCGeom3D::GetExtentAlongDirection(const TopoDS_Shape& shape, const gp_Vec& dir,
                                           gp_Pnt* maxPoint, gp_Pnt* minPoint, int decimals) const {
  TopTools_ListOfShape a, b;
  TopoDS_Edge e1, e2;
  gp_Pnt p1, p2;
  double r = ExtentScan(shape, dir, p1, p2, e1, e2, nullptr, nullptr, 0, decimals, 6);
  // On failure the caller's points stay untouched, so the result has to be checked for -1 before
  // they are used.
  if (r >= 0) {
    if (maxPoint) *maxPoint = p1;
    if (minPoint) *minPoint = p2;
  }
  return r;
}

double COCCGeom3D::GetExtentAlongDirectionEx(const TopoDS_Shape& shape, const gp_Vec& dir,
                                             gp_Pnt& maxPoint, gp_Pnt& minPoint,
                                             TopoDS_Edge& maxEdge, TopoDS_Edge& minEdge,
                                             TopTools_ListOfShape& maxEdges,
                                             TopTools_ListOfShape& minEdges, int mode) const {
  maxEdges.Clear();
  minEdges.Clear();
  return ExtentScan(shape, dir, maxPoint, minPoint, maxEdge, minEdge, &maxEdges, &minEdges, mode, 4, 4);
}

// Samples up to 65 points on each edge it uses and keeps the farthest along dir and against it, so
// on a curved edge the extreme is as accurate as the sampling. Returns the distance between the
// two levels, or -1 for a null shape, a zero direction or no usable edge. Points and edges are
// assigned on success, while the edge lists fill up during the scan.
double COCCGeom3D::ExtentScan(const TopoDS_Shape& shape, const gp_Vec& dir, gp_Pnt& maxPoint,
                              gp_Pnt& minPoint, TopoDS_Edge& maxEdge, TopoDS_Edge& minEdge,
                              TopTools_ListOfShape* maxEdges, TopTools_ListOfShape* minEdges,
                              int mode, int angleDecimals, int stepDecimals) const {
  if (dir.Magnitude() <= 0 || shape.IsNull()) return -1;
  return Guard(-1.0, [&] {
    bool any = false;
    gp_Pnt mx, mn;
    TopoDS_Edge mxE, mnE;
    for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next()) {
      const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
      double f, l;
      Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
      if (c.IsNull()) continue;
      if (mode == 1 || mode == 2) {
        int arc = 0;
        if (c->IsKind(STANDARD_TYPE(Geom_Circle))) arc = 2;
        else if (c->IsKind(STANDARD_TYPE(Geom_Line))) arc = 1;
        else if (c->IsKind(STANDARD_TYPE(Geom_BSplineCurve))) {
          gp_Dir axis(dir);
          CurveArcResult res;
          arc = GetBSplineArc(c, axis, res, &f, &l, true, true, 0.001);
        }
        // Mode 1 wants proper arcs, so a curve that fits neither line nor arc is dropped here but
        // kept by mode 2.
        if (mode == 1 && arc != 2) continue;
        if (mode == 2 && arc == 1) continue;  // curved edges only
      }
      const double h = (l - f) / 64;
      // A parameter step that counts as zero leaves just the end point to sample. With a range of
      // 0.001 the step is 0.0000156, zero at 4 decimals but not at 6, the two settings used by the
      // callers above.
      const bool once = RealEqual(stepDecimals, h, 0);
      for (int j = once ? 64 : 0; j <= 64; ++j) {
        gp_Pnt p = c->Value(j == 64 ? l : f + j * h);
        if (!any) {
          mx = mn = p;
          mxE = mnE = e;
          any = true;
          if (maxEdges) maxEdges->Append(e);
          if (minEdges) minEdges->Append(e);
          continue;
        }
        gp_Vec vm(mx, p);
        if (RealGreater(4, vm.SquareMagnitude(), 0)) {
          double ang = vm.Angle(dir);
          // An angle up to 90 degrees means at least as far along dir, so among points on one
          // level the last one visited wins.
          if (RealLessOrEqual(angleDecimals, ang, kPi / 2)) {
            if (maxEdges && !e.IsSame(mxE)) {
              // A real rise makes the edges gathered so far obsolete; at 90 degrees the new edge
              // lies on the same level and joins them.
              if (!RealEqual(4, ang, kPi / 2)) maxEdges->Clear();
              maxEdges->Append(e);
            }
            mx = p;
            mxE = e;
          }
        }
        gp_Vec vn(mn, p);
        if (RealGreater(4, vn.SquareMagnitude(), 0)) {
          double ang = vn.Angle(dir);
          if (RealGreaterOrEqual(angleDecimals, ang, kPi / 2)) {
            if (minEdges && !e.IsSame(mnE)) {
              if (!RealEqual(4, ang, kPi / 2)) minEdges->Clear();
              minEdges->Append(e);
            }
            mn = p;
            mnE = e;
          }
        }
      }
    }
    if (!any) return -1.0;
    // Projects the span between the extremes onto dir: from (0,0,0) to (3,0,4) along Z it is 5
    // long at a cosine of 0.8, which gives 4.
    gp_Vec d(mn, mx);
    double r = d.Magnitude() > 0 ? std::fabs(std::cos(d.Angle(dir))) * d.Magnitude() : 0.0;
    SnapValue(r, 0);
    SnapVectorComponents(mx, 0);
    SnapVectorComponents(mn, 0);
    maxPoint = mx;
    minPoint = mn;
    maxEdge = mxE;
    minEdge = mnE;
    return r;
  });
}

// ---- Face shape analysis

namespace {
// A circle fills centre, mid and radius, a line p and q; circle tells which set holds values.
struct SectionCurve {
  bool circle = false;
  gp_Pnt centre, mid, p, q;
  double radius = 0;
};
}  // namespace

// Takes a section curve at both ends of the face along the sampled axis and compares the two:
// lines give a plane (1), circles of equal radius a cylinder (2), unequal ones a cone (3). 0 means
// that no such shape was found and -1000 that the sampling gave no axis. A surface already sampled
// as flat skips the sections, and planeOnly stops right after that test.
int COCCGeom3D::AnalyzeFaceShape(const TopoDS_Face& face, FaceAxisInfo& info, bool planeOnly,
                                 double angTol) const {
  info.shapeKind = -1000;
  info.swappedUV = false;
  info.apexAngle = info.axisAngle = info.radius1 = info.radius2 = 0;
  info.side12 = info.side34 = info.side13 = info.side24 = 0;
  if (face.IsNull()) return -1000;
  CountFaceAnalysis();
  int kind = Guard(-1000, [&]() -> int {
    Handle(Geom_Surface) S = GetBasisSurface(face);
    COCCFaceInfo F;
    int code = DetectSurfaceKind(face, F);
    if (code == -1000 || code == -10000 || !F.axisValid || S.IsNull()) return -1000;
    info.swappedUV = F.swappedUV;
    gp_Dir axis = F.axisDir;
    SnapDirComponents(axis, 0);

    double umin, umax, vmin, vmax;
    ShapeAnalysis::GetFaceUVBounds(face, umin, umax, vmin, vmax);
    // Corners 1 and 2 form one side and 3 and 4 the opposite one. axisDir follows corner 1 to
    // corner 3 and so lies in the face, unlike normalDir.
    auto finishPlane = [&](const gp_Pnt& c1, const gp_Pnt& c2, const gp_Pnt& c3, const gp_Pnt& c4) {
      info.corner1 = c1; info.corner2 = c2; info.corner3 = c3; info.corner4 = c4;
      info.side12 = c1.Distance(c2);
      info.side34 = c3.Distance(c4);
      info.side13 = c1.Distance(c3);
      info.side24 = c2.Distance(c4);
      info.centre = S->Value((umin + umax) / 2, (vmin + vmax) / 2);
      gp_Dir a;
      if (MakeDir(gp_Vec(c1, c3), a)) info.axisDir = a;
      gp_Dir n;
      gp_Pnt fp;
      if (GetFaceNormalAtPoint(n, face, info.centre, fp)) {
        info.normalDir = n;
        info.facePoint = fp;
      }
      return 1;
    };
    if (code == 0)
      return finishPlane(S->Value(umin, vmin), S->Value(umax, vmin), S->Value(umin, vmax), S->Value(umax, vmax));
    if (planeOnly) return 0;

    TopoDS_Wire outer = ShapeAnalysis::OuterWire(face);
    if (outer.IsNull()) return 0;
    gp_Pnt e1, e0;
    if (GetExtentAlongDirection(outer, gp_Vec(axis), &e1, &e0, 3) < 0) return 0;
    Handle(ShapeAnalysis_Surface) sas = new ShapeAnalysis_Surface(S);
    gp_Pnt2d uv0 = sas->ValueOfUV(e0, 0.001), uv1 = sas->ValueOfUV(e1, 0.001);

    // Examines one section curve: a circle or a line (the first decides the type).
    auto examine = [&](Handle(Geom_Curve) c, int& type, SectionCurve& out, const SectionCurve* other) {
      if (c.IsNull() || c->IsKind(STANDARD_TYPE(Geom_Ellipse))) return false;
      double f = c->FirstParameter(), l = c->LastParameter();
      int t = 0;
      if (c->IsKind(STANDARD_TYPE(Geom_Circle))) t = 2;
      else if (c->IsKind(STANDARD_TYPE(Geom_Line))) t = 1;
      else {
        CurveArcResult res;
        gp_Dir a = axis;
        t = c->IsKind(STANDARD_TYPE(Geom_BSplineCurve))
                ? GetBSplineArc(c, a, res, &f, &l, true, true, angTol)
                : GetCurveArc(c, a, res, &f, &l, true, angTol);
        if (t != 1 && t != 2) return false;
        c = res.curve;
        f = res.first;
        l = res.last;
      }
      if (type != 0 && type != t) return false;
      type = t;
      if (t == 2) {
        Handle(Geom_Circle) circ = Handle(Geom_Circle)::DownCast(c);
        double r = circ->Radius();
        // With intelliRadiusRound the diameter is rounded and halved. Were RECOG_PREC 2, a radius
        // of 3.1249 would become 6.25 / 2 = 3.125, against 3.12 when rounded directly.
        r = intelliRadiusRound ? RoundToDecimals(RECOG_PREC, 2 * r) / 2 : RoundToDecimals(RECOG_PREC, r);
        if (RealLessOrEqual(4, r, 0)) return false;
        out.circle = true;
        out.centre = circ->Location();
        out.radius = r;
        out.mid = c->Value((f + l) / 2);
        // The centres of the two circles later define the axis line, so they must not coincide;
        // this also keeps L above zero in the apex formula.
        if (other && RealEqual(4, other->centre.Distance(out.centre), 0)) return false;
      } else {
        gp_Pnt p = c->Value(f), q = c->Value(l);
        if (!RealGreater(4, p.Distance(q), 0)) return false;
        out.p = q;  // the end at l first
        out.q = p;
      }
      return true;
    };

    SectionCurve sc[2];
    int type = 0;
    bool ok = false;
    for (int attempt = 1; attempt <= 2 && !ok; ++attempt) {
      Handle(Geom_Curve) curves[2];
      if (attempt == 1) {
        // The section follows the parameter that runs around the axis, so the one along it is held
        // fixed: V normally, U when they are swapped.
        if (info.swappedUV) {
          curves[0] = S->UIso(uv0.X());
          curves[1] = S->UIso(uv1.X());
        } else {
          curves[0] = S->VIso(uv0.Y());
          curves[1] = S->VIso(uv1.Y());
        }
        // Iso curves run over the surface's whole range: limit them to the face's box.
        for (auto& c : curves) {
          if (c.IsNull()) continue;
          double a = info.swappedUV ? vmin : umin, b = info.swappedUV ? vmax : umax;
          c = new Geom_TrimmedCurve(c, a, b);
        }
      } else {
        // Second attempt: one boundary curve of the UV box is projected along the axis onto planes
        // at both ends of the face. The longer boundary is taken, since one that shrinks to a
        // point, as at a cone's tip, has no usable shape.
        bool useV = !info.swappedUV || S->IsUPeriodic();
        Handle(Geom_Curve) iso[2] = {useV ? S->VIso(vmin) : S->UIso(umin), useV ? S->VIso(vmax) : S->UIso(umax)};
        double a = useV ? umin : vmin, b = useV ? umax : vmax;
        double len[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
          if (iso[k].IsNull()) continue;
          BRepBuilderAPI_MakeEdge me(iso[k], a, b);
          if (me.IsDone()) len[k] = IntTools::Length(me.Edge());
        }
        Handle(Geom_Curve) longer = len[1] > len[0] ? iso[1] : iso[0];
        if (longer.IsNull()) return 0;
        Handle(Geom_Curve) trimmed = new Geom_TrimmedCurve(longer, a, b);
        for (int k = 0; k < 2; ++k) {
          Handle(Geom_Plane) pl = new Geom_Plane(k == 0 ? e0 : e1, axis);
          Handle(Geom_Curve) pc = GeomProjLib::ProjectOnPlane(trimmed, pl, axis, Standard_False);
          if (pc.IsNull()) return 0;
          // Keep the part of the section that the face really covers.
          BRepBuilderAPI_MakeEdge pe(pc, pc->FirstParameter(), pc->LastParameter());
          if (!pe.IsDone()) return 0;
          TopoDS_Edge cut;
          double cf, cl;
          if (TrimSectionEdgeToFace(cut, face, pe.Edge(), pl->Pln())) {
            Handle(Geom_Curve) cc = BRep_Tool::Curve(cut, cf, cl);
            if (!cc.IsNull() && cl > cf) pc = new Geom_TrimmedCurve(cc, cf, cl);
          }
          curves[k] = pc;
        }
      }
      type = 0;
      ok = examine(curves[0], type, sc[0], nullptr) && examine(curves[1], type, sc[1], &sc[0]);
    }
    if (!ok) return 0;

    gp_Dir faceN;
    gp_Pnt faceP;
    const bool haveN = GetFaceNormal(face, 0.5, 0.5, faceN, faceP);
    if (type == 2) {
      if (RealEqual(2, sc[0].radius, sc[1].radius)) {
        info.radius1 = info.radius2 = sc[0].radius;
        gp_Dir d;
        if (!MakeDir(gp_Vec(sc[0].centre, sc[1].centre), d)) return 0;
        gp_Dir a = axis;
        double ang = d.Angle(a);
        bool swapped = false;
        if (ang >= kPi / 2) {
          a.Reverse();
          ang = d.Angle(a);
          swapped = true;
        }
        SnapValue(ang, 0);
        info.axisAngle = ang * 180 / kPi;
        info.centre1 = swapped ? sc[0].centre : sc[1].centre;
        info.centre2 = swapped ? sc[1].centre : sc[0].centre;
        info.centre = info.centre1;
        info.axisDir = axis;
        info.apexAngle = 0;
        if (haveN) {
          info.normalDir = faceN;
          info.facePoint = faceP;
        }
        return 2;
      }
      const SectionCurve& big = sc[1].radius > sc[0].radius ? sc[1] : sc[0];
      const SectionCurve& small = sc[1].radius > sc[0].radius ? sc[0] : sc[1];
      gp_Dir d;
      // Pointing from the small centre to the big one, d also settles the sign of the axis: for a
      // cone axisDir leads to the wide end, whereas for a cylinder it keeps the sampled direction.
      if (!MakeDir(gp_Vec(small.centre, big.centre), d)) return 0;
      gp_Dir a = axis;
      double ang = d.Angle(a);
      if (ang >= kPi / 2) {
        a.Reverse();
        ang = d.Angle(a);
      }
      SnapValue(ang, 0);
      info.axisAngle = ang * 180 / kPi;
      info.centre1 = big.centre;
      info.radius1 = big.radius;
      info.arcMid1 = big.mid;
      info.centre2 = small.centre;
      info.radius2 = small.radius;
      info.arcMid2 = small.mid;
      double L = info.centre1.Distance(info.centre2);
      double dr = info.radius1 - info.radius2;
      // The cosine of the half angle is the length over the slant. Radii 5 and 2 at a distance of
      // 4 give dr 3, slant 5 and acos(0.8) = 36.87 degrees, so an apex angle of 73.74.
      info.apexAngle = 2 * std::acos(L / std::sqrt(dr * dr + L * L)) * 180 / kPi;
      info.centre = info.centre1;
      info.axisDir = a;
      if (haveN) {
        info.normalDir = faceN;
        info.facePoint = faceP;
      }
      return 3;
    }
    return finishPlane(sc[0].p, sc[0].q, sc[1].p, sc[1].q);
  });
  if (kind != -1000) {
    SnapVectorComponents(info.centre, 0);
    SnapVectorComponents(info.facePoint, 0);
    SnapDirComponents(info.axisDir, 0);
    SnapDirComponents(info.normalDir, 0);
  }
  info.shapeKind = kind;
  return kind;
}

// Exact cylinders are read directly, B-spline surfaces when the analysis finds equal end radii;
// other types give 0. The optional outputs are written on success only.
int COCCGeom3D::GetFaceCylinder(const TopoDS_Face& face, double* radius, gp_Pnt* location,
                                gp_Dir* direction, gp_Cylinder* cylinder) const {
  if (face.IsNull()) return 0;
  return Guard(0, [&] {
    Handle(Geom_Surface) s = GetBasisSurface(face);
    gp_Cylinder cyl;
    if (s.IsNull()) return 0;
    if (s->IsKind(STANDARD_TYPE(Geom_CylindricalSurface))) {
      cyl = Handle(Geom_CylindricalSurface)::DownCast(s)->Cylinder();
    } else if (s->IsKind(STANDARD_TYPE(Geom_BSplineSurface))) {
      FaceAxisInfo fi;
      if (AnalyzeFaceShape(face, fi, false, 0.001) != 2) return 0;
      gp_Ax3 pos;
      SetAx3Direction(pos, fi.axisDir, 0.001);
      pos.SetLocation(fi.centre);
      cyl = gp_Cylinder(pos, fi.radius1);
    } else {
      return 0;
    }
    if (radius) *radius = cyl.Radius();
    if (location) *location = cyl.Location();
    if (direction) *direction = cyl.Axis().Direction();
    if (cylinder) *cylinder = cyl;
    return 1;
  });
}

int COCCGeom3D::GetPlanarFaceNormal(const TopoDS_Shape& solid, const TopoDS_Face& face,
                                    gp_Dir* normal, gp_Pnt* point) const {
  if (face.IsNull()) return 0;
  return Guard(0, [&] {
    Handle(Geom_Surface) s = GetBasisSurface(face);
    if (s.IsNull()) return 0;
    gp_Dir n;
    gp_Pnt p;
    if (s->IsKind(STANDARD_TYPE(Geom_Plane))) {
      gp_Pln pln = Handle(Geom_Plane)::DownCast(s)->Pln();
      n = pln.Axis().Direction();
      // The plane's own axis knows nothing of the face, so a reversed face needs the opposite
      // direction to point outwards.
      if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
      p = pln.Location();
    } else if (s->IsKind(STANDARD_TYPE(Geom_CylindricalSurface)) ||
               s->IsKind(STANDARD_TYPE(Geom_ConicalSurface)) ||
               s->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion)) ||
               s->IsKind(STANDARD_TYPE(Geom_SurfaceOfRevolution)) ||
               s->IsKind(STANDARD_TYPE(Geom_SphericalSurface)) ||
               s->IsKind(STANDARD_TYPE(Geom_ToroidalSurface))) {
      return 0;
    } else {
      FaceAxisInfo fi;
      if (AnalyzeFaceShape(face, fi, true, 0.001) != 1) return 0;
      n = fi.normalDir;
      p = fi.centre;
    }
    if (!solid.IsNull()) {
      // With a solid the probe has the last word on the side: -1 turns the normal round and 0
      // makes the whole query fail. Without one the normal stays as found above.
      int side = ProbeFaceMaterialSide(solid, n, face);
      if (side == 0) return 0;
      if (side == -1) n.Reverse();
    }
    if (normal) *normal = n;
    if (point) *point = p;
    return 1;
  });
}

// ---- Axis re-orientation

namespace {
bool ParallelToX(const gp_Ax3& pos, const gp_Dir& d, double tol) {
  double a = pos.XDirection().Angle(d);
  return a <= tol || kPi - a <= tol;
}
}  // namespace

// gp_Ax3 derives its new X direction from the old one, which is impossible when that is parallel
// to the new main direction. Moving X onto the old Y first avoids it: with X at (1,0,0) and a new
// direction of (1,0,0), X becomes (0,1,0) before the turn. The location is left alone.
void COCCGeom3D::SetAx3Direction(gp_Ax3& pos, const gp_Dir& dir, double tol) {
  if (ParallelToX(pos, dir, tol)) pos.SetXDirection(pos.YDirection());
  pos.SetDirection(dir);
}

// Gives the cylinder a new axis, location included, and keeps its radius. When the new axis runs
// along the old X, the frame is rebuilt with the old Y as its X, because Y is square to the old X
// and so stays clear of the new axis.
void COCCGeom3D::SetCylinderAxis(gp_Cylinder& cyl, const gp_Ax1& axis, double tol) {
  gp_Ax3 pos = cyl.Position();
  if (ParallelToX(pos, axis.Direction(), tol)) {
    pos = gp_Ax3(axis.Location(), axis.Direction(), pos.YDirection());
    cyl = gp_Cylinder(pos, cyl.Radius());
  }
  pos.SetAxis(axis);
  cyl.SetPosition(pos);
}

// Works like SetCylinderAxis but takes the axis first. Semi-angle and reference radius are kept,
// so that radius now applies at the new axis location.
void COCCGeom3D::SetConeAxis(const gp_Ax1& axis, gp_Cone& cone, double tol) {
  gp_Ax3 pos = cone.Position();
  if (ParallelToX(pos, axis.Direction(), tol)) {
    pos = gp_Ax3(axis.Location(), axis.Direction(), pos.YDirection());
    cone = gp_Cone(pos, cone.SemiAngle(), cone.RefRadius());
  }
  pos.SetAxis(axis);
  cone.SetPosition(pos);
}

// ---- Step division

int COCCGeom3D::SplitIntoSteps(std::vector<double>& values, double length, double first,
                               double maxStep) {
  // Appends to values without clearing it: the absolute first value, the step, then a start and an
  // end for each later step, 2n numbers in all. Length 10 with maxStep 4 gives n = 3 and s =
  // 3.333; with first 2 the list is 2, 3.333, 3.333, 6.667, 6.667, 10.
  const double L = std::fabs(length), B = std::fabs(first), M = std::fabs(maxStep);
  if (RealEqual(4, M, 0)) return 0;
  int n = platform::TruncToInt32(L / M);  // beyond the 32-bit range: negative, no steps
  // A remainder adds one more step to keep the steps within maxStep, while an exact fit such as 8
  // by 4 stays at 2. At INT32_MAX the increment would overflow, hence the first test.
  if (n < INT32_MAX && !RealEqual(4, n * M - L, 0) && !(L < n * M)) ++n;
  if (n < 1) return 0;
  const double s = L / n;
  values.push_back(B);
  values.push_back(s);
  // Each later step starts where the previous one ended.
  for (int k = 1; k <= n - 1; ++k) {
    values.push_back(k * s);
    values.push_back((k + 1) * s);
  }
  return n;
}

double COCCGeom3D::GetStepValue(const std::vector<double>& values, int index) {
  // at() raises std::out_of_range for a bad index; a negative one turns into a huge size_t and is
  // caught as well.
  return values.at(static_cast<size_t>(index));
}
