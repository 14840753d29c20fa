/*
 * Turns a cylindrical or conical wall face into a hole record: plain, tapped or countersunk.
 * RecognizeHoles sends cones, native or free-form, to CountersinkOfCone, and cylinders through
 * ClassifyHoleFaces, which finds the open and the closed end from the neighbouring faces or,
 * failing that, from crossings with the solid. The resulting HoleEnds carry the opening in `start`
 * and the bottom in `end`, and a numeric code (negative: reject) tells how far they can be relied
 * on. A tapped hole is tried before a plain one. The run supplies the options, the face and edge
 * maps and the set of used faces, which only successful countersink and tapped results extend.
 */
#include "recognition/holes.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GeomAbs_SurfaceType.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <IntCurvesFace_Intersector.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <ShapeAnalysis.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <TopoDS_Edge.hxx>
#include <TopTools_SequenceOfShape.hxx>
#include <gp_Ax1.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "geom3d/occ_geom3d.h"
#include "recognition/feature_of_shape.h"
#include "recognition/recognition_run.h"

namespace recognition {

namespace {

// Half-length of the parameter range searched along a line, so crossings behind its origin are
// found as well, with negative parameters.
constexpr double kHuge = 1e9;

// Foot of the perpendicular from p on the line through c along d. The dot product is already a
// length because gp_Dir is a unit vector.
gp_Pnt ProjectOnAxis(const gp_Pnt& p, const gp_Pnt& c, const gp_Dir& d) {
  const gp_Vec v(c, p);
  return c.Translated(gp_Vec(d) * v.Dot(gp_Vec(d)));
}

// `cyl` is written only when the result is true. The type is that of the underlying surface, so a
// cylinder stored as a spline surface gives false.
bool IsCylinder(const TopoDS_Face& f, gp_Cylinder* cyl = nullptr) {
  BRepAdaptor_Surface s(f, Standard_False);
  if (s.GetType() != GeomAbs_Cylinder) return false;
  if (cyl) *cyl = s.Cylinder();
  return true;
}

// The face's normal out of the material at the middle of its parameters, and the vector from
// the axis to that point.
void NormalAndRadial(const TopoDS_Face& face, const gp_Pnt& axisPoint, const gp_Dir& axis, gp_Vec& normal,
                     gp_Vec& radial) {
  double u1, u2, v1, v2;
  BRepTools::UVBounds(face, u1, u2, v1, v2);
  BRepAdaptor_Surface s(face, Standard_True);
  gp_Pnt p;
  gp_Vec du, dv;
  s.D1(0.5 * (u1 + u2), 0.5 * (v1 + v2), p, du, dv);
  // The cross product follows the surface's own parametrisation. A reversed face has its material
  // on the other side, so the normal must be flipped before it can tell a hole from a boss.
  normal = du.Crossed(dv);
  if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
  radial = gp_Vec(ProjectOnAxis(p, axisPoint, axis), p);
}

// gp_Dir::Angle lies between 0 and pi, so both ends of that range are accepted: opposite
// directions count as parallel.
bool Parallel(const gp_Dir& a, const gp_Dir& b, double tol) {
  const double ang = a.Angle(b);
  return ang <= tol || ang >= M_PI - tol;
}

// The two candidate ends of a cylindrical wall: the axis projections of the surface points at
// (Umin, Vmin) and (Umin, Vmax).
void WallEnds(const TopoDS_Face& face, const gp_Cylinder& cyl, gp_Pnt& a, gp_Pnt& b) {
  double u1, u2, v1, v2;
  BRepTools::UVBounds(face, u1, u2, v1, v2);
  BRepAdaptor_Surface s(face, Standard_False);
  const gp_Pnt p1 = s.Value(u1, v1);
  const gp_Pnt p2 = s.IsVPeriodic() ? s.Value(u2, v1) : s.Value(u1, v2);
  a = ProjectOnAxis(p1, cyl.Location(), cyl.Axis().Direction());
  b = ProjectOnAxis(p2, cyl.Location(), cyl.Axis().Direction());
}

// Parameters along the line of its crossings with the shape, in increasing order.
std::vector<double> LineCrossings(const TopoDS_Shape& shape, const gp_Lin& line) {
  // A failed intersection gives the same empty list as a line that misses the shape, so callers
  // can't tell the two apart.
  std::vector<double> out;
  IntCurvesFace_ShapeIntersector inter;
  inter.Load(shape, 1e-6);
  inter.Perform(line, -kHuge, kHuge);
  if (!inter.IsDone()) return out;
  for (int i = 1; i <= inter.NbPnt(); ++i) out.push_back(inter.WParameter(i));
  std::sort(out.begin(), out.end());
  return out;
}

// Signed distance along u from m to the crossing of the line with the face nearest to m; false
// when the line does not cross the face.
bool SignedDistanceAlongLine(RecognitionRun& run, const TopoDS_Face& f, const gp_Pnt& m, const gp_Dir& u, double& d) {
  const std::vector<double> ws = run.FaceCrossings(run.faces.FindIndex(f), gp_Lin(m, u));
  if (ws.empty()) return false;
  double best = std::numeric_limits<double>::max();
  for (double w : ws)
    if (std::fabs(w) < std::fabs(best)) best = w;
  // Distances below 0.01 snap to exactly 0. When the line misses the face, `d` keeps the caller's
  // value.
  d = std::fabs(best) < 0.01 ? 0 : best;
  return true;
}

// True when the face runs along u: a plane containing u, or a cylinder or cone whose axis is
// parallel to u. `cone` tells a cone.
bool RunsAlong(const TopoDS_Face& f, const gp_Dir& u, bool& cone) {
  BRepAdaptor_Surface s(f, Standard_False);
  // Set before the switch, so it is valid even when the result is false. ClassifyHoleFaces needs
  // it to keep coaxial cones as possible hole ends while it skips other faces along the wall.
  cone = s.GetType() == GeomAbs_Cone;
  switch (s.GetType()) {
    case GeomAbs_Plane: {
      const double ang = s.Plane().Axis().Direction().Angle(u);
      // A plane contains u when its normal stands at a right angle to u, here within 0.001
      // radians.
      return std::fabs(ang - M_PI / 2) <= 0.001;
    }
    case GeomAbs_Cylinder: return Parallel(s.Cylinder().Axis().Direction(), u, 0.001);
    case GeomAbs_Cone: return Parallel(s.Cone().Axis().Direction(), u, 0.001);
    default: return false;
  }
}

// The start farther from the centre of the section at the hole (ends taken from the face).
void EndsFromFace(RecognitionRun& run, const TopoDS_Face& face, const gp_Cylinder& cyl, gp_Dir& d,
                  gp_Pnt& start, gp_Pnt& end) {
  gp_Pnt q1, q2;
  WallEnds(face, cyl, q1, q2);
  d = cyl.Axis().Direction();
  // With the option on and an axis that isn't horizontal (Z not 0 at 2 decimals), the higher end
  // becomes the start. Only this branch turns `d` to match, so RecognizeHoles derives the
  // direction again from the ends.
  if (run.options.recog.PreferUpperSemisphere && RoundTo(d.Z(), 2) != 0) {
    if (RoundTo(d.Z(), 2) < 0) d.Reverse();
    start = q1.Z() > q2.Z() ? q1 : q2;
    end = q1.Z() > q2.Z() ? q2 : q1;
    return;
  }
  // X is the middle of both ends, so it adds the same amount to both distances and only Y and Z
  // decide. With the section centre at (0, 0), ends at Z 50 and Z 40 on the same Y give the start
  // at Z 50. A tie makes q2 the start.
  const gp_Pnt m(0.5 * (q1.X() + q2.X()), run.sectionCentreY, run.sectionCentreZ);
  if (m.Distance(q1) > m.Distance(q2)) {
    start = q1;
    end = q2;
  } else {
    start = q2;
    end = q1;
  }
}

// The faces of the solid next to the group's faces that are cylinders about the axis of this
// radius (2 decimals), by their index in the run's faces.
std::vector<int> CoaxialCylindersBeside(RecognitionRun& run, const TopTools_SequenceOfShape& group,
                                        const gp_Ax1& axis, double radius) {
  std::vector<int> out;
  for (int i = 1; i <= group.Length(); ++i)
    for (TopExp_Explorer ex(group(i), TopAbs_EDGE); ex.More(); ex.Next()) {
      const int idx = run.edgeFaceMap.FindIndex(ex.Current());
      if (idx == 0) continue;
      for (const TopoDS_Shape& s : run.edgeFaceMap(idx)) {
        gp_Cylinder cyl;
        const int k = run.faces.FindIndex(s);
        // Neighbouring faces are usually met through more than one edge; the search in `out` keeps
        // each index once.
        if (!k || std::find(out.begin(), out.end(), k) != out.end() || !IsCylinder(TopoDS::Face(s), &cyl)) continue;
        // Coaxial takes two tests: parallel directions, and a cylinder location no more than 0.001
        // from the axis line. The first alone would accept a parallel hole next to this one.
        if (!EqualAt(cyl.Radius(), radius, 2) || !Parallel(cyl.Axis().Direction(), axis.Direction(), 0.001) ||
            ProjectOnAxis(cyl.Location(), axis.Location(), axis.Direction()).Distance(cyl.Location()) > 0.001)
          continue;
        out.push_back(k);
      }
    }
  return out;
}

// The axis through the centres of two iso circles of the face's surface (at a quarter and three
// quarters of the face's range) of different radii.
bool IsoCirclesAxis(const COCCGeom3D& g, const TopoDS_Face& face, gp_Ax1& axis) {
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (surface.IsNull()) return false;
  double u1, u2, v1, v2;
  BRepTools::UVBounds(face, u1, u2, v1, v2);
  auto circleOf = [&](const Handle(Geom_Curve)& c, gp_Circ& out) {
    if (c.IsNull()) return false;
    double f = c->FirstParameter(), l = c->LastParameter();
    gp_Dir normal(0, 0, 1);
    CurveArcResult arc;
    // Any result of GetCurveArc other than 2 is rejected. The curve it returns may still be
    // trimmed, so the trims are peeled off below before the cast to a circle.
    if (g.GetCurveArc(c, normal, arc, &f, &l, false, 0.001) != 2 || arc.curve.IsNull()) return false;
    Handle(Geom_Curve) basis = arc.curve;
    while (basis->IsKind(STANDARD_TYPE(Geom_TrimmedCurve))) basis = Handle(Geom_TrimmedCurve)::DownCast(basis)->BasisCurve();
    const Handle(Geom_Circle) circle = Handle(Geom_Circle)::DownCast(basis);
    if (circle.IsNull() || circle->Radius() <= 0.001) return false;
    out = circle->Circ();
    return true;
  };
  // The circles may run in either parameter direction of a free-form surface, so the V isolines
  // are tried first and then the U isolines. A range of 0 to 8 is sampled at 2 and 6.
  for (bool alongU : {false, true}) {
    gp_Circ a, b;
    const double p1 = alongU ? u1 + (u2 - u1) / 4 : v1 + (v2 - v1) / 4, p2 = alongU ? u1 + (u2 - u1) * 3 / 4 : v1 + (v2 - v1) * 3 / 4;
    if (!circleOf(alongU ? surface->UIso(p1) : surface->VIso(p1), a) || !circleOf(alongU ? surface->UIso(p2) : surface->VIso(p2), b))
      continue;
    const gp_Vec between(a.Location(), b.Location());
    // Coinciding centres give no direction for the axis, and equal radii mean a cylinder rather
    // than a cone. The axis found runs from the quarter circle to the three-quarter one.
    if (between.Magnitude() < 0.001 || std::fabs(a.Radius() - b.Radius()) < 0.001) continue;
    axis = gp_Ax1(a.Location(), gp_Dir(between));
    return true;
  }
  return false;
}

// Whether the face's points lie on one cone about the axis: their distance from it changes
// linearly along it, within `tolerance`, and does change.
bool LiesOnConeAbout(const TopoDS_Face& face, const gp_Ax1& axis, double tolerance) {
  double u1, u2, v1, v2;
  BRepTools::UVBounds(face, u1, u2, v1, v2);
  BRepAdaptor_Surface s(face, Standard_True);
  std::vector<std::pair<double, double>> samples;  // position along the axis, distance from it
  // A 5 by 5 grid over the parameter box gives 25 samples, the box corners included.
  for (int i = 0; i <= 4; ++i)
    for (int j = 0; j <= 4; ++j) {
      const gp_Pnt p = s.Value(u1 + (u2 - u1) * i / 4, v1 + (v2 - v1) * j / 4);
      const double t = gp_Vec(axis.Location(), p).Dot(gp_Vec(axis.Direction()));
      samples.emplace_back(t, p.Distance(axis.Location().Translated(gp_Vec(axis.Direction()) * t)));
    }
  // Sums for a least-squares line r = offset + slope * t. Samples (0, 5) and (2, 3), for instance,
  // give slope -1 and offset 5: the radius shrinks by 1 per unit along the axis.
  double st = 0, sr = 0, stt = 0, str = 0;
  for (const auto& [t, r] : samples) st += t, sr += r, stt += t * t, str += t * r;
  const double n = static_cast<double>(samples.size()), den = n * stt - st * st;
  // All samples at one position along the axis, as on a flat ring, leave the slope undefined; the
  // division below needs this exit.
  if (std::fabs(den) < 1e-12) return false;
  const double slope = (n * str - st * sr) / den, offset = (sr - slope * st) / n;
  // A radius that hardly changes belongs to a cylinder, which fits the line perfectly and must be
  // excluded here.
  if (std::fabs(slope) < 1e-3) return false;
  for (const auto& [t, r] : samples)
    if (std::fabs(offset + slope * t - r) > tolerance) return false;
  return true;
}

// A cone that opens towards its axis (its normal points at the axis) is the countersink of a
// hole; the cone group and the bore below it are then the hole's. The conical bottom of a drilled
// hole (the wide end on a bore of its radius) is the hole's, not a countersink.
std::unique_ptr<RecognisedFeature> CountersinkOfCone(RecognitionRun& run, const TopoDS_Face& face, const gp_Ax1& axis) {
  const int coneIndex = run.faces.FindIndex(face);
  // A cone already taken as part of an earlier group must not yield a second feature.
  if (run.usedFaces.count(coneIndex) || !run.geom) return nullptr;
  gp_Vec n, fromAxis;
  NormalAndRadial(face, axis.Location(), axis.Direction(), n, fromAxis);
  if (n.Magnitude() < 1e-12 || fromAxis.Magnitude() < 1e-12) return nullptr;
  const double degrees = RoundTo(gp_Dir(fromAxis).Angle(gp_Dir(n)) * 180 / M_PI, 4);
  // Up to 90 degrees the normal leans away from the axis, as on the chamfer of a boss. A
  // countersink with walls at 45 degrees to its axis gives 135 and goes on.
  if (degrees >= 0 && degrees <= 90) return nullptr;
  std::unique_ptr<RecognisedFeature> f = MakeRevolutionHoleFeature(run, face, axis);
  if (!f) return nullptr;
  TopTools_SequenceOfShape group;
  run.geom->CollectCoaxialConeFaces(axis, face, run.edgeFaceMap, group);
  // A cylinder of the cone's outer radius beside the group means the wide end sits on a bore, so
  // this is the bottom of a drilled hole.
  if (!CoaxialCylindersBeside(run, group, axis, f->HoleData.outerRadius).empty()) return nullptr;
  const std::vector<int> bores = CoaxialCylindersBeside(run, group, axis, f->HoleData.boreRadius);
  for (int b : bores)
    if (run.usedFaces.count(b)) return nullptr;
  // Faces are marked only after the last check, so a rejected cone leaves the run's used set as it
  // was.
  for (int i = 1; i <= group.Length(); ++i) run.usedFaces.insert(run.faces.FindIndex(group(i)));
  run.usedFaces.insert(bores.begin(), bores.end());
  return f;
}

}  // namespace

namespace {

// Crossings within 1e-4 of the origin count for neither side. {-5, 0, 12} is blocked and {0, 8} is
// not; a touch at the origin alone is blocked, while an empty list is free.
bool BlockedOnBothSides(const std::vector<double>& crossings) {
  bool ahead = false, behind = false, at = false;
  for (double w : crossings) {
    if (std::fabs(w) < 1e-4) at = true;
    else if (w > 0) ahead = true;
    else behind = true;
  }
  return (ahead && behind) || (at && !ahead && !behind);
}

}  // namespace

bool IsAxisBlockedAtPoint(const TopoDS_Shape& shape, const gp_Pnt& point, const gp_Dir& direction) {
  return BlockedOnBothSides(LineCrossings(shape, gp_Lin(point, direction)));
}

// Finds the closed end of a hole between a and b from the solid's crossings with its axis; u must
// run from a to b and `length` be their distance. Returns 1 when the nearest crossing is on an
// end, 2 when it is between them, 10 when it is outside, 0 when nothing can be told, -1 when the
// only crossing is at a, and -20 when there are crossings on both sides of a. `out` is filled only
// for 1, 2 and 10.
int CheckToolIntersection(RecognitionRun& run, const gp_Pnt& a, const gp_Pnt& b, double length,
                          const gp_Dir& u, HoleEnds& out) {
  const std::vector<double> ws = run.SolidCrossings(gp_Lin(a, u));
  if (ws.empty()) return 0;
  bool ahead = false, behind = false, atA = false;
  double nearest = 1e9;
  gp_Pnt n;
  for (double w : ws) {
    const gp_Pnt p = a.Translated(gp_Vec(u) * w);
    const double d = a.Distance(p);
    // Nearer by at least one unit in the fourth decimal, so of crossings at practically the same
    // distance the first one stays.
    if (RoundTo(nearest - d, 4) > 0) {
      nearest = d;
      n = p;
    }
    if (RoundTo(d, 4) > 0) (w > 0 ? ahead : behind) = true;
    else atA = true;
  }
  if (ahead && behind) return -20;
  if (!ahead && !behind && atA) return -1;
  gp_Vec w(a, n);
  // A crossing at a itself gives no direction, so the one from there to b is used. If that is null
  // too, a and b coincide and no hole can be described.
  if (w.Magnitude() < 1e-7) w = gp_Vec(n, b);
  if (w.Magnitude() < 1e-7) return 0;
  const gp_Dir wd(w);
  if (!Parallel(wd, u, 0.01)) return 0;
  out.marker = n;
  out.markerSet = true;
  // A crossing at an end closes the hole there, so the other end is the opening.
  if (n.Distance(a) <= 0.001) {
    out.end = a, out.start = b;
    return 1;
  }
  if (n.Distance(b) <= 0.001) {
    out.end = b, out.start = a;
    return 1;
  }
  // The nearest crossing lies behind a, so the closed side is a's and the tool enters at b.
  if (wd.Angle(u) >= M_PI - 0.01) {
    out.end = a, out.start = b;
    return 10;
  }
  // With length 20, a crossing at 12 shortens the hole to end there (2), while one at 35 leaves
  // the whole wall up to b (10).
  if (RoundTo(length - a.Distance(n), 2) > 0) {
    out.end = n, out.start = a;
    return 2;
  }
  out.end = b, out.start = a;
  return 10;
}

// The same test for a feature given by its opening: `direction` points away from the bottom, so
// the line runs against it. Origin Z 10, direction +Z and depth 4 test from Z 10 down to Z 6.
int TestFeatureCollision(RecognitionRun& run, const gp_Pnt& origin, const gp_Dir& direction,
                         double depth, HoleEnds& out) {
  const gp_Pnt b = origin.Translated(gp_Vec(direction) * -depth);
  return CheckToolIntersection(run, origin, b, depth, direction.Reversed(), out);
}

// Returns -1 for a face that is no hole or is closed at both ends, and -20 for an axis blocked on
// both sides. 1, 2 and 10 come with usable ends: bottom at the wall's end, bottom within the wall,
// or closing face beyond it. After 0 the caller must choose the ends itself.
int ClassifyHoleFaces(RecognitionRun& run, const TopoDS_Face& face, const gp_Dir* axis, HoleEnds& out) {
  if (face.IsNull()) return -1;
  gp_Cylinder cyl;
  if (!IsCylinder(face, &cyl)) return -1;
  if (cyl.Radius() > run.options.recog.MaxDiam * 0.5) return -1;
  // A wall whose normal points away from its axis is a boss, not a hole.
  {
    gp_Vec nv, r;
    NormalAndRadial(face, cyl.Location(), cyl.Axis().Direction(), nv, r);
    if (nv.Magnitude() > 1e-12 && r.Magnitude() > 1e-12) {
      const double ang = gp_Dir(nv).Angle(gp_Dir(r));
      // An oblique normal is only traced and the face goes on; just a normal along the radius,
      // within 0.01 radians, is rejected as a boss. A hole's normal points at the axis, so its
      // angle is near pi.
      if (ang > 0.01 && ang < M_PI - 0.01) run.Trace("CYL. ERROR NORMAL");
      else if (ang < M_PI - 0.01) {
        run.Trace("CYL. FULL HOLE. DELETE!");
        return -1;
      }
    }
  }
  gp_Pnt a, b;
  WallEnds(face, cyl, a, b);
  const double len = a.Distance(b);
  if (RoundTo(len, 3) == 0) return -1;
  gp_Vec uv(a, b);
  gp_Dir u(uv);
  if (axis && !Parallel(u, *axis, 0.001)) return -1;
  // Neighbour distances are measured from the middle of the wall, so its own ends lie at -half (a)
  // and +half (b).
  const gp_Pnt m((a.XYZ() + b.XYZ()) * 0.5);
  const double half = a.Distance(m);

  // The faces around the wall, in wire order, each once.
  bool middle = false, havePos = false, haveNeg = false;
  double dpos = 0, dneg = 0;
  TopTools_IndexedMapOfShape seen;
  const TopoDS_Wire outer = ShapeAnalysis::OuterWire(face);
  for (TopExp_Explorer wires(face, TopAbs_WIRE); wires.More() && !middle; wires.Next()) {
    const TopoDS_Wire w = TopoDS::Wire(wires.Current());
    // Inner wires are openings cut in the wall, such as cross holes; their faces don't close the
    // hole.
    if (!outer.IsNull() && !w.IsSame(outer)) continue;
    for (BRepTools_WireExplorer ex(w, face); ex.More() && !middle; ex.Next()) {
      const int idx = run.edgeFaceMap.FindIndex(ex.Current());
      if (idx == 0) continue;
      for (const TopoDS_Shape& s : run.edgeFaceMap(idx)) {
        // The seam of a full cylinder leads back to the face itself.
        if (s.IsSame(face) || seen.Contains(s)) continue;
        seen.Add(s);
        const TopoDS_Face f = TopoDS::Face(s);
        bool cone = false;
        const bool along = RunsAlong(f, u, cone);
        // Faces running along the axis, such as slot sides, can't close the hole. A cone about a
        // parallel axis can, as a drilled bottom does, so it stays.
        if (along && !cone) continue;
        double d = 0;
        // The flat face around an opening isn't crossed by the axis, which passes through the
        // opening, whereas a bottom is. This is what tells an open end from a closed one.
        if (!SignedDistanceAlongLine(run, f, m, u, d)) continue;
        if (RoundTo(d, 2) == 0) {
          middle = true;
          break;
        }
        if (RoundTo(d, 2) > 0) {
          // The nearest closing face on each side is kept; one equal at 2 decimals replaces the
          // earlier one.
          if (!havePos || RoundTo(d - dpos, 2) <= 0) dpos = d;
          havePos = true;
        } else {
          if (!haveNeg || RoundTo(std::fabs(d) - std::fabs(dneg), 2) <= 0) dneg = d;
          haveNeg = true;
        }
      }
    }
  }
  const bool check = run.options.recog.CheckFeatureIntersection != 0;
  int result;
  if (middle) {
    run.Trace("------------------>>> MIDDLE FACE BLIND!!!");
    out.end = m, out.start = a, out.marker = m, out.markerSet = true;
    result = 2;
  } else if (havePos != haveNeg) {
    const double dist = havePos ? dpos : dneg;
    const gp_Pnt p = m.Translated(gp_Vec(u) * dist);
    const gp_Pnt& far = havePos ? b : a;
    out.start = havePos ? a : b;
    out.marker = p, out.markerSet = true;
    // With half = 10, a closing face at 10 is a bottom at the wall's end (1), and one at 7 ends
    // the hole there, 17 from the opening (2). One at 13, such as the tip of a conical bottom,
    // keeps the wall's end and gives 10, or 0 when the intersection check is off.
    const double cmp = RoundTo(std::fabs(dist) - half, 2);
    if (cmp == 0) out.end = far, result = 1;
    else if (cmp < 0) out.end = p, result = 2;
    else {
      out.end = far;
      result = check ? 10 : 0;
    }
  } else if (havePos && haveNeg) {
    run.Trace("------------------>>> ENCLOSED FULL OR EMPTY VOLUME!!!  DELETE IT");
    return -1;
  } else {
    if (!check) return 0;
    return CheckToolIntersection(run, a, b, len, u, out);
  }
  // Overrides a result found from the faces: a solid crossing on both sides of a leaves no free
  // way in along the axis.
  if (check && BlockedOnBothSides(run.SolidCrossings(gp_Lin(a, u)))) return -20;
  return result;
}

// Recognises a tapped hole as a chain of coaxial cylinders of exactly two radii, joined directly
// or through flat rings. Null for anything else; `faceIndices` then stays empty, except that a
// chain of a single radius still fills it.
std::unique_ptr<RecognisedFeature> BuildHoleFeatureFromSections(RecognitionRun& run,
                                                                const TopoDS_Face& face,
                                                                std::vector<int>* faceIndices,
                                                                double radius, const gp_Dir& axis,
                                                                const gp_Pnt& axisPoint,
                                                                const HoleEnds& ends) {
  if (faceIndices) faceIndices->clear();
  // Walk the coaxial cylinders (through the annular steps between them), each face once, in the
  // order of the wire edges.
  std::vector<TopoDS_Face> chain{face};
  std::vector<TopoDS_Face> todo{face};
  TopTools_IndexedMapOfShape visited;
  visited.Add(face);
  // The second radius, 0 until one is met. Starting from 4, neighbours of 5, 4 and 5 set it to 5;
  // a 6 after that fails the whole chain.
  double r2 = 0;
  bool failed = false;
  while (!todo.empty() && !failed) {
    const TopoDS_Face current = todo.back();
    todo.pop_back();
    for (TopExp_Explorer ex(current, TopAbs_EDGE); ex.More() && !failed; ex.Next()) {
      const int idx = run.edgeFaceMap.FindIndex(ex.Current());
      if (idx == 0) continue;
      for (const TopoDS_Shape& s : run.edgeFaceMap(idx)) {
        if (visited.Contains(s)) continue;
        const TopoDS_Face f = TopoDS::Face(s);
        BRepAdaptor_Surface surf(f, Standard_False);
        if (surf.GetType() == GeomAbs_Plane) {
          // An annular step across the axis joins two cylinders of the thread.
          if (!Parallel(surf.Plane().Axis().Direction(), axis, 0.001)) continue;
          // Each edge must be a circle centred on the axis; a plane with any other edge is
          // ordinary part surface and must not lead the walk to other holes.
          bool ring = true;
          for (TopExp_Explorer ee(f, TopAbs_EDGE); ee.More() && ring; ee.Next()) {
            BRepAdaptor_Curve cv(TopoDS::Edge(ee.Current()));
            ring = cv.GetType() == GeomAbs_Circle &&
                   ProjectOnAxis(cv.Circle().Location(), axisPoint, axis).Distance(cv.Circle().Location()) < 0.001;
          }
          if (!ring) continue;
          visited.Add(s);
          todo.push_back(f);
          continue;
        }
        if (surf.GetType() != GeomAbs_Cylinder) continue;
        const gp_Cylinder cyl = surf.Cylinder();
        if (!Parallel(cyl.Axis().Direction(), axis, 0.001)) continue;
        const double r = cyl.Radius();
        if (!EqualAt(r, radius, 3)) {
          if (r2 == 0) r2 = r;
          else if (!EqualAt(r, r2, 3)) {
            // The break leaves only the loop over faces; `failed` stops the two loops around it.
            failed = true;
            break;
          }
        }
        if (ProjectOnAxis(cyl.Location(), axisPoint, axis).Distance(cyl.Location()) > 0.001) {
          failed = true;
          break;
        }
        visited.Add(s);
        chain.push_back(f);
        todo.push_back(f);
      }
    }
  }
  if (failed) return nullptr;
  auto keys = [&] {
    if (!faceIndices) return;
    for (const TopoDS_Face& f : chain) faceIndices->push_back(run.faces.FindIndex(f));
  };
  if (r2 == 0) {
    keys();
    return nullptr;
  }
  if (ends.start.Distance(ends.end) < 0.001) return nullptr;
  // Extent of the chain along the axis from the start of the hole.
  const gp_Dir into(gp_Vec(ends.start, ends.end));
  double lo = 1e9, hi = -1e9;
  int outerCount = 0;
  const double outer = std::max(radius, r2), core = std::min(radius, r2);
  for (const TopoDS_Face& f : chain) {
    gp_Cylinder c;
    IsCylinder(f, &c);
    if (EqualAt(c.Radius(), outer, 3)) ++outerCount;
    for (TopExp_Explorer vx(f, TopAbs_VERTEX); vx.More(); vx.Next()) {
      // Vertex positions are measured from the start into the hole, so `lo` is negative when the
      // chain begins before the start.
      const double t = gp_Vec(ends.start, BRep_Tool::Pnt(TopoDS::Vertex(vx.Current()))).Dot(gp_Vec(into));
      lo = std::min(lo, t), hi = std::max(hi, t);
    }
  }
  auto f = std::make_unique<RecognisedFeature>();
  f->Kind = kTapped;
  f->Source = 1;
  f->ContourFlag = 1;
  f->Aux1 = RoundTo(2 * outer, run.options.digitsPrec);
  f->Aux4 = RoundTo(2 * core, run.options.digitsPrec);
  // Chain length per cylinder face of the larger radius: 12 long with 8 such faces gives 1.5.
  f->Aux2 = outerCount > 0 ? RoundTo((hi - lo) / outerCount, 2) : 0;
  f->Size1 = f->Aux1;
  // Origin and depth follow the chain rather than the given ends: lo = -2 and hi = 10 put the
  // origin 2 outside the start and make the depth 12.
  f->Origin = ends.start.Translated(gp_Vec(into) * lo);
  f->Direction = into.Reversed();
  SetFeatureAngles(*f, run.options.recog.BAnglePrecision, run.options.recog.CAnglePrecision);
  f->Depth = RoundTo(hi - lo, 4);
  // Needs the angles set just above. A direction the machine can't reach is counted and gives
  // null, after which RecognizeHoles goes on to a plain hole record.
  const auto need = AnglesOutOfMachine(f->BAngle, f->CAngle, run.options.recog.MachiningDirectionCapability,
                                       run.options.recog.HasFrontRearToolhead != 0);
  if (need == AxisNeed::FiveAxis) {
    ++run.needFiveAxisCount;
    return nullptr;
  }
  if (need == AxisNeed::FourAxis) {
    ++run.needFourAxisCount;
    return nullptr;
  }
  keys();
  return f;
}

// Finds the axis of a cone stored as a free-form surface; the elementary types are turned away
// first. `axis` may have been written even when the result is false, so use it only on true.
bool FreeFormConeAxis(const COCCGeom3D& g, const TopoDS_Face& face, gp_Ax1& axis) {
  switch (BRepAdaptor_Surface(face, Standard_False).GetType()) {
    case GeomAbs_Plane:
    case GeomAbs_Cylinder:
    case GeomAbs_Cone:
    case GeomAbs_Sphere:
    case GeomAbs_Torus: return false;
    default: break;
  }
  FaceAxisInfo info;
  const int kind = g.AnalyzeFaceShape(face, info, false, 0.001);
  if (kind == 3 && info.radius1 >= 0) {
    axis = gp_Ax1(info.centre1, info.axisDir);
    return true;
  }
  // The circles only propose an axis, since two sections of a curved profile would do so too. The
  // sampled check below decides.
  if (kind == 1 || kind == 2 || !IsoCirclesAxis(g, face, axis)) return false;
  return LiesOnConeAbout(face, axis, 0.001);
}

std::unique_ptr<RecognisedFeature> RecognizeHoles(RecognitionRun& run, const TopoDS_Face& face) {
  {
    BRepAdaptor_Surface s(face, Standard_False);
    // A cone's result is final, null included; it never falls through to the cylinder path.
    if (s.GetType() == GeomAbs_Cone) return CountersinkOfCone(run, face, s.Cone().Axis());
    gp_Ax1 axis;
    if (run.geom && FreeFormConeAxis(*run.geom, face, axis)) return CountersinkOfCone(run, face, axis);
  }
  gp_Cylinder cyl;
  if (!IsCylinder(face, &cyl)) return nullptr;
  const double r = cyl.Radius();
  if (r > run.options.recog.MaxDiam * 0.5) return nullptr;
  const gp_Dir axis = cyl.Axis().Direction();
  HoleEnds ends;
  const int code = ClassifyHoleFaces(run, face, &axis, ends);
  if (code < 0) return nullptr;
  gp_Dir d = axis;
  // These codes come with ends already set; after 0 they are taken from the wall itself. Either
  // way the direction runs from the bottom to the opening.
  if (code == 1 || code == 2 || code == 10) {
    d = gp_Dir(gp_Vec(ends.end, ends.start));
  } else {
    EndsFromFace(run, face, cyl, d, ends.start, ends.end);
    d = gp_Dir(gp_Vec(ends.end, ends.start));
  }
  // Set for codes 1 and 2, where the closing point is at or within the wall. 10 and 0 leave it 0,
  // and only 0 gives side -1.
  const uint8_t through = (code == 1 || code == 2) ? 1 : 0;
  const int16_t side = (code == 1 || code == 2 || code == 10) ? 1 : -1;
  const gp_Pnt marker = ends.markerSet ? ends.marker : gp_Pnt(0, 0, 0);
  std::vector<int> chain;
  // Tried first, because each cylinder of a thread would otherwise become a plain hole of its own.
  // Marking the whole chain as used records that one feature covers all its faces.
  if (auto tapped = BuildHoleFeatureFromSections(run, face, &chain, r, axis, cyl.Location(), ends)) {
    run.usedFaces.insert(chain.begin(), chain.end());
    tapped->IsThrough = through;
    tapped->ApproachSide = side;
    tapped->EndPoint = marker;
    return tapped;
  }
  auto f = std::make_unique<RecognisedFeature>();
  f->Kind = kHole;
  f->Source = 1;
  f->Origin = ends.start;
  f->Direction = d;
  SetFeatureAngles(*f, run.options.recog.BAnglePrecision, run.options.recog.CAnglePrecision);
  f->Size1 = RoundTo(2 * r, run.options.digitsPrec);
  // Unlike the diameter, the depth isn't rounded here; the tapped record rounds its own to 4
  // decimals.
  f->Depth = ends.start.Distance(ends.end);
  f->EndPoint = marker;
  f->IsThrough = through;
  f->ApproachSide = side;
  return f;
}

}  // namespace recognition
