// Face placement tests, coaxial cone groups, face axes and face-direction tests.
#include "geom3d/geom3d_internal.h"
#include "geom3d/occ_geom3d.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ExtremaCurveSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_SweptSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <ShapeAnalysis.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>

#include <cmath>

using namespace geom3d;
using geom3d::detail::Guard;

namespace {
// gp_Dir::Angle gives 0 to pi, so parallel directions lie near 0 and opposite ones near pi, and
// both ends are tested. With tol 0.001 an angle of 3.1412 passes, because pi minus it is about
// 0.0004.
bool ParallelEitherWay(const gp_Dir& a, const gp_Dir& b, double tol) {
  double ang = a.Angle(b);
  return ang <= tol || kPi - ang <= tol;
}
}  // namespace

// ---- Face placement

bool COCCGeom3D::IsOuterWireOnPlane(const TopoDS_Face& face, const PlaneSideRef& ref) const {
  if (face.IsNull() || ref.plane.IsNull()) return false;
  return Guard(false, [&] {
    TopoDS_Wire w = ShapeAnalysis::OuterWire(face);
    if (w.IsNull()) return false;
    TColgp_SequenceOfPnt pts;
    SampleWirePoints(pts, w, 0);
    // An empty sample set would slip through the loop below untested and count as true, so it is
    // refused here.
    if (pts.IsEmpty()) return false;
    // OCC sequences are indexed from 1. The first point off the wanted side settles the answer.
    for (int i = 1; i <= pts.Length(); ++i)
      if (!IsPointOnPlaneSide(pts(i), ref)) return false;
    return true;
  });
}

// Projects samples of the outer wire of a onto the corner plane of b, maps them to parameters of
// b's surface and counts those in or on b. The result is true when the whole sample set is inside.
// The optional percentage stays at -1 when the test cannot be made, which keeps that case apart
// from 0 percent.
bool COCCGeom3D::IsFaceProjectionInside(const TopoDS_Face& a, const TopoDS_Face& b,
                                        double* percentage) const {
  if (percentage) *percentage = -1;
  if (a.IsNull() || b.IsNull()) return false;
  return Guard(false, [&] {
    gp_Dir n;
    gp_Pnt c;
    if (!GetFaceCornerPlane(b, n, c)) return false;
    const gp_Pln plane(c, n);
    TopoDS_Wire w = ShapeAnalysis::OuterWire(a);
    if (w.IsNull()) return false;
    TColgp_SequenceOfPnt pts;
    SampleWirePoints(pts, w, 2);
    if (pts.IsEmpty()) return false;
    Handle(Geom_Surface) sb = GetBasisSurface(b);
    if (sb.IsNull()) return false;
    Handle(ShapeAnalysis_Surface) sas = new ShapeAnalysis_Surface(sb);
    int inside = 0;
    for (int i = 1; i <= pts.Length(); ++i) {
      gp_Pnt2d uv = sas->ValueOfUV(ProjectPointOnPlane(plane, pts(i)), 0.001);
      if (context->IsPointInOnFace(b, uv)) ++inside;
    }
    const int total = pts.Length();
    // The factor 100.0 comes first so that the division runs in floating point: 3 of 4 points give
    // 75, while 3 / 4 in integers would give 0.
    if (percentage) *percentage = inside == total ? 100.0 : 100.0 * inside / total;
    return inside == total;
  });
}

// Accepts a cone whose axis runs along d, in either sense, and whose location lies on the line
// through p. A surface that is not an exact cone still qualifies when AnalyzeFaceShape returns 3,
// the code handled here as a cone.
bool COCCGeom3D::IsConeFaceOnAxis(const gp_Dir& d, const gp_Pnt& p, const TopoDS_Face& face) const {
  if (face.IsNull()) return false;
  return Guard(false, [&] {
    Handle(Geom_Surface) s = GetBasisSurface(face);
    if (s.IsNull() || IsPlaneCylinderSphereOrTorus(s)) return false;
    gp_Pnt L;
    gp_Dir A;
    if (s->IsKind(STANDARD_TYPE(Geom_ConicalSurface))) {
      gp_Cone cone = Handle(Geom_ConicalSurface)::DownCast(s)->Cone();
      L = cone.Location();
      A = cone.Axis().Direction();
    } else {
      FaceAxisInfo fi;
      if (AnalyzeFaceShape(face, fi, false, 0.001) != 3) return false;
      L = fi.centre;
      A = fi.axisDir;
    }
    if (!ParallelEitherWay(A, d, 0.001)) return false;
    // A location at p is on the line already. It must be caught here because the next line builds
    // a gp_Dir, which cannot be made from a zero vector.
    if (L.Distance(p) <= 0.001) return true;
    // The tolerance is an angle seen from p, so the accepted sideways offset grows with distance:
    // about 0.1 at 100 units away.
    return gp_Dir(gp_Vec(p, L)).IsParallel(d, 0.001);
  });
}

