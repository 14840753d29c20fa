/*
 * Runs rule groups over the cuts of one bar and records what changed. ApplyRules uses a single
 * walker for the whole run: StartRule sets a rule, then Select and DoActions alternate until a
 * selection comes back empty. The walker works directly on the bar's cut list, so the actions of
 * one rule are seen by the next. Changes flow from executor to walker to group to result, and the
 * entry functions at the end load the groups, run the processor and hand the result back.
 */
#include "rules/engine/bar_rule_processor.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "rules/db/program_gateway.h"
#include "rules/engine/exp_checkers.h"
#include "rules/rule_exec_log.h"
#include "rules/rule_loader.h"

namespace TornixDB_RuleProc {

using namespace TornixDB_Rule;

// A load may gather several rules' executors in one processor: they are found by their actions' rule.
std::vector<CAExActionExec*> FindExecutors(const CRuleActionsProcGroupList& groups, const CMGuid& ruleId) {
  // The pointers still belong to the groups, which must outlive their use. Their order is the load
  // order, and DoActions runs the actions in that order.
  std::vector<CAExActionExec*> out;
  for (const CRuleActionsProcGroup* g : groups)
    for (const CRuleActionsProc* p : g->processors)
      for (CAExActionExec* e : p->executors)
        if (e->GetAction().ruleId == ruleId) out.push_back(e);
  return out;
}

namespace {

// Compares addresses and does not read the cut, so it can be asked about a cut that an action has
// removed.
bool InCuts(const std::vector<QCut*>& cuts, const QCut* cut) { return std::find(cuts.begin(), cuts.end(), cut) != cuts.end(); }

}  // namespace

// Every cut starts as unchanged; RemoveChangedCutRefs later takes out those that a group touched.
void CBarRuleProcResult::AddBarItems(const std::vector<QCut*>& cuts) {
  for (QCut* c : cuts) unchanged.push_back({c->guid1, c});
  cutRefsTotal += static_cast<int>(cuts.size());
}

// Works with the GUID stored in the reference, so the cut itself need not exist any more.
void CBarRuleProcResult::RemoveChangedCutRefs(const CBarRuleChanges& c) {
  std::erase_if(unchanged, [&](const CRuleProcCutRef& r) { return c.Touches(r.guid); });
}

// The applied mark is set even when the actions changed nothing; the change word is left alone in
// that case.
void MarkRulesApplied(QBar& bar, const CBarRuleChanges& changes) {
  if (changes.HasChanges()) RuleChangeWord(bar) = 0;
  RulesAppliedMark(bar) = 1;
}

// ---- walker

void CSemanticRuleWalker::ResetSelection() {
  processor.ResetState();
  selected.clear();
  applicationCount = 0;
  error = false;
}

// Keeps the pointer to the caller's list, which must stay alive while the walker is used. The
// candidates are not read here but by the next Select, through sourceNew_.
void CSemanticRuleWalker::SetSourceCuts(std::vector<QCut*>* cuts) {
  ResetSelection();
  executors.clear();
  changes.Clear();
  ruleAdded.clear();
  source_ = cuts;
  sourceNew_ = true;
}

// The processor and ruleAdded are not reset here, so cuts added by an earlier rule stay known as
// added when later rules run.
void CSemanticRuleWalker::StartRule(CRuleCondChecker* checker, std::vector<CAExActionExec*> ruleExecutors) {
  selected.clear();
  applicationCount = 0;
  error = false;
  executors = std::move(ruleExecutors);
  changes.Clear();
  rule = checker;
  ruleNew = true;
}

void CSemanticRuleWalker::Select() {
  selected.clear();
  error = false;
  if (!source_ || !rule) return;
  if (source_->empty()) return;
  // A maximum below 1 means no limit. With a maximum of 2, two selections are made and the third
  // call returns empty, which ends the rule. Selections are counted when they are made, so one the
  // user declines counts too.
  if (rule->rule.targetMaxCount >= 1 && applicationCount >= rule->rule.targetMaxCount) {
    if (log)
      log->AddInfo(5, "{" + rule->rule.description + "} - " + GetMessageText("IDS_RUCN_TARGET_MAX_COUNT_REACHED") +
                          ": " + std::to_string(rule->rule.targetMaxCount));
    return;
  }
  // The candidates are gathered once per source, not once per rule. Muted cuts are left out.
  if (sourceNew_) {
    sourceNew_ = false;
    processor.ResetState();
    processor.optimizationDisabled = optimizationDisabled;
    processor.log = log;
    for (QCut* c : *source_)
      if (!ruleAdded.count(c) && !c->IsMuted()) processor.items.push_back(c);
    if (processor.items.empty()) {
      if (log) log->AddInfo(6, GetMessageText("IDS_RUCN_NONE_REMAINING_ITEMS_TO_PROCESS"));
      return;
    }
    processor.itemsNew = true;
  }
  // Runs on every call because actions since the last selection may have added cuts to the list or
  // removed some.
  processor.UpdateSourceItems(*source_);
  // Clears the match of the previous rule before filtering. The flag is handled here and not in
  // StartRule, so it stays set when Select returns early.
  if (ruleNew) {
    processor.result.clear();
    processor.found = false;
    processor.rule = rule;
    processor.ruleNew = true;
    ruleNew = false;
  }
  processor.FilterByRule();
  if (processor.error) error = true;
  if (processor.found) {
    selected = processor.result;
    ++applicationCount;
  }
}

// Runs the actions of the rule in order on the current selection. A failing action is recorded and
// the following ones still run; a missing source or rule throws.
void CSemanticRuleWalker::DoActions() {
  changes.Clear();
  if (!source_) throw std::runtime_error(FormatLocatedError("CSemanticRuleWalker::DoActions", "Unassigned Source cuts object", "SemanticRuleWalker", 1476));
  if (!rule) throw std::runtime_error(FormatLocatedError("CSemanticRuleWalker::DoActions", "Unassigned RuleConditionChecker object", "SemanticRuleWalker", 1482));
  if (selected.empty()) {
    if (log) log->AddInfo(5, GetMessageText("IDS_RUAC_NONE_SELECTED_CUTS_FOUND"));
    return;
  }
  std::vector<QCut*> working = selected;
  std::vector<CRuleProcCutRef> refs;
  for (QCut* c : selected) refs.push_back({c->guid1, c});
  // Holds positions in the original selection, which refs keeps fixed while working shrinks. If
  // the selection is A, B, C and the first action removes B, vanished becomes 1 and working
  // becomes A, C. A later action that uses index 1 is then skipped with a warning, and the others
  // are given the vanished positions before they run.
  std::vector<int> vanished;
  // Each application runs on fresh executors.
  std::vector<std::unique_ptr<CAExActionExec>> clones;
  for (const CAExActionExec* e : executors) clones.emplace_back(e->Clone());
  const int n = static_cast<int>(clones.size());
  for (int p = 0; p < n; ++p) {
    CAExActionExec& exec = *clones[static_cast<size_t>(p)];
    bool uses = false;
    for (int v : vanished) uses = uses || exec.GetAction().UsesItemIndex(v);
    if (uses) {
      if (log)
        log->AddWarning(6, GetMessageText("IDS_RUAC_REFERENCED_ITEM_NO_LONGER_EXISTS") + ": " +
                               GetMessageText("IDS_RULE_ACTION") + " = [" + std::to_string(p + 1) + "/" +
                               std::to_string(n) + "]");
      continue;
    }
    exec.GetAction().ValidateItemIndexes(vanished);
    auto* executor = dynamic_cast<CAExExecutor*>(&exec);
    std::string failure;
    // An action whose class is not an executor is reported as unsupported and sets the error, but
    // does not stop the rule.
    if (!executor) {
      failure = GetMessageText("IDS_RUAC_ACTION_NOT_SUPPORTED");
      changes.error = true;
    } else {
      executor->ruleAdded = &ruleAdded;
      if (!executor->Execute(working, failure)) executor->changes.error = true;
    }
    // The text and the error flag are separate: a text is reported whatever Execute returned,
    // while a false return sets the error even without a text.
    if (!failure.empty()) {
      errors.push_back(rule->rule.description + ": " + failure);
      if (log) log->AddError(7, failure);
    }
    if (executor && !executor->changes.error)
      for (size_t i = 0; i < refs.size(); ++i)
        if (!InCuts(*source_, refs[i].cut) && std::find(vanished.begin(), vanished.end(), int(i)) == vanished.end())
          vanished.push_back(static_cast<int>(i));
    std::erase_if(working, [&](QCut* c) { return !InCuts(*source_, c); });
    if (executor) {
      // Done for failed actions too, so what they recorded before failing still reaches the
      // result.
      for (const CRuleProcCutRef& r : executor->changes.added) ruleAdded.insert(r.cut);
      executor->changes.AddTo(changes);
    }
  }
}

// ---- processor

bool CBarRuleProcessor::ApplyRules() {
  result.Clear();
  if (!bar) throw std::runtime_error(FormatLocatedError("CBarRuleProcessor::ApplyRules", "Unassigned parameter: Bar object. Operation not allowed.", "BarRuleProcessor", 339));
  // Comes before the early returns, so a bar without matching work still reports its cuts as
  // unchanged.
  result.AddBarItems(bar->cuts);
  if (bar->cuts.empty()) {
    if (log) log->AddInfo(2, GetMessageText("IDS_RUCN_BAR_WITHOUT_CUTS"));
    return true;
  }
  if (groups.IsEmpty()) {
    if (log) log->AddInfo(2, GetMessageText("IDS_RUCN_NO_RULE_TO_PROCESS_FOUND"));
    return true;
  }
  CSemanticRuleWalker walker;
  walker.log = log;
  walker.optimizationDisabled = optimizationDisabled;
  walker.SetSourceCuts(&bar->cuts);
  int gi = 0;
  for (CRuleCondCheckerGroup* group : groups) {
    CBarRuleChanges groupChanges;
    int ri = 0;
    for (CRuleCondChecker* checker : group->checkers) {
      if (onRuleProcStart) onRuleProcStart(gi, ri);
      walker.StartRule(checker, FindExecutors(actionGroups, checker->rule.ruleId));
      if (log) log->AddInfo(3, GetMessageText("IDS_RULE_COMPUTING") + ": [" + group->description + "] - " + checker->rule.description);
      // Each pass is one application of the rule. The loop relies on Select returning an empty
      // selection in the end, either because nothing more matches or because the maximum is
      // reached.
      for (;;) {
        walker.Select();
        if (walker.error) {
          result.error = true;
          result.errors.push_back(checker->rule.description + ": " + GetMessageText("IDS_RUCN_RULE_EXPR_ERROR"));
        }
        // An expression error does not end the run: with an empty selection the next rule is
        // tried, and with a selection its actions still run.
        if (walker.selected.empty()) break;
        if (confirm) {
          const int answer = confirm(checker->rule, walker.selected);
          // Leaves this loop only; the flag then ends the rule loop and the group loop. The
          // group's changes are still merged on the way out, so work done before the cancel stays
          // in the result.
          if (answer == 2) {
            result.cancelled = true;
            break;
          }
          // Any answer other than 6 skips the actions and asks for the next selection.
          if (answer != 6) continue;
        }
        result.selectedCount += static_cast<int>(walker.selected.size());
        walker.DoActions();
        MarkRulesApplied(*bar, walker.changes);
        walker.changes.AddTo(groupChanges);
      }
      ++ri;
      if (result.cancelled) break;
    }
    result.RemoveChangedCutRefs(groupChanges);
    groupChanges.AddTo(result.changes);
    if (groupChanges.error) result.error = true;
    ++gi;
    if (result.cancelled) break;
  }
  result.errors.insert(result.errors.end(), walker.errors.begin(), walker.errors.end());
  if (log)
    log->AddInfo(2, GetMessageText("IDS_BAR_RULES_COMPUTING") + ": " + GetMessageText("IDS_OPERATION_COMPLETED") +
                        ". " + GetMessageText("IDS_RUPR_MODIFIED_CUTS_COUNT") + " = " +
                        FormatCountPair(result.changes.modified, result.changes) + ", " +
                        GetMessageText("IDS_RUPR_ADDED_CUTS_COUNT") + " = " +
                        FormatCountPair(result.changes.added, result.changes) + ", " +
                        GetMessageText("IDS_RUPR_DELETED_CUTS_COUNT") + " = " +
                        std::to_string(result.changes.deleted.size()) + ", " +
                        GetMessageText("IDS_RUPR_UNCHANGED_CUTS_COUNT") + " = " + std::to_string(result.unchanged.size()));
  // A cancelled run without errors also returns true, so callers have to look at result.cancelled.
  return !result.error;
}

namespace {

// Copies the result before passing an exception on, so the caller still sees what was gathered up
// to that point.
bool Apply(CBarRuleProcessor& proc, CBarRuleProcResult& result) {
  bool ok = false;
  try {
    ok = proc.ApplyRules();
  } catch (...) {
    result = proc.result;
    throw;
  }
  result = proc.result;
  return ok;
}

}  // namespace

// One loader with one selection fills both lists, so conditions and actions belong to the same
// rules. An exception while loading leaves the caller's result as it was.
bool ApplyRulesByIds(QBar& bar, const std::vector<CMGuid>& ruleIds, CBarRuleProcResult& result) {
  CBarRuleProcessor proc;
  proc.bar = &bar;
  CRuleDataLoaderCore loader;
  loader.gateway = &TornixDB::ProgramGateway();
  if (cpdata) loader.SetLdtFolder(cpdata->WorkFolders.LdtFolder);
  for (const CMGuid& id : ruleIds) loader.selection.AddRuleId(id);
  loader.LoadExecRuleGroups(proc.groups);
  loader.LoadExecRuleGroups(proc.actionGroups);
  return Apply(proc, result);
}

void LoadValidRuleGroups(const CMGuid& branch, const std::string& machine, const std::string& series,
                         const std::string& profile, CRuleCondCheckerGroupList& groups,
                         CRuleActionsProcGroupList& actionGroups) {
  CRuleDataLoader loader;
  loader.gateway = &TornixDB::ProgramGateway();
  loader.SetFilter(branch, machine, series, profile);
  loader.LoadExecRuleGroups(groups);
  // The actions of exactly the loaded rules.
  CRuleDataLoaderCore actions;
  actions.gateway = loader.gateway;
  if (cpdata) actions.SetLdtFolder(cpdata->WorkFolders.LdtFolder);
  // The filter is applied to the conditions alone; their rule Ids then select the actions. When no
  // rule passed the filter, the second load is skipped and actionGroups stays as it was given.
  for (const CRuleCondCheckerGroup* g : groups)
    for (const CRuleCondChecker* c : g->checkers) actions.selection.AddRuleId(c->rule.ruleId);
  if (!actions.selection.ruleIds.IsEmpty()) actions.LoadExecRuleGroups(actionGroups);
}

bool ApplyValidRules(QBar& bar, const CMGuid& branch, const std::string& machine, const std::string& series,
                     const std::string& profile, CBarRuleProcResult& result,
                     const std::function<void(int group, int rule)>& onRuleStart, const ConfirmSelection& confirm,
                     CRuleExecLog* log) {
  // The processor owns the loaded groups for this one call, so the callbacks must not keep the
  // rule they are given.
  CBarRuleProcessor proc;
  proc.bar = &bar;
  proc.log = log;
  proc.onRuleProcStart = onRuleStart;
  proc.confirm = confirm;
  LoadValidRuleGroups(branch, machine, series, profile, proc.groups, proc.actionGroups);
  return Apply(proc, result);
}

}  // namespace TornixDB_RuleProc
