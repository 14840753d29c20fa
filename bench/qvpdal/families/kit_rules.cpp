// Kit rules: the rules of one group and profile series, among 1 000 and 100 000 rules, each with
// two ranges tied to a profile.
#include "bench/qvpdal/families/lookup_pair.h"
#include "libs/qvpdal/families/kit_rules.h"

namespace {

void KitRulesBySeries(benchmark::State& state) {
  // A hundred groups, ten rules of each group and series.
  const std::string fill =
      "INSERT INTO Profili (Serie, Codice, Descr) VALUES ('B', 'P', 'bench');\n"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {rows}) "
      "INSERT INTO KitRegoleAccessori (Gruppo, NomeKit, SerieProf, Codice, IdProfCode1, IdProfCode2) "
      "SELECT 'G' || (i % 100), 'K' || i, 'S' || (i / 1000), 'C' || i, 1, 1 FROM n;";
  qvpdal::bench::RunLookupPair(
      state, "kit_rules", fill,
      [] {
        KitAccessoryRuleRow r;
        int32_t n = dalGet_kitna_first("G7", "S0", &r);
        while (n == 1) n = dalGet_kitna_next(&r, 0);
        return n;
      },
      {"SELECT r.* FROM KitRegoleAccessori r LEFT JOIN Kits k ON k.Gruppo = r.Gruppo AND k.NomeKit = r.NomeKit "
       "LEFT JOIN KitGruppiDescrizioni g ON g.Gruppo = r.Gruppo WHERE (r.Gruppo = ? AND r.SeriePan = ?) OR "
       "(r.Gruppo = ? AND r.SerieProf = ?) OR (r.Gruppo = ? AND r.SerieVetri = ?) ORDER BY r.NomeKit, r.PkId",
       [](sqlite3_stmt* st) {
         for (int k = 0; k < 3; ++k) {
           sqlite3_bind_text(st, 2 * k + 1, "G7", -1, SQLITE_STATIC);
           sqlite3_bind_text(st, 2 * k + 2, "S0", -1, SQLITE_STATIC);
         }
       }});
}

}  // namespace

BENCHMARK(KitRulesBySeries)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