// ---- Coaxial cone groups

int COCCGeom3D::CollectCoaxialConeFaces(const gp_Ax1& axis, const TopoDS_Face& start,
                                        const TopTools_IndexedDataMapOfShapeListOfShape& map,
                                        TopTools_SequenceOfShape& out) const {
  // Spreads from the start face over shared edges, with map giving the faces of an edge. The start
  // face goes in without a cone test, so a non-null start yields at least itself. Neighbours are
  // looked up along outer wires, so faces that meet the group just at an inner wire are not
  // reached.
  out.Clear();
  if (start.IsNull()) return 0;
  return Guard(0, [&] {
    TopTools_MapOfShape visited;  // identity, not a bounded hash
    visited.Add(start);
    out.Append(start);
    int before = 0;
    // Repeats until a pass adds nothing. The inner loop reads the length afresh, so faces appended
    // during a pass are walked in that same pass.
    while (before != out.Length()) {
      before = out.Length();
      for (int i = 1; i <= out.Length(); ++i) {
        TopoDS_Wire w = ShapeAnalysis::OuterWire(TopoDS::Face(out(i)));
        if (w.IsNull()) continue;
        for (BRepTools_WireExplorer ex(w); ex.More(); ex.Next()) {
          // FindFromKey raises an exception for an unknown key, so edges missing from the map are
          // passed over first.
          if (!map.Contains(ex.Current())) continue;
          for (TopTools_ListIteratorOfListOfShape it(map.FindFromKey(ex.Current())); it.More(); it.Next()) {
            // Add returns false for a face already in the set. Faces that fail the cone test are
            // marked as well, so a rejected neighbour is not analysed again from another edge.
            if (!visited.Add(it.Value())) continue;
            if (IsConeFaceOnAxis(axis.Direction(), axis.Location(), TopoDS::Face(it.Value())))
              out.Append(it.Value());
          }
        }
      }
    }
    return out.Length();
  });
}

