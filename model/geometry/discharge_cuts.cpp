/*
 * Finds machinings of a bar that another machining makes needless, marks them in dischargeMark and
 * removes the marked ones. ProcessCut first looks for a duplicate on the same axis, through
 * PairPreconditions and the opposite and same-direction tests; failing that, it looks for
 * drillings at the points BuildDischargeShape derives from a cut. Geometry is compared in a view
 * frame with the height on Z. Without a bar, or a solid that yields a box, the tests find nothing.
 * The marks are the shared state: a marked machining enters no further pair, and
 * DeleteDischargedCuts uses the marks up at the end.
 */
#include "discharge_cuts.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "core/reals.h"
#include "core/runtime_data.h"
#include "geom3d/occ_geom3d.h"
#include "machining_solid.h"
#include "model/model_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ui_service.h"

namespace {

constexpr double kPi = 3.141592653589793;

bool Eq(int decimals, double a, double b) { return RealEqual(decimals, a, b); }

// Model height y becomes Z and model z becomes -Y. This is a pure rotation, so lengths and angles
// stay the same: (1, 2, 3) turns into (1, -3, 2).
gp_Pnt View(const Pnt3d& p) { return gp_Pnt(p.x, -p.z, p.y); }

double Param(const QCut& c, int i) {
  if (!c.Lav.params || i >= c.Lav.paramCount) return 0;
  return (*c.Lav.params)[i].value;
}

double AngleBetween(const gp_Vec& a, const gp_Vec& b) {
  // gp_Vec::Angle throws on a null vector; a right angle instead fails both the parallel and the
  // opposite test.
  if (a.Magnitude() < 1e-12 || b.Magnitude() < 1e-12) return kPi / 2;
  return a.Angle(b);
}

// 3 when the points coincide, 1 when the vector between them runs along the direction (the
// tolerance taken as an angle), 2 when the point lies within the tolerance of the line, else 0.
int ClassifyPointOnLine(const gp_Pnt& p, const gp_Pnt& linePoint, const gp_Dir& dir, double tol,
                        double coincidence) {
  gp_Vec v(linePoint, p);
  if (v.Magnitude() <= coincidence) return 3;
  double a = v.Angle(gp_Vec(dir));
  if (a <= tol || kPi - a <= tol) return 1;
  double dist = v.Crossed(gp_Vec(dir)).Magnitude();
  return dist <= tol ? 2 : 0;
}

// -1 for a segment whose ends coincide; 0 when C or D lies off the segment AB; otherwise 1 (2
// when C and D coincide), times 10 plus 1 or 2 when only C or only D is an end, times 10 when
// both are.
int IsPointOnSegment(const gp_Pnt& A, const gp_Pnt& B, const gp_Pnt& C, const gp_Pnt& D, double tol) {
  if (A.Distance(B) <= tol) return -1;
  const double ab = A.Distance(B);
  // Measured by the detour over the point, so the slack sideways is larger than tol: on a segment
  // of 10 with tol 0.1, a point 0.7 beside the middle still passes, as 2 * sqrt(25.49) is about
  // 10.098.
  auto inside = [&](const gp_Pnt& p) { return std::fabs(p.Distance(A) + p.Distance(B) - ab) <= tol; };
  if (!inside(C) || !inside(D)) return 0;
  int r = C.Distance(D) <= tol ? 2 : 1;
  bool cEnd = C.Distance(A) <= tol || C.Distance(B) <= tol;
  bool dEnd = D.Distance(A) <= tol || D.Distance(B) <= tol;
  // C on an end with D in between gives 11, C and D on opposite ends give 10, both on the same end
  // give 20.
  if (cEnd || dEnd) r = r * 10 + (cEnd && dEnd ? 0 : cEnd ? 1 : 2);
  return r;
}

// Turns a model direction into the view frame. Tiny components are zeroed so that nearly
// axis-parallel directions become exact. A vector without length clears ok and yields +Z, since a
// gp_Dir cannot be built from zero.
gp_Dir Snapped(const double d[3], bool& ok) {
  double v[3] = {d[0], -d[2], d[1]};
  for (double& c : v)
    if (Eq(4, c, 0)) c = 0;
  double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  ok = !Eq(3, n, 0);
  return ok ? gp_Dir(v[0], v[1], v[2]) : gp_Dir(0, 0, 1);
}

void AddToValue(Vector& v, double delta) { v.offset += delta; }

}  // namespace

