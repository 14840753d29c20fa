// The ODBC layer on the SQLite driver: bound values of every kind, NULLs, code-page texts,
// transactions and the driver's diagnostics.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/odbc/odbc.h"

namespace platform::odbc {
namespace {

std::string SqliteConnection(const std::filesystem::path& db) {
  return "DRIVER=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so;DATABASE=" + db.string() + ";";
}

class OdbcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::filesystem::temp_directory_path() / ("odbc-test-" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(db);
    c = Connection::Open(SqliteConnection(db));
    c->ExecuteScript("CREATE TABLE t (i INTEGER, d DOUBLE PRECISION, s VARCHAR(30));\n");
  }
  void TearDown() override {
    c.reset();
    std::filesystem::remove(db);
  }
  std::filesystem::path db;
  std::unique_ptr<Connection> c;
};

TEST_F(OdbcTest, BoundValuesRoundTrip) {
  EXPECT_EQ(c->GetDialect(), Dialect::SQLite);
  auto& ins = c->Prepared("INSERT INTO t VALUES (?, ?, ?)");
  ins.Execute({Value::Int(-7), Value::Real(2.5), Value::Text("caf\xe9 'x'; --")});
  EXPECT_EQ(ins.RowCount(), 1);
  ins.Execute({Value::Null(), Value::Null(), Value::Null()});
  auto& sel = c->Prepared("SELECT i, d, s FROM t ORDER BY i DESC");
  sel.Execute();
  ASSERT_EQ(sel.Columns().size(), 3u);
  ASSERT_TRUE(sel.Fetch());
  EXPECT_EQ(sel.Get(0), Value::Int(-7));
  EXPECT_EQ(sel.Get(1), Value::Real(2.5));
  EXPECT_EQ(sel.Get(2), Value::Text("caf\xe9 'x'; --"));  // Windows-1252 in, the same bytes out
  ASSERT_TRUE(sel.Fetch());
  EXPECT_TRUE(sel.Get(0).IsNull());
  EXPECT_TRUE(sel.Get(2).IsNull());
  EXPECT_FALSE(sel.Fetch());
  EXPECT_EQ(&c->Prepared("SELECT i, d, s FROM t ORDER BY i DESC"), &sel);  // prepared once
}

TEST_F(OdbcTest, TransactionsAndErrors) {
  c->BeginTransaction();
  c->ExecuteDirect("INSERT INTO t (i) VALUES (1)");
  c->Rollback();
  c->BeginTransaction();
  c->ExecuteDirect("INSERT INTO t (i) VALUES (2)");
  c->Commit();
  auto& sel = c->Prepared("SELECT i FROM t");
  sel.Execute();
  ASSERT_TRUE(sel.Fetch());
  EXPECT_EQ(sel.Get(0), Value::Int(2));
  EXPECT_FALSE(sel.Fetch());
  try {
    c->ExecuteDirect("SELECT * FROM missing_table");
    FAIL();
  } catch (const OdbcError& e) {
    EXPECT_NE(std::string(e.what()).find("missing_table"), std::string::npos);
  }
  EXPECT_THROW(Connection::Open("DRIVER=/no/driver.so;"), OdbcError);
}

// Transactions end whatever happens inside them: a failed statement leaves only the rollback, a
// failed commit rolls back, and the write lock is taken when the transaction begins.
TEST_F(OdbcTest, TransactionsEndWhateverHappens) {
  c->ExecuteScript("CREATE TABLE p (id INTEGER PRIMARY KEY);\n"
                   "CREATE TABLE r (p INTEGER REFERENCES p (id) DEFERRABLE INITIALLY DEFERRED);\n");
  auto count = [&](const char* table) {
    auto& s = c->Prepared(std::string("SELECT COUNT(*) FROM ") + table);
    s.Execute();
    s.Fetch();
    const int64_t n = s.Get(0).i;
    s.CloseCursor();
    return n;
  };
  c->BeginTransaction();
  c->ExecuteDirect("INSERT INTO t (i) VALUES (1)");
  EXPECT_THROW(c->ExecuteDirect("INSERT INTO missing_table VALUES (1)"), OdbcError);
  try {
    c->ExecuteDirect("INSERT INTO t (i) VALUES (2)");
    FAIL() << "a statement after a failed one";
  } catch (const OdbcError& e) {
    EXPECT_EQ(e.SqlState(), "25P02");
  }
  EXPECT_THROW(c->Commit(), OdbcError);
  EXPECT_FALSE(c->InTransaction());
  EXPECT_EQ(count("t"), 0);
  // A deferred constraint fails the commit itself.
  c->BeginTransaction();
  c->ExecuteDirect("INSERT INTO t (i) VALUES (3)");
  c->ExecuteDirect("INSERT INTO r VALUES (99)");
  EXPECT_THROW(c->Commit(), OdbcError);
  EXPECT_FALSE(c->InTransaction());
  EXPECT_EQ(count("t"), 0);
  // The write lock is held from the beginning: a second writer waits at its own beginning.
  auto other = Connection::Open(SqliteConnection(db) + "Timeout=200;");
  c->BeginTransaction();
  EXPECT_THROW(other->BeginTransaction(), OdbcError);
  EXPECT_FALSE(other->InTransaction());
  c->ExecuteDirect("INSERT INTO t (i) VALUES (4)");
  c->Commit();
  other->BeginTransaction();
  other->ExecuteDirect("INSERT INTO t (i) VALUES (5)");
  other->Commit();
  EXPECT_EQ(count("t"), 2);
  c->Reconnect();  // a fresh link: the prepared statements were dropped with the old one
  EXPECT_EQ(count("t"), 2);
}

}  // namespace
}  // namespace platform::odbc
