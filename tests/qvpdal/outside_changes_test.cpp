// The design database changed by others while the library has it open: another client altering a
// table, stored values that point elsewhere, the file of an embedded database taken away.
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "libs/qvpdal/engine/connections.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

// A connection of another client to the test's database.
std::unique_ptr<Connection> OtherClient(const Environment& env) {
  if (UsePostgres()) return Connection::Open(std::getenv("QVPDAL_TEST_PG"));
  return Connection::Open("DRIVER=" + SqliteDriver() + ";DATABASE=" + (env.root / "design.db").string() + ";Timeout=20000;");
}

// A schema update by another client changes the type of a column that a prepared query reads:
// the next call prepares the query anew instead of failing until the database is opened again.
TEST_F(DbTest, AColumnTypeChangedByAnotherClientIsPreparedAnew) {
  char version[10];
  ASSERT_EQ(dalGet_ver(version, sizeof version), 1) << env->LastBox();
  const std::string before = version;
  auto other = OtherClient(*env);
  if (UsePostgres()) {
    other->ExecuteDirect("ALTER TABLE Versione ALTER COLUMN Versione TYPE TEXT");
  } else {
    other->ExecuteScript("ALTER TABLE Versione RENAME TO Versione_old;\n"
                         "CREATE TABLE Versione (Versione TEXT NOT NULL);\n"
                         "INSERT INTO Versione SELECT Versione FROM Versione_old;\n"
                         "DROP TABLE Versione_old;\n");
  }
  for (int call = 0; call < 3; ++call) {
    SCOPED_TRACE(call);
    std::memset(version, 0, sizeof version);
    EXPECT_EQ(dalGet_ver(version, sizeof version), 1) << env->LastBox();
    EXPECT_EQ(std::string(version), before);
  }
  EXPECT_EQ(env->BoxCount(), 0u) << env->LastBox();

  // Inside a transaction the failure ends the transaction's work; the statement is renewed for
  // the calls after it.
  if (UsePostgres()) {
    other->ExecuteDirect("ALTER TABLE Versione ALTER COLUMN Versione TYPE VARCHAR(9)");
    MainConnection().BeginTransaction();
    EXPECT_EQ(dalGet_ver(version, sizeof version), -1);
    MainConnection().Rollback();
    EXPECT_EQ(dalGet_ver(version, sizeof version), 1) << env->LastBox();
    EXPECT_EQ(std::string(version), before);
  }
}

// The natural key of an accessory kind is a unique key of the table: a second row of the same key
// is refused by the database itself, whoever stores it.
TEST_F(DbTest, TheDuplicateTestHasAUniqueKeyBehindIt) {
  LdtAccessoryRow row = HandleRow("U1", 1, "LU", "MU");
  ASSERT_EQ(dalSetLdtDataHndl(&row, 0), 1) << env->LastBox();
  const std::string insert =
      "INSERT INTO LdtAccessori (TipoLav, SerieProfilo1, CodiceProfilo1, Ldt, Macchina) VALUES (2, 'U1', 'C1', 'LU', 'MU')";
  EXPECT_THROW(Exec(insert), platform::odbc::OdbcError);
  Exec(insert + " ON CONFLICT DO NOTHING");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LdtAccessori WHERE Macchina = 'MU'"), 1);
  // The same key in another kind is another row.
  Exec("INSERT INTO LdtAccessori (TipoLav, SerieProfilo1, CodiceProfilo1, Ldt, Macchina) VALUES (3, 'U1', 'C1', 'LU', 'MU')");
  EXPECT_EQ(dalSetLdtDataHndl(&row, 0), -1);  // a duplicate, as before
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LdtAccessori WHERE Macchina = 'MU'"), 2);
}

// A root stored for a profile names a folder below the base folder; one that leads out of it is
// no root at all.
TEST_F(DbTest, AStoredLdtRootStaysInsideTheBaseFolder) {
  const fs::path base = env->root / "base";
  fs::create_directories(base / "a" / "b");
  const std::string baseText = base.string();
  struct Case {
    const char* stored;
    std::string root;
  };
  const Case cases[] = {
      {"..|..|..|etc", ""},
      {"a|..|..|..|..|etc", ""},
      {"|etc", ""},
      {"C:|Windows", ""},
      {"..", ""},
      {"a|..|a|b", baseText + "\\a|..|a|b"},
      {"a|b", baseText + "\\a\\b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Exec(std::string("UPDATE Profili SET ldt_root = '") + c.stored + "' WHERE Serie = 'S1' AND Codice = 'P1'");
    char root[260] = "old", sid[4] = "x", fid[4] = "x";
    EXPECT_EQ(dalGetLdtRootAndDistributionFamily(baseText.c_str(), "S1", "P1", root, sid, fid), 1);
    std::string expected = c.root;
    for (char& ch : expected) {
      if (ch == '|') ch = '\\';
    }
    EXPECT_EQ(std::string(root), expected);
    EXPECT_EQ(dalGetLdtRootAndDistributionFamily(nullptr, "S1", "P1", root, sid, fid), 1);
    if (c.root.empty()) EXPECT_STREQ(root, "");
  }
}

// The file of the embedded database deleted or replaced while open: a write is refused and
// reported, never answered as stored into a file that nobody else sees.
TEST(DesignDatabase, AFileDeletedOrReplacedWhileOpenRefusesWrites) {
  if (UsePostgres()) GTEST_SKIP() << "a file of the embedded database";
  for (bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replaced" : "deleted");
    Environment env;
    const fs::path db = env.root / "design.db";
    ASSERT_EQ(dalOpenDatabase(""), 1) << env.LastBox();
    LdtAccessoryRow row = HandleRow("D1", 1, "LD", "MD");
    ASSERT_EQ(dalSetLdtDataHndl(&row, 0), 1) << env.LastBox();
    const fs::path copy = env.root / "copy.db";
    fs::copy_file(db, copy);
    fs::remove(db);
    if (replace) fs::rename(copy, db);
    const size_t boxes = env.BoxCount();
    row = HandleRow("D1", 2, "LD", "MD");
    EXPECT_EQ(dalSetLdtDataHndl(&row, 0), -1);  // a transaction of its own
    ASSERT_GT(env.BoxCount(), boxes);
    EXPECT_NE(env.LastBox().find("has been deleted or replaced while it was open"), std::string::npos) << env.LastBox();
    EXPECT_EQ(dalInsertFitBrandCode("DELTA", "004"), -1);  // a write without a transaction
    char code[256] = "L1";
    EXPECT_EQ(dalUpdLdtAccessoriFromSpecCode(code), -1);
    dalCloseDatabase();
    if (replace) {
      // The file in its place is opened as it is: its rows, and writes to it, are kept.
      ASSERT_EQ(dalOpenDatabase(""), 1) << env.LastBox();
      EXPECT_EQ(dalSetLdtDataHndl(&row, 0), 1) << env.LastBox();
      EXPECT_EQ(dalCountLdtDataAll("MD", 2, 2, 1), 2);
    }
  }
}

}  // namespace
}  // namespace qvpdal::test
