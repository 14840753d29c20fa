/*
 * Measures an axis-aligned box by sampling the curves of edges and answers questions about its
 * corners, faces, planes and distance to other boxes. A scan widens the six extremes edge by edge,
 * then RebuildCorners derives the eight corners from them. Face corners and centres are read from
 * those corners, and face planes are built from the centres on first use and cached. Corner and
 * plane queries therefore need a finished scan or merge, and report an empty sequence, a null
 * plane, face 0 or a false flag before it.
 */
#include "geom3d/occ_bound_box.h"

#include "geom3d/geom3d_internal.h"
#include "geom3d/geom3d_tolerance.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Line.hxx>
#include <ShapeAnalysis.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>

using namespace geom3d;

namespace {
constexpr double kBig = 1e100;
constexpr double kFloatMax = 3.4028235e38;
}  // namespace

COCCBoundBox::COCCBoundBox() { Reset(0); }

COCCBoundBox::COCCBoundBox(const TopTools_ListOfShape& edges) { SetFromEdges(edges); }

COCCBoundBox::COCCBoundBox(const gp_Pnt& p1, const gp_Pnt& p2) {
  Reset(0);
  // Points this close give no usable edge, so the box stays as Reset left it: no corners and an
  // edge count of 0.
  if (p1.Distance(p2) <= 0.00001) return;
  TopTools_ListOfShape l;
  detail::GuardVoid([&] { l.Append(BRepBuilderAPI_MakeEdge(p1, p2).Edge()); });
  SetFromEdges(l);
}

COCCBoundBox::COCCBoundBox(const TopoDS_Shape& shape, bool reset, bool keepSources,
                           bool zeroBased) {
  // The start values must suit the scan chosen below: inverted limits for the plain one, zeros for
  // the zero-based one. keepSources matters only for the zero-based scan, because the plain one
  // goes through AddEdge, which records source points each time.
  Reset(zeroBased ? 1 : 0);
  if (!zeroBased)
    SetFromShape(shape, reset);
  else if (keepSources)
    SetFromShapeZeroTracked(shape, reset);
  else
    SetFromShapeZero(shape, reset);
}

// Mode 0 sets the limits inverted, minimum at 1e100 and maximum at -1e100, so that the first
// sampled point replaces both. Any other mode sets zeros, which ScanZero takes as nothing sampled
// yet. Corners and planes are dropped because they derive from the old limits.
void COCCBoundBox::Reset(int mode) {
  if (mode == 0) {
    xMin = yMin = zMin = kBig;
    xMax = yMax = zMax = -kBig;
  } else {
    xMin = yMin = zMin = xMax = yMax = zMax = 0;
  }
  corners.Clear();
  edgeCount = 0;
  minSource.SetCoord(-kBig, -kBig, -kBig);
  maxSource.SetCoord(kBig, kBig, kBig);
  for (auto& p : facePlanes) p.Nullify();
}

int COCCBoundBox::SetFromEdges(const TopTools_ListOfShape& edges) {
  Reset(0);
  for (TopTools_ListIteratorOfListOfShape it(edges); it.More(); it.Next()) {
    // Counts list entries, including null ones and shapes that are not edges, which are then
    // skipped.
    ++edgeCount;
    if (!it.Value().IsNull() && it.Value().ShapeType() == TopAbs_EDGE)
      AddEdge(TopoDS::Edge(it.Value()));
  }
  RebuildCorners();
  return edgeCount;
}

int COCCBoundBox::SetFromShape(const TopoDS_Shape& shape, bool reset) {
  if (reset) Reset(0);
  if (!shape.IsNull())
    for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next()) {
      // The explorer visits an edge once for each face that holds it, so a solid block counts 24
      // edges, not 12. The repeats cost time but do not alter the limits.
      ++edgeCount;
      AddEdge(TopoDS::Edge(ex.Current()));
    }
  RebuildCorners();
  return edgeCount;
}

int COCCBoundBox::SetFromShapeZero(const TopoDS_Shape& shape, bool reset) {
  return ScanZero(shape, reset, false);
}

int COCCBoundBox::SetFromShapeZeroTracked(const TopoDS_Shape& shape, bool reset) {
  return ScanZero(shape, reset, true);
}

