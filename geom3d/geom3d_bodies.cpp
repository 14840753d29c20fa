// Conic fitting, the side contact test of a quadrilateral, drill and rounded-slot tool bodies.
#include "geom3d/geom3d_internal.h"
#include "geom3d/occ_geom3d.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeCircle.hxx>
#include <Geom_Plane.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <math_SVD.hxx>
#include <math_Vector.hxx>

#include <cmath>

using namespace geom3d;
using geom3d::detail::Guard;

// ---- Conic fitting

int COCCGeom3D::FitConicThroughPoints(ConicData& r, const TColgp_SequenceOfPnt& points) {
  // Solves A x² + B xy + C y² + D x + E y = -1 for the first five points; further points and the Z
  // values are ignored. The kind is -1000 without a solution, 0 if the coefficients vanish, 1 for
  // a degenerate conic, 2 for a circle, 3 for an ellipse, 4 for a parabola and 5 for a hyperbola.
  r.Reset(false);
  r.kind = -1000;
  if (points.Length() < 5) return r.kind;
  return Guard(-1000, [&] {
    math_Matrix M(1, 5, 1, 5);
    math_Vector b(1, 5, -1.0), X(1, 5);
    for (int i = 1; i <= 5; ++i) {
      const double x = points(i).X(), y = points(i).Y();
      M(i, 1) = x * x;
      M(i, 2) = x * y;
      M(i, 3) = y * y;
      M(i, 4) = x;
      M(i, 5) = y;
    }
    math_SVD svd(M);
    if (!svd.IsDone()) return r.kind = -1000;
    svd.Solve(b, X, 1e-7);
    bool allZero = true;
    for (int k = 1; k <= 5; ++k) {
      // Near-zero coefficients are cleared first, so that numerical noise cannot become the
      // smallest value that sets the scale below.
      if (RealEqual(4, X(k), 0))
        X(k) = 0;
      else
        allZero = false;
    }
    if (allZero) return r.kind = 0;
    double m = -1;
    for (int k = 1; k <= 5; ++k) {
      if (RealEqual(7, X(k), 0)) continue;
      if (m < 0 || RealLess(7, std::fabs(X(k)), m)) m = std::fabs(X(k));
    }
    if (m < 0) return r.kind = 0;
    // Scales the equation so that its smallest non-zero coefficient has magnitude 2. For x² + y² =
    // 4 the solution is A = C = -0.25, so f = 8 and the coefficients become -2, 0, -2, 0, 0, 8.
    const double f = std::fabs(2 / m);
    double* c = r.coefficients;
    for (int k = 0; k < 5; ++k) c[k] = f * X(k + 1);
    c[5] = f;
    const double A = c[0], B = c[1], C = c[2], D = c[3], E = c[4], F = c[5];
    // The mixed and linear terms are halved because they appear twice in the symmetric matrix of
    // the conic.
    const double mf[6] = {A, B / 2, C, D / 2, E / 2, F};
    std::copy(mf, mf + 6, r.matrixForm);
    r.conicMatrix = std::make_unique<math_Matrix>(1, 3, 1, 3);
    math_Matrix& cm = *r.conicMatrix;
    cm(1, 1) = A, cm(1, 2) = B / 2, cm(1, 3) = D / 2;
    cm(2, 1) = B / 2, cm(2, 2) = C, cm(2, 3) = E / 2;
    cm(3, 1) = D / 2, cm(3, 2) = E / 2, cm(3, 3) = F;
    r.secondOrderMatrix = std::make_unique<math_Matrix>(1, 2, 1, 2);
    math_Matrix& sm = *r.secondOrderMatrix;
    sm(1, 1) = A, sm(1, 2) = B / 2;
    sm(2, 1) = B / 2, sm(2, 2) = C;
    r.conicDeterminant = cm.Determinant();
    r.secondOrderDeterminant = sm.Determinant();
    r.trace = A + C;
    r.discriminant = B * B - 4 * A * C;
    // A zero determinant of the full matrix means that the conic falls apart into lines or a
    // point, so no curve type is assigned.
    if (RealEqual(4, r.conicDeterminant, 0)) return r.kind = 1;

    // Dividing by -F brings the constant to -1 and removes the arbitrary scale and sign. The
    // circle above has q = -8, which gives a = cc = 0.25 and g = -1, the form x²/4 + y²/4 = 1.
    const double q = !RealEqual(4, F, 0) ? -F : (RealEqual(4, A, 0) ? 1 : A);
    const double a = A / q, bb = B / q, cc = C / q, d = D / q, e = E / q, g = F / q;
    auto zero = [](double v) { return RealEqual(4, v, 0); };
    r.canonical = 0;
    // The sign of AC - B²/4 decides the type: negative for a hyperbola, zero for a parabola,
    // positive for an ellipse or circle.
    if (RealLess(4, r.secondOrderDeterminant, 0)) {
      r.kind = 5;
      r.canonical = RealGreater(4, a, 0) && zero(bb) && RealLess(4, cc, 0) && zero(d) && zero(e) &&
                    RealEqual(4, g, -1);
    } else if (zero(r.secondOrderDeterminant)) {
      r.kind = 4;
      r.canonical = RealEqual(4, a, 1) && zero(bb) && zero(cc) && zero(d) && !zero(e) && zero(g);
    } else {
      r.canonical = RealGreater(4, a, 0) && zero(bb) && RealGreater(4, cc, 0) && zero(d) && zero(e) &&
                    RealEqual(4, g, -1);
      // A turned ellipse has equal a and c too; only an unturned one is a circle.
      r.kind = RealEqual(4, a, cc) && zero(bb) ? 2 : 3;
    }
    return r.kind;
  });
}

