// Basis surfaces, face sampling and face normals.
#include "geom3d/geom3d_internal.h"
#include "geom3d/occ_geom3d.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <CSLib.hxx>
#include <ElSLib.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLib_Tool.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <ShapeAnalysis.hxx>
#include <TopoDS.hxx>

using namespace geom3d;
using geom3d::detail::Guard;

// Gives the geometry behind faces and wires: the underlying surface, sample points along it, and
// unit normals. Corner sampling, diagonal sampling and the normal at a UV ratio all combine the
// face's UV bounds with the surface from GetBasisSurface, which has its rectangular trim removed.
// The normal at a point instead finds that point's own parameters first, and falls back to the
// middle of the UV bounds when that fails. Results travel through return values and reference
// arguments.
bool COCCGeom3D::UnwrapTrimmedSurface(Handle(Geom_Surface)& surface) {
  if (surface.IsNull() || !surface->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
    return false;
  surface = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface)->BasisSurface();
  return true;
}

// The flag is cleared before the null check, so a caller that passes one can read it even when no
// surface comes back. It becomes true only when a rectangular trim was removed.
Handle(Geom_Surface) COCCGeom3D::GetBasisSurface(const TopoDS_Face& face, bool* trimmed) const {
  if (trimmed) *trimmed = false;
  if (face.IsNull()) return nullptr;
  return Guard(Handle(Geom_Surface)(), [&] {
    Handle(Geom_Surface) s = BRep_Tool::Surface(face);
    bool t = UnwrapTrimmedSurface(s);
    if (trimmed) *trimmed = t;
    return s;
  });
}

// Cones are not accepted here; the sibling test below takes cones and refuses cylinders. A surface
// still wrapped in a rectangular trim matches neither, so unwrap it first.
bool COCCGeom3D::IsPlaneCylinderSphereOrTorus(const Handle(Geom_Surface)& s) {
  return !s.IsNull() && (s->IsKind(STANDARD_TYPE(Geom_Plane)) ||
                         s->IsKind(STANDARD_TYPE(Geom_CylindricalSurface)) ||
                         s->IsKind(STANDARD_TYPE(Geom_ToroidalSurface)) ||
                         s->IsKind(STANDARD_TYPE(Geom_SphericalSurface)));
}

bool COCCGeom3D::IsPlaneConeSphereOrTorus(const Handle(Geom_Surface)& s) {
  return !s.IsNull() && (s->IsKind(STANDARD_TYPE(Geom_Plane)) ||
                         s->IsKind(STANDARD_TYPE(Geom_ConicalSurface)) ||
                         s->IsKind(STANDARD_TYPE(Geom_ToroidalSurface)) ||
                         s->IsKind(STANDARD_TYPE(Geom_SphericalSurface)));
}

// Decides by majority vote. Each defined point votes for the closer of a and b, and one that
// RealEqual finds equally far casts no vote. A final tie, including empty input, returns true.
bool COCCGeom3D::ArePointsNearerToFirst(const TColgp_SequenceOfPnt& points, const gp_Pnt& a,
                                        const gp_Pnt& b,
                                        const TopTools_SequenceOfShape& edges) const {
  int nearA = 0, nearB = 0;
  auto count = [&](const gp_Pnt& q) {
    double da = q.Distance(a), db = q.Distance(b);
    if (RealEqual(4, da, db)) return;
    if (db < da) ++nearB; else ++nearA;
  };
  for (int i = 1; i <= points.Length(); ++i)
    if (!IsUndefinedPoint(points(i))) count(points(i));
  // Edges are consulted only when the points tie, so their votes alone then settle the result.
  if (nearA != nearB) return nearA >= nearB;
  detail::GuardVoid([&] {
    for (int i = 1; i <= edges.Length(); ++i) {
      if (edges(i).IsNull() || edges(i).ShapeType() != TopAbs_EDGE) continue;
      double f, l;
      Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(edges(i)), f, l);
      // The edge votes with the point at the middle of its parameter range, which need not be the
      // middle of its length.
      if (!c.IsNull()) count(c->Value((f + l) / 2));
    }
  });
  return nearA >= nearB;
}

// ---- Face sampling

TColgp_SequenceOfPnt COCCGeom3D::GetFaceUVCorners(const TopoDS_Face& face) const {
  TColgp_SequenceOfPnt out;
  if (face.IsNull()) return out;
  detail::GuardVoid([&] {
    double u0, u1, v0, v1;
    ShapeAnalysis::GetFaceUVBounds(face, u0, u1, v0, v1);
    Handle(Geom_Surface) s = GetBasisSurface(face);
    if (s.IsNull()) return;
    // The corners go round the UV rectangle, so neighbours in the list share a side and items 1
    // and 3 are opposite. GetFaceCornerPlane depends on this order. They lie on the surface but
    // can fall outside the face's real boundary.
    out.Append(s->Value(u0, v0));
    out.Append(s->Value(u0, v1));
    out.Append(s->Value(u1, v1));
    out.Append(s->Value(u1, v0));
  });
  return out;
}

