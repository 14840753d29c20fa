#pragma once
// Applies loaded rule groups to one bar: for each rule, every cut the bar had when the rule
// started is tested once; the rule's executors run on each cut that satisfies its condition.
#include <string>
#include <vector>

#include "rules/rule_model.h"

class QBar;

namespace TornixDB_RuleProc {

struct CBarRuleProcResult {
  int selectedCount = 0;
  std::vector<std::string> deletedIds;
  bool error = false;
  std::vector<std::string> errors;  // one line per failed action or expression
};

class CBarRuleProcessor {
 public:
  QBar* bar = nullptr;
  TornixDB_Rule::CRuleCondCheckerGroupList groups;
  TornixDB_Rule::CRuleActionsProcGroupList actionGroups;
  CBarRuleProcResult result;

  // True when no error occurred; throws without a bar.
  bool ApplyRules();

 private:
  void ApplyRule(TornixDB_Rule::CRuleCondChecker& checker, const std::vector<TornixDB_Rule::CAExActionExec*>& executors);
};

// Loads the given rules of the rules database (with their groups) and applies them to the bar.
// Throws on database errors; false when a rule failed (the texts are in the result).
bool ApplyRulesByIds(QBar& bar, const std::vector<CMGuid>& ruleIds, CBarRuleProcResult& result);

}  // namespace TornixDB_RuleProc
