/*
 * Joins two or four drillings into one machining. Join checks the selection and then picks the
 * way: four holes become a pocket, two side by side become a slot, and two on one axis become a
 * single deeper drilling. Pocket and slot are copies of the first hole with a macro file read into
 * them by FromMacro. The joined machining goes to the caller's list or to the holes' piece, and
 * the source holes stay where they are. A result of 0 means joined, and any other value names the
 * reason for the refusal.
 */
#include "document/doc_join.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/piece_order.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/reals.h"

namespace document {

namespace {

struct V3 {
  double x = 0, y = 0, z = 0;
};
V3 Sub(const V3& a, const V3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Add(const V3& a, const V3& d, double k) { return {a.x + d.x * k, a.y + d.y * k, a.z + d.z * k}; }
double Dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Norm(const V3& a) { return std::sqrt(Dot(a, a)); }
// Removes tiny differences from directions and distances before they are compared.
V3 Round4(const V3& a) {
  return {platform::RoundToDecimals(4, a.x), platform::RoundToDecimals(4, a.y), platform::RoundToDecimals(4, a.z)};
}

// The first parameter holds the diameter when the LAV has a parameter table, otherwise the first
// plain value does.
double Diameter(const QCut& c) {
  return c.Lav.HasParamTable() && c.Lav.paramCount > 0 ? (*c.Lav.params)[0].value : c.Lav.values[0];
}
V3 Direction(const QCut& c) {
  const double* d = c.depthRepeat.start.dir;
  return {d[0], d[1], d[2]};
}
V3 Point(const QCut& c) {
  auto p = c.NewBasePnt3d();
  return p ? V3{p->x, p->y, p->z} : V3{};
}
// For modes of 0 or less equal modes are enough; the vectors are compared only when there is a
// repetition.
bool SameRepetition(const MultiVector& a, const MultiVector& b) {
  return a.mode == b.mode && (a.mode <= 0 || a.IsEqual(b));
}

// The steps of the joined drilling: of the candidate step depths, the one nearest its mean step.
void SetStepCount(QCut& c, const JoinTolerances& tol) {
  const double approach = std::fabs(c.depthRepeat.start.offset), depth = std::fabs(c.depthRepeat.endV.offset);
  // The count is two more than the number of steps, hence the -2 and +2 below. It must be at least
  // 3 for a mean, which also keeps the divisor from being zero; otherwise steps[1] is used. With
  // approach 2, depth 58 and count 5 the mean is 60 / 3 = 20; of the candidates 10, 18 and 30 the
  // nearest is 18, and floor(60 / 18) + 2 gives 5.
  const double count = c.depthRepeat.countV.offset;
  double step = tol.steps[1];
  if (count >= 3) {
    const double mean = (approach + depth) / (count - 2);
    step = tol.steps[0];
    for (double s : {tol.steps[1], tol.steps[2]})
      if (std::fabs(s - mean) < std::fabs(step - mean)) step = s;
  }
  // A step of zero would divide by zero, so the count is then left as it was.
  if (step > 0) c.depthRepeat.countV.offset = std::floor((approach + depth) / step) + 2;
}

V3 Cross(const V3& a, const V3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
V3 Mid(const V3& a, const V3& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; }
// The base point moved by the end of the depth repetition; without such an end it is the base
// point itself.
V3 Bottom(const QCut& c) {
  V3 p = Point(c);
  if (auto d = c.depthRepeat.NewEndPnt3d()) p = {p.x + d->x, p.y + d->y, p.z + d->z};
  return p;
}
// Adds the share of `d` that lies along the vector's own direction: for direction (0, 1, 0) and a
// move of (5, 7, 0) the offset grows by 7.
void MoveBy(Vector& v, const V3& d) { v.offset += d.x * v.dir[0] + d.y * v.dir[1] + d.z * v.dir[2]; }

// The angle of `edge` in the machining's own plane (its X and Y directions), degrees in 0..360,
// cut to 3 decimals.
double AngleInPlane(const QCut& c, const V3& edge) {
  const V3 x{c.position.start.dir[0], c.position.start.dir[1], c.position.start.dir[2]};
  const V3 y{c.sectionRepeat.start.dir[0], c.sectionRepeat.start.dir[1], c.sectionRepeat.start.dir[2]};
  double angle = std::atan2(Dot(edge, y), Dot(edge, x)) * 180.0 / M_PI;
  if (angle < 0) angle += 360;
  angle = std::trunc(angle * 1000) / 1000;
  // A tiny negative angle plus 360 can round to exactly 360, which is brought back to 0.
  return angle >= 360 ? 0 : angle;
}

// A copy of `first` made from the macro `lav`, its insertion point moved to `centre`; its
// parameters take `values` (the first, the angle, with type 0, the others as lengths).
QCut* FromMacro(const QCut& first, const std::string& lav, const V3& centre,
                const std::vector<double>& values) {
  // The copy is freed on the early return. Null means that the macro didn't read or has fewer
  // parameters than `values`; further parameters keep what the file gave them.
  auto cut = std::make_unique<QCut>(first.bar, first);
  if (cut->ParseLav(lav) != 1 || !cut->Lav.params || cut->Lav.paramCount < static_cast<int>(values.size()))
    return nullptr;
  // The shift is measured from the first hole's insertion point, and each of the three placing
  // vectors takes its own share of it.
  const V3 shift = Sub(centre, Point(first));
  MoveBy(cut->position.start, shift);
  MoveBy(cut->offsetH, shift);
  MoveBy(cut->offsetW, shift);
  for (size_t i = 0; i < values.size(); ++i) {
    (*cut->Lav.params)[i].value = values[i];
    (*cut->Lav.params)[i].type = i == 0 ? 0 : 1;
  }
  cut->EvaluateLav(0);
  // Ownership passes to the caller, which puts the machining in its list.
  return cut.release();
}

// Adds a backslash only when the folder lacks a separator. An empty folder leaves the bare file
// name.
std::string Macro(const JoinTolerances& tol, const char* name) {
  std::string folder = tol.lavFolder;
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder + name;
}

// More than one position (a row that gives one position is a single one).
bool Repeated(const MultiVector& m) { return m.mode > 0 && m.count > 1; }

int JoinFour(const std::vector<QCut*>& h, const JoinTolerances& tol, std::vector<QCut*>& into, QCut** joined) {
  for (const QCut* c : h)
    if (Repeated(c->position) || Repeated(c->sectionRepeat)) return -5;
  // The holes must be selected in order around the pocket, so that a-c and b-d are the diagonals.
  const V3 a = Bottom(*h[0]), b = Bottom(*h[1]), c = Bottom(*h[2]), d = Bottom(*h[3]);
  const V3 ac = Mid(a, c), bd = Mid(b, d);
  if (tol.checkMidDiagonal && Norm(Sub(ac, bd)) > 0.001) return -5;
  const double diameter = Diameter(*h[0]);
  const V3 centre = Mid(Point(*h[0]), Point(*h[2]));
  // The sides run between hole centres, so one diameter is added to each. Holes of diameter 10 at
  // (0, 0), (100, 0), (100, 40) and (0, 40) give 110 by 50 with a last value of 5, and angle 0 if
  // the machining's X follows the first side.
  QCut* pocket = FromMacro(*h[0], Macro(tol, "F02.LAV"), centre,
                           {AngleInPlane(*h[0], Sub(b, a)), Norm(Sub(b, a)) + diameter, Norm(Sub(c, b)) + diameter,
                            diameter / 2});
  if (!pocket) return 2;
  pocket->Lav.kind = 2;
  into.push_back(pocket);
  *joined = pocket;
  return 0;
}

int JoinSideBySide(const QCut& a, const QCut& b, const V3& j, const V3& d, const JoinTolerances& tol,
                   std::vector<QCut*>& into, QCut** joined) {
  // A cross product this short means that the line between the holes gives no usable slot
  // direction.
  if (Norm(Cross(j, d)) < 0.001) return -8;
  const double diameter = Diameter(a);
  const V3 edge = Sub(Point(b), Point(a));
  // The slot reaches half a diameter past each centre: holes of diameter 10 set 40 apart give a
  // length of 50 and a width of 10.
  QCut* slot = FromMacro(a, Macro(tol, "F03.LAV"), Mid(Point(a), Point(b)),
                         {AngleInPlane(a, edge), Norm(edge) + diameter, diameter});
  if (!slot) return 2;
  slot->Lav.kind = 3;
  into.push_back(slot);
  *joined = slot;
  return 0;
}

// The join; the joined machining goes to `into`, or to the holes' piece when that is null.
int Join(const std::vector<CyberSpace*>& selection, const JoinTolerances& tol, std::vector<QCut*>* intoList,
         QCut** joined) {
  *joined = nullptr;
  if (selection.size() != 2 && selection.size() != 4) return -1;
  std::vector<QCut*> holes;
  for (CyberSpace* o : selection) {
    if (o->GetType() != OT_QCUT) return -2;
    holes.push_back(static_cast<QCut*>(o));
  }
  for (QCut* h : holes)
    if (h->bar != holes[0]->bar) return -100;
  if (!holes[0]->bar) return -101;
  std::vector<QCut*>& into = intoList ? *intoList : holes[0]->bar->cuts;
  for (QCut* h : holes)
    if (h->Lav.kind != 1) return -2;
  for (size_t i = 1; i < holes.size(); ++i) {
    const QCut& a = *holes[i - 1];
    const QCut& b = *holes[i];
    if (std::fabs(Diameter(a) - Diameter(b)) > tol.diameter) return -3;
    // The components are compared by absolute value, so holes drilled from opposite sides aren't
    // refused for their sign.
    for (int k = 0; k < 3; ++k)
      if (std::fabs(a.depthRepeat.start.dir[k]) - std::fabs(b.depthRepeat.start.dir[k]) > tol.direction) return -4;
  }
  if (holes.size() == 4) return JoinFour(holes, tol, into, joined);
  const QCut& a = *holes[0];
  const QCut& b = *holes[1];
  if (!SameRepetition(a.position, b.position)) return -5;
  if (!SameRepetition(a.sectionRepeat, b.sectionRepeat)) return -6;
  // The divisions by these lengths further down need them to be non-zero.
  if (Norm(Direction(a)) == 0 || Norm(Direction(b)) == 0) return -7;
  const V3 d = Round4(Direction(a));
  V3 j = Round4(Sub(Point(b), Point(a)));
  // Holes with the same base point have no line between them. Taking the drilling direction
  // instead avoids a division by zero and leads to the coaxial case.
  if (Norm(j) < 0.0001) j = d;
  // The cosine between the connecting line and the drilling. Below 0.99, which is an angle of more
  // than about 8 degrees, the holes count as side by side.
  if (std::fabs(Dot(j, d)) / (Norm(j) * Norm(d)) < 0.99) return JoinSideBySide(a, b, j, d, tol, into, joined);
  const V3 axis{d.x / Norm(d), d.y / Norm(d), d.z / Norm(d)};
  const V3 off = Sub(Point(b), Point(a));
  const double along = Dot(off, axis);
  // What remains of the offset once its part along the axis is removed is the distance of the
  // second hole from the first one's axis.
  if (Norm(Add(off, axis, -along)) > tol.coaxiality) return 1;

  // Start, approach and end of each hole, sorted along the first hole's drilling.
  struct End {
    double t;
    int hole;
    bool start;
  };
  std::array<End, 6> ends{};
  int n = 0;
  for (int h = 0; h < 2; ++h) {
    const QCut& c = *holes[h];
    const V3 p = Point(c), dir = Direction(c);
    const double tp = Dot(Sub(p, Point(a)), axis);
    // 1 for a hole drilled like the first and -1 for one drilled the opposite way, whose offsets
    // then count in reverse.
    const double k = Dot(dir, axis) / Norm(dir);
    ends[n++] = {-(tp + k * c.depthRepeat.start.offset), h, true};
    ends[n++] = {-tp, h, false};
    ends[n++] = {-(tp + k * c.depthRepeat.endV.offset), h, false};
  }
  std::stable_sort(ends.begin(), ends.end(), [](const End& x, const End& y) { return x.t < y.t; });
  // Positions are negated, so the sort starts at the end farthest along the axis. A first hole
  // with offsets 2 and -30 gives -2, 0, 30; a second one 50 further down with offsets 2 and -20
  // gives 48, 50, 70; the reach is 72.
  const double reach = ends[5].t - ends[0].t;
  int keep = -1;
  if (ends[0].start && ends[0].hole == 0) {
    keep = 0;
  } else {
    // Asked only when the first hole's start doesn't lead. An answer of 1 or 2 picks that hole,
    // which is copied with its depth unchanged; otherwise the hole with the leading end is kept.
    const int cmp = CompareMachiningSpans(&a, &b);
    if (cmp == 1 || cmp == 2) {
      *joined = new QCut(a.bar, *holes[cmp - 1]);
      into.push_back(*joined);
      return 0;
    }
    keep = ends[0].hole;
  }
  auto* cut = new QCut(a.bar, *holes[keep]);
  // Depths are stored as negative offsets. This comes before SetStepCount, which reads the new
  // depth.
  cut->depthRepeat.endV.offset = -platform::RoundToDecimals(tol.digits, reach);
  SetStepCount(*cut, tol);
  into.push_back(cut);
  *joined = cut;
  return 0;
}

}  // namespace

JoinTolerances JoinTolerancesOf(const CCAMDoc& doc) {
  JoinTolerances tol;
  tol.lavFolder = doc.settings.workFolder;
  // Without runtime data the defaults of JoinTolerances stay in force.
  if (cpdata) {
    tol.checkMidDiagonal = cpdata->CadImportSettings.UnionCheckMidDiagonalDistance != 0;
    // Settings never read (zero) keep their defaults.
    const auto& s = cpdata->CadImportSettings;
    const auto take = [](double& target, double value) {
      if (value > 0) target = value;
    };
    take(tol.diameter, s.UnionDiameterTolerance);
    take(tol.direction, s.UnionDirectionTolerance);
    take(tol.coaxiality, s.UnionCoaxialityTolerance);
    // The order matters to SetStepCount, which falls back on the second entry when a hole has too
    // few steps for a mean.
    take(tol.steps[0], s.ManualHoleMaxStepDepth);
    take(tol.steps[1], s.AutoHoleMaxStepDepth);
    take(tol.steps[2], s.ManualBlindHoleMaxStepDepth);
  }
  return tol;
}

int JoinHoles(const std::vector<CyberSpace*>& selection, const JoinTolerances& tol, QCut** joined) {
  return Join(selection, tol, nullptr, joined);
}

int JoinHoles(const std::vector<CyberSpace*>& selection, const JoinTolerances& tol, std::vector<QCut*>& into,
              QCut** joined) {
  return Join(selection, tol, &into, joined);
}

}  // namespace document
