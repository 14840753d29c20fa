// Hole axis from picked faces, contour restart, cone circles, face surface classification and
// the common axis of a face group.
#include "geom3d/geom3d_internal.h"
#include "geom3d/occ_geom3d.h"

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_SweptSurface.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis.hxx>
#include <TopoDS.hxx>

#include <cmath>

using namespace geom3d;
using geom3d::detail::Guard;

namespace {
// Works out axes and surface types of faces and prepares a hole contour for restarting. Picked
// faces and edges feed a small state machine in recogFace: auxInt2 holds the state, auxDirs the
// directions gathered so far and axisDir the axis once fixed, so the result of a pick depends on
// the picks before it. Separately, a face is classified into a numeric code with radii, axis and
// normal, using its exact surface where possible and sampling otherwise. The search for a common
// axis of several faces builds on those codes.
bool IsParallelDir(const gp_Dir& a, const gp_Dir& b) { return a.IsParallel(b, 0.001); }
bool IsNormalDir(const gp_Dir& a, const gp_Dir& b) { return a.IsNormal(b, 0.001); }
// For two plane normals the cross product is the direction lying in both planes, for example X and
// Y give Z. Parallel inputs have no usable cross product, so b itself is returned.
gp_Dir Candidate(const gp_Dir& a, const gp_Dir& b) { return IsParallelDir(a, b) ? b : a.Crossed(b); }
}  // namespace

// ---- Hole axis from picks

int COCCGeom3D::FixPickAxis(const gp_Dir& d) {
  recogFace.axisDir = d;
  recogFace.auxInt2 = 1;
  return 1;
}

bool COCCGeom3D::PickCandidates(gp_Dir out[4]) const {
  // Pairs each direction of the second picked edge (3, 4) with each of the first (1, 2). All four
  // must be filled, which holds in state -3. Callers take the first candidate that fits, so the
  // order counts.
  const auto& x = recogFace.auxDirs;
  out[0] = Candidate(x[3], x[1]);
  out[1] = Candidate(x[4], x[1]);
  out[2] = Candidate(x[3], x[2]);
  out[3] = Candidate(x[4], x[2]);
  return true;
}

// Takes one picked face and returns 1 if it is accepted, 0 if it contradicts the picks so far.
// Kind 1 is used through its direction f, which must be perpendicular to the hole axis; kind 2
// supplies an axis a directly.
int COCCGeom3D::AddSelectedFaceAxis(const TopoDS_Shape& shape) {
  RecogFaceData& r = recogFace;
  gp_Dir f, a;
  int k = 0;
  if (!shape.IsNull() && shape.ShapeType() == TopAbs_FACE) k = GetFaceAxis(TopoDS::Face(shape), f, a);
  auto fix = [&](const gp_Dir& d) { return FixPickAxis(d); };
  // States: 0 no picks, 1 axis fixed, -1 one face direction in auxDirs[0], -2 one edge with its
  // face directions in 1 and 2, -3 two edges with theirs in 1 to 4. State -21 also relies on a
  // direction in auxDirs[5].
  switch (r.auxInt2) {
    case 0:
      if (k == 1) {
        r.auxDirs[0] = f;
        r.auxInt2 = -1;
        return 1;
      }
      return k == 2 ? fix(a) : 0;
    case 1:
      if (k == 1) return IsNormalDir(f, r.axisDir) ? 1 : 0;
      if (k == 2) return IsParallelDir(a, r.axisDir) ? 1 : 0;
      return 0;
    case -1:
      // A second face with a parallel direction adds nothing, so the state stays open. Otherwise
      // the cross product gives the axis: directions X and Y fix Z.
      if (k == 1) return IsParallelDir(f, r.auxDirs[0]) ? 1 : fix(r.auxDirs[0].Crossed(f));
      if (k == 2) return IsNormalDir(a, r.auxDirs[0]) ? fix(a) : 0;
      return 0;
    case -2:
      if (k == 1) {
        // A face of kind 1 supersedes the edge pick: the state moves to -1, where auxDirs[1] and
        // [2] are no longer read.
        r.auxDirs[0] = f;
        r.auxInt2 = -1;
        return 1;
      }
      if (k == 2) return IsNormalDir(a, r.auxDirs[1]) || IsNormalDir(a, r.auxDirs[2]) ? fix(a) : 0;
      return 0;
    case -21:
      if (k == 1) {
        // If the face agrees with the direction in slot 5, that direction becomes the axis; if
        // not, the search restarts from this face alone.
        if (IsNormalDir(f, r.auxDirs[5])) return fix(r.auxDirs[5]);
        r.auxDirs[0] = f;
        r.auxInt2 = -1;
        return 1;
      }
      if (k == 2)
        return IsParallelDir(a, r.auxDirs[5]) || IsNormalDir(a, r.auxDirs[1]) || IsNormalDir(a, r.auxDirs[2])
                   ? fix(a) : 0;
      return 0;
    case -3: {
      gp_Dir c[4];
      PickCandidates(c);
      for (const gp_Dir& ci : c) {
        if (k == 1 && gp_Vec(ci).IsNormal(gp_Vec(f), 0.001)) return fix(ci);
        // The picked face's own axis is stored rather than the candidate, which only has to agree
        // with it within 0.001.
        if (k == 2 && gp_Vec(ci).IsParallel(gp_Vec(a), 0.001)) return fix(a);
      }
      return 1;  // nothing fits yet: the picks stay open
    }
    default:
      return 0;
  }
}

