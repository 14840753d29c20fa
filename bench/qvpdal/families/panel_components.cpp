// Compound panels: the five components of one compound, among 1 000 and 100 000 component rows.
#include "bench/qvpdal/families/lookup_pair.h"
#include "libs/qvpdal/families/panel_components.h"

namespace {

// Times a full walk over the components of one compound panel. The fill inserts the panels first,
// because its second statement reads their keys to build the component rows. RunLookupPair then
// times the export walk and repeats the lookup as a join from the panel's series and code to its
// components.
void PanelComponentList(benchmark::State& state) {
  // A panel per component row; compound k holds the panels 5k .. 5k + 4.
  const std::string fill =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {rows}) "
      "INSERT INTO Pannelli (Serie, Codice) SELECT 'S', 'C' || i FROM n;\n"
      "INSERT INTO ComponentiPannello (PannelloCompostoId, PannelloComponenteId, Type) "
      "SELECT 1 + PkId / 5, PkId, 1 FROM Pannelli;";
  qvpdal::bench::RunLookupPair(
      state, "panel_components", fill,
      [] {
        ComponentRecord r;
        // With panel keys numbered from 1, C100 has key 100, and 1 + PkId / 5 is 100 for panels
        // 495 to 499. The compound is therefore complete at both table sizes.
        int32_t n = dalTrovaComponentiPannello_first("S", "C100", &r);
        while (n == 1) n = dalTrovaComponentiPannello_next(&r, 0);
        // Zero or a positive value counts as a finished lookup in RunLookupPair; a negative one
        // ends the benchmark with an error.
        return n;
      },
      {"SELECT c.PannelloComponenteId, c.Type, c.Reference, c.\"Offset\", c.Correction, c.MinLimit, c.CorrectionL, "
       "c.CorrectionH, c.Force90DegAngles, c.Correction90, c.Offset_X, c.Offset_Y, c.MirrorH, c.MirrorV, c.Angle, "
       "c.CorrectionDelta, c.CorrectionDelta90 FROM Pannelli p JOIN ComponentiPannello c ON c.PannelloCompostoId = "
       "p.PkId WHERE p.Serie = ? AND p.Codice = ? ORDER BY c.PkId",
       [](sqlite3_stmt* st) {
         sqlite3_bind_text(st, 1, "S", -1, SQLITE_STATIC);
         sqlite3_bind_text(st, 2, "C100", -1, SQLITE_STATIC);
       }});
}

}  // namespace

BENCHMARK(PanelComponentList)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
