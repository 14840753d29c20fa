#include "rules/engine/bar_rule_processor.h"

#include <algorithm>
#include <stdexcept>

#include "model/qbar.h"
#include "model/qcut.h"
#include "rules/db/program_gateway.h"
#include "rules/engine/exp_checkers.h"
#include "rules/rule_loader.h"

namespace TornixDB_RuleProc {

using namespace TornixDB_Rule;

namespace {

// The executors of a rule, found by their actions' rule (a load may gather several rules' executors
// in one processor).
std::vector<CAExActionExec*> FindExecutors(const CRuleActionsProcGroupList& groups, const CMGuid& ruleId) {
  std::vector<CAExActionExec*> out;
  for (const CRuleActionsProcGroup* g : groups)
    for (const CRuleActionsProc* p : g->processors)
      for (CAExActionExec* e : p->executors)
        if (e->GetAction().ruleId == ruleId) out.push_back(e);
  return out;
}

bool InBar(const QBar& bar, const QCut* cut) { return std::find(bar.cuts.begin(), bar.cuts.end(), cut) != bar.cuts.end(); }

}  // namespace

bool CBarRuleProcessor::ApplyRules() {
  result = CBarRuleProcResult{};
  if (!bar) throw std::runtime_error("Unassigned parameter: Bar object. Operation not allowed.");
  for (CRuleCondCheckerGroup* group : groups)
    for (CRuleCondChecker* checker : group->checkers) ApplyRule(*checker, FindExecutors(actionGroups, checker->rule.ruleId));
  return !result.error;
}

void CBarRuleProcessor::ApplyRule(CRuleCondChecker& checker, const std::vector<CAExActionExec*>& executors) {
  const CRule& rule = checker.rule;
  if (rule.targetItemCount > 1) {
    // Combinations of several cuts are not processed here: say so rather than skip the rule.
    result.error = true;
    result.errors.push_back(rule.description + ": rules on more than one cut are not supported");
    return;
  }
  // Cuts that actions add are no candidates of the same rule.
  const std::vector<QCut*> candidates = bar->cuts;
  int applied = 0;
  for (QCut* cut : candidates) {
    if (rule.targetMaxCount > 0 && applied >= rule.targetMaxCount) break;
    if (!InBar(*bar, cut)) continue;
    const bool match = checker.Evaluate(cut, 0, {});
    if (checker.exprError) {
      result.error = true;
      result.errors.push_back(rule.description + ": expression error");
    }
    if (!match) continue;
    ++applied;
    ++result.selectedCount;
    std::vector<QCut*> items{cut};
    for (CAExActionExec* exec : executors) {
      // An action on a cut an earlier action removed is skipped.
      if (!items[0] && exec->GetAction().UsesItemIndex(0)) continue;
      auto* executor = dynamic_cast<CAExExecutor*>(exec);
      std::string error;
      if (!executor) {
        error = "action not supported";
      } else if (executor->Execute(items, error)) {
        if (auto* del = dynamic_cast<CAExCutDeleteExec*>(executor)) {
          result.deletedIds.insert(result.deletedIds.end(), del->deletedIds.begin(), del->deletedIds.end());
          del->deletedIds.clear();
          items[0] = nullptr;
        }
        continue;
      }
      result.error = true;
      result.errors.push_back(rule.description + ": " + error);
      break;
    }
  }
}

bool ApplyRulesByIds(QBar& bar, const std::vector<CMGuid>& ruleIds, CBarRuleProcResult& result) {
  CBarRuleProcessor proc;
  proc.bar = &bar;
  CRuleDataLoaderCore loader;
  loader.gateway = &TornixDB::ProgramGateway();
  for (const CMGuid& id : ruleIds) loader.selection.AddRuleId(id);
  loader.LoadExecRuleGroups(proc.groups);
  loader.LoadExecRuleGroups(proc.actionGroups);
  const bool ok = proc.ApplyRules();
  result = proc.result;
  return ok;
}

}  // namespace TornixDB_RuleProc
