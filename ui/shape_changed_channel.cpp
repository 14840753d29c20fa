/*
 * Listens on a per-user local socket and turns the lines that clients send into shape-changed
 * notices for the current document. The constructor claims the socket name, taking over a dead
 * socket file if needed, and its connection handler gives each client a reader that answers per
 * line and then passes the names on. Connections and lines are handled in Qt signals, so nothing
 * arrives unless the owner's thread runs an event loop.
 */
#include "ui/shape_changed_channel.h"

#include <unistd.h>

#include <filesystem>

#include <QLocalServer>
#include <QLocalSocket>

#include "document/doc_machining_commands.h"
#include "platform/paths.h"

namespace ui {

std::string ShapeChangedChannel::DefaultSocketPath() {
  return (platform::RuntimeFolder() / ("TELL_TORNIX_SHAPE_IS_CHANGED-" + std::to_string(::getuid()) + ".socket"))
      .string();
}

ShapeChangedChannel::ShapeChangedChannel(std::function<CCAMDoc*()> document, QObject* parent)
    : QObject(parent), document_(std::move(document)), socket_(DefaultSocketPath()) {
  // The error_code form keeps a folder that cannot be made from throwing.
  std::error_code ec;
  std::filesystem::create_directories(platform::RuntimeFolder(), ec);
  const QString name = QString::fromStdString(socket_);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  listening_ = server_->listen(name);
  if (!listening_ && server_->serverError() == QAbstractSocket::AddressInUseError) {
    // A socket file nobody answers on was left by a program that ended: it is taken over; a live
    // one keeps its notices.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (!probe.waitForConnected(200)) {
      QLocalServer::removeServer(name);
      listening_ = server_->listen(name);
    }
  }
  if (!listening_) return;
  connect(server_.get(), &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* client = server_->nextPendingConnection()) {
      connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
      connect(client, &QLocalSocket::readyRead, this, [this, client] {
        std::vector<std::string> shapes;
        while (client->canReadLine()) {
          const QByteArray line = client->readLine();
          if (line.size() > kMaxLine) {
            client->abort();
            return;
          }
          client->write("OK\n");
          shapes.push_back(line.trimmed().toStdString());
        }
        client->flush();
        // A name is far shorter: a client that sends on without a line end is dropped.
        if (client->bytesAvailable() > kMaxLine) client->abort();
        // The names wait until the answers are flushed, so a client is not held up while the
        // shapes are handled. The document is asked for again per name, and a null one skips that
        // name.
        for (const std::string& shape : shapes)
          if (CCAMDoc* doc = document_ ? document_() : nullptr) document::OnShapeChanged(*doc, shape);
      });
    }
  });
}

ShapeChangedChannel::~ShapeChangedChannel() {
  if (server_) server_->close();
}

}  // namespace ui
