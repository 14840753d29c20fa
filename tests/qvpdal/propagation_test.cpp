// Propagation of the sample's accessory rows of LDT L1 to its specific codes.
#include <vector>

#include "libs/qvpdal/engine/connections.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

std::vector<std::pair<int, int>> g_rows, g_copies;
void OnRow(int32_t i, int32_t t) { g_rows.emplace_back(i, t); }
void OnCopy(int32_t i, int32_t t) { g_copies.emplace_back(i, t); }

TEST_F(DbTest, PropagationCopiesOnceAndLinksTheCopies) {
  char code[256] = "L1";
  g_rows.clear();
  g_copies.clear();
  // Handle row: X1 and X2; Cj row (L1 and L2): the code both share, X1; kind 104: none.
  EXPECT_EQ(dalUpdLdtAccessoriFromSpecCodeEx_FromLdtData(code, 0, "%", nullptr, OnRow, OnCopy), 3) << env->LastBox();
  EXPECT_EQ(g_rows.size(), 3u);
  EXPECT_EQ(g_copies.size(), 3u);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LdtAccessori WHERE Aggiunto = 1 AND TipoLav = 2 AND CodiceProfilo1 IN ('X1', 'X2')"), 2);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LdtAccessori WHERE Aggiunto = 1 AND TipoLav = 4 AND CodiceProfilo1 = 'X1' "
                   "AND CodiceProfilo2 = 'X1'"), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LdtAccessori c JOIN LdtAccessori b ON c.CodCompatLink = b.PkId "
                   "WHERE c.Aggiunto = 1 AND b.Aggiunto = 0"), 3);
  // The LK flag and its whole text reach the copies.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LdtAccessori WHERE Aggiunto = 1 AND Lk = 1 AND Gammista = 'GAMMISTA-LONG'"), 2);
  // A second run stores nothing new.
  EXPECT_EQ(dalUpdLdtAccessoriFromSpecCode(code), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LdtAccessori"), 6);
  EXPECT_EQ(env->BoxCount(), 0u) << env->LastBox();
  // Scan mode reads every code and writes the propagated LDT back into the buffer.
  char scan[256] = "";
  EXPECT_EQ(dalUpdLdtAccessoriFromSpecCodeEx2(scan, 0, "%", 0, 1, nullptr, nullptr), 0);
}

TEST_F(DbTest, PropagationRollsBackOnAnyError) {
  if (UsePostgres()) {
    Exec("CREATE FUNCTION refuse_x2() RETURNS trigger AS $$ BEGIN IF NEW.CodiceProfilo1 = 'X2' THEN "
         "RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
    Exec("CREATE TRIGGER refuse BEFORE INSERT ON LdtAccessori FOR EACH ROW EXECUTE FUNCTION refuse_x2()");
  } else {
    Exec("CREATE TRIGGER refuse BEFORE INSERT ON LdtAccessori WHEN NEW.CodiceProfilo1 = 'X2' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  }
  const long long before = Scalar("SELECT COUNT(*) FROM LdtAccessori");
  char code[256] = "L1";
  EXPECT_EQ(dalUpdLdtAccessoriFromSpecCode(code), -1);
  EXPECT_NE(env->LastBox().find("refused"), std::string::npos) << env->LastBox();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LdtAccessori"), before);  // the X1 copy went back too
  EXPECT_FALSE(MainConnection().InTransaction());
}

TEST_F(DbTest, DeleteRemovesTheRowAndItsCopiesTogether) {
  char code[256] = "L1";
  ASSERT_EQ(dalUpdLdtAccessoriFromSpecCode(code), 3);
  LdtAccessoryRow handle = Row();
  strcpy(handle.SerieProfilo1, "S1");
  strcpy(handle.CodiceProfilo1, "B1");
  strcpy(handle.Marca, "ALFA");
  strcpy(handle.Serie, "H");
  strcpy(handle.Codice, "H100");
  strcpy(handle.Quota, "1000");
  strcpy(handle.Ldt, "L1");
  handle.TipoNodo = 1;
  strcpy(handle.Macchina, "M1");
  EXPECT_EQ(dalDelLdtDataHndl(&handle), 2);  // the companion's count: the two copies
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LdtAccessori WHERE TipoLav = 2"), 0);
  // A row that is not stored: the delete runs, no companion.
  EXPECT_EQ(dalDelLdtDataHndl(&handle), 0);
}

}  // namespace
}  // namespace qvpdal::test

namespace qvpdal::test {
namespace {

TEST_F(DbTest, PropagationListFormAndSeriesRule) {
  // L1 gets a specific code in another series; L2 keeps S1/X1.
  Exec("INSERT INTO CodiciSpecifici (Macchina, Ldt, Serie, Codice, SerieBase, CodiceBase) VALUES ('M1', 'L1', 'S2', 'Y1', 'S1', 'B1')");
  Exec("DELETE FROM LdtAccessori");
  // An AdjBlk row across L1 and L2 (Direzione 1: the list form) and a Hinge row of the same profiles.
  for (int kind : {5, 6}) {
    Exec("INSERT INTO LdtAccessori (TipoLav, SerieProfilo1, CodiceProfilo1, SerieProfilo2, CodiceProfilo2, Marca, Ldt, Ldt2, "
         "Direzione, Macchina) VALUES (" + std::to_string(kind) + ", 'S1', 'B1', 'S1', 'B2', 'K" + std::to_string(kind) +
         "', 'L1', 'L2', 1, 'M1')");
  }
  g_rows.clear();
  g_copies.clear();
  char code[256] = "L1";
  // Each row: list 1 = X1, X2, Y1; list 2 = X1. The series rule is on (Y1 lies in S2, the row in S1),
  // so (Y1, X1) is reported but not stored: two copies per row.
  EXPECT_EQ(dalUpdLdtAccessoriFromSpecCodeEx_FromLdtData(code, 0, "%", nullptr, OnRow, OnCopy), 4) << env->LastBox();
  EXPECT_EQ(g_copies, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}, {1, 3}, {2, 3}, {3, 3}}));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LdtAccessori WHERE Aggiunto = 1 AND CodiceProfilo2 = 'X1' AND SerieProfilo1 = 'S1'"), 4);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LdtAccessori WHERE Aggiunto = 1 AND SerieProfilo1 = 'S2'"), 0);
  EXPECT_EQ(env->BoxCount(), 0u) << env->LastBox();
}

}  // namespace
}  // namespace qvpdal::test

