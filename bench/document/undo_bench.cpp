// Undo snapshots of a piece with 10, 100 and 1000 machinings: the time to store one, the time to
// put one back (an undo and the redo that returns), and the memory one snapshot holds (the
// snapshot shares the machinings' shapes with the piece it copies).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>

#include "document/cam_doc.h"
#include "document/command_map.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ui_service.h"
#include "tests/ldt/ldt_test_support.h"

namespace {

struct Setup {
  // Sections with their bar solids, as the program holds them.
  ldt_test::SampleEnvironment env{"document_bench"};
  Setup() { platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {})); }
};

// A document holding the frame sample with its machinings copied up to `n`.
std::unique_ptr<CCAMDoc> DocumentWith(int n) {
  auto doc = std::make_unique<CCAMDoc>();
  doc->settings = document::DocSettings{};
  doc->settings.undoLevels = 1000;
  doc->m_tools = ldt_test::OneTool();
  doc->OnOpenDocument(ldt_test::SamplesDir() + "/pieces/JAMB.ldt");
  QBar& bar = *doc->m_currentBar;
  const size_t models = bar.cuts.size();
  for (size_t i = 0; static_cast<int>(bar.cuts.size()) < n; ++i) bar.AddCut(new QCut(&bar, *bar.cuts[i % models]));
  while (static_cast<int>(bar.cuts.size()) > n) {
    delete bar.cuts.back();
    bar.cuts.pop_back();
  }
  doc->RicostruisciPezzo();  // every machining with its shapes, as the program holds them
  return doc;
}

size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_UndoSnapshot(benchmark::State& state) {
  static Setup setup;
  auto doc = DocumentWith(static_cast<int>(state.range(0)));
  size_t bytes = 0, snapshots = 0;
  for (auto _ : state) {
    const size_t before = HeapInUse();
    doc->PushUndo("bench");
    bytes += HeapInUse() - before;
    ++snapshots;
    state.PauseTiming();
    if (doc->UndoDepth() >= 50) doc->ClearUndoRedo();
    state.ResumeTiming();
  }
  state.counters["bytes_per_snapshot"] = static_cast<double>(bytes) / static_cast<double>(snapshots);
  state.counters["machinings"] = static_cast<double>(state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UndoSnapshot)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_UndoRestore(benchmark::State& state) {
  static Setup setup;
  auto doc = DocumentWith(static_cast<int>(state.range(0)));
  doc->PushUndo("bench");
  for (auto _ : state) {
    doc->Undo(true);
    doc->Redo();
  }
  state.counters["machinings"] = static_cast<double>(state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UndoRestore)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
