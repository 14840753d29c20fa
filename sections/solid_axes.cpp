// Axes of a bar solid and the alignment of the piece on them.
#include "sections/solid_axes.h"

#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_PrincipalProps.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <ShapeAnalysis.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Quaternion.hxx>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "geom3d/geom3d_records.h"
#include "geom3d/occ_bound_box.h"
#include "geom3d/occ_geom3d.h"
#include "platform/numbers.h"
#include "platform/reals.h"
#include "sections/section_builder.h"

namespace sections {
namespace {

using platform::kPi;

long NowMs() {
  using namespace std::chrono;
  // A steady clock keeps differences right when the system time is changed; a single value says
  // nothing about the time of day.
  return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool Eq(int decimals, double a, double b) { return std::fabs(a - b) < std::pow(10.0, -decimals); }
double Round(double x, int decimals) {
  double f = std::pow(10.0, decimals);
  return std::round(x * f) / f;
}
double Deg(double rad) { return rad * 180.0 / kPi; }

// An angle between directions folded to at most 90 degrees, rounded to 7 decimals, in degrees.
double FoldedDegrees(const gp_Dir& a, const gp_Dir& b) {
  // Opposite directions count as one: 170 degrees folds to 10. The rounding is done in radians,
  // before the conversion.
  double angle = a.Angle(b);
  if (angle > kPi / 2 || Eq(4, angle, kPi / 2)) angle = kPi - angle;
  return Deg(Round(angle, 7));
}

bool Parallel(const gp_Dir& a, const gp_Dir& b, double tol) {
  // Opposite directions are parallel too, and the tolerance is in radians.
  double angle = a.Angle(b);
  return angle <= tol || kPi - angle <= tol;
}
bool Perpendicular(const gp_Dir& a, const gp_Dir& b, double tol) {
  return std::fabs(kPi / 2 - a.Angle(b)) <= tol;
}

gp_Dir Snapped(const gp_Dir& d) {
  gp_Vec v(d);
  COCCGeom3D::SnapXYZComponents(v, 4, 0);
  return v.Magnitude() > 0 ? gp_Dir(v) : d;
}

// The direction of `v` projected on the plane through the origin normal to `n`; `fallback`
// when the projection is too short.
gp_Dir ProjectedAxis(const gp_Dir& v, const gp_Dir& n, const gp_Dir& fallback) {
  // Removes the part of v along n: with n = (1, 0, 0), v = (0.6, 0.8, 0) leaves (0, 0.8, 0), which
  // becomes the direction (0, 1, 0).
  gp_Vec p = gp_Vec(v) - gp_Vec(n) * gp_Vec(v).Dot(gp_Vec(n));
  return p.Magnitude() > 0.001 ? gp_Dir(p) : fallback;
}

void Log(CProfileSectionBuilder& b, const std::string& text) {
  if (b.logFile) std::fputs(text.c_str(), b.logFile);
}

std::string Fixed(double v, int decimals) { return platform::FormatFixed(v, decimals); }

std::string XyzText(const char* label, double x, double y, double z, int decimals) {
  return std::string(label) + " X[ " + Fixed(x, decimals) + " ]  Y[ " + Fixed(y, decimals) +
         " ]  Z[ " + Fixed(z, decimals) + " ]";
}

// Mass properties, box, length estimate and extents; false for a solid without volume.
bool MassProperties(SolidAxesData& d, const TopoDS_Shape& solid, bool global) {
  // Clearing also empties the sample maps and flags and puts the state back to 0, so a solid
  // refused below does not keep the axes of the one before.
  d.Clear();
  GProp_GProps props;
  BRepGProp::VolumeProperties(solid, props, 0.001, Standard_False);
  d.volume = props.Mass();
  COCCBoundBox box(solid, true, false, false);
  d.boxMin = box.GetMinCorner();
  d.boxMax = box.GetMaxCorner();
  d.boxCentre = COCCGeom3D::PointAtRatio(d.boxMin, d.boxMax, 0.5);
  // The negated comparison refuses a NaN volume as well. The box fields are already filled at this
  // point.
  if (!(std::fabs(d.volume) > 1e-9)) return false;
  d.massProperties = props;
  d.centreOfMass = props.CentreOfMass();
  d.inertia = props.MatrixOfInertia();
  props.StaticMoments(d.staticMoments[0], d.staticMoments[1], d.staticMoments[2]);
  GProp_PrincipalProps pp = props.PrincipalProperties();
  // Ordered by moment, so that the choice does not depend on how the solver happens to order
  // them: the bar axis, of the smallest moment, comes third; the first is the one of the middle
  // moment, across the wider side of the section.
  std::array<std::pair<double, gp_Vec>, 3> axes;
  pp.Moments(axes[0].first, axes[1].first, axes[2].first);
  axes[0].second = pp.FirstAxisOfInertia();
  axes[1].second = pp.SecondAxisOfInertia();
  axes[2].second = pp.ThirdAxisOfInertia();
  // Moments 5, 9, 1 are sorted to 9, 5, 1 and then swapped to 5, 9, 1; each axis travels with its
  // moment in the pair.
  std::stable_sort(axes.begin(), axes.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::swap(axes[0], axes[1]);
  for (int i = 0; i < 3; ++i) {
    d.principalMoments[i] = axes[i].first;
    gp_Vec v = axes[i].second;
    COCCGeom3D::SnapXYZComponents(v, 4, 0);
    // gp_Dir cannot be built from a zero vector, so axis i would fall back to the global axis of
    // the same index.
    d.inertiaAxis[i] = v.Magnitude() > 0 ? gp_Dir(v) : gp_Dir(i == 0, i == 1, i == 2);
  }
  d.centreOffset = gp_Vec(d.centreOfMass, d.boxCentre);
  const double I1 = d.principalMoments[0], I2 = d.principalMoments[1], I3 = d.principalMoments[2];
  const double V = d.volume;
  // For a solid box of 6000 x 200 x 100, I1 is V * (6000 squared + 100 squared) / 12, so x is
  // about 6000.8, the length plus a small share of the section.
  double x = std::sqrt(std::fabs(12 * I1 / V));
  double size = box.GetSizeX();
  // With global axes the X size of the box replaces the estimate once both exceed 1; otherwise it
  // does so only when it is more than three times as large.
  if (global ? (x > 1 && size > 1) : (x > 0 && size > 0 && size / x > 3)) x = size;
  d.approximateLength = x;
  // Each sum below leaves one side of a solid box. For 6000 x 200 x 100, I1 + I2 - I3 is V * 6000
  // squared / 6, so extentThird is 6000; extentFirst is 200 and extentSecond 100.
  const double k = 6 / V;
  d.extentThird = std::sqrt(std::fabs(k * (I1 + I2 - I3)));
  d.extentFirst = std::sqrt(std::fabs(k * (I2 - I1 + I3)));
  d.extentSecond = std::sqrt(std::fabs(k * (I1 - I2 + I3)));
  if (!global) {
    // The flag ends as 1 when no dimension exceeds three times the smallest, as 0 when one does,
    // and as -1 when one is zero, which also keeps the division below away from a zero divisor.
    // 6000.8, 200 and 100 give a ratio of 60 and so 0.
    const double v[3] = {d.approximateLength, d.extentFirst, d.extentSecond};
    int smallest = 0;
    d.quasiCube = 1;
    for (int i = 0; i < 3; ++i) {
      if (Eq(4, v[i], 0)) {
        d.quasiCube = -1;
        break;
      }
      if (v[i] < v[smallest]) smallest = i;
    }
    if (d.quasiCube == 1)
      for (int i = 0; i < 3; ++i)
        if (v[i] / v[smallest] > 3) d.quasiCube = 0;
  }
  return true;
}

// 1 when the three axes are square to each other, after one repair of a parallel pair.
int MakePerpendicular(gp_Dir& x, gp_Dir& y, gp_Dir& z) {
  auto square = [&] {
    return Eq(4, Deg(y.Angle(z)), 90) && Eq(4, Deg(x.Angle(y)), 90) && Eq(4, Deg(x.Angle(z)), 90);
  };
  if (square()) return 1;
  gp_Dir d;
  // One axis of a parallel pair is replaced by its cross product with the third, which is square
  // to both. Only one pair is repaired, and a frame that is skew without a parallel pair stays as
  // it is and gives 0.
  if (Parallel(z, y, 0.001)) {
    if (COCCGeom3D::MakeDir(gp_Vec(z).Crossed(gp_Vec(x)), d)) z = d;
  } else if (Parallel(x, y, 0.001)) {
    if (COCCGeom3D::MakeDir(gp_Vec(x).Crossed(gp_Vec(z)), d)) y = d;
  } else if (Parallel(x, z, 0.001)) {
    if (COCCGeom3D::MakeDir(gp_Vec(z).Crossed(gp_Vec(y)), d)) z = d;
  }
  return square() ? 1 : 0;
}

// The plane of a face: its own, or one that the face proves to be.
bool FacePlane(COCCGeom3D& tk, const TopoDS_Face& face, gp_Pln& plane, bool& truePlane) {
  Handle(Geom_Surface) s = tk.GetBasisSurface(face);
  if (s.IsNull()) return false;
  if (auto p = Handle(Geom_Plane)::DownCast(s); !p.IsNull()) {
    plane = p->Pln();
    truePlane = true;
    return true;
  }
  // Surfaces of these kinds can be flat without being a Geom_Plane, so the face is analysed; any
  // other kind, such as a cylinder, is refused.
  if (s->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) || s->IsKind(STANDARD_TYPE(Geom_BezierSurface)) ||
      s->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)) ||
      s->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion)) || s->IsKind(STANDARD_TYPE(Geom_OffsetSurface))) {
    FaceAxisInfo info;
    if (tk.AnalyzeFaceShape(face, info, false, 0.001) == 1) {
      plane = gp_Pln(info.centre, info.normalDir);
      truePlane = false;
      return true;
    }
  }
  return false;
}

