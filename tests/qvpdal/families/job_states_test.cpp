// Job orders across their states, on the sample rows of samples/dal/families/jobs.sql: E1 is an
// estimate ordered as ORD-A, ORD-B an order of its own name, E3 a plain estimate.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/engine/query_files.h"
#include "libs/qvpdal/families/jobs.h"
#include "tests/qvpdal/families/caller_guard.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

class DbJobStates : public DbTest {
 protected:
  std::string UserKey() {
    const std::string name = JobUserName();
    return name == "-" || name.size() > 15 ? "LOCALHOST" : name;
  }
  long long Count(const std::string& table, const std::string& where) {
    return Scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where);
  }
};

TEST_F(DbJobStates, NamesOfEstimatesAndOrders) {
  Guarded<char[DAL_JOB_NAME]> name;
  EXPECT_EQ(dalIsJobOrdered("E1", name.value), 1);
  EXPECT_STREQ(name.value, "ORD-A");
  EXPECT_EQ(dalIsJobOrdered("ORD-B", name.value), 1);
  EXPECT_STREQ(name.value, "ORD-B");
  EXPECT_EQ(dalIsJobOrdered("O'NEIL", name.value), 1);
  EXPECT_STREQ(name.value, "O'NEIL");
  std::strcpy(name.value, "keep");
  EXPECT_EQ(dalIsJobOrdered("E3", name.value), 0);
  EXPECT_STREQ(name.value, "keep");
  EXPECT_EQ(dalGetJobOrdName("E1", name.value), 1);
  EXPECT_STREQ(name.value, "ORD-A");
  EXPECT_EQ(dalGetJobEstName("ORD-A", name.value), 1);
  EXPECT_STREQ(name.value, "E1");
  EXPECT_EQ(dalGetJobEstName("E3", name.value), 0);
  EXPECT_TRUE(name.Intact());
  EXPECT_EQ(env->BoxCount(), 0u);
}

TEST_F(DbJobStates, DeletingAJobFollowsItsState) {
  // A plain estimate: its state, estimate record, estimate tables and header go.
  EXPECT_EQ(dalDelJob("E3"), 1) << env->LastBox();
  EXPECT_EQ(Count("StatoCommesse", "NomeCommessa = 'E3'"), 0);
  EXPECT_EQ(Count("CommesseInPreventivo", "IdStato = 3"), 0);
  EXPECT_EQ(Count("PrevTestataCommesse", "NomeCommessa = 'E3'") + Count("PrevVetriPrezzi", "NomeCommessa = 'E3'"), 0);
  EXPECT_EQ(Count("Commesse", "NomeCommessa = 'E3'"), 0);
  // An estimate ordered under another name: the order keeps the state, now under its own name.
  EXPECT_EQ(dalDelJob("E1"), 0);
  EXPECT_EQ(Count("StatoCommesse", "PkId = 1 AND NomeCommessa = 'ORD-A'"), 1);
  EXPECT_EQ(Count("PrevTestataCommesse", "NomeCommessa = 'E1'"), 0);
  Guarded<char[DAL_JOB_NAME]> name;
  EXPECT_EQ(dalIsJobOrdered("ORD-A", name.value), 1);
  EXPECT_STREQ(name.value, "ORD-A");
  // An order of its own name: state and order go.
  EXPECT_EQ(dalDelJob("ORD-B"), 1);
  EXPECT_EQ(Count("StatoCommesse", "NomeCommessa = 'ORD-B'") + Count("CommesseInOrdine", "NomeCommOrdine = 'ORD-B'"), 0);
  EXPECT_EQ(Count("Commesse", "NomeCommessa = 'ORD-B'"), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM StatoCommesse"), 3);  // ORD-A, ORD-N, O'NEIL
  EXPECT_EQ(env->BoxCount(), 0u);
}

TEST_F(DbJobStates, CopiesTakeTheStateOfTheSource) {
  // An order copies as an order, dated today at midnight; an estimate as an estimate.
  EXPECT_EQ(dalCopyJob("ORD-B", "ORD-C"), 1) << env->LastBox();
  EXPECT_EQ(Count("StatoCommesse", "NomeCommessa = 'ORD-C' AND Commessa = 1"), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CommesseInOrdine O JOIN StatoCommesse S ON S.PkId = O.IdStato WHERE "
                   "S.NomeCommessa = 'ORD-C' AND O.NomeCommOrdine = 'ORD-C' AND O.Data LIKE '%-% 00:00:00'"),
            1);
  EXPECT_EQ(dalCopyJob("E3", "E3'COPY"), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CommesseInPreventivo P JOIN StatoCommesse S ON S.PkId = P.IdStato WHERE "
                   "S.NomeCommessa = 'E3''COPY' AND P.Data = '2024-02-02 00:00:00'"),
            1);
  // Ordered under another name, the source copies as an estimate.
  EXPECT_EQ(dalCopyJob("E1", "E1COPY"), 1);
  Guarded<char[DAL_JOB_NAME]> name;
  EXPECT_EQ(dalIsJobOrdered("E1COPY", name.value), 0);
  // No source: no state record for the copy, so nothing hangs on nothing.
  const long long records = Scalar("SELECT COUNT(*) FROM CommesseInPreventivo");
  EXPECT_EQ(dalCopyJob("NONE", "X"), -1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CommesseInPreventivo"), records);

  // Lots and price lists: header and lines.
  EXPECT_EQ(dalCopyLot("L1", "L'2"), 1);
  EXPECT_EQ(Count("Lotti", "Nome = 'L''2' AND Descrizione = 'Lot one'"), 1);
  EXPECT_EQ(dalCopyPrc("PRC1", "PRC2"), 2);
  EXPECT_EQ(Count("ListiniDettaglio", "NomeList = 'PRC2'"), 2);
  EXPECT_EQ(Count("Listini", "NomeList = 'PRC2' AND Descr = 'Prices'"), 1);
  EXPECT_TRUE(name.Intact());
}

