// The rule model: expressions, lookups, texts and condition checking.
#include <gtest/gtest.h>

#include "model/qbar.h"
#include "model/qcut.h"
#include "rules/lookups.h"
#include "rules/rule_model.h"
#include "rules/rule_text_formatter.h"

using namespace TornixDB_Rule;
using namespace TornixDB_Enum;

namespace {

// Texts of the lookups: the key without its prefix, so that a test reads what it expects.
std::string Short(std::string_view key) {
  std::string k(key);
  size_t p = k.rfind("__");
  if (p != std::string::npos) return k.substr(p + 2);
  return k.rfind("IDS_EXPR_", 0) == 0 ? k.substr(9) : k;
}

class RulesTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    for (CLup* l : AllLookups()) Translate(*l, Short);
  }
  void TearDown() override {
    for (CLup* l : AllLookups()) Translate(*l, [](std::string_view k) { return std::string(k); });
  }
  CRuleTextFormatter f = CRuleTextFormatter::ForGrids();
};

// A checker whose answers the test sets.
class FakeChecker : public CEChExpChecker {
 public:
  FakeChecker(bool v, bool r, int* calls)
      : CEChExpChecker(std::make_unique<CRExCutByCutRuleExpr>()), v_(v), r_(r), calls_(calls) {}
  void Evaluate(const QCut*, int, const std::vector<const QCut*>&) override {
    ++*calls_;
    valid = v_;
    result = r_;
  }

 private:
  bool v_, r_;
  int* calls_;
};

}  // namespace

TEST(RulesExpressions, ItemIndexes) {
  CRExCutByCutRuleExpr e;
  e.itemIdx1 = e.itemIdx2 = 0;
  std::vector<int> l;
  e.GetItemIndexes(l);
  EXPECT_EQ(l, std::vector<int>{0});
  e.itemIdx1 = -1;
  e.itemIdx2 = 2;
  e.GetItemIndexes(l);
  EXPECT_EQ(l, std::vector<int>{2});
  CRExCutVarsFunctionByCutVarRuleExpr f;
  f.itemIdx1 = -2;
  f.itemIdx2 = 1;
  f.itemIdx3 = -3;
  f.GetItemIndexes(l);
  EXPECT_EQ(l, (std::vector<int>{-2, 1, -3}));
  f.GetValidItemIndexes(l);
  EXPECT_EQ(l, std::vector<int>{1});
}

TEST(RulesExpressions, CloneAndClear) {
  CRExCutVarByConstRuleExpr e;
  e.exprId.Data1 = 5;
  e.order = 3;
  e.valueMode = 2;
  e.textValue = "HINGE";
  e.numValue = 1.5;
  std::unique_ptr<CRExRuleExpr> c(e.Clone());
  auto& copy = static_cast<CRExCutVarByConstRuleExpr&>(*c);
  EXPECT_EQ(copy.exprId, e.exprId);
  EXPECT_EQ(copy.textValue, "HINGE");
  EXPECT_EQ(copy.numValue, 1.5);
  copy.Clear();
  EXPECT_TRUE(copy.exprId.IsNull());
  EXPECT_EQ(copy.itemIdx, -1);
  EXPECT_EQ(copy.textValue, "");
}

TEST(RulesLookups, TextsByValueAndItemIndex) {
  EXPECT_EQ(CLupRuleExprCompOp().TextByValue(99), "99");
  EXPECT_EQ(CLupRuleExprCompOp().TextByValue(20), "IDS_RULE_EXPR_COMPARE_OP__COAXIAL");  // untranslated: the key
  const CLup& idx = CLupActionItemIdx();
  EXPECT_EQ(idx.ItemIndexText(0), "1");
  EXPECT_EQ(idx.ItemIndexText(4), "5");
  EXPECT_EQ(idx.ItemIndexText(-1), "IDS_ACTION_ITEM_IDX__UNDEFINED");
  EXPECT_EQ(idx.ItemIndexText(-3), "-2");
  EXPECT_EQ(CLupTipoLavValue().DefaultValue(), INT32_MIN);
  EXPECT_EQ(CLupTipoLavValue().TextByValue(7), "7");
  EXPECT_THROW(idx.GetItem(5), std::out_of_range);
  for (int v : {0, 10, 19, 101, 106, 113, 123, 132, 140, 150, 203, 303, 500, 501, 10501}) EXPECT_TRUE(IsCutVariableId(v)) << v;
  for (int v : {-1, 9, 20, 107, 114, 141, 204, 502, 10500}) EXPECT_FALSE(IsCutVariableId(v)) << v;
}

TEST_F(RulesTexts, FormatterBuildingBlocks) {
  EXPECT_EQ(f.NumberText(2.5), "2.500");
  EXPECT_EQ(f.NumberText(10), "10.000");
  CRuleTextFormatter zero;
  zero.decimals = 0;
  EXPECT_EQ(zero.NumberText(5), " 5");
  CRuleTextFormatter comma;
  comma.decimalSeparator = ",";
  EXPECT_EQ(comma.NumberText(2.5), "2,500");
  EXPECT_EQ(f.CutByCutText(0, 20, 1), "[1] COAXIAL [2]");
  EXPECT_EQ(f.CutByCutText(0, 20, -1), "[1] COAXIAL");
  EXPECT_EQ(f.OperatorText(99), "99");
  CRuleTextFormatter hidden = f;
  hidden.hideCurrentItem = true;
  EXPECT_EQ(hidden.ItemPropertyText(-2, 102), "102");
  EXPECT_EQ(f.ApplyExprMode("x", 2), "NOT(x)");
  EXPECT_EQ(f.ApplyExprMode("x", 0), "???(x)");
}

