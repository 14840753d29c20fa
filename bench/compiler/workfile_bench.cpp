// The KW-T and MECAL routes on lists of 1, 10 and 100 pieces of the sample lot: pieces per
// second and machinings written (the outside KW-T compiler is not called); and on lots of 200
// and 1 000 pieces, serial against every core.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "libs/compiler/compiler_instance.h"
#include "libs/compiler/lda_route.h"
#include "libs/compiler/workfile_route.h"
#include "platform/ini.h"
#include "platform/ui_service.h"
#include "tests/compiler/cancelling_progress.h"
#include "tests/compiler/sample_lot.h"

namespace {

namespace fs = std::filesystem;

const compiler_test::InstalledLot& Lot() {
  static const auto lot = [] {
    auto l = std::make_unique<compiler_test::InstalledLot>(TORNIX_SAMPLES, "workfile_bench");
    // No listing: the benchmark measures the work file.
    platform::IniWriteString(l->Lot("Prog/Tornix.ini").string(), "EDITOR", "DEBUG_LDA", "0");
    platform::IniClearCache();
    platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {}));
    compiler::SetProgressFactory([](std::string_view, int) { return std::make_unique<compiler_test::CancellingProgress>(-1); });
    return l;
  }();
  return *lot;
}

void CompileList(benchmark::State& state, const char* configuration, const char* output) {
  const int n = static_cast<int>(state.range(0));
  const fs::path file = Lot().Lot("Prog/list" + std::to_string(n) + ".tmp");
  compiler_test::RepeatedPieceList(n).Save(file);
  for (auto _ : state) {
    compiler::CompilerInstance instance;
    if (compiler::CompileRoute(compiler::CompileArgs{file.string(), output, configuration, 0}) != 1) {
      state.SkipWithError("compile failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["machinings"] = compiler::LastWorkFileReport().machinings;
}

void BM_CompileKwt(benchmark::State& state) { CompileList(state, "LOT_KWT", "BENCH.ncw"); }
void BM_CompileMecal(benchmark::State& state) { CompileList(state, "LOT_MCL", "BENCH.cms"); }
BENCHMARK(BM_CompileKwt)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileMecal)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// Lots of 200 and 1 000 pieces serial (threads 1) against every core (threads 0), in one run;
// CPU time over elapsed time is the "cores" counter.
void CompileWithThreads(benchmark::State& state, const char* configuration, const char* output) {
  if (state.range(1) > 0) setenv("TORNIX_THREADS", std::to_string(state.range(1)).c_str(), 1);
  else unsetenv("TORNIX_THREADS");
  const std::clock_t cpu = std::clock();
  const auto start = std::chrono::steady_clock::now();
  CompileList(state, configuration, output);
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (elapsed > 0) state.counters["cores"] = (double(std::clock() - cpu) / CLOCKS_PER_SEC) / elapsed;
  unsetenv("TORNIX_THREADS");
}
void BM_CompileKwtThreads(benchmark::State& state) { CompileWithThreads(state, "LOT_KWT", "BENCH.ncw"); }
void BM_CompileMecalThreads(benchmark::State& state) { CompileWithThreads(state, "LOT_MCL", "BENCH.cms"); }
BENCHMARK(BM_CompileKwtThreads)->ArgsProduct({{200, 1000}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileMecalThreads)->ArgsProduct({{200, 1000}, {1, 0}})->Unit(benchmark::kMillisecond);

}  // namespace
