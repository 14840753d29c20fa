#pragma once
// Questions about one of several objects with an answer for all the others: yes, yes to all and
// no; or yes, no, no to all and cancel. Escape, or closing the window, answers cancel (2) in both.
#include <QDialog>
#include <string>

class QPushButton;

namespace ui {

enum : int { kAnswerYesToAll = 106, kAnswerNoToAll = 107 };

class CAnswerForAllBox : public QDialog {
  Q_OBJECT
 public:
  // `noToAll`: the box with no to all and cancel; else the one with yes to all.
  CAnswerForAllBox(const std::string& text, bool noToAll, QWidget* parent = nullptr);
  // The button of an answer (6, 7, 106, 107 or 2), null when the box has none.
  QPushButton* Button(int answer) const;

 public slots:
  // Escape and the window's close button: cancel.
  void reject() override { done(2); }
};

// Runs the box modally: 6 yes, 106 yes to all, 7 no; 2 when closed otherwise.
int ShowYtaMessageBox(const std::string& text, QWidget* parent);
// 6 yes, 7 no, 107 no to all, 2 cancel.
int ShowNtaMessageBox(const std::string& text, QWidget* parent);

}  // namespace ui
