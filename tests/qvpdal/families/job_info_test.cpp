// Job information, clients, sites, the firm and the export log on the sample rows of
// samples/dal/families/jobs.sql (J1 with client ACME S'p and its site).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/qvpdal/families/jobs.h"
#include "tests/qvpdal/families/caller_guard.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

using DbJobInfo = DbTest;

// Reads job information, clients, sites, the firm and the export log through the jobs exports and
// compares them with the sample rows. The answers share one pattern: 1 for found, 0 for not found
// and -1 for a refused or failed call. Outputs are preset to values the data does not hold, so the
// tests can tell a written result from one left alone. Several checks depend on order, since they
// reuse a record or value filled by the call before.
TEST_F(DbJobInfo, JobInformationAndItsClient) {
  Guarded<DalJobInfoRecord> info;
  // Fills the record with z and no terminator, so a text that is empty afterwards was emptied by
  // the call.
  std::memset(info.get(), 'z', sizeof info.value);
  ASSERT_EQ(dalGetJobInfo("J1", info.get(), 2), 1) << env->LastBox();
  EXPECT_STREQ(info->Riservato, "");
  EXPECT_STREQ(info->DataOrdine, "2022-11-30");
  // The year is padded with a blank to four places, so 812 keeps the text ten characters long.
  EXPECT_STREQ(info->DataConsegna, " 812-01-02");
  EXPECT_STREQ(info->DataCreazione, "");
  EXPECT_STREQ(info->Codice, "C001");
  EXPECT_STREQ(info->RagSoc, "ACME S'p");
  EXPECT_STREQ(info->RagSocCantiere, "Site A");
  // Kind 2 gave the order and delivery dates and no creation date; kind 1 does the reverse and
  // must clear the order date left by the first call.
  ASSERT_EQ(dalGetJobInfo("J1", info.get(), 1), 1);
  EXPECT_STREQ(info->DataOrdine, "");
  EXPECT_STREQ(info->DataCreazione, "2021-03-05");
  // NULL dates read as zeros; the other kinds are refused.
  ASSERT_EQ(dalGetJobInfo("E3", info.get(), 1), 1);
  EXPECT_STREQ(info->DataCreazione, "   0-00-00");
  EXPECT_STREQ(info->RagSoc, "");
  // Keeps a whole copy, because neither the refused kind 3 nor the unknown job may change a byte
  // of the record.
  const DalJobInfoRecord before = info.value;
  EXPECT_EQ(dalGetJobInfo("J1", info.get(), 3), -1);
  EXPECT_EQ(dalGetJobInfo("NONE", info.get(), 2), 0);
  EXPECT_EQ(std::memcmp(&before, info.get(), sizeof before), 0);
  EXPECT_TRUE(info.Intact());

  Guarded<DalCustomerSiteRecord> site;
  ASSERT_EQ(dalGetJobInfoCustomerSite("J1", site.get()), 1) << env->LastBox();
  EXPECT_STREQ(site->Codice, "C001");
  EXPECT_STREQ(site->RagioneSociale, "ACME S'p");
  EXPECT_STREQ(site->CAP, "20100");
  EXPECT_STREQ(site->Citta, "Milano");
  EXPECT_STREQ(site->Stato, "IT");
  EXPECT_STREQ(site->Cell, "333");
  EXPECT_STREQ(site->Email, "a@b.it");
  EXPECT_STREQ(site->CodFiscale, "CF01");
  EXPECT_STREQ(site->RagioneSocialeCantiere, "Site A");
  EXPECT_STREQ(site->CittaCantiere, "Torino");
  EXPECT_STREQ(site->ProvCantiere, "TO");
  EXPECT_STREQ(site->StatoCantiere, "IT");
  EXPECT_TRUE(site.Intact());

  double price = -1;
  ASSERT_EQ(dalGetCommessaPrezzo("J1", "W1", &price), 1);
  EXPECT_EQ(price, 1250.5);
  // W2 is found with a price of 0; the variable still held 1250.5, so the 0 was written by this
  // call.
  ASSERT_EQ(dalGetCommessaPrezzo("J1", "W2", &price), 1);
  EXPECT_EQ(price, 0.0);
  EXPECT_EQ(dalGetCommessaPrezzo("J1", "W9", &price), 0);
  // Covers the refused kind 3 as well: that -1 comes without a message.
  EXPECT_EQ(env->BoxCount(), 0u);
}

