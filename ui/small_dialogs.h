#pragma once
// Small dialogs of the shell: the password prompt and the help page window.
#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace ui {

// Asks for a code and closes with Accepted only when the typed text equals the expected code
// (exactly, case-sensitive). A wrong code empties the field and shows a warning; the caller owns
// the code and what it guards.
class CAskPasswordDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CAskPasswordDlg(std::string expected, std::string firstLine = {}, std::string secondLine = {},
                           std::string cancelText = {}, QWidget* parent = nullptr);
  QLineEdit* Entry() const { return entry_; }
  QLabel* FirstLine() const { return first_; }
  QLabel* SecondLine() const { return second_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  // The comparison OK makes.
  static bool Matches(const std::string& entered, const std::string& expected);

 public slots:
  void accept() override;

 private:
  std::string expected_;
  QLineEdit* entry_ = nullptr;
  QLabel* first_ = nullptr;
  QLabel* second_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// One page of the program's help beside the window that asked for it: its right edge touches
// the left edge of the parent's client area, its top level with that area's top.
class CHelpDialog : public QDialog {
  Q_OBJECT
 public:
  CHelpDialog(QWidget* parent, std::string page);
  // The page file: "<program folder>/Help/<page>", empty when it is missing.
  static std::string PageFile(const std::string& page);
  QTextBrowser* Browser() const { return browser_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::string page_;
  QTextBrowser* browser_ = nullptr;
};

}  // namespace ui