// Measures the whole coaxial group around start, not just that face. largeEnd and smallEnd are
// points on the axis, not on the surface, and angle is the full opening angle in degrees. If no
// face of the group yields an extent, the result is false and the numbers stay at -1.
bool COCCGeom3D::GetConeGroupExtent(gp_Pnt& largeEnd, gp_Pnt& smallEnd, const TopoDS_Face& start,
                                    const gp_Ax1& axis,
                                    const TopTools_IndexedDataMapOfShapeListOfShape& map,
                                    double& angle, double& largeRadius, double& smallRadius,
                                    double& height, double& pilotLength, bool& reversed) const {
  angle = largeRadius = smallRadius = height = pilotLength = -1;
  reversed = false;
  return Guard(false, [&] {
    const gp_Dir& D = axis.Direction();
    TopTools_SequenceOfShape group;
    if (CollectCoaxialConeFaces(axis, start, map, group) == 0) return false;
    bool any = false;
    gp_Pnt A, B;
    TopTools_ListOfShape endEdges;
    for (int i = 1; i <= group.Length(); ++i) {
      TopoDS_Wire w = ShapeAnalysis::OuterWire(TopoDS::Face(group(i)));
      if (w.IsNull()) continue;
      gp_Pnt a, b;
      TopoDS_Edge ea, eb;
      TopTools_ListOfShape la, lb;
      if (GetExtentAlongDirectionEx(w, gp_Vec(D), a, b, ea, eb, la, lb, 0) < 0) continue;
      // The first measurable face seeds both ends, since there is nothing yet to compare with.
      if (!any) {
        A = a;
        B = b;
        any = true;
      } else {
        gp_Vec va(A, a), vb(B, b);
        // A moves forward along D and B moves backward. With D = +Z, A at z = 5 and a at z = 8,
        // the vector from A to a makes angle 0 with D and A becomes a. Coinciding points are
        // skipped because their zero vector has no direction.
        if (!RealEqual(4, va.Magnitude(), 0) && gp_Dir(va).Angle(D) <= kPi / 2) A = a;
        if (!RealEqual(4, vb.Magnitude(), 0) && gp_Dir(vb).Angle(D) >= kPi / 2) B = b;
      }
      endEdges.Append(lb);
    }
    if (!any) return false;
    // The feet of A and B on the axis become the group's ends, and the distances to those feet are
    // the radii there.
    gp_Pnt PA = ProjectPointOnAxis(A, axis.Location(), D), PB = ProjectPointOnAxis(B, axis.Location(), D);
    double RA = A.Distance(PA), RB = B.Distance(PB);
    // Keeps largeRadius at or above smallRadius by swapping the ends. reversed then says that the
    // large end lies behind the small end along the axis direction; equal radii set it too.
    if (RealLessOrEqual(4, RA, RB)) {
      std::swap(PA, PB);
      std::swap(RA, RB);
      reversed = true;
    }
    largeEnd = PA;
    smallEnd = PB;
    largeRadius = RA;
    smallRadius = RB;
    height = PA.Distance(PB);
    // Without height the group is a flat ring or disc, whose opening angle is 180 degrees by
    // definition here. The formula below could not handle it if the radii were equal too, as it
    // would divide 0 by 0.
    if (RealLessOrEqual(4, height, 0)) {
      angle = 180;
    } else {
      // x is the cosine of the half angle, height over slant length. Radii 5 and 2 with height 3
      // give 3 / sqrt(18) = 0.7071, a half angle of 45 and an angle of 90 degrees.
      double x = height / std::sqrt(height * height + (RA - RB) * (RA - RB));
      // Snapping to 1 makes a group with nearly equal radii report an angle of exactly 0.
      if (RealEqual(4, x, 1)) x = 1;
      angle = 2 * std::acos(x) * 180 / kPi;
    }
    // The longest coaxial cylinder of the small radius next to the end edges.
    pilotLength = 0;
    TopTools_MapOfShape seen;
    for (TopTools_ListIteratorOfListOfShape e(endEdges); e.More(); e.Next()) {
      if (!map.Contains(e.Value())) continue;
      for (TopTools_ListIteratorOfListOfShape it(map.FindFromKey(e.Value())); it.More(); it.Next()) {
        // A face can border several end edges; the set makes sure it is measured once.
        if (!seen.Add(it.Value())) continue;
        const TopoDS_Face& f = TopoDS::Face(it.Value());
        Handle(Geom_Surface) s = GetBasisSurface(f);
        // What passes here is an exact cylinder or a surface of another type, which must then be
        // classed as 2 by AnalyzeFaceShape to count as a cylinder.
        if (s.IsNull() || IsPlaneConeSphereOrTorus(s)) continue;
        double r;
        gp_Pnt loc;
        if (s->IsKind(STANDARD_TYPE(Geom_CylindricalSurface))) {
          gp_Cylinder c = Handle(Geom_CylindricalSurface)::DownCast(s)->Cylinder();
          r = c.Radius();
          loc = c.Location();
        } else {
          FaceAxisInfo fi;
          if (AnalyzeFaceShape(f, fi, false, 0.001) != 2) continue;
          r = fi.radius1;
          loc = fi.centre;
        }
        if (!RealEqual(2, r, smallRadius)) continue;
        // The cylinder is coaxial if the vector from a point on the axis to its location runs
        // along D. Where the location falls on the large end that vector has no direction, so the
        // small end serves as the base instead.
        gp_Vec v(largeEnd, loc);
        if (RealEqual(2, v.Magnitude(), 0)) v = gp_Vec(smallEnd, loc);
        SnapXYZComponents(v, 4, 0);
        if (RealEqual(4, v.Magnitude(), 0) || !ParallelEitherWay(gp_Dir(v), D, 0.001)) continue;
        TopoDS_Wire w = ShapeAnalysis::OuterWire(f);
        if (w.IsNull()) continue;
        double len = GetExtentAlongDirection(w, gp_Vec(D), nullptr, nullptr, 3);
        // A negative length marks a failed measurement. If no cylinder qualifies, pilotLength
        // keeps the 0 set above rather than the initial -1.
        if (len >= 0 && len > pilotLength) pilotLength = len;
      }
    }
    return true;
  });
}

// Assigning a fresh object returns the fields to the defaults of the type, so a field added later
// needs no extra line here.
void FaceSurfaceData::Clear() { *this = FaceSurfaceData(); }

