#pragma once
// The configuration repair dialog: shows what ValnithChecks finds and passes the user's choices
// back to it.
#include <QDialog>

#include "tools/valnith/valnith_checks.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace valnith {

class CValnithDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CValnithDlg(ValnithChecks& checks, QWidget* parent = nullptr);

  QTreeWidget* MachineList() const { return machines_; }
  QTreeWidget* ConfigurationList() const { return configurations_; }
  QListWidget* FileList() const { return files_; }
  QPushButton* RunButton() const { return run_; }
  QPushButton* OpenButton() const { return open_; }
  QPushButton* TestButton() const { return test_; }
  QPushButton* ExitButton() const { return exit_; }
  // The picture shown for each check: 1 passed, -1 failed, 0 none.
  int Picture(int check) const;

 private slots:
  void OnTestSystemAgain();
  void OnOpenConfigurator();
  void OnRunTornix();

 private:
  void ShowResults();
  void ShowVerdicts();
  void Choose(int row);

  ValnithChecks& checks_;
  QTreeWidget* machines_;
  QTreeWidget* configurations_;
  QListWidget* files_;
  QPlainTextEdit* notice_;
  QPushButton* run_;
  QPushButton* open_;
  QPushButton* test_;
  QPushButton* exit_;
  QLabel* passed_[3];
  QLabel* failed_[3];
  bool filling_ = false;
  int chosenRow_ = -1;  // the row the user chose last since the list was filled
};

}  // namespace valnith
