#pragma once
// The progress window: a text, a bar, and on request a log list, a cancel button and an extra
// button whose presses the caller polls.
#include <QDialog>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace ui {

class ProgressWindow : public QDialog {
  Q_OBJECT
 public:
  // `flags`: 2 log list, 4 cancel button, 8 extra button (with `extraText`).
  ProgressWindow(QWidget* parent, const QString& title, int range, int flags, const QString& extraText);

  // Moves the bar; a non-empty text goes into the log list (when shown) or the status line.
  void Step(int position, const QString& text);
  bool Cancelled() const { return cancelled_; }
  bool TakeExtraPressed();

  QProgressBar* Bar() const { return bar_; }
  QListWidget* Log() const { return log_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* ExtraButton() const { return extra_; }
  QLabel* Status() const { return status_; }

 private:
  QLabel* status_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QListWidget* log_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* extra_ = nullptr;
  bool cancelled_ = false;
  int extraPresses_ = 0;
};

}  // namespace ui
