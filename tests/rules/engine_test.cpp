// The rules engine on one bar: comparisons, the variable checkers, the delete executor and the
// processing of loaded rule groups.
#include <gtest/gtest.h>

#include "model/qbar.h"
#include "model/qcut.h"
#include "rules/engine/bar_rule_processor.h"
#include "rules/engine/exp_checkers.h"

namespace {

using namespace TornixDB_Rule;
using namespace TornixDB_RuleProc;

TEST(RuleCompare, NumbersAndTexts) {
  struct Case {
    int op;
    double a, b;
    bool ok, result;
  } cases[] = {{10, 1.00004, 1.0, true, true}, {10, 1.0001, 1.0, true, false}, {15, 1.00004, 1.0, true, false},
               {15, 1.0001, 1.0, true, true},  {11, 1.0, 2.0, true, true},     {12, 2.0, 2.0, true, true},
               {13, 2.0, 2.0, true, false},    {14, 2.0, 2.0, true, true},     {20, 1.0, 1.0, false, false}};
  for (const Case& c : cases) {
    bool ok = false;
    const bool r = RuleCompareNumbers(c.op, c.a, c.b, ok);
    EXPECT_EQ(ok, c.ok) << c.op << " " << c.a;
    EXPECT_EQ(r, c.result) << c.op << " " << c.a;
  }
  bool ok = false;
  EXPECT_TRUE(RuleCompareTexts("ab", 10, "ab", false, ok) && ok);
  EXPECT_FALSE(RuleCompareTexts("ab", 10, "AB", false, ok));
  EXPECT_TRUE(ok);
  EXPECT_FALSE(RuleCompareTexts("ab", 15, "cd", false, ok));
  EXPECT_FALSE(ok);
}

class RuleEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallRuleEngine();
    processor.bar = &bar;
    AddCuts();
  }
  void AddCuts() {
    for (double x : {100.0, 500.0, 900.0}) {
      auto* c = new QCut(&bar);
      c->position.mode = 0;
      c->position.start.denominator = 0;
      c->position.start.offset = x;
      bar.AddCut(c);
    }
  }
  void TearDown() override {
    SetExpCheckerFactory(nullptr);
    SetActionExecFactory(nullptr);
  }
  // One rule "X <op> value" (NOT when `negate`) that deletes the cut it selects.
  void AddDeleteRule(int op, double value, bool negate, int targetCount = 1) {
    auto* group = new CRuleCondCheckerGroup;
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
    processor.groups.Add(group);
    processor.actionGroups.Add(actions);
  }
  std::vector<double> Xs() const {
    std::vector<double> xs;
    for (const QCut* c : bar.cuts) xs.push_back(c->NewAbsolutePnt3d()->x);
    return xs;
  }
  QBar bar;
  CBarRuleProcessor processor;
};

TEST_F(RuleEngineTest, DeleteRulesRemoveExactlyTheSelectedCuts) {
  struct Case {
    int op;
    double value;
    bool negate;
    std::vector<double> left;
  } cases[] = {{13, 400.0, false, {100.0}},       {10, 500.0, false, {100.0, 900.0}},
               {13, 400.0, true, {500.0, 900.0}}, {11, 50.0, false, {100.0, 500.0, 900.0}},
               {15, 500.0, false, {500.0}}};
  for (const Case& c : cases) {
    AddDeleteRule(c.op, c.value, c.negate);
    const size_t before = bar.cuts.size();
    EXPECT_TRUE(processor.ApplyRules());
    EXPECT_EQ(Xs(), c.left) << c.op << " " << c.value;
    EXPECT_EQ(processor.result.deletedIds.size(), before - c.left.size());
    EXPECT_EQ(processor.result.selectedCount, static_cast<int>(before - c.left.size()));
    for (QCut* cut : bar.cuts) delete cut;
    bar.cuts.clear();
    processor.groups.RemoveAll();
    processor.actionGroups.RemoveAll();
    AddCuts();
  }
}

TEST_F(RuleEngineTest, UnreadableVariableAndSeveralTargetsAreErrors) {
  AddDeleteRule(13, 0.0, false, 2);
  EXPECT_FALSE(processor.ApplyRules());
  EXPECT_EQ(bar.cuts.size(), 3u);
  ASSERT_EQ(processor.result.errors.size(), 1u);

  processor.groups.RemoveAll();
  processor.actionGroups.RemoveAll();
  AddDeleteRule(13, 0.0, false);
  static_cast<CRExCutVarByConstRuleExpr&>(processor.groups.GetAt(0)->checkers.GetAt(0)->checkers.GetAt(0)->Expression())
      .property = 110;  // not readable
  EXPECT_FALSE(processor.ApplyRules());
  EXPECT_EQ(bar.cuts.size(), 3u);
}

TEST(RuleExecutors, DeleteOfACutWithoutItsBarFails) {
  CAExCutDeleteExec exec(std::make_unique<CActCutDelete>());
  exec.GetAction().destItemIdx = 0;
  QCut loose(nullptr);
  std::string error;
  EXPECT_FALSE(exec.Execute({&loose}, error));
  EXPECT_EQ(error, "Bar null pointer found in Cut");
}

}  // namespace
