// Toolkit object, snapping, points, vectors and directions.
#include "geom3d/geom3d_internal.h"
#include "geom3d/geom3d_face_probe.h"

#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <ShapeAnalysis.hxx>
#include <math_Matrix.hxx>

#include <cmath>

using namespace geom3d;
using geom3d::detail::Guard;

// Holds the toolkit object's setup and reset code and its small geometric helpers. The
// constructors all end in the one that takes settings, which empties the caches and creates the
// intersection context. The snapping helpers replace a number that equals a target at some count
// of decimals by the target itself, and the vector and direction helpers use them so that
// near-zero components come out as exact zeros. Point helpers fall back to a given or fixed point
// when they cannot compute one, while vector helpers return false.
ConicData::~ConicData() { Reset(false); }

// The argument has no effect: each call clears everything, and inPlane goes to -1 so that a
// cleared object differs from one holding 0.
void ConicData::Reset(bool /*fresh*/) {
  curve.Nullify();
  first = last = 0;
  firstGiven = lastGiven = normalGiven = 0;
  inPlane = -1;
  kind = canonical = 0;
  for (int i = 0; i < 6; ++i) coefficients[i] = matrixForm[i] = 0;
  conicDeterminant = secondOrderDeterminant = trace = discriminant = 0;
  conicMatrix.reset();
  secondOrderMatrix.reset();
}

COCCGeom3D::COCCGeom3D() : COCCGeom3D(DefaultSettings()) {}

COCCGeom3D::COCCGeom3D(std::string_view recognitionIni)
    : COCCGeom3D(Geom3DSettings::FromIni(recognitionIni)) {}

COCCGeom3D::COCCGeom3D(const Geom3DSettings& settings) : Geom3DSettings(settings) {
  shapeGroups.Clear();
  EmptyWireCache();
  context = new IntTools_Context();
}

COCCGeom3D::~COCCGeom3D() {
  EmptyWireCache();
  shapeGroups.Clear();
  context.Nullify();
}

// Assigns only the settings base part; nothing that the derived class itself holds is reset.
void COCCGeom3D::SetSettings(const Geom3DSettings& settings) {
  static_cast<Geom3DSettings&>(*this) = settings;
}

void COCCGeom3D::EmptyWireCache() {
  wireCache_.loopPoints.Clear();
  wireCache_.loopWire.Nullify();
}

// The argument becomes the new kind. Depths, sections and end data are left alone;
// ResetRecogFaceGeometry clears those.
int COCCGeom3D::ResetRecogFace(int value) {
  recogFace.faceList1.Clear();
  recogFace.facePoints.Clear();
  recogFace.faceList2.Clear();
  recogFace.faceList3.Clear();
  recogFace.featureFaces.Clear();
  recogFace.featureShapes.Clear();
  recogFace.auxValue = 0;
  recogFace.kind = value;
  recogFace.auxInt1 = recogFace.auxInt2 = 0;
  return 0;
}

void COCCGeom3D::ResetRecogFaceGeometry() {
  RecogFaceData& r = recogFace;
  r.isCone = r.swapEnds = r.endFound = false;
  r.startDepth = 0;
  r.nominalDepth = -1;
  r.sectionShapes.Clear();
  r.sectionPoints.Clear();
  r.sectionDirs.Clear();
  for (int w = 0; w < 2; ++w) {
    r.endHalfSize[w] = 0;
    r.endPoint[w] = gp_Pnt(0, 0, 0);
    // A gp_Dir cannot be zero, so an arbitrary valid direction, normalised on construction, serves
    // as the cleared value.
    r.endDir[w] = gp_Dir(1, 1, 1);
    r.endRefPoint[w] = r.endMarkPoint[w] = gp_Pnt(0, 0, 0);
    r.endPlane1[w].Nullify();
    r.endPlane2[w].Nullify();
    r.endEdges[w].Clear();
    r.endPoints1[w].Clear();
    r.endPoints2[w].Clear();
    r.endIndices[w].clear();
  }
}

void COCCGeom3D::ClearShapeGroups() { shapeGroups.Clear(); }

// ---- Snapping

bool COCCGeom3D::SnapValue(double& value, double target) {
  if (!RealEqual(4, value, target)) return false;
  value = target;
  return true;
}

void COCCGeom3D::SnapDirComponents(gp_Dir& dir, double target) {
  // gp_Dir setters renormalise and raise on a zero result; keep the direction then.
  Guard(0, [&] {
    if (RealEqual(4, dir.X(), target)) dir.SetX(target);
    if (RealEqual(4, dir.Y(), target)) dir.SetY(target);
    if (RealEqual(4, dir.Z(), target)) dir.SetZ(target);
    return 0;
  });
}

