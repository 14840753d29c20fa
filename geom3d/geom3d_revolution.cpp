// Faces of revolution seen through their curves: B-spline cylinders, curve planes, iso curves,
// sweep angles.
#include "geom3d/geom3d_internal.h"
#include "geom3d/occ_geom3d.h"

#include <BRep_Tool.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <ShapeAnalysis.hxx>
#include <ShapeAnalysis_Surface.hxx>

#include <gp.hxx>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>

using namespace geom3d;
using geom3d::detail::Guard;

namespace {

gp_Pnt Mid(const gp_Pnt& a, const gp_Pnt& b) { return gp_Pnt((a.XYZ() + b.XYZ()) / 2); }

struct Circle3 {
  gp_Pnt centre;
  double diameter = 0;
};

// Unwraps a trimmed surface so that the later type casts and the closed or periodic tests see the
// basis surface instead of the trimming wrapper.
Handle(Geom_Surface) FaceSurface(const TopoDS_Face& face) {
  Handle(Geom_Surface) s = BRep_Tool::Surface(face);
  if (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)) s = t->BasisSurface();
  return s;
}

// Samples of one boundary of a closed surface: P0, Pq, Ph, P3q, P1 along the running parameter.
using Boundary = std::array<gp_Pnt, 5>;

// Circle through three points; none when they are aligned.
std::optional<Circle3> Circumcircle(const gp_Pnt& A, const gp_Pnt& B, const gp_Pnt& C) {
  // Works with C as the origin. For C=(0,0), A=(2,0), B=(0,2) the cross product is 4 along Z, num
  // is (32,32), the divisor is 2*16=32, and the centre comes out at (1,1).
  gp_Vec a(C, A), b(C, B);
  gp_Vec axb = a.Crossed(b);
  if (axb.SquareMagnitude() < 1e-18) return std::nullopt;
  gp_Vec num = (b * a.SquareMagnitude() - a * b.SquareMagnitude()).Crossed(axb);
  gp_Pnt centre = C.Translated(num / (2 * axb.SquareMagnitude()));
  return Circle3{centre, 2 * centre.Distance(A)};
}

// A boundary that closes on itself: the circle through P0, Pq and Ph, on which P3q must lie.
// (Sampling by parameter does not reach the quarter points of a rational circle, so the
// quarter samples are tested against the circle rather than against each other.)
std::optional<Circle3> FullCircle(const Boundary& b) {
  std::optional<Circle3> c = Circumcircle(b[0], b[1], b[2]);
  if (!c || std::fabs(b[3].Distance(c->centre) - c->diameter / 2) > 0.01) return std::nullopt;
  return c;
}

// Reads the end-to-end chord as the diameter, so it accepts half circles only. Ends (-5,0) and
// (5,0) with middle (0,5) pass. A quarter arc of radius 5 has its chord middle at (2.5,2.5) and
// half chord 3.54, but its middle sample is only 1.46 away, so it gives none.
std::optional<Circle3> ChordCircle(const Boundary& b) {
  gp_Pnt c = Mid(b[0], b[4]);
  double dia = b[4].Distance(b[0]);
  for (int i : {1, 2, 3})
    if (std::fabs(b[i].Distance(c) - dia / 2) >= 0.1) return std::nullopt;
  return Circle3{c, dia};
}

// Circle through P0, Ph, P1 from the inscribed angle at Ph.
std::optional<Circle3> ThreePointCircle(const Boundary& b) {
  gp_Vec toEnd(b[2], b[4]), toStart(b[2], b[0]);
  if (toEnd.Magnitude() < gp::Resolution() || toStart.Magnitude() < gp::Resolution())
    return std::nullopt;
  double theta = toEnd.Angle(toStart);
  if (std::sin(theta) < 1e-12) return std::nullopt;
  // A chord equals 2R times the sine of the inscribed angle. A quarter arc of radius 5 has chord
  // 7.07 and an angle of 135 degrees at its middle, so R = 7.07 / (2 * 0.707) = 5.
  double R = b[4].Distance(b[0]) / (2 * std::sin(theta));
  gp_Vec toMid(b[2], Mid(b[0], b[4]));
  if (toMid.Magnitude() < gp::Resolution()) return std::nullopt;
  // From the middle of an arc the centre lies towards the chord's midpoint at distance R. This
  // holds only if Ph really is the middle, which the equal-distance test on the two ends then
  // checks.
  gp_Pnt c = b[2].Translated(R * toMid.Normalized());
  if (std::fabs(b[0].Distance(c) - b[4].Distance(c)) >= 0.1) return std::nullopt;
  return Circle3{c, 2 * R};
}

}  // namespace

