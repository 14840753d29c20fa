// Short bars and the bar warehouse on the sample rows of samples/dal/families/bars.sql. The
// warehouse is opened on the design database itself, which holds its tables too.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/qvpdal/engine/connections.h"
#include "libs/qvpdal/engine/dal_error.h"
#include "libs/qvpdal/engine/query_files.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/families/bars.h"
#include "platform/ini.h"
#include "tests/qvpdal/families/caller_guard.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

DalBarRecord Bar(const char* serie, const char* codice, const char* ti, const char* te, const char* ci,
                 const char* ce) {
  DalBarRecord b{};
  std::snprintf(b.Serie, sizeof b.Serie, "%s", serie);
  std::snprintf(b.Codice, sizeof b.Codice, "%s", codice);
  std::snprintf(b.TrattSupInt, sizeof b.TrattSupInt, "%s", ti);
  std::snprintf(b.TrattSupExt, sizeof b.TrattSupExt, "%s", te);
  std::snprintf(b.ColoreInt, sizeof b.ColoreInt, "%s", ci);
  std::snprintf(b.ColoreExt, sizeof b.ColoreExt, "%s", ce);
  return b;
}

class DbBars : public DbTest {
 protected:
  void TearDown() override {
    dalCloseDatabaseWarehouse();
    DbTest::TearDown();
  }
  // The quantities of S1/P1 TI TE CI CE by length, in key order.
  std::string Stock() {
    std::string out;
    Guarded<DalBarRecord> b;
    for (int r = dalGetShortbar_first("S1", "P1", "TI", "TE", "CI", "CE", b.get()); r == 1;
         r = dalGetShortbar_next(b.get(), 0))
      out += std::to_string(b->Qta) + "@" + std::to_string(static_cast<int>(b->Lunghezza_Barra * 1000)) + " ";
    EXPECT_TRUE(b.Intact());
    return out;
  }
  void OpenWarehouse() { ASSERT_EQ(dalOpenDatabaseWarehouse(Com().mainConnectionString.c_str()), 1) << env->LastBox(); }
};

TEST_F(DbBars, ShortbarsReadFieldByField) {
  Guarded<DalBarRecord> b;
  b->BarFlag = 9;
  b->IdMov = 77;
  ASSERT_EQ(dalGetShortbar_first("S1", "P1", "TI", "TE", "CI", "CE", b.get()), 1) << env->LastBox();
  EXPECT_GT(b->PkId, 0);
  EXPECT_STREQ(b->Serie, "S1");
  EXPECT_STREQ(b->Codice, "P1");
  EXPECT_STREQ(b->TrattSupInt, "TI");
  EXPECT_STREQ(b->TrattSupExt, "TE");
  EXPECT_STREQ(b->ColoreInt, "CI");
  EXPECT_STREQ(b->ColoreExt, "CE");
  EXPECT_EQ(b->Qta, 3);
  EXPECT_EQ(b->Multi_Barra, 1);
  EXPECT_EQ(b->Lunghezza_Barra, 1000.0);
  ASSERT_EQ(dalGetShortbar_next(b.get(), 0), 1);
  EXPECT_EQ(b->Qta, 2);
  EXPECT_EQ(b->Lunghezza_Barra, 1000.005);
  ASSERT_EQ(dalGetShortbar_next(b.get(), 0), 1);
  EXPECT_EQ(b->Multi_Barra, 3);
  EXPECT_EQ(dalGetShortbar_next(b.get(), 0), 0);
  EXPECT_EQ(b->BarFlag, 9);  // never touched
  EXPECT_EQ(b->IdMov, 77);
  // NULL numbers read as 0; a quote in the series matches as written.
  ASSERT_EQ(dalGetShortbar_first("S1", "P1", "", "", "", "", b.get()), 1);
  EXPECT_EQ(b->Qta, 0);
  EXPECT_EQ(b->Lunghezza_Barra, 0.0);
  ASSERT_EQ(dalGetShortbar_first("O'NEIL", "P1", "", "", "", "", b.get()), 1);
  EXPECT_EQ(b->Qta, 7);
  EXPECT_EQ(env->BoxCount(), 0u);
  // No row: the record is left alone; the listing is closed.
  DalBarRecord before = b.value;
  EXPECT_EQ(dalGetShortbar_first("NONE", "P1", "", "", "", "", b.get()), 0);
  EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0);
  EXPECT_EQ(dalGetShortbar_next(b.get(), 0), -1);
  EXPECT_EQ(env->BoxCount(), 1u);
  // A quantity beyond 16 bits is the overflow error.
  EXPECT_EQ(dalGetShortbar_first("S9", "BIG", "", "", "", "", b.get()), -1);
  EXPECT_NE(env->LastBox().find("dalGetShortbar_first"), std::string::npos);
  EXPECT_TRUE(b.Intact());
}

