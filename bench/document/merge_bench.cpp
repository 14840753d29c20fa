// Merging 1, 10 and 100 piece files one after another into the current piece (the frame sample
// into itself): the time for the whole run and per piece merged. Each merge reads the file into
// a copy of the piece as it has grown, so the later merges cost more.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "document/cam_doc.h"
#include "model/qbar.h"
#include "platform/ui_service.h"
#include "tests/ldt/ldt_test_support.h"

namespace {

struct MergeSetup {
  ldt_test::SampleEnvironment env{"merge_bench"};
  // The merge question is answered Yes, its count message closed.
  MergeSetup() { platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {})); }
};

void BM_MergePieces(benchmark::State& state) {
  static MergeSetup setup;
  const std::string sample = ldt_test::SamplesDir() + "/pieces/JAMB.ldt";
  const int n = static_cast<int>(state.range(0));
  size_t machinings = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<CCAMDoc>();
    doc->settings = document::DocSettings{};
    doc->settings.workFolder = setup.env.Folder();
    doc->settings.tmpFolder = setup.env.Folder() + "tmp/";
    doc->m_tools = ldt_test::OneTool();
    doc->OnOpenDocument(sample);
    state.ResumeTiming();
    for (int i = 0; i < n; ++i)
      if (doc->MergeLdtFile(sample) <= 0) state.SkipWithError("merge refused");
    machinings = doc->m_currentBar->cuts.size();
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.counters["pieces"] = n;
  state.counters["machinings"] = static_cast<double>(machinings);
  state.counters["per_piece"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MergePieces)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