void LogAxes(CProfileSectionBuilder& b, const SolidAxesData& d) {
  if (!b.logFile) return;
  Log(b, "\n\nDATI INERZIALI DEL SOLIDO\n\n-------------------------\n");
  Log(b, "\nVOLUME ........................ V[ " + Fixed(d.volume, 3) + " ]");
  Log(b, "\nPROFONDITA' APPROX. (ASTA) ...  x[ " + Fixed(d.approximateLength, 3) + " ]");
  Log(b, "\nQUASI CUBO ....................  [ " + std::to_string(d.quasiCube) + " ]\n");
  Log(b, "\n" + XyzText("CENTRO DI MASSA ..............", d.centreOfMass.X(), d.centreOfMass.Y(),
                        d.centreOfMass.Z(), 3));
  Log(b, "\n" + XyzText("MIN BOUNDING BOX .............", d.boxMin.X(), d.boxMin.Y(), d.boxMin.Z(), 3));
  Log(b, "\n" + XyzText("MAX BOUNDING BOX .............", d.boxMax.X(), d.boxMax.Y(), d.boxMax.Z(), 3) + "\n");
  const char* names[3] = {"\nVMIN-3 ( ASSE  X ) ..........", "\nVMIN-1 ( ASSE -Y ) ..........",
                          "\nVMIN-2 ( ASSE  Z ) .........."};
  const gp_Dir* axes[3] = {&d.foundX, &d.foundY, &d.foundZ};
  const int corrected[3] = {d.xCorrected, d.yCorrected, d.zCorrected};
  const char* marks[3] = {"    *** ASSE X CORRETTO AUTOMATICAMENTE!", "    *** ASSE Y CORRETTO AUTOMATICAMENTE!",
                          "    *** ASSE Z CORRETTO AUTOMATICAMENTE!"};
  for (int i = 0; i < 3; ++i)
    Log(b, XyzText(names[i], axes[i]->X(), axes[i]->Y(), axes[i]->Z(), 9) + " " +
               (corrected[i] ? marks[i] : ""));
  Log(b, "\n");
}

}  // namespace

