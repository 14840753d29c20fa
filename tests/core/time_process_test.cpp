// Time stamps, elapsed-time lines, processes and the progress display.
#include <gtest/gtest.h>

#include <regex>

#include "core/time_process.h"
#include "core_test_support.h"
#include "platform/ui_service.h"

namespace core_test {
namespace {

// Checks time stamp parsing and formatting, elapsed times, running of child processes, and the
// progress display. Values that depend on the clock are checked only by shape or length, all
// others by exact result. The process test starts real shells, while the progress test reads back
// what a scripted user interface was told.
TEST(TimeStamps, Parse) {
  int y, mo, d, h, mi, s, ms;
  // 2026 is no leap year, yet February 29 passes: the day is checked against a fixed length for
  // the month, not against the year.
  EXPECT_TRUE(ParseTimeStamp("2026-02-29_10:00:00", y, mo, d, h, mi, s));
  EXPECT_EQ(d, 29);
  EXPECT_FALSE(ParseTimeStamp("2026-04-31_10:00:00", y, mo, d, h, mi, s));
  // Years before 1970 are refused.
  EXPECT_FALSE(ParseTimeStamp("1969-12-31_23:59:59", y, mo, d, h, mi, s));
  EXPECT_FALSE(ParseTimeStamp("2026-01-01", y, mo, d, h, mi, s));
  EXPECT_FALSE(ParseTimeStamp("2026-01-01_24:00:00", y, mo, d, h, mi, s));
  EXPECT_TRUE(ParseTimeStamp("2026-01-01_00:00:00.5", y, mo, d, h, mi, s, &ms));
  // The digits after the point are read as a whole number, so ".5" means 5 milliseconds, not 500.
  EXPECT_EQ(ms, 5);
  // Asking for milliseconds makes the fraction compulsory; without the pointer the same form is
  // accepted.
  EXPECT_FALSE(ParseTimeStamp("2026-01-01_00:00:00", y, mo, d, h, mi, s, &ms));
  EXPECT_TRUE(ParseTimeStamp("  2026-03-05_14:07:09.042 ", y, mo, d, h, mi, s, &ms));
  EXPECT_EQ(ms, 42);
  EXPECT_EQ(mi, 7);
}

TEST(TimeStamps, FormatAndDifference) {
  EXPECT_EQ(FormatTimeStamp(LocalTime{2026, 3, 5, 14, 7, 9, 42}), "2026-03-05_14:07:09.042");
  EXPECT_TRUE(std::regex_match(GetTimeStamp(), std::regex(R"(\d{4}-\d\d-\d\d_\d\d:\d\d:\d\d\.\d{3})")));
  EXPECT_EQ(MakeTimeStamp("  lbl ").rfind("[lbl]  ", 0), 0u);
  int64_t diff = 0, secs = 0;
  EXPECT_TRUE(TimeStampDifference("2026-01-01_00:00:00", "2026-01-01_01:30:59", 2, diff, &secs));
  // Unit 2 gives whole minutes: 5459 seconds are 90 minutes and 59 seconds, and the rest is
  // dropped.
  EXPECT_EQ(diff, 90);
  EXPECT_EQ(secs, 5459);
  EXPECT_FALSE(TimeStampDifference("2026-01-01_00:00:00", "2026-01-01_01:30:59", 4, diff));
  EXPECT_FALSE(TimeStampDifference("bad", "2026-01-01_01:30:59", 1, diff));
  // The end is smaller than the start because the 32-bit counter wrapped: 296 ticks up to
  // 4294967296 plus 200 make 496.
  EXPECT_EQ(FormatElapsedTime("t", 4294967000u, 200u),
            "[t]  millisec (496.000000) = [ 0 : 0 : 0 : 496 ]  ( H : min : sec : msec )");
  // 3723004 is 3600000 + 2 times 60000 + 3 times 1000 + 4.
  EXPECT_EQ(FormatElapsedTime("t", 0, 3723004),
            "[t]  millisec (3723004.000000) = [ 1 : 2 : 3 : 4 ]  ( H : min : sec : msec )");
  std::string line = FormatLogLine("", "abc");
  // The stamp takes 23 characters. An empty label leaves out the brackets, and an empty text
  // leaves nothing after them.
  EXPECT_EQ(line.substr(23), " abc");
  EXPECT_EQ(FormatLogLine("X", "").substr(23), " [X]");
  EXPECT_EQ(FormatMsgLogLine("hi").substr(23), " [MSG] hi");
  EXPECT_EQ(GetLocalTimeText().size(), 8u);
  EXPECT_EQ(GetLocalDateText().size(), 8u);
}

TEST(Processes, RunAndWait) {
  // Quotes group words, and a backslash before a quote makes it literal. The doubled backslash
  // before the closing quote gives one backslash, and the quote still closes.
  EXPECT_EQ(SplitCommandLine(R"(prog "a b" c\"d "e\\" f)"),
            (std::vector<std::string>{"prog", "a b", "c\"d", "e\\", "f"}));
  // A program that cannot be started gives 0, the same number as a successful exit.
  EXPECT_EQ(RunAndWait("/nonexistent/program --x"), 0);
  EXPECT_EQ(RunAndWait("sh -c \"exit 3\""), 3);
  int pumped = 0;
  // The pump is called while the parent waits; the child's sleep gives it time to run. It refers
  // to a local variable and is therefore removed below.
  SetRunAndWaitPump([&] { ++pumped; });
  EXPECT_EQ(RunAndWait(std::vector<std::string>{"sh", "-c", "sleep 0.2; exit 4"}), 4);
  SetRunAndWaitPump(nullptr);
  EXPECT_GT(pumped, 0);
}

class ProgressTest : public CoreTest {};

TEST_F(ProgressTest, ScaledAndNeverBack) {
  auto owned = std::make_unique<platform::ScriptedUi>();
  platform::ScriptedUi* ui = owned.get();
  platform::ScopedUi scope(std::move(owned));
  Make();
  ShowProgress(2500, 5000, "Work", "", 0);
  // Both numbers are divided by 100: 5000 becomes a range of 50 and 2500 the position 25.
  EXPECT_EQ(ui->Range(), 50);
  ShowProgress(2400, 5000, "Work", "", 0);
  ShowProgress(3000, 5000, "Work", "step", kProgressStatusText);
  // 2400 would be position 24, behind 25, so it is not passed on.
  EXPECT_EQ(ui->ProgressPositions(), (std::vector<int>{25, 30}));
  CloseProgress();
  // The reset lets the next operation start from a low position again.
  EXPECT_EQ(data->LastProgressPosition, 0);
  data->PrintMode = 1;
  ShowProgress(10, 20, "Print", "", 0);
  EXPECT_EQ(ui->Range(), 50);  // nothing shown in print mode
}

}  // namespace
}  // namespace core_test
