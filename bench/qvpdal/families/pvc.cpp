// PVC corrections: a glazing-bead correction by its key at 1 000 and 100 000 rows.
#include "bench/qvpdal/families/lookup_pair.h"
#include "libs/qvpdal/families/pvc.h"

namespace {

// Gives RunLookupPair a fill script, a call of the export and the equivalent SELECT with its
// binding; both lookups ask for key 577, which lies within the smaller fill too.
void PvcCorrectionLookup(benchmark::State& state) {
  // The values follow from i: at 577 the lengths are 577 and 587, the direction 1 and the
  // treatment 3.
  const std::string fill =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {rows}) INSERT INTO "
      "PVCCorrezioniFermavetri (min_len, max_len, direction, treatment, correction) SELECT i, i + 10, i % 4, i % 7, "
      "0.5 FROM n";
  qvpdal::bench::RunLookupPair(
      state, "pvc", fill,
      [] {
        double minLen, maxLen, correction;
        int32_t direction, treatment;
        return dalGetCorrFermavetriPVCbyPkId(577, &minLen, &maxLen, &direction, &treatment, &correction);
      },
      {"SELECT min_len, max_len, direction, treatment, correction FROM PVCCorrezioniFermavetri WHERE PkId = ?",
       [](sqlite3_stmt* st) { sqlite3_bind_int(st, 1, 577); }});
}

}  // namespace

BENCHMARK(PvcCorrectionLookup)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