namespace qvpdal::test {
namespace {

// A transaction that fails at its commit (a deferred constraint) is rolled back before the call
// returns: nothing of it stays, and the connection is ready for the next call and closes cleanly.
TEST_F(DbTest, TransactionsThatFailAtCommitAreRolledBack) {
  Exec("CREATE TABLE Parent (Id INTEGER PRIMARY KEY)");
  Exec("CREATE TABLE Child (ParentId INTEGER REFERENCES Parent (Id) DEFERRABLE INITIALLY DEFERRED)");
  if (UsePostgres()) {
    Exec("CREATE FUNCTION orphan() RETURNS trigger AS $$ BEGIN INSERT INTO Child VALUES (999); RETURN NEW; END $$ "
         "LANGUAGE plpgsql");
    Exec("CREATE TRIGGER orphan AFTER INSERT ON LdtAccessori FOR EACH ROW EXECUTE FUNCTION orphan()");
  } else {
    Exec("CREATE TRIGGER orphan AFTER INSERT ON LdtAccessori BEGIN INSERT INTO Child VALUES (999); END");
  }
  const long long before = Scalar("SELECT COUNT(*) FROM LdtAccessori");
  char code[256] = "L1";
  EXPECT_EQ(dalUpdLdtAccessoriFromSpecCode(code), -1);
  EXPECT_FALSE(MainConnection().InTransaction());
  LdtAccessoryRow row = Row();
  strcpy(row.CodiceProfilo1, "NEW");
  EXPECT_EQ(dalSetLdtDataHndl(&row, 0), -1);  // the duplicate test and the insert: one transaction
  EXPECT_FALSE(MainConnection().InTransaction());
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LdtAccessori"), before);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Child"), 0);
  Exec("DROP TRIGGER orphan" + std::string(UsePostgres() ? " ON LdtAccessori" : ""));
  EXPECT_EQ(dalSetLdtDataHndl(&row, 0), 1) << env->LastBox();
  EXPECT_EQ(dalCloseDatabase(), 1) << env->LastBox();
}

// A database that is full in the middle of a propagation: the call fails, nothing of it stays,
// and the next close finds no transaction left open.
TEST_F(DbTest, APropagationOnAFullDiskLeavesNoTransaction) {
  if (UsePostgres()) GTEST_SKIP() << "a page limit of the embedded database stands for the full disk";
  Connection& c = MainConnection();
  c.BeginTransaction();
  for (int n = 0; n < 200; ++n) {
    Exec("INSERT INTO LdtAccessori (TipoLav, SerieProfilo1, CodiceProfilo1, Codice, Ldt, Macchina, Descrizione) VALUES "
         "(2, 'S1', 'B1', 'H" + std::to_string(n) + "', 'L1', 'M1', '" + std::string(50, 'd') + "')");
  }
  c.Commit();
  Exec("PRAGMA wal_checkpoint(TRUNCATE)");
  const long long pages = Scalar("PRAGMA page_count");
  Scalar("PRAGMA max_page_count = " + std::to_string(pages));
  const long long before = Scalar("SELECT COUNT(*) FROM LdtAccessori");
  char code[256] = "L1";
  EXPECT_EQ(dalUpdLdtAccessoriFromSpecCode(code), -1);
  EXPECT_NE(env->LastBox().find("full"), std::string::npos) << env->LastBox();
  EXPECT_EQ(env->BoxCount(), 1u);  // the first error ends the propagation
  EXPECT_FALSE(c.InTransaction());
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LdtAccessori"), before);
  EXPECT_EQ(dalCloseDatabase(), 1) << env->LastBox();
}

}  // namespace
}  // namespace qvpdal::test