int COCCBoundBox::ScanZero(const TopoDS_Shape& shape, bool reset, bool track) {
  if (reset) Reset(1);
  if (!shape.IsNull())
    for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next()) {
      ++edgeCount;
      // Six zeros mean that no point has been taken yet, so this edge's first point replaces them.
      // Without that, a shape lying between x = 50 and x = 60 would get a box from 0 to 60.
      bool allZero = xMin == 0 && xMax == 0 && yMin == 0 && yMax == 0 && zMin == 0 && zMax == 0;
      SampleEdge(TopoDS::Edge(ex.Current()), true, track, allZero);
    }
  RebuildCorners();
  return edgeCount;
}

// Only the limits and source points change here. The scans count the edge themselves and call
// RebuildCorners once after their last edge; a direct caller has to refresh the corners in the
// same way.
int COCCBoundBox::AddEdge(const TopoDS_Edge& edge) { return SampleEdge(edge, false, true, false); }

// Samples the curve in two passes: 100 coarse steps over the whole range, then 100 fine steps
// around the last coarse sample that moved each limit. Points are taken on the curve itself, so a
// curved edge can reach slightly past the box but the sampling does not overshoot it.
int COCCBoundBox::SampleEdge(const TopoDS_Edge& edge, bool zeroBased, bool track,
                             bool initFromFirst) {
  if (edge.IsNull()) return 0;
  return detail::Guard(0, [&] {
    double first, last;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, first, last);
    // Open CASCADE gives unbounded edges parameters of about 2e100, which this test rejects;
    // dividing such a range into steps would give meaningless points.
    if (c.IsNull() || first < -kFloatMax || last > kFloatMax) return 0;
    double* ext[6] = {&xMin, &xMax, &yMin, &yMax, &zMin, &zMax};
    auto coord = [](const gp_Pnt& p, int axis) { return axis == 0 ? p.X() : axis == 1 ? p.Y() : p.Z(); };
    int lastIndex[6] = {0, 0, 0, 0, 0, 0};
    // Widens one extreme (k: 0..5) by p; true when it changed.
    auto widenOne = [&](int k, const gp_Pnt& p) {
      double v = coord(p, k / 2);
      bool isMin = k % 2 == 0;
      if (isMin ? v < *ext[k] : v > *ext[k]) {
        *ext[k] = v;
        // One source point serves three limits, so it is the point that last moved any of them and
        // not a corner of the box.
        if (track) (isMin ? minSource : maxSource) = p;
        return true;
      }
      return false;
    };
    gp_Pnt pf = c->Value(first), pl = c->Value(last);
    if (initFromFirst) {
      xMin = xMax = pf.X();
      yMin = yMax = pf.Y();
      zMin = zMax = pf.Z();
      if (track) minSource = maxSource = pf;
    }
    for (int k = 0; k < 6; ++k) widenOne(k, pf);
    for (int k = 0; k < 6; ++k) widenOne(k, pl);
    // A straight edge has its extremes at its ends, which are already in.
    if (c->IsKind(STANDARD_TYPE(Geom_Line))) return 1;
    const double h = (last - first) / 100;
    for (int i = 1; i <= 99; ++i) {
      gp_Pnt p = c->Value(first + i * h);
      // The six limits are tracked separately, since each can have its extreme elsewhere on the
      // curve. An index left at 0 means no inner sample moved that limit, and it gets no fine
      // pass.
      for (int k = 0; k < 6; ++k)
        if (widenOne(k, p)) lastIndex[k] = i;
    }
    // The fine pass spans one coarse step on either side. For a range of 0 to 100, h is 1 and s is
    // 0.02, so a hit at index 37 is searched from 36.02 to 38. On a full circle the fine step is
    // 0.072 degrees, which leaves an error of about 2e-7 of the radius at most.
    const double s = 2 * h / 100;
    const double lo = std::min(first, last), hi = std::max(first, last);
    for (int k = 0; k < 6; ++k) {
      if (lastIndex[k] == 0) continue;
      for (int j = 1; j <= 100; ++j) {
        double t = first + (lastIndex[k] - 1) * h + j * s;
        // Keeps the evaluation within the edge's range. Leaving out the upper end loses nothing,
        // because both ends were sampled before the coarse pass.
        bool inside = zeroBased ? (t > lo && t <= hi) : (t > lo && t < hi);
        if (!inside) continue;
        widenOne(k, c->Value(t));
      }
    }
    return 1;
  });
}