TEST_F(DbJobStates, NewJobOfTheUserBecomesAJob) {
  const std::string key = UserKey();
  char job[DAL_JOB_NAME] = "x", descr[DAL_JOB_TEXT] = "x", uid[DAL_JOB_UNIQUE_ID] = "x", qvc[DAL_JOB_TEXT] = "q",
       uso[DAL_JOB_TEXT] = "u";
  int32_t isOrder = 5;
  EXPECT_EQ(dalGetNewJobInfo(job, descr, &isOrder, uid, qvc, uso), 0);
  EXPECT_STREQ(job, "");
  EXPECT_EQ(isOrder, 1);
  EXPECT_STREQ(qvc, "q");
  EXPECT_EQ(dalCopyNewJobInfo(), -1);  // no record: nothing copied
  Exec("INSERT INTO NuoveCommesse (ChiaveUtente, NomeCommessa, Descrizione, Commessa, IDUnivoco, qvc, uso) VALUES ('" +
       key + "', 'NEW''1', 'new job', 1, '060007', 'Q', 'U')");
  ASSERT_EQ(dalGetNewJobInfo(job, descr, &isOrder, uid, qvc, uso), 1) << env->LastBox();
  EXPECT_STREQ(job, "NEW'1");
  EXPECT_STREQ(descr, "new job");
  EXPECT_EQ(isOrder, 1);
  EXPECT_STREQ(uid, "060007");
  EXPECT_STREQ(uso, "U");
  EXPECT_EQ(dalCopyNewJobInfo(), 1) << env->LastBox();
  EXPECT_EQ(Count("NuoveCommesse", "1 = 1"), 0);
  char order[DAL_JOB_NAME];
  EXPECT_EQ(dalIsJobOrdered("NEW'1", order), 1);
  EXPECT_STREQ(order, "NEW'1");
  EXPECT_EQ(Count("CommesseInOrdine", "NomeCommOrdine = 'NEW''1' AND IDUnivoco = '060007'"), 1);
  // An estimate: its estimate record.
  Exec("INSERT INTO NuoveCommesse (ChiaveUtente, NomeCommessa, Commessa) VALUES ('" + key + "', 'NEW2', 0)");
  EXPECT_EQ(dalCopyNewJobInfo(), 1);
  EXPECT_EQ(dalIsJobOrdered("NEW2", order), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CommesseInPreventivo P JOIN StatoCommesse S ON S.PkId = P.IdStato WHERE "
                   "S.NomeCommessa = 'NEW2'"),
            1);
  Exec("INSERT INTO NuoveCommesse (ChiaveUtente, NomeCommessa, Commessa) VALUES ('" + key + "', 'NEW3', 0)");
  EXPECT_EQ(dalDelNewJobInfo(), 1);
  EXPECT_EQ(dalDelNewJobInfo(), 0);
}

