// Compiling lists of 1, 10, 100 and 1000 pieces of the sample lot on its one-station machine:
// pieces per second and the shares of LDT loading, preparation and writing.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <ctime>
#include <string>
#include <filesystem>
#include <memory>

#include "libs/compiler/compiler_instance.h"
#include "libs/compiler/lda_route.h"
#include "libs/compiler/progress.h"
#include "platform/ini.h"
#include "platform/ui_service.h"
#include "print/lists/bin_list.h"
#include "tests/compiler/sample_lot.h"
#include "tools/fentrow/fentrow_client.h"

namespace {

namespace fs = std::filesystem;
const std::string kSamples = TORNIX_SAMPLES;

class NoProgress : public compiler::ProgressWindow {
 public:
  void Start() override {}
  void Update(int, std::string_view) override {}
  bool IsAborted() override { return false; }
  void Stop() override {}
};

// The sample lot installed once under a data root of its own.
fs::path Install() {
  static std::unique_ptr<compiler_test::InstalledLot> lot;
  if (lot) return lot->Root();
  lot = std::make_unique<compiler_test::InstalledLot>(kSamples, "bench");
  // No listing: the benchmark measures the program.
  platform::IniWriteString(lot->Lot("Prog/Tornix.ini").string(), "EDITOR", "DEBUG_LDA", "0");
  platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {}));
  compiler::SetProgressFactory([](std::string_view, int) { return std::make_unique<NoProgress>(); });
  return lot->Root();
}

// The client of the progress window without its window: each step writes the shared INI as the
// real one does, the messages to the absent window cost nothing.
class IniProgress : public compiler::ProgressWindow {
 public:
  IniProgress(std::string_view text, int range, int intervalMs) : client_(text, range, Options(intervalMs)) {}
  void Start() override {}
  void Update(int position, std::string_view text) override { client_.Update(position, text); }
  bool IsAborted() override { return client_.IsAborted() != 0; }
  void Stop() override {}

 private:
  static fentrow::FentrowClientOptions Options(int intervalMs) {
    fentrow::FentrowClientOptions o;
    o.textIntervalMs = intervalMs;
    return o;
  }
  fentrow::CFentrowClient client_;
};

// `textIntervalMs` below 0: no progress window.
void CompileList(benchmark::State& state, int textIntervalMs) {
  const fs::path root = Install();
  if (textIntervalMs >= 0)
    compiler::SetProgressFactory([textIntervalMs](std::string_view text, int range) {
      return std::make_unique<IniProgress>(text, range, textIntervalMs);
    });
  else
    compiler::SetProgressFactory([](std::string_view, int) { return std::make_unique<NoProgress>(); });
  const int n = static_cast<int>(state.range(0));
  lists::BinList list = lists::BinList::Make(false);
  const char* pieces[][4] = {{"JAMB", "FRAMES", "W7058", "1850"}, {"SASH", "TUBES", "RT6040", "1200"},
                             {"MULLION", "ANGLES", "L5030", "2400"}};
  for (int i = 0; i < n; ++i) {
    lists::QBinEdtBar e;
    const auto& p = pieces[i % 3];
    e.name = std::string(p[0]) + "-" + std::to_string(i);
    e.series = p[1];
    e.code = p[2];
    e.length = std::atof(p[3]);
    e.quantity = 1;
    lists::QBinListLDT l;
    l.name = p[0];
    e.ldts = {l};
    list.entries.push_back(e);
  }
  const fs::path file = root / "C/Lot/Prog" / ("list" + std::to_string(n) + ".tmp");
  list.Save(file);
  double loading = 0, preparing = 0, writing = 0, finding = 0, profiles = 0, whole = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    compiler::CompilerInstance instance;
    compiler::CompileArgs args{file.string(), "BENCH.lda", "LOT_ONE", 0};
    if (!compiler::PrepareCompile(args) || compiler::CompileLdaRoute(args) != 1) {
      state.SkipWithError("compile failed");
      break;
    }
    const auto& r = compiler::LastRouteReport();
    loading += r.secondsLoading;
    preparing += r.secondsPreparing;
    writing += r.secondsWriting;
    finding += r.secondsFinding;
    profiles += r.secondsProfiles;
    whole += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.SetItemsProcessed(state.iterations() * n);
  // Shares of the whole call: LDT search, LDT loading, profile per bar, preparation, writing;
  // "other%" is the start (INIs, configurator, tool table, list) and the end. On several threads
  // the workers' times add up (shares above 100 %, "other%" below 0).
  if (whole > 0) {
    state.counters["find%"] = 100 * finding / whole;
    state.counters["load%"] = 100 * loading / whole;
    state.counters["profile%"] = 100 * profiles / whole;
    state.counters["prep%"] = 100 * preparing / whole;
    state.counters["write%"] = 100 * writing / whole;
    state.counters["other%"] = 100 * (whole - finding - loading - profiles - preparing - writing) / whole;
  }
}
void BM_CompileLda(benchmark::State& state) { CompileList(state, -1); }
BENCHMARK(BM_CompileLda)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same with the progress window's shared INI written as the compile goes: the text of every
// piece (interval 0), and at most every 100 ms.
void BM_CompileLdaWithProgressIni(benchmark::State& state) { CompileList(state, static_cast<int>(state.range(1))); }
BENCHMARK(BM_CompileLdaWithProgressIni)->Args({1000, 0})->Args({1000, 100})->Unit(benchmark::kMillisecond);

// Lots of 200 and 1 000 pieces serial (threads 1) against 4, 8 and every core (threads 0), in
// one run; CPU time over elapsed time is the "cores" counter.
void BM_CompileLdaThreads(benchmark::State& state) {
  const std::string threads = std::to_string(state.range(1));
  if (state.range(1) > 0) setenv("TORNIX_THREADS", threads.c_str(), 1);
  else unsetenv("TORNIX_THREADS");
  const std::clock_t cpu = std::clock();
  const auto start = std::chrono::steady_clock::now();
  CompileList(state, -1);
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (elapsed > 0) state.counters["cores"] = (double(std::clock() - cpu) / CLOCKS_PER_SEC) / elapsed;
  unsetenv("TORNIX_THREADS");
}
BENCHMARK(BM_CompileLdaThreads)
    ->ArgsProduct({{200, 1000}, {1, 4, 8, 0}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
