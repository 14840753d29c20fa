#pragma once
// Rule processing one application at a time: the stepper walks a list of bars, the rule groups
// of each bar and their rules, keeping its place between commands. After each selection it shows
// the selected cuts and waits for the user's answer in the confirm dialog, or, with confirmation
// off, applies the actions at once and goes on.
#include <memory>
#include <string>
#include <vector>

#include "rules/engine/bar_rule_processor.h"
#include "rules/engine/rule_changes.h"
#include "rules/rule_exec_log.h"
#include "rules/rule_model.h"

class QBar;
class QCut;

namespace TornixDB_RuleProc {

// The answers of the confirm dialog.
enum : int { kAnswerApply = 1, kAnswerApplyAll = 2, kAnswerSkip = 3, kAnswerCancel = 4 };

class CIRuleProcConfirmHandler {
 public:
  virtual ~CIRuleProcConfirmHandler() = default;
  virtual void ProcessConfirmUISelection(int* answer) = 0;
};

// The confirm dialog as the stepper drives it.
class CIRuleProcConfirmDialog {
 public:
  virtual ~CIRuleProcConfirmDialog() = default;
  // Null: the dialog forwards no answer.
  virtual void SetConfirmHandler(CIRuleProcConfirmHandler* handler) = 0;
  virtual void SetTitle(const std::string& text) = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void SetGroupAndRule(const std::string& group, const std::string& rule) = 0;
  // All four answers are armed or disarmed together.
  virtual void ArmAnswers(bool armed) = 0;
};

// What the stepper asks of the document whose bars it processes.
class CRuleProcStepperHost {
 public:
  virtual ~CRuleProcStepperHost() = default;
  // Enters the rule-debugging function and opens the confirm dialog; null when the document
  // runs another function.
  virtual CIRuleProcConfirmDialog* OpenRuleDebugDialog() = 0;
  virtual bool InRuleDebugFunction() const = 0;
  // Ends the function; the dialog goes.
  virtual void EndRuleDebugFunction() = 0;
  // The question before the rules run again on a bar: Yes/No for one bar, else also "Yes to
  // all" (106); 6 yes, 7 no, 2 cancel.
  virtual int AskReapply(const std::string& text, bool severalBars) = 0;
  // Highlights the cuts, the first one's bar made current.
  virtual void ShowSelection(const std::vector<QCut*>& cuts) = 0;
  virtual void ClearSelection() = 0;
  virtual void RebuildCurrentPiece() = 0;
  // Runs the walker's actions on its selection (the document merges the cuts an LDT adds).
  virtual void ExecuteActions(CSemanticRuleWalker& walker) = 0;
  virtual void LoadRuleGroups(QBar& bar, TornixDB_Rule::CRuleCondCheckerGroupList& groups,
                              TornixDB_Rule::CRuleActionsProcGroupList& actions) = 0;
  virtual void ShowMessage(const std::string& text) = 0;
  virtual void OpenLogFile(const std::string& path) = 0;
  // An error of the engine ended the run: the bars go back to how they were before it.
  virtual void RevertBars() = 0;
};

struct CRuleProcStepState {
  int state = 0;  // 0 idle, 1 initialised, 2 a selection was made, 3 actions were applied
  bool error = false;
  int barIndex = 0, barStep = 0;
  int groupIndex = 0, groupStep = 0;
  int ruleIndex = 0, ruleStep = 0;
  TornixDB_Rule::CRuleCondCheckerGroupList groups;
  TornixDB_Rule::CRuleActionsProcGroupList actions;
  CBarRuleChanges ruleChanges, groupChanges, barChanges;
  std::vector<std::string> errors;

  void Clear();
  // Moving on: the counters below the index start again.
  void NextBar();
  void NextGroup();
  void NextRule();
};

class CRuleProcStepper : public CIRuleProcConfirmHandler {
 public:
  CRuleProcStepper() = default;
  void Reset();

  CRuleProcStepperHost* host = nullptr;
  std::vector<QBar*> bars;
  bool confirmMode = false;
  bool optimizationDisabled = false;
  int logShowMode = 0;  // 2: the log is opened when an error occurred, 3: always
  CRuleExecLog log;     // written when its path is set

  // CmdInit then CmdSelect; an error ends the run with its message.
  void Start();
  void CmdInit();
  // Selects the next cuts; with confirmation off, applies and selects until the bars end.
  void CmdSelect();
  void CmdDoActions();
  void CmdEnd();
  // The dialog's answer (only while a selection waits).
  void ProcessConfirmUISelection(int* answer) override;

  const CRuleProcStepState& State() const { return state_; }
  const CSemanticRuleWalker& Walker() const { return *walker_; }

 private:
  void RequireFunction(int line) const;
  void RequireState(bool ok, const char* method, int line) const;
  // One selection step from the current place; true when cuts are selected.
  bool SelectNext();
  void ApplyActions();
  void Info(int level, const std::string& text);
  void Fail(const char* method, const char* form, const std::exception* e, int line);
  void LogRuleSummary(const CBarRuleChanges& changes, const char* key);

  CIRuleProcConfirmDialog* dialog_ = nullptr;
  CRuleProcStepState state_;
  std::unique_ptr<CSemanticRuleWalker> walker_ = std::make_unique<CSemanticRuleWalker>();
};

}  // namespace TornixDB_RuleProc
