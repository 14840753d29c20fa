#pragma once
// The notice another program gives when it changed a shape file: a local socket named after the
// registered message "TELL_TORNIX_SHAPE_IS_CHANGED" in the user's runtime folder. Each line a
// client sends is the changed shape's path or name (8-bit text); the current piece's shape
// machinings of that file are read again.
#include <QObject>
#include <functional>
#include <memory>
#include <string>

class CCAMDoc;
class QLocalServer;

namespace ui {

class ShapeChangedChannel : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxLine = 64 * 1024;
  // `document`: the frame's document, null when it has none.
  ShapeChangedChannel(std::function<CCAMDoc*()> document, QObject* parent = nullptr);
  ~ShapeChangedChannel() override;
  // The socket file; empty when another running program already listens there.
  std::string SocketPath() const { return listening_ ? socket_ : std::string(); }
  static std::string DefaultSocketPath();

 private:
  std::function<CCAMDoc*()> document_;
  std::unique_ptr<QLocalServer> server_;
  std::string socket_;
  bool listening_ = false;
};

}  // namespace ui
