// The key of a profile by series and code (IdProfilo, the lookup most catalogue exports make first).
#include "bench/qvpdal/families/catalogue_bench.h"
#include "libs/qvpdal/families/catalogue.h"

namespace {

// Measures finding one profile by series and code. kFill builds the rows, ProfileKey turns the
// iteration number into a pair that exists, and CatalogueLookup times either IdProfilo or the
// plain statement with it.
const char* kFill =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $ROWS) "
    "INSERT INTO Profili (Serie, Codice, Descr) SELECT 'S' || (i % 100), 'C' || i, 'Profilo' FROM n;";

void ProfileKey(benchmark::State& state) {
  const int64_t rows = state.range(0);
  // Series and code must come from the same row number: with 1000 rows, n = 1 gives 7919 % 1000 +
  // 1 = 920, so S20 and C920, as kFill stored them for i = 920.
  auto series = [&](int64_t n) { return "S" + std::to_string((n * 7919 % rows + 1) % 100); };
  auto code = [&](int64_t n) { return "C" + std::to_string(n * 7919 % rows + 1); };
  qvpdal::bench::CatalogueLookup(
      state, "qvpdal-bench-catalogue.db", kFill,
      [&](int64_t n) {
        int32_t key = 0;
        return IdProfilo(series(n).c_str(), code(n).c_str(), &key);
      },
      "SELECT pkId FROM Profili WHERE Serie = ? AND Codice = ?",
      [&](sqlite3_stmt* s, int64_t n) {
        qvpdal::bench::BindText(s, 1, series(n));
        qvpdal::bench::BindText(s, 2, code(n));
      });
}

}  // namespace

CATALOGUE_BENCHMARK(ProfileKey);