// The order is fixed, as the face, diagonal and centre tables address corners by number. 1 to 4
// lie on the xMin side and 5 to 8 on the xMax side, with 8 next to 1, 7 to 2, 6 to 3 and 5 to 4.
void COCCBoundBox::RebuildCorners() {
  corners.Clear();
  corners.Append(gp_Pnt(xMin, yMin, zMin));
  corners.Append(gp_Pnt(xMin, yMax, zMin));
  corners.Append(gp_Pnt(xMin, yMax, zMax));
  corners.Append(gp_Pnt(xMin, yMin, zMax));
  corners.Append(gp_Pnt(xMax, yMin, zMax));
  corners.Append(gp_Pnt(xMax, yMax, zMax));
  corners.Append(gp_Pnt(xMax, yMax, zMin));
  corners.Append(gp_Pnt(xMax, yMin, zMin));
}

int COCCBoundBox::Merge(const COCCBoundBox& o) {
  // A box without edges has no limits worth comparing, so it takes over the other's limits and
  // source points whole.
  if (edgeCount == 0) {
    if (o.edgeCount == 0) return 0;
    xMin = o.xMin; xMax = o.xMax; yMin = o.yMin; yMax = o.yMax; zMin = o.zMin; zMax = o.zMax;
    minSource = o.minSource;
    maxSource = o.maxSource;
  } else {
    double* mine[6] = {&xMin, &xMax, &yMin, &yMax, &zMin, &zMax};
    const double theirs[6] = {o.xMin, o.xMax, o.yMin, o.yMax, o.zMin, o.zMax};
    for (int k = 0; k < 6; ++k) {
      bool isMin = k % 2 == 0;
      // Limits that agree at 3 decimals are also taken over, together with the source point. An
      // xMax of 10.0003 merged with 10.0001 thus becomes 10.0001.
      bool take = RealEqual(3, theirs[k], *mine[k]) ||
                  (isMin ? theirs[k] < *mine[k] : theirs[k] > *mine[k]);
      if (!take) continue;
      *mine[k] = theirs[k];
      (isMin ? minSource : maxSource) = isMin ? o.minSource : o.maxSource;
    }
  }
  RebuildCorners();
  edgeCount += o.edgeCount;
  return edgeCount;
}

int COCCBoundBox::ClassifyPoint(double x, double y, double z) const {
  const double v[3] = {x, y, z};
  const double lo[3] = {xMin, yMin, zMin}, hi[3] = {xMax, yMax, zMax};
  bool allInside = true;
  for (int a = 0; a < 3; ++a) {
    // The tolerant test decides outside and the strict one below decides boundary. With a limit of
    // 10, x = 10.00001 is on the boundary rather than outside. A box that is flat along an axis
    // has no inside, so even its centre gives 0.
    if (!(RealGreaterOrEqual(4, v[a], lo[a]) && RealLessOrEqual(4, v[a], hi[a]))) return -1;
    if (!(RealGreater(4, v[a], lo[a]) && RealLess(4, v[a], hi[a]))) allInside = false;
  }
  if (!allInside) return 0;
  return gp_Pnt(x, y, z).Distance(GetCentre()) < 0.001 ? 2 : 1;
}

double COCCBoundBox::GetSizeX() const { return std::fabs(xMax - xMin); }
double COCCBoundBox::GetSizeY() const { return std::fabs(yMax - yMin); }
double COCCBoundBox::GetSizeZ() const { return std::fabs(zMax - zMin); }

gp_Pnt COCCBoundBox::GetCentre() const {
  return gp_Pnt((xMin + xMax) / 2, (yMin + yMax) / 2, (zMin + zMax) / 2);
}

gp_Pnt COCCBoundBox::GetSecondCorner(bool* found) const {
  bool ok = corners.Length() >= 2;
  if (found) *found = ok;
  return ok ? corners(2) : gp_Pnt(0, 0, 0);
}

