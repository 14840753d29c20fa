// The count of one façade kind's user rows of one profile at 1 000 and 100 000 accessory rows of
// all kinds, through the export and through the same statement on the SQLite C API
// (LdtFacadeCount/<rows>/<0 export, 1 C API>).
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/qvpdal/families/bench_db.h"
#include "libs/qvpdal/families/ldt_facade.h"

namespace {

using namespace qvpdal;

// The count of one façade kind's user rows of one profile (LdtFacadeCount/<rows>/<0 export, 1 C API>).
void LdtFacadeCount(benchmark::State& state) {
  if (!bench::OpenBenchDb("qvpdal-bench-ldt-facade.db", bench::FillAccessoryRows(state.range(0))))
    return state.SkipWithError("open failed");
  int count = 0;
  if (state.range(1) == 0) {
    LdtAccessoryRow keys;
    std::memset(&keys, 0, sizeof keys);
    std::strcpy(keys.SerieProfilo1, "S");
    std::strcpy(keys.CodiceProfilo1, "C1");
    std::strcpy(keys.Macchina, "M1");
    for (auto _ : state) count = dalCountLdtDataFacPreFix(&keys, 0, 0);
  } else {
    bench::DirectQuery q("qvpdal-bench-ldt-facade.db", "LDT.XML", "COUNT_LDT_DATA_FAC_PRE_FIX_USER");
    if (!q.Ok()) return state.SkipWithError("prepare failed");
    const std::vector<Value> values = {Value::Text("S"), Value::Text("C1"), Value::Int(0), Value::Int(0),
                                       Value::Text("M1")};
    for (auto _ : state) count = q.Run(values);
  }
  state.counters["count"] = count;
  bench::CloseBenchDb();
}
BENCHMARK(LdtFacadeCount)->ArgsProduct({{1000, 100000}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
