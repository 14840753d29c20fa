/*
 * Searches a bar's cuts for the next set that meets a rule, one match per call. FilterByRule takes
 * groups of unmarked cuts from the exec-mode manager, thins them with PreFilter and tries them
 * through ProcessSequence, either directly or once per ordering from the combination generator,
 * which calls back into ProcessCombination. Marks in the manager carry the progress from call to
 * call: matched cuts stay marked, so the next call looks for a match among the others. The
 * itemsNew and ruleNew flags make FilterByRule refill the manager or drop the marks before it
 * searches.
 */
#include "rules/engine/rule_cond_processor.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "core/messages.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "rules/rule_exec_log.h"

namespace TornixDB_RuleCondCheck {

using TornixDB_Rule::CRuleCondChecker;

// Three positions from 37 cuts give 37 x 36 x 35 = 46620, within kMaxCombinations, while 38 cuts
// give 50616 and FilterByRule refuses them. When k exceeds n a factor reaches zero, and so does
// the result.
int64_t OrderedCombinationCount(int64_t n, int k) {
  int64_t count = 1;
  for (int i = 0; i < k; ++i) {
    count *= n - i;
    if (count > (int64_t{1} << 40)) return count;  // far above the limit; no overflow
  }
  return count;
}

// ---- managers

void CEMMnRuleExecModeManager::Reset() {
  cuts_.clear();
  marked_.clear();
  changed_ = false;
}

void CEMMnRuleExecModeManager::ClearCuts() {
  cuts_.clear();
  changed_ = true;
}

void CEMMnRuleExecModeManager::AddCut(QCut* cut) {
  cuts_.push_back(cut);
  changed_ = true;
}

int CEMMnRuleExecModeManager::AddCuts(const CCutArray& cuts) {
  cuts_.insert(cuts_.end(), cuts.begin(), cuts.end());
  changed_ = true;
  return static_cast<int>(cuts.size());
}

int CEMMnRuleExecModeManager::SetCuts(const CCutArray& cuts) {
  ClearCuts();
  return AddCuts(cuts);
}

int CEMMnRuleExecModeManager::UnmarkAllCuts() {
  marked_.clear();
  return static_cast<int>(cuts_.size());
}

void CEMMnRuleExecModeManager::MarkCuts(const CCutArray& cuts) {
  for (QCut* c : cuts)
    if (std::find(cuts_.begin(), cuts_.end(), c) != cuts_.end()) marked_.insert(c);
}

// changed_ stays as it is: setting it would make the next GetNextCuts forget the marks and offer
// used cuts again.
void CEMMnRuleExecModeManager::RetainCuts(const CCutArray& keep) {
  const std::unordered_set<const QCut*> kept(keep.begin(), keep.end());
  std::erase_if(cuts_, [&](QCut* c) { return !kept.count(c); });
  std::erase_if(marked_, [&](const QCut* c) { return !kept.count(c); });
}

// An empty output means that no cut is held or that all are marked, which is what ends the loop in
// FilterByRule.
void CEMMnStandardManager::GetNextCuts(CCutArray& out) {
  out.clear();
  if (cuts_.empty()) return;
  if (changed_) {
    marked_.clear();
    changed_ = false;
  }
  for (QCut* c : cuts_)
    if (!IsMarked(c)) out.push_back(c);
}

void CEMMnGroupByXCoordManager::Reset() {
  CEMMnRuleExecModeManager::Reset();
  sorted_.clear();
}

// The caller must mark the cuts it gets, or the next call returns the same group again.
void CEMMnGroupByXCoordManager::GetNextCuts(CCutArray& out) {
  out.clear();
  if (cuts_.empty()) return;
  if (changed_) {
    marked_.clear();
    sorted_ = cuts_;
    // Stable: equal X keep their order.
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [](QCut* a, QCut* b) { return a->NewBasePnt3d()->x < b->NewBasePnt3d()->x; });
    changed_ = false;
  }
  bool first = true;
  double groupX = 0;
  for (QCut* c : sorted_) {
    if (IsMarked(c)) continue;
    // Differences below 0.0001 count as equal: beside a first X of 10, a cut at 10.00005 gives
    // floor(0.5) = 0 and joins, while one at 10.25 gives 2500 and ends the group. The comparison
    // is with the group's first cut, so small steps cannot add up.
    const double x = c->NewAbsolutePnt3d()->x;
    if (first) {
      groupX = x;
      first = false;
    } else if (std::floor(1e4 * std::fabs(x - groupX)) != 0) {
      break;
    }
    out.push_back(c);
  }
}

void CEMMnGroupByXCoordManager::RetainCuts(const CCutArray& keep) {
  const bool changed = changed_;
  CEMMnRuleExecModeManager::RetainCuts(keep);
  // With a change pending, sorted_ is rebuilt from cuts_ at the next GetNextCuts; otherwise it
  // must be pruned here, or dropped cuts would still be handed out.
  if (!changed) {
    const std::unordered_set<const QCut*> kept(keep.begin(), keep.end());
    std::erase_if(sorted_, [&](QCut* c) { return !kept.count(c); });
  }
}

