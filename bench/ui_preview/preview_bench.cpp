// The OpenGL piece preview with 10, 100 and 1000 machinings: recording the scene, a pick (the
// selection scene recorded and tested against the pick box) and a drawn frame of the widget.
// Needs an X display (xvfb-run).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>

#include "document/cam_doc.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ui_service.h"
#include "tests/ldt/ldt_test_support.h"
#include "ui/preview_widget.h"

namespace {

struct Setup {
  ldt_test::SampleEnvironment env{"preview_bench"};
  int argc = 1;
  char name[16] = "preview_bench";
  char* argv[2] = {name, nullptr};
  QApplication app{argc, argv};
  Setup() { platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {})); }
};

// The tube sample with its machinings copied up to `n`, spread along the bar, each 5 mm deep.
std::unique_ptr<CCAMDoc> DocumentWith(int n) {
  auto doc = std::make_unique<CCAMDoc>();
  doc->settings = document::DocSettings{};
  doc->m_tools = ldt_test::OneTool();
  doc->OnOpenDocument(ldt_test::SamplesDir() + "/pieces/SASH.ldt");
  QBar& bar = *doc->m_currentBar;
  const size_t models = bar.cuts.size();
  for (size_t i = 0; static_cast<int>(bar.cuts.size()) < n; ++i) bar.AddCut(new QCut(&bar, *bar.cuts[i % models]));
  for (size_t i = 0; i < bar.cuts.size(); ++i) {
    QCut& c = *bar.cuts[i];
    c.position.start.offset = bar.L() * (i + 0.5) / bar.cuts.size();
    c.depthRepeat.mode = 2;
    c.depthRepeat.start.offset = 0;
    c.depthRepeat.endV.offset = -5;
    c.depthRepeat.countV.offset = 2;
  }
  return doc;
}

Setup& Env() {
  static Setup s;
  return s;
}

void BM_RecordScene(benchmark::State& state) {
  Env();
  auto doc = DocumentWith(static_cast<int>(state.range(0)));
  preview::GLDrawContext ctx;
  const preview::Projection p = preview::FitStartEnd(*doc->m_currentBar, 30, 30, 4.0 / 3, true);
  for (auto _ : state) benchmark::DoNotOptimize(preview::RecordPieceScene(ctx, *doc->m_currentBar, p, {}).Batches().size());
}

void BM_Pick(benchmark::State& state) {
  Env();
  auto doc = DocumentWith(static_cast<int>(state.range(0)));
  preview::PreviewFrame f;
  f.doc = doc.get();
  f.bar = doc->m_currentBar;
  f.projection = preview::FitStartEnd(*f.bar, 30, 30, 4.0 / 3, true);
  f.viewport = {0, 0, 800, 600};
  f.context.nSnapMode = 16;
  std::vector<CyberSpace*> array;
  int created = 0;
  for (auto _ : state) {
    array.clear();
    preview::PickProfilePoint(f, array, {preview::kPickEndPoint, 5, 400, 300, false}, created);
  }
}

void BM_Frame(benchmark::State& state) {
  Env();
  auto doc = DocumentWith(static_cast<int>(state.range(0)));
  preview::CPiecePreview w;
  w.resize(800, 600);
  w.show();
  QApplication::processEvents();
  w.SetPiece(doc.get(), doc->m_currentBar, 30, 30, true);
  for (auto _ : state) benchmark::DoNotOptimize(w.grabFramebuffer().width());
}

BENCHMARK(BM_RecordScene)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pick)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