// ---- Cylindrical face test

bool COCCGeom3D::IsCylindricalFace(TopoDS_Face face, CylinderEndsData& out) const {
  if (face.IsNull()) return false;
  return Guard(false, [&] {
    // Only B-spline surfaces are examined; a face on an analytic cylinder returns false here.
    auto bs = Handle(Geom_BSplineSurface)::DownCast(FaceSurface(face));
    if (bs.IsNull()) return false;
    double umin, umax, vmin, vmax;
    ShapeAnalysis::GetFaceUVBounds(face, umin, umax, vmin, vmax);
    const double umid = (umin + umax) / 2, vmid = (vmin + vmax) / 2;
    const double du = umax - umin, dv = vmax - vmin;
    auto S = [&](double u, double v) { return bs->Value(u, v); };

    if (!bs->IsUClosed() && !bs->IsVClosed()) {
      gp_Pnt A = S(umin, vmin), B = S(umin, vmid), C = S(umin, vmax), D = S(umax, vmin),
             F = S(umax, vmax), G = S(umid, vmin);
      // A, B and C run along v at umin, so uStraight means that this iso line is straight and the
      // arcs run along u. vStraight is the same test with the directions exchanged.
      const bool uStraight = AreVectorsParallel(gp_Vec(A, B), gp_Vec(B, C), 1e-6);
      const bool vStraight = AreVectorsParallel(gp_Vec(A, G), gp_Vec(G, D), 1e-6);
      CylinderEndsData r;
      if (uStraight && !vStraight) {
        Trace("Circ U");
        // The chord between the two arc ends is taken as the diameter and its midpoint as the
        // centre, which is exact for a half turn.
        r.centre1 = Mid(A, D);
        r.centre2 = Mid(C, F);
        r.radius1 = D.Distance(A) / 2;
        r.radius2 = F.Distance(C) / 2;
        Trace("\xC8 cilindrica 1");
      } else if (vStraight && !uStraight) {
        Trace("Circ V");
        r.centre1 = Mid(A, C);
        r.centre2 = Mid(D, F);
        r.radius1 = C.Distance(A) / 2;
        r.radius2 = F.Distance(D) / 2;
        Trace("\xC8 cilindrica 2");
      } else {
        Trace("Non \xE8 cilindrica");
        return false;
      }
      // Coincident centres give no axis.
      if (r.centre1.Distance(r.centre2) <= gp::Resolution()) return false;
      r.axis = gp_Dir(gp_Vec(r.centre1, r.centre2));
      out = r;
      return true;
    }

    // A surface closed in both directions is treated as closed in U.
    const bool closedU = bs->IsUClosed();
    // Boundary k (0 at the lower, 1 at the upper bound of the constant parameter).
    auto boundary = [&](int k) {
      Boundary b;
      // Steps of a quarter of the range, both bounds included, so b[0] and b[4] coincide when the
      // face covers the full turn.
      for (int i = 0; i < 5; ++i) {
        if (closedU)
          b[i] = S(umin + du * i / 4, k == 0 ? vmin : vmax);
        else
          b[i] = S(k == 0 ? umin : umax, vmin + dv * i / 4);
      }
      return b;
    };
    const Boundary b0 = boundary(0), b1 = boundary(1);
    std::optional<Circle3> c0, c1;
    // The first boundary alone decides how both are fitted: a gap under 0.1 between its ends means
    // a full turn, otherwise the half-circle fit is tried.
    if (b0[0].Distance(b0[4]) < 0.1) {
      c0 = FullCircle(b0);
      c1 = FullCircle(b1);
    } else {
      c0 = ChordCircle(b0);
      c1 = ChordCircle(b1);
      // The three-point fit is reserved for surfaces closed in V and runs only if both chord fits
      // failed. If just one failed, the face is rejected below.
      if (!closedU && !c0 && !c1) {
        c0 = ThreePointCircle(b0);
        c1 = ThreePointCircle(b1);
      }
    }
    if (!c0 || !c1) return false;
    // The larger circle becomes end 1, so the axis points from the larger to the smaller radius.
    // With equal diameters the lower boundary stays first.
    const Circle3& big = c1->diameter > c0->diameter ? *c1 : *c0;
    const Circle3& small = c1->diameter > c0->diameter ? *c0 : *c1;
    out.centre1 = big.centre;
    out.radius1 = big.diameter / 2;
    out.centre2 = small.centre;
    out.radius2 = small.diameter / 2;
    // Must come before the axis is built, because gp_Dir raises an exception on a zero vector.
    // Concentric circles, as on a flat ring, end here.
    if (RealLessOrEqual(4, out.centre1.Distance(out.centre2), 0)) return false;
    out.axis = gp_Dir(gp_Vec(out.centre1, out.centre2));
    return true;
  });
}

