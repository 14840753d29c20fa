#pragma once
// The identifiers of the fitting brands in the design database: each row a brand and its code;
// a new code typed for the row clicked is kept as a pending change, and OK writes the changes
// through the data-access library in the order of the rows. Cancel writes nothing.
#include <QDialog>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace ui {

class CCodiciMarcaAccessoriDlg : public QDialog {
  Q_OBJECT
 public:
  enum Control : int { kList = 1456, kNewCode = 1457, kInsert = 1461, kOk = 1455 };
  enum Change : int { kNone = 0, kInsertCode = 1, kUpdateCode = 2, kDeleteCode = 3 };
  explicit CCodiciMarcaAccessoriDlg(QWidget* parent = nullptr);

  QTreeWidget* List() const { return list_; }
  QLineEdit* NewCode() const { return code_; }
  QPushButton* Button(int control) const;
  // The pending change of a row.
  int PendingChange(int row) const;
  // "IDS_INSERISCI": the new code for the row clicked last; false (after telling why) when refused.
  bool InsertCode();

 public slots:
  void accept() override;

 private:
  struct Row {
    std::string brand, stored, shown;  // the code in the database and the one shown
    int change = kNone;
  };
  void Show(int row);
  QTreeWidget* list_;
  QLineEdit* code_;
  QPushButton *insert_, *ok_;
  std::vector<Row> rows_;
  int clicked_ = -1;
};

}  // namespace ui
