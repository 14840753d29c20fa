#pragma once
// What may be written in a parameter formula: the piece's keywords, the solver's functions and
// the foot and inch notations, in a read-only list.
#include <QDialog>

#include <string>
#include <vector>

class QPushButton;
class QTableWidget;

namespace ui {

struct ParamFunctionRow {
  std::string id, written, description;
};
// The 24 rows of the list, in order.
std::vector<ParamFunctionRow> ParamFunctionRows();

class CCAMParamFunctionListDlg : public QDialog {
  Q_OBJECT
 public:
  // `iniPath`: the program INI (SHOW_HIDED_COLUMNS of the dialog's section).
  explicit CCAMParamFunctionListDlg(const std::string& iniPath, QWidget* parent = nullptr);
  QTableWidget* List() const { return list_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Layout();
  QTableWidget* list_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool initialised_ = false;
};

}  // namespace ui
