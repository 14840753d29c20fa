// 10 000 writes and reads of accessory rows through the exports on SQLite, against the same
// statements run through the SQLite C API directly. The ratio of the two times is the engine's cost.
// Then the LDT list and the indexed lookups at 1 000 and 100 000 rows (Lookups/<rows>/<analyzed>).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "libs/qvpdal/engine/connections.h"
#include "libs/qvpdal/engine/query_files.h"
#include "libs/qvpdal/engine/startup.h"
#include "libs/qvpdal/qvpdal.h"
#include "platform/paths.h"
#include "platform/ui_service.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 10000;

// A database file that is not there, nor its mark of having been there.
// In the process's private folder, removed at exit.
fs::path Fresh(const char* name) {
  fs::path p = platform::PrivateTempFolder() / name;
  fs::remove(p);
  fs::remove(p.string() + ".qvpdal");
  return p;
}

LdtAccessoryRow SampleRow(int n) {
  LdtAccessoryRow r;
  std::memset(&r, 0, sizeof r);
  std::snprintf(r.SerieProfilo1, sizeof r.SerieProfilo1, "S1");
  std::snprintf(r.CodiceProfilo1, sizeof r.CodiceProfilo1, "C%d", n);
  std::snprintf(r.Marca, sizeof r.Marca, "ALFA");
  std::snprintf(r.Ldt, sizeof r.Ldt, "LDT%d", n);
  std::snprintf(r.Quota, sizeof r.Quota, "1000");
  std::snprintf(r.Macchina, sizeof r.Macchina, "M1");
  r.TipoLav = 2;
  r.Quantita = n;
  r.Offset = 1.5;
  return r;
}

void Exports(benchmark::State& state) {
  const fs::path db = Fresh("qvpdal-bench-exports.db");
  qvpdal::InitInstance();
  qvpdal::SetSqlFolder(std::string(TORNIX_SOURCE_DIR) + "/libs/qvpdal/sql/sqlite/");
  const std::string conn = "DRIVER=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so;DATABASE=" + db.string() + ";";
  if (dalOpenDatabase(conn.c_str()) != 1) {
    state.SkipWithError("open failed");
    return;
  }
  qvpdal::MainConnection().ExecuteDirect("PRAGMA synchronous = OFF");
  for (auto _ : state) {
    for (int n = 0; n < kRows; ++n) {
      LdtAccessoryRow row = SampleRow(n);
      LdtAccessoryRow back;
      std::memset(&back, 0, sizeof back);
      std::strcpy(back.Macchina, "M1");
      if (dalSetLdtDataAll(&row) != 1 || dalGetLdtDataAll_first(row.Ldt, &back, 2, 1) != 1) {
        state.SkipWithError("an export failed");
        break;
      }
    }
  }
  dalCloseDatabase();
  qvpdal::ExitInstance();
}

