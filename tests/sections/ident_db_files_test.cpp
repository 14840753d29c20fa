// The identification database's files, the station identity and the database lock.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "sections/identification/ident_db_files.h"

namespace {

namespace fs = std::filesystem;
using sections::IdentDbFiles;
using sections::IdentDbPlaces;

std::string Bytes(const std::string& path) {
  std::string bytes;
  platform::ReadFileBytes(path, bytes);
  return bytes;
}

class IdentDbFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name are part of the folder's name, so tests running side
    // by side in several processes share no files.
    root = fs::path(testing::TempDir()) /
           ("ident_db_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "Dxf");
    fs::create_directories(root / "Work");
    // The INI layer caches for the whole process; dropping the cache makes each test start from
    // what is on the disk.
    platform::IniClearCache();
  }
  void TearDown() override { fs::remove_all(root); }
  IdentDbPlaces Places(const std::string& identity = "") const {
    return {(root / "Dxf").string() + "/", (root / "Work").string() + "/", "LINE_2", identity};
  }
  // The default "?" keeps a missing key apart from a key with an empty value, which is how a free
  // lock looks.
  std::string LockValue(const IdentDbFiles& db) const {
    return platform::IniReadString(db.LockFile(), "GENERAL", "CURRENT_USERPC", "?");
  }
  fs::path root;
};