// Takes the dimensions of the coaxial group where they describe a real cone and otherwise derives
// them from the single face. The work is done in a local copy that reaches out at the very end, so
// after a failure out is simply cleared.
bool COCCGeom3D::GetFaceSurfaceData(const TopoDS_Face& face, const gp_Ax1& axis,
                                    const TopTools_IndexedDataMapOfShapeListOfShape& map,
                                    FaceSurfaceData& out) const {
  out.Clear();
  if (face.IsNull()) return false;
  return Guard(false, [&] {
    FaceSurfaceData d;
    if (!GetConeGroupExtent(d.largeEndPoint, d.smallEndPoint, face, axis, map, d.coneAngle,
                            d.largeRadius, d.smallRadius, d.height, d.pilotLength, d.reversed))
      return false;
    // Zero height, equal radii or a 180 degree angle mean that the group extent does not describe
    // a taper, so its values are replaced.
    if (RealEqual(4, d.height, 0) || RealEqual(4, d.largeRadius, d.smallRadius) ||
        RealEqual(4, d.coneAngle, 180)) {
      // Take the values from the face's own surface (a generatrix).
      Handle(Geom_Surface) s = GetBasisSurface(face);
      if (s.IsNull()) return false;
      double umin, umax, vmin, vmax;
      ShapeAnalysis::GetFaceUVBounds(face, umin, umax, vmin, vmax);
      gp_Pnt P1 = s->Value(umin, vmin);
      // P1 and P2 must be the ends of one straight line on the cone. On a surface closed in U, U
      // runs around the axis and the line follows V; otherwise the line is taken along U.
      gp_Pnt P2 = (s->IsUClosed() || s->IsUPeriodic()) ? s->Value(umin, vmax) : s->Value(umax, vmin);
      const gp_Pnt Q1 = ProjectPointOnAxis(P1, axis.Location(), axis.Direction());
      const gp_Pnt Q2 = ProjectPointOnAxis(P2, axis.Location(), axis.Direction());
      const double r1 = Q1.Distance(P1), r2 = Q2.Distance(P2), slant = P1.Distance(P2);
      if (RealEqual(4, slant, 0)) return false;
      d.smallRadius = std::min(r1, r2);
      d.largeRadius = std::max(r1, r2);
      // x is the sine of the half angle, radius difference over slant length. Radii 2 and 5 with
      // slant 4.243 give 0.7071, hence half = 45 degrees, an angle of 90 degrees and a height of
      // 4.243 * cos 45 = 3.
      double x = (d.largeRadius - d.smallRadius) / slant;
      // Rounding can push the ratio slightly past 1, where acos returns NaN.
      x = std::max(-1.0, std::min(1.0, x));
      const double half = kPi / 2 - std::acos(x);
      d.coneAngle = 2 * half * 180 / kPi;
      d.height = slant * std::cos(half);
      d.largeEndPoint = r1 >= r2 ? Q1 : Q2;
      d.smallEndPoint = r1 >= r2 ? Q2 : Q1;
      d.pilotLength = 0;
      gp_Vec v(d.smallEndPoint, d.largeEndPoint);
      // Both ends fall on the same axis point when the face is flat across the axis. No direction
      // can be formed then, and the face is refused.
      if (RealEqual(4, v.Magnitude(), 0)) return false;
      gp_Dir sl(v);
      if (!ParallelEitherWay(sl, axis.Direction(), 0.001)) return false;
      // Same meaning as in GetConeGroupExtent: true when going from the small to the large end
      // runs against the axis.
      d.reversed = sl.Angle(axis.Direction()) > kPi / 2;
    }
    // Set here for both ways of getting the radii, so the diameter always matches the final
    // smallRadius.
    d.smallDiameter = 2 * d.smallRadius;
    d.valid = true;
    out = d;
    return true;
  });
}

// A cone that runs to a tip: no radius at the small end, some radius at the large end and no pilot
// cylinder attached.
bool COCCGeom3D::IsPointedCone(const FaceSurfaceData& d) {
  return RealEqual(4, d.smallRadius, 0) && !RealEqual(4, d.largeRadius, 0) &&
         RealEqual(4, d.smallDiameter, 0) && RealEqual(4, d.pilotLength, 0);
}

// ---- Face axis

