// A typical lookup of the accessory catalogue (the row of one accessory by brand, series and code)
// at 1 000 and 100 000 accessories, through the export and through the same statement on the
// SQLite C API (counters direct_us and ratio).
#include <string>

#include "bench/qvpdal/families/lookup_pair.h"
#include "bench/qvpdal/families/query_text.h"
#include "libs/qvpdal/families/accessories.h"

namespace {

void AccessoryInfo(benchmark::State& state) {
  const int64_t half = state.range(0) / 2;
  const std::string code = "C" + std::to_string(half), brand = "M" + std::to_string(half % 20),
                    series = "S" + std::to_string(half % 50);
  using namespace qvpdal::bench;
  const DirectLookup direct{QueryText("ACCESSORI.XML", "GET_ACC_INFO"), [&](sqlite3_stmt* s) {
                              BindText(s, 1, brand.c_str());
                              BindText(s, 2, series.c_str());
                              BindText(s, 3, code.c_str());
                            }};
  RunLookupPair(state, "accessories",
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < {rows} - 1) "
                "INSERT INTO Accessori (Marca, Serie, Codice, Categoria, Descrizione, UnVend, UnMis) SELECT "
                "'M' || (i % 20), 'S' || (i % 50), 'C' || i, 'K' || (i % 7), 'Accessorio ' || i, 1.5, 1 + i % 4 FROM n",
                [&] {
                  AccessoryRow r;
                  return dalTrovaAccInfo(brand.c_str(), series.c_str(), code.c_str(), &r);
                },
                direct);
}
BENCHMARK(AccessoryInfo)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
