/*
 * Shows the progress of a job while the caller drives it: Step moves the bar, and the buttons are
 * read by polling. A click neither closes the window nor calls the job; it sets cancelled_ or
 * raises extraPresses_, which Cancelled and TakeExtraPressed report. The flags decide which
 * widgets exist, so log_, cancel_ and extra_ stay null without their bit.
 */
#include "ui/progress_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/messages.h"
#include "ui/qt_ui_service.h"

namespace ui {

ProgressWindow::ProgressWindow(QWidget* parent, const QString& title, int range, int flags,
                               const QString& extraText)
    : QDialog(parent) {
  setWindowTitle(title.isEmpty() ? QStringLiteral("Tornix") : title);
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  status_ = new QLabel(title, this);
  layout->addWidget(status_);
  bar_ = new QProgressBar(this);
  // A range of 0 or less becomes 0..0, which Qt draws as a busy bar.
  bar_->setRange(0, range > 0 ? range : 0);
  bar_->setValue(0);
  layout->addWidget(bar_);
  if (flags & 2) {
    log_ = new QListWidget(this);
    log_->setMinimumHeight(160);
    layout->addWidget(log_);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  if (flags & 8) {
    extra_ = new QPushButton(extraText.isEmpty() ? QStringLiteral("...") : extraText, this);
    connect(extra_, &QPushButton::clicked, this, [this] { ++extraPresses_; });
    buttons->addWidget(extra_);
  }
  if (flags & 4) {
    cancel_ = new QPushButton(ToQt(GetMessageText("IDS_ANNULLA") == "IDS_ANNULLA"
                                       ? std::string("Cancel")
                                       : GetMessageText("IDS_ANNULLA")),
                              this);
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    buttons->addWidget(cancel_);
  }
  layout->addLayout(buttons);
  resize(420, log_ ? 320 : 110);
}

void ProgressWindow::Step(int position, const QString& text) {
  // QProgressBar ignores a value above its maximum, so 12 in a range of 10 is cut to 10 instead of
  // leaving the bar where it was.
  if (position > bar_->maximum() && bar_->maximum() > 0) position = bar_->maximum();
  bar_->setValue(position);
  if (text.isEmpty()) return;
  if (log_) {
    log_->addItem(text);
    log_->scrollToBottom();
  } else {
    status_->setText(text);
  }
}

// Uses up one press per call, so three clicks between two polls give true three times.
bool ProgressWindow::TakeExtraPressed() {
  if (extraPresses_ == 0) return false;
  --extraPresses_;
  return true;
}

}  // namespace ui
