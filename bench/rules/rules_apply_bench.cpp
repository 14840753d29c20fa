// Applying rules to pieces: 100 one-machining rules on 1, 10 and 100 pieces of 100 machinings
// (the time should grow linearly with the pieces), and the largest group of machinings the
// ordered combinations still try (37 machinings, 3 per match: 46620 orderings).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "model/qbar.h"
#include "model/qcut.h"
#include "rules/engine/bar_rule_processor.h"
#include "rules/engine/exp_checkers.h"

namespace {

using namespace TornixDB_Rule;
using namespace TornixDB_RuleProc;

// The bar holds the cuts as raw pointers; both benchmarks delete them by hand once a round is
// over. A step of 10 gives X 10, 20, 30 and so on, a negative step gives a falling row.
void AddCuts(QBar& bar, int n, double step) {
  for (int i = 0; i < n; ++i) {
    auto* c = new QCut(&bar);
    c->position.mode = 0;
    c->position.start.denominator = 0;
    c->position.start.offset = 10.0 + step * i;
    bar.AddCut(c);
  }
}

// Property 102 is the X of a machining, compared with a constant.
std::unique_ptr<CRExRuleExpr> XCompare(int itemIdx, int op, double value) {
  auto e = std::make_unique<CRExCutVarByConstRuleExpr>();
  e->mode = 1;
  e->itemIdx = itemIdx;
  e->property = 102;
  e->compOp = op;
  e->valueMode = 1;
  e->numValue = value;
  return e;
}

// 100 rules, each setting offset W of the machinings in its own stretch of X.
void AddRules(CBarRuleProcessor& p) {
  auto* group = new CRuleCondCheckerGroup;
  auto* actions = new CRuleActionsProcGroup;
  // The r-th checker and the r-th action processor belong together, so both groups are filled in
  // the same pass.
  for (int r = 0; r < 100; ++r) {
    auto* checker = new CRuleCondChecker;
    checker->rule.ruleId = CMGuid::New();
    checker->rule.targetItemCount = 1;
    checker->rule.exprJoin = 1;
    // The two bounds enclose a stretch 10 wide: rule 3 looks between 30 and 40. The cuts of the
    // benchmark lie on multiples of 10, exactly on these bounds, so the choice of operators
    // decides which rule takes a cut.
    checker->checkers.Add(NewExpChecker(XCompare(-1, 14, 10.0 * r)));
    checker->checkers.Add(NewExpChecker(XCompare(-1, 11, 10.0 * r + 10)));
    group->checkers.Add(checker);
    auto* proc = new CRuleActionsProc;
    auto set = std::make_unique<CActCutVarSetByConst>();
    // The action carries the id of its own rule, so the id must be made before this point.
    set->ruleId = checker->rule.ruleId;
    set->destItemIdx = 0;
    set->destProperty = 140;
    set->sourceOp = 101;
    // The value written is the rule's number, which shows in the result which rule reached a
    // machining.
    set->numValue = r;
    proc->executors.Add(NewActionExec(std::move(set)));
    actions->processors.Add(proc);
  }
  p.groups.Add(group);
  p.actionGroups.Add(actions);
}

void BM_RulesOnPieces(benchmark::State& state) {
  InstallRuleEngine();
  const int pieces = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Pieces and rules are built anew with the clock stopped, since applying the rules changes the
    // machinings.
    state.PauseTiming();
    std::vector<std::unique_ptr<QBar>> bars;
    std::vector<std::unique_ptr<CBarRuleProcessor>> procs;
    for (int i = 0; i < pieces; ++i) {
      bars.push_back(std::make_unique<QBar>());
      AddCuts(*bars.back(), 100, 10.0);
      procs.push_back(std::make_unique<CBarRuleProcessor>());
      procs.back()->bar = bars.back().get();
      AddRules(*procs.back());
    }
    state.ResumeTiming();
    for (auto& p : procs) benchmark::DoNotOptimize(p->ApplyRules());
    state.PauseTiming();
    // The list is emptied after the deletes so that no bar is left with dangling pointers.
    for (auto& b : bars) {
      for (QCut* c : b->cuts) delete c;
      b->cuts.clear();
    }
    state.ResumeTiming();
  }
  // The piece count is the N of the linear fit requested at registration.
  state.SetComplexityN(pieces);
}
BENCHMARK(BM_RulesOnPieces)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// 37 machinings, 3 per match, and a condition no ordering meets (rising X from the first to the
// third, yet the third before the first): every one of the 46620 orderings is tried.
void BM_WorstCombinationGroup(benchmark::State& state) {
  InstallRuleEngine();
  for (auto _ : state) {
    state.PauseTiming();
    QBar bar;
    // X falls from 10 to -350 in the order the cuts are added.
    AddCuts(bar, 37, -10.0);
    CBarRuleProcessor p;
    p.bar = &bar;
    auto* group = new CRuleCondCheckerGroup;
    auto* checker = new CRuleCondChecker;
    checker->rule.targetItemCount = 3;
    checker->rule.targetMaxCount = 1;
    checker->rule.exprJoin = 1;
    // Item 1 is compared with item 0, then item 2 with item 1.
    for (int i = 1; i <= 2; ++i) {
      auto rising = std::make_unique<CRExCutVarByCutVarRuleExpr>();
      rising->mode = 1;
      rising->itemIdx1 = i;
      rising->property1 = 102;
      rising->compOp = 13;
      rising->itemIdx2 = i - 1;
      rising->property2 = 102;
      // The rule keeps a clone and the checker takes the original, so the clone must come before
      // the move.
      checker->rule.expressions.Add(rising->Clone());
      checker->checkers.Add(NewExpChecker(std::move(rising)));
    }
    // With x0 < x1 < x2 already required, x2 < x0 cannot hold, so the search finds no early match.
    // The count is 37 * 36 * 35 = 46620.
    auto never = std::make_unique<CRExCutVarByCutVarRuleExpr>();
    never->mode = 1;
    never->itemIdx1 = 2;
    never->property1 = 102;
    never->compOp = 11;
    never->itemIdx2 = 0;
    never->property2 = 102;
    checker->rule.expressions.Add(never->Clone());
    checker->checkers.Add(NewExpChecker(std::move(never)));
    group->checkers.Add(checker);
    p.groups.Add(group);
    state.ResumeTiming();
    benchmark::DoNotOptimize(p.ApplyRules());
    state.PauseTiming();
    for (QCut* c : bar.cuts) delete c;
    bar.cuts.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WorstCombinationGroup)->Unit(benchmark::kMillisecond);

}  // namespace
