// The machine paths of n machinings built from their geometry (the sample jamb's 20 mm holes and
// lock slot copied along the bar), and the ISO program of them: operation list, tool moves and
// program text, for 10, 100 and 1 000 machinings.
#include <benchmark/benchmark.h>

#include <memory>

#include "document/cam_doc.h"
#include "ldt/ldt_reader.h"
#include "machine/doc_machinings.h"
#include "machine/iso_writer.h"
#include "machine/tool_paths.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ui_service.h"
#include "tests/ldt/ldt_test_support.h"

namespace {

using namespace machine;

struct Setup {
  ldt_test::SampleEnvironment env{"machining_paths_bench", false};
  Setup() { platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {})); }
};

// The jamb with its machinings copied until it holds `n`.
std::unique_ptr<CCAMDoc> JambWith(int n) {
  static Setup setup;
  auto doc = std::make_unique<CCAMDoc>();
  doc->settings.dxfFolder = setup.env.DxfFolder();
  doc->m_tools = ldt_test::OneTool();
  doc->OnOpenDocument(ldt_test::SamplesDir() + "/pieces/JAMB.ldt");
  QBar& bar = *doc->m_currentBar;
  const std::vector<QCut*> originals = bar.cuts;
  for (size_t i = originals.size(); static_cast<int>(i) < n; ++i)
    bar.AddCut(new QCut(&bar, *originals[i % originals.size()]));
  while (static_cast<int>(bar.cuts.size()) > n) {
    delete bar.cuts.back();
    bar.cuts.pop_back();
  }
  return doc;
}

void BM_MachinePaths(benchmark::State& state) {
  auto doc = JambWith(static_cast<int>(state.range(0)));
  size_t moves = 0;
  for (auto _ : state) {
    const std::vector<MachiningPath> ms = CollectCurrentMachinings(*doc, {});
    moves = 0;
    for (const MachiningPath& m : ms) moves += m.moves.size();
    benchmark::DoNotOptimize(moves);
  }
  state.counters["moves"] = static_cast<double>(moves);
  state.SetComplexityN(state.range(0));
}

void BM_IsoOutput(benchmark::State& state) {
  auto doc = JambWith(static_cast<int>(state.range(0)));
  const std::vector<MachiningPath> ms = CollectCurrentMachinings(*doc, {});
  StandardProcessor p;
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<int32_t> clamps;
    COperationList ops;
    BuildOperationList(ops, 0, ms, p, clamps);
    clamps.clear();
    const ToolMoves tm = BuildToolMoves(ops, ms, p, false, clamps);
    bytes = IsoProgramText(tm, false).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_MachinePaths)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_IsoOutput)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
