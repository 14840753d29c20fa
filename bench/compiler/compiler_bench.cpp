// Compiling lists of 1, 10, 100 and 1000 pieces of the sample lot on its one-station machine:
// pieces per second and the shares of LDT loading, preparation and writing.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "libs/compiler/compiler_instance.h"
#include "libs/compiler/lda_route.h"
#include "libs/compiler/progress.h"
#include "platform/ini.h"
#include "platform/ui_service.h"
#include "print/lists/bin_list.h"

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
  static fs::path root;
  if (!root.empty()) return root;
  root = fs::temp_directory_path() / ("tornix_lot_bench_" + std::to_string(::getpid()));
  const fs::path c = root / "C", lot = kSamples + "/lot";
  fs::create_directories(c / "ProgramData/Brevanta/BVTConf");
  fs::copy_file(lot / "BVTConf.xml", c / "ProgramData/Brevanta/BVTConf/BVTConf.xml");
  fs::create_directories(c / "Lot/Cam");
  fs::copy(kSamples + "/lav", c / "Lot/Cam");
  fs::copy_file(kSamples + "/tools/TOOLS.TXT", c / "Lot/Cam/TOOLS.TXT");
  fs::copy_file(kSamples + "/profiles/DPROFILE.INI", c / "Lot/Cam/DPROFILE.INI");
  fs::create_directories(c / "Lot/Ldt");
  for (const char* n : {"JAMB", "SASH", "MULLION"})
    fs::copy_file(kSamples + "/pieces/" + n + ".ldt", c / "Lot/Ldt" / (std::string(n) + ".ldt"));
  fs::copy(kSamples + "/profiles/Dxf", c / "Lot/Dxf", fs::copy_options::recursive);
  fs::copy(lot / "one", c / "Lot/One", fs::copy_options::recursive);
  fs::create_directories(c / "Lot/Lda");
  fs::create_directories(c / "Lot/Prog");
  fs::copy_file(lot / "Tornix.ini", c / "Lot/Prog/Tornix.ini");
  // No listing: the benchmark measures the program.
  platform::IniWriteString((c / "Lot/Prog/Tornix.ini").string(), "EDITOR", "DEBUG_LDA", "0");
  setenv("TORNIX_ROOT", root.c_str(), 1);
  fs::current_path(c / "Lot/Prog");
  platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {}));
  compiler::SetProgressFactory([](std::string_view, int) { return std::make_unique<NoProgress>(); });
  return root;
}

void BM_CompileLda(benchmark::State& state) {
  const fs::path root = Install();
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
  double loading = 0, preparing = 0, writing = 0;
  for (auto _ : state) {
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
  }
  state.SetItemsProcessed(state.iterations() * n);
  const double total = loading + preparing + writing;
  if (total > 0) {
    state.counters["load%"] = 100 * loading / total;
    state.counters["prep%"] = 100 * preparing / total;
    state.counters["write%"] = 100 * writing / total;
  }
}
BENCHMARK(BM_CompileLda)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
