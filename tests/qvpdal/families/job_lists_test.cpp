// The lists of jobs, lots and price lists on the sample rows of samples/dal/families/jobs.sql.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/qvpdal/families/jobs.h"
#include "tests/qvpdal/families/caller_guard.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

class DbJobLists : public DbTest {
 protected:
  // The names of a walk, comma-separated.
  std::string Walk(int32_t kind, const DalJobListFilter* filter) {
    Guarded<DalJobListRecord> e;
    std::string out;
    for (int r = dalGetJobList_first(e.get(), kind, filter); r == 1; r = dalGetJobList_next(e.get(), kind, 0))
      out += std::string(e->Nome) + ",";
    EXPECT_TRUE(e.Intact());
    return out;
  }
  DalJobListFilter Filter() {
    DalJobListFilter f;
    std::memset(&f, 0, sizeof f);
    f.Numero = -1;
    return f;
  }
};

TEST_F(DbJobLists, WalksWholeFilteredAndByYear) {
  Exec("UPDATE Commesse SET AnnoArchiviazione = 0 WHERE NomeCommessa = 'J2'");
  EXPECT_EQ(Walk(0, nullptr), "E1,E3,J1,J2,ORD-B,");
  EXPECT_EQ(Walk(7, nullptr), "E1,E3,J1,J2,ORD-B,");  // any other kind lists jobs
  EXPECT_EQ(Walk(1, nullptr), "L1,");
  EXPECT_EQ(Walk(2, nullptr), "PRC1,");
  DalJobListFilter f = Filter();
  EXPECT_EQ(Walk(0, &f), "E1,E3,J1,J2,ORD-B,");  // nothing set: every entry
  std::strcpy(f.Descrizione, "one");
  EXPECT_EQ(Walk(0, &f), "E1,J1,");
  f = Filter();
  std::strcpy(f.Filtro4, "ACME S'p");
  EXPECT_EQ(Walk(0, &f), "J1,");
  f = Filter();
  std::strcpy(f.Nome, "_1");  // a name as written, not a pattern
  EXPECT_EQ(Walk(0, &f), "");
  // Lots: the number 1 stands for 2, and the caller's filter keeps its 1.
  Exec("UPDATE Lotti SET Stato = 2");
  f = Filter();
  f.Numero = 1;
  EXPECT_EQ(Walk(1, &f), "L1,");
  EXPECT_EQ(f.Numero, 1);
  std::strcpy(f.Filtro5, "J2");
  EXPECT_EQ(Walk(1, &f), "L1,");
  std::strcpy(f.Filtro5, "E3");
  EXPECT_EQ(Walk(1, &f), "");

  // The year: the modification year when set, else the creation year.
  Exec("UPDATE Commesse SET AnnoMod = 2021, AnnoCreaz = 2019 WHERE NomeCommessa = 'E1'");
  Exec("UPDATE Commesse SET AnnoMod = 2020, AnnoCreaz = 2021 WHERE NomeCommessa = 'ORD-B'");
  Exec("UPDATE Commesse SET AnnoMod = 0 WHERE NomeCommessa = 'J1'");
  f = Filter();
  std::strcpy(f.Anno, "2021");
  EXPECT_EQ(Walk(0, &f), "E1,J1,");
  EXPECT_EQ(Walk(7, &f), "E1,E3,J1,J2,ORD-B,");  // only kind 0 filters by year
  for (const char* year : {"abc", "0", "-2021"}) {
    std::strcpy(f.Anno, year);
    EXPECT_EQ(Walk(0, &f), "") << year;
  }
  // Stopped: closed, and one more step is an error.
  DalJobListRecord e;
  ASSERT_EQ(dalGetJobList_first(&e, 0, nullptr), 1);
  EXPECT_EQ(dalGetJobList_next(nullptr, 0, 1), 0);
  EXPECT_EQ(dalGetJobList_next(&e, 0, 1), -1);
  EXPECT_EQ(env->BoxCount(), 1u);
}

TEST_F(DbJobLists, EntriesReadAndWritten) {
  Guarded<DalJobListRecord> e;
  ASSERT_EQ(dalReadJobList("J1", e.get(), 0), 1);
  EXPECT_STREQ(e->Nome, "J1");
  EXPECT_STREQ(e->Descrizione, "Job one");
  EXPECT_STREQ(e->Utente, "anna");
  EXPECT_STREQ(e->DataCreazione, "2021-03-05");
  EXPECT_STREQ(e->DataModifica, "   0-00-00");  // NULL
  EXPECT_EQ(e->AnnoArchiviazione, 2023);
  EXPECT_EQ(dalReadJobList("NONE", e.get(), 0), 0);
  for (char c : std::string(reinterpret_cast<const char*>(e.get()), sizeof e.value)) ASSERT_EQ(c, 0);
  EXPECT_EQ(dalReadJobList("J2", e.get(), 0), -1);  // an archive year beyond 16 bits
  Exec("UPDATE Listini SET AnnoData = 2024, MeseData = 3, GiornoData = 7");
  ASSERT_EQ(dalReadJobList("PRC1", e.get(), 2), 1);
  EXPECT_STREQ(e->DataModifica, "2024-03-07");

  // A job written with a date read from NULLs gets today's; the caller's record stays.
  ASSERT_EQ(dalReadJobList("J1", e.get(), 0), 1);
  std::strcpy(e->Descrizione, "Job 'one' 50%");
  std::strcpy(e->DataCreazione, " 812-01-02");
  e->AnnoArchiviazione = 2030;
  ASSERT_EQ(dalWriteJobList("J1", e.get(), 0), 1) << env->LastBox();
  EXPECT_STREQ(e->DataModifica, "   0-00-00");
  DalJobListRecord back;
  ASSERT_EQ(dalReadJobList("J1", &back, 0), 1);
  EXPECT_STREQ(back.Descrizione, "Job 'one' 50%");
  EXPECT_STREQ(back.DataCreazione, " 812-01-02");
  EXPECT_EQ(back.AnnoArchiviazione, 2030);
  char today[16];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(today, sizeof today, "%Y-%m-%d", &local);
  EXPECT_STREQ(back.DataModifica, today);
  // A lot and a price list.
  std::strcpy(e->Descrizione, "lot'd");
  std::strcpy(e->Utente, "carla");
  EXPECT_EQ(dalWriteJobList("L1", e.get(), 1), 1);
  ASSERT_EQ(dalReadJobList("L1", &back, 1), 1);
  EXPECT_STREQ(back.Utente, "carla");
  std::strcpy(e->DataModifica, "2025-12-31");
  EXPECT_EQ(dalWriteJobList("PRC1", e.get(), 2), 1);
  ASSERT_EQ(dalReadJobList("PRC1", &back, 2), 1);
  EXPECT_STREQ(back.DataModifica, "2025-12-31");
  EXPECT_EQ(dalWriteJobList("NONE", e.get(), 0), 0);
  EXPECT_TRUE(e.Intact());
}

}  // namespace
}  // namespace qvpdal::test
