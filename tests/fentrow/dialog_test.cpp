/*
 * Runs the progress dialog and its client in one process: a ManageChannel posts packed messages to
 * the session's socket, and WaitFor turns the Qt event loop until the widgets show the effect.
 * What the dialog leaves for its client is then read back from the ini file that both sides share.
 * Each test gets an ini file of its own, named after the test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <functional>

#include "tests/fentrow/test_env.h"
#include "tools/fentrow/fentrow_dlg.h"
#include "tools/fentrow/manage_channel.h"

namespace fentrow {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "tornix_fentrow_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);  // lives until the process ends
  return *app;
}

// Sockets and timers advance only while events are processed, so this pumps the loop instead of
// sleeping. The condition is tested first, so one that already holds returns true without handling
// an event.
bool WaitFor(const std::function<bool()>& done, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

class DialogTest : public ::testing::Test {
 protected:
  // 9 << 16 is 589824, the number in the ABORT_ and MSG_ section names below. The low 16 bits stay
  // zero because PackParam puts the value there.
  static constexpr int32_t kSession = 9 << 16;
  DialogTest()
      : file_(fentrow_test::Root() / "dialog" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name() / "Fentrow"),
        model_(ParseCommandLine(BuildArguments(kSession, "Tornix Compiler", "first")), file_) {
    // Qt needs the application object before the first widget, and the test bodies create their
    // dialogs after this.
    App();
  }
  std::filesystem::path file_;
  FentrowWindowModel model_;
};

TEST_F(DialogTest, MessagesOnTheSocketDriveTheWidgets) {
  CFentrowDlg dialog(model_);
  ASSERT_TRUE(dialog.Listen());
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Tornix Compiler");
  EXPECT_EQ(dialog.TextLabel()->text(), "first");
  EXPECT_TRUE(dialog.CancelButton()->isHidden());
  EXPECT_TRUE(dialog.Watchdog().isActive());

  // Another window's socket name cannot be taken over while this one listens.
  FentrowWindowModel twin(ParseCommandLine(BuildArguments(kSession, "t", "x")), file_);
  CFentrowDlg second(twin);
  EXPECT_FALSE(second.Listen());

  ManageChannel channel(ChannelPath(kSession));
  ASSERT_TRUE(channel.Connect()) << channel.LastError();
  // The reload message carries no text, so the text must be in the file before the message is
  // posted.
  SharedIni(file_).Write("MSG_589824", "TEXT", "Pezzo: bar 7");
  ASSERT_TRUE(channel.Post(kSetRange, PackParam(kSession, 40)));
  ASSERT_TRUE(channel.Post(kShowCancel, PackParam(kSession, 1)));
  ASSERT_TRUE(channel.Post(kSetPosition, PackParam(kSession, 7)));
  ASSERT_TRUE(channel.Post(kSetPosition, PackParam(10 << 16, 30)));  // another session
  ASSERT_TRUE(channel.Post(kReloadText, PackParam(kSession, 0)));
  // The reload was posted last on the same channel, so once its text shows, the earlier messages
  // have been handled too. A bar value of 7 then also proves that the other session's 30 was
  // ignored.
  ASSERT_TRUE(WaitFor([&] { return dialog.TextLabel()->text() == "Pezzo: bar 7"; }));
  EXPECT_EQ(dialog.Bar()->maximum(), 40);
  EXPECT_EQ(dialog.Bar()->value(), 7);
  EXPECT_FALSE(dialog.CancelButton()->isHidden());

  dialog.CancelButton()->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(SharedIni(file_).ReadInt("ABORT_589824", "PRESSED", -1), 1);
}

TEST_F(DialogTest, CloseCommandAndWatchdogEndWithoutPressed) {
  {
    CFentrowDlg dialog(model_);
    ASSERT_TRUE(dialog.Listen());
    dialog.show();
    ManageChannel channel(ChannelPath(kSession));
    ASSERT_TRUE(channel.Post(kAnimate, PackParam(kSession, 0)));
    ASSERT_TRUE(WaitFor([&] { return dialog.Animation().isActive(); }));
    ASSERT_TRUE(channel.Post(kClose, PackParam(kSession, 0)));
    ASSERT_TRUE(WaitFor([&] { return !dialog.isVisible(); }));
    EXPECT_FALSE(dialog.Animation().isActive());
    EXPECT_EQ(SharedIni(file_).ReadInt("ABORT_589824", "PRESSED", -1), 0);
  }
  FentrowWindowModel model(ParseCommandLine(BuildArguments(kSession, "t", "x")), file_);
  CFentrowDlg dialog(model);
  dialog.show();
  // Restarts the timer with 50 ms so that it fires well within WaitFor's 3000 ms.
  dialog.Watchdog().start(50);
  ASSERT_TRUE(WaitFor([&] { return !dialog.isVisible(); }));
  EXPECT_EQ(model.Ended(), FentrowWindowModel::End::Watchdog);
  EXPECT_EQ(SharedIni(file_).ReadInt("ABORT_589824", "PRESSED", -1), 0);
}

TEST_F(DialogTest, EscapeCancelsLikeTheButton) {
  CFentrowDlg dialog(model_);
  dialog.show();
  // QDialog calls reject() for the Escape key, so no key event is needed.
  dialog.reject();
  EXPECT_EQ(model_.Ended(), FentrowWindowModel::End::Cancelled);
  EXPECT_EQ(SharedIni(file_).ReadInt("ABORT_589824", "PRESSED", -1), 1);
}

}  // namespace
}  // namespace fentrow
