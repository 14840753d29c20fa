// The 3D view with a piece of 10, 100 and 1000 machinings: a whole redisplay of the piece (its
// machinings' shapes built again, presentations made and drawn), and the frames per second of a
// mouse rotation of the 1000-machining piece. Needs an X display (xvfb-run).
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
#include "ui/view3d_view.h"

namespace {

struct Setup : bench_support::QtSampleSetup {
  Setup() : QtSampleSetup("view3d_bench") {}
};

// One application object for the whole process (Qt allows no second one), kept to the end: the
// viewer outlives no display.
void Once() {
  static Setup& setup = *new Setup;
  (void)setup;
}

std::unique_ptr<CCAMDoc> DocumentWith(int n) { return bench_support::SashWithMachinings(n); }

struct ViewOf {
  explicit ViewOf(CCAMDoc& doc) : view(doc, nullptr, view3d::ViewSettings{}) {
    view.resize(800, 600);
    view.show();
    QApplication::processEvents();
    view.OnInitialUpdate();
    view.Scene().RedisplayPiece();
    view.View()->SetProj(-1, 1, 1);
    view.View()->FitAll(0.05, false);
  }
  view3d::CCAMOpenCascadeView view;
};

void BM_RedisplayPiece(benchmark::State& state) {
  Once();
  auto doc = DocumentWith(static_cast<int>(state.range(0)));
  ViewOf v(*doc);
  for (auto _ : state) {
    v.view.Scene().RedisplayPiece();
    v.view.View()->Redraw();
  }
  state.counters["machinings"] = static_cast<double>(v.view.Scene().MachiningCount());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RedisplayPiece)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_RotateFrames(benchmark::State& state) {
  Once();
  auto doc = DocumentWith(static_cast<int>(state.range(0)));
  ViewOf v(*doc);
  const Handle(V3d_View)& view = v.view.View();
  // The second argument 0 takes the overlay (the tripods) away: its share of a frame.
  if (state.range(1) == 0) v.view.Overlay().SetTripods(false, false, 90, 0, false);
  int x = 0;
  for (auto _ : state) {
    view3d::RotateView(view, gp_Pnt(doc->m_currentBar->L() / 2, 0, 0), x, 300, x + 4, 302, false, false);
    x += 4;
    view->Redraw();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["machinings"] = static_cast<double>(v.view.Scene().MachiningCount());
}
BENCHMARK(BM_RotateFrames)->Args({10, 1})->Args({1000, 1})->Args({1000, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