DischargeSettings DischargeSettings::FromRuntimeData() {
  DischargeSettings s;
  if (!cpdata) return s;
  const auto& c = cpdata->CadImportSettings;
  s.maxDepth = c.MaxDepth;
  s.tolerance = c.DischargeCutsTol1 > 0 ? c.DischargeCutsTol1 : s.tolerance;
  s.autoHoleStartDepth = c.AutoHoleStartDepth;
  s.preferUpperSemisphere = c.PreferUpperSemisphere != 0;
  s.deleteOppositeCuts = c.DeleteBluOppositeCuts != 0;
  s.deleteExtraCuts = c.DeleteBluExtraCuts != 0;
  return s;
}

CDischargeCuts::CDischargeCuts(QBar* bar, const TopoDS_Shape& solid, DischargeSettings settings,
                               ToolKindOf toolKind, ShapesOf shapes)
    : bar_(bar), settings_(settings), toolKind_(std::move(toolKind)), shapes_(std::move(shapes)) {
  if (!bar_ || solid.IsNull()) return;
  Bnd_Box b;
  BRepBndLib::Add(solid, b);
  if (b.IsVoid()) return;
  b.Get(min_[0], min_[1], min_[2], max_[0], max_[1], max_[2]);
  centre_ = gp_Pnt((min_[0] + max_[0]) / 2, (min_[1] + max_[1]) / 2, (min_[2] + max_[2]) / 2);
  valid_ = true;
}

// Splits drillings by tool: kind 1 becomes 10 or 11 for tool kinds 2 and 4, so that these pair
// neither with plain drillings nor with each other. A null cut gives -101, and PairPreconditions
// refuses negative kinds.
int CDischargeCuts::ResolveCutMode(const QCut* cut) const {
  if (!cut) return -101;
  int kind = cut->Lav.kind;
  if (kind == 1 && toolKind_) {
    int t = toolKind_(*cut);
    if (t == 2) return 10;
    if (t == 4) return 11;
  }
  return kind;
}

CDischargeCuts::Axis CDischargeCuts::AxisOf(const QCut& c) const {
  Axis a;
  a.kind = ResolveCutMode(&c);
  a.point = View(*c.NewCurrentPnt3d());
  a.dir = Snapped(c.depthRepeat.start.dir, a.ok);
  a.depthStart = c.depthRepeat.start.EvaluateValue(0);
  a.depthEnd = c.depthRepeat.endV.EvaluateValue(0);
  if (a.kind == 0) a.point = gp_Pnt(c.Lav.bladeExtra[1], c.Lav.bladeExtra[2], c.Lav.bladeExtra[3]);
  return a;
}

// Tells whether two machinings are of one kind, agree in the sizes compared here and share an
// axis, whichever way each points; A and B receive the axes for the callers' own tests.
bool CDischargeCuts::PairPreconditions(const QCut& a, const QCut& b, Axis& A, Axis& B) const {
  if (!valid_ || a.dischargeMark || b.dischargeMark || &a == &b) return false;
  A = AxisOf(a);
  B = AxisOf(b);
  if (A.kind != B.kind || A.kind < 0) return false;
  auto same = [&](int i) { return Eq(2, Param(a, i), Param(b, i)); };
  if (A.kind == 1 && !same(0)) return false;
  if (A.kind == 2 && !(same(1) && same(2) && same(3))) return false;
  if (A.kind == 3 && !(same(1) && same(2))) return false;
  if (!A.ok || !B.ok) return false;
  double ang = AngleBetween(gp_Vec(A.dir), gp_Vec(B.dir));
  if (!(ang <= 0.001 || kPi - ang <= 0.001)) return false;
  if (A.kind == 0) {
    double ra = a.Lav.bladeExtra[0], rb = b.Lav.bladeExtra[0];
    if (Eq(1, ra, 0) || Eq(1, rb, 0) || !Eq(0, ra, rb)) return false;
  }
  if (!Eq(3, A.point.Distance(B.point), 0)) {
    double c = AngleBetween(gp_Vec(A.point, B.point), gp_Vec(A.dir));
    if (!(c <= 0.01 || kPi - c <= 0.01)) return false;
  }
  return true;
}