// Corner numbers start at 1. The origin returned on failure is also a possible midpoint, so only
// the found flag tells the two apart.
gp_Pnt COCCBoundBox::GetCornersMidpoint(int a, int b, bool* found) const {
  const int n = corners.Length();
  bool ok = n >= 1 && n <= 8 && a >= 1 && b >= 1 && a <= n && b <= n;
  if (found) *found = ok;
  if (!ok) return gp_Pnt(0, 0, 0);
  return gp_Pnt((corners(a).XYZ() + corners(b).XYZ()) / 2);
}

TColgp_SequenceOfPnt COCCBoundBox::Corners(std::initializer_list<int> idx) const {
  TColgp_SequenceOfPnt out;
  // All eight corners or nothing: callers can test the length of the result instead of checking
  // the box first.
  if (corners.Length() < 8) return out;
  for (int i : idx) out.Append(corners(i));
  return out;
}

TColgp_SequenceOfPnt COCCBoundBox::GetFaceCorners(int face) const {
  switch (face) {
    case 1: return GetMinXFaceCorners();
    case 2: return GetMaxXFaceCorners();
    case 3: return GetMinYFaceCorners();
    case 4: return GetMaxYFaceCorners();
    case 5: return GetMinZFaceCorners();
    case 6: return GetMaxZFaceCorners();
    default: return TColgp_SequenceOfPnt();
  }
}

gp_Pnt COCCBoundBox::GetFaceCentre(int face, bool* found) const {
  // Two diagonally opposite corners of each face, whose midpoint is the face centre. For a box
  // from the origin to (10, 20, 30), face 4 takes corners 2 and 6, (0, 20, 0) and (10, 20, 30),
  // and gives (5, 20, 15).
  static const int pairs[6][2] = {{1, 3}, {6, 8}, {1, 5}, {2, 6}, {1, 7}, {4, 6}};
  if (face < 1 || face > 6) {
    if (found) *found = false;
    return gp_Pnt(0, 0, 0);
  }
  return GetCornersMidpoint(pairs[face - 1][0], pairs[face - 1][1], found);
}

bool COCCBoundBox::BuildFacePlanes() {
  if (corners.Length() < 1 || corners.Length() > 8) return false;
  gp_Pnt centres[6];
  for (int i = 0; i < 6; ++i) {
    bool found = false;
    // All centres are collected before a plane is written, so a failure leaves the existing planes
    // untouched.
    centres[i] = GetFaceCentre(i + 1, &found);
    if (!found) return false;
  }
  static const gp_Dir fixed[6] = {gp_Dir(-1, 0, 0), gp_Dir(1, 0, 0), gp_Dir(0, -1, 0),
                                  gp_Dir(0, 1, 0),  gp_Dir(0, 0, -1), gp_Dir(0, 0, 1)};
  gp_Pnt c = GetCentre();
  for (int i = 0; i < 6; ++i) {
    gp_Vec v(c, centres[i]);
    // In a box that is flat along this axis the face centre coincides with the box centre. A
    // direction cannot be made from a zero vector, so the fixed outward normal is used.
    gp_Dir n = RealEqual(4, v.SquareMagnitude(), 0) ? fixed[i] : gp_Dir(v);
    facePlanes[i] = new Geom_Plane(centres[i], n);
  }
  return true;
}

bool COCCBoundBox::HasVolume() {
  // Checked before the sizes because Reset(0) alone leaves limits of 1e100 and -1e100, whose
  // difference would pass as a huge size. Without corners no plane can be built and the answer is
  // false.
  if (facePlanes[0].IsNull() && !BuildFacePlanes()) return false;
  return RealGreater(4, GetSizeX(), 0) && RealGreater(4, GetSizeY(), 0) &&
         RealGreater(4, GetSizeZ(), 0);
}

Handle(Geom_Plane) COCCBoundBox::GetFacePlane(int face) {
  if (face < 1 || face > 6) return nullptr;
  if (facePlanes[face - 1].IsNull() && !BuildFacePlanes()) return nullptr;
  return facePlanes[face - 1];
}

