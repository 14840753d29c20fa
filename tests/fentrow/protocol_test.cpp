/*
 * Checks what the client and the progress window must agree on: the command line, the packing of
 * session and value into one parameter, the bytes of a frame, and the shared ini file. The ini
 * tests go from a single user to two objects, two threads and two processes, because both sides
 * update the same file. Each test that writes uses its own folder below the test root.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/ini.h"

#include "tests/fentrow/test_env.h"
#include "tools/fentrow/fentrow_protocol.h"
#include "tools/fentrow/shared_ini.h"

namespace fentrow {
namespace {

struct CommandLineCase {
  std::vector<std::string> args;
  std::string session, title, text;
};

// A missing switch gives the default "1234", "title" or "text", but a switch with nothing after
// the colon counts as given: "/TITLE:" yields an empty title, not "title".
TEST(FentrowCommandLine, SwitchesAreWholeArgumentsAndValuesKeepTheirBlanks) {
  const std::vector<CommandLineCase> cases = {
      {{}, "1234", "title", "text"},
      {{"/SESSION_ID:65536", "/TITLE:Tornix Compiler", "/TEXT:Pezzo: bar 1"},
       "65536", "Tornix Compiler", "Pezzo: bar 1"},
      {{"/TITLE:", "/TEXT:next"}, "1234", "", "next"},
      {{"/TEXT:a", "/SESSION_ID:131072"}, "131072", "title", "a"},
      // A switch inside another argument is not a switch.
      {{"x/TITLE:y", "/home/u/TEXT:z"}, "1234", "title", "text"},
      // Case counts; the first occurrence wins.
      {{"/title:low", "/TITLE:first", "/TITLE:second"}, "1234", "first", "text"},
  };
  for (const auto& c : cases) {
    const CommandLine cl = ParseCommandLine(c.args);
    EXPECT_EQ(cl.sessionText, c.session);
    EXPECT_EQ(cl.title, c.title);
    EXPECT_EQ(cl.text, c.text);
  }
  // Each switch and its value travel as one argument, which is why blanks survive the round trip
  // without quoting.
  const CommandLine round = ParseCommandLine(BuildArguments(196608, "Two words", "and three more"));
  EXPECT_EQ(round.sessionText, "196608");
  EXPECT_EQ(round.title, "Two words");
  EXPECT_EQ(round.text, "and three more");
}

// Leading blanks and a sign are accepted and reading stops at the first other character, so "
// 42x" gives 42. Numbers too large for 32 bits stop at the limits instead of wrapping.
TEST(FentrowCommandLine, SessionTextIsReadLikeAtol) {
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"65536", 65536}, {"  42x", 42}, {"-7", -7}, {"+9", 9}, {"abc", 0}, {"", 0},
      {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}};
  for (const auto& [text, id] : cases) EXPECT_EQ(SessionIdFromText(text), id) << text;
}

// Values are clamped to 0..65535. Simply adding 65536 to session 0x50000 would give 0x60000, a
// message for session 6, and the sign bits of -3 would overwrite the session altogether.
TEST(FentrowMessage, ValueNeverSpillsIntoTheSessionBits) {
  const int32_t session = 5 << 16;
  const std::vector<std::pair<int64_t, uint32_t>> cases = {
      {0, 0x50000}, {7, 0x50007}, {65535, 0x5FFFF}, {65536, 0x5FFFF}, {70000, 0x5FFFF}, {-3, 0x50000}};
  for (const auto& [value, param] : cases) {
    EXPECT_EQ(PackParam(session, value), param) << value;
    EXPECT_EQ(SessionOfParam(PackParam(session, value)), uint32_t(session));
  }
  EXPECT_EQ(PackParam(int32_t(0x7FFF0000), 1), 0x7FFF0001u);
}

TEST(FentrowMessage, FramesAreLittleEndian) {
  unsigned char bytes[kFrameSize];
  EncodeFrame({6, 0x00050001}, bytes);
  // The low byte comes first in both fields, so 0x00050001 becomes 1, 0, 5, 0.
  const unsigned char expected[kFrameSize] = {6, 0, 0, 0, 1, 0, 5, 0};
  EXPECT_EQ(0, std::memcmp(bytes, expected, kFrameSize));
  const Frame back = DecodeFrame(bytes);
  EXPECT_EQ(back.command, 6u);
  EXPECT_EQ(back.param, 0x00050001u);
}

TEST(FentrowSharedIni, NamesAndPlaces) {
  EXPECT_EQ(AbortSection("65536"), "ABORT_65536");
  EXPECT_EQ(MessageSection("65536"), "MSG_65536");
  // The last "Fentrow" is the file itself, which has no extension. The folders above it follow
  // XDG_DATA_HOME, and the socket path follows XDG_RUNTIME_DIR, both set by the test environment.
  EXPECT_EQ(SharedIniPath(), fentrow_test::Root() / "data" / "Brevanta" / "Fentrow" / "Fentrow");
  EXPECT_EQ(ChannelPath(65536), fentrow_test::Root() / "run" / "BVT_PROGRESS_MANAGE_MSG.65536");
}

TEST(FentrowSharedIni, WriteCreatesEveryMissingFolderLevel) {
  const auto file = fentrow_test::Root() / "levels" / "Brevanta" / "Fentrow" / "Fentrow";
  SharedIni ini(file);
  ASSERT_TRUE(ini.Write("ABORT_65536", "PRESSED", "0"));
  EXPECT_EQ(ini.ReadInt("ABORT_65536", "PRESSED", 7), 0);
  // A missing key returns the caller's default, here 7, while the stored 0 above is returned as it
  // is.
  EXPECT_EQ(ini.ReadInt("ABORT_65536", "MISSING", 7), 7);
  ASSERT_TRUE(ini.DeleteSection("ABORT_65536"));
  EXPECT_FALSE(ini.Read("ABORT_65536", "PRESSED"));
}

TEST(FentrowSharedIni, FollowsTheCommonIniRules) {
  const auto file = fentrow_test::Root() / "rules" / "Fentrow";
  SharedIni ini(file);
  ASSERT_TRUE(ini.Write("ABORT_2", "PRESSED", "abc"));
  EXPECT_EQ(ini.ReadInt("ABORT_2", "PRESSED", 7), 0);  // no digits is 0, not the default
  EXPECT_FALSE(ini.Write("ABORT_2", "TEXT", "a\r\nPRESSED=1"));  // would forge a key
  EXPECT_EQ(ini.ReadInt("ABORT_2", "PRESSED", 7), 0);
  // Deleting a section that does not exist counts as success.
  ASSERT_TRUE(ini.DeleteSection("NEVER_THERE"));
}

TEST(FentrowSharedIni, WritesShareTheLockOfEveryOtherIniWriter) {
  const auto file = fentrow_test::Root() / "shared" / "Fentrow";
  // Creates the folder and the file before the fork, so both processes start from the same
  // existing file.
  ASSERT_TRUE(SharedIni(file).Write("S", "FIRST", "1"));
  constexpr int kKeys = 200;
  // A second process is needed because a lock held only inside one process would pass a test with
  // threads.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child writes through the platform function instead of SharedIni, so both routes must take
  // the same lock. It leaves with _exit so that no static destructor runs, since one of them
  // deletes the test root the parent still uses.
  if (child == 0) {
    for (int i = 0; i < kKeys; ++i)
      platform::IniWriteString(file.string(), "S", "P" + std::to_string(i), "1");
    ::_exit(0);
  }
  for (int i = 0; i < kKeys; ++i) SharedIni(file).Write("S", "F" + std::to_string(i), "1");
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  SharedIni ini(file);
  for (int i = 0; i < kKeys; ++i) {
    // An update lost between the two writers would show up as a missing key.
    EXPECT_TRUE(ini.Read("S", "F" + std::to_string(i))) << i;
    EXPECT_TRUE(ini.Read("S", "P" + std::to_string(i))) << i;
  }
}

TEST(FentrowSharedIni, ReadsSeeTheOtherSidesWritesAtOnce) {
  const auto file = fentrow_test::Root() / "fresh" / "Fentrow";
  SharedIni client(file), window(file);
  ASSERT_TRUE(client.Write("ABORT_1", "PRESSED", "0"));
  // This read gives a cache the chance to keep the old value before the other object changes it.
  EXPECT_EQ(client.ReadInt("ABORT_1", "PRESSED", 0), 0);
  // Same size, same second: a cache keyed on size and time would miss this.
  ASSERT_TRUE(window.Write("ABORT_1", "PRESSED", "1"));
  EXPECT_EQ(client.ReadInt("ABORT_1", "PRESSED", 0), 1);
}

TEST(FentrowSharedIni, TwoWritersLoseNoUpdate) {
  const auto file = fentrow_test::Root() / "race" / "Fentrow";
  // Each thread builds its own SharedIni, so the two share nothing but the file.
  auto writer = [&](const std::string& section) {
    SharedIni ini(file);
    for (int i = 0; i < 100; ++i) ini.Write(section, "N", std::to_string(i));
    ini.Write(section, "DONE", "1");
  };
  std::thread a(writer, "ABORT_1"), b(writer, "MSG_1");
  a.join();
  b.join();
  SharedIni ini(file);
  EXPECT_EQ(ini.ReadInt("ABORT_1", "DONE", 0), 1);
  EXPECT_EQ(ini.ReadInt("MSG_1", "DONE", 0), 1);
  // N counts from 0 to 99, so 99 is the last value written.
  EXPECT_EQ(ini.ReadInt("ABORT_1", "N", 0), 99);
  EXPECT_EQ(ini.ReadInt("MSG_1", "N", 0), 99);
}

}  // namespace
}  // namespace fentrow