int CDischargeCuts::TestOppositePair(QCut& a, QCut& b) {
  Axis A, B;
  if (!PairPreconditions(a, b, A, B)) return 0;
  if (!(kPi - AngleBetween(gp_Vec(A.dir), gp_Vec(B.dir)) <= 0.001)) return 0;
  const double dist = A.point.Distance(B.point);
  // The two must meet inside the piece: with points 40 apart, depths 25 and 15 pass, 25 and 10 do
  // not.
  if (!RealGreaterOrEqual(4, std::fabs(A.depthEnd) + std::fabs(B.depthEnd), dist)) return 0;
  if (A.kind == 0 && dist > settings_.maxDepth) return 0;
  // The first rule that tells the two apart picks the one to mark: the drilling without a probe
  // number, the one not kept, with preferUpperSemisphere the one pointing down, or else the one
  // nearer the centre. Two kept ones both stay.
  QCut* mark = nullptr;
  if (A.kind == 1 && ((a.probeNumber != 0) != (b.probeNumber != 0))) {
    mark = a.probeNumber != 0 ? &b : &a;
  } else if ((a.dischargeKeep == 1) != (b.dischargeKeep == 1)) {
    mark = a.dischargeKeep == 1 ? &b : &a;
  } else if (a.dischargeKeep == 1 && b.dischargeKeep == 1) {
    return 0;
  } else if (!Eq(2, A.dir.Z(), 0) && !Eq(2, B.dir.Z(), 0) && settings_.preferUpperSemisphere) {
    mark = RealLess(2, A.dir.Z(), 0) ? &a : &b;
  } else {
    // R lies midway in X, so X weighs the same for both and the distance from the centre in Y and
    // Z decides; a tie marks a.
    gp_Pnt R((A.point.X() + B.point.X()) / 2, centre_.Y(), centre_.Z());
    mark = RealLessOrEqual(3, A.point.Distance(R), B.point.Distance(R)) ? &a : &b;
  }
  if (mark->dischargeMark) return 0;
  mark->dischargeMark = 1;
  return 1;
}

// Compares depth spans along the shared axis and returns 1 when a mark was newly set. When the
// spans overlap in part, a is marked and, with apply, b grows to cover both.
int CDischargeCuts::TestSameDirectionPair(QCut& a, QCut& b, bool apply) {
  Axis A, B;
  if (!PairPreconditions(a, b, A, B)) return 0;
  if (kPi - AngleBetween(gp_Vec(A.dir), gp_Vec(B.dir)) <= 0.001) return 0;
  auto markOne = [](QCut& c) {
    int was = c.dischargeMark;
    c.dischargeMark = 1;
    return was ? 0 : 1;
  };
  const gp_Vec da(A.dir), db(B.dir);
  const gp_Pnt as = A.point.Translated(da * A.depthStart), ae = A.point.Translated(da * A.depthEnd);
  const gp_Pnt bs = B.point.Translated(db * B.depthStart), be = B.point.Translated(db * B.depthEnd);
  const bool zeroA = Eq(3, as.Distance(ae), 0), zeroB = Eq(3, bs.Distance(be), 0);
  if (zeroA) {
    if (zeroB) {
      bool both = a.dischargeMark && b.dischargeMark;
      a.dischargeMark = b.dischargeMark = 1;
      return both ? 0 : 1;
    }
    return markOne(a);
  }
  if (zeroB) return markOne(b);
  if (A.kind == 1 && ((a.probeNumber != 0) != (b.probeNumber != 0)))
    return markOne(a.probeNumber != 0 ? b : a);

  // The spans run along n; the viewpoint lies 10 before the start that comes first along n.
  const gp_Vec n = -da;
  gp_Vec v(bs, as);
  if (v.Magnitude() > 1e-9) {
    double ang = v.Angle(n);
    if (ang > 0.01 && kPi - ang > 0.01) return 0;
  }
  const gp_Pnt from = v.Dot(n) > 0 ? bs : as;
  const gp_Pnt X = from.Translated(-n * 10);
  struct Label {
    int owner;  // 1 A, 2 B
    double dist;
  };
  // Distances from X order the four ends: A from 0 to 20 deep and B from 10 to 30 give A 10, B 20,
  // A 30, B 40.
  std::array<Label, 4> l{{{1, X.Distance(as)}, {1, X.Distance(ae)}, {2, X.Distance(bs)}, {2, X.Distance(be)}}};
  for (int pass = 0; pass < 3; ++pass)
    for (int i = 0; i + 1 < 4 - pass; ++i)
      if (RealGreaterOrEqual(4, l[i].dist, l[i + 1].dist) && !(Eq(4, l[i].dist, l[i + 1].dist) && l[i].owner == l[i + 1].owner))
        std::swap(l[i], l[i + 1]);
  // Equal neighbours of different machinings: each next to a label of its own machining.
  for (int i = 0; i + 1 < 4; ++i) {
    // Both starts at 10, with A ending at 30 and B at 50, come out as B, A, A, B, so that B is
    // seen to enclose A.
    if (!Eq(3, l[i].dist, l[i + 1].dist) || l[i].owner == l[i + 1].owner) continue;
    if (i + 1 == 3) {
      if (l[i].owner != l[i - 1].owner) std::swap(l[i], l[i + 1]);
    } else if (l[i + 1].owner != l[i + 2].owner) {
      std::swap(l[i], l[i + 1]);
    }
  }
  if (Eq(3, l[0].dist, l[1].dist) && Eq(3, l[2].dist, l[3].dist)) return markOne(a);
  if (l[0].owner != l[1].owner) {
    if (a.dischargeMark || b.dischargeMark) return 0;
    // The machining that owns both the first and the last label encloses the other, which is
    // marked.
    if (l[0].owner == l[3].owner) return markOne(l[0].owner == 2 ? a : b);
    if (apply) {
      if (l[0].owner == 2) {
        // The 10 of the viewpoint comes off again. With B from 0 to -30 and A ending 50 deep,
        // l[3].dist is 60, v2 is -50 and the end value changes by -20.
        double v2 = -std::fabs(std::fabs(l[3].dist - 10) - B.depthStart);
        AddToValue(b.depthRepeat.endV, v2 - B.depthEnd);
      } else {
        // Here b starts deeper than a: labels at 10 and 30 raise its start by 20, to where a
        // begins.
        AddToValue(b.depthRepeat.start, l[1].dist - l[0].dist);
      }
    }
    return markOne(a);
  }
  if (Eq(3, l[2].dist - l[1].dist, 0)) {
    if (apply) AddToValue(b.depthRepeat.start, l[1].dist - l[0].dist);
    return markOne(a);
  }
  return 0;
}

