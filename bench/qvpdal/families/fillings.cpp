// Fillings: the search by profile series, type and glass thickness at 1 000 and 100 000 fillings.
#include "bench/qvpdal/families/lookup_pair.h"
#include "libs/qvpdal/families/fillings.h"

namespace {

// Times a full walk over the fillings that match a series, a type and a thickness range.
// RunLookupPair fills the database, times the export walk, then runs the plain statement as many
// times for comparison. The values searched for are fixed, so both table sizes give the same
// answer.
void FillingSearch(benchmark::State& state) {
  // Series of a hundred fillings, ten thicknesses each; the search finds ten.
  const std::string fill =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {rows}) INSERT INTO Riempimenti "
      "(Codice, Tipologia, SerieProfilo, SpessoreVetro, InfoVetri, SpazioUtile, SpazioUtile2) SELECT 'F' || i, 'VETRO', "
      "'S' || (i / 100), 10 + i % 10, '4|16|4', 12, 3 FROM n";
  qvpdal::bench::RunLookupPair(
      state, "fillings", fill,
      [] {
        FillingRow row;
        // Equal bounds pick a single thickness: S7 holds rows 700 to 799, and 10 + i % 10 is 14
        // for 704, 714 and so on up to 794.
        int32_t r = dalGet_lista_riemp_byvalues_first("S7", "VETRO", 14, 14, &row);
        while (r == 1) r = dalGet_lista_riemp_byvalues_next(&row, 0);
        // The result that ended the walk is passed on, because RunLookupPair takes a negative one
        // as a failure and stops.
        return r;
      },
      {"SELECT Codice, Descrizione, IRD, Tolleranza, SerieProfilo, SpessoreVetro, InfoVetri, SpazioUtile, SpazioUtile2, "
       "CodiceFermavetro, CodiceFermavetro2, TypeFermavetri FROM Riempimenti WHERE SerieProfilo = ? AND Tipologia = ? "
       "AND SpessoreVetro >= ? AND SpessoreVetro <= ? ORDER BY Codice",
       [](sqlite3_stmt* st) {
         sqlite3_bind_text(st, 1, "S7", -1, SQLITE_STATIC);
         sqlite3_bind_text(st, 2, "VETRO", -1, SQLITE_STATIC);
         sqlite3_bind_double(st, 3, 14);
         sqlite3_bind_double(st, 4, 14);
       }});
}

}  // namespace

BENCHMARK(FillingSearch)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