// ---- Curve plane normal and face iso curves

int COCCGeom3D::GetCurvePlaneNormal(const Handle(Geom_Curve)& curve, gp_Dir* normal, int count,
                                    const double* first, const double* last) const {
  // Result codes: 1 planar curve with the normal set, 0 straight, -1 chords in several planes with
  // the first normal set, -11 no plane but some chords of zero length. -100 stands for a null
  // curve or a failed call, -101 to -103 for too few distinct points.
  if (curve.IsNull()) return -100;
  return Guard(-100, [&] {
    double lo = first ? *first : curve->FirstParameter();
    double hi = last ? *last : curve->LastParameter();
    if (RealEqual(4, lo, hi)) hi = (lo + hi) / 2;
    if (count < 4) count = 4;
    const double step = (hi - lo) / count;
    const gp_Pnt P0 = curve->Value(lo);
    std::vector<gp_Pnt> kept;
    for (int i = 1; i <= count; ++i) {
      double t = lo + i * step;
      const gp_Pnt& prev = kept.empty() ? P0 : kept.back();
      // A sample that lands on the previous point is retried at earlier parameters. With lo=0 and
      // step 1, the first sample tries 1, 0.909 and so on down to 0.09, so it never passes back
      // over the interval's start.
      for (int tries = 0; tries <= 10; ++tries, t -= step / 11) {
        gp_Pnt p = curve->Value(t);
        if (p.Distance(prev) > 0.001) {
          kept.push_back(p);
          break;
        }
      }
    }
    size_t j = 0;
    while (j < kept.size() && kept[j].Distance(P0) <= 0.001) ++j;
    // A normal needs two chords, hence two points besides P0.
    if (j == kept.size()) return -101;
    if (j + 1 == kept.size()) return -102;
    gp_Vec chord(P0, kept[j]);
    if (RealEqual(4, chord.Magnitude(), 0)) return -103;
    gp_Dir prevDir(chord);
    SnapDirComponents(prevDir, 0);
    gp_Pnt prevPt = kept[j];
    gp_Dir reference(1, 0, 0);
    int planes = 0, parallel = 0, steps = 0;
    for (size_t w = j + 1; w < kept.size(); ++w) {
      ++steps;
      gp_Vec c(prevPt, kept[w]);
      if (RealEqual(4, c.Magnitude(), 0)) continue;
      gp_Dir d(c);
      SnapDirComponents(d, 0);
      if (d.IsParallel(prevDir, 0.001)) {
        ++parallel;
      } else {
        // Two successive chords that are not parallel span the curve's local plane, and the first
        // such normal becomes the reference. IsParallel also accepts opposite directions, so an
        // S-shaped curve within one plane still counts as one plane.
        gp_Dir n(prevDir.Crossed(d));
        if (planes == 0) {
          reference = n;
          planes = 1;
        } else if (!n.IsParallel(reference, 0.001)) {
          ++planes;
        }
      }
      prevPt = kept[w];
      prevDir = d;
    }
    if (planes >= 1) {
      if (normal) *normal = reference;
      return planes == 1 ? 1 : -1;
    }
    return parallel == steps ? 0 : -11;
  });
}

