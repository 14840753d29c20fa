// 10 000 writes and reads of accessory rows through the exports on SQLite, against the same
// statements run through the SQLite C API directly. The ratio of the two times is the engine's cost.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "libs/qvpdal/engine/connections.h"
#include "libs/qvpdal/engine/query_files.h"
#include "libs/qvpdal/engine/startup.h"
#include "libs/qvpdal/qvpdal.h"
#include "platform/ui_service.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 10000;

fs::path Fresh(const char* name) {
  fs::path p = fs::temp_directory_path() / name;
  fs::remove(p);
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
  sqlite3_exec(h, "PRAGMA synchronous = OFF; PRAGMA case_sensitive_like = ON;", nullptr, nullptr, nullptr);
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

struct Quiet {
  Quiet() { platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {})); }
} quiet;

}  // namespace

BENCHMARK(Exports)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Direct)->Iterations(1)->Unit(benchmark::kMillisecond);
