// A typical lookup of the accessory catalogue (the row of one accessory by brand, series and code)
// at 1 000 and 100 000 accessories, through the export and through the same statement on the
// SQLite C API (AccessoryInfo/<rows>/<0 export, 1 C API>).
#include <benchmark/benchmark.h>

#include "bench/qvpdal/families/bench_db.h"
#include "libs/qvpdal/families/accessories.h"

namespace {

using namespace qvpdal;

void AccessoryInfo(benchmark::State& state) {
  const int64_t rows = state.range(0);
  const std::string fill =
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows - 1) +
      ") INSERT INTO Accessori (Marca, Serie, Codice, Categoria, Descrizione, UnVend, UnMis) SELECT 'M' || (i % 20), "
      "'S' || (i % 50), 'C' || i, 'K' || (i % 7), 'Accessorio ' || i, 1.5, 1 + i % 4 FROM n";
  if (!bench::OpenBenchDb("qvpdal-bench-accessories.db", fill)) return state.SkipWithError("open failed");
  const std::string code = "C" + std::to_string(rows / 2);
  const std::string brand = "M" + std::to_string((rows / 2) % 20), series = "S" + std::to_string((rows / 2) % 50);
  int found = 0;
  if (state.range(1) == 0) {
    for (auto _ : state) {
      AccessoryRow r;
      found = dalTrovaAccInfo(brand.c_str(), series.c_str(), code.c_str(), &r);
      benchmark::DoNotOptimize(r);
    }
  } else {
    bench::DirectQuery q("qvpdal-bench-accessories.db", "ACCESSORI.XML", "GET_ACC_INFO");
    if (!q.Ok()) return state.SkipWithError("prepare failed");
    const std::vector<Value> values = {Value::Text(brand), Value::Text(series), Value::Text(code)};
    for (auto _ : state) found = q.Run(values);
  }
  state.counters["found"] = found;
  bench::CloseBenchDb();
}
BENCHMARK(AccessoryInfo)->ArgsProduct({{1000, 100000}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
