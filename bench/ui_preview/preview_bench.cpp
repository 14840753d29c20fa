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
#include "bench/support/machined_sash.h"
#include "tests/ldt/ldt_test_support.h"
#include "ui/preview_widget.h"

namespace {

struct Setup : bench_support::QtSampleSetup {
  Setup() : QtSampleSetup("preview_bench") {}
};

std::unique_ptr<CCAMDoc> DocumentWith(int n) { return bench_support::SashWithMachinings(n); }

Setup& Env() {
  static Setup& s = *new Setup;  // kept to the end: the widgets outlive no display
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
