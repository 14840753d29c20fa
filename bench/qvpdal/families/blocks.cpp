// The name row of a block file by its path (dalGetBlkName: the path in its stored form, one row).
#include "bench/qvpdal/families/catalogue_bench.h"
#include "libs/qvpdal/families/blocks.h"

namespace {

// Paths are stored with '|' as separator and a hundred files to a folder: row 250 is
// C:|BLK|D2|B250.BLK.
const char* kFill =
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $ROWS - 1) "
    "INSERT INTO NomiBlocchi (NomeFile, NomeBlk, FileName, NumAnte, Descr) SELECT 'C:|BLK|D' || (i / 100) || '|B' "
    "|| i || '.BLK', 'B' || i, 'B' || i || '.BLK', 1, 'Blocco' FROM n;\n";

void BlockName(benchmark::State& state) {
  const int64_t rows = state.range(0);
  // Must build the same paths as the fill, or the lookups find nothing. With 1000 rows, n = 1
  // gives i = 919, folder D9 and file B919.BLK.
  auto path = [&](int64_t n, char sep) {
    const int64_t i = n * 7919 % rows;
    return std::string("C:") + sep + "BLK" + sep + "D" + std::to_string(i / 100) + sep + "B" + std::to_string(i) +
           ".BLK";
  };
  // The library call gets the path with backslashes, the direct statement the stored form with
  // '|'.
  qvpdal::bench::CatalogueLookup(
      state, "qvpdal-bench-blocks.db", kFill,
      [&](int64_t n) {
        char name[101], descr[256];
        int32_t t, d, p, a;
        return dalGetBlkName(path(n, '\\').c_str(), name, &t, &d, &p, &a, descr);
      },
      "@STRBLK.XML:GET_BLK_NAME", [&](sqlite3_stmt* s, int64_t n) { qvpdal::bench::BindText(s, 1, path(n, '|')); });
}

}  // namespace

CATALOGUE_BENCHMARK(BlockName);