int COCCGeom3D::FaceAxisCore(const TopoDS_Face& face, gp_Dir& faceDir, gp_Dir& axisDir,
                             int* kindOut, gp_Pnt* axisPointOut) const {
  // The result is -1 for a null face, 0 when no axis is found, 1 for a planar face and 2 for an
  // axial one. For 1, faceDir is the normal and axisDir a direction for the plane; for 2, axisDir
  // is the axis and faceDir a perpendicular to it. kind tells in finer steps how the answer was
  // reached.
  int kind = -1;
  gp_Pnt axisPoint(0, 0, 0);
  bool pointKnown = false;
  // Every return goes through here, so the optional outputs are filled on failure too. kind can be
  // set although the result is 0: an unhandled swept surface leaves 50, and a face without a valid
  // axis leaves 40.
  auto finish = [&](int result) {
    if (kindOut) *kindOut = kind;
    if (axisPointOut) *axisPointOut = pointKnown ? axisPoint : UndefinedPoint();
    return result;
  };
  if (face.IsNull()) return finish(-1);
  const int result = Guard(0, [&]() -> int {
    Handle(Geom_Surface) s = GetBasisSurface(face);
    if (s.IsNull()) return 0;
    gp_Dir axis;
    if (s->IsKind(STANDARD_TYPE(Geom_Plane))) {
      gp_Pln pln = Handle(Geom_Plane)::DownCast(s)->Pln();
      gp_Dir n = pln.Axis().Direction();
      // The plane knows nothing of the face's orientation, so a reversed face needs its normal
      // turned.
      if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
      gp_Dir x = pln.XAxis().Direction();
      SnapDirComponents(n, 0);
      SnapDirComponents(x, 0);
      faceDir = n;
      axisDir = x;
      kind = 1;
      return 1;
    }
    if (s->IsKind(STANDARD_TYPE(Geom_CylindricalSurface))) {
      gp_Ax1 a = Handle(Geom_CylindricalSurface)::DownCast(s)->Cylinder().Axis();
      axis = a.Direction();
      axisPoint = a.Location();
      pointKnown = true;
      kind = 2;
    } else if (s->IsKind(STANDARD_TYPE(Geom_ConicalSurface))) {
      gp_Ax1 a = Handle(Geom_ConicalSurface)::DownCast(s)->Cone().Axis();
      axis = a.Direction();
      axisPoint = a.Location();
      pointKnown = true;
      kind = 3;
    } else if (s->IsKind(STANDARD_TYPE(Geom_SweptSurface))) {
      kind = 50;
      if (s->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion))) {
        Handle(Geom_SurfaceOfLinearExtrusion) ext = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(s);
        kind = 60;
        axis = ext->Direction();
        Handle(Geom_Curve) basis = ext->BasisCurve();
        // An arc is a trimmed circle. Peeling off the trimming lets an extruded arc be recognised
        // as kind 62 like a full circle.
        while (basis->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
          basis = Handle(Geom_TrimmedCurve)::DownCast(basis)->BasisCurve();
        if (basis->IsKind(STANDARD_TYPE(Geom_Circle))) {
          // Kinds 62 and 64 refine 60 and supply the centre of the profile as axis point. Other
          // profiles keep 60, with a direction but no known point, and the caller gets
          // UndefinedPoint.
          kind = 62;
          axisPoint = Handle(Geom_Conic)::DownCast(basis)->Location();
          pointKnown = true;
        } else if (basis->IsKind(STANDARD_TYPE(Geom_Ellipse))) {
          kind = 64;
          axisPoint = Handle(Geom_Conic)::DownCast(basis)->Location();
          pointKnown = true;
        }
      } else if (s->IsKind(STANDARD_TYPE(Geom_SurfaceOfRevolution))) {
        gp_Ax1 a = Handle(Geom_SurfaceOfRevolution)::DownCast(s)->Axis();
        kind = 70;
        axis = a.Direction();
        axisPoint = a.Location();
        pointKnown = true;
      } else {
        return 0;
      }
    } else {
      // Remaining surface types are classified by shape. AnalyzeFaceShape is asked first, and
      // DetectSurfaceKind is the second attempt when it returns none of 1, 2 or 3.
      kind = 40;
      FaceAxisInfo fi;
      const int k = AnalyzeFaceShape(face, fi, false, 0.001);
      if (k == 1) {
        axisDir = fi.axisDir;
        faceDir = fi.normalDir;
        kind = 41;
        return 1;
      }
      if (k == 2 || k == 3) {
        axis = fi.axisDir;
        axisPoint = fi.facePoint;
        pointKnown = true;
        // Keeps the exact and the recognised forms 40 apart: 2 becomes 42 for a cylinder and 3
        // becomes 43 for a cone.
        kind = 40 + k;
      } else {
        COCCFaceInfo F;
        const int code = DetectSurfaceKind(face, F);
        if (!F.axisValid) return 0;
        // A plane found here ends as result 1, so callers treat kind 46 with the same normal test
        // as kinds 1 and 41.
        if (F.planeFound) {
          axisDir = F.axisDir;
          faceDir = F.planeNormal;
          kind = 46;
          return 1;
        }
        axis = F.axisDir;
        axisPoint = F.axisPoint1;
        pointKnown = true;
        kind = (code == 20 || code == -20) ? 47 : (code == 10 || code == -10) ? 48 : 49;
      }
    }
    // Axial: a perpendicular that the kernel derives from the axis alone.
    SnapDirComponents(axis, 0);
    gp_Dir x = gp_Pln(axisPoint, axis).XAxis().Direction();
    SnapDirComponents(x, 0);
    axisDir = axis;
    faceDir = x;
    return 2;
  });
  return finish(result);
}