TEST_F(IdentDbFilesTest, NewFilesHaveTheirFirstTextsWithCrlfAndAreNeverReplaced) {
  IdentDbFiles db(Places("ANNA|BENCH2"));
  db.CreateDatabaseFiles();
  const struct {
    std::string file, text;
  } cases[] = {
      {db.DatabaseFile(), "[SIGN]\r\nS1=20260319\r\n\r\n[PROVISIONAL_SERIE]\r\n\r\n[LAST_SEQ]\r\n\r\n[GENERAL]\r\n"},
      {db.LockFile(), "[GENERAL]\r\nCURRENT_USERPC=\r\n\r\n"},
      {db.MachineFile(), "[MACHINE]\r\nTHIS_MACHINE=LINE_2\r\n\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Bytes(c.file), c.text) << c.file;
  // The history names the station and the upper-case work folder.
  const std::string history = Bytes(db.HistoryFile());
  const std::string key = "ANNA|BENCH2@" + platform::ToUpper((root / "Work").string() + "/") + "=";
  ASSERT_EQ(history.rfind("[MACHINES]\r\n" + key, 0), 0u) << history;
  // Behind the key come 23 characters of time stamp, as in 2026-03-05_14:07:33.250, and the two of
  // CRLF. The time differs from run to run, so its length is tested and not its text.
  EXPECT_EQ(history.size(), std::string("[MACHINES]\r\n").size() + key.size() + 23 + 2);
  EXPECT_EQ(history.substr(history.size() - 2), "\r\n");

  // Files that exist, as another station left them, stay byte for byte.
  std::ofstream(db.DatabaseFile(), std::ios::binary | std::ios::app) << "[N_1]\r\nA0=1.000 | 2.000 |\r\n";
  // The added section makes the database differ from a new one, so a second creation that wrote
  // the first texts again would show.
  const std::string before = Bytes(db.DatabaseFile());
  IdentDbFiles(Places("OTHER|PC")).CreateDatabaseFiles();
  EXPECT_EQ(Bytes(db.DatabaseFile()), before);
  EXPECT_EQ(Bytes(db.MachineFile()), cases[2].text);
}

TEST_F(IdentDbFilesTest, LockValuesParse) {
  // An @ or a | in first place separates nothing: "@2026" is a holder without a time, "|PC" a user
  // without a PC. For display, 2026-03-05_14:07:33.250 loses its milliseconds and gets three
  // spaces for the underscore; with raw set it stays as stored.
  const struct {
    const char* value;
    bool raw;
    const char *holder, *time, *user, *pc, *display;
  } cases[] = {
      {"user7|bench2@2026-03-05_14:07:33.250", false, "USER7|BENCH2", "2026-03-05_14:07:33.250", "USER7", "BENCH2",
       "2026-03-05   14:07:33"},
      {" user7|bench2@2026-03-05_14:07:33.250 ", true, "USER7|BENCH2", "2026-03-05_14:07:33.250", "USER7", "BENCH2",
       "2026-03-05_14:07:33.250"},
      {"@2026", false, "@2026", "", "@2026", "", ""},
      {"|PC", false, "|PC", "", "|PC", "", ""},
      {"", false, "", "", "", "", ""},
  };
  for (const auto& c : cases) {
    const sections::LockHolderParts p = sections::ParseLockHolder(c.value, c.raw);
    EXPECT_EQ(p.holder, c.holder) << c.value;
    EXPECT_EQ(p.time, c.time) << c.value;
    EXPECT_EQ(p.user, c.user) << c.value;
    EXPECT_EQ(p.pc, c.pc) << c.value;
    EXPECT_EQ(p.displayTime, c.display) << c.value;
  }
  // The station keeps one identity, upper case, USER|PC.
  std::string user, pc;
  const std::string id = sections::GetUserPcId(&user, &pc);
  EXPECT_EQ(id, user + "|" + pc);
  EXPECT_EQ(id, platform::ToUpper(id));
  EXPECT_FALSE(user.empty());
  EXPECT_LE(pc.size(), 15u);
  EXPECT_EQ(sections::GetUserPcId(), id);
}

TEST_F(IdentDbFilesTest, DatabaseLockIsTakenAndReleasedOnlyByItsOwner) {
  IdentDbFiles own(Places("ANNA|BENCH2")), other(Places("BRUNO|BENCH3"));
  // A lock file without the key gets an empty one.
  std::ofstream(own.LockFile(), std::ios::binary) << "[GENERAL]\r\n";
  std::string value = "x";
  // The result 1 says that the key had to be added, the 0 of the next read that it was there. The
  // value starts as "x", so the empty text must come from the call.
  EXPECT_EQ(own.ReadLockHolder(&value), 1);
  EXPECT_EQ(value, "");
  EXPECT_EQ(Bytes(own.LockFile()), "[GENERAL]\r\nCURRENT_USERPC=\r\n");
  EXPECT_EQ(own.ReadLockHolder(&value), 0);

  std::string holder = "x";
  EXPECT_EQ(own.IsDatabaseLockedByOther(&holder, false), 0);
  EXPECT_EQ(LockValue(own), "");  // a test without taking writes nothing
  // The result 0 means that no other station holds the lock; with true as the second argument the
  // caller has then taken it. The holder stays empty, since the caller's own value is not reported
  // as another's.
  EXPECT_EQ(own.IsDatabaseLockedByOther(&holder, true), 0);
  EXPECT_EQ(holder, "");
  const std::string taken = LockValue(own);
  EXPECT_EQ(taken.rfind("ANNA|BENCH2@", 0), 0u) << taken;
  EXPECT_EQ(taken.size(), std::string("ANNA|BENCH2@").size() + 23);

  // Another station sees it, cannot take it and cannot free it.
  EXPECT_EQ(other.IsDatabaseLockedByOther(&holder, true), 1);
  EXPECT_EQ(holder, taken);
  other.ReleaseDatabaseLock();
  EXPECT_EQ(LockValue(own), taken);
  const auto start = std::chrono::steady_clock::now();
  holder.clear();
  // This call answers the other way round: 1 is the lock gained, 0 the time run out. A refused
  // wait of 60 ms must last at least that long, and a wait of 0 still ends with an answer.
  EXPECT_EQ(other.WaitForDatabaseLock(60, 10, &holder), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
  EXPECT_EQ(holder, taken);
  EXPECT_EQ(other.WaitForDatabaseLock(0, 10, &holder), 0);

  // The owner frees it; then the other gets it at the first try.
  own.ReleaseDatabaseLock();
  EXPECT_EQ(LockValue(own), "");
  EXPECT_EQ(other.WaitForDatabaseLock(500, 10, &holder), 1);
  EXPECT_EQ(LockValue(own).rfind("BRUNO|BENCH3@", 0), 0u);
  // A lock an administrator cleared and another station took is not freed by the first owner.
  own.ReleaseDatabaseLock();
  EXPECT_EQ(LockValue(own).rfind("BRUNO|BENCH3@", 0), 0u);

  // The reset does not ask who holds the lock: BRUNO's value goes although ANNA's object makes the
  // call. The file is written anew, so it ends in the blank line that the key added above did not
  // bring.
  own.ResetLockFile();
  EXPECT_EQ(Bytes(own.LockFile()), "[GENERAL]\r\nCURRENT_USERPC=\r\n\r\n");
}

TEST_F(IdentDbFilesTest, StationsRacingForTheLockGetItOnce) {
  IdentDbFiles(Places("SETUP|PC")).CreateDatabaseFiles();
  constexpr int kStations = 6;
  std::vector<pid_t> children;
  for (int i = 0; i < kStations; ++i) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child must leave through _exit: were it to return from the test body, its TearDown
      // would delete the folder the others still use. Code 10 is a lock taken, 11 a lock refused.
      IdentDbFiles db(Places("U" + std::to_string(i) + "|PC"));
      ::_exit(db.IsDatabaseLockedByOther(nullptr, true) == 0 ? 10 : 11);
    }
    children.push_back(pid);
  }
  int winners = 0;
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    winners += WEXITSTATUS(status) == 10;
  }
  EXPECT_EQ(winners, 1);
  // The lock was written by the children, so the parent has to forget what it may have cached
  // before the forks.
  platform::IniClearCache();
  EXPECT_EQ(sections::ParseLockHolder(LockValue(IdentDbFiles(Places())), true).pc, "PC");
}

}  // namespace