// Both ends of the diagonal are included: n = 5 gives the fractions 0, 0.25, 0.5, 0.75 and 1.
// Fewer than two points is refused because the step divides by n - 1.
TColgp_SequenceOfPnt COCCGeom3D::SampleFaceDiagonal(const TopoDS_Face& face, int n) const {
  TColgp_SequenceOfPnt out;
  if (face.IsNull() || n < 2) return out;
  detail::GuardVoid([&] {
    double u0, u1, v0, v1;
    ShapeAnalysis::GetFaceUVBounds(face, u0, u1, v0, v1);
    Handle(Geom_Surface) s = GetBasisSurface(face);
    if (s.IsNull()) return;
    for (int i = 0; i < n; ++i)
      out.Append(s->Value(u0 + i * (u1 - u0) / (n - 1), v0 + i * (v1 - v0) / (n - 1)));
  });
  return out;
}

// Takes the normal from two successive sides of the corner loop and the centre from the opposite
// corners 1 and 3. On a curved face that centre generally lies off the surface. Face orientation
// plays no part, and both outputs stay untouched on failure.
bool COCCGeom3D::GetFaceCornerPlane(const TopoDS_Face& face, gp_Dir& normal, gp_Pnt& centre) const {
  TColgp_SequenceOfPnt c = GetFaceUVCorners(face);
  if (c.Length() < 3) return false;
  gp_Dir n;
  if (!GetNormalDir(gp_Vec(c(1), c(2)), gp_Vec(c(2), c(3)), 0.001, n)) return false;
  normal = n;
  centre = PointAtRatio(c(1), c(3), 0.5);
  return true;
}

TColgp_SequenceOfPnt& COCCGeom3D::SampleWirePoints(TColgp_SequenceOfPnt& out,
                                                   const TopoDS_Wire& wire, int k) const {
  out.Clear();
  if (wire.IsNull()) return out;
  bool ok = Guard(false, [&] {
    gp_Pnt firstS, firstE, prevS, prevE;
    std::vector<gp_Pnt> firstSamples;
    int index = 0;
    for (BRepTools_WireExplorer we(wire); we.More(); we.Next(), ++index) {
      const TopoDS_Edge& e = we.Current();
      if (e.IsNull()) return false;
      double f, l;
      Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
      // One edge without a 3D curve, such as a degenerated one, fails the whole wire.
      if (c.IsNull()) return false;
      gp_Pnt s = c->Value(f), en = c->Value(l);
      std::vector<gp_Pnt> samples;
      // Only interior points are taken, since the ends are added separately: k = 3 gives the
      // fractions 1/4, 1/2 and 3/4.
      for (int j = 1; j <= k; ++j) samples.push_back(c->Value(f + j * (l - f) / (k + 1)));
      if (index == 0) {
        firstS = s;
        firstE = en;
        firstSamples = samples;
        prevS = s;
        prevE = en;
        continue;
      }
      if (index == 1) {
        out.Append(firstS);
        for (const gp_Pnt& p : firstSamples) out.Append(p);
        out.Append(firstE);
      }
      // The ends s and en follow the curve's parameter, not the direction of travel along the
      // wire. Touching either end of the previous edge marks s as the entry point; otherwise the
      // samples are added in reverse.
      bool forward = s.Distance(prevS) <= 0.001 || s.Distance(prevE) <= 0.001;
      gp_Pnt farEnd = forward ? en : s;
      if (forward)
        for (const gp_Pnt& p : samples) out.Append(p);
      else
        for (auto it = samples.rbegin(); it != samples.rend(); ++it) out.Append(*it);
      // Skipping an end that meets the first edge keeps a closed wire from repeating its start: a
      // square with k = 0 yields four points, not five.
      if (farEnd.Distance(firstS) > 0.001 && farEnd.Distance(firstE) > 0.001) out.Append(farEnd);
      prevS = s;
      prevE = en;
    }
    // A wire of one edge never reaches the index 1 branch, so its points are written here.
    if (index == 1) {
      out.Append(firstS);
      for (const gp_Pnt& p : firstSamples) out.Append(p);
      out.Append(firstE);
    }
    return true;
  });
  // A partly filled list would look like a valid result, so failure returns an empty one.
  if (!ok) out.Clear();
  return out;
}

TColgp_SequenceOfPnt& COCCGeom3D::ProjectPointsOnPlane(TColgp_SequenceOfPnt& out,
                                                       const TColgp_SequenceOfPnt& points,
                                                       const gp_Pnt& p0, const gp_Dir& normal) {
  // The output is cleared before the input is read, so out and points must be different sequences.
  out.Clear();
  gp_Pln pln(p0, normal);
  for (int i = 1; i <= points.Length(); ++i) out.Append(ProjectPointOnPlane(pln, points(i)));
  return out;
}

