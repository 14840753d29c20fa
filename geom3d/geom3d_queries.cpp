// Projections on lines and planes, point-on-line tests, material side, transforms.
#include "geom3d/geom3d_internal.h"
#include "geom3d/occ_geom3d.h"

#include <BOPTools_AlgoTools3D.hxx>
#include <LocOpe_CurveShapeIntersector.hxx>
#include <LocOpe_PntFace.hxx>

#include <cmath>

using namespace geom3d;
using geom3d::detail::Guard;

gp_Pnt COCCGeom3D::ProjectPointOnLine(const gp_Pnt& p, const gp_Pnt& origin, const gp_Dir& dir) {
  // Within 0.001 of the origin the point comes back unchanged, so the result can lie off the line
  // by that much.
  if (p.Distance(origin) <= 0.001) return p;
  gp_Vec v(origin, p);
  // Signed length along dir: for (3,4,0), origin zero and dir X, t is 3 and the result (3,0,0).
  double t = v.Dot(gp_Vec(dir));
  return origin.Translated(t * gp_Vec(dir));
}

gp_Pnt COCCGeom3D::ProjectPointOnAxis(const gp_Pnt& p, const gp_Pnt& origin, const gp_Dir& dir) {
  return ProjectPointOnLine(p, origin, dir);
}

gp_Pnt COCCGeom3D::ProjectPointOnLin(const gp_Pnt& p, const gp_Lin& line) {
  gp_Vec v(line.Location(), p);
  return line.Location().Translated(v.Dot(gp_Vec(line.Direction())) * gp_Vec(line.Direction()));
}

gp_Pnt COCCGeom3D::ProjectPointOnPlane(const gp_Pln& plane, const gp_Pnt& p) {
  gp_Vec n(plane.Axis().Direction());
  // Signed height over the plane: with the plane at z = 2 and a point at z = 7, d is 5 and the
  // point moves down by 5.
  double d = gp_Vec(plane.Location(), p).Dot(n);
  return p.Translated(-d * n);
}

bool COCCGeom3D::IsPointOnLine(const gp_Pnt& p, const gp_Pnt& origin, const gp_Dir& dir,
                               double tolerance, gp_Pnt* projected) {
  gp_Pnt x = ProjectPointOnLine(p, origin, dir);
  if (projected) *projected = x;
  return x.Distance(p) <= tolerance;
}

bool COCCGeom3D::IsPointOnSegment(const gp_Pnt& p, const gp_Pnt& a, const gp_Pnt& b, double tol) {
  double ab = a.Distance(b);
  // Too short a segment has no reliable direction, so it is treated as the point a.
  if (ab <= tol) return p.Distance(a) <= tol;
  if (!IsPointOnLine(p, a, gp_Dir(gp_Vec(a, b)), tol)) return false;
  // The distances add up to the length just between the ends: on a segment from 0 to 10, a point
  // at 12 gives 12 + 2 = 14 and is refused.
  return RealEqual(4, p.Distance(a) + p.Distance(b), ab);
}

int COCCGeom3D::ProbeFaceMaterialSide(const TopoDS_Shape& solid, const gp_Dir& v,
                                      const TopoDS_Face& face) const {
  if (solid.IsNull() || face.IsNull()) return 0;
  return Guard(0, [&] {
    gp_Pnt p;
    gp_Pnt2d uv;
    if (BOPTools_AlgoTools3D::PointInFace(face, p, uv, context) != 0) return 0;
    gp_Pnt q = p.Translated(0.01 * gp_Vec(v));
    LocOpe_CurveShapeIntersector inter;
    inter.Init(gp_Ax1(q, v.Reversed()), solid);
    if (!inter.IsDone()) return 0;
    // Hits are numbered along the reversed v, so an odd one enters the solid. For a box from z = 0
    // to 10, its top face and v up, the top is hit first and gives 1: the material lies opposite
    // v. With v down it is hit second and gives -1.
    for (int i = 1; i <= inter.NbPoints(); ++i)
      if (inter.Point(i).Pnt().Distance(p) < 0.0005) return (i % 2 == 1) ? 1 : -1;
    return 0;
  });
}

bool COCCGeom3D::IsIdentityMatrix(const gp_Mat& m) {
  for (int r = 1; r <= 3; ++r) {
    double norm = std::sqrt(m(r, 1) * m(r, 1) + m(r, 2) * m(r, 2) + m(r, 3) * m(r, 3));
    // A row of length 1 whose diagonal entry is 1 has no room for other entries, so they needn't
    // be tested.
    if (!RealEqual(3, norm, 1) || !RealEqual(3, m(r, r), 1)) return false;
  }
  return true;
}

bool COCCGeom3D::IsIdentityTransform(const gp_Trsf& trsf, bool* hasRotation, bool* hasTranslation) {
  bool rotIdentity = IsIdentityMatrix(trsf.VectorialPart());
  bool transNull = RealEqual(3, trsf.TranslationPart().SquareModulus(), 0);
  if (hasRotation) *hasRotation = !rotIdentity;
  if (hasTranslation) *hasTranslation = !transNull;
  return rotIdentity && transNull;
}
