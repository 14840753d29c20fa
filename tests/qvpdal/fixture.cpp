/*
 * Builds the private surroundings of one database test and clears them away again. Environment
 * creates a temporary folder, points the environment variables and INI files at it, installs the
 * scripted UI and then starts the library; its destructor closes the library before it removes the
 * UI and the folder. DbTest opens the main connection on top of this and loads the sample rows,
 * and its helpers run SQL on that same connection. Environment variables belong to the whole
 * process, so two Environments alive at once would overwrite each other's settings.
 */
#include "tests/qvpdal/fixture.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "libs/qvpdal/engine/connections.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/engine/logging.h"
#include "libs/qvpdal/engine/recordset_cache.h"
#include "libs/qvpdal/engine/startup.h"
#include "libs/qvpdal/ldt/ldt_row.h"
#include "platform/ini.h"
#include "platform/paths.h"

namespace qvpdal::test {

namespace {
std::string ReadFile(const fs::path& p) {
  std::string s;
  platform::ReadFileBytes(p, s);
  return s;
}
}  // namespace

// Only the presence of the variable counts: set to an empty text, it still selects PostgreSQL.
bool UsePostgres() { return std::getenv("QVPDAL_TEST_PG") != nullptr; }

std::string SqlFolderOf() {
  return std::string(TORNIX_SOURCE_DIR) + "/libs/qvpdal/sql/" + (UsePostgres() ? "postgresql/" : "sqlite/");
}

// Falls back to the bare library name when neither path exists, which leaves the search to the
// dynamic loader.
std::string SqliteDriver() {
  for (const char* p : {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so"}) {
    if (fs::exists(p)) return p;
  }
  return "libsqlite3odbc.so";
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer by a macro, Clang through __has_feature. That test is nested because
// a compiler without __has_feature could not parse it in the same condition.
#define FIXTURE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FIXTURE_UNDER_ASAN 1
#endif
#endif

Environment::Environment() {
#ifdef FIXTURE_UNDER_ASAN
  // The driver manager unloads the driver with the last connection, and its installer library
  // (which it loads itself) after each use: kept mapped, what their globals still hold (the
  // installer's cache of the driver INI) is seen by the leak check at exit.
  static const bool pinned = dlopen(SqliteDriver().c_str(), RTLD_NOW | RTLD_NODELETE) != nullptr &&
                             dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE) != nullptr;
  (void)pinned;
#endif
  // The counter gives each Environment of the process its own folder: qvpdal-test-1, then
  // qvpdal-test-2.
  static int counter = 0;
  root = platform::PrivateTempFolder() / ("qvpdal-test-" + std::to_string(++counter));  // goes at exit
  fs::remove_all(root);
  fs::create_directories(root / "config" / "BREVANTA" / "QV_PRO");
  fs::create_directories(root / "data");
  fs::create_directories(root / "start");
  fs::create_directories(root / "log");
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  setenv("TORNIX_ROOT", (root / "data").c_str(), 1);
  iniPath = root / "config" / "BREVANTA" / "QV_PRO" / "QV_PRO.INI";
  startPath = root / "start";
  // Values cached from an earlier test must be gone before the first setting of this one is
  // written.
  platform::IniClearCache();
  Set("SYSTEM", "SQL_PATH", SqlFolderOf());
  Set("SYSTEM", "LOG_PATH", (root / "log").string() + "/");
  Set("SYSTEM", "START_PATH", startPath.string());
  // This choice and the section name written to QvpDbConn.ini below go together: 1 with
  // QV_PROMYSQL, 0 with QV_PRO. Change them together.
  Set("SYSTEM", "CONN_STR_QV_PRO", UsePostgres() ? "1" : "0");
  // The variable is read only after UsePostgres has found it, since a std::string must not be
  // built from a null pointer.
  std::string conn = UsePostgres() ? std::getenv("QVPDAL_TEST_PG")
                                   : "DRIVER=" + SqliteDriver() + ";DATABASE=" + (root / "design.db").string() +
                                         ";Timeout=20000;";
  platform::IniWriteString((startPath / "QvpDbConn.ini").string(), UsePostgres() ? "QV_PROMYSQL" : "QV_PRO",
                           "CONN_STRING", conn);
  auto ui = std::make_unique<platform::ScriptedUi>();
  // The plain pointer is taken before ownership moves to scoped_. It stays usable only until
  // scoped_ is reset in the destructor.
  this->ui = ui.get();
  scoped_ = std::make_unique<platform::ScopedUi>(std::move(ui));
  CLogging::ResetForTests();
  InitInstance();
}

// The library is shut down first, while its settings, its folder and the scripted UI still exist,
// so a box shown during closing still has a UI to go to.
Environment::~Environment() {
  dalCloseDatabase();
  dalCloseDatabaseNodes(1);
  dalDisableRecordsetCache(0);
  dalInitFWMobileCEDB(0);
  ExitInstance();
  CLogging::ResetForTests();
  scoped_.reset();
  platform::IniClearCache();
  // With an error code, a folder that cannot be removed does not throw out of the destructor,
  // which would end the process.
  std::error_code ec;
  fs::remove_all(root, ec);
}

void Environment::Set(const std::string& section, const std::string& key, const std::string& value) {
  platform::IniWriteString(iniPath.string(), section, key, value);
}

// Without a box the result is empty, so tests can add it to any failure message.
std::string Environment::LastBox() const {
  auto boxes = ui->Boxes();
  return boxes.empty() ? std::string() : boxes.back().text;
}

void DbTest::SetUp() {
  env = std::make_unique<Environment>();
  // A failed ASSERT leaves SetUp at once, and GoogleTest then skips the test body but still calls
  // TearDown.
  ASSERT_EQ(dalOpenDatabase(""), 1) << env->LastBox();
  Connection& c = MainConnection();
  if (UsePostgres()) {
    // The server keeps its tables from one test to the next, unlike the SQLite file in its new
    // folder. Dropping the schema removes them, so they have to be created again before rows are
    // loaded.
    c.ExecuteDirect("DROP SCHEMA public CASCADE");
    c.ExecuteDirect("CREATE SCHEMA public");
    CreateSchema(c);
  }
  // The sample rows in one transaction: one write to the disk for all of them.
  ScopedTransaction tx(c);
  c.ExecuteScript(ReadFile(fs::path(TORNIX_SAMPLES) / "dal" / "design_sample.sql"));
  // Then the rows of each export family, in name order.
  std::vector<fs::path> seeds;
  // With the error code, a missing folder gives an empty loop instead of an exception.
  std::error_code none;
  for (const auto& e : fs::directory_iterator(fs::path(TORNIX_SAMPLES) / "dal" / "families", none))
    if (e.path().extension() == ".sql") seeds.push_back(e.path());
  // Directory iteration has no defined order; sorting loads the seeds in the same order on every
  // machine.
  std::sort(seeds.begin(), seeds.end());
  for (const auto& seed : seeds) c.ExecuteScript(ReadFile(seed));
  tx.Commit();
}

void DbTest::TearDown() { env.reset(); }

void DbTest::Exec(const std::string& sql) { MainConnection().ExecuteDirect(sql); }

// Gives -999 when the query returns no row. A number that the driver delivers as text is parsed,
// and text that is no number throws. The statement is held by reference, so its cursor is closed
// before returning to leave it ready for another run.
long long DbTest::Scalar(const std::string& sql) {
  auto& s = MainConnection().Prepared(sql);
  s.Execute();
  long long v = -999;
  if (s.Fetch()) {
    platform::odbc::Value x = s.Get(0);
    v = x.kind == platform::odbc::Value::Kind::Text ? std::stoll(x.s) : x.i;
  }
  s.CloseCursor();
  return v;
}

// Takes the index names from the schema text itself: "CREATE UNIQUE INDEX K1 ON" leads to "DROP
// INDEX K1". It drops each unique index found there whatever its table, and relies on this exact
// spelling with a space after the name.
void DbTest::DropAccessoryKeys() {
  const std::string_view ddl = SchemaDdl(MainConnection().GetDialect());
  constexpr std::string_view kCreate = "CREATE UNIQUE INDEX ";
  for (size_t at = ddl.find(kCreate); at != std::string_view::npos; at = ddl.find(kCreate, at + 1)) {
    const std::string_view rest = ddl.substr(at + kCreate.size());
    Exec("DROP INDEX " + std::string(rest.substr(0, rest.find(' '))));
  }
}

LdtAccessoryRow Row() {
  LdtAccessoryRow r;
  ClearLdtAccessoryRow(&r);
  return r;
}

// Text longer than its field is cut and still terminated. Series "U1" with n = 1 gives the profile
// U1/C1.
LdtAccessoryRow HandleRow(const std::string& series, int n, const char* ldt, const char* machine) {
  LdtAccessoryRow r = Row();
  snprintf(r.SerieProfilo1, sizeof r.SerieProfilo1, "%s", series.c_str());
  snprintf(r.CodiceProfilo1, sizeof r.CodiceProfilo1, "C%d", n);
  snprintf(r.Ldt, sizeof r.Ldt, "%s", ldt);
  snprintf(r.Macchina, sizeof r.Macchina, "%s", machine);
  return r;
}

}  // namespace qvpdal::test
