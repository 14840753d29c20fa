#pragma once
// The command bar's input boxes: a label, an edit box 60 pixels wide and, when asked, spin
// buttons. Every box of one command id shows the same text; Enter or leaving a changed box
// sends the command once, Escape puts back the text the box had when it was entered.
#include <QWidget>
#include <climits>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QToolButton;

namespace ui {

class CMyRibbonEdit : public QWidget {
  Q_OBJECT
 public:
  enum : int { kWidth = 60, kSpinStep = 5 };
  CMyRibbonEdit(int id, const QString& label, QWidget* parent = nullptr);

  int Id() const { return id_; }
  // Spin buttons with the range minimum..maximum and a step of 5.
  void EnableSpinButtons(int minimum, int maximum);
  bool HasSpinButtons() const { return hasSpin_; }
  int Minimum() const { return min_; }
  int Maximum() const { return max_; }
  int SpinStep() const { return step_; }
  // Shows `text` here and in every other box of the same id (no command is sent).
  void SetEditText(const QString& text);
  QString EditText() const { return text_; }
  // Shows `text` in this box alone (the document's text, which each box is given in turn).
  void ShowText(const QString& text);
  // 0 left, 1 centred, 2 right.
  void SetAlignment(int alignment);
  bool IsEditFocused() const { return focused_; }
  QLineEdit* Edit() const { return edit_; }
  QToolButton* SpinUp() const { return up_; }
  QToolButton* SpinDown() const { return down_; }
  // The boxes of an id (the bar sets this; without it a box has no peers).
  void SetPeers(std::function<std::vector<CMyRibbonEdit*>(int)> peers) { peers_ = std::move(peers); }
  // A spin click: the box's leading integer (0 when it has none) moved by `delta` steps within
  // the range becomes the text, and the command is sent.
  void Spin(int delta);

 signals:
  void commandRequested(int id);
  void focusChanged(int id, bool focused);
  // The step of the last spin click (+5 or -5).
  void spinned(int id, int delta);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Commit();
  int id_;
  QString text_, saved_;
  int min_ = INT_MAX, max_ = INT_MAX, step_ = 0;
  bool hasSpin_ = false, focused_ = false, linked_ = false;
  QLabel* label_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QToolButton *up_ = nullptr, *down_ = nullptr;
  std::function<std::vector<CMyRibbonEdit*>(int)> peers_;
};

}  // namespace ui
