// What a second start (or any process of the user) sends on the single-instance socket: the
// input as the stream of one client. The running program takes whole lines only, one file each,
// and never keeps more of a line than a path can be.
#include <stdlib.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>

#include "app/instance_channel.h"
#include "fuzz/outside/outside_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int argc = 1;
  static char name[] = "hand_over_fuzzer";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  static std::vector<std::string> received;
  static InstanceChannel channel = [] {
    // The lock and socket files go to the scratch folder, removed at exit.
    ::setenv("XDG_RUNTIME_DIR", outside_fuzz::Scratch().c_str(), 1);
    return InstanceChannel("TornixHandOverFuzz-" + std::to_string(::getpid()));
  }();
  static const bool listening = channel.Listen([](const std::string& file) { received.push_back(file); });
  if (!listening) std::abort();
  received.clear();
  {
    QLocalSocket client;
    client.connectToServer(QString::fromStdString(channel.SocketPath()));
    if (!client.waitForConnected(1000)) std::abort();
    client.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    client.flush();
    QElapsedTimer t;
    t.start();
    // Until the program has answered every line it could take, or dropped the client.
    const auto lines = std::count(data, data + size, '\n');
    while (t.elapsed() < 200 && static_cast<long>(received.size()) < lines &&
           client.state() == QLocalSocket::ConnectedState)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  QCoreApplication::processEvents();
  for (const std::string& file : received)
    if (file.size() > static_cast<size_t>(InstanceChannel::kMaxHandOverLine) || file.find('\n') != std::string::npos)
      std::abort();
  return 0;
}
