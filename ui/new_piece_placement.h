#pragma once
// The new pieces of a document of several pieces in the window: the placement dialog that puts a
// new piece on the machine table, the Ctrl key that stacks pieces without asking, and the 3D
// model a new piece is read from.
#include <QDialog>
#include <array>

#include "document/table_placement.h"

class QComboBox;
class QLineEdit;

namespace ui {

class CPlacementDlg : public QDialog {
  Q_OBJECT
 public:
  enum Box { kXBase, kXOffset, kY, kExtraY, kExtraZ, kBoxes };
  CPlacementDlg(const document::TablePlacement& values, int unit, QWidget* parent = nullptr);
  QLineEdit* Number(Box b) const { return numbers_[b]; }
  QLineEdit* Name() const { return name_; }
  QComboBox* XMode() const { return xMode_; }
  QComboBox* YMode() const { return yMode_; }
  const document::TablePlacement& Values() const { return values_; }
  // Refuses (the dialog stays, the box at fault focused) a number that does not read.
  void accept() override;

 private:
  document::TablePlacement values_;
  std::array<QLineEdit*, kBoxes> numbers_{};
  QLineEdit* name_ = nullptr;
  QComboBox* xMode_ = nullptr;
  QComboBox* yMode_ = nullptr;
};

// Binds the new-piece commands to the dialog above (over `window`), the keyboard and the 3D
// model reader.
void InstallNewPieceBindings(QWidget* window);

}  // namespace ui
