#pragma once
// What the family benchmarks of the LDT and accessory exports share: the statement of a query as
// the engine sends it (for the same statement through the SQLite C API), and LDT accessory rows.
#include <sqlite3.h>

#include <string>

#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/engine/query_files.h"

namespace qvpdal::bench {

// The query's SQL with '?' markers, from the SQLite query files of the source tree.
inline std::string QueryText(const char* file, const char* id) {
  SetSqlFolder(std::string(TORNIX_SOURCE_DIR) + "/libs/qvpdal/sql/sqlite/");
  const SqlTemplate* t = FindQuery(file, id);
  return t ? t->Sql() : std::string();
}

// LDT accessory rows of the 21 kinds ({rows} of them); per kind a profile code for every ten rows,
// three accessories.
inline const char* kAccessoryRows =
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < {rows} - 1) "
    "INSERT INTO LdtAccessori (TipoLav, SerieProfilo1, CodiceProfilo1, Marca, Serie, Codice, Ldt, Macchina, "
    "Aggiunto, CodCompatLink) SELECT CASE i % 21 WHEN 13 THEN 99 WHEN 14 THEN 100 WHEN 15 THEN 101 WHEN 16 THEN "
    "102 WHEN 17 THEN 103 WHEN 18 THEN 105 WHEN 19 THEN 106 WHEN 20 THEN 107 ELSE i % 21 + 1 END, 'S', 'C' || "
    "((i / 21) % MAX({rows} / 210, 1)), 'M', 'S', 'X' || (i % 3), 'L' || (i % 100), 'M1', 0, 0 FROM n";

inline void BindText(sqlite3_stmt* s, int n, const char* text) { sqlite3_bind_text(s, n, text, -1, SQLITE_TRANSIENT); }

}  // namespace qvpdal::bench