// Reduces a cut to points with a diameter each, the places where a drilling of that diameter falls
// within the cut. A kind not handled here returns as -100, at which MarkDischargesOfCut stops.
DischargeShape CDischargeCuts::BuildDischargeShape(const QCut& f) const {
  DischargeShape s;
  s.kind = ResolveCutMode(&f);
  s.groupLink = f.groupLink;
  s.probeNumber = f.probeNumber;
  const double p0 = Param(f, 0), p1 = Param(f, 1), p2 = Param(f, 2), p3 = Param(f, 3);
  s.p0 = p0;
  switch (s.kind) {
    case 0: break;
    case 1:
    case 10:
    case 11: s.s1 = s.s2 = s.s3 = p0; break;
    case 2: s.s1 = p3 * 2, s.s2 = p1, s.s3 = p2; break;
    case 3: s.s2 = p1, s.s1 = s.s3 = p2; break;
    case 4: s.s2 = p1, s.s3 = p2, s.s1 = p3; break;
    case 31: s.s3 = p1, s.s2 = p2, s.s1 = p3; break;
    default: s.kind = -100; return s;
  }
  const bool rotates = !(s.kind == 1 || s.kind == 10 || s.kind == 11);
  // For the shapes that are not round p0 is a turn in degrees; r stores it negated, and the
  // rotation of e1 negates it back.
  s.r = rotates ? -p0 * kPi / 180 : 0;
  const double ds = f.depthRepeat.start.EvaluateValue(0), de = f.depthRepeat.endV.EvaluateValue(0);
  s.D = std::fabs(de);
  s.L = std::fabs(ds - de);
  s.beta = f.beta;
  s.P = View(*f.NewCurrentPnt3d());
  bool ok;
  s.d = Snapped(f.depthRepeat.start.dir, ok);
  gp_Ax1 axis(s.P, s.d);
  gp_Vec e1(1, 0, 0);
  e1.Rotate(gp_Ax1(gp_Pnt(0, 0, 0), gp::DZ()), s.beta * kPi / 180);
  e1.Rotate(gp_Ax1(gp_Pnt(0, 0, 0), s.d), -s.r);
  if (e1.Magnitude() < 1e-12) e1 = gp_Vec(1, 0, 0);
  s.e1 = gp_Dir(e1);
  gp_Vec e2(s.e1);
  e2.Rotate(gp_Ax1(gp_Pnt(0, 0, 0), s.d), kPi / 2);
  s.e2 = gp_Dir(e2);
  auto add = [&](const gp_Pnt& p, double dia) {
    s.points.push_back(p);
    s.diameters.push_back(dia);
  };
  const gp_Vec E1(s.e1), E2(s.e2);
  switch (s.kind) {
    case 0: {
      const MachiningShapes* m = shapes_ ? shapes_(f) : nullptr;
      if (!m || m->cutShape.IsNull()) break;
      COCCGeom3D g;
      gp_Pln plane(s.P, s.d);
      for (TopExp_Explorer ex(m->cutShape, TopAbs_FACE); ex.More(); ex.Next()) {
        double radius = 0;
        gp_Pnt loc;
        gp_Dir dir;
        if (!g.GetFaceCylinder(TopoDS::Face(ex.Current()), &radius, &loc, &dir)) continue;
        double ang = gp_Vec(dir).Angle(gp_Vec(s.d));
        if (!(ang <= 0.01 || kPi - ang <= 0.01)) continue;
        // Slides the cylinder's location along the axis into the plane through P, as the location
        // may lie at any height.
        gp_Vec w(s.P, loc);
        add(loc.Translated(-gp_Vec(s.d) * w.Dot(gp_Vec(s.d))), 2 * radius);
      }
      break;
    }
    case 1:
    case 10:
    case 11: add(s.P, s.s1); break;
    case 2: {
      // Corner centres: 100 by 40 with corner radius 5 gives s1 = 10, a = 45, b = 15 and four
      // points of diameter 10.
      double a = std::max(s.s2, s.s3) / 2 - s.s1 / 2, b = std::min(s.s2, s.s3) / 2 - s.s1 / 2;
      for (int i : {1, -1})
        for (int j : {1, -1}) add(s.P.Translated(E1 * (i * a) + E2 * (j * b)), s.s1);
      break;
    }
    case 3:
      add(s.P.Translated(E1 * (s.s2 / 2 - s.s1 / 2)), s.s1);
      add(s.P.Translated(E1 * -(s.s2 / 2 - s.s1 / 2)), s.s1);
      break;
    case 4:
      add(s.P, s.s3);
      // With p1 = 50, p2 = 20 and p3 = 10 the small circle sits 35 from P, which makes the outline
      // 50 long over both circles.
      add(s.P.Translated(E1 * (s.s2 - s.s3 / 2 - s.s1 / 2)), s.s1);
      break;
    case 31: {
      add(s.P, 2 * s.s3);
      // Part of a ring with inner radius s3 and width s1: 10 and 4 put the end centres at radius
      // 12, and the two full circles have diameters 20 and 28.
      gp_Pnt q = s.P.Translated(E1 * (s.s1 / 2 + s.s3));
      add(q, s.s1);
      add(q.Rotated(axis, s.s2 * kPi / 180), s.s1);
      add(s.P, (s.s1 + s.s3) * 2);
      break;
    }
    default: break;
  }
  return s;
}