std::unique_ptr<CEMMnRuleExecModeManager> NewExecModeManager(int execMode) {
  if (execMode == 2) return std::make_unique<CEMMnGroupByXCoordManager>();
  return std::make_unique<CEMMnStandardManager>();
}

// ---- processor

std::string FormatCutRefs(const CCutArray& cuts) {
  std::string out = "[[";
  for (size_t i = 0; i < cuts.size(); ++i) {
    int pos = -1;
    if (const QBar* bar = cuts[i]->bar) {
      auto it = std::find(bar->cuts.begin(), bar->cuts.end(), cuts[i]);
      if (it != bar->cuts.end()) pos = static_cast<int>(it - bar->cuts.begin()) + 1;
    }
    out += (i ? " " : "") + std::to_string(pos);
  }
  return out + "]]";
}

void CRuleCondProcessor::Log(int level, const std::string& text) const {
  if (log) log->AddInfo(level, text);
}

void CRuleCondProcessor::ResetState() {
  items.clear();
  result.clear();
  rule = nullptr;
  itemsNew = ruleNew = found = error = false;
  manager.reset();
}

void CRuleCondProcessor::UpdateSourceItems(const CCutArray& barCuts) {
  result.clear();
  found = error = false;
  const std::unordered_set<const QCut*> inBar(barCuts.begin(), barCuts.end());
  const size_t before = items.size();
  std::erase_if(items, [&](QCut* c) { return !inBar.count(c); });
  if (items.size() != before && !itemsNew && manager) manager->RetainCuts(items);
}

void CRuleCondProcessor::ProcessSequence(const CCutArray& sequence) {
  result.clear();
  found = error = false;
  if (log) Log(8, GetMessageText("IDS_RUCN_FILTER_PROCESS_SEQUENCE") + ": " + GetMessageText("IDS_RUCN_CUTS_REFERENCES") +
             " = " + FormatCutRefs(sequence));
  const int t = rule->rule.targetItemCount;
  const int n = static_cast<int>(sequence.size());
  for (int i = 0; i < n; ++i) {
    // Stops once the cuts left cannot fill the open positions. For a combination of exactly t cuts
    // the first refusal ends it: with t = 3, refusing the first cut leaves 2 cuts for 3 positions.
    if (t > 0 && n - i < t - static_cast<int>(result.size())) break;
    const std::vector<const QCut*> accepted(result.begin(), result.end());
    // The cut is judged for the next open position, given the cuts accepted before it; a refused
    // cut is not tried again for a later position.
    const bool ok = rule->Evaluate(sequence[static_cast<size_t>(i)], static_cast<int>(result.size()), accepted);
    if (ok) {
      result.push_back(sequence[static_cast<size_t>(i)]);
      if (t > 0 && static_cast<int>(result.size()) == t) {
        found = true;
        break;
      }
    }
    if (rule->exprError) error = true;
  }
  // Without a target count every accepted cut belongs to the match and one is enough. With a
  // target, a partial result is dropped, so result ends up with exactly t cuts or none.
  if (t <= 0) found = !result.empty();
  if (!found && t > 0) result.clear();
  if (log) Log(8, GetMessageText("IDS_RUCN_FILTER_PROCESS_SEQUENCE") + ": " + GetMessageText("IDS_OPERATION_COMPLETED") +
             ". " + GetMessageText("IDS_RUCN_FILTER_RESULT") + " = " +
             GetMessageText(found ? "IDS_RUCN_TRUE" : "IDS_RUCN_FALSE"));
}

void CRuleCondProcessor::ProcessCombination(CCombItemList<QCut*>& combination) {
  ProcessSequence(combination.items);
  if (found) combination.stop = true;
}