// Coefficients describe a conic up to a common factor, so the factor is taken from the first
// position where both are non-zero and then checked on all six. For -2, 0, -2, 0, 0, 8 and 1, 0,
// 1, 0, 0, -4 it is -2 and they match. Failed and degenerate fits match nothing.
bool COCCGeom3D::IsSameConic(const ConicData& a, const ConicData& b) {
  auto unusable = [](int k) { return k == -1000 || k == 0 || k == 1; };
  if (unusable(a.kind) || unusable(b.kind) || a.kind != b.kind) return false;
  int k = 0;
  while (k < 6 && (RealEqual(4, a.coefficients[k], 0) || RealEqual(4, b.coefficients[k], 0))) ++k;
  if (k == 6) return false;
  const double factor = a.coefficients[k] / b.coefficients[k];
  for (int i = 0; i < 6; ++i)
    if (!RealEqual(2, a.coefficients[i], factor * b.coefficients[i])) return false;
  return true;
}

// Copies the fitted values and leaves the curve, range, normals and given-flags of target alone;
// FitConicToCurve relies on that, having filled them beforehand. The matrices are cloned because
// each object owns its own.
void COCCGeom3D::AssignConicData(ConicData& target, const ConicData& source) {
  target.kind = source.kind;
  target.canonical = source.canonical;
  std::copy(source.coefficients, source.coefficients + 6, target.coefficients);
  std::copy(source.matrixForm, source.matrixForm + 6, target.matrixForm);
  target.conicDeterminant = source.conicDeterminant;
  target.secondOrderDeterminant = source.secondOrderDeterminant;
  target.trace = source.trace;
  target.discriminant = source.discriminant;
  target.conicMatrix.reset(source.conicMatrix ? new math_Matrix(*source.conicMatrix) : nullptr);
  target.secondOrderMatrix.reset(source.secondOrderMatrix ? new math_Matrix(*source.secondOrderMatrix)
                                                          : nullptr);
}

