// The exports on the sample design database (SQLite, or PostgreSQL under run_postgres.sh).
#include <dlfcn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "libs/qvpdal/engine/connections.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/engine/query_files.h"
#include "libs/qvpdal/engine/recordset_cache.h"
#include "libs/qvpdal/engine/generic_query.h"
#include "libs/qvpdal/ldt/ldt_kinds.h"
#include "platform/paths.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

TEST(Library, ExportsOnlyTheDalFunctions) {
  void* h = dlopen(QVPDAL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(h, nullptr) << dlerror();
  for (const char* name : {"dalGet_ver", "dalOpenDatabase", "dalCloseDatabase", "dalInsertSpecificCode",
                           "dalInsertSpecificCode2", "dalInsertSpecificCode3", "dalDeleteSpecificCode",
                           "dalGetFitBrandCodeAll_first", "dalGetFitBrandCodeAll_next", "dalInsertFitBrandCode",
                           "dalUpdateFitBrandCode", "dalDeleteFitBrandCode", "dalGetFitBrandCode",
                           "dalGetMachInfoByType_first", "dalGetMachInfoByType_next", "dalGetMachInfoByCode",
                           "dalGetMachTypeAll_first", "dalGetMachTypeAll_next", "dalUpdLdtAccessoriFromSpecCode",
                           "dalLdtUpdateQuotaGuida", "dalGetLdtRootAndDistributionFamily"})
    EXPECT_NE(dlsym(h, name), nullptr) << name;
  EXPECT_EQ(dlsym(h, "_ZN6qvpdal3ComEv"), nullptr);  // internals stay hidden
  dlclose(h);
}

// A host program that loaded the library and ran a query ends cleanly, whichever way it leaves:
// with or without closing the database, with or without unloading the library first.
TEST_F(DbTest, HostProgramsExitCleanly) {
  env->Set("System", "QVPDAL_CACHE", "YES");
  env->Set("System", "QVPDAL_CACHE_LOG", "YES");
  for (const char* steps : {"q", "qx", "qu", "qxu", "cq", "cqxu"}) {
    fs::remove(RecordsetCacheLogPath());
    const pid_t child = fork();
    if (child == 0) {
      execl(QVPDAL_EXIT_PROBE, QVPDAL_EXIT_PROBE, QVPDAL_LIBRARY, steps, static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << steps << ": " << strsignal(WTERMSIG(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << steps;
    // The unload still does its work: the statistics of the cache are written.
    if (steps[0] == 'c') {
      EXPECT_TRUE(fs::exists(RecordsetCacheLogPath())) << steps;
    }
  }
}

// Loaded and unloaded again and again, the library leaves nothing open behind it: its settings
// reader watches the folders of the files it read.
TEST_F(DbTest, UnloadsLeaveNoDescriptorOpen) {
  const auto OpenDescriptors = [] {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
  };
  const auto LoadUseUnload = [] {
    void* h = dlopen(QVPDAL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr) << dlerror();
    auto open = reinterpret_cast<int32_t (*)(const char*)>(dlsym(h, "dalOpenDatabase"));
    auto close = reinterpret_cast<int32_t (*)()>(dlsym(h, "dalCloseDatabase"));
    ASSERT_TRUE(open && close);
    EXPECT_EQ(open(""), 1);
    EXPECT_EQ(close(), 1);
    dlclose(h);
  };
  LoadUseUnload();  // what stays for the process: the database client libraries, once
  const size_t before = OpenDescriptors();
  for (int i = 0; i < 4; ++i) LoadUseUnload();
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(DbTest, OpenCloseAndVersion) {
  EXPECT_EQ(dalOpenDatabase("anything"), 0);
  char version[10];
  ASSERT_EQ(dalGet_ver(version, sizeof version), 1);
  EXPECT_STREQ(version, "8.86");
  char small[3] = {'x', 'x', 'x'};
  EXPECT_EQ(dalGet_ver(small, 3), 1);
  EXPECT_STREQ(small, "8.");
  EXPECT_EQ(dalCloseDatabase(), 1);
  EXPECT_EQ(dalCloseDatabase(), -1);
  EXPECT_EQ(env->BoxCount(), 0u);
  // Closed: a clear error, no crash.
  EXPECT_EQ(dalGet_ver(version, sizeof version), -1);
  EXPECT_NE(env->LastBox().find("Function: dalGet_ver\nError: 0x800A0E7D"), std::string::npos);
  LdtAccessoryRow row = Row();
  EXPECT_EQ(dalSetLdtDataHndl(&row, 0), -1);
  EXPECT_EQ(dalCountLdtDataAll("%", 0, 2, 1), -1);
  EXPECT_EQ(dalDeleteFitBrandCode("ALFA"), -1);
  // A statement run on the connection that is not there: the invalid pointer.
  EXPECT_NE(env->LastBox().find("Function: dalDeleteFitBrandCode\nError: 0x80004003"), std::string::npos);
  EXPECT_EQ(env->BoxCount(), 4u);
  char code[256] = "L1";
  EXPECT_EQ(dalUpdLdtAccessoriFromSpecCode(code), -1);
  EXPECT_NE(env->LastBox().find("Function: dalUpdLdtAccessoriFromSpecCodeEx2\nError: 0x80004003"), std::string::npos);
  EXPECT_EQ(dalLdtUpdateQuotaGuida("L1", "S1", "M1", 1.0), -1);
  EXPECT_NE(env->LastBox().find("Function: dalLdtUpdateQuotaGuida\nError: 0x80004003"), std::string::npos);
  EXPECT_EQ(env->BoxCount(), 6u);
  // A bad connection string: the driver's own text.
  EXPECT_EQ(dalOpenDatabase("DRIVER=/no/such/driver.so;"), -1);
  EXPECT_NE(env->LastBox().find("Function: dalOpenDatabase"), std::string::npos);
  EXPECT_NE(env->LastBox().find("/no/such/driver.so"), std::string::npos);
}

TEST_F(DbTest, OptionsAndMissingQueries) {
  double value = -1;
  char descr[256], item[256];
  ASSERT_EQ(dalGet_Option("UNIT", &value, descr, item), 1);
  EXPECT_DOUBLE_EQ(value, 1.5);
  EXPECT_STREQ(descr, "Misure");
  ASSERT_EQ(dalGet_Option("EMPTYOPT", &value, descr, item), 1);
  EXPECT_EQ(value, 0.0);
  EXPECT_STREQ(item, "");
  ASSERT_EQ(dalGet_Option("O'NEIL", &value, descr, item), 1);
  EXPECT_DOUBLE_EQ(value, 2.0);
  EXPECT_EQ(dalGet_Option("NONE", &value, descr, item), 0);
  EXPECT_EQ(dalGet_Option("UNIT", &value, nullptr, item), -1);
  // A query folder without the files: every export answers "missing" without a box.
  SetSqlFolder((env->root / "nowhere").string() + "/");
  ClearCompiledQueries();
  ClearQueryFileCache();
  char v[10];
  EXPECT_EQ(dalGet_ver(v, 10), -1);
  LdtAccessoryRow row = Row();
  EXPECT_EQ(dalSetLdtDataTfix(&row, 1), -1);
  EXPECT_EQ(dalGetFitBrandCodeAll_first(v, v), -1);
  EXPECT_EQ(env->BoxCount(), 0u);
}

// Fills every field with a value of its own, so that a column mapped wrongly shows.
LdtAccessoryRow FullRow(const Kind& kind, const std::string& tag) {
  LdtAccessoryRow r = Row();
  auto set = [&](char* field, size_t size, const std::string& v) { snprintf(field, size, "%s", v.c_str()); };
  set(r.SerieProfilo1, 31, "S" + tag);
  set(r.CodiceProfilo1, 31, "C1" + tag);
  set(r.SerieProfilo2, 31, "S" + tag);
  set(r.CodiceProfilo2, 31, "C2" + tag);
  set(r.SerieProfilo3, 31, "S" + tag);
  set(r.CodiceProfilo3, 31, "C3" + tag);
  set(r.SerieProfilo4, 31, "S" + tag);
  set(r.CodiceProfilo4, 31, "C4" + tag);
  set(r.Marca, 31, "MA" + tag);
  set(r.Serie, 31, "SE" + tag);
  set(r.Codice, 31, "CO" + tag);
  set(r.Marca2, 31, "MB" + tag);
  set(r.Serie2, 31, "SF" + tag);
  set(r.Codice2, 31, "CP" + tag);
  set(r.Ldt, 256, "L1" + tag);
  set(r.Ldt2, 256, "L2" + tag);
  set(r.Ldt3, 256, "L3" + tag);
  set(r.Ldt4, 256, "L4" + tag);
  set(r.Quota, 51, "10");
  set(r.Quota2, 51, "20");
  set(r.Quota3, 51, "30");
  set(r.Quota4, 51, "40");
  set(r.Tabella, 256, "TA" + tag);
  set(r.Tabella1, 256, "TB" + tag);
  set(r.Macchina, 51, "MACH");
  set(r.Descrizione, 51, "Descr " + tag);
  r.Quantita = 3; r.Quantita1 = 4; r.TipoNodo = 5; r.Direzione = 1; r.Apertura = 7; r.PrioritaCerniera = 8;
  r.Lung = 1.25; r.Offset = 2.5; r.Step = 3.75; r.Offset1 = 4.5; r.Step1 = 5.5;
  r.LMIN = 1; r.LMAX = 2; r.LStep = 3; r.HMIN = 4; r.HMAX = 5; r.HStep = 6;
  r.TipoLav = kind.row.code;
  return r;
}

TEST_F(DbTest, EveryKindInsertsOnceCountsFindsAndDeletes) {
  for (const Kind& kind : AllKinds()) {
    SCOPED_TRACE(kind.row.name);
    LdtAccessoryRow row = FullRow(kind, "k" + std::to_string(kind.row.code));
    ASSERT_EQ(SetLdtData(kind, &row, 0), 1) << env->LastBox();
    EXPECT_EQ(SetLdtData(kind, &row, 0), -1);  // its duplicate key is stored already
    EXPECT_EQ(CheckLdtAccDupl(kind, &row), 1);
    const int32_t key = GetPkId(kind, &row);
    ASSERT_GT(key, 0);
    // Read back through the reader of every kind: the stored values arrive in their fields.
    LdtAccessoryRow back = Row();
    back.TipoLav = kind.row.code;
    strcpy(back.Macchina, "MACH");
    std::string ldt = row.Ldt;
    ASSERT_EQ(dalGetLdtDataAll_first(ldt.c_str(), &back, 2, 1), 1) << env->LastBox();
    EXPECT_EQ(back.PkId, key);
    EXPECT_STREQ(back.SerieProfilo1, row.SerieProfilo1);
    EXPECT_STREQ(back.CodiceProfilo1, row.CodiceProfilo1);
    EXPECT_STREQ(back.Macchina, "MACH");
    EXPECT_EQ(dalGetLdtDataAll_next(&back, 0), 0);
    if (!kind.row.countValues.empty()) {
      EXPECT_EQ(CountLdtData(kind, &row, 0, 1), 1);  // a user row
      EXPECT_EQ(CountLdtData(kind, &row, 7, 1), 1);
      EXPECT_GE(DelLdtData(kind, &row), 0);
      EXPECT_EQ(CountLdtData(kind, &row, 1, 1), 0);
    }
  }
  EXPECT_EQ(env->BoxCount(), 0u) << env->LastBox();
}

TEST_F(DbTest, AllColumnsRoundTrip) {
  LdtAccessoryRow row = FullRow(KindByCode(7)[0], "all");
  row.Disabled = 1; row.Lk = 1;
  strcpy(row.Gammista, "GAMMA13CHARSX");
  ASSERT_EQ(dalSetLdtDataAll(&row), 1) << env->LastBox();
  LdtAccessoryRow back = Row();
  strcpy(back.Macchina, "%");
  ASSERT_EQ(dalGetLdtDataAll_first("L1all", &back, 2, 1), 1) << env->LastBox();
  LdtAccessoryRow expected = row;
  expected.PkId = back.PkId;
  EXPECT_EQ(memcmp(&expected, &back, sizeof back), 0);
  EXPECT_EQ(dalCountLdtDataAll("%", 7, 2, 1), 1);
  EXPECT_EQ(dalCountLdtDataAll("%", 0, 2, 0), 2);  // disabled rows left out
}

// The text fields of the accessory row with their widths (terminator included).
struct TextField { const char* column; size_t offset, size; };
#define TEXT_FIELD(f) TextField{#f, offsetof(LdtAccessoryRow, f), sizeof(LdtAccessoryRow::f)}
const TextField kTextFields[] = {
    TEXT_FIELD(SerieProfilo1), TEXT_FIELD(CodiceProfilo1), TEXT_FIELD(SerieProfilo2), TEXT_FIELD(CodiceProfilo2),
    TEXT_FIELD(SerieProfilo3), TEXT_FIELD(CodiceProfilo3), TEXT_FIELD(SerieProfilo4), TEXT_FIELD(CodiceProfilo4),
    TEXT_FIELD(Marca), TEXT_FIELD(Serie), TEXT_FIELD(Codice), TEXT_FIELD(Marca2), TEXT_FIELD(Serie2),
    TEXT_FIELD(Codice2), TEXT_FIELD(Ldt), TEXT_FIELD(Ldt2), TEXT_FIELD(Ldt3), TEXT_FIELD(Ldt4), TEXT_FIELD(Quota),
    TEXT_FIELD(Quota2), TEXT_FIELD(Quota3), TEXT_FIELD(Quota4), TEXT_FIELD(Tabella), TEXT_FIELD(Tabella1),
    TEXT_FIELD(Macchina), TEXT_FIELD(Descrizione), TEXT_FIELD(Gammista)};
#undef TEXT_FIELD

// The longest stored text of every text column is within its field's width.
void ExpectStoredTextsFit(const std::function<long long(const std::string&)>& scalar) {
  for (const TextField& f : kTextFields) {
    EXPECT_LE(scalar(std::string("SELECT COALESCE(MAX(LENGTH(") + f.column + ")), 0) FROM LdtAccessori"),
              static_cast<long long>(f.size - 1))
        << f.column;
  }
}

// A row whose text fields fill their whole width has no terminator in them (as strncpy leaves
// it): each text is read within its own field, and stored the same way on both databases.
TEST_F(DbTest, FullWidthTextFieldsStayInTheirFields) {
  for (const Kind& kind : AllKinds()) {
    SCOPED_TRACE(kind.row.name);
    LdtAccessoryRow row = FullRow(kind, "w");
    char letter = 'a';
    for (const TextField& f : kTextFields) {
      memset(reinterpret_cast<char*>(&row) + f.offset, letter, f.size);
      letter = letter == 'z' ? 'a' : static_cast<char>(letter + 1);
    }
    row.Quantita = 7 + kind.row.code;  // a key of its own for every kind
    ASSERT_EQ(SetLdtData(kind, &row, 0), 1) << env->LastBox();
    EXPECT_EQ(CheckLdtAccDupl(kind, &row), 1);
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LdtAccessori WHERE Macchina = '" + std::string(50, 'y') + "'"),
            static_cast<long long>(AllKinds().size()));
  ExpectStoredTextsFit([&](const std::string& sql) { return Scalar(sql); });
}

// A row without a single zero byte, ending where readable memory ends: every export that takes a
// row reads it within its fields and nothing past it.
TEST_F(DbTest, RowsWithoutAnyTerminatorAreReadSafely) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  ASSERT_EQ(mprotect(static_cast<char*>(pages) + page, page, PROT_NONE), 0);
  auto* row = reinterpret_cast<LdtAccessoryRow*>(static_cast<char*>(pages) + page - sizeof(LdtAccessoryRow));
  auto fill = [&] { memset(row, 'A', sizeof *row); };
  for (const Kind& kind : AllKinds()) {
    SCOPED_TRACE(kind.row.name);
    fill();
    SetLdtData(kind, row, 0);
    fill();
    CheckLdtAccDupl(kind, row);
    if (!kind.row.countValues.empty()) {
      fill();
      CountLdtData(kind, row, 1, 1);
      fill();
      DelLdtData(kind, row);
    }
  }
  fill();
  dalSetLdtDataAll(row);
  fill();
  dalLdtDeleteTab(3, "L1", row);
  fill();
  dalLdtDuplicateTab(3, "L1", "L1B", row);
  fill();
  char code[256] = "L1";
  dalUpdLdtAccessoriFromSpecCodeEx_FromLdtData(code, 0, "%", row, nullptr, nullptr);
  fill();
  dalGetLdtDataAll_first("L1", row, 2, 1);
  ExpectStoredTextsFit([&](const std::string& sql) { return Scalar(sql); });
  munmap(pages, 2 * page);
}

// A text argument longer than its column is cut to the column's width before it is bound, so
// that the same call stores the same value on both databases.
TEST_F(DbTest, LongTextArgumentsAreCutToTheirColumns) {
  const std::string t60(60, 'm'), t300(300, 'l'), t40(40, 's');
  Exec("UPDATE LdtAccessori SET Macchina = '' WHERE TipoLav = 2");
  const int32_t handle = static_cast<int32_t>(Scalar("SELECT PkId FROM LdtAccessori WHERE TipoLav = 2"));
  // The handle row itself: the table copy below stores a row alike but for its LDT.
  const std::string handleVars =
      "SELECT LENGTH(Quota) + LENGTH(Descrizione) FROM LdtAccessori WHERE PkId = " + std::to_string(handle);
  struct Case { const char* what; std::function<int32_t()> call; const char* check; long long length; };
  const Case cases[] = {
      {"specific code", [&] { return dalInsertSpecificCode3(t60.c_str(), t300.c_str(), t40.c_str(), t40.c_str(), t40.c_str(), t40.c_str()); },
       "SELECT LENGTH(Macchina) + LENGTH(Ldt) + LENGTH(Serie) + LENGTH(CodiceBase) FROM CodiciSpecifici WHERE Serie LIKE 'sss%'", 50 + 255 + 30 + 30},
      {"brand code", [&] { return dalInsertFitBrandCode(t40.c_str(), t60.c_str()); },
       "SELECT LENGTH(Marca) + LENGTH(Codifica) FROM MarcheCodifica WHERE Marca LIKE 'sss%'", 29 + 9},
      {"machine", [&] { return dalLdtAssignMachine(t60.c_str()); },
       "SELECT MAX(LENGTH(Macchina)) FROM LdtAccessori", 50},
      {"table copy", [&] { return dalLdtDuplicateTable("L1", t300.c_str()); },
       "SELECT MAX(LENGTH(Ldt)) FROM LdtAccessori", 255},
      {"variables", [&] { return dalUpdLdtAccessoriVARS(2, handle, t60.c_str(), t60.c_str()); },
       handleVars.c_str(), 50 + 50},
  };
  for (const Case& c : cases) {
    EXPECT_GE(c.call(), 1) << c.what << ": " << env->LastBox();
    EXPECT_EQ(Scalar(c.check), c.length) << c.what;
  }
  // The lookups cut the same way, so the long texts find what they stored.
  char s[31], b[31];
  EXPECT_EQ(dalGetProfBaseFromProfSpecCode(t60.c_str(), t300.c_str(), t40.c_str(), t40.c_str(), s, b), 1);
  EXPECT_EQ(dalDeleteSpecificCode(t60.c_str(), t300.c_str()), 1);
  EXPECT_EQ(env->BoxCount(), 0u) << env->LastBox();
}

// A wildcard inside a stored name is a character like any other; "%" alone still means every one.
TEST_F(DbTest, LikeValuesMatchAsWritten) {
  for (const char* machine : {"M_", "MX", "M2"}) {
    LdtAccessoryRow row = HandleRow("S", 1, "PROF_01", machine);
    ASSERT_EQ(dalSetLdtDataHndl(&row, 0), 1) << env->LastBox();
  }
  LdtAccessoryRow other = HandleRow("S", 2, "PROFX01", "M1");
  ASSERT_EQ(dalSetLdtDataHndl(&other, 0), 1);
  EXPECT_EQ(dalCountLdtDataAll("M_", 2, 2, 1), 1);
  EXPECT_EQ(dalCountLdtDataAll("M%", 2, 2, 1), 0);
  EXPECT_EQ(dalCountLdtDataAll("%", 2, 2, 1), 5);  // with the sample's handle row
  EXPECT_EQ(dalLdtUpdateLkFlag(0, 2, "PROF_01", 1, "G"), 3);  // not PROFX01
  EXPECT_EQ(Scalar("SELECT Lk FROM LdtAccessori WHERE Ldt = 'PROFX01'"), 0);
  EXPECT_EQ(dalLdtDeleteCodSpecExtraRecord("M_"), 0);
  EXPECT_EQ(env->BoxCount(), 0u) << env->LastBox();
}

// The lookups by LDT code and by specific code keep to their indexes once the database has its
// statistics, where most rows leave the later LDT and code positions empty.
TEST_F(DbTest, LookupsKeepToTheirIndexesAfterAnalyze) {
  if (UsePostgres()) GTEST_SKIP() << "the plans of the embedded database";
  Connection& c = MainConnection();
  c.BeginTransaction();
  for (int n = 0; n < 400; ++n) {
    Exec("INSERT INTO LdtAccessori (TipoLav, SerieProfilo1, CodiceProfilo1, Ldt, Macchina, Aggiunto, Quota) VALUES (2, 'S1', 'C" +
         std::to_string(n % 40) + "', 'LDT" + std::to_string(n % 20) + "', 'M" + std::to_string(n % 2) + "', " +
         std::to_string(n % 2) + ", '" + std::to_string(n) + "')");
  }
  c.Commit();
  Exec("ANALYZE");
  struct Case { const char* query; std::vector<Value> values; const char* index; };
  const Value text = Value::Text("LDT5"), zero = Value::Int(0), one = Value::Int(1), m = Value::Text("M1");
  const Case cases[] = {
      {"GET_LDT_DATA_ALL_LAV", {text, text, text, text, zero, zero, zero, one, zero, m, Value::Int(2)}, "INDEX LdtAccessori_Ldt2"},
      {"GET_LDT_DATA_USER_OR_ADDED", {text, text, text, text, zero, zero, zero, one, one, zero, m}, "INDEX LdtAccessori_Ldt4"},
      {"DEL_LDTACC_COD_SPEC", {text, text, text, text, m}, "INDEX LdtAccessori_Code3"},
  };
  for (const Case& k : cases) {
    const SqlTemplate* t = FindQuery("LDT.XML", k.query);
    ASSERT_NE(t, nullptr) << k.query;
    auto& plan = c.Prepared("EXPLAIN QUERY PLAN " + t->Sql());
    plan.Execute(t->Bind(k.values, k.query));
    std::string steps;
    while (plan.Fetch()) steps += plan.Get(3).s + "\n";
    plan.CloseCursor();
    EXPECT_EQ(steps.find("SCAN LdtAccessori"), std::string::npos) << k.query << ":\n" << steps;
    EXPECT_NE(steps.find(k.index), std::string::npos) << k.query << ":\n" << steps;
  }
}

// Texts that end literals, statements and comments, and LIKE wildcards, in every text argument.
TEST_F(DbTest, NoValueChangesTheStatement) {
  const char* hostile[] = {"x' OR '1'='1", "a';DELETE FROM LdtAccessori;--", "/* c */", "100%", "\\'", "'"};
  const long long before = Scalar("SELECT COUNT(*) FROM LdtAccessori");
  const long long specBefore = Scalar("SELECT COUNT(*) FROM CodiciSpecifici");
  for (const char* h : hostile) {
    SCOPED_TRACE(h);
    char s[31] = "", c[31] = "";
    EXPECT_EQ(dalDeleteSpecificCode(h, h), 0);
    EXPECT_EQ(dalLdtDeleteTable(h), 0);
    EXPECT_EQ(dalDelLdtAccFromSpecCode(h, 0, h), 0);
    EXPECT_EQ(dalLdtUpdateLkFlag(0, 0, h, 1, h), 0);
    EXPECT_EQ(dalGetProfBaseFromProfSpecCode(h, h, h, h, s, c), 0);
    EXPECT_EQ(dalGetFitBrandCode(h, c), 0);
    EXPECT_EQ(dalDeleteFitBrandCode(h), 0);
    double v;
    char d[256], i[256];
    EXPECT_EQ(dalGet_Option(h, &v, d, i), 0);
    LdtAccessoryRow row = Row();
    strcpy(row.SerieProfilo1, h); strcpy(row.CodiceProfilo1, h); strcpy(row.Macchina, h); strcpy(row.Ldt, h);
    EXPECT_EQ(dalDelLdtDataHndl(&row), 0);
    EXPECT_EQ(dalCountLdtDataHndl(&row, 1, 1), 0);
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LdtAccessori"), before);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CodiciSpecifici"), specBefore);
  // Stored and read back exactly.
  for (const char* h : hostile) {
    ASSERT_EQ(dalInsertSpecificCode3("MX", h, h, h, h, h), 1);
    char s[31], c[31];
    ASSERT_EQ(dalGetProfBaseFromProfSpecCode("MX", h, h, h, s, c), 1);
    EXPECT_STREQ(s, h);
  }
  EXPECT_EQ(env->BoxCount(), 0u) << env->LastBox();
}

TEST_F(DbTest, BuffersAreFilledUpToTheirSize) {
  const std::string longBrand(60, 'B');
  if (UsePostgres()) {
    // A database whose columns are wider than the documented buffers.
    Exec("ALTER TABLE MarcheCodifica DROP CONSTRAINT marchecodifica_pkey");
    Exec("ALTER TABLE Marche ALTER COLUMN Marca TYPE VARCHAR(80)");
    Exec("ALTER TABLE MarcheCodifica ALTER COLUMN Marca TYPE VARCHAR(80), ALTER COLUMN Codifica TYPE VARCHAR(80)");
  }
  Exec("INSERT INTO Marche (Marca) VALUES ('" + longBrand + "')");
  Exec("INSERT INTO MarcheCodifica (Marca, Codifica) VALUES ('" + longBrand + "', 'ABCDEFGHIJKLMNOP')");
  Exec("UPDATE Lavorazioni SET Descr = '" + std::string(60, 'D') + "' WHERE CodLav = 10");
  char guard[64];
  memset(guard, '#', sizeof guard);
  char* brand = guard;  // 30 bytes, then the guard
  char code[10 + 4];
  memset(code, '#', sizeof code);
  int32_t r = dalGetFitBrandCodeAll_first(brand, code);
  ASSERT_EQ(r, 1);
  EXPECT_STREQ(brand, "ALFA");
  while (r == 1 && strncmp(brand, "BBB", 3) != 0) r = dalGetFitBrandCodeAll_next(brand, code);
  ASSERT_EQ(r, 1);
  EXPECT_EQ(strlen(brand), 29u);
  EXPECT_EQ(guard[30], '#');
  EXPECT_EQ(strlen(code), 9u);
  EXPECT_EQ(code[10], '#');
  MachInfo info;
  ASSERT_EQ(dalGetMachInfoByCode(10, &info), 1);
  EXPECT_EQ(strlen(info.Descr), 49u);
  EXPECT_EQ(info.Mano, 2);
}

TEST_F(DbTest, SpecificCodes) {
  char s[31] = "S1", c[31] = "B1";
  EXPECT_EQ(dalLdtHasSpecCodes("M1", "L1", "S1", "X1"), 2);  // through the base of X1
  ASSERT_EQ(dalGetLdtSpecCodes_first("M1", "L1", s, c), 1);
  EXPECT_STREQ(c, "X1");
  ASSERT_EQ(dalGetLdtSpecCodes_next(s, c, 0), 1);
  EXPECT_STREQ(c, "X2");
  EXPECT_EQ(dalGetLdtSpecCodes_next(s, c, 0), 0);
  EXPECT_EQ(dalGetLdtSpecCodes_next(s, c, 0), -1);
  EXPECT_NE(env->LastBox().find("Function: dalGetLdtSpecCodes_next\nError: 0x80004003"), std::string::npos);
  strcpy(c, "B1");
  ASSERT_EQ(dalGetLdtSpecCodesIntersect_first("M1", "L1", "L2", s, c), 1);
  EXPECT_STREQ(c, "X1");
  EXPECT_EQ(dalGetLdtSpecCodesIntersect_next(s, c, 1), 0);
  char none[31] = "keep";
  EXPECT_EQ(dalGetLdtSpecCodes_first("M1", "NOPE", none, none), 0);
  EXPECT_STREQ(none, "keep");
  // Writers, and the two short forms.
  EXPECT_EQ(dalInsertSpecificCode("M2", "L9", "S", "C"), 1);
  EXPECT_EQ(dalInsertSpecificCode2("M2", "L9", "S", "D", "B"), 1);
  char bs[31], bc[31];
  ASSERT_EQ(dalGetProfBaseFromProfSpecCode("M2", "L9", "S", "C", bs, bc), 1);
  EXPECT_STREQ(bs, "S");
  EXPECT_STREQ(bc, "");
  EXPECT_EQ(dalDeleteSpecificCode("M2", "L9"), 2);
  // The LDT list: distinct entries in order of first appearance.
  char sp[31], cp[31], ldt[256], machine[51] = "M1";
  int32_t lk = -1;
  EXPECT_EQ(dalGetLdtList_first(sp, cp, ldt, machine, &lk, 0, 1), 3);  // (S1,B1,L1,M1,1) (S1,B1,L1,M1,0) (S1,B1,L2,M1,0)
  EXPECT_STREQ(ldt, "L1");
  int n = 1;
  while (dalGetLdtList_next(sp, cp, ldt, machine, &lk) == 1) ++n;
  EXPECT_EQ(n, 3);
  EXPECT_EQ(dalGetLdtList_next(sp, cp, ldt, machine, &lk), 1);  // starts again
}

TEST_F(DbTest, MaintenanceAndFlags) {
  LdtAccessoryRow drain = Row();
  drain.Direzione = 1;
  EXPECT_EQ(dalLdtDeleteTab(3, "L1", &drain), 0);
  EXPECT_EQ(dalLdtDuplicateTable("L1", "L1COPY"), 3);
  EXPECT_EQ(dalLdtDeleteTab(2, "L1COPY", nullptr), 1);
  EXPECT_EQ(dalLdtDeleteTable("L1COPY"), 2);
  const int32_t pk = static_cast<int32_t>(Scalar("SELECT MIN(PkId) FROM LdtAccessori"));
  EXPECT_EQ(dalLdtDuplicateRecord(pk, "LNEW"), 1);
  EXPECT_EQ(dalLdtUpdateDisabledFlag(pk, 5), 1);
  EXPECT_EQ(Scalar("SELECT Disabled FROM LdtAccessori WHERE PkId = " + std::to_string(pk)), 1);
  EXPECT_EQ(dalLdtUpdateLkFlag(0, 0, "", 1, "X"), 4);  // every LDT ("%")
  EXPECT_EQ(dalLdtUpdateQuotaGuida("L1", "S1", "M1", 12.5), 0);
  double a = -1, b = -1;
  EXPECT_EQ(dalGetDeltaCjTj("K1", &a, &b), 1);
  EXPECT_DOUBLE_EQ(b, 2.5);
  EXPECT_EQ(dalGetDeltaCjTj("none", &a, &b), 0);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(dalCheckPkIdNumber(pk), 1);
  EXPECT_EQ(dalCheckPkIdNumber(-5), 0);
  EXPECT_EQ(env->BoxCount(), 0u) << env->LastBox();
}

TEST_F(DbTest, BrandCodesAndMachineTypes) {
  char brand[30], code[10];
  EXPECT_EQ(dalGetFitBrandCode("ALFA", code), 1);
  EXPECT_STREQ(code, "001");
  strcpy(code, "keep");
  EXPECT_EQ(dalGetFitBrandCode("NONE", code), 0);
  EXPECT_STREQ(code, "keep");
  ASSERT_EQ(dalGetFitBrandCodeAll_first(brand, code), 1);
  ASSERT_EQ(dalGetFitBrandCodeAll_next(brand, code), 1);
  EXPECT_STREQ(brand, "BETA");
  EXPECT_STREQ(code, "");  // NULL code
  EXPECT_EQ(dalGetFitBrandCodeAll_next(brand, code), 1);
  EXPECT_EQ(dalGetFitBrandCodeAll_next(brand, code), 0);
  EXPECT_EQ(dalGetFitBrandCodeAll_next(brand, code), -1);
  EXPECT_EQ(dalInsertFitBrandCode("GAMMA", "003"), 1);
  EXPECT_EQ(dalUpdateFitBrandCode("GAMMA", "004"), 1);
  EXPECT_EQ(dalGetFitBrandCode("GAMMA", code), 1);
  EXPECT_STREQ(code, "004");
  EXPECT_EQ(dalDeleteFitBrandCode("GAMMA"), 1);
  // BETA is listed with an empty code (stored NULL): giving it one is an insert, and it is stored.
  const size_t boxesBefore = env->BoxCount();
  EXPECT_EQ(dalInsertFitBrandCode("BETA", "002"), 1) << env->LastBox();
  EXPECT_EQ(dalGetFitBrandCode("BETA", code), 1);
  EXPECT_STREQ(code, "002");
  EXPECT_EQ(dalInsertFitBrandCode("BETA", "009"), 0);  // an insert never overwrites a code
  EXPECT_EQ(dalGetFitBrandCode("BETA", code), 1);
  EXPECT_STREQ(code, "002");
  EXPECT_EQ(env->BoxCount(), boxesBefore) << env->LastBox();

  std::ofstream(env->startPath / "TipiLavorazioni.msg") << "FORATURA\tDrilling\r\nDRILL Drill hole\r\n";
  MachInfo info;
  memset(&info, 0x55, sizeof info);
  ASSERT_EQ(dalGetMachInfoByCode(10, &info), 1);
  EXPECT_STREQ(info.DescrTipo, "Drilling");
  EXPECT_STREQ(info.Descr, "Drill hole");
  EXPECT_EQ(info.TelAnta, 1);
  MachInfo untouched;
  memset(&untouched, 0x55, sizeof untouched);
  EXPECT_EQ(dalGetMachInfoByCode(999, &untouched), 0);
  EXPECT_EQ(untouched.TipoLav, 0x55555555);
  const size_t boxes = env->BoxCount();
  EXPECT_EQ(dalGetMachInfoByCode(40000, &info), -1);  // 16-bit overflow
  EXPECT_EQ(env->BoxCount(), boxes + 1);
  ASSERT_EQ(dalGetMachInfoByType_first(1, &info), 1);
  ASSERT_EQ(dalGetMachInfoByType_next(&info), 1);
  EXPECT_EQ(info.Mano, 0);  // NULL
  EXPECT_STREQ(info.Descr, "");
  EXPECT_EQ(dalGetMachInfoByType_next(&info), 0);
  int32_t type = 0;
  char descr[256];
  ASSERT_EQ(dalGetMachTypeAll_first(&type, descr), 1);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(dalGetMachTypeAll_next(&type, descr), 1);
  EXPECT_STREQ(descr, "Fresatura laterale");  // a blank in it: never a key
  // The type number carries a 16-bit value too: one outside the range is the overflow error.
  Exec("INSERT INTO TipiLavorazione (TipoLav, DescrTipo) VALUES (-40000, 'BIG')");
  const size_t before = env->BoxCount();
  type = 7;
  EXPECT_EQ(dalGetMachTypeAll_first(&type, descr), -1);
  EXPECT_EQ(type, 7);
  EXPECT_EQ(env->BoxCount(), before + 1);
  EXPECT_NE(env->LastBox().find("Function: dalGetMachTypeAll_first\nError: 0x8002000A"), std::string::npos);
  Exec("UPDATE TipiLavorazione SET TipoLav = 40000 WHERE TipoLav = -40000");
  ASSERT_EQ(dalGetMachTypeAll_first(&type, descr), 1);
  while (dalGetMachTypeAll_next(&type, descr) == 1) {
  }
  EXPECT_EQ(type, 3);
  EXPECT_NE(env->LastBox().find("Function: dalGetMachTypeAll_next\nError: 0x8002000A"), std::string::npos);
  Exec("DELETE FROM TipiLavorazione WHERE TipoLav = 40000");
  ASSERT_EQ(dalGetMachTypeFullAll_first(&info), 1);
  EXPECT_EQ(dalGetMachInfoByType_first(77, &info), 0);
  EXPECT_EQ(dalGetMachInfoByType_next(&info), -1);
}

TEST_F(DbTest, VariablesGenericAndProfileRoot) {
  int32_t kind = 0, key = 0;
  char position[51], description[51];
  ASSERT_EQ(dalGetLdtAccessoriVARS_first(&kind, &key, position, description), 1);
  EXPECT_EQ(kind, 2);
  EXPECT_STREQ(position, "1000");
  ASSERT_EQ(dalGetLdtAccessoriVARS_next(&kind, &key, position, description, 0), 1);
  EXPECT_STREQ(position, "");  // a Cj row has no position text
  EXPECT_EQ(dalGetLdtAccessoriVARS_next(nullptr, nullptr, nullptr, nullptr, 1), 0);
  const int32_t handle = static_cast<int32_t>(Scalar("SELECT PkId FROM LdtAccessori WHERE TipoLav = 2"));
  EXPECT_EQ(dalUpdLdtAccessoriVARS(2, handle, "1200", std::string(60, 'd').c_str()), 1);
  EXPECT_EQ(Scalar("SELECT LENGTH(Descrizione) FROM LdtAccessori WHERE TipoLav = 2"), 50);
  EXPECT_EQ(dalUpdLdtAccessoriVARS(3, handle, "1", "x"), -1);
  EXPECT_GE(dalUpdLdtAccessoriNullProfiles(), 0);

  DalGenericArray* ids = dalGenericArrayNew(DAL_ARRAY_TEXT);
  EXPECT_EQ(dalGetGeneric("DB.XML", "GET_OPTION", "s", "s", "UNIT", ids), 1);
  EXPECT_EQ(dalGenericArraySize(ids), 1);
  EXPECT_EQ(dalGetGeneric("DB.XML", "GET_OPTION", "f", "s", 1.0, ids), -1);
  EXPECT_NE(env->LastBox().find("Parameter 1 (type f) not found in SQL!"), std::string::npos);
  EXPECT_NE(env->LastBox().find("DalGetGeneric (File: DB.XML, Query: GET_OPTION)"), std::string::npos);
  DalGenericArray* reals = dalGenericArrayNew(DAL_ARRAY_REAL);
  EXPECT_EQ(dalGetGeneric("DB.XML", "GET_OPTION", "s", "s", "UNIT", reals), -1);  // wrong array kind
  EXPECT_NE(env->LastBox().find("unknown exception"), std::string::npos);
  EXPECT_EQ(dalQueryGeneric("LDT.XML", "DEL_FIT_BRAND_CODE", "s", "ALFA"), 1);
  EXPECT_EQ(dalGetGeneric("LDT.XML", "NO_SUCH", "", "s", ids), -1);
  dalGenericArrayFree(ids);
  dalGenericArrayFree(reals);

  fs::create_directories(env->root / "base" / "a" / "b");
  char root[260], sid[4] = "x", fid[4] = "x";
  const std::string base = (env->root / "base").string();
  EXPECT_EQ(dalGetLdtRootAndDistributionFamily(base.c_str(), "S1", "P1", root, sid, fid), 1);
  EXPECT_EQ(std::string(root), base + "\\a\\b");
  EXPECT_STREQ(sid, "");
  EXPECT_EQ(dalGetLdtRootAndDistributionFamily(nullptr, "S1", "P1", root, sid, fid), 1);
  EXPECT_STREQ(root, "a\\b");
  EXPECT_EQ(dalGetLdtRootAndDistributionFamily(base.c_str(), "S1", "P2", root, sid, fid), 1);
  EXPECT_STREQ(root, "");
  EXPECT_EQ(dalGetLdtRootAndDistributionFamily(base.c_str(), "S9", "P9", root, sid, fid), 0);
}

TEST_F(DbTest, RecordsetCacheServesStaleCountsUntilCleared) {
  env->Set("System", "QVPDAL_CACHE", "yes please");
  env->Set("System", "QVPDAL_CACHE_LOG", "YES");
  ASSERT_EQ(dalEnableRecordsetCache(), 0);
  EXPECT_EQ(dalGetRecordsetCacheFlag(), 1);
  EXPECT_EQ(dalCountLdtDataAll("%", 0, 2, 1), 3);
  Exec("DELETE FROM LdtAccessori WHERE TipoLav = 104");
  EXPECT_EQ(dalCountLdtDataAll("%", 0, 2, 1), 3);  // served from the saved rows
  dalDisableRecordsetCache(1);
  EXPECT_EQ(dalCountLdtDataAll("%", 0, 2, 1), 2);
  std::string log;
  ASSERT_TRUE(platform::ReadFileBytes(RecordsetCacheLogPath(), log));
  EXPECT_EQ(log.substr(0, 24), "         1  ITEMS TOTALI");
  EXPECT_NE(log.find("Richiamato      1  (Records      1)"), std::string::npos);
  env->Set("System", "QVPDAL_CACHE", "NO");
  EXPECT_NE(dalEnableRecordsetCache(), 0);
  EXPECT_EQ(dalGetRecordsetCacheFlag(), 0);
}

TEST_F(DbTest, MobileAndRemoteDatabases) {
  EXPECT_EQ(dalIsOpenFWMobileCEDB(), 0);
  EXPECT_EQ(dalInitFWMobileCEDB(1), 1);
  EXPECT_EQ(dalIsOpenFWMobileCEDB(), 1);
  EXPECT_EQ(dalMobileCEMat_MatTimeStampLetto("20240102"), 1);
  EXPECT_EQ(dalMobileCEMat_MatTimeStampLetto("x"), 0);
  dalMobileCEMat_MatTimeStampLettoAdd("x");
  EXPECT_EQ(dalMobileCEMat_MatTimeStampLetto("x"), 1);
  char stamp[50];
  EXPECT_EQ(dalMobileCEMat_GetLastTimestamp(stamp), 1);
  EXPECT_STREQ(stamp, "20240102");
  EXPECT_EQ(dalMobileCEMat_StoreMat(1, 2, 3, 4), 1);
  EXPECT_EQ(Scalar("SELECT IdMateriale FROM MobileMateriali"), 3);
  EXPECT_EQ(dalInitFWMobileCEDB(0), 1);
  int32_t st = 0, flg = 0;
  EXPECT_EQ(dalGetDatabaseRemoteInfo("A1", &st, &flg), -1);  // no data source configured
  EXPECT_EQ(st, -1);
  EXPECT_EQ(env->BoxCount(), 0u) << env->LastBox();
}

// After a restart of the server, the next call connects again by itself: readers, writers and
// write transactions alike, without a report.
TEST_F(DbTest, CallsReconnectAfterTheServerRestarted) {
  const char* restart = std::getenv("QVPDAL_TEST_PG_RESTART");
  if (!UsePostgres() || !restart) GTEST_SKIP() << "needs the PostgreSQL server of run_postgres.sh";
  char version[10];
  char code[256] = "L1";
  const std::function<bool()> calls[] = {
      [&] { return dalGet_ver(version, sizeof version) == 1; },
      [&] { return dalInsertFitBrandCode("DELTA", "004") == 1; },
      [&] { return dalUpdLdtAccessoriFromSpecCode(code) == 3; },
  };
  for (const auto& call : calls) {
    ASSERT_EQ(std::system(restart), 0);
    EXPECT_TRUE(call()) << env->LastBox();
  }
  EXPECT_EQ(env->BoxCount(), 0u) << env->LastBox();
  EXPECT_EQ(dalCloseDatabase(), 1);
}

// A design database file that was there once and is gone is reported; a new, empty one is made
// only on a first run.
TEST(DesignDatabase, AMissingFileIsReportedNotMadeAgain) {
  if (UsePostgres()) GTEST_SKIP() << "a file of the embedded database";
  Environment env;
  const fs::path db = env.root / "design.db";
  ASSERT_EQ(dalOpenDatabase(""), 1) << env.LastBox();  // the first run makes it
  char version[10];
  EXPECT_EQ(dalGet_ver(version, sizeof version), 1);
  EXPECT_EQ(dalCloseDatabase(), 1);
  fs::remove(db);
  EXPECT_EQ(dalOpenDatabase(""), -1);
  EXPECT_NE(env.LastBox().find("The design database " + db.string() + " is missing"), std::string::npos)
      << env.LastBox();
  EXPECT_FALSE(fs::exists(db));
  EXPECT_EQ(dalGet_ver(version, sizeof version), -1);
  // Without the mark of the old one it is a first run again.
  fs::remove(db.string() + ".qvpdal");
  ASSERT_EQ(dalOpenDatabase(""), 1) << env.LastBox();
  EXPECT_EQ(dalGet_ver(version, sizeof version), 1);
  EXPECT_EQ(dalCloseDatabase(), 1);
  // A database made by someone else (here: without an index of the schema) gets its mark and the
  // indexes it lacks at its first open.
  {
    auto c = Connection::Open("DRIVER=" + SqliteDriver() + ";DATABASE=" + db.string() + ";");
    c->ExecuteDirect("DROP INDEX LdtAccessori_Code3");
  }
  fs::remove(db.string() + ".qvpdal");
  ASSERT_EQ(dalOpenDatabase(""), 1);
  EXPECT_TRUE(fs::exists(db.string() + ".qvpdal"));
  EXPECT_GE(dalDelLdtAccFromSpecCode("M1", 0, "X1"), 0) << env.LastBox();
}

TEST(DbRemote, OrderInfoThroughDataSource) {
  Environment env;
  const fs::path db = env.root / "remote.db";
  {
    auto c = Connection::Open("DRIVER=" + SqliteDriver() + ";DATABASE=" + db.string() + ";");
    c->ExecuteScript("CREATE TABLE Ordini (ORDNUM VARCHAR(50), ORDST INTEGER, ORDFLG INTEGER);\n"
                     "INSERT INTO Ordini VALUES ('A1', 3, NULL);\nINSERT INTO Ordini VALUES ('O''K', 1, 2);\n");
  }
  std::ofstream(env.root / "odbc.ini") << "[REMOTE]\nDriver=" << SqliteDriver() << "\nDatabase=" << db.string() << "\n";
  setenv("ODBCINI", (env.root / "odbc.ini").c_str(), 1);
  env.Set("RemoteControl", "DSN_ODBC", "REMOTE");
  int32_t st = 0, flg = 0;
  EXPECT_EQ(dalGetDatabaseRemoteInfo("A1", &st, &flg), 1) << env.LastBox();
  EXPECT_EQ(st, 3);
  EXPECT_EQ(flg, -1);
  EXPECT_EQ(dalGetDatabaseRemoteInfo("O'K", &st, &flg), 1);
  EXPECT_EQ(flg, 2);
  EXPECT_EQ(dalGetDatabaseRemoteInfo("none", &st, &flg), 0);
  unsetenv("ODBCINI");
}

// Two processes, each with its own connection, insert and delete rows at the same time.
TEST(Concurrent, TwoConnectionsLoseNothing) {
  Environment env;
  ASSERT_EQ(dalOpenDatabase(""), 1) << env.LastBox();
  if (UsePostgres()) {
    MainConnection().ExecuteDirect("DROP SCHEMA public CASCADE");
    MainConnection().ExecuteDirect("CREATE SCHEMA public");
    CreateSchema(MainConnection());
  }
  dalCloseDatabase();
  constexpr int kRows = 40;
  auto work = [&](const char* series) {
    if (dalOpenDatabase("") != 1) return 1;
    int failures = 0;
    for (int n = 0; n < kRows; ++n) {
      LdtAccessoryRow row = HandleRow(series, n, "LC", "M");
      if (dalSetLdtDataHndl(&row, 0) != 1) ++failures;
      // The delete answers the companion's count (no copies here): 0.
      if (n % 2 == 1 && dalDelLdtDataHndl(&row) != 0) ++failures;
    }
    dalCloseDatabase();
    return failures;
  };
  pid_t child = fork();
  if (child == 0) _exit(work("CHILD"));
  const int mine = work("PARENT");
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(mine, 0) << env.LastBox();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_EQ(dalOpenDatabase(""), 1);
  EXPECT_EQ(dalCountLdtDataAll("M", 2, 2, 1), kRows);  // half of each process's rows remain
}

}  // namespace
}  // namespace qvpdal::test

namespace qvpdal::test {
namespace {

TEST_F(DbTest, NodesSlotsAndTheRestOfTheWriters) {
  // Nodes: sharing the main connection, then a connection of their own.
  EXPECT_EQ(dalOpenDatabaseNodes("MYSQL"), 1);
  EXPECT_EQ(dalOpenDatabaseNodes("MYSQL"), 0);
  EXPECT_EQ(dalCloseDatabaseNodes(1), 1);  // the main connection stays open
  char v[10];
  EXPECT_EQ(dalGet_ver(v, sizeof v), 1);
  EXPECT_EQ(dalCloseDatabaseNodes(1), -1);
  EXPECT_EQ(dalOpenDatabaseNodes("DRIVER=/no/such.so;"), -1);
  dalExitFirstNextLoop();  // nothing open: no error leaves it
  dalExitFirstNextLoop();
  char folder[256];
  EXPECT_EQ(dalRefreshSQLPrivateProfile(folder), 1);
  EXPECT_EQ(std::string(folder), SqlFolderOf());
  EXPECT_EQ(dalLdtDuplicateTab(2, "L1", "L1B", nullptr), 1);
  EXPECT_EQ(dalLdtAssignMachine("MZ"), 0);  // every sample row names its machine
  char code[256] = "L1";
  EXPECT_EQ(dalUpdLdtAccessoriFromSpecCodeEx(code, 2, "M1"), 2);  // the handle row only
  Exec("DELETE FROM LdtAccessori WHERE TipoLav = 2 AND Aggiunto = 0 AND Ldt = 'L1'");
  EXPECT_EQ(dalLdtDeleteCodSpecExtraRecord("%"), 2);  // the copies of the row that is gone
  EXPECT_EQ(dalDelLdtAccFromSpecCode("M1", 4, "X1"), 0);
  MachInfo info;
  ASSERT_EQ(dalGetMachTypeFullAll_first(&info), 1);
  int rows = 1;
  while (dalGetMachTypeFullAll_next(&info) == 1) ++rows;
  EXPECT_EQ(rows, 2);  // the third machining overflows its 16-bit code
  EXPECT_EQ(env->BoxCount(), 2u) << env->LastBox();
}

}  // namespace
}  // namespace qvpdal::test