bool CRuleCondProcessor::PreFilter(CCutArray& group) {
  const TornixDB_Rule::CRule& r = rule->rule;
  bool namesItems = false;
  for (const TornixDB_Rule::CRExRuleExpr* e : r.expressions) {
    std::vector<int> idx;
    e->GetItemIndexes(idx);
    if (!idx.empty()) namesItems = true;
  }
  // When no expression names a position, one pass in order is enough and orderings need not be
  // tried.
  if (!namesItems) return false;
  // Dropping a cut because one expression fails is valid only if every expression has to hold, so
  // other joins leave the group whole.
  if (r.expressions.GetCount() != 1 && r.exprJoin != 1) return true;
  // The expressions by how many positions they name; a temporary checker of one class evaluates
  // a cut alone.
  auto checkerOf = [&](auto keep) {
    auto c = std::make_unique<CRuleCondChecker>();
    c->rule.CopyFrom(r);
    c->rule.expressions.RemoveAll();
    for (const TornixDB_Rule::CRExRuleExpr* e : r.expressions) {
      std::vector<int> valid;
      e->GetValidItemIndexes(valid);
      if (keep(valid)) c->checkers.Add(TornixDB_Rule::NewExpChecker(std::unique_ptr<TornixDB_Rule::CRExRuleExpr>(e->Clone())));
    }
    return c;
  };
  auto independent = checkerOf([](const std::vector<int>& v) { return v.empty(); });
  if (independent->checkers.GetCount() > 0)
    std::erase_if(group, [&](QCut* c) { return !independent->Evaluate(c, 0, {}); });
  auto single = checkerOf([](const std::vector<int>& v) { return v.size() == 1; });
  // Applies only when each expression names exactly one position. A cut stays if it fits at least
  // one place: with two targets, a cut refused at 0 but accepted at 1 is kept.
  if (single->checkers.GetCount() == r.expressions.GetCount())
    std::erase_if(group, [&](QCut* c) {
      for (int i = 0; i < r.targetItemCount; ++i)
        if (single->Evaluate(c, i, {})) return false;
      return true;
    });
  return true;
}

void CRuleCondProcessor::FilterByRule() {
  result.clear();
  found = error = false;
  if (!rule) return;
  const TornixDB_Rule::CRule& r = rule->rule;
  const int t = r.targetItemCount;
  if (log) Log(7, GetMessageText("IDS_RUCN_FILTER_CUTS_BY_RULE") + " - " + GetMessageText("IDS_RUCN_SOURCE_CUTS_COUNT") +
             " = " + std::to_string(items.size()) + "; " + GetMessageText("IDS_RUCN_TARGET_ITEMS_COUNT") + " = " +
             std::to_string(t));
  if (static_cast<int>(items.size()) >= t) {
    // The mode is reduced to 1 or 2 as NewExecModeManager does; comparing the raw value would
    // rebuild the manager on each call for a mode such as 0, and lose the marks.
    if (!manager || manager->GetExecMode() != (r.execMode == 2 ? 2 : 1)) {
      manager = NewExecModeManager(r.execMode);
      manager->SetCuts(items);
    } else if (itemsNew) {
      manager->SetCuts(items);
    }
    itemsNew = false;
    if (ruleNew) {
      manager->UnmarkAllCuts();
      ruleNew = false;
    }
    CCutArray group;
    for (manager->GetNextCuts(group); !group.empty(); manager->GetNextCuts(group)) {
      if (log) Log(7, GetMessageText("IDS_RUCN_FILTER_PROCESS_GROUP") + ": " + GetMessageText("IDS_RUCN_CUTS_REFERENCES") +
                 " = " + FormatCutRefs(group));
      if (t < 2) {
        ProcessSequence(group);
      } else if (static_cast<int>(group.size()) >= t) {
        // PreFilter thins a copy because the whole group has to be marked below; cuts left
        // unmarked would come back as the next group and the loop might not end.
        CCutArray copy = group;
        const bool combine = optimizationDisabled || PreFilter(copy);
        if (static_cast<int>(copy.size()) < t) {
          if (log) Log(8, GetMessageText("IDS_RUCN_GROUP_ITEMS_COUNT_LESS_THAN_TARGET_ITEMS_COUNT"));
        } else if (!combine) {
          ProcessSequence(copy);
        } else {
          const int64_t count = OrderedCombinationCount(static_cast<int64_t>(copy.size()), t);
          if (count > kMaxCombinations) {
            // Skipping the group would report the rule as applied while it never was tried.
            const std::string text =
                GetMessageText("IDS_RUCN_FILTER_TOO_MANY_COMBINATION") + ": " + std::to_string(count);
            if (log) log->AddError(7, text);
            throw std::runtime_error(r.description + ": " + text);
          }
          CCombItemListList<QCut*> combinations;
          combinations.source = copy;
          combinations.k = t;
          combinations.processor = this;
          combinations.Generate();
        }
      }
      if (found) {
        manager->MarkCuts(result);
        break;
      }
      manager->MarkCuts(group);
    }
    // Once the search is exhausted the marks go, so a later call starts over on the cuts held.
    if (!found) manager->UnmarkAllCuts();
  } else {
    if (log) Log(7, GetMessageText("IDS_RUCN_SOURCE_ITEMS_COUNT_LESS_THAN_TARGET_ITEMS_COUNT"));
  }
  if (log) Log(7, GetMessageText("IDS_RUCN_FILTER_CUTS_BY_RULE") + ": " + GetMessageText("IDS_OPERATION_COMPLETED") + ". " +
             GetMessageText("IDS_RUCN_FILTER_RESULT") + " = " +
             GetMessageText(found ? "IDS_RUCN_TRUE" : "IDS_RUCN_FALSE"));
}

}  // namespace TornixDB_RuleCondCheck
