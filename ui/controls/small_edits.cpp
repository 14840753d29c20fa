/*
 * Gives small labels and edits their behaviour: digits-only input, an edit that closes itself, and
 * text that acts on a click. Both clickable labels open their target through one shared function,
 * which SetOpener can redirect for all of them at once, and recolour themselves only after it
 * reports success. The in-place edit ends through one closing routine that key presses and focus
 * loss can both reach; the first call decides whether the text is handed over.
 */
#include "ui/controls/small_edits.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QUrl>

#include "platform/ui_service.h"

namespace ui {

namespace {

// A function-local static is built on first use, so SetOpener works at any moment. An empty
// function means the desktop opens the target.
std::function<bool(const QString&)>& Opener() {
  static std::function<bool(const QString&)> opener;
  return opener;
}

bool Open(const QString& target) {
  if (Opener()) return Opener()(target);
  // fromUserInput also accepts a plain file path or a web address without its scheme.
  const QUrl url = QUrl::fromUserInput(target);
  return QDesktopServices::openUrl(url);
}

void Paint(QLabel& label, const QColor& colour) {
  QPalette p = label.palette();
  p.setColor(QPalette::WindowText, colour);
  label.setPalette(p);
}

}  // namespace

CNumericEdit::CNumericEdit(QWidget* parent) : QLineEdit(parent) {
  // The pattern matches the empty string too, so the field can be cleared and readers must expect
  // empty text.
  setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this));
}

CSmartEdit::CSmartEdit(QWidget* parent, std::function<void(const QString&)> commit)
    : QLineEdit(parent), commit_(std::move(commit)) {
  setMaxLength(10);
}

void CSmartEdit::Close(bool keep) {
  // Hiding a focused edit, or a commit that moves the focus, raises focusOutEvent and comes back
  // here. The flag is set before both, so the text is committed once.
  if (closing_) return;
  closing_ = true;
  if (keep && commit_) commit_(text());
  hide();
  // Deletion waits for the event loop, because the edit's own event handler is still running.
  deleteLater();
}

void CSmartEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return Close(true);
  if (event->key() == Qt::Key_Escape) {
    cancelled_ = true;
    return Close(false);
  }
  QLineEdit::keyPressEvent(event);
}

void CSmartEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  Close(!cancelled_);
}

CStaticEx::CStaticEx(const QString& text, QWidget* parent)
    : QLabel(text, parent), textColor_(palette().color(QPalette::WindowText)) {}

void CStaticEx::SetOpener(std::function<bool(const QString&)> opener) { Opener() = std::move(opener); }

QColor CStaticEx::SetColor(const QColor& colour) {
  const QColor previous = textColor_;
  textColor_ = colour;
  ShowColours();
  return previous;
}

void CStaticEx::SetFontSize(int pixels) {
  QFont f = font();
  f.setPixelSize(pixels);
  f.setBold(false);
  setFont(f);
}

// Clearing filePath brings back the normal colour even after a visit.
void CStaticEx::ShowColours() { Paint(*this, !filePath.isEmpty() && visited_ ? visitedColor_ : textColor_); }

void CStaticEx::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  if (toggleWindow) toggleWindow->setVisible(!toggleWindow->isVisible());
  // exec blocks until the dialog is closed, so the file and the notification wait for it.
  if (dialogToRun) dialogToRun->exec();
  if (!filePath.isEmpty()) {
    if (Open(filePath)) {
      visited_ = true;
      ShowColours();
    } else {
      QApplication::beep();
      platform::Ui().MessageBox("Unable to open " + filePath.toStdString() + ".", "Tornix",
                                platform::MB_OK | platform::MB_ICONINFORMATION);
    }
  }
  // Runs for each left click, also when the file could not be opened.
  if (notify) notify();
}

CStaticLink::CStaticLink(const QString& text, QWidget* parent) : QLabel(text, parent) {
  QFont f = font();
  f.setUnderline(true);
  setFont(f);
  setCursor(Qt::PointingHandCursor);
  ShowColour();
}

void CStaticLink::ShowColour() { Paint(*this, color_); }

void CStaticLink::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  if (event->button() != Qt::LeftButton || Link().isEmpty()) return;
  if (Open(Link())) {
    color_ = QColor(128, 0, 128);
    ShowColour();
  } else {
    QApplication::beep();
  }
}

}  // namespace ui
