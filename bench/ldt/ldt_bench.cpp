// Opening and saving sample pieces: 1, 10 and 100 pieces (read, profile, LAV compile, no solids),
// and the share of each step.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ldt/ldt_format.h"
#include "ldt/ldt_reader.h"
#include "ldt/ldt_writer.h"
#include "platform/paths.h"
#include "platform/ui_service.h"
#include "tests/ldt/ldt_test_support.h"

namespace {

// The pieces are held in memory in a fixed order, so reading these files stays out of the timed
// loops.
std::vector<std::string> SampleFiles() {
  std::vector<std::string> files;
  for (const char* name : {"JAMB", "SASH", "MULLION"}) {
    std::string bytes;
    platform::ReadFileBytes(ldt_test::SamplesDir() + "/pieces/" + name + ".ldt", bytes);
    files.push_back(bytes);
  }
  return files;
}

// The benchmarks that need this environment each hold it as a function-local static, so repeated
// runs of one function share a single instance that lives until the program ends.
struct Setup {
  // Sections without their bar solids: the open as the benchmark measures it.
  ldt_test::SampleEnvironment env{"bench", false};
  Setup() {
    platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {}));
  }
};

void BM_OpenPieces(benchmark::State& state) {
  static Setup setup;
  const auto files = SampleFiles();
  ToolArray tools = ldt_test::OneTool();
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) {
      QBar* bar = nullptr;
      // The samples are taken in turn: 10 pieces are 4 of the first file and 3 of each of the
      // others.
      const std::string& bytes = files[static_cast<size_t>(i) % files.size()];
      ldt::LdtArchive ar{"/tmp/piece.ldt", bytes, nullptr};
      benchmark::DoNotOptimize(ldt::LoadLDT(ar, nullptr, &bar, tools, 1));
      // The loaded bar belongs to the caller, so it is freed in each pass, within the timing.
      delete bar;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenPieces)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_SavePieces(benchmark::State& state) {
  static Setup setup;
  const auto files = SampleFiles();
  ToolArray tools = ldt_test::OneTool();
  // Each sample is loaded once before the timing and owned here. The loop dereferences these
  // pointers, so every load must have delivered a bar.
  std::vector<std::unique_ptr<QBar>> bars;
  for (const auto& bytes : files) {
    QBar* bar = nullptr;
    ldt::LdtArchive ar{"/tmp/piece.ldt", bytes, nullptr};
    ldt::LoadLDT(ar, nullptr, &bar, tools, 1);
    bars.emplace_back(bar);
  }
  // One string takes the output of all pieces, so its storage can be reused from one to the next.
  std::string out;
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) {
      ldt::EncodeLDT(*bars[static_cast<size_t>(i) % bars.size()], out);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SavePieces)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// The steps of one open: the record layer, the profile, and the LAV parse and compile.
void BM_StepRecords(benchmark::State& state) {
  const auto files = SampleFiles();
  for (auto _ : state)
    for (const auto& f : files) benchmark::DoNotOptimize(ldt::ReadLdtBytes(f).status);
  // One iteration reads the whole sample set, so the 3 must match the number of names in
  // SampleFiles.
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_StepRecords);

void BM_StepProfile(benchmark::State& state) {
  static Setup setup;
  for (auto _ : state) {
    // A new bar in each pass means the profile is always set on a bar that has none yet.
    QBar bar(nullptr);
    bar.length = 1200;
    bar.SetProfile(ldt::Profiles().FromDxf(&bar, setup.env.DxfFolder() + "TUBES/RT6040.DXF"));
  }
}
BENCHMARK(BM_StepProfile);

void BM_StepLav(benchmark::State& state) {
  static Setup setup;
  // The bar is shared by all passes, while the cut is made anew in each, so no pass evaluates a
  // cut that an earlier one has parsed.
  QBar bar(nullptr);
  for (auto _ : state) {
    QCut cut(&bar);
    cut.ParseLav(ldt_test::SamplesDir() + "/lav/HOLE.LAV");
    benchmark::DoNotOptimize(cut.EvaluateLav(0));
  }
}
BENCHMARK(BM_StepLav);

}  // namespace