int COCCGeom3D::GetFaceAxis(const TopoDS_Face& face, gp_Dir& faceDir, gp_Dir& axisDir, int* kind) const {
  return FaceAxisCore(face, faceDir, axisDir, kind, nullptr);
}

// Translates a kind from FaceAxisCore into flags, at most one of them true. Null pointers are
// allowed for flags the caller does not need. Kinds such as 49, 60 and 70 match no flag and return
// false, although an axis was found for them.
bool COCCGeom3D::DecodeFaceAxisKind(int kind, bool* plane, bool* cylinder, bool* cone, bool* flat,
                                    bool* cylinderLike, bool* coneLike, bool* ellipticExtrusion) {
  const bool f[7] = {kind == 1 || kind == 41, kind == 2 || kind == 42 || kind == 62,
                     kind == 3 || kind == 43, kind == 46, kind == 47, kind == 48, kind == 64};
  // Must list the pointers in the same order as the conditions in f, since the loop pairs them by
  // index.
  bool* out[7] = {plane, cylinder, cone, flat, cylinderLike, coneLike, ellipticExtrusion};
  bool any = false;
  for (int i = 0; i < 7; ++i) {
    if (out[i]) *out[i] = f[i];
    any = any || f[i];
  }
  return any;
}

// Returns 1 if d runs along the face, 0 if not and -1 if the face has no usable axis. For a planar
// face d must be perpendicular to the normal: normal +Z and d = +X give pi/2 and so 1. For an
// axial face d must follow the axis in either sense.
int COCCGeom3D::IsDirectionAlongFace(const TopoDS_Face& face, const gp_Dir& d, int* coneFlag) const {
  gp_Dir fd, ad;
  int kind = -1;
  const int r = GetFaceAxis(face, fd, ad, &kind);
  if (coneFlag) *coneFlag = (kind == 3 || kind == 43) ? 1 : 0;
  if (r == 1) return std::fabs(kPi / 2 - d.Angle(fd)) <= 0.001 ? 1 : 0;
  if (r == 2) return ParallelEitherWay(d, ad, 0.001) ? 1 : 0;
  return -1;
}

// Same test with the intermediate values handed out. Unlike IsDirectionAlongFace it returns 0 when
// no axis is found, so a caller must read result to tell that from a plain no; the directions
// count just when result is 1 or 2.
int COCCGeom3D::IsDirectionAlongFaceEx(const TopoDS_Face& face, const gp_Dir& d, gp_Dir* faceDir,
                                       gp_Dir* axisDir, int* kind, int* result) const {
  gp_Dir fd, ad;
  int k = -1;
  const int r = GetFaceAxis(face, fd, ad, &k);
  if (faceDir) *faceDir = fd;
  if (axisDir) *axisDir = ad;
  if (kind) *kind = k;
  if (result) *result = r;
  if (r == 1) return std::fabs(kPi / 2 - d.Angle(fd)) <= 0.001 ? 1 : 0;
  if (r == 2) return ParallelEitherWay(d, ad, 0.001) ? 1 : 0;
  return 0;
}

// Halves the way to the next centre at each step, so later faces weigh more and the list order
// matters. Centres at x = 0, 4 and 8 give 0, then 2, then 5, while their mean is 4. An empty list
// gives the origin, so callers check for that first.
gp_Pnt COCCGeom3D::FoldFaceCentres(const TopTools_ListOfShape& faces) const {
  gp_Pnt c;
  bool first = true;
  for (TopTools_ListIteratorOfListOfShape it(faces); it.More(); it.Next()) {
    gp_Pnt m = GetCentreOfMass(it.Value(), 2);
    c = first ? m : PointAtRatio(c, m, 0.5);
    first = false;
  }
  return c;
}