// ---- Sample maps

void AxisSampleMap::AddSample(int, double key, double amount, const gp_Dir& direction) {
  // With three decimals an angle of 0.0004 joins group 0 and one of 0.0006 opens group 0.001.
  // Adding 0.0 turns a negative zero into a plain one.
  Entry& e = groups[Round(key, decimals) + 0.0];
  if (e.items == 0) {
    e.x = direction.X();
    e.y = direction.Y();
    e.z = direction.Z();
  } else if (gp_Vec(e.x, e.y, e.z).Dot(gp_Vec(direction)) < 0) {
    // A sample more than 90 degrees off the first one still adds its amount; the stored direction
    // stays that of the first.
    ++e.directionChanges;
  }
  e.amount += amount;
  ++e.items;
}

int AxisSampleMap::FindBest(bool bounded, double limit, const gp_Dir& fallback, gp_Dir& best,
                            double* bestKey, double* bestAmount) const {
  const Entry* found = nullptr;
  double key = 0;
  for (const auto& [k, e] : groups) {
    if (bounded && std::fabs(k) > limit + 1e-9) continue;
    // Groups come by rising key and a later one must win by a clear margin, which is what keeps
    // the smaller key among equal amounts.
    if (!found || (e.amount > found->amount && !Eq(decimals, e.amount, found->amount))) {
      found = &e;
      key = k;
    }
  }
  if (!found || gp_Vec(found->x, found->y, found->z).Magnitude() == 0) {
    best = fallback;
    return 0;
  }
  best = gp_Dir(found->x, found->y, found->z);
  if (bestKey) *bestKey = key;
  if (bestAmount) *bestAmount = found->amount;
  return 1;
}

