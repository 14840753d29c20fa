// The components of a compound (dalTrovaComponenti_first: the series kind, then the listing of three
// components with their profile texts).
#include "bench/qvpdal/families/catalogue_bench.h"
#include "libs/qvpdal/families/compounds.h"

namespace {

// Times listing a compound's components by its series and code. kFill enters every profile as a
// component and spreads them over compounds whose keys are the first third of the profile keys.
// CompoundComponents asks for those compounds alone, and CatalogueLookup runs the export or the
// join.
const char* kFill =
    "INSERT INTO Serie (Serie, Tipo) VALUES ('SB', 1);\n"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $ROWS) "
    "INSERT INTO Profili (pkId, Serie, Codice) SELECT i, 'SB', 'C' || i FROM n;\n"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $ROWS) "
    "INSERT INTO ComponentiProfilo (ProfCompostoId, ProfComponenteId, Angle) SELECT (i % ($ROWS / 3)) + 1, i, 1.5 FROM n;";

void CompoundComponents(benchmark::State& state) {
  // Integer division here must match $ROWS / 3 in kFill, or codes without components would be
  // asked for. With 1000 rows there are 333 compounds, and n = 1 gives C261, whose components are
  // 260, 593 and 926.
  const int64_t compounds = state.range(0) / 3;
  auto code = [&](int64_t n) { return "C" + std::to_string(n * 7919 % compounds + 1); };
  qvpdal::bench::CatalogueLookup(
      state, "qvpdal-bench-compounds.db", kFill,
      [&](int64_t n) {
        ComponentRecord r;
        return dalTrovaComponenti_first("SB", code(n).c_str(), &r);
      },
      "SELECT c.* FROM Profili p JOIN ComponentiProfilo c ON c.ProfCompostoId = p.pkId WHERE p.Serie = ? AND "
      "p.Codice = ? ORDER BY c.PkId",
      [&](sqlite3_stmt* s, int64_t n) {
        qvpdal::bench::BindText(s, 1, "SB");
        qvpdal::bench::BindText(s, 2, code(n));
      });
}

}  // namespace

CATALOGUE_BENCHMARK(CompoundComponents);
