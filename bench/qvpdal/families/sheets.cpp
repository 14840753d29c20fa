// Technical sheets: the kits of one opening at 1 000 and 100 000 kits (ten per block, ten blocks
// per opening, one opening per sheet).
#include "bench/qvpdal/families/lookup_pair.h"
#include "libs/qvpdal/families/sheets.h"

namespace {

// Fills four linked tables, then reads the kits of block 3 of sheet ST7 in two ways: through the
// first/next exports until they stop returning 1, and through one joined SELECT. Both sides must
// carry the same opening key, block and sheet name, or they would read different kits. Each should
// find ten kits, K1 to K10.
void SheetKitLookup(benchmark::State& state) {
  // The statements must run in this order, as each later one selects from the table filled before
  // it. With 1 000 rows, i runs from 0 to 9: ten sheets, ten openings, 100 blocks and 1 000 kits,
  // so ST7 exists at the smaller size too.
  const std::string fill =
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < {rows} / 100) "
      "INSERT INTO SchedeTecniche (Nome) SELECT 'ST' || i FROM n;\n"
      "INSERT INTO SchedTecVani (IdScheda, CodiceMacro, NumeroAnte, CodicePRM, TipoAnta, TelaioBattente, "
      "TelaioScorrevole, ConOvaline, ConDoghe) SELECT PkId, 1, 1, 'P', 0, 0, 0, 0, 0 FROM SchedeTecniche;\n"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10) "
      "INSERT INTO SchedTecBlocchiKit (IdVano, IdBlocco, Descr) SELECT V.PkId, n.i, 'B' FROM SchedTecVani V, n;\n"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10) "
      "INSERT INTO SchedTecKit (IdVano, IdBlocco, GruppoKit, Kit) SELECT B.IdVano, B.IdBlocco, 'G', 'K' || n.i "
      "FROM SchedTecBlocchiKit B, n";
  qvpdal::bench::RunLookupPair(
      state, "sheets", fill,
      [] {
        // The zeroed fields match the zeros that the fill stores in the other key columns, and
        // they end the one-letter CodicePRM.
        SchedTecVano v{};
        v.CodiceMacro = 1;
        v.NumeroAnte = 1;
        v.CodicePRM[0] = 'P';
        SchedTecKit kit;
        int32_t r = dalGet_lista_schedTec_kit_first("ST7", &v, 3, &kit);
        while (r == 1) r = dalGet_lista_schedTec_kit_next(&kit, 0);
        return r;
      },
      {"SELECT K.IdBlocco AS BloccoKitId, B.Descr, K.GruppoKit, K.Kit FROM SchedTecKit K JOIN SchedTecVani V ON "
       "V.PkId = K.IdVano LEFT JOIN SchedTecBlocchiKit B ON B.IdVano = K.IdVano AND B.IdBlocco = K.IdBlocco WHERE "
       "V.CodiceMacro = ? AND V.NumeroAnte = ? AND V.CodicePRM = ? AND V.TipoAnta = ? AND V.TelaioBattente = ? AND "
       "V.TelaioScorrevole = ? AND V.ConOvaline = ? AND V.ConDoghe = ? AND K.IdBlocco = ? AND V.IdScheda = "
       "(SELECT PkId FROM SchedeTecniche WHERE Nome = ?) ORDER BY K.PkId",
       [](sqlite3_stmt* st) {
         sqlite3_bind_int(st, 1, 1);
         sqlite3_bind_int(st, 2, 1);
         sqlite3_bind_text(st, 3, "P", -1, SQLITE_STATIC);
         // Markers 4 to 8 are TipoAnta to ConDoghe, zero as in the record above.
         for (int k = 4; k <= 8; ++k) sqlite3_bind_int(st, k, 0);
         sqlite3_bind_int(st, 9, 3);
         sqlite3_bind_text(st, 10, "ST7", -1, SQLITE_STATIC);
       }});
}

}  // namespace

BENCHMARK(SheetKitLookup)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
