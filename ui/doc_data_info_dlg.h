#pragma once
// The document data dialog: the piece counts of the open document (all, enabled, disabled, with
// and without machinings) in a two-column grid; it cannot be made smaller than it first appears.
#include <QDialog>
#include <string>

class CCAMDoc;
class QPushButton;

namespace BVT_Lib_Controls {
class CMGrid;
}

namespace ui {

class CDocDataInfoDlg : public QDialog {
  Q_OBJECT
 public:
  CDocDataInfoDlg(CCAMDoc* doc, QWidget* parent);
  // Fills the grid with the counts of the moment.
  void ActionGet();
  BVT_Lib_Controls::CMGrid* grid = nullptr;
  QPushButton* exit = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  CCAMDoc* doc_;
  bool created_ = false;
};

// Adds the command that opens it (33037, the tree pane's button) to the document's table.
void RegisterDocDataInfoCommand();

}  // namespace ui
