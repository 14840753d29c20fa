#pragma once
// COpzioniSfondDlg: the modal dialog of a machining's plunge options, opened from the depth page.
#include <QDialog>

#include "wizard/plunge_options.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace ui {

class COpzioniSfondDlg : public QDialog {
  Q_OBJECT
 public:
  COpzioniSfondDlg(QCut& cut, QWidget* parent);
  void accept() override;

 private:
  QCut& cut_;
  wizard::PlungeOptions options_;
  QRadioButton *standard_, *alongZ_;
  QComboBox *intermediate_, *final_;
  QCheckBox* screws_;
};

}  // namespace ui
