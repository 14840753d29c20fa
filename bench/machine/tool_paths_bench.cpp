// Tool moves (into a fresh list and into the list of the build before), the head's collision
// pass and ISO writing for n machinings along a bar; figures per machining.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "machine/head_collision.h"
#include "machine/iso_writer.h"
#include "machine/tool_paths.h"

namespace {

using namespace machine;

// n machinings 20 mm apart, every fifth with another tool and every third with the head turned.
std::vector<MachiningPath> Machinings(int n) {
  std::vector<MachiningPath> ms;
  for (int i = 0; i < n; ++i) {
    MachiningPath m;
    m.cut = i;
    m.tool = (i / 5) % 2 ? "T2" : "T1";
    m.startB = m.endB = (i % 3) ? 0 : 90;
    m.startC = m.endC = (i % 3) ? 90 : 270;
    const double x = 20.0 * i;
    for (int k = 0; k < 10; ++k)
      m.moves.emplace_back(CToolMove::kPathPoint, 0, 1, x + k, 10, 20, m.startB, m.startC, 0, 0);
    ms.push_back(std::move(m));
  }
  return ms;
}

// The moves into `into` (its room kept from the build before) or into a fresh list.
void BuildInto(const std::vector<MachiningPath>& ms, ToolMoves& into) {
  StandardProcessor p;
  std::vector<int32_t> clamps;
  COperationList ops;
  BuildOperationList(ops, 0, ms, p, clamps);
  clamps.clear();
  BuildToolMoves(ops, ms, p, true, clamps, into);
}

ToolMoves Build(const std::vector<MachiningPath>& ms) {
  ToolMoves tm;
  BuildInto(ms, tm);
  return tm;
}

void BM_ToolMoves(benchmark::State& state) {
  const auto ms = Machinings(static_cast<int>(state.range(0)));
  size_t moves = 0;
  for (auto _ : state) {
    const ToolMoves tm = Build(ms);
    moves = tm.size();
    benchmark::DoNotOptimize(moves);
  }
  state.counters["moves"] = static_cast<double>(moves);
  state.counters["per_machining_us"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetComplexityN(state.range(0));
}

// As the piece's commands build them again: into the list of the build before.
void BM_ToolMovesReused(benchmark::State& state) {
  const auto ms = Machinings(static_cast<int>(state.range(0)));
  ToolMoves tm;
  for (auto _ : state) {
    BuildInto(ms, tm);
    benchmark::DoNotOptimize(tm.moves.data());
  }
  state.counters["moves"] = static_cast<double>(tm.size());
  state.counters["per_machining_us"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetComplexityN(state.range(0));
}

void BM_CollisionPass(benchmark::State& state) {
  const ToolMoves tm = Build(Machinings(static_cast<int>(state.range(0))));
  HeadModel head;
  std::unique_ptr<CollisionObject> clamp(CreateCollisionObject(true));
  const float lo[3] = {-30, -100, -150}, hi[3] = {30, 0, 150};
  AddBox(*clamp, lo, hi);
  clamp->Finalize();
  CollisionScene scene;
  scene.clamps.push_back({clamp.get(), 100000});
  for (auto _ : state) benchmark::DoNotOptimize(RunCollisionPass(tm, head, scene));
  state.SetComplexityN(state.range(0));
}

void BM_IsoWriting(benchmark::State& state) {
  const ToolMoves tm = Build(Machinings(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    std::FILE* f = std::fopen("/dev/null", "w");
    benchmark::DoNotOptimize(WriteIsoPlain(f, tm, 0, 0));
    std::fclose(f);
  }
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_ToolMoves)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000)->Complexity();
BENCHMARK(BM_ToolMovesReused)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000)->Complexity();
BENCHMARK(BM_CollisionPass)->Arg(10)->Arg(100)->Arg(1000)->Complexity();
BENCHMARK(BM_IsoWriting)->Arg(10)->Arg(100)->Arg(1000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