// The same state machine for a picked edge, judged by the first two faces the map lists for it.
// Edges missing from the map or with fewer than two faces are refused with 0 and change nothing.
int COCCGeom3D::GetEdgeFacesAxes(const TopTools_IndexedDataMapOfShapeListOfShape& map,
                                 const TopoDS_Shape& edge) {
  RecogFaceData& r = recogFace;
  if (edge.IsNull() || !map.Contains(edge)) return 0;
  const TopTools_ListOfShape& faces = map.FindFromKey(edge);
  if (faces.Extent() < 2) return 0;
  TopTools_ListIteratorOfListOfShape it(faces);
  const TopoDS_Face f1 = TopoDS::Face(it.Value());
  it.Next();
  const TopoDS_Face f2 = TopoDS::Face(it.Value());
  gp_Dir t, v, u, w;
  const int k1 = GetFaceAxis(f1, t, v), k2 = GetFaceAxis(f2, u, w);
  const bool fit = (k1 == 1 || k1 == 2) && (k2 == 1 || k2 == 2);
  auto fix = [&](const gp_Dir& d) { return FixPickAxis(d); };
  switch (r.auxInt2) {
    case 0:
      if (!fit) return 0;
      r.auxDirs[1] = t;
      r.auxDirs[2] = u;
      r.auxInt2 = -2;
      return 1;
    case 1:
      if (!fit) return 0;
      // One of the two faces being compatible with the fixed axis is enough.
      return IsNormalDir(t, r.axisDir) || IsNormalDir(u, r.axisDir) ? 1 : 0;
    case -1:
      // A usable edge is accepted here, but its directions are not stored and the state does not
      // move.
      return fit ? 1 : 0;
    case -2:
    case -21: {
      if (!fit) return 0;
      r.auxDirs[3] = t;
      r.auxDirs[4] = u;
      // Reads auxInt2 at the time of the call, so it has to run before fix changes the state to 1.
      auto accepts = [&](const gp_Dir& d) {
        return r.auxInt2 == -2 ? IsNormalDir(d, r.auxDirs[1]) || IsNormalDir(d, r.auxDirs[2])
                               : IsParallelDir(d, r.auxDirs[5]);
      };
      // A face with its own axis decides at once if that axis suits the first pick. If it does
      // not, the pick still returns 1 and the state stays as it was. Only when neither face is of
      // kind 2 does the search go on to state -3.
      if (k1 == 2) {
        if (accepts(v)) fix(v);
      } else if (k2 == 2) {
        if (accepts(w)) fix(w);
      } else {
        r.auxInt2 = -3;
      }
      return 1;
    }
    case -3: {
      gp_Dir c[4];
      PickCandidates(c);
      auto parallelToAny = [&](const gp_Dir& d) {
        for (const gp_Dir& ci : c)
          if (gp_Vec(ci).IsParallel(gp_Vec(d), 0.001)) return true;
        return false;
      };
      auto normalOf = [&](const gp_Dir& d, gp_Dir& out) {
        for (const gp_Dir& ci : c)
          if (gp_Vec(ci).IsNormal(gp_Vec(d), 0.001)) {
            out = ci;
            return true;
          }
        return false;
      };
      gp_Dir found;
      // The checks are exclusive: the first face of kind 2 decides alone, and kind 1 is considered
      // only when neither face has an axis.
      if (k1 == 2) return parallelToAny(v) ? fix(v) : 0;
      if (k2 == 2) return parallelToAny(w) ? fix(w) : 0;
      if (k1 == 1) return normalOf(t, found) ? fix(found) : 0;
      if (k2 == 1) return normalOf(u, found) ? fix(found) : 0;
      return 0;
    }
    default:
      return 0;
  }
}

