#pragma once
// Small rules built in memory for the engine's tests.
#include "rules/rule_model.h"

class QBar;
class QCut;

namespace rules_test {

// A machining of the bar at X along it.
QCut* CutAt(QBar& bar, double x);

// One group with one rule "X <op> value" (NOT when `negate`) that deletes the cut it selects.
TornixDB_Rule::CRuleCondChecker* AddDeleteRule(TornixDB_Rule::CRuleCondCheckerGroupList& groups,
                                               TornixDB_Rule::CRuleActionsProcGroupList& actionGroups, int op,
                                               double value, bool negate, int targetCount = 1);

// Adds "X of item1 <op> X of item2" to the rule.
void AddCompareX(TornixDB_Rule::CRuleCondChecker& checker, int item1, int op, int item2);

}  // namespace rules_test
