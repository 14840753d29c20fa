#include "app/instance_channel.h"

#include <unistd.h>

#include <vector>

#include <QLocalServer>
#include <QLocalSocket>

#include "platform/named_lock.h"
#include "platform/paths.h"

InstanceChannel::InstanceChannel(const std::string& name)
    : lock_(std::make_unique<platform::NamedLock>(name)) {
  socket_ = (platform::RuntimeFolder() / (name + "-" + std::to_string(::getuid()) + ".socket")).string();
}

InstanceChannel::~InstanceChannel() {
  if (server_) server_->close();
}

bool InstanceChannel::SecondInstance() const { return lock_->AlreadyExisted(); }

bool InstanceChannel::HandOver(const std::string& file, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(socket_));
  if (!socket.waitForConnected(timeoutMs)) return false;
  QByteArray line = QByteArray::fromStdString(file);
  line.append('\n');
  socket.write(line);
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  // The first instance answers "OK" once it has the file.
  if (!socket.waitForReadyRead(timeoutMs)) return false;
  return socket.readLine().trimmed() == "OK";
}

bool InstanceChannel::Listen(std::function<void(const std::string&)> received) {
  if (!lock_->Held()) return false;
  received_ = std::move(received);
  // Holding the lock, any socket file left behind belongs to a dead instance.
  QLocalServer::removeServer(QString::fromStdString(socket_));
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(QString::fromStdString(socket_))) return false;
  connect(server_.get(), &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* client = server_->nextPendingConnection()) {
      connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
      connect(client, &QLocalSocket::readyRead, this, [this, client] {
        // Every whole line that came, one file each; the files are opened once the client is
        // done with (opening may run a dialog, during which the client can go).
        std::vector<std::string> files;
        while (client->canReadLine()) {
          const QByteArray line = client->readLine();
          if (line.size() > kMaxHandOverLine) {
            client->abort();
            break;
          }
          client->write("OK\n");
          files.push_back(line.trimmed().toStdString());
        }
        client->flush();
        // A path is far shorter: a client that sends on without a line end is dropped before
        // it fills the memory.
        if (client->bytesAvailable() > kMaxHandOverLine) client->abort();
        for (const std::string& file : files)
          if (received_) received_(file);
      });
    }
  });
  return true;
}
