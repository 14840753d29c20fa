#pragma once
// The rule-processing debugger: a modeless dialog that shows the rule group and the rule the
// step-by-step processing is at and what it is doing, with four answers at each selection (apply
// the rule to the selected cuts, apply all remaining rules without asking, skip the rule for the
// selection, cancel). The processing fills its texts and arms its answers; the dialog stores the
// answer and hands it to the processing's confirm handler.
#include <QDialog>
#include <string>

// Before the rules engine's headers: see rule_list_dlg.cpp.
#include "rules/engine/rule_proc_stepper.h"

class CCAMDoc;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

class CDebugDBRulesDlg : public QDialog, public TornixDB_RuleProc::CIRuleProcConfirmDialog {
  Q_OBJECT
 public:
  CDebugDBRulesDlg(CCAMDoc* doc, QWidget* parent);

  void SetConfirmHandler(TornixDB_RuleProc::CIRuleProcConfirmHandler* handler) override;
  void SetTitle(const std::string& text) override;
  void SetStatusText(const std::string& text) override;
  void SetGroupAndRule(const std::string& group, const std::string& rule) override;
  void ArmAnswers(bool armed) override;

  // The answer button of a code 1 to 4 (as a click does).
  void Answer(int code);
  int LastAnswer() const { return lastAnswer_; }
  bool Armed() const { return armed_[0]; }
  QPushButton* AnswerButton(int code) const { return buttons_[code - 1]; }
  QLabel* status = nullptr;
  QLineEdit *group = nullptr, *rule = nullptr;

 protected:
  void moveEvent(QMoveEvent* event) override;
  // Closing the window is the cancel answer: the processing ends with it.
  void closeEvent(QCloseEvent* event) override;

 private:
  void PlaceAtStart();
  CCAMDoc* doc_;
  TornixDB_RuleProc::CIRuleProcConfirmHandler* handler_ = nullptr;
  QPushButton* buttons_[4] = {};
  bool armed_[4] = {false, false, false, false};
  int lastAnswer_ = 0;
  bool movedOnce_ = false;
};

}  // namespace ui