void Direct(benchmark::State& state) {
  const fs::path db = Fresh("qvpdal-bench-direct.db");
  sqlite3* h = nullptr;
  sqlite3_open(db.string().c_str(), &h);
  const std::string ddl(qvpdal::SchemaDdl(platform::odbc::Dialect::SQLite));
  sqlite3_exec(h, ddl.c_str(), nullptr, nullptr, nullptr);
  // The journal mode the engine sets on every database it opens, so that both sides write alike.
  sqlite3_exec(h, "PRAGMA journal_mode = WAL; PRAGMA synchronous = OFF; PRAGMA case_sensitive_like = ON;", nullptr,
               nullptr, nullptr);
  // The same statements with '?' markers, as the engine sends them.
  std::string cols, marks;
  const char* names[] = {"SerieProfilo1", "CodiceProfilo1", "SerieProfilo2", "CodiceProfilo2", "Marca", "Serie",
                         "Codice", "Quantita", "Ldt", "Ldt2", "TipoNodo", "Direzione", "Lung", "TipoLav", "Quota",
                         "Quota2", "Quota3", "\"Offset\"", "Step", "Apertura", "Marca2", "Serie2", "Codice2",
                         "CodCompatLink", "SerieProfilo3", "CodiceProfilo3", "Ldt3", "Aggiunto", "PrioritaCerniera",
                         "Quota4", "SerieProfilo4", "CodiceProfilo4", "Ldt4", "Disabled", "Offset1", "Step1",
                         "Quantita1", "LMIN", "LMAX", "LStep", "HMIN", "HMAX", "HStep", "Tabella", "Tabella1",
                         "Descrizione", "Macchina", "Gammista", "Lk"};
  for (const char* n : names) {
    cols += (cols.empty() ? "" : ", ") + std::string(n);
    marks += marks.empty() ? "?" : ", ?";
  }
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(h, ("INSERT INTO LdtAccessori (" + cols + ") VALUES (" + marks + ")").c_str(), -1, &ins, nullptr);
  sqlite3_stmt* sel = nullptr;
  sqlite3_prepare_v2(h, ("SELECT PkId, " + cols + " FROM LdtAccessori WHERE (Ldt = ? OR Ldt2 = ? OR Ldt3 = ? OR "
                         "Ldt4 = ?) AND (? = 0 OR (? = 1 AND PkId = ?)) AND (? = 1 OR Disabled = 0) AND "
                         "CodCompatLink >= ? AND Macchina LIKE ? ORDER BY PkId").c_str(),
                     -1, &sel, nullptr);
  for (auto _ : state) {
    for (int n = 0; n < kRows; ++n) {
      LdtAccessoryRow row = SampleRow(n);
      int k = 1;
      for (const char* t : {row.SerieProfilo1, row.CodiceProfilo1, row.SerieProfilo2, row.CodiceProfilo2, row.Marca,
                            row.Serie, row.Codice})
        sqlite3_bind_text(ins, k++, t, -1, SQLITE_STATIC);
      sqlite3_bind_int(ins, k++, row.Quantita);
      sqlite3_bind_text(ins, k++, row.Ldt, -1, SQLITE_STATIC);
      sqlite3_bind_text(ins, k++, row.Ldt2, -1, SQLITE_STATIC);
      sqlite3_bind_int(ins, k++, row.TipoNodo);
      sqlite3_bind_int(ins, k++, row.Direzione);
      sqlite3_bind_double(ins, k++, row.Lung);
      sqlite3_bind_int(ins, k++, row.TipoLav);
      for (const char* t : {row.Quota, row.Quota2, row.Quota3}) sqlite3_bind_text(ins, k++, t, -1, SQLITE_STATIC);
      sqlite3_bind_double(ins, k++, row.Offset);
      sqlite3_bind_double(ins, k++, row.Step);
      sqlite3_bind_int(ins, k++, row.Apertura);
      for (const char* t : {row.Marca2, row.Serie2, row.Codice2}) sqlite3_bind_text(ins, k++, t, -1, SQLITE_STATIC);
      sqlite3_bind_int(ins, k++, 0);
      for (const char* t : {row.SerieProfilo3, row.CodiceProfilo3, row.Ldt3})
        sqlite3_bind_text(ins, k++, t, -1, SQLITE_STATIC);
      sqlite3_bind_int(ins, k++, 0);
      sqlite3_bind_int(ins, k++, row.PrioritaCerniera);
      for (const char* t : {row.Quota4, row.SerieProfilo4, row.CodiceProfilo4, row.Ldt4})
        sqlite3_bind_text(ins, k++, t, -1, SQLITE_STATIC);
      sqlite3_bind_int(ins, k++, row.Disabled);
      sqlite3_bind_double(ins, k++, row.Offset1);
      sqlite3_bind_double(ins, k++, row.Step1);
      sqlite3_bind_int(ins, k++, row.Quantita1);
      for (double d : {row.LMIN, row.LMAX, row.LStep, row.HMIN, row.HMAX, row.HStep}) sqlite3_bind_double(ins, k++, d);
      for (const char* t : {row.Tabella, row.Tabella1, row.Descrizione, row.Macchina, row.Gammista})
        sqlite3_bind_text(ins, k++, t, -1, SQLITE_STATIC);
      sqlite3_bind_int(ins, k++, row.Lk);
      sqlite3_step(ins);
      sqlite3_reset(ins);
      for (int p = 1; p <= 4; ++p) sqlite3_bind_text(sel, p, row.Ldt, -1, SQLITE_STATIC);
      sqlite3_bind_int(sel, 5, 0);
      sqlite3_bind_int(sel, 6, 0);
      sqlite3_bind_int(sel, 7, 0);
      sqlite3_bind_int(sel, 8, 1);
      sqlite3_bind_int(sel, 9, 0);
      sqlite3_bind_text(sel, 10, "M1", -1, SQLITE_STATIC);
      LdtAccessoryRow back;
      std::memset(&back, 0, sizeof back);
      while (sqlite3_step(sel) == SQLITE_ROW) {
        // Every column read out, as the export fills the whole record.
        for (int c = 0; c < sqlite3_column_count(sel); ++c) {
          if (sqlite3_column_type(sel, c) == SQLITE_TEXT)
            std::snprintf(back.Ldt, sizeof back.Ldt, "%s", sqlite3_column_text(sel, c));
          else
            back.Offset += sqlite3_column_double(sel, c);
        }
      }
      sqlite3_reset(sel);
      benchmark::DoNotOptimize(back);
    }
  }
  sqlite3_finalize(ins);
  sqlite3_finalize(sel);
  sqlite3_close(h);
}

