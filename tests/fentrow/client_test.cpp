/*
 * Runs the progress client against a real window process and against programs that fail in its
 * place. Client and window meet at two points: an INI file, with sections keyed by session id,
 * carries the texts and the cancel flag, and a channel path exists while a session is up. The
 * tests open the same INI to play the window's part, then read the outcome through the client.
 * Time limits matter as much as results here, since a failing window must make calls return
 * quickly.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "platform/paths.h"
#include "tests/fentrow/test_env.h"
#include "tools/fentrow/fentrow_client.h"
#include "tools/fentrow/fentrow_protocol.h"

namespace fentrow {
namespace {

using Clock = std::chrono::steady_clock;

int ElapsedMs(Clock::time_point since) {
  return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Tests the condition before the first sleep, so one that already holds returns at once. The limit
// is checked only between calls to `done`, so a slow `done` can overrun it.
bool WaitUntil(const std::function<bool()>& done, int ms) {
  const auto start = Clock::now();
  while (!done()) {
    if (ElapsedMs(start) > ms) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

std::string Abort(const CFentrowClient& c) { return AbortSection(std::to_string(c.ProgressId())); }

TEST(FentrowClient, DrivesAWholeSessionOfTheRealWindow) {
  int32_t id = 0;
  {
    FentrowClientOptions every;
    every.textIntervalMs = 0;  // every text reaches the INI
    CFentrowClient client("Compiling job 12.cnc", 3, every);
    id = client.ProgressId();
    // The low 16 bits are zero and the sign bit is clear, so an id such as 0x00050000 passes while
    // 0x00050001 does not.
    EXPECT_EQ(id & 0xFFFF, 0);
    EXPECT_GE(id, 0);
    SharedIni ini(client.IniPath());
    // The default of -1 tells a missing key from a stored 0: the key must be there before Start.
    EXPECT_EQ(ini.ReadInt(Abort(client), "PRESSED", -1), 0);
    // The window writes PRESSED = "0" itself when it opens.
    ini.Write(Abort(client), "PRESSED", "5");
    ASSERT_TRUE(client.Start()) << client.LastError();
    EXPECT_TRUE(client.WindowRunning());
    EXPECT_EQ(client.IsAborted(), 0);
    EXPECT_TRUE(std::filesystem::exists(ChannelPath(id)));

    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(client.IsAborted(), 0);
      ASSERT_TRUE(client.Update(i, "Pezzo: bar " + std::to_string(i))) << client.LastError();
    }
    EXPECT_EQ(ini.Read(MessageSection(client.ProgressText()), "TEXT"), "Pezzo: bar 2");
    // Cancel, written as the window writes it.
    ini.Write(Abort(client), "PRESSED", "1");
    EXPECT_NE(client.IsAborted(), 0);

    const auto before = Clock::now();
    client.Stop();
    EXPECT_LT(ElapsedMs(before), 900);  // closed on command 1, not killed after the wait
    EXPECT_FALSE(client.WindowRunning());
    EXPECT_FALSE(client.Update(3, "after stop"));
  }
  // The client is destroyed by now, so the sections are named from the saved id.
  SharedIni ini(SharedIniPath());
  EXPECT_FALSE(ini.Read("ABORT_" + std::to_string(id), "PRESSED"));
  EXPECT_FALSE(ini.Read("MSG_" + std::to_string(id), "TEXT"));
  EXPECT_TRUE(WaitUntil([&] { return !std::filesystem::exists(ChannelPath(id)); }, 2000));
}

// The text goes through the INI (written and synced) at most once an interval: the first text
// at once, those that follow it within the interval not.
TEST(FentrowClient, TextsWithinTheIntervalAreNotWritten) {
  // 600000 ms is ten minutes, so the second update surely falls inside the interval.
  for (const int interval : {0, 600000}) {
    SCOPED_TRACE(interval);
    FentrowClientOptions options;
    options.textIntervalMs = interval;
    CFentrowClient client("texts", 3, options);
    SharedIni ini(client.IniPath());
    // No window was started, so the result is ignored; the text must reach the INI all the same.
    client.Update(0, "Pezzo: first");
    EXPECT_EQ(ini.Read(MessageSection(client.ProgressText()), "TEXT"), "Pezzo: first");
    client.Update(1, "Pezzo: second");
    EXPECT_EQ(ini.Read(MessageSection(client.ProgressText()), "TEXT"), interval == 0 ? "Pezzo: second" : "Pezzo: first");
  }
}

TEST(FentrowClient, TwoSessionsAtOnceStayApart) {
  CFentrowClient a("first", 10), b("second", 20);
  ASSERT_NE(a.ProgressId(), b.ProgressId());
  ASSERT_TRUE(a.Start()) << a.LastError();
  ASSERT_TRUE(b.Start()) << b.LastError();
  EXPECT_NE(a.WindowPid(), b.WindowPid());
  ASSERT_TRUE(a.Update(1, "a1"));
  ASSERT_TRUE(b.Update(1, "b1"));

  SharedIni(b.IniPath()).Write(Abort(b), "PRESSED", "1");
  EXPECT_EQ(a.IsAborted(), 0);
  EXPECT_EQ(b.IsAborted(), 1);

  b.Stop();  // stops its own window only
  EXPECT_FALSE(b.WindowRunning());
  EXPECT_TRUE(a.WindowRunning());
  EXPECT_TRUE(a.Update(2, "a2")) << a.LastError();
  a.Stop();
}

TEST(FentrowClient, SessionIdsOfLiveClientsNeverRepeat) {
  // Without the check, 60 random 15-bit ids repeat in about one run of twenty.
  std::vector<std::unique_ptr<CFentrowClient>> clients;
  // A set drops duplicates, so its size equals the number of clients only if no id repeated. The
  // vector keeps every client alive meanwhile.
  std::set<int32_t> ids;
  for (int i = 0; i < 60; ++i) {
    clients.push_back(std::make_unique<CFentrowClient>("x", 1));
    ids.insert(clients.back()->ProgressId());
    EXPECT_EQ(clients.back()->ProgressId() & 0x8000FFFF, 0);
  }
  EXPECT_EQ(ids.size(), clients.size());
}

TEST(FentrowClient, MissingWindowProgramFailsAtOnce) {
  FentrowClientOptions options;
  options.program = fentrow_test::Root() / "no-such-Fentrow";
  CFentrowClient client("x", 5, options);
  const auto start = Clock::now();
  EXPECT_FALSE(client.Start());
  EXPECT_FALSE(client.LastError().empty());
  EXPECT_FALSE(client.Update(1, "text"));
  EXPECT_EQ(client.IsAborted(), 0);
  client.Stop();
  EXPECT_LT(ElapsedMs(start), 1000);
}

TEST(FentrowClient, WindowThatEndsAtStartIsNotWaitedFor) {
  FentrowClientOptions options;
  options.program = "/bin/true";
  // The timeout is far above the 5000 ms allowed below, so the test passes only if Start notices
  // the exit instead of waiting it out.
  options.startTimeoutMs = 20000;
  CFentrowClient client("x", 5, options);
  const auto start = Clock::now();
  EXPECT_FALSE(client.Start());
  EXPECT_LT(ElapsedMs(start), 5000);
  EXPECT_NE(client.LastError().find("ended"), std::string::npos) << client.LastError();
}

TEST(FentrowClient, WindowThatNeverListensTimesOut) {
  // A program that runs but never opens the session's socket.
  const auto script = fentrow_test::Root() / "silent-window";
  {
    // The inner block closes the stream before the script runs; a file still open for writing can
    // be incomplete or refused by exec.
    std::ofstream out(script);
    // With exec, sleep takes over the shell's process, so ending the started pid leaves no child
    // behind.
    out << "#!/bin/sh\nexec sleep 20\n";
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  FentrowClientOptions options;
  options.program = script;
  options.startTimeoutMs = 300;
  CFentrowClient client("x", 5, options);
  const auto start = Clock::now();
  EXPECT_FALSE(client.Start());
  EXPECT_NE(client.LastError().find("in time"), std::string::npos) << client.LastError();
  EXPECT_FALSE(client.Update(1, "text"));
  client.Stop();
  EXPECT_FALSE(client.WindowRunning());
  EXPECT_LT(ElapsedMs(start), 4000);
}

TEST(FentrowClient, WindowThatDiesMakesTheCallsFailNotHang) {
  CFentrowClient client("x", 5);
  ASSERT_TRUE(client.Start()) << client.LastError();
  // A pid of 0 would make kill signal the test's own process group, and -1 every process it may
  // signal.
  ASSERT_GT(client.WindowPid(), 0);
  ::kill(client.WindowPid(), SIGKILL);
  ASSERT_TRUE(WaitUntil([&] { return !client.WindowRunning(); }, 3000));
  const auto start = Clock::now();
  EXPECT_FALSE(client.Update(1, "text"));
  EXPECT_FALSE(client.Update(2, "text"));
  // A dead window must not be taken for a user's cancel.
  EXPECT_EQ(client.IsAborted(), 0);
  client.Stop();
  EXPECT_LT(ElapsedMs(start), 1000);
}

}  // namespace
}  // namespace fentrow
