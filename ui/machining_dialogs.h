#pragma once
// The window's side of the document's machining and operation-list commands: the tool order
// dialog of the sort by tool and the rapid move dialog of an operation-list record.
#include <QDialog>
#include <array>

#include "document/doc_machining_commands.h"

class CCAMDoc;
class QLineEdit;

namespace ui {

// Edits the rapid move record at `index` of the document's operation list: X, Y, Z, B and C,
// Y shown with the opposite sign of the stored value. OK writes the five values back (a box
// that does not read as a number refuses) and the views follow.
class CMoveG0Dlg : public QDialog {
  Q_OBJECT
 public:
  CMoveG0Dlg(CCAMDoc& doc, int index, QWidget* parent = nullptr);
  QLineEdit* Box(int i) const { return boxes_[i]; }
  void accept() override;

 private:
  CCAMDoc& doc_;
  int index_;
  std::array<QLineEdit*, 5> boxes_{};
};

// Installs the dialogs above for the document's commands.
void InstallMachiningDialogs();

}  // namespace ui