// A design database of `rows` accessory rows: 1 000 LDTs of a hundredth of the rows each, in
// positions 1 and 2, a profile code per fifty rows, three machines, half of the rows copies.
bool OpenFilled(const fs::path& db, int64_t rows, bool analyzed) {
  qvpdal::InitInstance();
  qvpdal::SetSqlFolder(std::string(TORNIX_SOURCE_DIR) + "/libs/qvpdal/sql/sqlite/");
  const std::string conn = "DRIVER=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so;DATABASE=" + db.string() + ";";
  if (dalOpenDatabase(conn.c_str()) != 1) return false;
  auto& c = qvpdal::MainConnection();
  c.ExecuteDirect("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) +
                  ") INSERT INTO LdtAccessori (TipoLav, SerieProfilo1, CodiceProfilo1, CodiceProfilo2, Ldt, Ldt2, "
                  "Macchina, Aggiunto, CodCompatLink) SELECT 2, 'S1', 'C' || (i % (" + std::to_string(rows) +
                  " / 50)), 'D' || (i % 7), 'LDT' || (i % 1000), CASE WHEN i % 10 = 0 THEN 'LDT' || (i % 999) ELSE '' "
                  "END, 'M' || (i % 3), i % 2, CASE WHEN i % 2 = 1 THEN i - 1 ELSE 0 END FROM n");
  if (analyzed) c.ExecuteDirect("ANALYZE");
  return true;
}

void CloseFilled() {
  dalCloseDatabase();
  qvpdal::ExitInstance();
}

// The LDT list of every machine: the query and the de-duplication of its entries.
void LdtList(benchmark::State& state) {
  if (!OpenFilled(Fresh("qvpdal-bench-list.db"), state.range(0), false)) return state.SkipWithError("open failed");
  for (auto _ : state) {
    char serie[31], codice[31], ldt[256], machine[51] = "%";
    int32_t lk = 0;
    benchmark::DoNotOptimize(dalGetLdtList_first(serie, codice, ldt, machine, &lk, 0, 1));
  }
  CloseFilled();
}

// The lookups that have their own index (Lookups/<rows>/<analyzed>/<lookup>): 0 the reader by LDT
// code, 1 the count of one machine (a third of the rows), 2 the delete by specific code, 3 the
// delete of copies whose row is gone (neither of the two finds a row to delete).
void Lookups(benchmark::State& state) {
  if (!OpenFilled(Fresh("qvpdal-bench-lookups.db"), state.range(0), state.range(1) != 0))
    return state.SkipWithError("open failed");
  for (auto _ : state) {
    LdtAccessoryRow row;
    std::memset(&row, 0, sizeof row);
    std::strcpy(row.Macchina, "M1");
    switch (state.range(2)) {
      case 0: benchmark::DoNotOptimize(dalGetLdtDataAll_first("LDT5", &row, 2, 1)); break;
      case 1: benchmark::DoNotOptimize(dalCountLdtDataAll("M1", 0, 2, 1)); break;
      case 2: benchmark::DoNotOptimize(dalDelLdtAccFromSpecCode("M1", 0, "NONE")); break;
      default: benchmark::DoNotOptimize(dalLdtDeleteCodSpecExtraRecord("M1")); break;
    }
  }
  CloseFilled();
}

struct Quiet {
  Quiet() { platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {})); }
} quiet;

}  // namespace

BENCHMARK(Exports)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LdtList)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Lookups)->ArgsProduct({{1000, 100000}, {0, 1}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);
BENCHMARK(Direct)->Iterations(1)->Unit(benchmark::kMillisecond);
