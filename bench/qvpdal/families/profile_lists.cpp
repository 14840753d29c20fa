// The profiles of a series, line and dimension (dalGetProfBySerieLineaDim_first: five rows of the
// 23 values, the first read out), ten profiles a series whatever the size of the catalogue.
#include "bench/qvpdal/families/catalogue_bench.h"
#include "libs/qvpdal/families/profile_lists.h"

namespace {

// Times selecting profiles by series, line and dimension, with a wide row to read out. kFill puts
// ten neighbouring rows in a series and alternates the two dimensions, so a search matches half of
// a series. ProfilesOfADimension varies the series and keeps line and dimension fixed, for the
// export and the plain statement alike.
const char* kFill =
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $ROWS - 1) "
    "INSERT INTO Profili (Serie, Codice, Descr, Linea, Dimensione, LMIN) SELECT 'S' || (i / 10), 'C' || i, 'Profilo', "
    "'L', 'D' || (i % 2), i FROM n;\n";

void ProfilesOfADimension(benchmark::State& state) {
  // With 1000 rows there are 100 series; n = 1 gives 7919 % 100 = 19, so S19, rows 190 to 199, of
  // which the odd ones, C191 to C199, have dimension D1.
  const int64_t series = state.range(0) / 10;
  auto name = [&](int64_t n) { return "S" + std::to_string(n * 7919 % series); };
  qvpdal::bench::CatalogueLookup(
      state, "qvpdal-bench-profile-lists.db", kFill,
      [&](int64_t n) {
        int32_t i[16];
        char t[4][128];
        double r[4];
        // The output pointers match the statement's 23 columns in number and kind, so a column
        // added to or dropped from one side must change on the other too.
        return dalGetProfBySerieLineaDim_first(name(n).c_str(), "L", "D1", &i[0], t[0], t[1], t[2], &i[1], t[3], &i[2],
                                               &i[3], &i[4], &i[5], &i[6], &i[7], &i[8], &i[9], &i[10], &i[11], &r[0],
                                               &r[1], &r[2], &r[3], &i[12], &i[13], &i[14]);
      },
      "SELECT pkId AS PkId, Codice, Descr, ClasseUso, LevelID AS LevelId, Forma, Utilizzo1, Utilizzo2, Utilizzo3, "
      "Utilizzo4, Utilizzo5, Utilizzo6, Utilizzo7, Utilizzo8, Utilizzo9, Utilizzo10, LMIN, LMAX, HMIN, HMAX, "
      "Predefinito, TutteDimens, bloccaggio_vetro FROM Profili WHERE Serie = ? AND Linea = ? AND Dimensione = ? "
      "ORDER BY Codice",
      [&](sqlite3_stmt* s, int64_t n) {
        qvpdal::bench::BindText(s, 1, name(n));
        qvpdal::bench::BindText(s, 2, "L");
        qvpdal::bench::BindText(s, 3, "D1");
      });
}

}  // namespace

CATALOGUE_BENCHMARK(ProfilesOfADimension);
