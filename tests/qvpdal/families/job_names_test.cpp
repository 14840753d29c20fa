// Automatic job names and JIB imports on the sample rows of samples/dal/families/jobs.sql.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/qvpdal/families/jobs.h"
#include "tests/qvpdal/families/caller_guard.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

TEST(JibImportDate, TakesTheOrderOfTheUsersShortDate) {
  struct Case {
    const char* testDay;  // 3 January 2005 in the user's form
    const char* date;
    const char* reordered;
  } cases[] = {
      {"03/01/2005", "25/12/2024", "12/25/2024"},  // day, month, year
      {"01/03/2005", "12/25/2024", "12/25/2024"},  // month, day, year
      {"2005-03-1", "2024-25-12", "12/25/2024"},   // year, day, month (day at 6, month at 8)
      {"2005-03-01", "2024-12-25", "12/25/2024"},  // month at 9: read as year, month, day
      {"2005-01-03", "2024-12-25", "12/25/2024"},  // year, month, day
      {"3/1/2005", "2024-12-25", "12/25/2024"},    // no leading zeros: year, month, day
      {"03/01/2005", "25/1", "1/25/25/1"},         // short dates come out short
  };
  for (const Case& c : cases) EXPECT_EQ(ReorderJibImportDate(c.date, c.testDay), c.reordered) << c.testDay;
}

using DbJobNames = DbTest;

TEST_F(DbJobNames, AutomaticNamesCountPerKey) {
  int32_t last = 0;
  int16_t digits = 0;
  Guarded<char[DAL_JOB_AFFIX]> prefix, postfix;
  ASSERT_EQ(dalGetAutoJobNameParams(&last, prefix.value, postfix.value, &digits, 7), 1);
  EXPECT_EQ(last, 1);
  EXPECT_EQ(digits, 1);
  EXPECT_STREQ(prefix.value, "");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NomiAutomatici"), 0);  // reading makes no row
  Guarded<char[DAL_JOB_NAME]> name;
  EXPECT_EQ(dalGetNextJobName(name.value, 7), 1);
  EXPECT_STREQ(name.value, "1");
  EXPECT_EQ(dalGetNextJobName(name.value, 7), 2);
  EXPECT_STREQ(name.value, "2");
  // Prefix, postfix and a least width; a longer number stays whole.
  ASSERT_EQ(dalSetAutoJobNameParams(41, "J'-", "/A", 4, 8), 1) << env->LastBox();
  EXPECT_EQ(dalGetNextJobName(name.value, 8), 42);
  EXPECT_STREQ(name.value, "J'-0042/A");
  EXPECT_EQ(Scalar("SELECT UltimoJob FROM NomiAutomatici WHERE Chiave = 8"), 42);
  ASSERT_EQ(dalSetAutoJobNameParams(12345, "", "", 3, 8), 1);
  EXPECT_EQ(dalGetNextJobName(name.value, 8), 12346);
  EXPECT_STREQ(name.value, "12346");
  ASSERT_EQ(dalGetAutoJobNameParams(&last, prefix.value, postfix.value, &digits, 8), 1);
  EXPECT_EQ(last, 12346);
  EXPECT_EQ(digits, 3);
  EXPECT_EQ(dalGetNextJobName(name.value, 7), 3);  // keys count apart
  // A row of NULLs gives 1; a number with no room left fails without moving.
  Exec("INSERT INTO NomiAutomatici (Chiave) VALUES (9)");
  EXPECT_EQ(dalGetNextJobName(name.value, 9), 1);
  ASSERT_EQ(dalSetAutoJobNameParams(999999999, "", "", 1, 9), 1);
  EXPECT_EQ(dalGetNextJobName(name.value, 9), -1);
  EXPECT_EQ(Scalar("SELECT UltimoJob FROM NomiAutomatici WHERE Chiave = 9"), 999999999);
  EXPECT_TRUE(name.Intact());
  EXPECT_TRUE(prefix.Intact());
  EXPECT_TRUE(postfix.Intact());
}

TEST_F(DbJobNames, ImportsStoreAllTheirRecordsOrNone) {
  std::string key = CounterKeyOfToday();
  Exec("INSERT INTO ContatoriJob (Chiave, ProgressivoJob) VALUES ('" + key + "', '0004')");
  EXPECT_EQ(dalSetJibImportAsJob("JIB'1", "", 3, 4), 0) << env->LastBox();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM StatoCommesse WHERE NomeCommessa = 'JIB''1' AND Commessa = 1 AND "
                   "Stato1 = 3 AND Stato2 = 4"),
            1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CommesseInOrdine WHERE NomeCommOrdine = 'JIB''1' AND Data IS NULL AND "
                   "IDUnivoco = '0" + key.substr(1) + "0005'"),
            1);
  EXPECT_EQ(dalSetJibImportAsPrev("JIB2", ShortDateOfTestDay().c_str(), 0, 0), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CommesseInPreventivo P JOIN StatoCommesse S ON S.PkId = P.IdStato WHERE "
                   "S.NomeCommessa = 'JIB2' AND P.Data LIKE '%/%/%'"),
            1);
  EXPECT_EQ(Scalar("SELECT ProgressivoJob FROM ContatoriJob WHERE Chiave = '" + key + "'"), 5);  // untouched
  // Once only.
  EXPECT_EQ(dalInsertJobIfNotPresent("JIB3"), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CommesseInPreventivo P JOIN StatoCommesse S ON S.PkId = P.IdStato WHERE "
                   "S.NomeCommessa = 'JIB3' AND P.Data LIKE '%-%-% 00:00:00'"),
            1);
  EXPECT_EQ(dalInsertJobIfNotPresent("JIB3"), -1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM StatoCommesse WHERE NomeCommessa = 'JIB3'"), 1);
  EXPECT_EQ(env->BoxCount(), 0u);
  // An order import whose order record cannot be stored (the name is taken) keeps nothing, the
  // counter included.
  EXPECT_EQ(dalSetJibImportAsJob("ORD-A", "", 0, 0), -1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM StatoCommesse WHERE NomeCommessa = 'ORD-A'"), 0);
  EXPECT_EQ(Scalar("SELECT ProgressivoJob FROM ContatoriJob WHERE Chiave = '" + key + "'"), 5);
}

}  // namespace
}  // namespace qvpdal::test