std::vector<std::string> AxisSampleMap::ListSamples() const {
  std::vector<std::string> lines;
  long i = 0;
  for (const auto& [k, e] : groups) {
    char head[16];
    std::snprintf(head, sizeof head, "%5ld)", ++i);
    lines.push_back(std::string(head) + "  at[ " + Fixed(k, 7) + " ]  amount[ " + Fixed(e.amount, 3) +
                    " ] of items[ " + std::to_string(e.items) + " ]   for x-y-z[ " + Fixed(e.x, 7) + " ][ " +
                    Fixed(e.y, 7) + " ][ " + Fixed(e.z, 7) + " ]   DIR_CHANGES[ " +
                    std::to_string(e.directionChanges) + " ]");
  }
  return lines;
}

// ---- Axes

int FindGlobalSolidAxes(CProfileSectionBuilder& b, const TopoDS_Shape& solid) {
  SolidAxesData& d = b.axes;
  if (!MassProperties(d, solid, true)) return 0;
  gp_Dir x(1, 0, 0), y(0, -1, 0), z(0, 0, 1);
  // This frame is already square, so the value is 1. Y is X cross Z, which is -Y here.
  d.axesPerpendicular = MakePerpendicular(x, y, z);
  d.foundX = d.finalX = x;
  d.foundY = d.finalY = y;
  d.foundZ = d.finalZ = z;
  d.state = 1;
  return 1;
}