// The drilling must have mode 1, run parallel to the cut, match the diameter of a point and keep
// both its start and its tip within the cut's depth segment at that point.
bool CDischargeCuts::IsDrillAtDischargePoint(const QCut& drill, const DischargeShape& s) const {
  if (ResolveCutMode(&drill) != 1) return false;
  bool ok;
  const gp_Dir dd = Snapped(drill.depthRepeat.start.dir, ok);
  if (!ok) return false;
  double ang = gp_Vec(dd).Angle(gp_Vec(s.d));
  if (!(ang <= 0.001 || kPi - ang <= 0.001)) return false;
  const gp_Pnt p = View(*drill.NewCurrentPnt3d());
  const gp_Pnt tip = p.Translated(-gp_Vec(dd) * std::fabs(drill.depthRepeat.endV.EvaluateValue(0)));
  const double Lp = s.kind == 0 && s.groupLink > 0 && s.probeNumber > 0 ? settings_.autoHoleStartDepth : s.L;
  const double tol = settings_.tolerance;
  for (size_t i = 0; i < s.points.size(); ++i) {
    if (!Eq(2, s.diameters[i], Param(drill, 0))) continue;
    const gp_Pnt& Q = s.points[i];
    if (ClassifyPointOnLine(Q, p, dd, tol, tol) == 0) continue;
    const gp_Pnt A = Q.Translated(gp_Vec(s.d) * Lp), B = Q.Translated(-gp_Vec(s.d) * s.D);
    // A segment whose ends coincide holds no drilling: the feature has no depth there.
    if (IsPointOnSegment(A, B, p, tip, tol) > 0) return true;
  }
  return false;
}

