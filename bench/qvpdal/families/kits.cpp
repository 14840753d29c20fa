// Kits: the kits of a collection at 1 000 and 100 000 kits.
#include "bench/qvpdal/families/lookup_pair.h"
#include "libs/qvpdal/families/kits.h"

namespace {

// Times a full walk over the kits of one collection. RunLookupPair runs the export walk first and
// then the plain statement for the same number of lookups, both on collection 57.
void KitCollectionLookup(benchmark::State& state) {
  const std::string fill =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {rows}) INSERT INTO Kits (Gruppo, "
      "NomeKit, Collezione, SerieProf) SELECT 'G' || (i % 10), 'K' || i, i / 10, 'S70' FROM n";
  qvpdal::bench::RunLookupPair(
      state, "kits", fill,
      [] {
        char gruppo[DAL_KIT_NAME], nome[DAL_KIT_NAME];
        // Collection 57 is i / 10 for rows 570 to 579, so the walk returns ten kits, one from each
        // group G0 to G9, at either table size.
        int32_t r = dalGetGroupsCollection_first(57, gruppo, nome);
        while (r == 1) r = dalGetGroupsCollection_next(gruppo, nome, 0);
        // A negative end result tells RunLookupPair that the export failed.
        return r;
      },
      {"SELECT Gruppo, NomeKit FROM Kits WHERE Collezione = ? ORDER BY Gruppo, NomeKit",
       [](sqlite3_stmt* st) { sqlite3_bind_int(st, 1, 57); }});
}

}  // namespace

BENCHMARK(KitCollectionLookup)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
