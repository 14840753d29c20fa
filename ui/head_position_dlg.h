#pragma once
// CPosDrillDlg: the small modeless dialog that stands the machining head at one machining (the
// one the simulate command chose, or the one a position page of the machining wizard defines):
// its buttons choose where along, across and at which height the head stands, its sweep moves
// the head through those places on a timer with a collision test at each, and its list says
// which part of the head defines the machining's manual encumbrance. One exists at a time.
#include <QDialog>
#include <QTimer>

#include "wizard/head_position.h"

class CCAMDoc;
class QComboBox;
class QCut;

namespace ui {

class CPosDrillDlg : public QDialog {
  Q_OBJECT
 public:
  // `cut` null: the document's machining under definition (the simulate command's).
  CPosDrillDlg(CCAMDoc& doc, QCut* cut, QWidget* parent);
  ~CPosDrillDlg() override;
  // The machining the head stands at, null when there is none.
  QCut* Machining() const;
  bool Blade() const { return blade_; }
  const wizard::HeadSelectors& Selectors() const { return selectors_; }
  const wizard::HeadSweep& Sweep() const { return sweep_; }
  // One sweep tick, as the timer gives it.
  void Tick();
  // Escape never closes the dialog.
  void reject() override {}

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  friend CPosDrillDlg* OpenHeadPositionDialog(CCAMDoc&, QCut*, QWidget*);
  friend void CloseHeadPositionDialog();
  bool Init();
  void Press(wizard::HeadButton button);
  void StartSweep();
  void EncumbranceChosen(int index);
  // The head at the machining where the selectors put it, with its collision test.
  void Place();

  CCAMDoc* doc_;
  QCut* cut_;
  bool blade_;
  wizard::HeadSelectors selectors_;
  wizard::HeadSweep sweep_;
  QTimer timer_;
  QComboBox* encumbrance_ = nullptr;
  bool moved_ = false, closing_ = false;
};

// Shows the dialog for `cut` (null: the document's machining under definition): the open one
// again with this document and machining, or a new one. Null when there is no machining.
CPosDrillDlg* OpenHeadPositionDialog(CCAMDoc& doc, QCut* cut, QWidget* parent = nullptr);
// The open dialog, null when none.
CPosDrillDlg* OpenedHeadPositionDialog();
// Deletes the open dialog (the wizard's end, the simulate command's end).
void CloseHeadPositionDialog();

}  // namespace ui
