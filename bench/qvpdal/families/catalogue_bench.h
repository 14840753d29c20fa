#pragma once
// The lookups of the profile catalogue, links, blocks, contacts and joints at 1 000 and 100 000
// rows (range 0), through the export (range 1 = 0) and as the same statement through the SQLite C
// API on the same database (range 1 = 1): the ratio of the two is the library's cost, the growth
// from 1k to 100k rows shows whether the lookup keeps to its index.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>

#include "libs/qvpdal/engine/connections.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/engine/query_files.h"
#include "libs/qvpdal/engine/startup.h"
#include "libs/qvpdal/qvpdal.h"
#include "platform/paths.h"

namespace qvpdal::bench {

namespace fs = std::filesystem;

// A fresh design database named `name` filled by `fill` (statements with `$ROWS` for the row count).
inline fs::path FilledCatalogue(const char* name, int64_t rows, std::string fill) {
  const fs::path db = platform::PrivateTempFolder() / name;  // removed at exit
  fs::remove(db);
  fs::remove(db.string() + ".qvpdal");
  fs::remove(db.string() + "-wal");
  fs::remove(db.string() + "-shm");
  for (size_t at; (at = fill.find("$ROWS")) != std::string::npos;) fill.replace(at, 5, std::to_string(rows));
  InitInstance();
  SetSqlFolder(std::string(TORNIX_SOURCE_DIR) + "/libs/qvpdal/sql/sqlite/");
  const std::string conn = "DRIVER=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so;DATABASE=" + db.string() + ";";
  if (dalOpenDatabase(conn.c_str()) != 1) return {};
  MainConnection().ExecuteScript(fill);
  MainConnection().ExecuteDirect("ANALYZE");
  return db;
}

// Runs the lookup through the export (`viaExport`, called with the iteration number) or the same
// statement with its values bound (`bind`) through the SQLite C API, reading every column. `sql`
// "@FILE:ID" is the statement the engine makes of that query.
inline void CatalogueLookup(benchmark::State& state, const char* name, const std::string& fill,
                            const std::function<int32_t(int64_t)>& viaExport, std::string sql,
                            const std::function<void(sqlite3_stmt*, int64_t)>& bind) {
  const fs::path db = FilledCatalogue(name, state.range(0), fill);
  if (db.empty()) return state.SkipWithError("open failed");
  if (!sql.empty() && sql[0] == '@') {
    const size_t colon = sql.find(':');
    const SqlTemplate* t = FindQuery(sql.substr(1, colon - 1), sql.substr(colon + 1));
    sql = t ? t->Sql() : std::string();
  }
  int64_t n = 0;
  if (state.range(1) == 0) {
    for (auto _ : state) benchmark::DoNotOptimize(viaExport(n++));
  } else {
    sqlite3* h = nullptr;
    sqlite3_stmt* s = nullptr;
    sqlite3_open(db.string().c_str(), &h);
    sqlite3_exec(h, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) state.SkipWithError(sqlite3_errmsg(h));
    std::string text;
    for (auto _ : state) {
      if (!s) break;
      bind(s, n++);
      while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
          if (sqlite3_column_type(s, c) == SQLITE_TEXT)
            text.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
          else
            benchmark::DoNotOptimize(sqlite3_column_double(s, c));
        }
      }
      sqlite3_reset(s);
      benchmark::DoNotOptimize(text);
    }
    sqlite3_finalize(s);
    sqlite3_close(h);
  }
  dalCloseDatabase();
  ExitInstance();
}

inline void BindText(sqlite3_stmt* s, int n, const std::string& text) {
  sqlite3_bind_text(s, n, text.c_str(), -1, SQLITE_TRANSIENT);
}

}  // namespace qvpdal::bench

#define CATALOGUE_BENCHMARK(fn) \
  BENCHMARK(fn)->ArgsProduct({{1000, 100000}, {0, 1}})->ArgNames({"rows", "direct"})->Unit(benchmark::kMicrosecond)
