// The solids of a bar's machinings and the machined piece, for bars of growing numbers of
// machinings; the Boolean cut of the piece against the kernel's bare cut of the same tools.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopTools_ListOfShape.hxx>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "document/piece_shapes.h"
#include "model/geometry/machining_solid.h"
#include "model/model_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "platform/ui_service.h"

namespace {

void Quiet() {
  static bool done = [] {
    platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {}));
    return true;
  }();
  (void)done;
}

// A bar of 60 x 80 with `n` machinings 12 mm apart: holes from the top, pockets from the front,
// slots from the bottom and free contours from the back, in turn.
struct Piece {
  explicit Piece(int n) {
    Quiet();
    bar.length = 12.0 * n + 40;
    auto* p = new QProfileBase(&bar);
    p->ymin = 0, p->ymax = 60, p->zmin = 0, p->zmax = 80;
    bar.SetProfile(p);
    for (int i = 0; i < n; ++i) {
      auto c = std::make_unique<QCut>(&bar);
      int k = i % 4;
      static const char* bodies[4] = {
          "INPUT D d 6 0 100\nINSERT 0 0\nSTART 0 0 1\nEND\n",
          "INPUT D d 0 0 100\nINPUT L d 8 0 100\nINPUT W d 6 0 100\nINPUT R d 1 0 100\n"
          "INSERT 0 0\nSTART 0 0 2\nEND\n",
          "INPUT D d 0 0 100\nINPUT L d 9 0 100\nINPUT W d 4 0 100\nINSERT 0 0\nSTART 0 0 3\nEND\n",
          "INSERT 0 0\nSTART 0 0 0\nLINE 8 0\nARC 8 6 180\nLINE 0 6\nLINE 0 0\nEND\n"};
      c->ParseLavText(std::string("NAME B\n") + bodies[k], "B.LAV");
      c->EvaluateLav(0);
      const double alpha[4] = {90, 0, 270, 180};
      const double y[4] = {60, 30, 0, 30}, z[4] = {40, 80, 40, 0};
      c->position.mode = 0;
      c->position.start.offset = 20 + 12.0 * i;
      c->offsetH.offset = y[k];
      c->offsetW.offset = z[k];
      c->sectionRepeat.mode = 0;
      c->depthRepeat.mode = 2;
      c->depthRepeat.endV.offset = -8;
      c->depthRepeat.countV.offset = 2;
      c->alpha = alpha[k];
      c->UpdateAxisDirections(true);
      cuts.push_back(std::move(c));
    }
    shapes.resize(cuts.size());
    barSolid = BRepPrimAPI_MakeBox(gp_Pnt(0, -80, 0), gp_Pnt(bar.length, 0, 60)).Shape();
  }
  void BuildSolids() {
    MachiningBuildOptions o;
    o.filled = 1;
    for (size_t i = 0; i < cuts.size(); ++i) CompileOCC(*cuts[i], shapes[i], nullptr, o);
  }
  std::vector<const MachiningShapes*> All() const {
    std::vector<const MachiningShapes*> v;
    for (const auto& s : shapes) v.push_back(&s);
    return v;
  }
  QBar bar;
  std::vector<std::unique_ptr<QCut>> cuts;
  std::vector<MachiningShapes> shapes;
  TopoDS_Shape barSolid;
};

void BM_MachiningSolids(benchmark::State& state) {
  Piece piece(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    piece.BuildSolids();
    benchmark::DoNotOptimize(piece.shapes.back().cutShape);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MachiningSolids)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

// Solids and Boolean cut; the counter `kernel_share` is the part of the time spent in the cut.
void BM_MachinedPiece(benchmark::State& state) {
  Piece piece(static_cast<int>(state.range(0)));
  double inCut = 0, total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    piece.BuildSolids();
    auto t1 = std::chrono::steady_clock::now();
    TopoDS_Shape s = BuildMachinedPiece(piece.barSolid, piece.All());
    auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(s);
    inCut += std::chrono::duration<double>(t2 - t1).count();
    total += std::chrono::duration<double>(t2 - t0).count();
  }
  state.counters["kernel_share"] = total > 0 ? inCut / total : 0;
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MachinedPiece)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Complexity();

