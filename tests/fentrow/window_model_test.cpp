/*
 * Tests the window's behaviour without widgets, sockets or timers: messages go straight into
 * OnManageMessage, and animation ticks and the watchdog are plain calls. The fixture starts a
 * model on an ini file named after the test, and the results are read from the model's state and
 * from the PRESSED key. The watchdog generation stands in for the timer, since it rises with each
 * message the model accepts.
 */
#include <gtest/gtest.h>

#include "tests/fentrow/test_env.h"
#include "tools/fentrow/fentrow_window_model.h"

namespace fentrow {
namespace {

// 3 << 16 is 196608, the number in this session's section names.
constexpr int32_t kSession = 3 << 16;

class WindowModelTest : public ::testing::Test {
 public:
  WindowModelTest()
      : file_(fentrow_test::Root() / "model" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name() / "Fentrow"),
        model_(ParseCommandLine(BuildArguments(kSession, "Compiling", "first text")), file_) {
    model_.Start();
  }
  // Packs the value as a real client would, so it is subject to the same clamping. The result
  // tells whether the model accepted the message, and the last argument addresses another session.
  bool Send(uint32_t command, int64_t value, int32_t session = kSession) {
    return model_.OnManageMessage(command, PackParam(session, value));
  }
  int Pressed() const { return SharedIni(file_).ReadInt("ABORT_196608", "PRESSED", -1); }

