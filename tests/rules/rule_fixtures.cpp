#include "tests/rules/rule_fixtures.h"

#include <memory>

#include "model/qbar.h"
#include "model/qcut.h"

namespace rules_test {

using namespace TornixDB_Rule;

QCut* CutAt(QBar& bar, double x) {
  auto* c = new QCut(&bar);
  c->position.mode = 0;
  c->position.start.denominator = 0;
  c->position.start.offset = x;
  bar.AddCut(c);
  return c;
}

CRuleCondChecker* AddDeleteRule(CRuleCondCheckerGroupList& groups, CRuleActionsProcGroupList& actionGroups, int op,
                                double value, bool negate, int targetCount) {
  auto* group = new CRuleCondCheckerGroup;
  group->description = "group";
  auto* checker = new CRuleCondChecker;
  checker->rule.ruleId = CMGuid::New();
  checker->rule.description = "delete by X";
  checker->rule.targetItemCount = targetCount;
  checker->rule.exprJoin = 1;
  auto expr = std::make_unique<CRExCutVarByConstRuleExpr>();
  expr->mode = negate ? 2 : 1;
  expr->itemIdx = -1;
  expr->property = 102;
  expr->compOp = op;
  expr->valueMode = 1;
  expr->numValue = value;
  checker->checkers.Add(NewExpChecker(std::move(expr)));
  auto* actions = new CRuleActionsProcGroup;
  auto* proc = new CRuleActionsProc;
  auto action = std::make_unique<CActCutDelete>();
  action->ruleId = checker->rule.ruleId;
  action->destItemIdx = 0;
  proc->executors.Add(NewActionExec(std::move(action)));
  actions->processors.Add(proc);
  group->checkers.Add(checker);
  groups.Add(group);
  actionGroups.Add(actions);
  return checker;
}

void AddCompareX(CRuleCondChecker& checker, int item1, int op, int item2) {
  auto e = std::make_unique<CRExCutVarByCutVarRuleExpr>();
  e->mode = 1;
  e->itemIdx1 = item1;
  e->property1 = 102;
  e->compOp = op;
  e->itemIdx2 = item2;
  e->property2 = 102;
  checker.rule.expressions.Add(e->Clone());
  checker.checkers.Add(NewExpChecker(std::move(e)));
}

}  // namespace rules_test