gp_Ax1 COCCBoundBox::GetFaceAxis(int face, bool* found) {
  bool ok = false;
  gp_Pnt c = GetFaceCentre(face, &ok);
  Handle(Geom_Plane) pl = ok ? GetFacePlane(face) : nullptr;
  if (found) *found = ok && !pl.IsNull();
  // A default gp_Ax1 is the Z axis through the origin, so the caller has to look at the found
  // flag.
  if (!ok || pl.IsNull()) return gp_Ax1();
  return gp_Ax1(c, pl->Pln().Axis().Direction());
}

// Matches against the outward normals within 0.01 radians, about 0.57 degrees. Opposite directions
// give different faces: (0, 0, -1) gives 5 and (0, 0, 1) gives 6. A slanted direction gives 0.
int COCCBoundBox::GetFaceForDirection(const gp_Dir& dir) {
  for (int f = 1; f <= 6; ++f) {
    Handle(Geom_Plane) pl = GetFacePlane(f);
    if (pl.IsNull()) return 0;
    if (pl->Pln().Axis().Direction().Angle(dir) <= 0.01) return f;
  }
  return 0;
}

Handle(Geom_Plane) COCCBoundBox::GetFacePlaneForDirection(const gp_Dir& dir, int* face) {
  int f = GetFaceForDirection(dir);
  if (face) *face = f;
  // Face 0, for no match, falls outside 1..6 and comes back as a null plane.
  return GetFacePlane(f);
}

int COCCBoundBox::FindFaceOnBoxPlane(const TopoDS_Face& face) {
  if (face.IsNull()) return 0;
  gp_Pnt p;
  bool ok = detail::Guard(false, [&] {
    Handle(Geom_Surface) s = BRep_Tool::Surface(face);
    if (s.IsNull()) return false;
    double u0, u1, v0, v1;
    ShapeAnalysis::GetFaceUVBounds(face, u0, u1, v0, v1);
    // One point stands for the whole face: the surface point in the middle of its UV bounds. It is
    // compared with the planes in face order and the first within 0.01 wins; the direction of the
    // face is not compared.
    p = s->Value((u0 + u1) / 2, (v0 + v1) / 2);
    return true;
  });
  if (!ok) return 0;
  for (int f = 1; f <= 6; ++f) {
    Handle(Geom_Plane) pl = GetFacePlane(f);
    if (pl.IsNull()) return 0;
    if (IsPointNearPlane(pl->Pln(), p, 0.01)) return f;
  }
  return 0;
}

// Lists the four neighbours in order round the box, so entries 0 and 2 are opposite each other, as
// are 1 and 3. The size is the extent across the given face: 0 for face 0 and -1 for other numbers
// outside 1..6.
std::vector<int> COCCBoundBox::GetSideFaces(int face, double* size) const {
  if (size) *size = face == 0 ? 0 : GetSizeAlongFace(face);
  switch (face) {
    case 1: case 2: return {3, 6, 4, 5};
    case 3: case 4: return {1, 5, 2, 6};
    case 5: case 6: return {1, 3, 2, 4};
    default: return {};
  }
}

std::vector<int> COCCBoundBox::GetSideFacesForDirection(const gp_Dir& dir, double* size) {
  return GetSideFaces(GetFaceForDirection(dir), size);
}

// Returns the numbers in ascending order; repeats and numbers outside 1..6 in the input have no
// effect. {1, 2} and {5} leave {3, 4, 6}.
std::vector<int> COCCBoundBox::GetRemainingFaces(const std::vector<int>& a, const std::vector<int>& b) {
  std::vector<int> out;
  for (int f = 1; f <= 6; ++f) {
    bool used = false;
    for (int x : a) used |= x == f;
    for (int x : b) used |= x == f;
    if (!used) out.push_back(f);
  }
  return out;
}

double COCCBoundBox::GetFaceArea(int face) const {
  switch (face) {
    case 1: case 2: return GetSizeY() * GetSizeZ();
    case 3: case 4: return GetSizeZ() * GetSizeX();
    case 5: case 6: return GetSizeX() * GetSizeY();
    default: return -1;
  }
}

double COCCBoundBox::GetSizeAlongFace(int face) const {
  switch (face) {
    case 1: case 2: return GetSizeX();
    case 3: case 4: return GetSizeY();
    case 5: case 6: return GetSizeZ();
    default: return -1;
  }
}

