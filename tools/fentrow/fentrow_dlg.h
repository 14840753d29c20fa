#pragma once
// The progress window: a bar, one line of text and a Cancel button, driven by the messages of
// its session that arrive on the session's local socket.
#include <QDialog>
#include <QTimer>

#include "tools/fentrow/fentrow_window_model.h"

class QLabel;
class QLocalServer;
class QLocalSocket;
class QProgressBar;
class QPushButton;

namespace fentrow {

class CFentrowDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CFentrowDlg(FentrowWindowModel& model, QWidget* parent = nullptr);
  ~CFentrowDlg() override;

  // Listens on the session's socket. False when another live window holds it.
  bool Listen();
  QString ChannelName() const;

  QProgressBar* Bar() const { return bar_; }
  QLabel* TextLabel() const { return text_; }
  QPushButton* CancelButton() const { return cancel_; }
  QTimer& Watchdog() { return watchdog_; }
  QTimer& Animation() { return animation_; }

  // Handles one message as if it had arrived on the socket.
  void HandleMessage(uint32_t command, uint32_t param);

 public slots:
  void reject() override;  // Cancel button, close box, Escape

 private slots:
  void OnNewConnection();
  void OnWatchdog();
  void OnAnimationTick();

 private:
  void ReadFrames(QLocalSocket* socket);
  void Sync();

  FentrowWindowModel& model_;
  QProgressBar* bar_;
  QLabel* text_;
  QPushButton* cancel_;
  QTimer watchdog_;
  QTimer animation_;
  QLocalServer* server_ = nullptr;
  int watchdogGeneration_ = 0;
};

}  // namespace fentrow