TEST_F(DbBars, InsertStoresWhatTheReaderReturns) {
  DalBarRecord in = Bar("S2", "P2", "ti", "te", "ci", "ce");
  in.Qta = 6;
  in.Multi_Barra = 2;
  in.Lunghezza_Barra = 1234.5;
  ASSERT_EQ(dalInsShortbar(&in), 1) << env->LastBox();
  DalBarRecord back{};
  ASSERT_EQ(dalGetShortbar_first("S2", "P2", "ti", "te", "ci", "ce", &back), 1);
  in.PkId = back.PkId;
  EXPECT_EQ(std::memcmp(&in, &back, sizeof in), 0);
  EXPECT_EQ(dalInsShortbar(nullptr), -1);
}

TEST_F(DbBars, TakingBarsUsesTheQuantityUpOnce) {
  EXPECT_EQ(Stock(), "3@1000000 2@1000005 4@1200000 ");
  // 4 bars of 1000 (within 0.01 of both first rows): 3 from the first, 1 from the second; the
  // emptied row goes.
  DalBarRecord take = Bar("S1", "P1", "TI", "TE", "CI", "CE");
  take.Qta = 4;
  take.Lunghezza_Barra = 1000.002;
  EXPECT_EQ(dalDelShortbar(&take), 1) << env->LastBox();
  EXPECT_EQ(Stock(), "1@1000005 4@1200000 ");
  // No length within the tolerance: nothing changes. A difference of exactly 0.01 is not taken.
  take.Lunghezza_Barra = 1100.0;
  EXPECT_EQ(dalDelShortbar(&take), -1);
  DalBarRecord z = Bar("S1", "P1", "Z", "", "", "");
  z.Qta = 1;
  z.Lunghezza_Barra = 0.01;
  EXPECT_EQ(dalDelShortbar(&z), -1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BarreCorte WHERE TrattSupInt = 'Z'"), 1);
  // Part of a row: it stays with the rest.
  take.Qta = 1;
  take.Lunghezza_Barra = 1200.0;
  EXPECT_EQ(dalDelShortbar(&take), 0);
  EXPECT_EQ(Stock(), "1@1000005 3@1200000 ");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BarreCorte"), 6);
  // The caller's listing ends with the change.
  DalBarRecord b{};
  ASSERT_EQ(dalGetShortbar_first("S1", "P1", "TI", "TE", "CI", "CE", &b), 1);
  EXPECT_EQ(dalDelShortbar(&take), 0);
  EXPECT_EQ(dalGetShortbar_next(&b, 0), -1);
}

TEST_F(DbBars, HostileTextsAreStoredExactly) {
  const long long rows = Scalar("SELECT COUNT(*) FROM BarreCorte");
  for (const char* text : kHostileTexts) {
    SCOPED_TRACE(text);
    DalBarRecord in = Bar(text, text, text, text, text, text);
    in.Qta = 1;
    ASSERT_EQ(dalInsShortbar(&in), 1) << env->LastBox();
    Guarded<DalBarRecord> back;
    ASSERT_EQ(dalGetShortbar_first(text, text, text, text, text, text, back.get()), 1);
    EXPECT_STREQ(back->Serie, text);
    EXPECT_STREQ(back->ColoreExt, text);
    EXPECT_EQ(dalGetShortbar_next(back.get(), 0), 0);
    EXPECT_TRUE(back.Intact());
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BarreCorte"), rows + static_cast<long long>(std::size(kHostileTexts)));
  for (const char* text : kHostileTexts) {
    DalBarRecord take = Bar(text, text, text, text, text, text);
    take.Qta = 1;
    EXPECT_EQ(dalDelShortbar(&take), 1) << text;
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BarreCorte"), rows);
  // Texts filled to their fields' width are read within them.
  DalBarRecord full;
  std::memset(&full, 'x', sizeof full);
  full.Qta = 1;
  full.Multi_Barra = 0;
  full.Lunghezza_Barra = 1.0;
  ASSERT_EQ(dalInsShortbar(&full), 1) << env->LastBox();
  const std::string s29(29, 'x'), s20(20, 'x'), s30(30, 'x');
  Guarded<DalBarRecord> back;
  ASSERT_EQ(dalGetShortbar_first(s29.c_str(), s29.c_str(), s20.c_str(), s20.c_str(), s30.c_str(), s30.c_str(),
                                 back.get()),
            1);
  EXPECT_EQ(std::string(back->ColoreExt), s30);
  EXPECT_TRUE(back.Intact());
}

TEST_F(DbBars, WarehouseStorageAndExports) {
  // Closed: the statements refuse to run on the design database, the readers fail.
  DalBarRecord used = Bar("S1", "P1", "TI", "TE", "WHITE", "RED");
  EXPECT_EQ(dalCreaListaDisponibili(), -1);
  EXPECT_EQ(dalExportBar(&used, "OPT1", 0), -1);
  EXPECT_EQ(dalGetBarsFromWarehouse_first(&used, "W1"), -1);
  EXPECT_EQ(dalCloseDatabaseWarehouse(), -1);
  EXPECT_EQ(env->BoxCount(), 3u);
  OpenWarehouse();
  EXPECT_EQ(dalOpenDatabaseWarehouse("anything"), 0);

  // Storage of W1 for the outer colour RED: what is left of each bar.
  Guarded<DalBarRecord> bar;
  bar.value = Bar("S1", "P1", "TI", "TE", "WHITE", "RED");
  EXPECT_EQ(dalGetBarsCountFromWarehouse(bar.get(), "W1"), 2);
  ASSERT_EQ(dalGetBarsFromWarehouse_first(bar.get(), "W1"), 1) << env->LastBox();
  EXPECT_EQ(bar->Qta, 3);
  EXPECT_EQ(bar->Lunghezza_Barra, 6000.0);
  EXPECT_EQ(bar->IdMov, 11);
  ASSERT_EQ(dalGetBarsFromWarehouse_next(bar.get(), 0), 1);
  EXPECT_EQ(bar->Qta, 4);  // QtaUtil NULL
  EXPECT_EQ(bar->IdMov, 12);
  EXPECT_EQ(dalGetBarsFromWarehouse_next(bar.get(), 0), 0);
  // An empty colour matches all of them; the count ends a listing.
  std::memset(bar->ColoreExt, 0, sizeof bar->ColoreExt);
  EXPECT_EQ(dalGetBarsCountFromWarehouse(bar.get(), "W1"), 3);
  EXPECT_EQ(dalGetBarsCountFromWarehouse(bar.get(), "W2"), 1);
  EXPECT_EQ(dalGetBarsCountFromWarehouse(bar.get(), "W1' OR '1'='1"), 0);
  ASSERT_EQ(dalGetBarsFromWarehouse_first(bar.get(), "W1"), 1);
  EXPECT_EQ(dalGetBarsCountFromWarehouse(bar.get(), "W1"), 3);
  EXPECT_EQ(dalGetBarsFromWarehouse_next(bar.get(), 0), -1);
  EXPECT_TRUE(bar.Intact());

  // Exports of an optimisation: used bars, offcuts, requests; the movement id -1 is stored NULL.
  int32_t last = 0;
  EXPECT_EQ(dalGetLastIdOptProfiliUtilizzati(&last), 0);
  EXPECT_EQ(last, -1);
  used.Qta = 2;
  used.Lunghezza_Barra = 6000.0;
  used.BarFlag = 7;
  used.IdMov = 11;
  EXPECT_EQ(dalExportBar(&used, "OPT1", 0), 1) << env->LastBox();
  used.IdMov = -1;
  EXPECT_EQ(dalExportBar(&used, "OPT1", 0), 1);
  used.IdMov = 0;
  EXPECT_EQ(dalExportBar(&used, "OPT1", 5), 1);
  EXPECT_EQ(dalExportUnoptimizedBars(&used, "OPT1"), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OptProfiliUtilizzati WHERE IdMov IS NULL AND BarFlag = 1 AND "
                   "Ottimizzazione = 'OPT1' AND ColoreExt = 'RED' AND TrattSupExt = 'TE'"),
            1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OptProfiliSpezzoni WHERE IdMov = 0"), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OptProfiliOttimizzazione WHERE BarFlag = 1"), 1);
  EXPECT_EQ(dalGetLastIdOptProfiliUtilizzati(&last), 1);
  EXPECT_EQ(last, Scalar("SELECT MAX(PkId) FROM OptProfiliUtilizzati"));
  // The used bars are reserved in storage; the list of what is available is made once.
  EXPECT_EQ(dalImpegnaListaProfili(), 1);
  EXPECT_EQ(Scalar("SELECT QtaUtil FROM MagazzinoBarre WHERE IdMov = 11"), 4);
  EXPECT_EQ(dalCreaListaDisponibili(), 4);  // 11 has 1 left of 5 (2 + 2 used)
  EXPECT_EQ(dalCreaListaDisponibili(), 0);
  // Clearing: the sum of the three tables' rows.
  EXPECT_EQ(dalClearBarWarehouse(), 4);
  EXPECT_EQ(dalClearBarWarehouse(), 0);
  EXPECT_EQ(dalGetLastIdOptProfiliUtilizzati(&last), 0);
  EXPECT_EQ(env->BoxCount(), 4u);
  EXPECT_EQ(dalCloseDatabaseWarehouse(), 1);
  EXPECT_EQ(dalCloseDatabaseWarehouse(), -1);
}

TEST_F(DbBars, WarehouseHostileTexts) {
  OpenWarehouse();
  for (const char* text : kHostileTexts) {
    SCOPED_TRACE(text);
    DalBarRecord bar = Bar(text, text, text, text, text, text);
    ASSERT_EQ(dalExportBar(&bar, text, 0), 1) << env->LastBox();
    ASSERT_EQ(dalExportUnoptimizedBars(&bar, text), 1);
    EXPECT_EQ(dalGetBarsCountFromWarehouse(&bar, text), 0);
  }
  const long long n = static_cast<long long>(std::size(kHostileTexts));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OptProfiliUtilizzati WHERE Serie = Ottimizzazione AND ColoreInt = Serie"), n);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MagazzinoBarre"), 4);
  EXPECT_EQ(dalClearBarWarehouse(), 2 * n);
}

