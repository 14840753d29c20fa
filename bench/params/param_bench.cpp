// Compiling parameter tables of 10, 100 and 1 000 formulas, each using earlier parameters and
// the piece's keywords: the time should grow linearly with the count.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "model/params/param_compile.h"
#include "model/qbar.h"
#include "platform/ui_service.h"

namespace {

void CompileTable(benchmark::State& state) {
  platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {}));
  QBar bar;
  CAMParam::CParamTable table(&bar);
  const int n = static_cast<int>(state.range(0));
  CAMParam::AppendNewParameter(table, "P0", "MAX/4");
  for (int i = 1; i < n; ++i) {
    const std::string prev = "P" + std::to_string(i - 1), half = "P" + std::to_string(i / 2);
    CAMParam::AppendNewParameter(table, "P" + std::to_string(i),
                                 i % 2 ? prev + "*1.001 + WMID" : half + " + SIN(30) - " + prev + "/1000");
  }
  for (auto _ : state) benchmark::DoNotOptimize(CAMParam::CompileParams(table));
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(CompileTable)->RangeMultiplier(10)->Range(10, 1000)->Complexity(benchmark::oN);
