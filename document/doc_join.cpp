#include "document/doc_join.h"

#include <algorithm>
#include <array>
#include <cmath>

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
V3 Round4(const V3& a) {
  return {platform::RoundToDecimals(4, a.x), platform::RoundToDecimals(4, a.y), platform::RoundToDecimals(4, a.z)};
}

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
bool SameRepetition(const MultiVector& a, const MultiVector& b) {
  return a.mode == b.mode && (a.mode <= 0 || a.IsEqual(b));
}

// The steps of the joined drilling: of the candidate step depths, the one nearest its mean step.
void SetStepCount(QCut& c, const JoinTolerances& tol) {
  const double approach = std::fabs(c.depthRepeat.start.offset), depth = std::fabs(c.depthRepeat.endV.offset);
  const double count = c.depthRepeat.countV.offset;
  double step = tol.steps[1];
  if (count >= 3) {
    const double mean = (approach + depth) / (count - 2);
    step = tol.steps[0];
    for (double s : {tol.steps[1], tol.steps[2]})
      if (std::fabs(s - mean) < std::fabs(step - mean)) step = s;
  }
  if (step > 0) c.depthRepeat.countV.offset = std::floor((approach + depth) / step) + 2;
}

}  // namespace

int JoinHoles(const std::vector<CyberSpace*>& selection, const JoinTolerances& tol, QCut** joined) {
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
  for (QCut* h : holes)
    if (h->Lav.kind != 1) return -2;
  for (size_t i = 1; i < holes.size(); ++i) {
    const QCut& a = *holes[i - 1];
    const QCut& b = *holes[i];
    if (std::fabs(Diameter(a) - Diameter(b)) > tol.diameter) return -3;
    for (int k = 0; k < 3; ++k)
      if (std::fabs(a.depthRepeat.start.dir[k]) - std::fabs(b.depthRepeat.start.dir[k]) > tol.direction) return -4;
  }
  if (holes.size() == 4) return 2;
  const QCut& a = *holes[0];
  const QCut& b = *holes[1];
  if (!SameRepetition(a.position, b.position)) return -5;
  if (!SameRepetition(a.sectionRepeat, b.sectionRepeat)) return -6;
  if (Norm(Direction(a)) == 0 || Norm(Direction(b)) == 0) return -7;
  const V3 d = Round4(Direction(a));
  V3 j = Round4(Sub(Point(b), Point(a)));
  if (Norm(j) < 0.0001) j = d;
  if (std::fabs(Dot(j, d)) / (Norm(j) * Norm(d)) < 0.99) return 2;
  const V3 axis{d.x / Norm(d), d.y / Norm(d), d.z / Norm(d)};
  const V3 off = Sub(Point(b), Point(a));
  const double along = Dot(off, axis);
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
    const double k = Dot(dir, axis) / Norm(dir);
    ends[n++] = {-(tp + k * c.depthRepeat.start.offset), h, true};
    ends[n++] = {-tp, h, false};
    ends[n++] = {-(tp + k * c.depthRepeat.endV.offset), h, false};
  }
  std::stable_sort(ends.begin(), ends.end(), [](const End& x, const End& y) { return x.t < y.t; });
  const double reach = ends[5].t - ends[0].t;
  int keep = -1;
  if (ends[0].start && ends[0].hole == 0) {
    keep = 0;
  } else {
    const int cmp = CompareMachiningSpans(&a, &b);
    if (cmp == 1 || cmp == 2) {
      *joined = new QCut(a.bar, *holes[cmp - 1]);
      a.bar->AddCut(*joined);
      return 0;
    }
    keep = ends[0].hole;
  }
  auto* cut = new QCut(a.bar, *holes[keep]);
  cut->depthRepeat.endV.offset = -platform::RoundToDecimals(tol.digits, reach);
  SetStepCount(*cut, tol);
  a.bar->AddCut(cut);
  *joined = cut;
  return 0;
}

}  // namespace document
