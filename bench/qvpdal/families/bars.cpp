// Bars: the short-bar reader by profile, treatments and colours at 1 000 and 100 000 stored bars.
#include "bench/qvpdal/families/lookup_pair.h"
#include "libs/qvpdal/families/bars.h"

namespace {

void ShortbarLookup(benchmark::State& state) {
  // A profile code per ten bars; the lookup lists the ten of one profile.
  const std::string fill =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {rows}) "
      "INSERT INTO BarreCorte (Serie, Codice, TrattSupInt, TrattSupExt, ColoreInt, ColoreExt, Qta, Multi_Barra, "
      "Lunghezza_Barra) SELECT 'S1', 'P' || (i / 10), 'TI', 'TE', 'CI', 'CE', 1, 0, 1000 + i % 10 FROM n";
  qvpdal::bench::RunLookupPair(
      state, "shortbars", fill,
      [] {
        DalBarRecord bar;
        int32_t r = dalGetShortbar_first("S1", "P57", "TI", "TE", "CI", "CE", &bar);
        while (r == 1) r = dalGetShortbar_next(&bar, 0);
        return r;
      },
      {"SELECT PkId, Serie, Codice, TrattSupInt, TrattSupExt, ColoreInt, ColoreExt, Qta, Multi_Barra, "
       "Lunghezza_Barra FROM BarreCorte WHERE Serie = ? AND Codice = ? AND TrattSupInt = ? AND TrattSupExt = ? "
       "AND ColoreInt = ? AND ColoreExt = ? ORDER BY PkId",
       [](sqlite3_stmt* st) {
         int k = 1;
         for (const char* t : {"S1", "P57", "TI", "TE", "CI", "CE"}) sqlite3_bind_text(st, k++, t, -1, SQLITE_STATIC);
       }});
}

}  // namespace

BENCHMARK(ShortbarLookup)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
