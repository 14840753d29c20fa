// The block files of a series, line and type (dalGetBlkFileNameBySerieLineaTipoEtc_first, type 1: two
// files a series).
#include "bench/qvpdal/families/catalogue_bench.h"
#include "libs/qvpdal/families/block_lists.h"

namespace {

// Rows 2k and 2k + 1 both get series 'S' || k, hence two files a series. IdBlocco is i + 1 in the
// second statement to match the PkId given in the first.
const char* kFill =
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $ROWS - 1) "
    "INSERT INTO NomiBlocchi (PkId, NomeFile, NomeBlk, Descr) SELECT i + 1, 'C:|BLK|B' || i || '.BLK', 'B' || i, "
    "'Blocco' FROM n;\n"
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $ROWS - 1) "
    "INSERT INTO BlocchiSerieLinea (IdBlocco, Serie, Linea, Tipo, A) SELECT i + 1, 'S' || (i / 2), 'L', 1, 0 FROM n;\n";

void BlockFiles(benchmark::State& state) {
  const int64_t series = state.range(0) / 2;
  // Scatters successive lookups over the series instead of walking them in order. With 1000 rows
  // there are 500 series, and n = 1 gives 7919 % 500 = 419, so "S419". Both sides derive the name
  // from n, so equal n means equal key.
  auto name = [&](int64_t n) { return "S" + std::to_string(n * 7919 % series); };
  qvpdal::bench::CatalogueLookup(
      state, "qvpdal-bench-block-lists.db", kFill,
      [&](int64_t n) {
        char file[260], descr[256];
        return dalGetBlkFileNameBySerieLineaTipoEtc_first(name(n).c_str(), "L", 1, 0, 0, 0, 0, file, descr);
      },
      "@STRBLK.XML:GET_BLK_FILENAME_BY_SERIE_LINEA_TIPO_ETC3",
      [&](sqlite3_stmt* s, int64_t n) {
        qvpdal::bench::BindText(s, 1, name(n));
        qvpdal::bench::BindText(s, 2, "L");
        sqlite3_bind_int(s, 3, 1);
        sqlite3_bind_int(s, 4, 0);
      });
}

}  // namespace

CATALOGUE_BENCHMARK(BlockFiles);
