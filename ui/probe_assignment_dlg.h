#pragma once
// CAssegnaTastaturaDlg: the modeless dialog that links the selected machinings to the probings
// of the current piece (the model is wizard::ProbeAssignment).
#include <QDialog>
#include <memory>

#include "wizard/probe_assignment.h"

class CCAMDoc;
class QCut;
class QCheckBox;
class QComboBox;

namespace ui {

class CAssegnaTastaturaDlg : public QDialog {
 public:
  // `fromWizard`: opened by a wizard page, which goes on in its own mode afterwards; the page
  // gives its machining under definition as `target`.
  CAssegnaTastaturaDlg(CCAMDoc& doc, bool fromWizard, QWidget* parent, QCut* target = nullptr);
  ~CAssegnaTastaturaDlg() override;
  void accept() override;
  void reject() override;
  // Closes the dialog without touching its document, which may be going away.
  void Drop();

 protected:
  void moveEvent(QMoveEvent* event) override;

 private:
  void Show();
  void End();

  CCAMDoc& doc_;
  bool fromWizard_;
  std::unique_ptr<wizard::ProbeAssignment> model_;
  QComboBox* lists_[wizard::ProbeAssignment::kLists] = {};
  QCheckBox* angular_ = nullptr;
  bool moved_ = false, ended_ = false;
};

// The document command: the dialog for the current piece's selection, shown at once.
void OpenProbeAssignment(CCAMDoc& doc, QWidget* parent);
// The probing assignment window opened from the ribbon, or null.
CAssegnaTastaturaDlg* OpenedProbeAssignment();

}  // namespace ui
