// Parsing and evaluating LAV macros of growing size, and one macro for many parameter sets.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "platform/ui_service.h"

namespace {

// The initialiser of the static runs on the first call only, so each later Bench reuses the
// headless UI already installed, whose callback drops the text it is given.
void Quiet() {
  static bool done = [] {
    platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {}));
    return true;
  }();
  (void)done;
}

// A macro of `statements` contour statements: lines, arcs and formulas over three parameters.
std::string Macro(int statements) {
  std::string t = "NAME BENCH\nINPUT A Width 40 1 1000 LENGTH\nINPUT B Height 20 1 1000 LENGTH\n"
                  "INPUT R Radius 5 1 100 LENGTH\nMAX_DRILL 8\nINSERT A/2 B/2\nSTART 0 0 0\n";
  for (int i = 0; i < statements; ++i) {
    // Keeps the numbers between 0 and 96, so a statement's text, and with it the cost of parsing
    // it, does not grow with i. For i = 100, k is 3 and the statement is "LINE A+3 B*2-3".
    std::string k = std::to_string(i % 97);
    switch (i % 4) {
      case 0: t += "LINE A+" + k + " B*2-" + k + "\n"; break;
      case 1: t += "ARC " + k + "-R SIN[30]*B 90\n"; break;
      case 2: t += "LINE XMAX/4-A " + k + "/2+R^2\n"; break;
      default: t += "ARC_C A B/2 45\n"; break;
    }
  }
  return t + "END\n";
}

struct Bench {
  Bench() {
    Quiet();
    bar.length = 1000;
    auto* p = new QProfileBase(&bar);
    p->ymax = 60, p->zmax = 80;
    bar.SetProfile(p);
  }
  QBar bar;
};

void BM_ParseAndEvaluate(benchmark::State& state) {
  Bench b;
  std::string text = Macro(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A new cut in each round, so no parsed macro carries over; its construction and destruction
    // count in the time.
    QCut cut(&b.bar);
    cut.ParseLavText(text, "BENCH.LAV");
    benchmark::DoNotOptimize(cut.EvaluateLav(0));
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseAndEvaluate)->Arg(10)->Arg(100)->Arg(1000)->Complexity(benchmark::oN);

void BM_EvaluateParameterSets(benchmark::State& state) {
  Bench b;
  QCut cut(&b.bar);
  // Parsed before the timed loop, which leaves only evaluation to be measured.
  cut.ParseLavText(Macro(20), "BENCH.LAV");
  const int sets = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // The first value runs from 20 to 69 and the second from 10 to 39, so the pair repeats after
    // 150 sets.
    for (int i = 0; i < sets; ++i) {
      (*cut.Lav.params)[0].value = 20 + i % 50;
      (*cut.Lav.params)[1].value = 10 + i % 30;
      benchmark::DoNotOptimize(cut.EvaluateLav(0));
    }
  }
  state.SetComplexityN(sets);
  state.SetItemsProcessed(state.iterations() * sets);
}
BENCHMARK(BM_EvaluateParameterSets)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
