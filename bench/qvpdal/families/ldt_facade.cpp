// The count of one façade kind's user rows of one profile at 1 000 and 100 000 accessory rows of
// all kinds, through the export and through the same statement on the SQLite C API (counters
// direct_us and ratio).
#include <cstring>

#include "bench/qvpdal/families/lookup_pair.h"
#include "bench/qvpdal/families/query_text.h"
#include "libs/qvpdal/families/ldt_facade.h"

namespace {

void LdtFacadeCount(benchmark::State& state) {
  LdtAccessoryRow keys;
  std::memset(&keys, 0, sizeof keys);
  std::strcpy(keys.SerieProfilo1, "S");
  std::strcpy(keys.CodiceProfilo1, "C1");
  std::strcpy(keys.Macchina, "M1");
  using namespace qvpdal::bench;
  const DirectLookup direct{QueryText("LDT.XML", "COUNT_LDT_DATA_FAC_PRE_FIX_USER"), [](sqlite3_stmt* s) {
                              BindText(s, 1, "S");
                              BindText(s, 2, "C1");
                              sqlite3_bind_int(s, 3, 0);
                              sqlite3_bind_int(s, 4, 0);
                              BindText(s, 5, "M1");
                            }};
  RunLookupPair(state, "ldt-facade", kAccessoryRows, [&] { return dalCountLdtDataFacPreFix(&keys, 0, 0); }, direct);
}
BENCHMARK(LdtFacadeCount)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
