#pragma once
// The specific codes of the open piece file: the profiles (series and DXF code) besides the
// piece's own for which the piece is valid. Rows are edited in the dialog; OK stores them in
// the piece, and a list of one row or none turns the piece back to its native code.
#include <QDialog>
#include <string>

class CCAMDoc;
class QPushButton;
class QTreeWidget;

namespace ui {

class CCodiciSpecificiDlg : public QDialog {
  Q_OBJECT
 public:
  enum Control : int { kList = 1197, kAdd = 1198, kDelete = 1249, kDeleteAll = 1251 };
  explicit CCodiciSpecificiDlg(CCAMDoc& doc, QWidget* parent = nullptr);
  // Runs the dialog modally on the document's current piece.
  static void Edit(CCAMDoc& doc, QWidget* parent);

  QTreeWidget* List() const { return list_; }
  QPushButton* Button(int control) const;
  // Adds the DXF file at `path` as a row; false (after telling why, where there is a reason)
  // when it is refused.
  bool AddFile(const std::string& path);

  void accept() override;
  void reject() override;

 private:
  void AddRow(const std::string& series, const std::string& code, int own);
  void SortRows();
  void AddChosen();
  void DeleteSelected();
  void DeleteAll();
  // One row or none: the piece is valid for its native code only.
  void BackToNative();

  CCAMDoc& doc_;
  QTreeWidget* list_;
  QPushButton *add_, *delete_, *deleteAll_;
  bool wasModified_ = false;
};

}  // namespace ui
