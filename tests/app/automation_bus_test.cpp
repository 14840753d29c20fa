// The running program offers the document's automation on the session bus (the test runs in a
// session bus of its own).
#include <gmock/gmock.h>
#include <signal.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include "core/runtime_data.h"
#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

using ::testing::Contains;

constexpr const char* kService = "Tornix.Document";

// interface() is null without a bus connection, so both tests assert isConnected() first.
bool ServiceUp() {
  return QDBusConnection::sessionBus().interface()->isServiceRegistered(kService).value();
}

// Waits until the service is on the bus (or gone); false on timeout.
bool WaitForService(bool up, int timeoutMs) {
  QElapsedTimer t;
  t.start();
  // The state is looked at before the clock, so a service already as wanted gives true even with a
  // timeout of 0.
  while (ServiceUp() != up) {
    if (t.elapsed() > timeoutMs) return false;
    QThread::msleep(50);
  }
  return true;
}

class AutomationBusTest : public AppFixture {};

TEST_F(AutomationBusTest, RegisteredAfterTheMainWindowAndGoneAtShutDown) {
  ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "no session bus";
  auto app = Make();
  ASSERT_TRUE(app->InitInstance({(prog_ / "Ldt" / "SASH.ldt").string()}));
  EXPECT_TRUE(app->AutomationRegistered());
  EXPECT_THAT(app->Steps(), Contains("automation service Tornix.Document registered"));
  EXPECT_TRUE(ServiceUp());
  app->ExitInstance();
  EXPECT_FALSE(app->AutomationRegistered());
  // Asked once, without WaitForService: the name must be free by the time ExitInstance returns.
  EXPECT_FALSE(ServiceUp());
}

TEST_F(AutomationBusTest, TheRunningProgramAnswersTornixPresent) {
  ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "no session bus";
  QProcess program;
  // Copied after SetUp set the folder variables, so the child process works on this test's root.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start("xvfb-run", {"-a", "-s", "-screen 0 1280x1024x24", QString::fromStdString((prog_ / "Tornix").string()),
                             QString::fromStdString((prog_ / "Ldt" / "SASH.ldt").string())});
  ASSERT_TRUE(program.waitForStarted(10000));
  // Kept instead of asserted here, so that the program is still stopped below when the service
  // never came up.
  const bool up = WaitForService(true, 60000);
  // The bus gives the process that owns the service; program.processId() would be that of
  // xvfb-run.
  const uint pid = up ? QDBusConnection::sessionBus().interface()->servicePid(kService).value() : 0;
  if (up) {
    QDBusInterface document(kService, "/Document", "Tornix.Document", QDBusConnection::sessionBus());
    // A reply of another type than short counts as invalid, so the D-Bus signature is checked as
    // well.
    QDBusReply<short> present = document.call("TornixPresent");
    ASSERT_TRUE(present.isValid()) << present.error().message().toStdString();
    EXPECT_EQ(present.value(), 170);
  }
  // Without the test a pid of 0 would send the signal to the test's own process group.
  if (pid) ::kill(static_cast<pid_t>(pid), SIGTERM);
  EXPECT_TRUE(WaitForService(false, 20000));
  if (!program.waitForFinished(20000)) program.kill();
  // Asserted only after the program has ended, so the message holds its whole output, error
  // channel included.
  ASSERT_TRUE(up) << program.readAll().toStdString();
  EXPECT_THAT(Log(), ::testing::HasSubstr("Start-up: automation service Tornix.Document registered"));
}

}  // namespace
}  // namespace app_test
