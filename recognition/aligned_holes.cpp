#include "recognition/aligned_holes.h"

#include <gp_Lin.hxx>

#include <algorithm>
#include <cmath>

#include "model/qbar.h"
#include "model/qcut.h"
#include "recognition/feature_machinings.h"
#include "recognition/recognition_run.h"

namespace recognition {

namespace {

struct Span {
  gp_Pnt a, b;  // entry and bottom of the hole on its axis
};

Span SpanOf(const RecognisedFeature& f) {
  return {f.Origin, f.Origin.Translated(gp_Vec(f.Direction) * -f.Depth)};
}

bool Coaxial(const RecognisedFeature& h, const RecognisedFeature& c, double tol) {
  const double ang = h.Direction.Angle(c.Direction);
  if (ang > tol && ang < M_PI - tol) return false;
  const gp_Lin axis(h.Origin, h.Direction);
  return axis.Distance(c.Origin) <= tol;
}

// True when the solid has material strictly between the two points (more than 0.01 from both).
bool MaterialBetween(RecognitionRun& run, const gp_Pnt& p, const gp_Pnt& q) {
  const double len = p.Distance(q);
  if (len < 0.01) return false;
  for (double w : run.SolidCrossings(gp_Lin(p, gp_Dir(gp_Vec(p, q))))) {
    if (w > 0.01 && RoundTo(w - len, 2) <= 0 && std::fabs(w - len) > 0.01) return true;
  }
  return false;
}

// Position of a point along the axis.
double Along(const gp_Pnt& p, const gp_Pnt& o, const gp_Dir& d) { return gp_Vec(o, p).Dot(gp_Vec(d)); }

}  // namespace

int JoinAlignedHoles(RecognitionRun& run, int strict, int sortedAlongX) {
  std::vector<size_t> candidates;
  for (size_t i = 0; i < run.staged.size(); ++i) {
    const auto& s = run.staged[i];
    if (s.feature.Kind == kHole && !s.duplicate && s.cut->subKind != 10 && s.cut->subKind != 12)
      candidates.push_back(i);
  }
  if (candidates.size() < 2) return 0;
  if (sortedAlongX)
    std::stable_sort(candidates.begin(), candidates.end(), [&](size_t a, size_t b) {
      return run.staged[a].feature.Origin.X() < run.staged[b].feature.Origin.X();
    });
  const double maxDepth = run.options.recog.UnionMaxDepth;
  int joins = 0;
  while (candidates.size() >= 2) {
    const RecognisedFeature& head = run.staged[candidates.front()].feature;
    if (sortedAlongX && RoundTo(head.Direction.X(), 3) != 0) {
      candidates.erase(candidates.begin());
      continue;
    }
    std::vector<size_t> group{candidates.front()};
    for (size_t k = 1; k < candidates.size(); ++k) {
      const RecognisedFeature& c = run.staged[candidates[k]].feature;
      if (!EqualAt(c.Size1, head.Size1, 4)) continue;
      if (sortedAlongX && (!EqualAt(c.Origin.X(), head.Origin.X(), 3) || RoundTo(c.Direction.X(), 3) != 0)) continue;
      if (!Coaxial(head, c, 0.01)) continue;
      // The farthest two ends of the pair: no material of the piece between them.
      const Span sh = SpanOf(head), sc = SpanOf(c);
      const gp_Pnt* ends[4][2] = {{&sh.a, &sc.a}, {&sh.a, &sc.b}, {&sh.b, &sc.a}, {&sh.b, &sc.b}};
      int best = 0;
      for (int e = 1; e < 4; ++e)
        if (RoundTo(ends[e][0]->Distance(*ends[e][1]) - ends[best][0]->Distance(*ends[best][1]), 4) > 0) best = e;
      // Between the two holes (inner ends): no material.
      const gp_Pnt* inner[2] = {ends[3 - best][0], ends[3 - best][1]};
      if (MaterialBetween(run, *inner[0], *inner[1])) continue;
      if (strict) {
        const double gap = inner[0]->Distance(*inner[1]);
        if (gap > 0.01) continue;
      }
      group.push_back(candidates[k]);
    }
    for (size_t g : group) candidates.erase(std::find(candidates.begin(), candidates.end(), g));
    if (group.size() < 2) continue;

    // Members ordered along the axis from the head's entry into the material.
    const gp_Dir into = head.Direction.Reversed();
    const gp_Pnt o = head.Origin;
    std::stable_sort(group.begin(), group.end(), [&](size_t a, size_t b) {
      const Span sa = SpanOf(run.staged[a].feature), sb = SpanOf(run.staged[b].feature);
      return std::min(Along(sa.a, o, into), Along(sa.b, o, into)) < std::min(Along(sb.a, o, into), Along(sb.b, o, into));
    });
    // The chain from the first member as far as the union depth allows; members beyond it stay
    // machinings of their own.
    auto& first = run.staged[group.front()];
    const Span s0 = SpanOf(first.feature);
    const double start = std::min(Along(s0.a, o, into), Along(s0.b, o, into));
    size_t last = 0;
    double far = std::max(Along(s0.a, o, into), Along(s0.b, o, into));
    for (size_t k = 1; k < group.size(); ++k) {
      const Span sk = SpanOf(run.staged[group[k]].feature);
      const double end = std::max(Along(sk.a, o, into), Along(sk.b, o, into));
      if (!strict && RoundTo(end - start - maxDepth, 4) > 0) break;
      last = k;
      far = end;
    }
    if (last == 0) continue;
    // One machining from the first member's entry through the last member's far end.
    RecognisedFeature joined = first.feature;
    joined.Origin = o.Translated(gp_Vec(into) * start);
    joined.Direction = into.Reversed();
    joined.Depth = far - start;
    joined.IsThrough = 1;
    SetFeatureDepthRepetition(run, kOriginAutoHole, nullptr,
                              *first.cut, true, joined.Depth, -1, -1);
    first.cut->position.start.offset = joined.Origin.X();
    first.cut->offsetH.offset = joined.Origin.Z();
    first.cut->offsetW.offset = -joined.Origin.Y();
    first.cut->UpdateAxisDirections(true);
    first.feature = joined;
    for (size_t k = 1; k <= last; ++k) run.staged[group[k]].duplicate = true;
    ++joins;
  }
  return joins;
}

}  // namespace recognition