// ---- Contour restart

bool COCCGeom3D::SplitContourEdge(HoleDepthData& d) {
  // Cuts one contour edge in half and rotates the contour to start with the second half and end
  // with the first, so the start point falls inside an edge instead of on a corner. All checks
  // come before the first change, so a false return from them leaves d untouched.
  const int n = d.contourEdges.Length();
  if (n < 1) return false;
  return Guard(false, [&] {
    double bestLine = 0, bestCircle = 0, bestOther = 0;
    int line = 0, circle = 0, other = 0;
    for (int i = 1; i <= n; ++i) {
      double f, l;
      Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(d.contourEdges(i)), f, l);
      if (c.IsNull()) return false;
      double len = 0;
      // A nearly empty parameter range on a non-periodic curve counts as length 0, which makes the
      // whole call fail just below.
      if (!RealEqual(3, std::fabs(f - l), 0) || c->IsPeriodic()) len = GetLength(d.contourEdges(i));
      if (RealEqual(3, len, 0)) return false;
      Handle(Geom_Curve) b = c;
      while (b->IsKind(STANDARD_TYPE(Geom_TrimmedCurve))) b = Handle(Geom_TrimmedCurve)::DownCast(b)->BasisCurve();
      // Lengths compete separately for lines, circles and other curves, after trimmed wrappers are
      // removed. On equal length the later edge wins.
      double& best = b->IsKind(STANDARD_TYPE(Geom_Line)) ? bestLine : b->IsKind(STANDARD_TYPE(Geom_Circle)) ? bestCircle : bestOther;
      int& at = b->IsKind(STANDARD_TYPE(Geom_Line)) ? line : b->IsKind(STANDARD_TYPE(Geom_Circle)) ? circle : other;
      if (RealGreaterOrEqual(4, len, best)) {
        best = len;
        at = i;
      }
    }
    int chosen;
    // A line is preferred unless a circle is more than four times as long: with a line of 10, a
    // circle of 50 is chosen but one of 30 is not. Other curves are used only when there is
    // neither line nor circle.
    if (bestLine > 0) chosen = (circle && bestCircle > 4 * bestLine) ? circle : line;
    else chosen = circle ? circle : other;
    if (chosen == 0) return false;
    const int k = chosen - 1;
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(d.contourEdges(chosen)), f, l);
    const double m = (f + l) / 2;
    BRep_Builder bb;
    // The halves carry the curve and a parameter range but no vertices. The curve already includes
    // the edge's location, so an identity location is set.
    auto half = [&](double a, double b) {
      TopoDS_Edge e;
      bb.MakeEdge(e);
      bb.UpdateEdge(e, c, TopLoc_Location(), 1e-9);
      bb.Range(e, a, b);
      return e;
    };
    TopoDS_Edge h1 = half(f, m), h2 = half(m, l);
    // An edge without a direction flag counts as forward. On a reversed edge the contour runs from
    // l to f, so the halves swap and h1 remains the one travelled first.
    const bool forward = static_cast<int>(d.edgeForward.size()) < chosen || d.edgeForward[k] != 0;
    if (!forward) std::swap(h1, h2);
    // Copies are needed because push refills the very containers cleared below.
    const TopTools_SequenceOfShape edges = d.contourEdges, walls = d.wallFaces;
    const std::vector<int> fw = d.edgeForward, side = d.edgeSide, cls = d.edgeClass;
    d.contourEdges.Clear();
    d.wallFaces.Clear();
    d.edgeForward.clear();
    d.edgeSide.clear();
    d.edgeClass.clear();
    // Carries wall, direction, side and class over by the old index, so both halves inherit those
    // of the cut edge. Attribute lists shorter than the contour are simply not extended.
    auto push = [&](const TopoDS_Shape& e, int i) {
      d.contourEdges.Append(e);
      if (i < walls.Length()) d.wallFaces.Append(walls(i + 1));
      if (i < static_cast<int>(fw.size())) d.edgeForward.push_back(fw[i]);
      if (i < static_cast<int>(side.size())) d.edgeSide.push_back(side[i]);
      if (i < static_cast<int>(cls.size())) d.edgeClass.push_back(cls[i]);
    };
    // With four edges and the second one cut, the new order is h2, e3, e4, e1, h1, five entries in
    // all.
    push(h2, k);
    for (int i = k + 1; i < n; ++i) push(edges(i + 1), i);
    for (int i = 0; i < k; ++i) push(edges(i + 1), i);
    push(h1, k);
    return true;
  });
}

