#pragma once
// A family lookup through the exports and the same statement through the SQLite C API, on one
// design database filled with a given number of rows: the benchmark times the export and sets the
// counters `direct_us` (the statement alone, per lookup) and `ratio` (export / direct).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "libs/qvpdal/engine/connections.h"
#include "libs/qvpdal/engine/query_files.h"
#include "libs/qvpdal/engine/startup.h"
#include "libs/qvpdal/qvpdal.h"
#include "platform/paths.h"

namespace qvpdal::bench {

namespace fs = std::filesystem;

struct DirectLookup {
  std::string sql;                         // the statement with '?' markers, as the engine sends it
  std::function<void(sqlite3_stmt*)> bind;  // binds its values
};

// `fill` is a script (statements ending a line with ";") run with "{rows}" replaced by the row count; `lookup` runs one export.
inline void RunLookupPair(benchmark::State& state, const char* name, const std::string& fill,
                          const std::function<int32_t()>& lookup, const DirectLookup& direct) {
  // In the process's private folder, removed at exit.
  const fs::path db = platform::PrivateTempFolder() / (std::string("qvpdal-bench-") + name + ".db");
  fs::remove(db);
  fs::remove(db.string() + ".qvpdal");
  qvpdal::InitInstance();
  qvpdal::SetSqlFolder(std::string(TORNIX_SOURCE_DIR) + "/libs/qvpdal/sql/sqlite/");
  const std::string conn = "DRIVER=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so;DATABASE=" + db.string() + ";";
  if (dalOpenDatabase(conn.c_str()) != 1) return state.SkipWithError("open failed");
  std::string sql = fill;
  const std::string rows = std::to_string(state.range(0));
  for (size_t at; (at = sql.find("{rows}")) != std::string::npos;) sql.replace(at, 6, rows);
  qvpdal::MainConnection().ExecuteScript(sql);
  qvpdal::MainConnection().ExecuteDirect("ANALYZE");
  int64_t lookups = 0;
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (lookup() < 0) {
      state.SkipWithError("the export failed");
      break;
    }
    ++lookups;
  }
  const double exportUs =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count() /
      static_cast<double>(lookups > 0 ? lookups : 1);
  dalCloseDatabase();
  qvpdal::ExitInstance();

  sqlite3* h = nullptr;
  sqlite3_open(db.string().c_str(), &h);
  sqlite3_exec(h, "PRAGMA case_sensitive_like = ON;", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, direct.sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_close(h);
    return state.SkipWithError("the direct statement does not compile");
  }
  const auto start = std::chrono::steady_clock::now();
  for (int64_t n = 0; n < lookups; ++n) {
    direct.bind(st);
    double sum = 0;
    // Every column read in its own type, as the export reads them.
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        switch (sqlite3_column_type(st, c)) {
          case SQLITE_TEXT: sum += sqlite3_column_bytes(st, c); break;
          case SQLITE_INTEGER: sum += static_cast<double>(sqlite3_column_int64(st, c)); break;
          case SQLITE_FLOAT: sum += sqlite3_column_double(st, c); break;
          default: break;
        }
      }
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_reset(st);
  }
  const double directUs =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(lookups > 0 ? lookups : 1);
  sqlite3_finalize(st);
  sqlite3_close(h);
  state.counters["direct_us"] = directUs;
  state.counters["ratio"] = directUs > 0 ? exportUs / directUs : 0.0;
}

}  // namespace qvpdal::bench