  std::filesystem::path file_;
  FentrowWindowModel model_;
};

TEST_F(WindowModelTest, StartsWithItsCommandLineAndWritesPressedZero) {
  EXPECT_EQ(model_.Title(), "Compiling");
  EXPECT_EQ(model_.Text(), "first text");
  EXPECT_FALSE(model_.CancelVisible());
  EXPECT_EQ(Pressed(), 0);
}

TEST_F(WindowModelTest, CommandsOfItsSessionSetRangePositionAndCancel) {
  EXPECT_TRUE(Send(kSetRange, 65535));
  EXPECT_TRUE(Send(kSetPosition, 12));
  EXPECT_EQ(model_.BarRange(), 65535);
  EXPECT_EQ(model_.BarPosition(), 12);
  // Only 1 shows the button. The value 2 hides it, so this is not a test for non-zero.
  const std::vector<std::pair<int, bool>> cancelValues = {{1, true}, {0, false}, {1, true}, {2, false}};
  for (const auto& [value, shown] : cancelValues) {
    Send(kShowCancel, value);
    EXPECT_EQ(model_.CancelVisible(), shown) << value;
  }
  // One range, one position and four cancel messages make six restarts.
  EXPECT_EQ(model_.WatchdogGeneration(), 6);
}

TEST_F(WindowModelTest, OtherSessionsAndUnknownCodes) {
  Send(kSetRange, 10);
  const int generation = model_.WatchdogGeneration();
  // Another session: nothing changes, the watchdog is not restarted.
  EXPECT_FALSE(Send(kSetRange, 50, 4 << 16));
  EXPECT_FALSE(Send(kClose, 0, 4 << 16));
  EXPECT_EQ(model_.WatchdogGeneration(), generation);
  EXPECT_EQ(model_.BarRange(), 10);
  EXPECT_EQ(model_.Ended(), FentrowWindowModel::End::Running);
  // Code 7: the watchdog restarts and nothing else happens.
  EXPECT_TRUE(Send(7, 3));
  EXPECT_EQ(model_.WatchdogGeneration(), generation + 1);
  EXPECT_EQ(model_.BarRange(), 10);
  EXPECT_EQ(model_.BarPosition(), 0);
}

// A message's session is its upper 16 bits, which is always a multiple of 65536. The default 1234
// is not, so no parameter can match it, not even one whose low bits are 1234.
TEST_F(WindowModelTest, DefaultSessionMatchesNoMessage) {
  FentrowWindowModel lonely(ParseCommandLine({}), file_);
  EXPECT_EQ(lonely.SessionId(), 1234);
  for (uint32_t param : {0u, 1234u, 0x10000u | 1234u}) EXPECT_FALSE(lonely.OnManageMessage(kSetRange, param));
}

TEST_F(WindowModelTest, ReloadTextReadsTheSessionsMessageSection) {
  SharedIni ini(file_);
  EXPECT_TRUE(Send(kReloadText, 0));
  EXPECT_EQ(model_.Text(), "first text");  // no TEXT yet: the initial text
  // The single byte E9 is not valid UTF-8 here and comes back as the pair C3 A9.
  ini.Write("MSG_196608", "TEXT", "Pezzo: \xE9l\xE9ment");  // 8-bit text
  Send(kReloadText, 0);
  EXPECT_EQ(model_.Text(), "Pezzo: \xC3\xA9l\xC3\xA9ment");
  // Text is cut to 99 characters, so 150 become 99.
  ini.Write("MSG_196608", "TEXT", std::string(150, 'x'));
  Send(kReloadText, 0);
  EXPECT_EQ(model_.Text(), std::string(99, 'x'));
  // 262144 is 4 << 16, so this section belongs to a different session and must not be read.
  ini.Write("MSG_262144", "TEXT", "another session");
  Send(kReloadText, 0);
  EXPECT_EQ(model_.Text(), std::string(99, 'x'));
}

// A tick shows the counter and then advances it, so the first tick shows 0 rather than 1. With a
// range of 100 there are 101 positions: tick 101 shows 100, and tick 102 starts again at 0.
TEST_F(WindowModelTest, AnimationCountsToTheRangeAndWraps) {
  Send(kAnimate, 0);
  ASSERT_TRUE(model_.Animating());
  EXPECT_EQ(model_.BarRange(), 100);
  std::vector<int> shown;
  for (int i = 0; i < 103; ++i) {
    model_.OnAnimationTick();
    shown.push_back(model_.BarPosition());
  }
  EXPECT_EQ(shown[0], 0);
  EXPECT_EQ(shown[100], 100);
  EXPECT_EQ(shown[101], 0);
  EXPECT_EQ(shown[102], 1);
  // A new range changes where it wraps; the animation goes on.
  Send(kSetRange, 10);
  // Setting the position also moves the animation's counter. The next tick shows 9 itself, then
  // 10, the new range, then 0.
  Send(kSetPosition, 9);
  std::vector<int> next;
  for (int i = 0; i < 3; ++i) {
    model_.OnAnimationTick();
    next.push_back(model_.BarPosition());
  }
  EXPECT_EQ(next, (std::vector<int>{9, 10, 0}));
  EXPECT_TRUE(model_.Animating());
}

TEST_F(WindowModelTest, OnlyTheUsersCancelWritesPressed) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to plain function pointers, so the fixture is passed in as
    // an argument.
    void (*end)(WindowModelTest&);
    FentrowWindowModel::End ended;
    int pressed;
  };
  const Case cases[] = {
      {"cancel", [](WindowModelTest& t) { t.model_.OnCancel(); }, FentrowWindowModel::End::Cancelled, 1},
      {"close", [](WindowModelTest& t) { t.Send(kClose, 0); }, FentrowWindowModel::End::Closed, 0},
      {"watchdog", [](WindowModelTest& t) { t.model_.OnWatchdog(); }, FentrowWindowModel::End::Watchdog, 0},
  };
  for (const Case& c : cases) {
    // An ended model accepts nothing more, so each case needs a fresh one. Starting it also puts
    // PRESSED back to 0; otherwise the 1 from the cancel case would still be there for the next
    // two.
    model_ = FentrowWindowModel(ParseCommandLine(BuildArguments(kSession, "t", "x")), file_);
    model_.Start();
    // The animation runs first, so that the check below shows that ending the window stops it.
    Send(kAnimate, 0);
    c.end(*this);
    EXPECT_EQ(model_.Ended(), c.ended) << c.name;
    EXPECT_FALSE(model_.Animating()) << c.name;
    EXPECT_EQ(Pressed(), c.pressed) << c.name;
    // An ended window obeys nothing more.
    EXPECT_FALSE(Send(kSetRange, 5)) << c.name;
  }
}

}  // namespace
}  // namespace fentrow