// ---- Cone circles and coaxial axes

int COCCGeom3D::GetConeFaceCircles(const TopoDS_Face& face, gp_Cone* coneOut, double* smallRadius,
                                   double* largeRadius, gp_Dir* axisDir, gp_Pnt* largeCentre) const {
  if (face.IsNull()) return 0;
  return Guard(0, [&] {
    Handle(Geom_Surface) s = GetBasisSurface(face);
    if (s.IsNull() || IsPlaneCylinderSphereOrTorus(s)) return 0;
    gp_Cone cone;
    double rs, rl;
    gp_Dir dir;
    gp_Pnt cl;
    if (s->IsKind(STANDARD_TYPE(Geom_ConicalSurface))) {
      double umin, umax, vmin, vmax;
      ShapeAnalysis::GetFaceUVBounds(face, umin, umax, vmin, vmax);
      double r[2] = {0, 0};
      gp_Pnt c[2];
      const double v[2] = {vmin, vmax};
      for (int k = 0; k < 2; ++k) {
        // On a cone a line of constant v is a circle around the axis, so the face's v bounds give
        // its two rims.
        Handle(Geom_Circle) circ = Handle(Geom_Circle)::DownCast(s->VIso(v[k]));
        if (!circ.IsNull()) {
          r[k] = circ->Radius();
          c[k] = circ->Location();
        }
      }
      // Example: radius 2 at z=0 and radius 5 at z=3 give big = 1, radii 2 and 5, direction +Z and
      // centre (0, 0, 3).
      const int big = r[1] > r[0] ? 1 : 0;
      rs = std::min(r[0], r[1]);
      rl = std::max(r[0], r[1]);
      gp_Vec span(c[1 - big], c[big]);
      if (span.Magnitude() <= gp::Resolution()) return 0;  // a flat ring has no widening direction
      dir = gp_Dir(span);
      cl = c[big];
      cone = Handle(Geom_ConicalSurface)::DownCast(s)->Cone();
    } else {
      FaceAxisInfo fi;
      // For surfaces not stored as a cone, only shape code 3 is accepted; radius1 is then the
      // large radius and radius2 the small one.
      if (AnalyzeFaceShape(face, fi, false, 0.001) != 3) return 0;
      rs = fi.radius2;
      rl = fi.radius1;
      dir = fi.axisDir;
      cl = fi.centre;
      cone = gp_Cone(gp_Ax3(), kPi / 4, Precision::Infinite());
      SetConeAxis(gp_Ax1(fi.centre1, fi.axisDir), cone, 0.001);
      cone.SetRadius(fi.radius1);
    }
    if (coneOut) *coneOut = cone;
    if (smallRadius) *smallRadius = rs;
    if (largeRadius) *largeRadius = rl;
    if (axisDir) *axisDir = dir;
    if (largeCentre) *largeCentre = cl;
    return 1;
  });
}