// Fits a conic to five samples of the curve and confirms it with a second set, returning 1 if both
// agree. A result of 0 can leave the descriptive fields of result already filled in.
int COCCGeom3D::FitConicToCurve(const Handle(Geom_Curve)& curve, ConicData& result,
                                const double* first, const double* last, const gp_Dir* normal) const {
  if (curve.IsNull()) return 0;
  return Guard(0, [&] {
    gp_Dir found(1, 0, 0);
    const int code = GetCurvePlaneNormal(curve, &found, 4);
    gp_Dir planeNormal = found;
    // A given normal overrides the curve's own. Without one, the curve must supply a plane normal,
    // or there is no plane to fit in.
    if (normal) {
      planeNormal = *normal;
      result.normalGiven = 1;
    } else if (code != 1) {
      return 0;
    }
    // 1 means that the curve lies parallel to the fitting plane, 0 that its plane is tilted
    // against it, and -1 that no curve plane was found.
    result.inPlane = code == 1 ? (found.IsParallel(planeNormal, 0.001) ? 1 : 0) : -1;
    result.curveNormal = (code == 1 || code == -1) ? found : gp_Dir(1, 0, 0);
    result.planeNormal = planeNormal;
    result.firstGiven = first ? 1 : 0;
    result.lastGiven = last ? 1 : 0;
    const double f = first ? *first : curve->FirstParameter();
    const double l = last ? *last : curve->LastParameter();
    result.curve = curve;
    result.first = f;
    result.last = l;

    // The plane origin: the centre of the circle through the start, middle and end, where the
    // end is brought away from the start of a closed curve by halving the range.
    const gp_Pnt P1 = curve->Value(f);
    double s = l - f;
    gp_Pnt P2 = curve->Value(f + s);
    int halvings = 0;
    // A full circle from 0 to 2 pi starts with P2 on P1. One halving puts P2 on the opposite side
    // and Pm at the quarter point, which gives three distinct points.
    while (P2.Distance(P1) <= 0.001 && halvings <= 10) {
      s /= 2;
      P2 = curve->Value(f + s);
      ++halvings;
    }
    gp_Pnt origin = PointAtRatio(P1, P2, 0.5);
    if (halvings > 10) {
      // After 11 halvings the end still could not be parted from the start, so a point 30 units
      // away from P1 serves as origin.
      origin = P1.Translated(30 * gp_Vec(-1, -1, -1) / std::sqrt(3.0));
    } else {
      const gp_Pnt Pm = curve->Value(f + s / 2);
      gp_Vec V1(P1, Pm), V2(Pm, P2);
      gp_Vec N = V1.Crossed(V2);
      // On a straight run the cross product vanishes and no circle exists; the origin then stays
      // at the middle of P1 and P2.
      if (RealGreater(4, V1.Magnitude(), 0) && RealGreater(4, V2.Magnitude(), 0) &&
          N.Magnitude() > gp::Resolution()) {
        gp_Pnt centre;
        // V1 x N and V2 x N lie in the plane of the three points at right angles to the chords, so
        // the lines are perpendicular bisectors and meet in the circle's centre.
        if (IntersectLines(PointAtRatio(P1, Pm, 0.5), gp_Dir(V1.Crossed(N)), PointAtRatio(Pm, P2, 0.5),
                           gp_Dir(V2.Crossed(N)), centre) == 1)
          origin = centre;
      }
    }
    const gp_Pln plane(origin, planeNormal);
    gp_Trsf toLocal;
    // In this frame the plane normal is Z, so the X and Y read by FitConicThroughPoints are
    // coordinates within the plane.
    toLocal.SetTransformation(gp_Ax3(origin, planeNormal));

    auto fitSamples = [&](double start, double step, ConicData& into) {
      TColgp_SequenceOfPnt pts;
      for (int i = 1; i <= 5; ++i) {
        gp_Pnt p = curve->Value(start + (i - 1) * step);
        if (result.inPlane != 1) p = ProjectPointOnPlane(plane, p);
        p.Transform(toLocal);
        // A sample at the local origin would turn its equation into 0 = -1, which no coefficients
        // can satisfy.
        if (RealEqual(4, p.X(), 0) && RealEqual(4, p.Y(), 0)) return false;
        pts.Append(p);
      }
      return FitConicThroughPoints(into, pts) >= 2;
    };
    // Five samples at fifths of the range end at f + 4 * step, so a closed curve does not have its
    // start point sampled twice.
    const double step = (l - f) / 5;
    ConicData fit1, fit2;
    if (!fitSamples(f, step, fit1)) return 0;
    // The second set is shifted and narrower. With f = 0 and step = 1 it takes 0.3, 1.2, 2.1, 3.0
    // and 3.9 instead of 0 to 4. Five points nearly always admit some conic, so it is the
    // agreement of the two fits that shows the curve really is one.
    const double step2 = 0.9 * step;
    if (!fitSamples(f + step2 / 3, step2, fit2)) return 0;
    if (!IsSameConic(fit1, fit2)) return 0;
    AssignConicData(result, fit1);
    return 1;
  });
}