TEST_F(DbJobStates, LotsRenamesAndFailuresLeaveNothingHalfDone) {
  EXPECT_EQ(dalIsJobInLot("E3"), 0);
  EXPECT_EQ(dalMoveJobInLot("E3"), 1);
  EXPECT_EQ(dalIsJobInLot("E3"), 1);
  EXPECT_EQ(Count("StatoCommesse", "NomeCommessa = 'E3'"), 0);
  EXPECT_EQ(dalLogLotCreation("LOT'9"), 1) << env->LastBox();
  char order[DAL_JOB_NAME];
  EXPECT_EQ(dalIsJobOrdered("LOT'9", order), 1);
  // Renames: the header, the state and the order records.
  EXPECT_EQ(dalRenJob("ORD-B", "ORD-Z"), 1);
  EXPECT_EQ(Count("Commesse", "NomeCommessa = 'ORD-Z'"), 1);
  EXPECT_EQ(Count("StatoCommesse", "NomeCommessa = 'ORD-Z'"), 1);
  EXPECT_EQ(Count("CommesseInOrdine", "NomeCommOrdine = 'ORD-Z'"), 1);
  EXPECT_EQ(dalRenJobInStatoCommesse("ORD-Z", "ORD-Y"), 1);
  EXPECT_EQ(Count("CommesseInOrdine", "NomeCommOrdine = 'ORD-Y'"), 1);
  EXPECT_EQ(env->BoxCount(), 0u);
  // A failing statement in the middle rolls the whole change back: the lot's second record
  // cannot be stored twice under one order name.
  const long long states = Scalar("SELECT COUNT(*) FROM StatoCommesse");
  EXPECT_EQ(dalLogLotCreation("LOT'9"), -1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM StatoCommesse"), states);
  // The new name is taken by another order: the rename of the state is undone too.
  EXPECT_EQ(dalRenJob("ORD-N", "ORD-Y"), -1);
  EXPECT_EQ(Count("StatoCommesse", "NomeCommessa = 'ORD-N'"), 1);
  EXPECT_EQ(env->BoxCount(), 2u);

  // Without the statements: each answer, and nothing run.
  SetSqlFolder((env->root / "nowhere").string() + "/");
  ClearCompiledQueries();
  ClearQueryFileCache();
  EXPECT_EQ(dalDelJob("E1"), -1);
  EXPECT_EQ(dalCopyJob("E1", "C"), -1);
  EXPECT_EQ(dalCopyPrc("PRC1", "C"), -1);
  EXPECT_EQ(dalCopyLot("L1", "C"), -1);
  EXPECT_EQ(dalMoveJobInLot("E1"), -1);
  EXPECT_EQ(dalIsJobInLot("E1"), -1);
  EXPECT_EQ(dalRenJob("E1", "C"), -1);
  EXPECT_EQ(dalRenJobInStatoCommesse("E1", "C"), -1);
  EXPECT_EQ(dalDelNewJobInfo(), 0);
  EXPECT_EQ(dalCopyNewJobInfo(), -1);
  EXPECT_EQ(env->BoxCount(), 2u);
}

}  // namespace
}  // namespace qvpdal::test