// Unlike the gp_Dir version, nothing is renormalised, so the length may shrink and a tiny vector
// can become exactly zero.
void COCCGeom3D::SnapVectorComponents(gp_XYZ& xyz, double target) {
  if (RealEqual(4, xyz.X(), target)) xyz.SetX(target);
  if (RealEqual(4, xyz.Y(), target)) xyz.SetY(target);
  if (RealEqual(4, xyz.Z(), target)) xyz.SetZ(target);
}

void COCCGeom3D::SnapVectorComponents(gp_Vec& v, double target) {
  gp_XYZ xyz = v.XYZ();
  SnapVectorComponents(xyz, target);
  v.SetXYZ(xyz);
}

bool COCCGeom3D::SnapXYZComponents(double xyz[3], int decimals, double target) {
  bool last = false;
  for (int i = 0; i < 3; ++i) {
    last = RealEqual(decimals, xyz[i], target);
    if (last) xyz[i] = target;
  }
  return last;
}

bool COCCGeom3D::SnapXYZComponents(gp_Vec& v, int decimals, double target) {
  double xyz[3] = {v.X(), v.Y(), v.Z()};
  bool r = SnapXYZComponents(xyz, decimals, target);
  v.SetCoord(xyz[0], xyz[1], xyz[2]);
  return r;
}

// Accepts points of the half-plane that starts at ref.origin and opens towards ref.side, its
// border included. The point must first lie within 0.001 of the plane.
bool COCCGeom3D::IsPointOnPlaneSide(const gp_Pnt& p, const PlaneSideRef& ref) const {
  if (ref.plane.IsNull()) return false;
  gp_Pln pln = ref.plane->Pln();
  double dist = gp_Vec(pln.Location(), p).Dot(gp_Vec(pln.Axis().Direction()));
  if (std::fabs(dist) > 0.001) return false;
  // A point at the origin has no direction to measure, and building a gp_Dir from a zero vector
  // would raise.
  if (p.Distance(ref.origin) <= 0.001) return true;
  gp_Vec v(ref.origin, p);
  double deg = gp_Dir(v).Angle(ref.side) * 180.0 / kPi;
  return RealLessOrEqual(3, deg, 90.0);
}

// Codes are -1 at a, -2 at b, -3 when a and b coincide, 1 when p is on the line through them, and
// 0 otherwise.
bool COCCGeom3D::LocatePointOnSegment(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& p, int* code) {
  int c = 0;
  if (p.Distance(a) <= 0.001) {
    c = -1;
  } else if (p.Distance(b) <= 0.001) {
    c = -2;
  } else if (a.Distance(b) <= 0.001) {
    c = -3;
  } else {
    // The end tests above keep both directions non-zero. With a at x=0 and b at x=10, p at x=4
    // sees them in opposite directions (angle pi) and p at x=15 in the same one (angle 0); both
    // give code 1.
    gp_Dir ap(gp_Vec(a, p)), bp(gp_Vec(b, p));
    double ang = ap.Angle(bp);
    if (ang <= 0.001 || kPi - ang <= 0.001) c = 1;
  }
  if (code) *code = c;
  return c != 0;
}

// ---- Points, vectors and directions

gp_Pnt COCCGeom3D::PointAtDistance(const gp_Pnt& p, double d, const gp_Vec& v) {
  // A zero vector has no direction to follow, so the point comes back unchanged.
  if (v.SquareMagnitude() <= 0) return p;
  gp_XYZ u = v.XYZ() / v.Magnitude();
  return gp_Pnt(p.XYZ() + d * u);
}

// Here d multiplies the vector instead of being a length: with v=(0,0,2) and d=3 the point moves
// by 6, where PointAtDistance moves it by 3.
gp_Pnt COCCGeom3D::PointAlongVector(const gp_Pnt& p, double d, const gp_Vec& v) {
  return gp_Pnt(p.XYZ() + d * v.XYZ());
}

gp_Pnt COCCGeom3D::PointAtRatio(const gp_Pnt& p1, const gp_Pnt& p2, double t) {
  double w1 = 1.0 - t, w2 = t, sum = w1 + w2;
  return gp_Pnt((w1 * p1.XYZ() + w2 * p2.XYZ()) / sum);
}

// Maps 0..1 onto the face's UV bounds, so u=0.5 over bounds 2..6 evaluates at 4. The point lies on
// the underlying surface and may fall in a hole or outside the face's outline. The origin stands
// for failure.
gp_Pnt COCCGeom3D::GetFacePointAtRelativeUV(const TopoDS_Face& face, double u, double v) const {
  return Guard(gp_Pnt(0, 0, 0), [&] {
    if (face.IsNull()) return gp_Pnt(0, 0, 0);
    double u0, u1, v0, v1;
    ShapeAnalysis::GetFaceUVBounds(face, u0, u1, v0, v1);
    Handle(Geom_Surface) s = BRep_Tool::Surface(face);
    if (s.IsNull()) return gp_Pnt(0, 0, 0);
    return s->Value(u0 + u * (u1 - u0), v0 + v * (v1 - v0));
  });
}

