#pragma once
// Applies loaded rule groups to one bar. For each rule a semantic walker alternates selection
// (the condition processor's next match among the unused cuts) and the rule's actions on exactly
// the selected cuts, until nothing more is selected; every change is recorded.
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "rules/engine/rule_changes.h"
#include "rules/engine/rule_cond_processor.h"
#include "rules/rule_model.h"

class QBar;

namespace TornixDB_RuleProc {

class CRuleExecLog;

struct CBarRuleProcResult {
  std::vector<CRuleProcCutRef> unchanged;  // cuts no rule changed
  int cutRefsTotal = 0;
  CBarRuleChanges changes;
  bool error = false;
  int selectedCount = 0;
  std::vector<std::string> errors;  // one line per failed action or expression
  bool cancelled = false;           // the user stopped the run at a confirmation

  void Clear() { *this = CBarRuleProcResult{}; }
  void AddBarItems(const std::vector<QCut*>& cuts);
  void RemoveChangedCutRefs(const CBarRuleChanges& changes);
};

// One rule on one bar, one application at a time.
class CSemanticRuleWalker {
 public:
  CRuleExecLog* log = nullptr;
  bool optimizationDisabled = false;
  TornixDB_RuleCondCheck::CRuleCondProcessor processor;
  TornixDB_Rule::CRuleCondChecker* rule = nullptr;
  bool ruleNew = false;
  std::vector<QCut*> selected;
  int applicationCount = 0;
  bool error = false;
  // The rule's executors (not owned); each application runs on clones.
  std::vector<TornixDB_Rule::CAExActionExec*> executors;
  CBarRuleChanges changes;
  std::vector<std::string> errors;
  // Cuts added by actions in this run: never candidates.
  std::unordered_set<const QCut*> ruleAdded;

  void SetSourceCuts(std::vector<QCut*>* cuts);
  void ResetSelection();
  // Starts the given rule: empty selection, count and changes.
  void StartRule(TornixDB_Rule::CRuleCondChecker* checker, std::vector<TornixDB_Rule::CAExActionExec*> ruleExecutors);
  void Select();
  void DoActions();

 private:
  std::vector<QCut*>* source_ = nullptr;
  bool sourceNew_ = false;
};

class CBarRuleProcessor {
 public:
  QBar* bar = nullptr;
  CRuleExecLog* log = nullptr;
  bool optimizationDisabled = false;
  TornixDB_Rule::CRuleCondCheckerGroupList groups;
  TornixDB_Rule::CRuleActionsProcGroupList actionGroups;
  CBarRuleProcResult result;
  // Raised before each rule with (group index, rule index).
  std::function<void(int group, int rule)> onRuleProcStart;
  // When set, asked before the actions run on each selection: 6 yes, 7 no (the selection stays
  // marked, so the question does not return for it), 2 cancel (the run stops).
  std::function<int(const TornixDB_Rule::CRule& rule, const std::vector<QCut*>& selected)> confirm;

  // True when no error occurred; throws without a bar, and for a rule that cannot be applied
  // (too many combinations of its cuts).
  bool ApplyRules();
};

// The executors of the rule among the loaded action groups.
std::vector<TornixDB_Rule::CAExActionExec*> FindExecutors(const TornixDB_Rule::CRuleActionsProcGroupList& groups,
                                                          const CMGuid& ruleId);
// After actions ran on the bar: its rules-applied mark set, its rule-change word cleared when
// they changed something.
void MarkRulesApplied(QBar& bar, const CBarRuleChanges& changes);
// The rule groups valid for the branch, machine, series and profile, with the actions of their rules.
void LoadValidRuleGroups(const CMGuid& branch, const std::string& machine, const std::string& series,
                         const std::string& profile, TornixDB_Rule::CRuleCondCheckerGroupList& groups,
                         TornixDB_Rule::CRuleActionsProcGroupList& actionGroups);

// Loads the given rules of the rules database (with their groups) and applies them to the bar.
// Throws on database errors; false when a rule failed (the texts are in the result).
bool ApplyRulesByIds(QBar& bar, const std::vector<CMGuid>& ruleIds, CBarRuleProcResult& result);
// Loads the rule groups valid for the bar (branch, machine, its series and profile) and applies them.
using ConfirmSelection = std::function<int(const TornixDB_Rule::CRule& rule, const std::vector<QCut*>& selected)>;
bool ApplyValidRules(QBar& bar, const CMGuid& branch, const std::string& machine, const std::string& series,
                     const std::string& profile, CBarRuleProcResult& result,
                     const std::function<void(int group, int rule)>& onRuleStart = {},
                     const ConfirmSelection& confirm = {}, CRuleExecLog* log = nullptr);

}  // namespace TornixDB_RuleProc
