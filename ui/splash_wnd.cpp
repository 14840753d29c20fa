/*
 * Paints a start-up picture and keeps at most one live splash window, tracked by a file-level
 * pointer. ShowSplash() creates it, and the timer, an input event or CloseSplash() ends it through
 * Finish(). The closing callback runs once, from Finish() or else from the destructor.
 */
#include "ui/splash_wnd.h"

#include <QApplication>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <utility>

#include "core/app_log.h"

namespace ui {

namespace {

// Set by ShowSplash() and cleared by Finish() or the destructor, so it doesn't outlive the window
// it points to.
CSplashWnd* current = nullptr;

// The picture is drawn, not loaded: nothing to go missing.
QPixmap MakePicture() {
  QPixmap p(480, 260);
  QPainter g(&p);
  QLinearGradient grad(0, 0, 0, 260);
  grad.setColorAt(0, QColor(0, 51, 102));
  grad.setColorAt(1, QColor(10, 20, 30));
  g.fillRect(p.rect(), grad);
  g.setPen(Qt::white);
  QFont f = g.font();
  f.setPointSize(36);
  f.setBold(true);
  g.setFont(f);
  g.drawText(QRect(0, 60, 480, 80), Qt::AlignCenter, "Tornix");
  f.setPointSize(11);
  f.setBold(false);
  g.setFont(f);
  g.drawText(QRect(0, 150, 480, 30), Qt::AlignCenter, "CAM for profile machining centres");
  g.drawText(QRect(0, 210, 470, 30), Qt::AlignRight | Qt::AlignVCenter, "ver. " + QString::fromStdString(ProgramVersionText()));
  return p;
}

}  // namespace

CSplashWnd::CSplashWnd(std::function<void()> closed)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      closed_(std::move(closed)) {
  setObjectName("CSplashWnd");
  setAttribute(Qt::WA_DeleteOnClose);
  picture_ = new QPixmap(MakePicture());
  setFixedSize(picture_->size());
  if (QScreen* s = QGuiApplication::primaryScreen())
    move(s->geometry().center() - rect().center());
  // Filtering on the application catches input meant for other windows too, so a click anywhere in
  // the program closes the splash.
  qApp->installEventFilter(this);
  QTimer::singleShot(3000, this, [this] { Finish(); });
}

CSplashWnd::~CSplashWnd() {
  if (qApp) qApp->removeEventFilter(this);
  delete picture_;
  if (current == this) current = nullptr;
  DebugTraceIfReady("Closing Splash");
  if (closed_) closed_();
}

CSplashWnd* CSplashWnd::Current() { return current; }

void CSplashWnd::ShowSplash(std::function<void()> closed) {
  if (current || !qApp) {
    return;
  }
  current = new CSplashWnd(std::move(closed));
  current->show();
  // Paints at once, without waiting for the event loop, which may not be running yet during
  // start-up.
  current->repaint();
}

void CSplashWnd::CloseSplash() {
  if (current) current->Finish();
}

void CSplashWnd::RaiseAbove() {
  if (current) current->raise();
}

void CSplashWnd::Finish() {
  if (current == this) current = nullptr;
  // Emptying closed_ before the call keeps the destructor, or a nested Finish(), from running the
  // callback again.
  if (auto closed = std::exchange(closed_, {})) closed();
  close();  // deletes on close
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->inherits("QMainWindow")) w->update();
}

void CSplashWnd::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.drawPixmap(0, 0, *picture_);
}

bool CSplashWnd::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
      Finish();
      return true;  // the input that closes the splash goes no further
    default:
      return false;
  }
}

}  // namespace ui
