// Collision queries between two sphere meshes of growing size, against the brute-force test of
// every triangle pair.
#include <benchmark/benchmark.h>

#include "libs/mimpact/geometry.h"
#include "tests/mimpact/mesh_util.h"

using namespace mimpact_test;

namespace {

// The second sphere: its radius and its centre on the diagonal (distance d from the first's).
void RunQuery(benchmark::State& state, float radius, float d) {
  const float distance = d / 1.7320508f;
  const int n = static_cast<int>(state.range(0));
  auto a = MakeModel(SphereMesh(n, 1, 0, 0, 0));
  auto b = MakeModel(SphereMesh(n, radius, distance, distance, distance));
  bool hit = false;
  for (auto _ : state) benchmark::DoNotOptimize(hit = a->Collides(b.get()));
  state.counters["collides"] = hit;
}

void BM_Build(benchmark::State& state) {
  const auto tris = SphereMesh(static_cast<int>(state.range(0)), 1, 0, 0, 0);
  for (auto _ : state) benchmark::DoNotOptimize(MakeModel(tris));
  state.SetComplexityN(state.range(0));
}

// A sphere inside another, 0.03 below its surface: every box overlaps, no triangle touches, so
// the query must look at every close pair (the worst case, as a tool inside its holder).
void BM_QueryNested(benchmark::State& state) { RunQuery(state, 0.97f, 0); }
// Two spheres 0.02 apart along the diagonal: their root boxes overlap, their surfaces do not.
void BM_QueryNearMiss(benchmark::State& state) { RunQuery(state, 1, 2.02f); }
// Two spheres overlapping: the first pair found ends the query.
void BM_QueryOverlapping(benchmark::State& state) { RunQuery(state, 1, 1.9f); }

void BM_BruteForceNested(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto ta = SphereMesh(n, 1, 0, 0, 0), tb = SphereMesh(n, 0.97f, 0, 0, 0);
  for (auto _ : state) {
    bool hit = false;
    for (size_t j = 0; j < tb.size() && !hit; ++j) {
      const mimpact::Vec3 u[3] = {mimpact::Vec3(tb[j].data()), mimpact::Vec3(tb[j].data() + 3),
                                  mimpact::Vec3(tb[j].data() + 6)};
      for (size_t i = 0; i < ta.size() && !hit; ++i) {
        const mimpact::Vec3 v[3] = {mimpact::Vec3(ta[i].data()), mimpact::Vec3(ta[i].data() + 3),
                                    mimpact::Vec3(ta[i].data() + 6)};
        hit = mimpact::TrianglesIntersect(v, u);
      }
    }
    benchmark::DoNotOptimize(hit);
    state.counters["collides"] = hit;
  }
}

}  // namespace

BENCHMARK(BM_Build)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_QueryNested)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryNearMiss)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryOverlapping)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BruteForceNested)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->Iterations(3);