// Lets the geometry vote: straight edges, weighted by length, choose X, then planar faces,
// weighted by area, choose Y and Z near the inertia axes projected square to X. Axes without a
// vote are filled in from the others or from the inertia axes, with the corrected flags set for
// most such cases. The state becomes 1 even when the result is 0 for axes that are not square, so
// callers must look at the state to know whether axes exist.
int FindSolidAxes(CProfileSectionBuilder& b, const TopoDS_Shape& solid, int* elapsedMs) {
  const long t0 = NowMs();
  SolidAxesData& d = b.axes;
  COCCGeom3D& tk = b.Toolkit();
  if (elapsedMs) *elapsedMs = 0;
  if (solid.IsNull() || !MassProperties(d, solid, false)) {
    Log(b, "\n\nSOLIDO SENZA VOLUME: NESSUN ASSE\n");
    return 0;
  }
  const int q = d.quasiCube;
  const gp_Dir A1 = d.inertiaAxis[0], A2 = d.inertiaAxis[1], A3 = d.inertiaAxis[2];

  // Straight edges, grouped by their angle to the third axis.
  for (TopExp_Explorer ex(solid, TopAbs_EDGE); ex.More(); ex.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
    if (edge.IsNull()) continue;
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
    if (c.IsNull() || Eq(4, f, l)) continue;
    unsigned char kind = 1;
    if (Handle(Geom_Line)::DownCast(c).IsNull()) {
      if (Handle(Geom_BSplineCurve)::DownCast(c).IsNull()) continue;
      CurveArcResult r;
      gp_Dir ref(1, 0, 0);
      // A spline edge takes part only if the toolkit returns a replacement curve, whose range then
      // stands in for the edge's own.
      if (tk.GetBSplineArc(c, ref, r, &f, &l, false, true, 0.001) != 1 || r.curve.IsNull()) continue;
      c = r.curve;
      f = r.first;
      l = r.last;
      kind = 11;
    }
    EdgeRangeItem item;
    item.kind = kind;
    item.edge = edge;
    item.first = f;
    item.last = l;
    // The record is made before the length test, so an edge whose ends meet is listed in the
    // builder but has no vote.
    b.lineRecords.push_back(item);
    gp_Pnt P = c->Value(f), Q = c->Value(l);
    double length = P.Distance(Q);
    if (Eq(4, length, 0)) continue;
    gp_Dir D(gp_Vec(P, Q));
    double alpha = FoldedDegrees(D, A3);
    if (!Eq(4, alpha, 0)) {
      // The sign tells which inertia axis the edge leans to: one running along A2 has b1 = 90 and
      // b2 = 0 and gets -90, one running along A1 gets +90.
      double b1 = Deg(Round(D.Angle(A1), 7)), b2 = Deg(Round(D.Angle(A2), 7));
      if (b2 < b1 && !Eq(4, b1, b2)) alpha = -alpha;
    }
    // The explorer meets an edge once for every face that uses it. In a 6000 x 200 x 100 box the
    // four long edges thus add 8 * 6000 = 48000 to group 0, against 1600 for the 200 edges.
    d.edgeGroups.AddSample(q, alpha, length, D);
  }
  gp_Dir X, Y, Z;
  int bX = d.edgeGroups.FindBest(false, 13, A3, X);

  gp_Dir B1 = A1, B2 = A2;
  // In a near-cube X may fall on A1 or A2, and that axis would vanish when projected square to X.
  // It is replaced first by the cross product of X with the other one.
  if (q >= 1) {
    if (Parallel(A1, X, 0.01))
      B1 = gp_Dir(gp_Vec(X).Crossed(gp_Vec(B2)));
    else if (Parallel(A2, X, 0.01))
      B2 = gp_Dir(gp_Vec(X).Crossed(gp_Vec(B1)));
  }
  const gp_Dir pY = ProjectedAxis(B1, X, B1), pZ = ProjectedAxis(B2, X, B2);

  // Planar faces, grouped by the angle of their normal to the projected axes.
  double largestArea = -1.0;
  TopoDS_Face largest;
  for (TopExp_Explorer ex(solid, TopAbs_FACE); ex.More(); ex.Next()) {
    const TopoDS_Face& face = TopoDS::Face(ex.Current());
    gp_Pln plane;
    bool truePlane = false;
    if (!FacePlane(tk, face, plane, truePlane)) continue;
    (truePlane ? d.planeFaceCount : d.otherPlaneFaceCount)++;
    double area = tk.GetArea(face);
    // Starting from -1 lets the first planar face in whatever its area; among equal areas the last
    // one stays.
    if (area >= largestArea) {
      largestArea = area;
      largest = face;
    }
    const gp_Dir N = plane.Axis().Direction();
    double gY = FoldedDegrees(pY, N), gZ = FoldedDegrees(pZ, N);
    d.yFaceGroups.AddSample(q, gY, area, N);
    d.zFaceGroups.AddSample(q, gZ, area, N);
    // Faces square to X are the sides of the bar. They are collected a second time on their own so
    // that end cuts and slanted faces cannot outvote them.
    if (Eq(4, Deg(N.Angle(X)), 90)) {
      d.y90FaceGroups.AddSample(q, gY, area, N);
      d.z90FaceGroups.AddSample(q, gZ, area, N);
    }
  }
  gp_Dir y90, z90;
  // The 45 degree limit leaves each axis only the faces nearer to it. In the 6000 x 200 x 100 box
  // Y takes the two 6000 x 100 faces, 1200000 in total; the larger 6000 x 200 pair lies at 90 and
  // is passed over.
  int bY90 = d.y90FaceGroups.FindBest(true, 45, B1, y90);
  int bZ90 = d.z90FaceGroups.FindBest(true, 45, B2, z90);
  int bY = d.yFaceGroups.FindBest(true, 45, B1, Y);
  // A vote among the side faces overrides the one among all planar faces.
  if (bY90) Y = y90;
  int bZ = d.zFaceGroups.FindBest(true, 45, B2, Z);
  if (bZ90) Z = z90;
  bY = bY || bY90;
  bZ = bZ || bZ90;

  bool chosen = false;
  // A near-cube without any straight edge to vote takes its frame from its largest flat face: the
  // normal becomes Z and a diagonal in the face becomes X, so the two are square by construction.
  if (!bX && q == 1 && !largest.IsNull()) {
    Handle(Geom_Plane) p = Handle(Geom_Plane)::DownCast(tk.GetBasisSurface(largest));
    if (!p.IsNull()) {
      double u0, u1, v0, v1;
      ShapeAnalysis::GetFaceUVBounds(largest, u0, u1, v0, v1);
      gp_Pnt P1 = p->Value(u0 + 0.7 * (u1 - u0), v0 + 0.3 * (v1 - v0));
      gp_Pnt P2 = p->Value(u0 + 0.3 * (u1 - u0), v0 + 0.7 * (v1 - v0));
      // Points that coincide give no direction for X; the choice then passes to the cases below.
      if (P1.Distance(P2) > 0.001) {
        Z = p->Pln().Axis().Direction();
        X = gp_Dir(gp_Vec(P1, P2));
        Y = gp_Dir(gp_Vec(X).Crossed(gp_Vec(Z)));
        d.xCorrected = d.yCorrected = d.zCorrected = 1;
        chosen = true;
      }
    }
  }
  // With no vote at all the inertia axes serve directly, the bar axis being the third.
  if (!chosen && !bX && !bY && !bZ) {
    X = A3, Y = A1, Z = A2;
    d.xCorrected = d.yCorrected = d.zCorrected = 1;
    chosen = true;
  }
  if (!chosen && !(bX && bY && bZ)) {
    // One usable face vote is enough: the missing axis is the cross product of X and the one
    // found. A vote parallel to X cannot be used, since that product would be zero.
    bool yPath = bY && !bZ && !Parallel(Y, X, 0.001);
    bool zPath = !bY && bZ && !Parallel(Z, X, 0.001);
    if (yPath) {
      // A Y that leans along X is exchanged for its projected inertia axis before Z is built from
      // it.
      if (!Perpendicular(Y, X, 0.001)) Y = pY, d.yCorrected = 1;
      Z = gp_Dir(gp_Vec(X).Crossed(gp_Vec(Y)));
      d.zCorrected = 1;
    } else if (zPath) {
      if (!Perpendicular(Z, X, 0.001)) Z = pZ, d.zCorrected = 1;
      Y = gp_Dir(gp_Vec(X).Crossed(gp_Vec(Z)));
      d.yCorrected = 1;
    } else {
      // Both cross axes come from the projections when no single vote can be used, and also when
      // both were found but X had no edge vote.
      Y = pY;
      Z = pZ;
      d.yCorrected = d.zCorrected = 1;
    }
  }
  // This runs after every choice above; an axis it replaces is not marked in the corrected flags.
  d.axesPerpendicular = MakePerpendicular(X, Y, Z);
  d.foundX = d.finalX = X;
  d.foundY = d.finalY = Y;
  d.foundZ = d.finalZ = Z;
  d.state = 1;
  LogAxes(b, d);
  if (elapsedMs) *elapsedMs = static_cast<int>(NowMs() - t0);
  return d.axesPerpendicular;
}

