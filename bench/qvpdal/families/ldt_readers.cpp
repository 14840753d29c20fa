// A typical reading of one kind (the hinge rows of one profile and accessory, user rows, ~11 rows)
// at 1 000 and 100 000 accessory rows of all kinds, through the export pair and through the same
// statement on the SQLite C API (counters direct_us and ratio).
#include <cstring>

#include "bench/qvpdal/families/lookup_pair.h"
#include "bench/qvpdal/families/query_text.h"
#include "libs/qvpdal/families/ldt_readers.h"

namespace {

void LdtReaders(benchmark::State& state) {
  LdtAccessoryRow keys;
  std::memset(&keys, 0, sizeof keys);
  std::strcpy(keys.SerieProfilo1, "S");
  std::strcpy(keys.CodiceProfilo1, "C1");
  std::strcpy(keys.Marca, "M");
  std::strcpy(keys.Serie, "S");
  std::strcpy(keys.Codice, "X2");  // the accessory of the hinge rows
  std::strcpy(keys.Macchina, "M1");
  using namespace qvpdal::bench;
  const DirectLookup direct{QueryText("LDT.XML", "GET_LDT_DATA_HINGE_USER"), [](sqlite3_stmt* s) {
                              int k = 1;
                              for (const char* t : {"S", "C1", "", "", "M", "S", "X2"}) BindText(s, k++, t);
                              for (int v : {0, 0, 0}) sqlite3_bind_int(s, k++, v);
                              BindText(s, k, "M1");
                            }};
  RunLookupPair(state, "ldt-readers", kAccessoryRows,
                [&] {
                  LdtAccessoryRow r = keys;
                  int32_t res = dalGetLdtDataHinge_first(&r, nullptr, 0, 0);
                  while (res == 1) res = dalGetLdtDataHinge_next(&r, 0);
                  return res;
                },
                direct);
}
BENCHMARK(LdtReaders)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
