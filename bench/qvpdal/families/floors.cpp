// The floor kits of a series and type (dalTrovaSolaio_first: two kits a series and type).
#include "bench/qvpdal/families/catalogue_bench.h"
#include "libs/qvpdal/families/floors.h"

namespace {

// Times finding the floor kits of one series and type. kFill gives two neighbouring rows the same
// series and different groups, and FloorKits picks an existing series for the export or the stored
// query.
const char* kFill =
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $ROWS - 1) "
    "INSERT INTO Solai (Modificato, Serie, Tipo, Gruppo, NomeKit) SELECT 0, 'F' || (i / 2), 1, 'G' || (i % 2), "
    "'K' FROM n;\n";

void FloorKits(benchmark::State& state) {
  // One series per two rows: with 1000 rows, n = 1 gives 7919 % 500 = 419, so F419, stored in rows
  // 838 and 839.
  const int64_t series = state.range(0) / 2;
  auto name = [&](int64_t n) { return "F" + std::to_string(n * 7919 % series); };
  qvpdal::bench::CatalogueLookup(
      state, "qvpdal-bench-floors.db", kFill,
      [&](int64_t n) {
        FloorRoofKitRow k;
        return dalTrovaSolaio_first(name(n).c_str(), 1, &k);
      },
      "@SOLAI.XML:GET_SOLAIO",
      [&](sqlite3_stmt* s, int64_t n) {
        qvpdal::bench::BindText(s, 1, name(n));
        // Must stay equal to the type in the export call and in kFill, where all kits have type 1.
        sqlite3_bind_int(s, 2, 1);
      });
}

}  // namespace

CATALOGUE_BENCHMARK(FloorKits);
