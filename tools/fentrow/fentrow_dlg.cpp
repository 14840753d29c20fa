/*
 * Shows the state of a FentrowWindowModel in Qt widgets and feeds the model with socket frames,
 * timer events and cancel requests. A frame goes from ReadFrames through HandleMessage to the
 * model; if the model accepts it, Sync copies the new state into the widgets and timers. Cancel
 * and watchdog also end in Sync, which closes the dialog once the model has left Running. The
 * model is held by reference, so it must outlive the dialog.
 */
#include "tools/fentrow/fentrow_dlg.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "tools/fentrow/manage_channel.h"

namespace fentrow {

namespace {

// Dialog units of the 8-point shell font in pixels.
int DluX(int x) { return x * 3 / 2; }
// Integer division cuts the fraction: DluY(15) is 195 / 8 = 24 pixels, DluX(249) is 747 / 2 = 373.
int DluY(int y) { return y * 13 / 8; }

QIcon MakeIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 2));
  p.setBrush(QColor(250, 250, 250));
  p.drawRoundedRect(2, 10, 28, 12, 3, 3);
  p.fillRect(4, 12, 16, 8, QColor(30, 160, 60));
  return QIcon(pixmap);
}

// The kernel supplies the peer's user id, so the client cannot choose it. A failed query counts as
// a foreign peer.
bool PeerIsThisUser(QLocalSocket* socket) {
  ucred cred{};
  socklen_t len = sizeof(cred);
  return ::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 &&
         cred.uid == ::geteuid();
}

}  // namespace

CFentrowDlg::CFentrowDlg(FentrowWindowModel& model, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      model_(model) {
  setObjectName("Fentrow");
  setWindowIcon(MakeIcon());
  bar_ = new QProgressBar(this);
  bar_->setTextVisible(false);
  bar_->setMinimumHeight(DluY(15));
  text_ = new QLabel(QStringLiteral("Statico"), this);
  text_->setAlignment(Qt::AlignCenter);
  cancel_ = new QPushButton(QStringLiteral("Annulla"), this);
  cancel_->setFixedSize(DluX(50), DluY(14));
  cancel_->setAutoDefault(false);
  cancel_->hide();
  connect(cancel_, &QPushButton::clicked, this, &CFentrowDlg::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(DluX(7), DluY(9), DluX(7), DluY(5));
  layout->addWidget(bar_);
  layout->addWidget(text_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel_);
  buttons->addStretch();
  layout->addLayout(buttons);
  resize(DluX(249), DluY(60));

  watchdog_.setSingleShot(true);
  watchdog_.setInterval(kWatchdogPeriodMs);
  connect(&watchdog_, &QTimer::timeout, this, &CFentrowDlg::OnWatchdog);
  animation_.setInterval(kAnimationPeriodMs);
  connect(&animation_, &QTimer::timeout, this, &CFentrowDlg::OnAnimationTick);

  // Dialog start.
  setWindowTitle(QString::fromStdString(model_.Title()));
  watchdog_.start();
  model_.Start();
  // Taking over the model's count here keeps the following Sync from seeing a change and
  // restarting the timer just started.
  watchdogGeneration_ = model_.WatchdogGeneration();
  Sync();
}

// Closing the server also removes its socket file. server_ is still null when Listen was not
// called or found a live window.
CFentrowDlg::~CFentrowDlg() {
  if (server_) server_->close();
}

QString CFentrowDlg::ChannelName() const {
  return QString::fromStdString(ChannelPath(model_.SessionId()).string());
}

bool CFentrowDlg::Listen() {
  const QString name = ChannelName();
  // A socket file left by a window that died is removed; a live one belongs to another window.
  if (ChannelIsLive(ChannelPath(model_.SessionId()))) return false;
  // Must stay behind the liveness check: removing the file of a live window would cut that window
  // off from new clients.
  QLocalServer::removeServer(name);
  server_ = new QLocalServer(this);
  // Takes effect only when set before listen().
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &CFentrowDlg::OnNewConnection);
  if (!server_->listen(name)) {
    std::fprintf(stderr, "Fentrow: cannot listen on %s: %s\n", name.toLocal8Bit().constData(),
                 server_->errorString().toLocal8Bit().constData());
    return false;
  }
  return true;
}

void CFentrowDlg::OnNewConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    if (!PeerIsThisUser(socket)) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadFrames(socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Bytes may have arrived before readyRead was connected, and no further signal would announce
    // them.
    ReadFrames(socket);
  }
}

void CFentrowDlg::ReadFrames(QLocalSocket* socket) {
  // Works on whole frames: of 12 waiting bytes, 8 are read and 4 stay buffered until the next
  // readyRead. Frames behind one that ends the model are left unread.
  while (socket->bytesAvailable() >= qint64(kFrameSize) && model_.Ended() == FentrowWindowModel::End::Running) {
    unsigned char frame[kFrameSize];
    if (socket->read(reinterpret_cast<char*>(frame), kFrameSize) != qint64(kFrameSize)) break;
    const Frame f = DecodeFrame(frame);
    HandleMessage(f.command, f.param);
  }
}

void CFentrowDlg::HandleMessage(uint32_t command, uint32_t param) {
  if (!model_.OnManageMessage(command, param)) return;
  Sync();
}

// Replaces the base behaviour: the model records the cancel first, then Sync ends the dialog
// through done().
void CFentrowDlg::reject() {
  model_.OnCancel();
  Sync();
}

void CFentrowDlg::OnWatchdog() {
  model_.OnWatchdog();
  Sync();
}

// Skips Sync because a tick changes nothing but the position.
void CFentrowDlg::OnAnimationTick() {
  model_.OnAnimationTick();
  bar_->setValue(std::clamp(model_.BarPosition(), 0, bar_->maximum()));
  bar_->repaint();
}

// Brings the widgets and the timers in line with the model.
void CFentrowDlg::Sync() {
  // The count moves with each accepted message, even one that changes no widget, and start() on a
  // running timer begins the full period again.
  if (model_.WatchdogGeneration() != watchdogGeneration_) {
    watchdogGeneration_ = model_.WatchdogGeneration();
    watchdog_.start();
  }
  // A range of 0..0 would turn the bar into a busy indicator.
  bar_->setRange(0, std::max(model_.BarRange(), 1));
  // Needs the new range first, since the limit is the bar's maximum: position 250 with range 100
  // shows as 100.
  bar_->setValue(std::clamp(model_.BarPosition(), 0, bar_->maximum()));
  text_->setText(QString::fromStdString(model_.Text()));
  cancel_->setHidden(!model_.CancelVisible());
  // Starting an active timer would reset its interval, so messages arriving faster than the ticks
  // could hold the animation still.
  if (model_.Animating() && !animation_.isActive()) animation_.start();
  if (!model_.Animating()) animation_.stop();
  if (model_.Ended() != FentrowWindowModel::End::Running) {
    watchdog_.stop();
    animation_.stop();
    done(QDialog::Rejected);
  }
}

}  // namespace fentrow
