// The hooking-point categories of a profile (dalGetCatPtoAggByProf_first: two categories a profile).
#include "bench/qvpdal/families/catalogue_bench.h"
#include "libs/qvpdal/families/hooking_points.h"

namespace {

// Times reading the category ids tied to one profile. kFill links each profile to C0 and C1 in two
// neighbouring rows, and ProfileCategories asks for one of these profiles through the export or
// the stored query.
const char* kFill =
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $ROWS - 1) "
    "INSERT INTO PtoAggUtentiProf (IdPuntoAggancio, SerieProf, CodiceProf) SELECT 'C' || (i % 2), 'S', "
    "'P' || (i / 2) FROM n;\n";

void ProfileCategories(benchmark::State& state) {
  // Halving the row count keeps the codes within those filled: with 1000 rows they run from P0 to
  // P499, and n = 1 gives P419, rows 838 and 839.
  const int64_t profiles = state.range(0) / 2;
  auto code = [&](int64_t n) { return "P" + std::to_string(n * 7919 % profiles); };
  qvpdal::bench::CatalogueLookup(
      state, "qvpdal-bench-hooking-points.db", kFill,
      [&](int64_t n) {
        char id[51];
        return dalGetCatPtoAggByProf_first("S", code(n).c_str(), id);
      },
      "@PTOAGG.XML:GET_ID_BYPROF",
      [&](sqlite3_stmt* s, int64_t n) {
        qvpdal::bench::BindText(s, 1, "S");
        qvpdal::bench::BindText(s, 2, code(n));
      });
}

}  // namespace

CATALOGUE_BENCHMARK(ProfileCategories);