// ---- Side contact of a quadrilateral

bool COCCGeom3D::IsShapeTouching(const TopoDS_Shape& s1, const TopoDS_Shape& s2) {
  // A distance that cannot be computed counts as contact.
  return Guard(true, [&] {
    BRepExtrema_DistShapeShape dist(s1, s2, Extrema_ExtFlag_MINMAX, Extrema_ExtAlgo_Grad);
    dist.Perform();
    return !dist.IsDone() || RealEqual(4, dist.Value(), 0);
  });
}

int COCCGeom3D::FindQuadSidesOnShape(const TopoDS_Shape& shape, TColgp_SequenceOfPnt& out,
                                     const gp_Pnt& p1, const gp_Pnt& p2, const gp_Pnt& p3,
                                     const gp_Pnt& p4) const {
  // Returns 1 if one side touches the shape, 2 if two opposite sides do, and 0 otherwise. out
  // receives four corners per touching side and is not emptied for a result of 0, so the return
  // value must be checked first.
  out.Clear();
  if (shape.IsNull()) return 0;
  const gp_Pnt P[4] = {p1, p2, p3, p4};
  const gp_Pnt G = PointAtRatio(p1, p3, 0.5);
  int count = 0, mask = 0;
  for (int side = 0; side < 4; ++side) {
    const gp_Pnt& a = P[side];
    const gp_Pnt& b = P[(side + 1) % 4];
    const bool touching = Guard(false, [&] {
      // O mirrors the middle G across the side, so moving both ends 0.2 towards O puts the test
      // edge just outside the quadrilateral. For the side (0,0) to (10,0) with G = (5,3), O is
      // (5,-3) and the first end moves to about (0.17,-0.10).
      const gp_Pnt O = PointAtRatio(G, PointAtRatio(a, b, 0.5), 2.0);
      const gp_Pnt ea = PointAtDistance(a, 0.2, gp_Vec(a, O));
      const gp_Pnt eb = PointAtDistance(b, 0.2, gp_Vec(b, O));
      BRepBuilderAPI_MakeEdge me(ea, eb);
      return me.IsDone() && IsShapeTouching(me.Edge(), shape);
    });
    if (!touching) continue;
    ++count;
    mask |= 1 << side;
    // The corners start with the touching side and keep their cyclic order: side 2 gives p3, p4,
    // p1, p2.
    for (int k = 0; k < 4; ++k) out.Append(P[(side + k) % 4]);
  }
  if (count == 1) return 1;
  // Bits 0 and 2 make 5, bits 1 and 3 make 10: the two pairs of opposite sides. Two neighbouring
  // sides give other masks.
  if (count == 2 && (mask == 5 || mask == 10)) return 2;
  return 0;
}

// ---- Tool bodies