int GetSolidCentres(CProfileSectionBuilder& b, gp_Pnt& centreOfMass, gp_Pnt& boxCentre) {
  // The centres are those of the last search and stay in the solid's original position, because
  // AlignPiece turns only the axes. The result is 1 even when no axes were found.
  centreOfMass = b.axes.centreOfMass;
  boxCentre = b.axes.boxCentre;
  return 1;
}

int AlignPiece(gp_Trsf& trsf, std::vector<int>* alongAxes, CProfileSectionBuilder& b,
               const TopoDS_Shape& solid, int rotate) {
  // The solid itself is not moved: the rotation goes to the caller in trsf, and only the builder's
  // final axes are turned with it. Without rotate, trsf keeps what the caller put in and X may
  // still change its sign.
  const long t0 = NowMs();
  Log(b, "\n\n" + std::string(78, '=') + "\n\nALLINEAMENTO PEZZO\n\n------------------\n\n");
  int axesMs = 0;
  FindSolidAxes(b, solid, &axesMs);
  SolidAxesData& d = b.axes;
  // Both are asked for before the final axes are overwritten below, so they describe the piece as
  // it came.
  const int alongY = b.FindAxisAlongY(), alongZ = b.FindAxisAlongZ();
  int result = 0;
  if (d.state >= 1) {
    gp_Dir X = d.finalX, Y = d.finalY, Z = d.finalZ;
    // With X on the positive side the turn to +X is at most 90 degrees, never an ambiguous half
    // turn.
    if (X.X() < 0) {
      X.Reverse();
      d.xReversed = 1;
      d.finalX = X;
    }
    if (rotate) {
      int rotations = 0;
      auto turn = [&](const gp_Dir& from, const gp_Dir& to) {
        gp_Quaternion qn;
        qn.SetRotation(gp_Vec(from), gp_Vec(to));
        gp_Trsf r;
        r.SetRotation(qn);
        // The first turn replaces the caller's value; later ones are multiplied from the left, so
        // they act after those before. All three axes follow each turn, since the next one starts
        // from their new positions.
        trsf = rotations == 0 ? r : r * trsf;
        X.Transform(r);
        Y.Transform(r);
        Z.Transform(r);
        ++rotations;
      };
      turn(X, gp_Dir(1, 0, 0));
      d.xRotated = 1;
      // A Z pointing down is reversed as an axis: (0, 0, -1) becomes (0, 0, 1), and the piece is
      // spared a half turn.
      if (Deg(Z.Angle(gp_Dir(0, 0, 1))) > 90 + 1e-4 ||
          (std::fabs(Z.Z()) < std::fabs(Z.Y()) && !Eq(4, std::fabs(Z.Z()), std::fabs(Z.Y())))) {
        Z.Reverse();
        d.zReversed = 1;
      }
      auto equals = [](const gp_Dir& a, double x, double y, double z) {
        return Eq(4, a.X(), x) && Eq(4, a.Y(), y) && Eq(4, a.Z(), z);
      };
      if (!equals(Z, 0, 0, 1)) {
        turn(Z, gp_Dir(0, 0, 1));
        d.zRotated = 1;
      }
      // Y may stay at -Y, its side in the default frame. Any other Y is turned to +Y, which moves
      // nothing if it is there already.
      if (!equals(Y, 0, -1, 0)) {
        turn(Y, gp_Dir(0, 1, 0));
        d.yRotated = 1;
      }
      gp_Vec axis;
      double angle = 0;
      trsf.GetRotation().GetVectorAndAngle(axis, angle);
      // The floor drops turns under a hundredth of a degree: 0.004 gives 0.4 and so 0, while 0.02
      // gives 2 and the result 1.
      result = std::floor(100 * std::fabs(Deg(angle))) != 0 ? 1 : 0;
    }
    d.finalX = X;
    d.finalY = Y;
    d.finalZ = Z;
    ++d.state;
  }
  if (alongAxes) *alongAxes = {0, alongY, alongZ};
  Log(b, "\n\n" + FormatSectionElapsedTime(t0, NowMs(), "TIME ELAPSED (ALIGN PIECE)") + "  ( = " +
             std::to_string(NowMs() - t0 - axesMs) + " (POS) + " + std::to_string(axesMs) +
             " (FindAxes) )\n\n");
  b.CloseLog();
  return result;
}

std::string FormatSectionElapsedTime(long startMs, long endMs, const std::string& label, long* elapsed) {
  // The text uses the absolute difference, while elapsed keeps the sign. For 3725004 ms S is 3725,
  // r 4, M 62 and H 1, printed as 1 h, 2 m, 5 s, 4 ms.
  const long d = std::labs(endMs - startMs);
  if (elapsed) *elapsed = endMs - startMs;
  std::string text = "[" + label + "]  " + std::to_string(d) + " ms";
  const long S = d / 1000, r = d % 1000, M = S / 60, H = M / 60;
  if (H > 0)
    text += " = " + std::to_string(H) + " h, " + std::to_string(M - 60 * H) + " m, " +
            std::to_string(S - 60 * M) + " s, " + std::to_string(r) + " ms";
  else if (M > 0)
    text += " = " + std::to_string(M) + " m, " + std::to_string(S - 60 * M) + " s, " + std::to_string(r) + " ms";
  else if (S > 0)
    text += " = " + std::to_string(S) + " s, " + std::to_string(r) + " ms";
  return text;
}

}  // namespace sections