// The ratio runs over the curve parameter, not over arc length. Pass found to tell a failure from
// a point that really is the origin.
gp_Pnt COCCGeom3D::GetEdgePointAtRatio(const TopoDS_Edge& edge, double t, bool* found) const {
  if (found) *found = false;
  return Guard(gp_Pnt(0, 0, 0), [&] {
    if (edge.IsNull()) return gp_Pnt(0, 0, 0);
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
    if (c.IsNull()) return gp_Pnt(0, 0, 0);
    gp_Pnt p = c->Value(f + t * (l - f));
    if (found) *found = true;
    return p;
  });
}

namespace {
bool IsNullVec(const gp_Vec& v) { return RealEqual(4, v.Magnitude(), 0.0); }
}  // namespace

// Null vectors are refused first because IsParallel raises on them. The vector out is already
// overwritten when the last length test fails, so use it only after a true result.
bool COCCGeom3D::CrossVectors(const gp_Vec& v1, const gp_Vec& v2, double angTol, gp_Vec& out) {
  if (IsNullVec(v1) || IsNullVec(v2)) return false;
  if (v1.IsParallel(v2, angTol)) return false;
  out = v1.Crossed(v2);
  if (RealEqual(7, out.Magnitude(), 0.0)) return false;
  SnapXYZComponents(out, 8, 0.0);
  return true;
}

// The result keeps its old value on failure, since it is assigned only at the end.
bool COCCGeom3D::GetNormalDir(const gp_Vec& v1, const gp_Vec& v2, double angTol, gp_Dir& out) {
  gp_Vec n;
  if (!CrossVectors(v1, v2, angTol, n)) return false;
  gp_Dir d(n);
  SnapDirComponents(d, 0.0);
  out = d;
  return true;
}

bool COCCGeom3D::MakeDir(const gp_Vec& v, gp_Dir& out) {
  if (IsNullVec(v)) return false;
  gp_Dir d(v);
  SnapDirComponents(d, 0.0);
  out = d;
  return true;
}

// Both input vectors are changed: components that are zero at 4 decimals become exact zeros before
// the angle, in radians from 0 to pi, is taken.
bool COCCGeom3D::GetVectorsAngle(gp_Vec& v1, gp_Vec& v2, double& angle) {
  angle = 0;
  SnapXYZComponents(v1, 4, 0.0);
  SnapXYZComponents(v2, 4, 0.0);
  if (IsNullVec(v1) || IsNullVec(v2)) return false;
  angle = v1.Angle(v2);
  return true;
}

// Needs v to be perpendicular to a within angTol. The result keeps the length of v: v=(2,0,0) with
// a=(0,0,1) gives (0,-2,0).
bool COCCGeom3D::TurnVectorQuarter(const gp_Dir& a, const gp_Vec& v, double angTol, gp_Vec& w) {
  gp_Dir d;
  if (!MakeDir(v, d)) return false;
  if (std::fabs(kPi / 2 - d.Angle(a)) > angTol) return false;
  gp_Vec c = gp_Vec(d).Crossed(gp_Vec(a));
  if (c.Magnitude() <= 0) return false;
  w = c.Normalized() * v.Magnitude();
  return true;
}

bool COCCGeom3D::AreVectorsParallel(const gp_Vec& v1, const gp_Vec& v2, double angTol) {
  if (IsNullVec(v1) || IsNullVec(v2)) return false;
  return v1.IsParallel(v2, angTol);
}

// ---- Undefined point

gp_Pnt& COCCGeom3D::SetUndefinedPoint(gp_Pnt& p) {
  using geom3d::detail::kUndefined;
  p.SetCoord(kUndefined, kUndefined, kUndefined);
  return p;
}

gp_Pnt COCCGeom3D::UndefinedPoint() {
  gp_Pnt p;
  return SetUndefinedPoint(p);
}

// Compares by distance, so tiny rounding in a stored marker point still counts as undefined.
bool COCCGeom3D::IsUndefinedPoint(const gp_Pnt& p) { return p.Distance(UndefinedPoint()) <= 0.0001; }

// Different shapes can share a value, so equal hashes alone do not prove that two shapes are the
// same.
int COCCGeom3D::ShapeHash(const TopoDS_Shape& shape) {
  return shape.HashCode(geom3d::detail::kHashBound);
}
