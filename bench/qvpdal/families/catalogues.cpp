// Panel and glass catalogues: the codes of a series of one thickness at 1 000 and 100 000 codes.
#include "bench/qvpdal/families/lookup_pair.h"
#include "libs/qvpdal/families/catalogues.h"

namespace {

void PanelThicknessLookup(benchmark::State& state) {
  // Series of a hundred codes, ten thicknesses each.
  const std::string fill =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {rows}) "
      "INSERT INTO Pannelli (Serie, Codice, Spessore) SELECT 'S' || (i / 100), 'C' || i, 10 * (i % 10) FROM n";
  qvpdal::bench::RunLookupPair(
      state, "catalogues", fill,
      [] {
        char code[DAL_CATALOGUE_CODE];
        int32_t r = dalGet_pan_spessore_first("S7", 30, code);
        while (r == 1) r = dalGet_pan_spessore_next(code, 0);
        return r;
      },
      {"SELECT Codice FROM Pannelli WHERE Serie = ? AND Spessore = ? ORDER BY Codice",
       [](sqlite3_stmt* st) {
         sqlite3_bind_text(st, 1, "S7", -1, SQLITE_STATIC);
         sqlite3_bind_double(st, 2, 30);
       }});
}

}  // namespace

BENCHMARK(PanelThicknessLookup)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
