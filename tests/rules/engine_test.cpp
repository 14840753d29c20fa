// The rules engine on one bar: comparisons, the variable checkers, the delete executor and the
// processing of loaded rule groups.
#include <gtest/gtest.h>

#include <unordered_set>
#include <unistd.h>
#include <fstream>
#include <filesystem>

#include "model/qbar.h"
#include "model/qcut.h"
#include "rules/engine/bar_rule_processor.h"
#include "rules/engine/exp_checkers.h"
#include "tests/rules/rule_fixtures.h"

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

using rules_test::CutAt;

class RuleEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallRuleEngine();
    processor.bar = &bar;
    AddCuts();
  }
  void AddCuts() {
    for (double x : {100.0, 500.0, 900.0}) CutAt(bar, x);
  }
  void TearDown() override {
    SetExpCheckerFactory(nullptr);
    SetActionExecFactory(nullptr);
  }
  // One rule "X <op> value" (NOT when `negate`) that deletes the cut it selects.
  void AddDeleteRule(int op, double value, bool negate, int targetCount = 1) {
    rules_test::AddDeleteRule(processor.groups, processor.actionGroups, op, value, negate, targetCount);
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
    EXPECT_EQ(processor.result.changes.deleted.size(), before - c.left.size());
    EXPECT_EQ(processor.result.selectedCount, static_cast<int>(before - c.left.size()));
    for (QCut* cut : bar.cuts) delete cut;
    bar.cuts.clear();
    processor.groups.RemoveAll();
    processor.actionGroups.RemoveAll();
    AddCuts();
  }
}

// Each selection confirmed: No leaves it and the question does not come back for it; Cancel
// stops the run; Yes to each gives what the direct run gives.
TEST_F(RuleEngineTest, ConfirmedSelections) {
  struct Case {
    int answer;
    int questions;
    std::vector<double> left;
  } cases[] = {{7, 3, {100.0, 500.0, 900.0}}, {2, 1, {100.0, 500.0, 900.0}}, {6, 3, {}}};
  for (const Case& c : cases) {
    AddDeleteRule(13, 0.0, false);
    int asked = 0;
    processor.confirm = [&](const CRule&, const std::vector<QCut*>& selected) {
      EXPECT_EQ(selected.size(), 1u);
      ++asked;
      return c.answer;
    };
    processor.ApplyRules();
    EXPECT_EQ(asked, c.questions) << c.answer;
    EXPECT_EQ(Xs(), c.left) << c.answer;
    EXPECT_EQ(processor.result.cancelled, c.answer == 2);
    for (QCut* cut : bar.cuts) delete cut;
    bar.cuts.clear();
    processor.groups.RemoveAll();
    processor.actionGroups.RemoveAll();
    AddCuts();
  }
}

TEST_F(RuleEngineTest, UnreadableVariableIsAnError) {
  AddDeleteRule(13, 0.0, false);
  static_cast<CRExCutVarByConstRuleExpr&>(processor.groups.GetAt(0)->checkers.GetAt(0)->checkers.GetAt(0)->Expression())
      .property = 99999;  // no variable
  EXPECT_FALSE(processor.ApplyRules());
  EXPECT_EQ(bar.cuts.size(), 3u);
}