// Classifies the face by its four boundary iso curves. valid is true only when one pair is curved
// and planar and the other straight, or when all four are straight.
bool COCCGeom3D::AnalyzeFaceIsoCurves(ShapeDirTriple& data, const TopoDS_Face& face) const {
  data.valid = data.parallelPlanes = data.allStraight = data.skewPlanes = false;
  data.vIsosPlanar = data.uIsosPlanar = false;
  if (face.IsNull()) return false;
  return Guard(false, [&] {
    Handle(Geom_Surface) s = FaceSurface(face);
    if (s.IsNull()) return false;
    double umin, umax, vmin, vmax;
    ShapeAnalysis::GetFaceUVBounds(face, umin, umax, vmin, vmax);
    Handle(ShapeAnalysis_Surface) sas = new ShapeAnalysis_Surface(s);
    const char* names[4] = {"v1", "v2", "u1", "u2"};
    const double params[4] = {vmin, vmax, umin, umax};
    const gp_Pnt c00 = s->Value(umin, vmin), c10 = s->Value(umax, vmin), c01 = s->Value(umin, vmax),
                 c11 = s->Value(umax, vmax);
    // The corner pairs follow the order of names: the v isos run from umin to umax, the u isos
    // from vmin to vmax. The arc-length call below relies on this match.
    const gp_Pnt ends[4][2] = {{c00, c10}, {c01, c11}, {c00, c01}, {c10, c11}};
    for (int k = 0; k < 4; ++k) {
      ShapeDirEntry& e = data.entries[k];
      std::memset(e.name, 0, sizeof e.name);
      std::strcpy(e.name, names[k]);
      e.parameter = params[k];
      e.curve = k < 2 ? sas->VIso(params[k]) : sas->UIso(params[k]);
      // GetCurvePlaneNormal leaves the normal alone for a straight curve, so a default is set to
      // keep a reused entry from showing an old one.
      e.normal = gp_Dir(1, 0, 0);
      e.planeCode = GetCurvePlaneNormal(e.curve, &e.normal, 4, nullptr, nullptr);
      const double t1 = k < 2 ? umin : vmin, t2 = k < 2 ? umax : vmax;
      e.length = GetArcLengthBetweenPoints(e.curve, &t1, ends[k][0], ends[k][1], &t2);
    }
    const int v1 = data.entries[0].planeCode, v2 = data.entries[1].planeCode;
    const int u1 = data.entries[2].planeCode, u2 = data.entries[3].planeCode;
    data.valid = true;
    auto planes = [&](int a, int b) {
      if (data.entries[a].normal.IsParallel(data.entries[b].normal, 0.001))
        data.parallelPlanes = true;
      else
        data.skewPlanes = true;
    };
    // This is a cylinder-like face whose arcs run along u. Parallel arc planes set parallelPlanes,
    // while a face cut obliquely at one end sets skewPlanes.
    if (v1 >= 1 && v2 >= 1 && u1 == 0 && u2 == 0) {
      data.vIsosPlanar = true;
      planes(0, 1);
    } else if (v1 == 0 && v2 == 0 && u1 >= 1 && u2 >= 1) {
      data.uIsosPlanar = true;
      planes(2, 3);
    } else if (v1 == 0 && v2 == 0 && u1 == 0 && u2 == 0) {
      data.allStraight = true;
    } else {
      data.valid = false;
    }
    return data.valid;
  });
}

// Returns degrees, or 0 when no angle can be derived. The radius is used only for surfaces that
// are not periodic.
double COCCGeom3D::GetFaceSweepAngle(const TopoDS_Face& face, double radius) const {
  if (face.IsNull() || RealLessOrEqual(4, radius, 0)) return 0;
  return Guard(0.0, [&] {
    Handle(Geom_Surface) s = FaceSurface(face);
    if (s.IsNull()) return 0.0;
    double umin, umax, vmin, vmax;
    ShapeAnalysis::GetFaceUVBounds(face, umin, umax, vmin, vmax);
    // The parameter range is read as radians, so 0 to pi/2 gives 90 degrees.
    if (s->IsUPeriodic()) return std::fabs(umax - umin) * 180 / kPi;
    if (s->IsVPeriodic()) return std::fabs(vmax - vmin) * 180 / kPi;
    ShapeDirTriple data;
    if (!AnalyzeFaceIsoCurves(data, face) || !data.parallelPlanes) return 0.0;
    double l1, l2;
    if (data.vIsosPlanar) {
      l1 = data.entries[0].length;
      l2 = data.entries[1].length;
    } else if (data.uIsosPlanar) {
      l1 = data.entries[2].length;
      l2 = data.entries[3].length;
    } else {
      return 0.0;
    }
    const double circumference = 2 * kPi * radius;
    if (!RealGreater(4, l1, 0) || !RealGreater(4, l2, 0) || RealEqual(4, circumference, 0)) return 0.0;
    // The longer arc gives the angle as a share of the full circle: length 31.416 at radius 10 is
    // half of 62.832, so 180 degrees.
    const double longer = RealGreater(4, l1, l2) ? l1 : l2;
    return longer / circumference * 360;
  });
}
