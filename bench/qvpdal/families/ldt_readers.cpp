// A typical reading of one kind (the hinge rows of one profile and accessory, user rows) at 1 000
// and 100 000 accessory rows of all kinds, through the export pair and through the same statement
// on the SQLite C API (LdtReaders/<rows>/<0 export, 1 C API>).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "libs/qvpdal/engine/connections.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/engine/query_files.h"
#include "libs/qvpdal/engine/startup.h"
#include "libs/qvpdal/families/ldt_readers.h"

namespace fs = std::filesystem;

namespace {

void LdtReaders(benchmark::State& state) {
  const int64_t rows = state.range(0);
  const fs::path db = fs::temp_directory_path() / "qvpdal-bench-ldt-readers.db";
  fs::remove(db);
  fs::remove(db.string() + ".qvpdal");
  qvpdal::InitInstance();
  qvpdal::SetSqlFolder(std::string(TORNIX_SOURCE_DIR) + "/libs/qvpdal/sql/sqlite/");
  const std::string conn = "DRIVER=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so;DATABASE=" + db.string() + ";";
  if (dalOpenDatabase(conn.c_str()) != 1) return state.SkipWithError("open failed");
  // Rows of the 21 kinds; per kind a profile code for every ten rows, three accessories.
  const std::string codes = std::to_string(rows / 210 > 0 ? rows / 210 : 1);
  qvpdal::MainConnection().ExecuteDirect(
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows - 1) +
      ") INSERT INTO LdtAccessori (TipoLav, SerieProfilo1, CodiceProfilo1, SerieProfilo2, CodiceProfilo2, Marca, "
      "Serie, Codice, Ldt, Macchina) SELECT CASE i % 21 WHEN 13 THEN 99 WHEN 14 THEN 100 WHEN 15 THEN 101 "
      "WHEN 16 THEN 102 WHEN 17 THEN 103 WHEN 18 THEN 105 WHEN 19 THEN 106 WHEN 20 THEN 107 ELSE i % 21 + 1 END, "
      "'S', 'C' || ((i / 21) % " + codes + "), '', '', 'M', 'S', 'X' || (i % 3), 'L' || (i % 100), 'M1' FROM n");
  LdtAccessoryRow keys;
  std::memset(&keys, 0, sizeof keys);
  std::strcpy(keys.SerieProfilo1, "S");
  std::strcpy(keys.CodiceProfilo1, "C1");
  std::strcpy(keys.Marca, "M");
  std::strcpy(keys.Serie, "S");
  std::strcpy(keys.Codice, "X2");  // the accessory of the hinge rows
  std::strcpy(keys.Macchina, "M1");
  int found = 0;
  if (state.range(1) == 0) {
    for (auto _ : state) {
      LdtAccessoryRow r = keys;
      found = 0;
      for (int32_t res = dalGetLdtDataHinge_first(&r, nullptr, 0, 0); res == 1; res = dalGetLdtDataHinge_next(&r, 0))
        ++found;
      benchmark::DoNotOptimize(r);
    }
  } else {
    sqlite3* h = nullptr;
    sqlite3_open(db.string().c_str(), &h);
    sqlite3_exec(h, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
    sqlite3_stmt* sel = nullptr;
    const std::string sql = qvpdal::FindQuery("LDT.XML", "GET_LDT_DATA_HINGE_USER")->Sql();
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &sel, nullptr) != SQLITE_OK) return state.SkipWithError(sqlite3_errmsg(h));
    for (auto _ : state) {
      int k = 1;
      for (const char* t : {keys.SerieProfilo1, keys.CodiceProfilo1, keys.SerieProfilo2, keys.CodiceProfilo2, keys.Marca,
                            keys.Serie, keys.Codice})
        sqlite3_bind_text(sel, k++, t, -1, SQLITE_STATIC);
      for (int v : {0, 0, 0}) sqlite3_bind_int(sel, k++, v);
      sqlite3_bind_text(sel, k++, keys.Macchina, -1, SQLITE_STATIC);
      LdtAccessoryRow r = keys;
      found = 0;
      while (sqlite3_step(sel) == SQLITE_ROW) {
        // Every column read out, as the reader fills its members.
        for (int c = 0; c < sqlite3_column_count(sel); ++c) {
          if (sqlite3_column_type(sel, c) == SQLITE_TEXT)
            std::snprintf(r.Ldt, sizeof r.Ldt, "%s", sqlite3_column_text(sel, c));
          else
            r.Offset += sqlite3_column_double(sel, c);
        }
        ++found;
      }
      sqlite3_reset(sel);
      benchmark::DoNotOptimize(r);
    }
    sqlite3_finalize(sel);
    sqlite3_close(h);
  }
  state.counters["rows_found"] = found;
  dalCloseDatabase();
  qvpdal::ExitInstance();
}
BENCHMARK(LdtReaders)->ArgsProduct({{1000, 100000}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