bool COCCGeom3D::IsCoaxialWith(const gp_Ax1& axis, const gp_Ax1& other, double angTol, double linTol) {
  const double a = other.Direction().Angle(axis.Direction());
  gp_Ax1 copy = axis;
  // IsCoaxial wants directions that agree in sense, so a nearly opposite axis is turned round
  // first. With angTol 0.01 this happens from an angle of about 3.1316 upwards.
  if (angTol >= kPi - a) copy.Reverse();
  return other.IsCoaxial(copy, angTol, linTol);
}

// ---- Face surface classification and common axis

int COCCGeom3D::ClassifyFaceSurface(const TopoDS_Face& face, double* value1, double* value2,
                                    gp_Dir* axisOut, double* normalOut, double* locationOut,
                                    FaceAxisInfo* infoOut) const {
  if (face.IsNull()) return -1000;
  int code = 1000;
  double v1 = 0, v2 = 0;
  gp_Dir axis(1, 0, 0), normal(1, 0, 0);
  gp_Pnt loc(0, 0, 0);
  FaceAxisInfo fi;
  Guard(0, [&] {
    bool trimmed = false;
    Handle(Geom_Surface) s = GetBasisSurface(face, &trimmed);
    if (s.IsNull()) return 0;
    bool sample = false;
    gp_Pnt fp;
    if (s->IsKind(STANDARD_TYPE(Geom_Plane))) {
      gp_Pln pln = Handle(Geom_Plane)::DownCast(s)->Pln();
      normal = pln.Axis().Direction();
      // The normal follows the face orientation. The axis reported for a plane is its in-plane X
      // direction, not the normal.
      if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
      axis = pln.XAxis().Direction();
      loc = pln.XAxis().Location();
      code = 10;
    } else if (s->IsKind(STANDARD_TYPE(Geom_CylindricalSurface))) {
      double r;
      if (GetFaceCylinder(face, &r, &loc, &axis)) {
        v1 = v2 = r;
        GetFaceNormal(face, 0.5, 0.5, normal, fp);
        code = 20;
      } else {
        code = -1000;
        sample = true;
      }
    } else if (s->IsKind(STANDARD_TYPE(Geom_ConicalSurface))) {
      double rs, rl;
      gp_Cone cone(gp_Ax3(), kPi / 4, 1.7976931348623157e308);
      if (GetConeFaceCircles(face, &cone, &rs, &rl, &axis, &loc)) {
        v1 = rs;
        v2 = rl;
        GetFaceNormal(face, 0.5, 0.5, normal, fp);
        code = 30;
      } else {
        code = -1000;
        sample = true;
      }
    } else if (s->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) || s->IsKind(STANDARD_TYPE(Geom_SweptSurface))) {
      const int k = AnalyzeFaceShape(face, fi, false, 0.001);
      axis = fi.axisDir;
      normal = fi.normalDir;
      loc = fi.centre;
      if (k == 1 || k == 2 || k == 3) {
        code = k;
        v1 = k == 1 ? 0 : (k == 2 ? fi.radius1 : fi.radius2);
        v2 = k == 1 ? 0 : fi.radius1;
      } else {
        sample = true;
      }
    } else {
      // A trimmed surface on some other basis is left unclassified.
      sample = !trimmed;
    }
    // Sampling is the last resort. Radii are reset because it delivers none, and the earlier code
    // stands if no axis is found.
    if (sample) {
      v1 = v2 = 0;
      COCCFaceInfo F;
      const int dc = DetectSurfaceKind(face, F);
      if (F.axisValid) {
        axis = F.axisDir;
        if (F.planeFound) {
          code = 100;
          normal = F.planeNormal;
        } else {
          gp_Dir n;
          if (GetFaceNormal(face, 0.5, 0.5, n, fp)) normal = n;
          loc = F.axisPoint1;
          // Code 200 means an axis was found without one of the four known kinds;
          // IsDetectedAxialKind leaves it out.
          code = dc == 20 ? 202 : dc == -20 ? 201 : dc == 10 ? 204 : dc == -10 ? 203 : 200;
        }
      }
    }
    return 0;
  });
  SnapDirComponents(axis, 0);
  SnapDirComponents(normal, 0);
  if (value1) *value1 = v1;
  if (value2) *value2 = v2;
  if (axisOut) *axisOut = axis;
  if (normalOut) {
    normalOut[0] = normal.X();
    normalOut[1] = normal.Y();
    normalOut[2] = normal.Z();
  }
  if (locationOut) {
    locationOut[0] = loc.X();
    locationOut[1] = loc.Y();
    locationOut[2] = loc.Z();
  }
  if (infoOut) *infoOut = fi;
  return code;
}