// The string built from QvpDbConn.ini: values put in for tokens are quoted where they would split
// their attribute, so a setting cannot add attributes of its own.
TEST_F(DbBars, WarehouseConnectionStringQuotesWhatSettingsPutIn) {
  const std::string ini = (env->startPath / "QvpDbConn.ini").string();
  struct Case {
    const char* system;  // [SYSTEM] values, "KEY=value|KEY=value"
    const char* text;    // CONN_STRING_WAREHOUSE
    const char* built;
  } cases[] = {
      {"WH_DB=/data/wh.db", "DRIVER=d;DATABASE=[WH_DB];", "DRIVER=d;DATABASE=/data/wh.db;"},
      {"WH_DB=/a;b/wh.db", "DRIVER=d;DATABASE=[WH_DB]", "DRIVER=d;DATABASE={/a;b/wh.db}"},
      {"WH_DB=x.db;DRIVER=evil", "DRIVER=d;DATABASE=[WH_DB];", "DRIVER=d;DATABASE={x.db;DRIVER=evil};"},
      {"DIR=/r}x", "DATABASE=[DIR]/w.db", "DATABASE={/r}}x/w.db}"},
      {"DIR=/r", "DATABASE={[DIR];x}", "DATABASE={[DIR];x}"},  // braced in the file: as written
      {"", "DATABASE=[MISSING]", "DATABASE=[MISSING]"},       // a token without a value stays
      {"A=[B]|B=/deep", "DATABASE=[A]", "DATABASE=/deep"},     // nested
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string system = c.system;
    for (size_t at = 0; !system.empty();) {
      size_t bar = system.find('|', at);
      std::string pair = system.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
      env->Set("SYSTEM", pair.substr(0, pair.find('=')), pair.substr(pair.find('=') + 1));
      if (bar == std::string::npos) break;
      at = bar + 1;
    }
    platform::IniWriteString(ini, "QV_PRO", "CONN_STRING_WAREHOUSE", c.text);
    platform::IniClearCache();
    std::string built;
    ASSERT_TRUE(BuildWarehouseConnectionString(built));
    EXPECT_EQ(built, c.built);
  }
  // A token in a name that would add an attribute, and a cycle, fail the building.
  env->Set("SYSTEM", "KEYS", "DATABASE=x;DRIVER");
  platform::IniWriteString(ini, "QV_PRO", "CONN_STRING_WAREHOUSE", "[KEYS]=evil");
  platform::IniClearCache();
  std::string built;
  EXPECT_THROW(BuildWarehouseConnectionString(built), DalError);
  env->Set("SYSTEM", "LOOP", "[LOOP]x");
  platform::IniWriteString(ini, "QV_PRO", "CONN_STRING_WAREHOUSE", "DATABASE=[LOOP]");
  platform::IniClearCache();
  EXPECT_THROW(BuildWarehouseConnectionString(built), DalError);
  EXPECT_EQ(dalOpenDatabaseWarehouse(""), -1);
  EXPECT_NE(env->LastBox().find("dalOpenDatabaseWarehouse"), std::string::npos);
  EXPECT_EQ(dalCloseDatabaseWarehouse(), -1);
}

TEST_F(DbBars, WarehouseOpensFromSettings) {
  if (UsePostgres()) GTEST_SKIP() << "an SQLite file";
  // (The SQLite driver reads no braces: a value with a ';' would not open there, but it never
  // adds an attribute either.)
  const auto folder = env->root / "ware house=1";
  fs::create_directories(folder);
  env->Set("SYSTEM", "WH_DIR", folder.string());
  platform::IniWriteString((env->startPath / "QvpDbConn.ini").string(), "QV_PRO", "CONN_STRING_WAREHOUSE",
                           "DRIVER=" + SqliteDriver() + ";DATABASE=[WH_DIR]/wh.db;");
  platform::IniClearCache();
  ASSERT_EQ(dalOpenDatabaseWarehouse(""), 1) << env->LastBox();
  EXPECT_TRUE(fs::exists(folder / "wh.db"));
  DalBarRecord bar = Bar("S1", "P1", "", "", "", "");
  EXPECT_EQ(dalExportBar(&bar, "OPT", 0), 1) << env->LastBox();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OptProfiliUtilizzati"), 0);  // not the design database
  EXPECT_EQ(dalCloseDatabaseWarehouse(), 1);
}

}  // namespace
}  // namespace qvpdal::test
