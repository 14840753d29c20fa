// The deflection bands of a key (dalParamMomInerziaFreccia_first: four bands a key, the first read).
#include "bench/qvpdal/families/catalogue_bench.h"
#include "libs/qvpdal/families/profile_values.h"

namespace {

// Times reading the deflection bands stored under one key. kFill gives each key four adjoining
// bands of length 1000, and DeflectionBands asks for an existing key through the export or the
// plain statement.
const char* kFill =
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $ROWS - 1) "
    "INSERT INTO FrecceMomInerzia (Chiave, MinL, MaxL, FValue, Correction) SELECT i / 4, (i % 4) * 1000, "
    "(i % 4 + 1) * 1000, 200, 0.5 FROM n;\n";

void DeflectionBands(benchmark::State& state) {
  // With 1000 rows the keys run from 0 to 249; n = 1 gives 169, rows 676 to 679. Ordered by MinL,
  // its first band is 0 to 1000 and its last 3000 to 4000.
  const int64_t keys = state.range(0) / 4;
  auto key = [&](int64_t n) { return static_cast<int32_t>(n * 7919 % keys); };
  qvpdal::bench::CatalogueLookup(
      state, "qvpdal-bench-profile-values.db", kFill,
      [&](int64_t n) {
        double b[4];
        return dalParamMomInerziaFreccia_first(key(n), &b[0], &b[1], &b[2], &b[3]);
      },
      "SELECT MinL, MaxL, FValue, Correction FROM FrecceMomInerzia WHERE Chiave = ? ORDER BY MinL, PkId",
      [&](sqlite3_stmt* s, int64_t n) { sqlite3_bind_int(s, 1, key(n)); });
}

}  // namespace

CATALOGUE_BENCHMARK(DeflectionBands);