TColgp_SequenceOfPnt COCCBoundBox::GetSectionCorners(gp_Dir dir) {
  const bool x0 = RealEqual(4, dir.X(), 0), y0 = RealEqual(4, dir.Y(), 0),
             z0 = RealEqual(4, dir.Z(), 0);
  auto same = [](double a, double b) { return (a > 0) == (b > 0); };
  if (x0 && !y0 && !z0) return same(dir.Y(), dir.Z()) ? GetDiagonalCornersX2() : GetDiagonalCornersX1();
  if (!x0 && y0 && !z0) return same(dir.X(), dir.Z()) ? GetDiagonalCornersY2() : GetDiagonalCornersY1();
  if (!x0 && !y0 && z0) return same(dir.X(), dir.Y()) ? GetDiagonalCornersZ2() : GetDiagonalCornersZ1();
  // Reached when the direction is not confined to one coordinate plane or runs along an axis. The
  // latter gives the corners of the face it points to, a slanted one an empty sequence.
  return GetFaceCorners(GetFaceForDirection(dir));
}

TColgp_SequenceOfPnt COCCBoundBox::GetInsetFaceCorners(int face, double inset) const {
  TColgp_SequenceOfPnt out;
  TColgp_SequenceOfPnt c = GetFaceCorners(face);
  bool found = false;
  gp_Pnt centre = GetFaceCentre(face, &found);
  if (c.Length() != 4 || !found) return out;
  for (int i = 1; i <= 4; ++i) {
    double d = c(i).Distance(centre);
    // The inset is measured along the diagonal, not from the sides. On a 6 by 8 face the corners
    // are 5 from the centre, so an inset of 2.5 moves each by 1.5 and 2 and leaves 3 by 4. Corners
    // that would reach or pass the centre are dropped.
    if (d <= inset) continue;
    gp_Vec u(c(i), centre);
    out.Append(c(i).Translated(u.Normalized() * inset));
  }
  return out;
}

double COCCBoundBox::GetDistance(const COCCBoundBox& o) const {
  auto within = [](double v, double lo, double hi) {
    return RealGreaterOrEqual(3, v, lo) && RealLessOrEqual(3, v, hi);
  };
  // Corners of one box's face inside the other's limits across the axis.
  auto countAlong = [&](int axis) {
    int face = axis == 0 ? 1 : axis == 1 ? 3 : 5;
    const COCCBoundBox* boxes[2] = {this, &o};
    int count = 0;
    for (int k = 0; k < 2; ++k) {
      const COCCBoundBox& from = *boxes[k];
      const COCCBoundBox& to = *boxes[1 - k];
      TColgp_SequenceOfPnt fc = from.GetFaceCorners(face);
      for (int i = 1; i <= fc.Length(); ++i) {
        const gp_Pnt& p = fc(i);
        bool in = true;
        if (axis != 0) in &= within(p.X(), to.xMin, to.xMax);
        if (axis != 1) in &= within(p.Y(), to.yMin, to.yMax);
        if (axis != 2) in &= within(p.Z(), to.zMin, to.zMax);
        if (in) ++count;
      }
    }
    return count;
  };
  int cx = countAlong(0), cy = countAlong(1), cz = countAlong(2);
  double d = 0;
  if (cx > 0 && cy > 0 && cz > 0) {
    d = 0;
  } else if (cx > 0) {
    // The gap is the joint extent less both sizes: 0..10 and 15..20 give 20 - 10 - 5 = 5.
    // Overlapping boxes give a negative value, which the last line turns into 0.
    d = (std::max(xMax, o.xMax) - std::min(xMin, o.xMin)) - GetSizeX() - o.GetSizeX();
  } else if (cy > 0) {
    d = (std::max(yMax, o.yMax) - std::min(yMin, o.yMin)) - GetSizeY() - o.GetSizeY();
  } else if (cz > 0) {
    d = (std::max(zMax, o.zMax) - std::min(zMin, o.zMin)) - GetSizeZ() - o.GetSizeZ();
  } else if (corners.IsEmpty() || o.corners.IsEmpty()) {
    d = 0;
  } else {
    // No corner overlap along any axis, so the shortest of the corner-to-corner distances is
    // taken.
    d = 1e300;
    for (int i = 1; i <= corners.Length(); ++i)
      for (int j = 1; j <= o.corners.Length(); ++j) {
        double x = corners(i).Distance(o.corners(j));
        if (RealLess(3, x, d)) d = x;
      }
  }
  return RealGreater(3, d, 0) ? d : 0;
}

