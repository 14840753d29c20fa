// The node check of one series (dalIsNodoCheckAcc: a LIKE on the series whose bound value matches as
// written).
#include "bench/qvpdal/families/catalogue_bench.h"
#include "libs/qvpdal/families/profile_maintenance.h"

namespace {

const char* kFill =
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $ROWS - 1) "
    "INSERT INTO Serie (Serie, Tipo, CheckNodi) SELECT 'S' || i, 1, i % 2 FROM n;\n";

void NodeCheck(benchmark::State& state) {
  const int64_t rows = state.range(0);
  auto series = [&](int64_t n) { return "S" + std::to_string(n * 7919 % rows); };
  qvpdal::bench::CatalogueLookup(
      state, "qvpdal-bench-profile-maintenance.db", kFill,
      [&](int64_t n) {
        int32_t check = 0;
        return dalIsNodoCheckAcc(series(n).c_str(), &check);
      },
      "SELECT Serie, CheckNodi FROM Serie WHERE Serie LIKE ? ESCAPE '\\' ORDER BY Serie",
      [&](sqlite3_stmt* s, int64_t n) { qvpdal::bench::BindText(s, 1, series(n)); });
}

}  // namespace

CATALOGUE_BENCHMARK(NodeCheck);