int CDischargeCuts::MarkDischargesOfCut(const QCut& feature, QCut* onlyDrill) {
  if (!valid_ || !bar_) return 0;
  const DischargeShape s = BuildDischargeShape(feature);
  if (s.kind == -100) return 0;
  int marks = 0;
  auto check = [&](QCut* d) {
    if (d == &feature || d->muted || d->dischargeMark) return;
    if (IsDrillAtDischargePoint(*d, s)) d->dischargeMark = 1, ++marks;
  };
  if (onlyDrill) {
    check(onlyDrill);
    return marks;
  }
  for (QCut* d : bar_->cuts2) check(d);
  if (settings_.deleteExtraCuts)
    for (QCut* d : bar_->cuts) check(d);
  return marks;
}

bool CDischargeCuts::FindDuplicate(QCut* cut) {
  if (!cut || cut->dischargeMark || !valid_ || !bar_) return false;
  // The cut goes in as a, so a same-direction merge marks it and stretches the partner instead.
  auto pair = [&](QCut& m) { return TestOppositePair(*cut, m) || TestSameDirectionPair(*cut, m, true); };
  for (QCut* m : bar_->cuts2) {
    if (m == cut || m->dischargeMark) continue;
    if (pair(*m)) break;
  }
  for (QCut* m : bar_->cuts) {
    if (m == cut || m->muted || m->dischargeMark) continue;
    if (pair(*m)) {
      // When opposite machinings may not be deleted, one of the main list keeps its place: the
      // mark just set on it is taken back.
      if (!cut->dischargeMark && m->dischargeMark && !settings_.deleteOppositeCuts) m->dischargeMark = 0;
      break;
    }
  }
  return cut->dischargeMark != 0;
}

int CDischargeCuts::DrillDischargeOfAnyCut(QCut* drill) {
  for (auto* list : {&bar_->cuts2, &bar_->cuts})
    for (QCut* f : *list) {
      if (f == drill || f->muted) continue;
      if (MarkDischargesOfCut(*f, drill)) return 1;
    }
  return 0;
}

// Returns 1 when the cut itself ends up marked. Kind -100 asks for the mode to be resolved here.
// Past the duplicate search, kinds other than 1 return 0 even when they marked drillings.
int CDischargeCuts::ProcessCut(int kind, QCut* cut) {
  if (!cut || !bar_) return 0;
  if (kind == -100) kind = ResolveCutMode(cut);
  if (FindDuplicate(cut)) return 1;
  if (kind == 1) {
    DrillDischargeOfAnyCut(cut);
    return cut->dischargeMark ? 1 : 0;
  }
  MarkDischargesOfCut(*cut);
  return 0;
}

bool CDischargeCuts::MarkCustomCutDuplicate(QCut* cut) {
  if (!cut || cut->Lav.kind != 0) return false;
  return FindDuplicate(cut);
}

int CDischargeCuts::MarkCustomCutDischarges(QCut* cut) {
  if (!cut) return -1;
  if (cut->Lav.kind != 0) return -2;
  return MarkDischargesOfCut(*cut);
}