bool COCCBoundBox::GetFaceOffsets(int face, COCCBoundBox& other, double& nearOffset,
                                  double& farOffset) {
  nearOffset = farOffset = 0;
  if (face < 1 || face > 6) return false;
  // Both sets of planes are rebuilt even when cached, so that they match the present corners.
  if (!BuildFacePlanes() || !other.BuildFacePlanes()) return false;
  bool found = false;
  gp_Ax1 ax = GetFaceAxis(face, &found);
  if (!found) return false;
  const int axis = (face - 1) / 2;
  const gp_Dir& d = ax.Direction();
  double comp = axis == 0 ? d.X() : axis == 1 ? d.Y() : d.Z();
  if (!RealEqual(4, std::fabs(comp), 1)) return false;
  // Makes offsets positive outwards from this face, whether it is a minimum or a maximum face.
  const double s = comp > 0 ? 1 : -1;
  auto along = [axis](const gp_Pnt& p) { return axis == 0 ? p.X() : axis == 1 ? p.Y() : p.Z(); };
  const int opposite = face % 2 == 1 ? face + 1 : face - 1;
  bool f1 = false, f2 = false, f0 = false;
  double c0 = along(GetFaceCentre(face, &f0));
  double c1 = along(other.GetFaceCentre(face, &f1));
  double c2 = along(other.GetFaceCentre(opposite, &f2));
  if (!f0 || !f1 || !f2) return false;
  // For face 2 at x = 10 and another box from 12 to 15, d1 is 5 and d2 is 2, so the near offset is
  // 2 and the far one 5.
  double d1 = s * (c1 - c0), d2 = s * (c2 - c0);
  if (RealEqual(4, std::fabs(d1), std::fabs(d2))) {
    // With equal distances the negative offset counts as near, as when the other box reaches 3 to
    // either side of the face.
    nearOffset = d1 < 0 ? d1 : d2;
    farOffset = d1 < 0 ? d2 : d1;
  } else if (std::fabs(d1) < std::fabs(d2)) {
    nearOffset = d1;
    farOffset = d2;
  } else {
    nearOffset = d2;
    farOffset = d1;
  }
  return true;
}

bool COCCBoundBox::IsEndFaceContained(const COCCBoundBox& o, bool minEnd, bool* sameCorners) const {
  const int face = minEnd ? 1 : 2;
  const double endX = minEnd ? xMin : xMax;
  TColgp_SequenceOfPnt mine = GetFaceCorners(face), theirs = o.GetFaceCorners(face);
  if (mine.Length() != 4 || theirs.Length() != 4) return false;
  int same = 0;
  for (int i = 1; i <= 4; ++i) {
    // Corners are paired by number, which works because both boxes list a face in the same order.
    // A pair within 0.001 needs no further test; any other corner must lie on this end plane and
    // within the Y and Z limits.
    if (mine(i).Distance(theirs(i)) <= 0.001) {
      ++same;
      continue;
    }
    const gp_Pnt& p = theirs(i);
    if (!RealEqual(4, p.X(), endX)) return false;
    if (RealLess(4, p.Y(), yMin) || RealGreater(4, p.Y(), yMax)) return false;
    if (RealLess(4, p.Z(), zMin) || RealGreater(4, p.Z(), zMax)) return false;
  }
  // Written only on success, so the caller's flag keeps its old value when the result is false.
  if (sameCorners) *sameCorners = same == 4;
  return true;
}

bool IsPointNearPlane(const gp_Pln& plane, const gp_Pnt& p, double tolerance) {
  // The plane's axis direction has unit length, so the dot product is the signed distance; fabs
  // accepts points on both sides.
  return std::fabs(gp_Vec(plane.Location(), p).Dot(gp_Vec(plane.Axis().Direction()))) <= tolerance;
}