TEST_F(IdentDbFilesTest, ProfileLocksMastersAndUnlocks) {
  IdentDbFiles own(Places("OWN|PC0")), a(Places("A|PC1")), b(Places("B|PC2"));
  own.CreateDatabaseFiles();
  const std::string section = "N_1_A";
  EXPECT_TRUE(IdentDbFiles::IsProfileSection(" n_1_a"));
  EXPECT_FALSE(IdentDbFiles::IsProfileSection("GENERAL"));
  // The order of registration counts: A comes first and is the master until another station takes
  // the rights.
  a.RegisterProfileLock(section, false);
  b.RegisterProfileLock(section, false);
  const std::string entry = own.RegisterProfileLock(section, false);
  EXPECT_EQ(own.RegisterProfileLock(section, false), entry);  // registered once: the stamp stays
  EXPECT_TRUE(a.IsProfileMaster(section));
  std::vector<std::string> list;
  EXPECT_EQ(own.ListProfileLockers(section, list, false, false), 2);
  own.TakeMasterRights(section);
  EXPECT_TRUE(own.IsProfileMaster(section));
  // The last argument adds the caller's own entry, hence 3 here and 2 above. Taking the rights
  // moved OWN to the front and left the others in their order: A, B, OWN became OWN, A, B.
  EXPECT_EQ(own.ListProfileLockers(section, list, false, true), 3);
  auto holder = [](const std::string& e) { return e.substr(0, e.find('@')); };
  EXPECT_EQ(holder(list[0]) + " " + holder(list[1]) + " " + holder(list[2]), "OWN|PC0 A|PC1 B|PC2");
  std::vector<std::string> stations;
  EXPECT_EQ(own.ListLockingUsers(stations), 3);
  EXPECT_EQ(own.UnlockUserPc("", "PC1"), 1);  // by the PC alone
  own.UnlockProfile(section, true);
  EXPECT_EQ(own.ListProfileLockers(section, list, false, true), 1);
  b.UnlockProfile(section, true);
  // The section goes with its last entry: PC1 was removed by name, then OWN, then B.
  EXPECT_FALSE(platform::IniHasSection(own.LockFile(), section));
  EXPECT_EQ(LockValue(own), "");  // the database lock was never touched
}
