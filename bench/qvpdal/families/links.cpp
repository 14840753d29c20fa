// The linked rows of a piece (dalProfListaAccPieceFlt_first: five links a profile, the first read).
#include "bench/qvpdal/families/catalogue_bench.h"
#include "libs/qvpdal/families/links.h"

namespace {

// Times reading the accessories linked to one profile. kFill gives five neighbouring rows the same
// profile key, and PieceLinks derives an existing key from the iteration number for the export or
// the stored query.
const char* kFill =
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $ROWS - 1) "
    "INSERT INTO ProfiliAccessori (IdProf, IdAcc, Tipo, Codice, Filtro, Descr, GruppoId, Lung) SELECT i / 5, i, 1, "
    "'C' || i, 'F', 'Descrizione', 1, 1000 + i FROM n;\n";

void PieceLinks(benchmark::State& state) {
  // Keys start at 0 and stay below this count, which also keeps the narrowing to 32 bits lossless:
  // with 1000 rows, n = 1 gives 7919 % 200 = 119, rows 595 to 599.
  const int64_t profiles = state.range(0) / 5;
  auto key = [&](int64_t n) { return static_cast<int32_t>(n * 7919 % profiles); };
  qvpdal::bench::CatalogueLookup(
      state, "qvpdal-bench-links.db", kFill,
      [&](int64_t n) {
        AccessoryPieceFilterRecord r;
        return dalProfListaAccPieceFlt_first(key(n), &r);
      },
      "@PROFILI.XML:GET_PROF_ACC_COLLEGATI_PIECE",
      [&](sqlite3_stmt* s, int64_t n) { sqlite3_bind_int(s, 1, key(n)); });
}

}  // namespace

CATALOGUE_BENCHMARK(PieceLinks);