namespace {

// Changes just the location of the returned shape; the underlying geometry is shared with s, not
// copied.
TopoDS_Shape Moved(const TopoDS_Shape& s, const gp_Vec& v) {
  gp_Trsf t;
  t.SetTranslation(v);
  return s.Moved(TopLoc_Location(t));
}

}  // namespace

// Sweeps a disc of radius + radiusDelta along dir, beginning offset away from centre. With dir =
// +Z, centre at z = 0, offset -1 and length 10 the body runs from z = -1 to 9. A radius sum of
// zero or less gives a null shape.
TopoDS_Shape COCCGeom3D::MakeCylinderBody(const gp_Pnt& centre, const gp_Dir& dir, double radius,
                                          double length, double offset, double radiusDelta,
                                          TopoDS_Shape* bottomWire, TopoDS_Shape* topWire) const {
  if (bottomWire) bottomWire->Nullify();
  if (topWire) topWire->Nullify();
  const double R = radius + radiusDelta;
  if (R <= 0) return TopoDS_Shape();
  return Guard(TopoDS_Shape(), [&]() -> TopoDS_Shape {
    GC_MakeCircle mc(centre, dir, R);
    if (!mc.IsDone()) return TopoDS_Shape();
    BRepBuilderAPI_MakeWire mw(BRepBuilderAPI_MakeEdge(mc.Value()).Edge());
    if (!mw.IsDone()) return TopoDS_Shape();
    TopoDS_Shape wire = mw.Wire();
    gp_Pnt start = centre;
    if (offset != 0) {
      start = centre.Translated(offset * gp_Vec(dir));
      wire = Moved(wire, offset * gp_Vec(dir));
    }
    if (wire.IsNull()) return TopoDS_Shape();
    // The wires are handed out before the face and prism are built, so they can be set even if the
    // body comes back null. topWire stays null for a length of zero or less, as there is no far
    // end.
    if (bottomWire) *bottomWire = wire;
    if (topWire && length > 0) *topWire = Moved(wire, length * gp_Vec(dir));
    BRepBuilderAPI_MakeFace mf(TopoDS::Wire(wire), Standard_True);
    if (!mf.IsDone()) return TopoDS_Shape();
    if (length > 0)
      return BRepPrimAPI_MakePrism(mf.Face(), length * gp_Vec(dir), Standard_False, Standard_True).Shape();
    // Without a positive length the prism is half infinite: it starts at the disc and runs on in
    // the direction dir.
    return BRepPrimAPI_MakePrism(mf.Face(), dir, Standard_False, Standard_False, Standard_True).Shape();
  });
}

