// Job orders: the items of one job at 1 000 and 100 000 items, and the unique id of a job by name.
#include "bench/qvpdal/families/lookup_pair.h"
#include "libs/qvpdal/families/jobs.h"

namespace {

void JobItemLookup(benchmark::State& state) {
  // Jobs of ten items each; the lookup walks the ten of one job.
  const std::string fill =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {rows}) "
      "INSERT INTO VociCommessa (NomeCommessa, label, prezzo, SerieProfili, TipoStruttura, Posizione) "
      "SELECT 'J' || (i / 10), 'W' || (i % 10), 100.5, 'SP', 1, i % 10 FROM n";
  qvpdal::bench::RunLookupPair(
      state, "jobitems", fill,
      [] {
        char label[DAL_JOB_ITEM_NAME], sp[DAL_JOB_ITEM_NAME], span[DAL_JOB_ITEM_NAME], sv[DAL_JOB_ITEM_NAME],
            origin[DAL_JOB_TEXT], opening[12], descr[DAL_JOB_TEXT], where[DAL_JOB_ITEM_NAME];
        double price, doors, windows, joints;
        int32_t type;
        int32_t r = dalGetJobItem_first("J57", label, &price, &doors, &windows, &joints, sp, span, sv, &type, origin,
                                        opening, descr, where);
        while (r == 1)
          r = dalGetJobItem_next(label, &price, &doors, &windows, &joints, sp, span, sv, &type, origin, opening, descr,
                                 where, 0);
        return r;
      },
      {"SELECT label, prezzo, Numero_Porte, Numero_Finestre, Numero_Joint, SerieProfili, SeriePannelli, SerieVetri, "
       "TipoStruttura, str_origine, COALESCE(tipo_apertura, 0) AS tipo_apertura, Descrizione, Ubicazione FROM "
       "VociCommessa WHERE NomeCommessa = ? ORDER BY Posizione, label",
       [](sqlite3_stmt* st) { sqlite3_bind_text(st, 1, "J57", -1, SQLITE_STATIC); }});
}

}  // namespace

BENCHMARK(JobItemLookup)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
