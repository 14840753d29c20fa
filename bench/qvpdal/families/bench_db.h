#pragma once
// The design database of a family benchmark: a fresh SQLite file opened through the library, and
// the same file through the SQLite C API, so that one statement can be timed both ways.
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "libs/qvpdal/engine/connections.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/engine/query_files.h"
#include "libs/qvpdal/engine/startup.h"
#include "libs/qvpdal/qvpdal.h"

namespace qvpdal::bench {

// Opens a fresh database file through the library and runs `fill` (SQL) on it.
inline bool OpenBenchDb(const char* name, const std::string& fill) {
  const std::filesystem::path db = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove(db);
  std::filesystem::remove(db.string() + ".qvpdal");
  InitInstance();
  SetSqlFolder(std::string(TORNIX_SOURCE_DIR) + "/libs/qvpdal/sql/sqlite/");
  const std::string conn = "DRIVER=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so;DATABASE=" + db.string() + ";";
  if (dalOpenDatabase(conn.c_str()) != 1) return false;
  MainConnection().ExecuteDirect(fill);
  return true;
}

inline void CloseBenchDb() {
  dalCloseDatabase();
  ExitInstance();
}

// A query of the library's query files prepared on the same file through the C API; Run() binds
// the values (texts and integers) as the engine does and reads every column of every row.
class DirectQuery {
 public:
  DirectQuery(const char* name, const char* file, const char* query) {
    const std::filesystem::path db = std::filesystem::temp_directory_path() / name;
    sqlite3_open(db.string().c_str(), &h_);
    sqlite3_exec(h_, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
    const SqlTemplate* t = FindQuery(file, query);
    if (!t || sqlite3_prepare_v2(h_, t->Sql().c_str(), -1, &s_, nullptr) != SQLITE_OK) s_ = nullptr;
  }
  ~DirectQuery() {
    sqlite3_finalize(s_);
    sqlite3_close(h_);
  }
  bool Ok() const { return s_ != nullptr; }
  // The rows found.
  int Run(const std::vector<Value>& values) {
    int k = 1;
    for (const Value& v : values) {
      if (v.kind == Value::Kind::Text)
        sqlite3_bind_text(s_, k++, v.s.c_str(), -1, SQLITE_TRANSIENT);
      else
        sqlite3_bind_int64(s_, k++, v.i);
    }
    int rows = 0;
    while (sqlite3_step(s_) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(s_); ++c) {
        if (sqlite3_column_type(s_, c) == SQLITE_TEXT)
          text_.assign(reinterpret_cast<const char*>(sqlite3_column_text(s_, c)));
        else
          sum_ += sqlite3_column_double(s_, c);
      }
      ++rows;
    }
    sqlite3_reset(s_);
    return rows;
  }

 private:
  sqlite3* h_ = nullptr;
  sqlite3_stmt* s_ = nullptr;
  std::string text_;
  double sum_ = 0;
};

// LDT accessory rows of the 21 kinds; per kind a profile code for every ten rows, three accessories.
inline std::string FillAccessoryRows(int64_t rows) {
  const std::string codes = std::to_string(rows / 210 > 0 ? rows / 210 : 1);
  return "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows - 1) +
         ") INSERT INTO LdtAccessori (TipoLav, SerieProfilo1, CodiceProfilo1, Marca, Serie, Codice, Ldt, Macchina, "
         "Aggiunto, CodCompatLink) SELECT CASE i % 21 WHEN 13 THEN 99 WHEN 14 THEN 100 WHEN 15 THEN 101 WHEN 16 THEN "
         "102 WHEN 17 THEN 103 WHEN 18 THEN 105 WHEN 19 THEN 106 WHEN 20 THEN 107 ELSE i % 21 + 1 END, 'S', 'C' || "
         "((i / 21) % " + codes + "), 'M', 'S', 'X' || (i % 3), 'L' || (i % 100), 'M1', 0, 0 FROM n";
}

}  // namespace qvpdal::bench