int COCCGeom3D::IsDirectionAwayFromFaces(const TopTools_ListOfShape& faces, const gp_Dir& d,
                                         const TopoDS_Shape& shape, double* angleOut,
                                         const gp_Pnt& p0) const {
  gp_Dir R(0, 0, 1);
  // The reference direction is +Z if the upper semisphere is preferred. Otherwise it points from
  // p0 to the centre of the faces or, without faces, of the shape.
  if (!preferUpperSemisphere) {
    gp_Pnt C = p0;
    if (!faces.IsEmpty())
      C = FoldFaceCentres(faces);
    else if (!shape.IsNull())
      C = GetCentreOfMass(shape, 2);
    // With neither faces nor shape, C is still p0 and no direction can be formed, so +Z is used
    // again.
    if (!MakeDir(gp_Vec(p0, C), R)) R = gp_Dir(0, 0, 1);
  }
  const double angle = d.Angle(R) * 180 / kPi;
  if (angleOut) *angleOut = angle;
  // An angle of exactly 90 degrees does not count as away: d = -Z against +Z gives 180 and returns
  // 1.
  return RealGreater(4, std::fabs(angle), 90) ? 1 : 0;
}

// A planar face is compared through its own normal. Other faces, and a null one, use the reference
// direction of IsDirectionAwayFromFaces, of which just the angle is taken; the 90 degree limit is
// then applied here for both.
int COCCGeom3D::IsDirectionAgainstFace(const gp_Dir& d, const TopoDS_Face& face,
                                       const TopTools_ListOfShape& faces, double* angleOut,
                                       const gp_Pnt& p0) const {
  double angle = 0;
  FaceAxisInfo fi;
  if (!face.IsNull() && AnalyzeFaceShape(face, fi, false, 0.001) == 1)
    angle = fi.normalDir.Angle(d) * 180 / kPi;
  else
    IsDirectionAwayFromFaces(faces, d, face, &angle, p0);
  if (angleOut) *angleOut = angle;
  return RealGreater(4, std::fabs(angle), 90) ? 1 : 0;
}

// Returns 1 when the face lies behind the folded centre of the faces, that is, on the side that d
// points away from. If the face is null or the list is empty, the angle test of
// IsDirectionAgainstFace decides.
int COCCGeom3D::IntersectAxisWithFace(const gp_Dir& d, const TopTools_ListOfShape& faces,
                                      const TopoDS_Face& face, const gp_Pnt& p0) const {
  if (face.IsNull() || faces.IsEmpty()) return IsDirectionAgainstFace(d, face, faces, nullptr, p0);
  return Guard(0, [&] {
    const gp_Pnt C = FoldFaceCentres(faces);
    gp_Pnt Q;
    FaceAxisInfo fi;
    if (AnalyzeFaceShape(face, fi, false, 0.001) == 1) {
      Q = GetCentreOfMass(face, 2);
    } else {
      double umin, umax, vmin, vmax;
      ShapeAnalysis::GetFaceUVBounds(face, umin, umax, vmin, vmax);
      Handle(Geom_Surface) s = BRep_Tool::Surface(face);
      // The line through C is cut to 100000 units either way, because the extrema search below
      // works on a bounded parameter range.
      BRepBuilderAPI_MakeEdge me(PointAlongVector(C, 100000, gp_Vec(d)),
                                 PointAlongVector(C, -100000, gp_Vec(d)));
      // best holds squared distances. The start value doubles as the mark for no hit, so a point
      // more than about 31623 units from C is not taken.
      double best = 1e9;
      if (me.IsDone() && !s.IsNull()) {
        double f, l;
        Handle(Geom_Curve) line = BRep_Tool::Curve(me.Edge(), f, l);
        GeomAPI_ExtremaCurveSurface ext(line, s, f, l, umin, umax, vmin, vmax);
        for (int i = 1; i <= ext.NbExtrema(); ++i) {
          gp_Pnt pc, ps;
          ext.Points(i, pc, ps);
          double sq = ps.SquareDistance(C);
          // Of several extrema the surface point nearest to C is kept.
          if (RealLessOrEqual(4, sq, best)) {
            best = sq;
            Q = ps;
          }
        }
      }
      if (best >= 1e9) Q = GetCentreOfMass(face, 2);
    }
    gp_Pnt proj = ProjectPointOnLine(Q, C, d);
    gp_Dir to;
    // If Q projects onto C itself, the face is neither ahead nor behind, and the answer is 0.
    if (!MakeDir(gp_Vec(C, proj), to)) return 0;
    return to.Angle(d.Reversed()) <= 0.01 ? 1 : 0;
  });
}