namespace {
// Unit normal from first (then second) derivatives; false when neither is defined.
bool SurfaceNormal(const Adaptor3d_Surface& s, double u, double v, gp_Pnt& q, gp_Dir& n) {
  gp_Vec d1u, d1v;
  s.D1(u, v, q, d1u, d1v);
  CSLib_DerivativeStatus st;
  CSLib::Normal(d1u, d1v, 0.001, st, n);
  if (st == CSLib_Done) return true;
  gp_Vec d2u, d2v, d2uv;
  // First derivatives give no normal where one of them vanishes, as at the pole of a sphere, so
  // second derivatives are tried.
  s.D2(u, v, q, d1u, d1v, d2u, d2v, d2uv);
  Standard_Boolean ok = Standard_False;
  CSLib_NormalStatus nst;
  CSLib::Normal(d1u, d1v, d2u, d2v, d2uv, 0.001, ok, nst, n);
  return ok && nst == CSLib_Defined;
}
}  // namespace

bool COCCGeom3D::GetFaceNormalByParameters(gp_Dir& normal, const gp_Pnt& p, const TopoDS_Face& face,
                                           gp_Pnt& surfacePoint) const {
  if (IsUndefinedPoint(p) || face.IsNull()) return false;
  return Guard(false, [&] {
    BRepAdaptor_Surface ad(face, Standard_True);
    double u = 0, v = 0;
    switch (ad.GetType()) {
      case GeomAbs_Plane: ElSLib::PlaneParameters(ad.Plane().Position(), p, u, v); break;
      case GeomAbs_Cylinder: ElSLib::CylinderParameters(ad.Cylinder().Position(), ad.Cylinder().Radius(), p, u, v); break;
      case GeomAbs_Cone: ElSLib::ConeParameters(ad.Cone().Position(), ad.Cone().RefRadius(), ad.Cone().SemiAngle(), p, u, v); break;
      case GeomAbs_Sphere: ElSLib::SphereParameters(ad.Sphere().Position(), ad.Sphere().Radius(), p, u, v); break;
      case GeomAbs_Torus: ElSLib::TorusParameters(ad.Torus().Position(), ad.Torus().MajorRadius(), ad.Torus().MinorRadius(), p, u, v); break;
      default: {
        Handle(Geom_Surface) s = BRep_Tool::Surface(face);
        gp_Pnt2d uv;
        // A direct parameter lookup succeeds only if p is within 0.001 of the surface; farther
        // points use the nearest projection.
        if (!GeomLib_Tool::Parameters(s, p, 0.001, u, v)) {
          GeomAPI_ProjectPointOnSurf proj(p, s);
          if (proj.NbPoints() < 1) return false;
          proj.LowerDistanceParameters(u, v);
        }
      }
    }
    gp_Pnt q;
    gp_Dir n;
    if (!SurfaceNormal(ad, u, v, q, n)) return false;
    // A reversed face looks to the opposite side of its surface, so the surface normal is flipped
    // to match.
    if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
    SnapDirComponents(n, 0);
    normal = n;
    surfacePoint = q;
    return true;
  });
}

bool COCCGeom3D::GetFaceNormal(const TopoDS_Face& face, double ru, double rv, gp_Dir& normal,
                               gp_Pnt& surfacePoint) const {
  if (face.IsNull()) return false;
  return Guard(false, [&] {
    double u0, u1, v0, v1;
    ShapeAnalysis::GetFaceUVBounds(face, u0, u1, v0, v1);
    double u = u0 + (u1 - u0) * ru, v = v0 + (v1 - v0) * rv;
    Handle(Geom_Surface) s = GetBasisSurface(face);
    if (s.IsNull()) return false;
    gp_Dir n;
    gp_Pnt q;
    if (s->IsKind(STANDARD_TYPE(Geom_Plane))) {
      // A plane has one normal everywhere, so u and v serve only to place the returned point.
      n = Handle(Geom_Plane)::DownCast(s)->Pln().Axis().Direction();
      q = s->Value(u, v);
    } else {
      GeomAdaptor_Surface ad(s);
      // A normal that neither derivative order defines is a failure, not a result.
      if (!SurfaceNormal(ad, u, v, q, n)) return false;
    }
    if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
    SnapDirComponents(n, 0);
    normal = n;
    surfacePoint = q;
    return true;
  });
}

// A true result may describe the middle of the UV bounds rather than p, for instance when p is
// undefined; surfacePoint shows where the normal was taken.
bool COCCGeom3D::GetFaceNormalAtPoint(gp_Dir& normal, const TopoDS_Face& face, const gp_Pnt& p,
                                      gp_Pnt& surfacePoint) const {
  if (GetFaceNormalByParameters(normal, p, face, surfacePoint)) return true;
  return GetFaceNormal(face, 0.5, 0.5, normal, surfacePoint);
}
