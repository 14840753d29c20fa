// Thermal transmittance: the item reader by design and label at 1 000 and 100 000 items.
#include "bench/qvpdal/families/lookup_pair.h"
#include "libs/qvpdal/families/thermal.h"

namespace {

void ThermalItemLookup(benchmark::State& state) {
  // Items of designs of ten each; the lookup finds one of them by its key.
  const std::string fill =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {rows}) "
      "INSERT INTO TermoTrasmItems (OwnerKey, Label, TrasmittanzaTermica, ResistenzaTermica, PeriodoDiurno, "
      "PeriodoNotturno, Variante) SELECT 'JOB' || (i / 10), 'L' || (i % 10), 1.4, 0.3, 50400, 36000, 'V' FROM n";
  qvpdal::bench::RunLookupPair(
      state, "thermal", fill,
      [] {
        TermoTrasmItemRecord item;
        char label[DAL_TT_LABEL] = "L7";
        return dalGetTermoTrasmItem_first("JOB57", label, &item);
      },
      {"SELECT Label, * FROM TermoTrasmItems WHERE OwnerKey = ? AND Label LIKE ? ESCAPE '\\' ORDER BY Label",
       [](sqlite3_stmt* st) {
         sqlite3_bind_text(st, 1, "JOB57", -1, SQLITE_STATIC);
         sqlite3_bind_text(st, 2, "L7", -1, SQLITE_STATIC);
       }});
}

}  // namespace

BENCHMARK(ThermalItemLookup)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
