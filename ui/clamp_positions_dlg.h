#pragma once
// CPosMorseDlg: the modal dialog of the clamp positions of the current piece, step by step.
#include <QDialog>
#include <memory>

#include "wizard/clamp_positions.h"

class CCAMDoc;
class QLineEdit;
class QTableWidget;

namespace ui {

class CPosMorseDlg : public QDialog {
  Q_OBJECT
 public:
  CPosMorseDlg(CCAMDoc& doc, QWidget* parent);
  ~CPosMorseDlg() override;
  wizard::ClampPositionsEdit& Edit() { return *edit_; }
  // The input box on clamp `row`, as a double click opens it.
  void EditRow(int row);
  void accept() override;
  void reject() override;

 private:
  void Fill();
  std::unique_ptr<wizard::ClampPositionsEdit> edit_;
  QLineEdit* step_ = nullptr;
  QTableWidget* list_ = nullptr;
};

}  // namespace ui
