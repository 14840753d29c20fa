// The glass contacts of a series (dalGet_contact_glass_first: four thicknesses a series, the first read).
#include "bench/qvpdal/families/catalogue_bench.h"
#include "libs/qvpdal/families/contacts.h"

namespace {

// Times reading the contacts of one glass series. kFill numbers its rows from 0, so that i / 4
// gives full groups of four, and GlassContacts passes a series name from that range to the export
// or to the stored query.
const char* kFill =
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $ROWS - 1) "
    "INSERT INTO ContattiVetro (Serie, SpessoreVetro, Tipo, Dx, Dy) SELECT 'S' || (i / 4), 4 + i % 4, 0, 1.5, 2.5 "
    "FROM n;\n";

void GlassContacts(benchmark::State& state) {
  // With 1000 rows the names run from S0 to S249; n = 1 gives 7919 % 250 = 169, so S169, rows 676
  // to 679 with thicknesses 4 to 7.
  const int64_t series = state.range(0) / 4;
  auto name = [&](int64_t n) { return "S" + std::to_string(n * 7919 % series); };
  qvpdal::bench::CatalogueLookup(
      state, "qvpdal-bench-contacts.db", kFill,
      [&](int64_t n) {
        double t, dx, dy;
        return dalGet_contact_glass_first(name(n).c_str(), &t, &dx, &dy);
      },
      "@CONTACT.XML:GET_CONTACT_GLASS", [&](sqlite3_stmt* s, int64_t n) { qvpdal::bench::BindText(s, 1, name(n)); });
}

}  // namespace

CATALOGUE_BENCHMARK(GlassContacts);
