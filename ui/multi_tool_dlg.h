#pragma once
// The multiple-tool dialog: one tool section for several machinings at once, with the speeds and
// the coolant frequency to give them. Its rows are the document's tool sections that suit the
// selection; the maximum diameter may be unlocked and changed, which fills the rows again.
#include <QDialog>
#include <optional>
#include <vector>

#include "machine/tool_change.h"

class CCAMDoc;
class QCheckBox;
class QLineEdit;
class QTreeWidget;

namespace ui {

class CMultiDrillDef : public QDialog {
  Q_OBJECT
 public:
  // `family` 3 asks for a blade, any other value for a milling tool.
  CMultiDrillDef(CCAMDoc& doc, int family, double maxDiameter, double angle1, double angle2,
                 QWidget* parent = nullptr);

  // After OK: the chosen section with the speeds.
  const machine::CommonToolChoice& Choice() const { return choice_; }
  // The result code as the callers read it: tool index in the low 16 bits, section in the high
  // 16 bits; -1 when cancelled.
  int ResultCode() const { return result_; }

  QTreeWidget* List() const { return list_; }          // 1006
  QLineEdit* Speed(int i) const { return speeds_[i]; }  // 601 to 604
  QLineEdit* Diameter() const { return diameter_; }    // 1630
  QCheckBox* ChangeDiameter() const { return change_; }  // 1690

  // The modal choice for the tool change of several machinings.
  static std::optional<machine::CommonToolChoice> Choose(CCAMDoc& doc, int family, double maxDiameter,
                                                         double angle1, double angle2);

 public slots:
  void accept() override;
  void reject() override;

 private:
  void FillToolList();
  void DiameterTyped();
  void ChangeToggled();
  double Shown(double mm) const;

  CCAMDoc& doc_;
  int family_;
  double maxDiameter_, angle1_, angle2_;
  double remembered_ = 0;
  bool unlockedThisRun_ = false;
  QTreeWidget* list_;
  QLineEdit* speeds_[4];
  QLineEdit* diameter_;
  QCheckBox* change_;
  std::vector<machine::ToolSectionRow> rows_;
  machine::CommonToolChoice choice_;
  int result_ = -1;
};

}  // namespace ui