bool COCCGeom3D::IsDetectedAxialKind(int code) { return code >= 201 && code <= 204; }

namespace {
bool IsPlanarCode(int c) { return c == 1 || c == 10 || c == 100; }
// Codes 200, 1000 and -1000 fall in neither group, so such a face counts as a disagreement in the
// common axis search.
bool IsAxialCode(int c) { return c == 2 || c == 3 || c == 20 || c == 30 || COCCGeom3D::IsDetectedAxialKind(c); }
}  // namespace

// Takes the axis from the first axial face or from two planes whose normals are not parallel, and
// checks the faces that follow against it. Returns false for an empty or all-null sequence, when
// no axis is found or on any disagreement; axisOut is written even then, with X as the default.
bool COCCGeom3D::GetFacesCommonAxis(gp_Dir* axisOut, const TopTools_SequenceOfShape& faces) const {
  gp_Dir R(1, 0, 0), N1(1, 0, 0);
  bool found = false, disagreed = false, examined = false;
  int planes = 0;
  for (int i = 1; i <= faces.Length(); ++i) {
    if (faces(i).IsNull()) continue;
    examined = true;
    gp_Dir A;
    double n[3];
    const int code = ClassifyFaceSurface(TopoDS::Face(faces(i)), nullptr, nullptr, &A, n, nullptr, nullptr);
    const gp_Dir N(n[0], n[1], n[2]);
    if (!found) {
      if (IsAxialCode(code)) {
        R = A;
        found = true;
      } else if (IsPlanarCode(code)) {
        if (planes == 0) {
          N1 = N;
          planes = 1;
        } else {
          gp_Dir cross;
          // Planes with parallel normals fix no axis, so N1 is kept and the next plane is tried.
          // Side faces with normals X and Y give Z.
          if (GetNormalDir(gp_Vec(N1), gp_Vec(N), 0.001, cross)) {
            R = cross;
            found = true;
          }
        }
      } else {
        disagreed = true;
      }
    } else if (IsAxialCode(code)) {
      // The sense of an axis does not matter, so angles near 0 and near pi both agree.
      const double a = R.Angle(A);
      if (!(a <= 0.01 || a >= kPi - 0.01)) disagreed = true;
    } else if (IsPlanarCode(code)) {
      // A plane agrees if it runs along the axis. With axis Z, a face with normal X passes, while
      // an end face with normal Z makes the result false.
      if (!N.IsNormal(R, 0.01)) disagreed = true;
    } else {
      disagreed = true;
    }
  }
  if (axisOut) *axisOut = R;
  // Every face must agree, not only the last one.
  return examined && found && !disagreed;
}
