// The classic recognition of a 6 m bar of 60 x 80 with growing numbers of drilled holes (on the
// four long faces in turn), and of holes and pockets in turn: the whole run, prepared on the solid, staged and not committed.
// The run is serial: one core. `faces` is the solid's face count. The time goes to the line
// probes of each hole's wall (its faces around and the tool-intersection check through the
// solid). A probe that meets a long face of the bar classifies its crossing against the face's
// outer wire and the holes whose box holds it; the second argument 1 runs the plain check
// against every hole of that face instead, which grows with the features per face. The
// discharge check of each new machining asks only the staged machinings within its reach; the
// reach of each staged one is kept and checked in place against the machining. A pocket's planar
// walls are cut at its levels through the two planes' line (wall_section_bench); what a pocket
// still costs beyond a hole goes to its tool-intersection check and its contour's analysis.
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <benchmark/benchmark.h>
#include <gp_Ax2.hxx>

#include <memory>

#include "bench/support/recognition_bar.h"
#include "model/qcut.h"
#include "platform/ui_service.h"

namespace {

// `pockets`: every second feature a pocket of 20 x 10, 10 deep, instead of a hole.
struct Piece : bench_support::RecognitionBar {
  Piece(int n, bool pockets) : RecognitionBar("recognition_bench", ldt_test::SamplesDir() + "/lav/") {
    cpdata->CadImportSettings.AutoRecogAutoHoles = 1;
    TopTools_ListOfShape tools;
    const double step = 5900.0 / n;
    for (int i = 0; i < n; ++i) {
      const double x = 50 + step * i;
      gp_Ax2 ax;
      switch (i % 4) {
        case 0: ax = gp_Ax2(gp_Pnt(x, -30, 70), gp_Dir(0, 0, 1)); break;
        case 1: ax = gp_Ax2(gp_Pnt(x, 1, 40), gp_Dir(0, -1, 0)); break;
        case 2: ax = gp_Ax2(gp_Pnt(x, -30, -1), gp_Dir(0, 0, 1)); break;
        default: ax = gp_Ax2(gp_Pnt(x, -61, 40), gp_Dir(0, 1, 0)); break;
      }
      if (pockets && i % 2 == 1) {
        const gp_Pnt o = ax.Location();
        const gp_Dir d = ax.Direction();
        // The box of the pocket, from 1 outside the face 11 into the material.
        const gp_Pnt a(o.X() - 10, d.Y() != 0 ? o.Y() : o.Y() - 5, d.Z() != 0 ? o.Z() : o.Z() - 5);
        const gp_Pnt b = a.Translated(gp_Vec(20, d.Y() != 0 ? 11 * d.Y() : 10, d.Z() != 0 ? 11 * d.Z() : 10));
        tools.Append(BRepPrimAPI_MakeBox(a, b).Shape());
      } else {
        tools.Append(BRepPrimAPI_MakeCylinder(ax, 4, 11).Shape());
      }
    }
    CutOut(tools);
  }
};

using bench_support::MaxRssKb;

void ClassicRecognition(benchmark::State& state, bool pockets) {
  platform::ScopedUi quiet(std::make_unique<platform::ScriptedUi>());
  Piece piece(static_cast<int>(state.range(0)), pockets);
  const long before = MaxRssKb();
  int found = 0, faces = 0;
  for (auto _ : state) {
    recognition::RecognitionRun run;
    run.probeEveryWire = state.range(1) != 0;
    piece.Prepare(run);
    found = run.AutomaticFeatureRecognition(0, 0, nullptr);
    faces = run.faces.Extent();
    state.PauseTiming();
    for (QCut* c : piece.bar.cuts2) delete c;
    piece.bar.cuts2.clear();
    state.ResumeTiming();
  }
  state.counters["machinings"] = found;
  state.counters["faces"] = faces;
  state.counters["rss_growth_kb"] = static_cast<double>(MaxRssKb() - before);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_ClassicRecognitionOfHoles(benchmark::State& state) { ClassicRecognition(state, false); }
void BM_ClassicRecognitionOfHolesAndPockets(benchmark::State& state) { ClassicRecognition(state, true); }
BENCHMARK(BM_ClassicRecognitionOfHolesAndPockets)
    ->ArgsProduct({{10, 100, 500}, {0, 1}})
    ->ArgNames({"features", "every_wire"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassicRecognitionOfHoles)
    ->ArgsProduct({{10, 100, 500}, {0, 1}})
    ->ArgNames({"features", "every_wire"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