TEST_F(DbJobInfo, ClientsSitesAndTheFirm) {
  EXPECT_EQ(dalExistClient("ACME S'p"), 1);
  // The quotes belong to the name asked for. Read as a condition the text would hold for any
  // client; compared as one name it finds none.
  EXPECT_EQ(dalExistClient("ACME S' OR '1'='1"), 0);
  // The name alone does not decide: Site A is found with 1, the id of ACME S'p, and not with 2.
  EXPECT_EQ(dalExistSite("Site A", 1), 1);
  EXPECT_EQ(dalExistSite("Site A", 2), 0);
  int32_t id = -7;
  EXPECT_EQ(dalGetClientId("NONE", &id), 0);
  EXPECT_EQ(id, -7);
  ASSERT_EQ(dalGetClientId("ACME S'p", &id), 1);
  EXPECT_EQ(id, 1);
  ASSERT_EQ(dalGetSiteId("Site A", 1, &id), 1);
  EXPECT_EQ(id, 1);

  Guarded<char[DAL_FIRM_TEXT]> ragSoc, descr1, descr2;
  // Ten bytes hold nine characters and the terminator, which is why the text below ends at
  // "further i".
  Guarded<char[10]> more;
  Guarded<char[DAL_FIRM_CODE]> code;
  ASSERT_EQ(dalGetFirmInfo(ragSoc.value, descr1.value, descr2.value, more.value, 10, code.value), 1);
  EXPECT_STREQ(ragSoc.value, "Firm");
  EXPECT_STREQ(descr1.value, "first line");
  EXPECT_STREQ(descr2.value, "");
  EXPECT_STREQ(more.value, "further i");  // cut to its size
  EXPECT_STREQ(code.value, "0");
  // Null buffers are skipped; a size of 0 leaves the further information alone.
  std::strcpy(more.value, "keep");
  ASSERT_EQ(dalGetFirmInfo(nullptr, descr1.value, nullptr, more.value, 0, code.value), 1);
  EXPECT_STREQ(more.value, "keep");
  for (auto* g : {&ragSoc, &descr1, &descr2}) EXPECT_TRUE(g->Intact());
  EXPECT_TRUE(more.Intact());
  EXPECT_TRUE(code.Intact());
  Exec("DELETE FROM DatiAzienda");
  EXPECT_EQ(dalGetFirmInfo(ragSoc.value, descr1.value, descr2.value, more.value, 10, code.value), 0);
  EXPECT_EQ(env->BoxCount(), 0u);
}

TEST_F(DbJobInfo, ValuesUsedByJobsAndTheExportLog) {
  // Kind 0 lists years, 1 users, 2 clients and 3 sites, each value once.
  struct Case {
    int32_t kind;
    const char* values;
  } cases[] = {{0, "2020,2021,"}, {1, "anna,bruno,"}, {2, "ACME S'p,"}, {3, "Site A,"}};
  for (const Case& c : cases) {
    Guarded<char[DAL_JOB_INFO_VALUE]> value;
    std::string all;
    for (int r = dalGetInfoUsedByJobs_first(value.value, c.kind); r == 1;
         r = dalGetInfoUsedByJobs_next(value.value, c.kind, 0))
      all += std::string(value.value) + ",";
    EXPECT_EQ(all, c.values) << c.kind;
    EXPECT_TRUE(value.Intact());
  }
  char value[DAL_JOB_INFO_VALUE];
  // 4 and -1 lie just outside the accepted kinds 0 to 3.
  EXPECT_EQ(dalGetInfoUsedByJobs_first(value, 4), -1);
  EXPECT_EQ(dalGetInfoUsedByJobs_first(value, -1), -1);
  ASSERT_EQ(dalGetInfoUsedByJobs_first(value, 1), 1);
  // A last argument of 1 stops and closes the walk, so the next step finds none open and fails.
  EXPECT_EQ(dalGetInfoUsedByJobs_next(value, 1, 1), 0);
  EXPECT_EQ(dalGetInfoUsedByJobs_next(value, 1, 0), -1);
  // Three calls above answered -1, yet one box is expected: not every -1 comes with a message.
  EXPECT_EQ(env->BoxCount(), 1u);

  int32_t year = -5;
  ASSERT_EQ(dalGetJobAnnoArchiviazione("J1", &year), 1);
  EXPECT_EQ(year, 2023);
  EXPECT_EQ(dalGetJobAnnoArchiviazione("E3", &year), 1);
  EXPECT_EQ(year, 0);  // NULL
  // Set again because the NULL year left a 0, which would hide a 0 wrongly written by the calls
  // below.
  year = -5;
  EXPECT_EQ(dalGetJobAnnoArchiviazione("NONE", &year), 0);
  EXPECT_EQ(year, -5);
  EXPECT_EQ(dalGetJobAnnoArchiviazione("J2", &year), -1);  // beyond 16 bits
  EXPECT_EQ(year, -5);

  // A job counts as exported once the log holds a row for it, so this check has to come before the
  // write.
  EXPECT_EQ(dalIsJobExported("J1"), 0);
  EXPECT_EQ(dalWriteExportLog("J1", 3, 4, 5), 1);
  EXPECT_EQ(dalIsJobExported("J1"), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM EsportazioniCommesse WHERE NomeCommessa = 'J1' AND Valore1 = 3 AND "
                   "Valore3 = 5"),
            1);
  // J1 is in the log by now, so the 0 shows that the whole text is taken as one job name.
  EXPECT_EQ(dalIsJobExported("J1' OR '1'='1"), 0);
}

}  // namespace
}  // namespace qvpdal::test
