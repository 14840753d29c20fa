// A typical reading of one kind (the hinge rows of one profile and accessory, user rows) at 1 000
// and 100 000 accessory rows of all kinds, through the export pair and through the same statement
// on the SQLite C API (LdtReaders/<rows>/<0 export, 1 C API>).
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/qvpdal/families/bench_db.h"
#include "libs/qvpdal/families/ldt_readers.h"

namespace {

using namespace qvpdal;

void LdtReaders(benchmark::State& state) {
  if (!bench::OpenBenchDb("qvpdal-bench-ldt-readers.db", bench::FillAccessoryRows(state.range(0))))
    return state.SkipWithError("open failed");
  LdtAccessoryRow keys;
  std::memset(&keys, 0, sizeof keys);
  std::strcpy(keys.SerieProfilo1, "S");
  std::strcpy(keys.CodiceProfilo1, "C1");
  std::strcpy(keys.Marca, "M");
  std::strcpy(keys.Serie, "S");
  std::strcpy(keys.Codice, "X2");  // the accessory of the hinge rows
  std::strcpy(keys.Macchina, "M1");
  int found = 0;
  if (state.range(1) == 0) {
    for (auto _ : state) {
      LdtAccessoryRow r = keys;
      found = 0;
      for (int32_t res = dalGetLdtDataHinge_first(&r, nullptr, 0, 0); res == 1; res = dalGetLdtDataHinge_next(&r, 0))
        ++found;
      benchmark::DoNotOptimize(r);
    }
  } else {
    bench::DirectQuery q("qvpdal-bench-ldt-readers.db", "LDT.XML", "GET_LDT_DATA_HINGE_USER");
    if (!q.Ok()) return state.SkipWithError("prepare failed");
    const std::vector<Value> values = {Value::Text("S"), Value::Text("C1"), Value::Text(""), Value::Text(""),
                                       Value::Text("M"), Value::Text("S"),  Value::Text("X2"), Value::Int(0),
                                       Value::Int(0),    Value::Int(0),     Value::Text("M1")};
    for (auto _ : state) found = q.Run(values);
  }
  state.counters["rows_found"] = found;
  bench::CloseBenchDb();
}
BENCHMARK(LdtReaders)->ArgsProduct({{1000, 100000}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