// Two actions on pairs of cuts: the first deletes the first cut of the pair; the second, on the
// second cut, still reaches it after the renumbering; a third on the deleted cut is skipped.
TEST_F(RuleEngineTest, PairsAreSelectedAndLaterActionsFollowTheDeletedCut) {
  AddDeleteRule(13, 0.0, false, 2);
  CRuleActionsProc* proc = processor.actionGroups.GetAt(0)->processors.GetAt(0);
  auto set = std::make_unique<CActCutVarSetByConst>();
  set->ruleId = proc->executors.GetAt(0)->GetAction().ruleId;
  set->destItemIdx = 1;
  set->destProperty = 140;
  set->sourceOp = 101;
  set->numValue = 7;
  proc->executors.Add(NewActionExec(std::move(set)));
  auto again = std::make_unique<CActCutDelete>();
  again->ruleId = proc->executors.GetAt(0)->GetAction().ruleId;
  again->destItemIdx = 0;
  proc->executors.Add(NewActionExec(std::move(again)));
  const CMGuid second = bar.cuts[1]->guid1;
  EXPECT_TRUE(processor.ApplyRules());
  // (100, 500) matched: 100 deleted, 500 set; 900 alone makes no pair.
  EXPECT_EQ(Xs(), (std::vector<double>{500.0, 900.0}));
  EXPECT_EQ(bar.cuts[0]->guid1, second);
  EXPECT_EQ(bar.cuts[0]->offsetW.offset, 7);
  EXPECT_EQ(processor.result.changes.deleted.size(), 1u);
  ASSERT_EQ(processor.result.changes.modified.size(), 1u);
  ASSERT_EQ(processor.result.unchanged.size(), 1u);  // 900
  EXPECT_EQ(processor.result.unchanged[0].cut, bar.cuts[1]);
}

// Triples of cuts in rising X: the ordered combinations are tried up to 50000 of them; a group
// with more stops the run with the limit's message instead of passing over the rule.
TEST_F(RuleEngineTest, CombinationLimit) {
  struct Case {
    int cuts;
    bool tried;
  } cases[] = {{37, true}, {40, false}};  // 37 x 36 x 35 = 46620; 40 x 39 x 38 = 59280
  for (const Case& c : cases) {
    for (QCut* cut : bar.cuts) delete cut;
    bar.cuts.clear();
    processor.groups.RemoveAll();
    processor.actionGroups.RemoveAll();
    for (int i = 0; i < c.cuts; ++i) CutAt(bar, 1000.0 - 10 * i);  // falling: rising triples come late
    AddDeleteRule(13, 0.0, false, 3);
    CRuleCondChecker* checker = processor.groups.GetAt(0)->checkers.GetAt(0);
    for (int i = 1; i <= 2; ++i) rules_test::AddCompareX(*checker, i, 13, i - 1);
    if (c.tried) {
      EXPECT_TRUE(processor.ApplyRules());
      EXPECT_EQ(bar.cuts.size(), static_cast<size_t>(c.cuts - c.cuts / 3));
    } else {
      try {
        processor.ApplyRules();
        ADD_FAILURE() << "no limit";
      } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(": 59280"), std::string::npos) << e.what();
      }
      EXPECT_EQ(bar.cuts.size(), 40u);
    }
  }
}

// Deleting by X range around the item: both limits excluded, machinings added by the rules kept.
TEST_F(RuleEngineTest, DeleteByXRange) {
  for (double x : {480.0, 520.0, 470.0}) CutAt(bar, x);
  const std::unordered_set<const QCut*> added{bar.cuts[3]};  // 480
  auto action = std::make_unique<CActCutDeleteByXAxis>();
  action->destItemIdx = 0;
  action->param1 = 30;  // before: 470 is on the limit
  action->param2 = 20;  // after: 520 is on the limit
  CAExCutDeleteByXAxisExec exec(std::move(action));
  exec.ruleAdded = &added;
  std::string error;
  ASSERT_TRUE(exec.Execute({bar.cuts[1]}, error)) << error;
  EXPECT_EQ(Xs(), (std::vector<double>{100.0, 900.0, 480.0, 520.0, 470.0}));
  EXPECT_EQ(exec.changes.deleted.size(), 1u);
  // An item index beyond the items is refused, nothing deleted.
  exec.GetAction().destItemIdx = 1;
  EXPECT_FALSE(exec.Execute({bar.cuts[0]}, error));
  EXPECT_TRUE(exec.changes.error);
  EXPECT_EQ(bar.cuts.size(), 5u);
}