bool CDischargeCuts::EvaluateCut(const EvaluateRequest& rq, EvaluateAnswer& ans) {
  ans = EvaluateAnswer{};
  if (!rq.cut || !bar_ || !valid_) return false;
  // This is a trial run, but the tests set real marks. Those of both lists and of the requested
  // cut, which may be in neither, are saved here and put back at the end.
  std::vector<std::pair<QCut*, uint8_t>> saved;
  for (auto* list : {&bar_->cuts2, &bar_->cuts})
    for (QCut* c : *list) saved.emplace_back(c, c->dischargeMark);
  saved.emplace_back(rq.cut, rq.cut->dischargeMark);
  const bool mainSkips = rq.skipMarked && (settings_.deleteOppositeCuts || settings_.deleteExtraCuts);
  auto tryPartner = [&](QCut* m, bool second) {
    if (m == rq.cut) return false;
    const uint8_t before[2] = {rq.cut->dischargeMark, m->dischargeMark};
    auto decide = [&](int test) {
      ans.found = true;
      ans.test = test;
      ans.partnerInSecondList = second;
      ans.requestedIsMarked = rq.cut->dischargeMark && !before[0];
      ans.marked = ans.requestedIsMarked ? rq.cut : m;
      ans.other = ans.requestedIsMarked ? m : rq.cut;
      return true;
    };
    // With apply false no span is stretched, which putting back the marks would not undo.
    if (rq.sameDirection && TestSameDirectionPair(*rq.cut, *m, false)) return decide(1);
    if (rq.opposite && TestOppositePair(*rq.cut, *m)) return decide(0);
    return false;
  };
  bool done = false;
  for (QCut* m : bar_->cuts2) {
    if (rq.skipMarked && m->dischargeMark) continue;
    if ((done = tryPartner(m, true))) break;
  }
  if (!done)
    for (QCut* m : bar_->cuts) {
      if (mainSkips && m->dischargeMark) continue;
      if ((done = tryPartner(m, false))) break;
    }
  for (auto& [c, mark] : saved) c->dischargeMark = mark;
  return ans.found;
}

int CDischargeCuts::MarkSecondListDuplicates() {
  if (!bar_ || bar_->cuts.empty()) return -1;
  if (!valid_) return 0;
  int n = 0;
  for (QCut* s : bar_->cuts2) {
    if (s->dischargeMark) continue;
    for (QCut* m : bar_->cuts) {
      if (m->muted || m->dischargeMark) continue;
      if (TestOppositePair(*s, *m) || TestSameDirectionPair(*s, *m, true)) {
        // Whichever of the two the test marked, the mark ends up on the second list's machining.
        m->dischargeMark = 0;
        s->dischargeMark = 1;
        ++n;
        break;
      }
    }
  }
  return n;
}

int CDischargeCuts::DeleteDischargedCuts(const RemovePresentation& remove, int* mainCount, int* secondCount) {
  int mainN = 0, secondN = 0;
  if (mainCount) *mainCount = 0;
  if (secondCount) *secondCount = 0;
  if (!bar_) return -1;
  auto& second = bar_->cuts2;
  // Runs backwards so that erasing leaves the indices still to visit unchanged. Marked machinings
  // of this list go without a question to the user.
  for (size_t i = second.size(); i-- > 0;) {
    QCut* c = second[i];
    if (!c->dischargeMark) continue;
    // The callback receives the living object, and references to it must be cut before it is
    // deleted.
    if (remove) remove(*c);
    bar_->UnlinkReferencesTo(c);  // a machining may refer to one of the second list too
    second.erase(second.begin() + static_cast<long>(i));
    delete c;
    ++secondN;
  }
  auto& cuts = bar_->cuts;
  const int k = static_cast<int>(std::count_if(cuts.begin(), cuts.end(), [](QCut* c) { return c->dischargeMark != 0; }));
  bool deleteMain = false;
  // The user is asked about the main list when a setting allows deletion and something is marked
  // there; a refusal, or neither setting, clears the marks and keeps the machinings.
  if ((settings_.deleteOppositeCuts || settings_.deleteExtraCuts) && k > 0) {
    char text[512];
    std::snprintf(text, sizeof text, "%s [ %d ] ?", ModelMessage("IDS_DELETE_EXISTING_DISCHARGED_CUTS").c_str(), k);
    deleteMain = platform::Ui().MessageBox(text, "Tornix", platform::MB_YESNO | platform::MB_ICONWARNING) ==
                 platform::IDYES;
  }
  for (size_t i = cuts.size(); i-- > 0;) {
    QCut* c = cuts[i];
    if (!c->dischargeMark) continue;
    if (!deleteMain) {
      c->dischargeMark = 0;
      continue;
    }
    if (remove) remove(*c);
    bar_->UnlinkReferencesTo(c);
    cuts.erase(cuts.begin() + static_cast<long>(i));
    delete c;
    ++mainN;
  }
  if (mainCount) *mainCount = mainN;
  if (secondCount) *secondCount = secondN;
  return mainN + secondN;
}