// Builds a slot with rounded corners from two perpendicular sides, p0 to p1 and p1 to p2, and
// extrudes it along dir. Points that coincide, sides off the right angle by more than 0.001 or a
// dir not normal to both sides give a null shape.
TopoDS_Shape COCCGeom3D::MakePrismFromPoints(const gp_Dir& dir, const gp_Pnt& p0, const gp_Pnt& p1,
                                             const gp_Pnt& p2, double height, double radius,
                                             double shiftAlongDir, double shiftAlongSide,
                                             double extraLength1, double extraLength2,
                                             double extraHeight, double extraRadius,
                                             TopoDS_Shape* bottomWire, TopoDS_Shape* topWire) const {
  if (bottomWire) bottomWire->Nullify();
  if (topWire) topWire->Nullify();
  return Guard(TopoDS_Shape(), [&]() -> TopoDS_Shape {
    gp_Dir D1, D2;
    if (!MakeDir(gp_Vec(p0, p1), D1) || !MakeDir(gp_Vec(p1, p2), D2)) return TopoDS_Shape();
    const double alpha = D1.Angle(D2);
    if (alpha <= 0.001 || kPi - alpha <= 0.001 || std::fabs(kPi / 2 - alpha) > 0.001)
      return TopoDS_Shape();
    // IsParallel accepts the opposite sense as well, so the turning sense of the three points does
    // not matter; dir alone sets the side to which the body grows.
    if (!dir.IsParallel(D1.Crossed(D2), 0.001)) return TopoDS_Shape();
    const double L1 = p0.Distance(p1) + extraLength1, L2 = p1.Distance(p2) + extraLength2;
    const double r = radius + extraRadius, t = height + extraHeight;
    // Just a height of exactly 0 is refused. A negative sum is allowed and extrudes against dir.
    if (t == 0 || r <= 0 || L1 < 0 || L2 < 0) return TopoDS_Shape();

    // The rounded rectangle: the first straight side from the origin along D1, the second along D2.
    auto profile = [&](const gp_Pnt& o) -> TopoDS_Wire {
      const gp_Vec X(D1), Y(D2);
      auto at = [&](double a, double b) { return o.Translated(a * X + b * Y); };
      auto arc = [&](const gp_Pnt& s, const gp_Pnt& e, const gp_Pnt& c) {
        // The middle of the chord, pushed out to distance r from the centre, is the middle of the
        // quarter arc. This third point makes the arc bulge outwards.
        const gp_Pnt m = PointAtDistance(c, r, gp_Vec(c, PointAtRatio(s, e, 0.5)));
        return BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(s, m, e).Value()).Edge();
      };
      // L1 and L2 are the straight parts, and the arcs add r at both ends. With L1 = 10, L2 = 4
      // and r = 2 the outline runs from -2 to 12 along D1 and from 0 to 8 along D2, so it measures
      // 14 by 8.
      const gp_Pnt O = at(0, 0), Q1 = at(L1, 0), Q2 = at(L1 + r, r), Q3 = at(L1 + r, r + L2),
                   Q4 = at(L1, L2 + 2 * r), Q5 = at(0, L2 + 2 * r), Q6 = at(-r, L2 + r), Q7 = at(-r, r);
      const TopoDS_Edge edges[8] = {
          BRepBuilderAPI_MakeEdge(O, Q1).Edge(),  arc(Q1, Q2, at(L1, r)),
          BRepBuilderAPI_MakeEdge(Q2, Q3).Edge(), arc(Q3, Q4, at(L1, L2 + r)),
          BRepBuilderAPI_MakeEdge(Q4, Q5).Edge(), arc(Q5, Q6, at(0, L2 + r)),
          BRepBuilderAPI_MakeEdge(Q6, Q7).Edge(), arc(Q7, O, at(0, r))};
      BRepBuilderAPI_MakeWire mw;
      for (const TopoDS_Edge& e : edges) {
        // The edges are added in order around the outline because MakeWire needs each new edge to
        // connect to the wire built so far.
        mw.Add(e);
        if (!mw.IsDone()) return TopoDS_Wire();
      }
      return mw.Wire();
    };
    gp_Pnt origin = p0;
    if (shiftAlongDir != 0) origin.Translate(shiftAlongDir * gp_Vec(dir));
    if (shiftAlongSide != 0) origin.Translate(shiftAlongSide * gp_Vec(D2));
    TopoDS_Wire wire = profile(origin);
    if (wire.IsNull()) return TopoDS_Shape();
    if (bottomWire || topWire) {
      // The reported wires belong to the profile at p0, without the shifts; these move just the
      // body. If both shifts are 0, the body's own wire is reused.
      TopoDS_Wire base = (shiftAlongDir == 0 && shiftAlongSide == 0) ? wire : profile(p0);
      if (bottomWire) *bottomWire = base;
      if (topWire) *topWire = Moved(base, t * gp_Vec(dir));
    }
    BRepBuilderAPI_MakeFace mf(wire, Standard_True);
    if (!mf.IsDone()) return TopoDS_Shape();
    return BRepPrimAPI_MakePrism(mf.Face(), t * gp_Vec(dir), Standard_False, Standard_True).Shape();
  });
}
