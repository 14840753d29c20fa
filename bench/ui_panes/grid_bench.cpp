// The machining grid with 10, 100 and 1000 machinings: filling the table widget from the piece
// (the model's rows and the cells), and one header-click sort with the selection shown again.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "document/cam_doc.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ui_service.h"
#include "tests/ldt/ldt_test_support.h"
#include "ui/machining_grid_pane.h"

namespace {

struct Setup {
  ldt_test::SampleEnvironment env{"ui_panes_bench", false};
  Setup() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ui_panes_bench";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
    platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {}));
  }
  std::unique_ptr<QApplication> app;
};

// One application object for the whole process: Qt allows no second one.
void Once() { static Setup setup; }

std::unique_ptr<CCAMDoc> DocumentWith(int n) {
  auto doc = std::make_unique<CCAMDoc>();
  doc->settings = document::DocSettings{};
  doc->m_tools = ldt_test::OneTool();
  doc->OnOpenDocument(ldt_test::SamplesDir() + "/pieces/JAMB.ldt");
  QBar& bar = *doc->m_currentBar;
  const size_t models = bar.cuts.size();
  for (size_t i = 0; static_cast<int>(bar.cuts.size()) < n; ++i) bar.AddCut(new QCut(&bar, *bar.cuts[i % models]));
  return doc;
}

void BM_GridFill(benchmark::State& state) {
  Once();
  auto doc = DocumentWith(static_cast<int>(state.range(0)));
  ui::CCAMGridPane grid;
  grid.SetDocument(doc.get());
  for (auto _ : state) grid.UpdateGrid(nullptr, 0);
  state.counters["machinings"] = static_cast<double>(grid.rowCount());
  state.counters["per_row_us"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  grid.SetDocument(nullptr);
}
BENCHMARK(BM_GridFill)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The first fill of a new grid: its rows and cells made.
void BM_GridFirstFill(benchmark::State& state) {
  Once();
  auto doc = DocumentWith(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ui::CCAMGridPane grid;
    grid.SetDocument(doc.get());
    state.PauseTiming();
    grid.SetDocument(nullptr);
    state.ResumeTiming();
  }
  state.counters["per_row_us"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GridFirstFill)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_GridSort(benchmark::State& state) {
  Once();
  auto doc = DocumentWith(static_cast<int>(state.range(0)));
  ui::CCAMGridPane grid;
  grid.SetDocument(doc.get());
  doc->m_selection = {doc->m_currentBar->cuts.back()};
  for (auto _ : state) {
    grid.SortByColumn(ui::kColX, false);  // ascending, then descending on the next round
  }
  grid.SetDocument(nullptr);
}
BENCHMARK(BM_GridSort)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

