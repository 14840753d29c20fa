#pragma once
// The export of the document's pieces to a lot: the lot, the creation mode, the multiplier.
#include <QDialog>

#include "document/lot_export.h"

class CCAMDoc;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {

class CAdd2KpxDialog : public QDialog {
  Q_OBJECT
 public:
  CAdd2KpxDialog(CCAMDoc& doc, QWidget* parent = nullptr);
  QLineEdit* PieceId() const { return pieceId_; }
  QLineEdit* Lot() const { return lot_; }
  QLineEdit* Multiplier() const { return multiplier_; }
  QCheckBox* WithoutMachinings() const { return without_; }
  QRadioButton* Mode(int mode) const { return modes_[mode]; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* BrowseButton() const { return browse_; }

 private:
  void Show();
  void Read();
  void OnBrowse();
  void OnOk();

  CCAMDoc& doc_;
  document::LotExportForm form_;
  QLineEdit *pieceId_, *ldt_, *lot_, *multiplier_;
  QCheckBox* without_;
  QRadioButton* modes_[3];
  QPushButton *ok_, *browse_;
};

// Makes command 32923 open the dialog.
void InstallLotExportDialog();

}  // namespace ui
