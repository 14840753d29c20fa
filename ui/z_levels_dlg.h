#pragma once
// The special-Z table of a machining that works in several depth passes (dialog 1173): one row
// per pass with its depth, speeds, coolant, material and pause; rows edited one at a time in the
// depth level dialog (1177), inserted, deleted, checked for falling depths. The dialog works on
// the machining and puts back what it changed when it is cancelled.
#include <QDialog>

#include <cstdint>
#include <string>

#include "model/lav_types.h"

class CCAMDoc;
class QCheckBox;
class QLineEdit;
class QTreeWidget;
class QCut;

namespace ui {

// ---- the table's texts and edits (no window) ---------------------------------------------------

// "%.3g mm", or the inch value with " in" when `unit` is not 0.
std::string SpecialZDepthText(double depth, int unit);
// A speed of the plunge or spindle: "%ld", a negative one "%ld%%" of its magnitude, empty for 0.
std::string SpecialZSpeedText(int32_t value);
// A feed in tenths: with `workingFeed` "(*)" marks the tenths, without it the absolute speeds.
std::string SpecialZFeedText(int32_t value, bool workingFeed);
// Empty when negative; "%d.1" with the decimal flag, else "%d".
std::string SpecialZCoolantText(int16_t frequency, uint16_t decimal);
// The rows of the table: the passes less one, all of them for a blade.
int SpecialZRows(const QCut& cut);
// The row at `row` twice (fewer than 10 rows); false when refused.
bool SpecialZInsert(QCut& cut, int row);
// The row at `row` taken out (more than one row); down to 2 in the count the table is off.
bool SpecialZDelete(QCut& cut, int row);
// False when a depth rises: the first above the repetition's start, or one above the row before.
bool SpecialZOrdered(const QCut& cut);

// What the depth level dialog stores for its texts; an error key (the level keeps what was
// stored before it) or empty.
struct DepthLevelTexts {
  std::string z, rotation, advance, plunge, cooling, pause;
  bool inMaterial = true, discharge = false;
};
DepthLevelTexts DepthLevelToTexts(const QCut& cut, int level, int unit, bool vel2Mode);
std::string StoreDepthLevel(QCut& cut, int level, const DepthLevelTexts& texts, int unit, bool vel2Mode);
// Pause and discharge apply only to a drilling with one tool of the first parameter's diameter.
bool PauseApplies(const QCut& cut);

// The special-Z button of the depth page, after the page was read into the Z repetition: for 2
// to 10 passes, a table that is off is switched on after a question and filled with evenly spaced
// depths, then the table is shown; the Z end follows its last row. True when the dialog ended
// with OK.
bool RunSpecialZ(CCAMDoc& doc, QCut& cut, QWidget* parent);

// ---- the dialogs ---------------------------------------------------------------------------------

class CEditZDialog : public QDialog {
  Q_OBJECT
 public:
  CEditZDialog(QCut& cut, int level, QWidget* parent);
  QLineEdit* Edit(int id) const;
  QCheckBox* Check(int id) const;

 public slots:
  void accept() override;

 private:
  void OnMaterialClicked();
  QCut& cut_;
  int level_;
  int unit_;
  bool vel2_;
  bool pauseApplies_;
  QLineEdit *previous_, *z_, *rotation_, *advance_, *plunge_, *cooling_, *pause_;
  QCheckBox *material_, *discharge_;
};

class CZSpecialeDlg : public QDialog {
  Q_OBJECT
 public:
  CZSpecialeDlg(CCAMDoc& doc, QCut& cut, QWidget* parent);
  QTreeWidget* List() const { return list_; }
  // The row the user clicked, -1 none.
  int ClickedRow() const { return clicked_; }
  void SetClickedRow(int row) { clicked_ = row; }
  // The buttons: 1520 edit, 1522 insert, 1521 delete, 1599 disable.
  void OnEdit();
  void OnInsert();
  void OnDelete();
  void OnDisable();

 public slots:
  void accept() override;
  void reject() override;

 protected:
  void moveEvent(QMoveEvent* event) override;

 private:
  void Refill();
  CCAMDoc& doc_;
  QCut& cut_;
  QTreeWidget* list_ = nullptr;
  QLineEdit* start_ = nullptr;
  int clicked_ = -1;
  bool moved_ = false;
  // What Cancel puts back.
  double savedCount_;
  uint16_t savedEnabled_;
  DepthLevel savedLevels_[10];
};

}  // namespace ui
