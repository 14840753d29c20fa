#pragma once
// The single-instance lock "TornixMutex" and the hand-over of a second start: the first instance
// listens on a local socket named after the lock; a second start sends it the file it was given
// (an empty line when none) and ends.
#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QLocalServer;

namespace platform {
class NamedLock;
}

class InstanceChannel : public QObject {
  Q_OBJECT
 public:
  // The longest hand-over line taken (a file path and its line end).
  static constexpr int kMaxHandOverLine = 64 * 1024;

  // Takes the lock named `name`.
  explicit InstanceChannel(const std::string& name);
  ~InstanceChannel() override;

  // True when another process holds the lock.
  bool SecondInstance() const;
  // Second instance: sends `file` to the first; true when it took it.
  bool HandOver(const std::string& file, int timeoutMs = 3000);
  // First instance: accepts hand-overs; each calls `received` with the file (possibly empty).
  bool Listen(std::function<void(const std::string&)> received);
  // The socket file of the channel.
  std::string SocketPath() const { return socket_; }

 private:
  std::unique_ptr<platform::NamedLock> lock_;
  std::unique_ptr<QLocalServer> server_;
  std::function<void(const std::string&)> received_;
  std::string socket_;
};