TEST_F(RulesTexts, ExpressionTexts) {
  CRExCutVarByConstRuleExpr v;
  v.itemIdx = 1;
  v.property = 13;
  v.compOp = 13;
  v.valueMode = 1;
  v.numValue = 500;
  v.mode = 1;
  EXPECT_EQ(v.ParamsToText(f, 1), "13 GREAT_THAN 500.000");
  EXPECT_EQ(v.ParamsToText(f, 2), "[2] 13 GREAT_THAN 500.000");
  v.valueMode = 0;
  EXPECT_EQ(v.ParamsToText(f, 2), "???");
  // Current index 2 of an expression reads as its own text, not as the number -2.
  CRExCutVarByCutVarRuleExpr w;
  w.itemIdx1 = -3;
  w.property1 = 102;
  w.compOp = 10;
  w.itemIdx2 = 0;
  w.property2 = 102;
  w.mode = 2;
  EXPECT_EQ(w.ParamsToText(f, 2), "NOT([CURR_INDEX2] 102 EQUAL [1] 102)");
  CRExCutsFunctionByConstRuleExpr fn;
  fn.itemIdx1 = 0;
  fn.function = 1;
  fn.itemIdx2 = 1;
  fn.compOp = 11;
  fn.valueMode = 2;
  fn.textValue = "A";
  fn.mode = 1;
  EXPECT_EQ(fn.ParamsToText(f, 2), "[1] DISTANCE_X [2]LESS_THAN 'A'");
}

TEST_F(RulesTexts, RuleConditionAndActions) {
  CRule r;
  r.targetItemCount = 2;
  r.exprJoin = 1;
  r.ruleMode = 1;
  auto* a = new CRExCutByCutRuleExpr;
  a->itemIdx1 = 0;
  a->compOp = 20;
  a->itemIdx2 = 1;
  a->mode = 1;
  r.expressions.Add(a);
  EXPECT_EQ(ConditionToText(r, f, Short), "[1] COAXIAL [2]");
  r.expressions.Add(a->Clone());
  EXPECT_EQ(ConditionToText(r, f, Short), "([1] COAXIAL [2]) AND ([1] COAXIAL [2])");
  auto* del = new CActCutDelete;
  del->actionType = 1;
  del->destItemIdx = 0;
  r.actions.Add(del);
  r.ruleMode = 2;
  EXPECT_EQ(ActionsToText(r, f, "; "), "NOT([1] CUT_DELETE)");
  CRule copy;
  copy.CopyFrom(r);
  EXPECT_EQ(copy.expressions.GetCount(), 2);
  EXPECT_NE(copy.expressions.GetAt(0), r.expressions.GetAt(0));
  EXPECT_EQ(copy.actions.GetCount(), 0);
}

TEST(RulesModel, SortKeepsEqualOrders) {
  CRuleList list;
  for (int order : {2, 1, 2}) {
    auto* r = new CRule;
    r->order = order;
    r->description = std::to_string(list.GetCount());
    list.Add(r);
  }
  list.SortByOrder();
  EXPECT_EQ(list.GetAt(0)->description, "1");
  EXPECT_EQ(list.GetAt(1)->description, "0");
  EXPECT_EQ(list.GetAt(2)->description, "2");
}

TEST(RulesModel, ConditionCheckingJoinsAndModes) {
  struct Case {
    int join, mode;
    std::vector<std::pair<bool, bool>> answers;  // valid, result
    bool expected;
    int calls;
  };
  const Case cases[] = {
      {1, 1, {}, true, 0},
      {1, 2, {}, true, 0},  // no expression: true, the mode not applied
      {1, 1, {{true, true}, {true, false}, {true, true}}, false, 2},
      {1, 2, {{true, true}, {true, false}, {true, true}}, true, 2},
      {2, 2, {{false, false}, {true, true}}, true, 2},  // a result not valid: no inversion
      {2, 1, {{true, false}, {true, false}}, false, 2},
      {2, 2, {{true, false}, {true, false}}, true, 2},
      {7, 2, {{true, false}, {true, true}}, true, 1},
  };
  QBar bar;
  QCut cut(&bar);
  for (const Case& c : cases) {
    CRuleCondChecker checker;
    checker.rule.exprJoin = c.join;
    checker.rule.ruleMode = c.mode;
    int calls = 0;
    for (auto [v, r] : c.answers) checker.checkers.Add(new FakeChecker(v, r, &calls));
    std::vector<std::string> log;
    checker.OnLogMessage.Hook(&log, [&log](const CRuleCondChecker*, const CRuleCondLogMessage& m) { log.push_back(m.text); });
    EXPECT_EQ(checker.Evaluate(&cut, 0, {}), c.expected) << c.join << "/" << c.mode;
    EXPECT_EQ(calls, c.calls);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.front().find("=[[0]]"), std::string::npos) << log.front();  // not in its bar's list
  }
}