int COCCGeom3D::GetCommonConeData(const TopTools_ListOfShape& faces,
                                  const TopTools_IndexedDataMapOfShapeListOfShape& map,
                                  FaceSurfaceData& out) const {
  // Returns 2 when all faces describe the same cone, 1 when one of them is not a cone, -1 when the
  // data cannot be had or differ, and 0 for an empty list. Since out is filled from the first
  // face, it can hold values next to a result of 1 or -1; rely on it just for 2.
  out.Clear();
  if (faces.IsEmpty()) return 0;
  return Guard(-1, [&] {
    bool taken = false;
    for (TopTools_ListIteratorOfListOfShape it(faces); it.More(); it.Next()) {
      if (it.Value().ShapeType() != TopAbs_FACE) return 1;
      const TopoDS_Face& f = TopoDS::Face(it.Value());
      Handle(Geom_Surface) s = GetBasisSurface(f);
      if (s.IsNull() || IsPlaneCylinderSphereOrTorus(s)) return 1;
      gp_Ax1 axis;
      if (s->IsKind(STANDARD_TYPE(Geom_ConicalSurface))) {
        axis = Handle(Geom_ConicalSurface)::DownCast(s)->Cone().Axis();
      } else {
        FaceAxisInfo fi;
        if (AnalyzeFaceShape(f, fi, false, 0.001) != 3) return 1;
        axis = gp_Ax1(fi.centre1, fi.axisDir);
      }
      FaceSurfaceData d;
      if (!GetFaceSurfaceData(f, axis, map, d)) return -1;
      if (!taken) {
        out = d;
        taken = true;
        continue;
      }
      // Later faces are compared with the first one, not with their predecessor, so small
      // deviations cannot add up along the list.
      if (d.largeEndPoint.Distance(out.largeEndPoint) > 0.01 ||
          d.smallEndPoint.Distance(out.smallEndPoint) > 0.01 ||
          !RealEqual(4, d.coneAngle, out.coneAngle) || !RealEqual(4, d.largeRadius, out.largeRadius) ||
          !RealEqual(4, d.smallRadius, out.smallRadius) || !RealEqual(4, d.height, out.height) ||
          !RealEqual(4, d.pilotLength, out.pilotLength))
        return -1;
    }
    return taken ? 2 : 1;
  });
}

// ---- Face axis with axis point, plane test, wall diameter

int COCCGeom3D::GetFaceAxisWithPoint(const TopoDS_Face& face, gp_Dir& faceDir, gp_Dir& axisDir,
                                     gp_Pnt& axisPoint) const {
  // A null face leaves axisPoint untouched. Otherwise it is written, as UndefinedPoint for planar
  // faces, failures and axial faces without a known point.
  if (face.IsNull()) return -1;
  gp_Pnt p;
  const int r = FaceAxisCore(face, faceDir, axisDir, nullptr, &p);
  axisPoint = r == 2 ? p : UndefinedPoint();
  return r;
}

// Result 1 covers exact planes and surfaces recognised as flat. The tolerance of 0.01 is wider
// than the 0.001 of IsDirectionAlongFace, so the two can disagree on slightly tilted faces.
bool COCCGeom3D::IsPlaneParallelToDir(const TopoDS_Face& face, const gp_Dir& d) const {
  if (face.IsNull()) return false;
  gp_Dir fd, ad;
  if (GetFaceAxis(face, fd, ad) != 1) return false;
  return std::fabs(kPi / 2 - fd.Angle(d)) <= 0.01;
}

// Works for exact cylinders and for faces that AnalyzeFaceShape classes as 2. When 0 is returned,
// diameter and axisPoint keep the caller's values.
int COCCGeom3D::GetFaceCylinderDiameter(const TopoDS_Face& face, double& diameter,
                                        gp_Pnt& axisPoint) const {
  if (face.IsNull()) return 0;
  return Guard(0, [&] {
    Handle(Geom_Surface) s = GetBasisSurface(face);
    if (s.IsNull() || IsPlaneConeSphereOrTorus(s)) return 0;
    if (s->IsKind(STANDARD_TYPE(Geom_CylindricalSurface))) {
      gp_Cylinder c = Handle(Geom_CylindricalSurface)::DownCast(s)->Cylinder();
      diameter = 2 * c.Radius();
      axisPoint = c.Location();
      return 1;
    }
    FaceAxisInfo fi;
    if (AnalyzeFaceShape(face, fi, false, 0.001) != 2) return 0;
    diameter = 2 * fi.radius1;
    axisPoint = fi.centre1;
    return 1;
  });
}
