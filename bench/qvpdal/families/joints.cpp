// The accessory rules of a joint series (dalAccGiunto_first: three rules a series, the first read).
#include "bench/qvpdal/families/catalogue_bench.h"
#include "libs/qvpdal/families/joints.h"

namespace {

// Times reading the accessory rules of one joint series. kFill groups its rows by i / 3, and
// JointRules asks the export or the stored query for a series that has all three of its rules.
const char* kFill =
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $ROWS - 1) "
    "INSERT INTO RegoleGiunti (Insieme, SerieGiunto, CodiceProf, Tipo, Marca, Serie, Codice) SELECT 0, 'G' || (i / 3), "
    "'P', 1, 'ALFA', 'S', 'C' || i FROM n;\n";

void JointRules(benchmark::State& state) {
  // Rounding down leaves out the last, partly filled series: 1000 rows give 333 names, G0 to G332,
  // while G333 holds row 999 alone.
  const int64_t series = state.range(0) / 3;
  auto name = [&](int64_t n) { return "G" + std::to_string(n * 7919 % series); };
  qvpdal::bench::CatalogueLookup(
      state, "qvpdal-bench-joints.db", kFill,
      [&](int64_t n) {
        JointAccessoryRecord r;
        return dalAccGiunto_first(name(n).c_str(), &r);
      },
      "@GIUNTI.XML:GET_ACC_GIUNTO",
      [&](sqlite3_stmt* s, int64_t n) {
        qvpdal::bench::BindText(s, 1, name(n));
        // The statement takes the series name at two markers, the export just once.
        qvpdal::bench::BindText(s, 2, name(n));
      });
}

}  // namespace

CATALOGUE_BENCHMARK(JointRules);