// The kernel's own cut of the same tool solids, built once outside the timing.
void BM_BareKernelCut(benchmark::State& state) {
  Piece piece(static_cast<int>(state.range(0)));
  piece.BuildSolids();
  TopTools_ListOfShape args, tools;
  args.Append(piece.barSolid);
  for (const auto& m : piece.shapes)
    for (const TopoDS_Shape& s : MachiningSolids(m)) tools.Append(s);
  for (auto _ : state) {
    BRepAlgoAPI_Cut cut;
    cut.SetArguments(args);
    cut.SetTools(tools);
    cut.SetRunParallel(Standard_False);
    cut.Build();
    benchmark::DoNotOptimize(cut.Shape());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BareKernelCut)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Complexity();

// The machined piece cut one machining after the other against one Boolean of all tools (on
// all cores unless TORNIX_THREADS=1), the tool solids built once outside the timing. The one
// Boolean must give the same volume (relative 1e-9) and a valid solid.
void CutPiece(benchmark::State& state, bool oneBoolean) {
  Piece piece(static_cast<int>(state.range(0)));
  piece.BuildSolids();
  const auto cut = [&] {
    return oneBoolean ? BuildMachinedPiece(piece.barSolid, piece.All())
                      : BuildMachinedPieceByMachining(piece.barSolid, piece.All());
  };
  if (oneBoolean) {
    const TopoDS_Shape all = cut(), stepwise = BuildMachinedPieceByMachining(piece.barSolid, piece.All());
    const double v = ShapeVolume(all), w = ShapeVolume(stepwise);
    if (all.IsNull() || !BRepCheck_Analyzer(all).IsValid() || std::fabs(v - w) > 1e-9 * std::fabs(w)) {
      state.SkipWithError("the one Boolean differs from the cut by machining");
      return;
    }
  }
  const auto start = std::clock();
  for (auto _ : state) benchmark::DoNotOptimize(cut());
  state.counters["cpu/elapsed"] = benchmark::Counter(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC,
                                                     benchmark::Counter::kIsRate);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
void BM_CutByMachining(benchmark::State& state) { CutPiece(state, false); }
void BM_CutOneBoolean(benchmark::State& state) { CutPiece(state, true); }
BENCHMARK(BM_CutByMachining)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity();
BENCHMARK(BM_CutOneBoolean)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity();

// The document's build of the tool solids (and with `cut` the one Boolean after it) serial
// (threads 1) against every core (threads 0), in one run; CPU time over elapsed time is the
// "cores" counter, "kernel_share" the part of the time spent in the Boolean.
void DocumentRebuild(benchmark::State& state, bool cut) {
  Piece piece(static_cast<int>(state.range(0)));
  std::vector<QCut*> cuts;
  for (auto& c : piece.cuts) cuts.push_back(c.get());
  ModelEnv::Get().enableFilledMachinings = 1;
  if (state.range(1) > 0) setenv("TORNIX_THREADS", std::to_string(state.range(1)).c_str(), 1);
  else unsetenv("TORNIX_THREADS");
  document::PieceShapes shapes;
  const std::clock_t cpu = std::clock();
  const auto start = std::chrono::steady_clock::now();
  double inCut = 0;
  for (auto _ : state) {
    shapes.CompileCuts(cuts, [](size_t) {}, [](size_t, bool) {});
    if (cut) {
      const auto t0 = std::chrono::steady_clock::now();
      shapes.SetMachinedSolid(piece.bar, piece.barSolid);
      shapes.SubtractCuts(piece.bar, {cuts.begin(), cuts.end()});
      inCut += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    benchmark::DoNotOptimize(shapes.MachinedSolid(piece.bar));
  }
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (elapsed > 0) state.counters["cores"] = (double(std::clock() - cpu) / CLOCKS_PER_SEC) / elapsed;
  if (cut && elapsed > 0) state.counters["kernel_share"] = inCut / elapsed;
  unsetenv("TORNIX_THREADS");
  ModelEnv::Get().enableFilledMachinings = 0;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_ToolSolidsThreads(benchmark::State& state) { DocumentRebuild(state, false); }
void BM_RebuildThreads(benchmark::State& state) { DocumentRebuild(state, true); }
BENCHMARK(BM_ToolSolidsThreads)->ArgsProduct({{10, 100, 1000}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RebuildThreads)->ArgsProduct({{10, 100}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
