// The hand-over of a second start to the running program, over its local socket.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <atomic>
#include <filesystem>
#include <thread>

#include "app/instance_channel.h"
#include "platform/named_lock.h"

namespace {

QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "app_channel_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

// Runs the first instance's events until `done` or five seconds.
template <class Done>
bool Serve(Done done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

TEST(InstanceChannel, AClientThatNeverEndsItsLineIsDroppedAndTheNextIsServed) {
  App();
  const std::string name = "TornixChannelTest-" + std::to_string(::getpid());
  InstanceChannel first(name);
  std::vector<std::string> received;
  ASSERT_TRUE(first.Listen([&](const std::string& file) { received.push_back(file); }));

  // Four times the longest line, with no line end: the program drops the client instead of
  // keeping all it sends.
  std::atomic<bool> dropped = false;
  std::thread flood([&] {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(first.SocketPath()));
    if (!socket.waitForConnected(3000)) return;
    const QByteArray chunk(InstanceChannel::kMaxHandOverLine, 'x');
    for (int i = 0; i < 4 && socket.state() == QLocalSocket::ConnectedState; ++i) {
      socket.write(chunk);
      socket.waitForBytesWritten(3000);
    }
    dropped = socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(5000);
  });
  Serve([&] { return dropped.load(); });
  flood.join();
  EXPECT_TRUE(dropped);
  EXPECT_TRUE(received.empty());

  std::atomic<bool> taken = false;
  std::thread second([&] { taken = first.HandOver("/home/user/piece.ldt"); });
  Serve([&] { return !received.empty() && taken.load(); });
  second.join();
  EXPECT_TRUE(taken);
  EXPECT_EQ(received, std::vector<std::string>{"/home/user/piece.ldt"});
  std::filesystem::remove(platform::NamedLock(name).File());  // the program leaves its lock file
}

}  // namespace
