// Several processes on one design database at the same moment, each with its own connection, as
// the workstations of a shop are: propagations and writers queue, none of them fails, and no
// copy is stored twice.
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "libs/qvpdal/engine/connections.h"
#include "tests/qvpdal/fixture.h"

namespace qvpdal::test {
namespace {

// The sample database with `kBaseRows` more handle rows of L1, each with two specific codes, and
// no connection open in this process.
class ConcurrentDb : public DbTest {
 protected:
  static constexpr int kBaseRows = 60;
  static constexpr long long kCopies = 2 * kBaseRows + 3;  // and the sample's own three

  void SetUp() override {
    DbTest::SetUp();
    Connection& c = MainConnection();
    c.BeginTransaction();
    for (int n = 0; n < kBaseRows; ++n) {
      Exec("INSERT INTO LdtAccessori (TipoLav, SerieProfilo1, CodiceProfilo1, Marca, Serie, Codice, Quota, Ldt, "
           "TipoNodo, Macchina) VALUES (2, 'S1', 'B1', 'ALFA', 'H', 'H" + std::to_string(n) + "', '1000', 'L1', 1, 'M1')");
    }
    c.Commit();
    dalCloseDatabase();
  }

  // Runs `work` in `count` processes, each on a connection of its own, all released at once;
  // returns each one's result. A process that fails a call writes the box it got to stderr.
  std::vector<int32_t> InProcesses(int count, const std::function<int32_t(int)>& work) {
    const size_t bytes = sizeof(int32_t) * static_cast<size_t>(count);
    auto* results = static_cast<int32_t*>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    int gate[2];
    if (results == MAP_FAILED || pipe(gate) != 0) {
      ADD_FAILURE() << "no shared memory or pipe";
      return {};
    }
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
      const pid_t child = fork();
      if (child == 0) {
        close(gate[1]);
        int32_t result = -100;
        if (dalOpenDatabase("") == 1) {
          char start;
          (void)!read(gate[0], &start, 1);  // returns when the parent closes the gate
          result = work(i);
          if (result < 0) fprintf(stderr, "process %d: %s\n", i, env->LastBox().c_str());
          dalCloseDatabase();
        }
        results[i] = result;
        _exit(0);
      }
      children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);
    for (pid_t child : children) {
      int status = 0;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<int32_t> out(results, results + count);
    munmap(results, bytes);
    return out;
  }

  // Opens the database in this process again, for the checks.
  void Reopen() { ASSERT_EQ(dalOpenDatabase(""), 1) << env->LastBox(); }
};

TEST_F(ConcurrentDb, PropagationsAtTheSameMomentStoreEachCopyOnce) {
  for (int processes : {2, 4}) {
    SCOPED_TRACE(processes);
    const std::vector<int32_t> copies = InProcesses(processes, [](int) {
      char code[256] = "L1";
      return dalUpdLdtAccessoriFromSpecCode(code);
    });
    long long stored = 0;
    for (int32_t n : copies) {
      EXPECT_GE(n, 0);
      stored += n;
    }
    EXPECT_EQ(stored, kCopies);  // the copies that each process reports stored, together
    Reopen();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LdtAccessori WHERE Aggiunto = 1"), kCopies);
    Exec("DELETE FROM LdtAccessori WHERE Aggiunto = 1");
    dalCloseDatabase();
  }
}

TEST_F(ConcurrentDb, WritersQueueBesideAPropagation) {
  constexpr int kWrites = 8;
  for (int writers : {4, 16}) {
    SCOPED_TRACE(writers);
    // Process 0 propagates; the others insert rows of their own, count and delete every other one.
    const std::vector<int32_t> results = InProcesses(writers + 1, [](int process) -> int32_t {
      if (process == 0) {
        char code[256] = "L1";
        return dalUpdLdtAccessoriFromSpecCode(code);
      }
      for (int n = 0; n < kWrites; ++n) {
        LdtAccessoryRow row = HandleRow("W" + std::to_string(process), n, "LW", "MW");
        if (dalSetLdtDataHndl(&row, 0) != 1 || dalCountLdtDataAll("MW", 2, 2, 1) < 0) return -1;
        if (n % 2 == 1 && dalDelLdtDataHndl(&row) != 0) return -1;
      }
      return 0;
    });
    ASSERT_EQ(results.size(), static_cast<size_t>(writers + 1));
    EXPECT_EQ(results[0], kCopies);
    for (int process = 1; process <= writers; ++process) EXPECT_EQ(results[process], 0) << process;
    Reopen();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LdtAccessori WHERE Macchina = 'MW'"), writers * kWrites / 2);
    Exec("DELETE FROM LdtAccessori WHERE Aggiunto = 1 OR Macchina = 'MW'");
    dalCloseDatabase();
  }
}

// An insert of another station that has nothing to do with a propagation goes on while the
// propagation is under way, instead of queueing behind all of it. (SQLite writers queue at the
// database's own write lock, whatever the library does.)
TEST_F(ConcurrentDb, AnUnrelatedInsertGoesOnBesideAPropagation) {
  if (!UsePostgres()) GTEST_SKIP() << "SQLite has one writer at a time";
  int go[2], done[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(go[1]);
    close(done[0]);
    char result = 'x';
    if (dalOpenDatabase("") == 1) {
      char start;
      (void)!read(go[0], &start, 1);
      LdtAccessoryRow row = HandleRow("W1", 1, "LW", "MW");
      result = dalSetLdtDataHndl(&row, 0) == 1 ? 'y' : 'n';
      dalCloseDatabase();
    }
    (void)!write(done[1], &result, 1);
    _exit(0);
  }
  close(go[0]);
  close(done[1]);
  Reopen();
  static int goFd, doneFd;
  static char answer;
  goFd = go[1];
  doneFd = done[0];
  answer = 0;
  // At the first row, with the propagation's transaction open: the other station inserts, and
  // this one waits for it (at most half a minute).
  auto atRow = [](int32_t index, int32_t) {
    if (index != 1) return;
    (void)!write(goFd, "g", 1);
    pollfd p{doneFd, POLLIN, 0};
    if (poll(&p, 1, 30000) == 1) (void)!read(doneFd, &answer, 1);
  };
  char code[256] = "L1";
  EXPECT_EQ(dalUpdLdtAccessoriFromSpecCodeEx2(code, 0, "%", 0, 0, atRow, nullptr), kCopies) << env->LastBox();
  EXPECT_EQ(answer, 'y') << "the insert waited for the propagation";
  if (answer == 0) (void)!read(done[0], &answer, 1);
  int status = 0;
  waitpid(child, &status, 0);
  close(go[1]);
  close(done[0]);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LdtAccessori WHERE Macchina = 'MW'"), 1);
}

}  // namespace
}  // namespace qvpdal::test