// The LDT name of an action is a plain file name found under the LDT folder, the series first.
TEST(RuleExecutors, LdtFileIsAPlainNameUnderTheFolder) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("tornix_ldt_find_" + std::to_string(::getpid()));
  fs::remove_all(root);
  for (const char* f : {"A/hinge.ldt", "FRAMES/Hinge.LDT", "outside.ldt"}) {
    fs::create_directories((root / "ldt" / f).parent_path());
    std::ofstream(root / "ldt" / f) << "x";
  }
  std::ofstream(root / "secret.ldt") << "x";
  const std::string folder = (root / "ldt").string();
  EXPECT_EQ(FindLdtFile(folder, "FRAMES", "hinge.ldt"), (root / "ldt" / "FRAMES" / "Hinge.LDT").string());
  EXPECT_EQ(FindLdtFile(folder, "TUBES", "hinge.ldt"), (root / "ldt" / "A" / "hinge.ldt").string());
  for (const char* name : {"../secret.ldt", "..\\secret.ldt", "A/hinge.ldt", "C:hinge.ldt", "..", "", "/tmp/x.ldt"}) {
    EXPECT_FALSE(IsPlainFileName(name)) << name;
    EXPECT_EQ(FindLdtFile(folder, "", name), "") << name;
  }
  EXPECT_EQ(FindLdtFile(folder, "../..", "secret.ldt"), "");  // the series is no way out either
  fs::remove_all(root);

  QBar bar;
  auto* cut = new QCut(&bar);
  bar.AddCut(cut);
  auto action = std::make_unique<CActCutsAddByLdt>();
  action->destItemIdx = 0;
  action->ldtFileName = "hinge.ldt";
  CAExCutsAddByLdtExec exec(std::move(action));
  std::string error;
  EXPECT_FALSE(exec.Execute({cut}, error));  // a bar without profile
  EXPECT_EQ(error, "Profile null pointer found into Cut");
  EXPECT_TRUE(exec.changes.error);
}

// Functions of two machinings and of two variables, and the machining comparisons that cannot be
// computed (CONTAIN: an error, and no pick list offers it).
TEST(RuleCheckers, FunctionsAndCutComparisons) {
  InstallRuleEngine();
  QBar bar;
  const QCut* a = CutAt(bar, 100);
  const QCut* b = CutAt(bar, 130);
  auto distance = std::make_unique<CRExCutsFunctionByConstRuleExpr>();
  distance->mode = 1;
  distance->itemIdx1 = 1;
  distance->itemIdx2 = 0;
  distance->function = 1;  // distance in X
  distance->compOp = 10;
  distance->valueMode = 1;
  distance->numValue = 30;
  std::unique_ptr<CEChExpChecker> d(NewExpChecker(std::move(distance)));
  d->Evaluate(b, 1, {a});
  EXPECT_TRUE(d->valid && d->result && !d->error);
  d->Evaluate(b, 0, {});  // about the second position: true for the first
  EXPECT_TRUE(d->valid && d->result);

  auto sum = std::make_unique<CRExCutVarsFunctionByConstRuleExpr>();
  sum->mode = 2;  // NOT
  sum->itemIdx1 = 1;
  sum->property1 = 102;
  sum->function = 103;  // value 2 minus value 1
  sum->itemIdx2 = 0;
  sum->property2 = 102;
  sum->compOp = 10;
  sum->valueMode = 1;
  sum->numValue = -30;
  std::unique_ptr<CEChExpChecker> v(NewExpChecker(std::move(sum)));
  v->Evaluate(b, 1, {a});
  EXPECT_TRUE(v->valid && !v->result);

  auto contain = std::make_unique<CRExCutByCutRuleExpr>();
  contain->mode = 1;
  contain->itemIdx1 = 1;
  contain->itemIdx2 = 0;
  contain->compOp = 21;
  std::unique_ptr<CEChExpChecker> c(NewExpChecker(std::move(contain)));
  c->Evaluate(b, 1, {a});
  EXPECT_TRUE(c->error);
  EXPECT_FALSE(c->valid);
  const TornixDB_Enum::CLup& ops = TornixDB_Enum::CLupRuleExprCompOp();
  for (int i = 0; i < ops.Count(); ++i) EXPECT_EQ(ops.GetItem(i).hidden, ops.GetItem(i).value == 21);
  SetExpCheckerFactory(nullptr);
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
