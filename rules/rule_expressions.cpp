/*
 * Implements what the kinds of rule expression share: reset, copying, the list of items they refer
 * to, and their text. For the items, each kind hands its index fields to Indexes, and
 * GetValidItemIndexes then keeps the real positions. For the text, each kind has the formatter
 * build the comparison and passes the result through ApplyExprMode with the expression's mode.
 */
#include "rules/rule_expressions.h"

#include <algorithm>

#include "rules/rule_text_formatter.h"

namespace TornixDB_Rule {

// Skips the undefined index -1 and repeats, keeping the order of first use. Other negative
// indexes, such as -2, are entered.
void CRExRuleExpr::AddIndex(std::vector<int>& list, int index) {
  if (index != -1 && std::find(list.begin(), list.end(), index) == list.end()) list.push_back(index);
}

void CRExRuleExpr::Clear() {
  exprId = {};
  ruleId = {};
  order = type = mode = 0;
}

// Leaves out the special negative indexes, which name no fixed item: fields 2, -2 and 2 are first
// gathered as 2, -2 and end as 2 alone.
void CRExRuleExpr::GetValidItemIndexes(std::vector<int>& list) const {
  list.clear();
  std::vector<int> all;
  GetItemIndexes(all);
  for (int i : all)
    if (i >= 0) list.push_back(i);
}

void CRExRuleExpr::CopyFrom(const CRExRuleExpr& other) {
  // Without this test, Clear would wipe the source before it is read.
  if (&other == this) return;
  Clear();
  // Only the common fields are taken over here; a kind's own fields need their own copying.
  exprId = other.exprId;
  ruleId = other.ruleId;
  order = other.order;
  type = other.type;
  mode = other.mode;
}

namespace {

// The same indexes from a list of fields.
void Indexes(std::vector<int>& list, std::initializer_list<int> fields) {
  // Earlier content of the list is dropped, so results of several expressions cannot be gathered
  // by passing the same list; AddIndex appends instead.
  list.clear();
  for (int i : fields)
    if (i != -1 && std::find(list.begin(), list.end(), i) == list.end()) list.push_back(i);
}

}  // namespace

// Each kind's Clear: the common fields and its own back to their defaults.
#define TORNIX_EXPR_CLEAR(Class) \
  void Class::Clear() { *this = Class(); }
// Assigning a fresh object also resets fields added to a kind later, provided they have default
// initialisers.
TORNIX_EXPR_CLEAR(CRExCutByCutRuleExpr)
TORNIX_EXPR_CLEAR(CRExCutsFunctionByConstRuleExpr)
TORNIX_EXPR_CLEAR(CRExCutsFunctionByCutVarRuleExpr)
TORNIX_EXPR_CLEAR(CRExCutVarByConstRuleExpr)
TORNIX_EXPR_CLEAR(CRExCutVarByCutVarRuleExpr)
TORNIX_EXPR_CLEAR(CRExCutVarsFunctionByConstRuleExpr)
TORNIX_EXPR_CLEAR(CRExCutVarsFunctionByCutVarRuleExpr)
#undef TORNIX_EXPR_CLEAR

void CRExCutByCutRuleExpr::GetItemIndexes(std::vector<int>& l) const { Indexes(l, {itemIdx1, itemIdx2}); }
void CRExCutsFunctionByConstRuleExpr::GetItemIndexes(std::vector<int>& l) const { Indexes(l, {itemIdx1, itemIdx2}); }
// The third index belongs to the variable on the right of the comparison; left out, an item used
// only there would seem unused.
void CRExCutsFunctionByCutVarRuleExpr::GetItemIndexes(std::vector<int>& l) const {
  Indexes(l, {itemIdx1, itemIdx2, itemIdx3});
}
// Gives at most one entry, and an empty list while the item is undefined.
void CRExCutVarByConstRuleExpr::GetItemIndexes(std::vector<int>& l) const { Indexes(l, {itemIdx}); }
void CRExCutVarByCutVarRuleExpr::GetItemIndexes(std::vector<int>& l) const { Indexes(l, {itemIdx1, itemIdx2}); }
void CRExCutVarsFunctionByConstRuleExpr::GetItemIndexes(std::vector<int>& l) const { Indexes(l, {itemIdx1, itemIdx2}); }
void CRExCutVarsFunctionByCutVarRuleExpr::GetItemIndexes(std::vector<int>& l) const {
  Indexes(l, {itemIdx1, itemIdx2, itemIdx3});
}

namespace {

// The modes are 1 for a number and 2 for a text, as in CLupRuleExprCompValueMode.
bool KnownMode(int valueMode) { return valueMode == 1 || valueMode == 2; }

}  // namespace

// The target item count is ignored, because CutByCutText takes no flag for it.
std::string CRExCutByCutRuleExpr::ParamsToText(const CRuleTextFormatter& f, int) const {
  return f.ApplyExprMode(f.CutByCutText(itemIdx1, compOp, itemIdx2), mode);
}

std::string CRExCutsFunctionByConstRuleExpr::ParamsToText(const CRuleTextFormatter& f, int) const {
  // Returns before ApplyExprMode, so the placeholder carries no mode.
  if (!KnownMode(valueMode)) return "???";
  return f.ApplyExprMode(f.CutsFunctionByValueText(itemIdx1, function, itemIdx2, compOp, valueMode, numValue, textValue),
                         mode);
}

std::string CRExCutsFunctionByCutVarRuleExpr::ParamsToText(const CRuleTextFormatter& f, int) const {
  return f.ApplyExprMode(f.CutsFunctionByPropertyText(itemIdx1, function, itemIdx2, compOp, itemIdx3, property3), mode);
}

// The flag passed on is false only for exactly one target item; counts of 0 and 3 both give true.
std::string CRExCutVarByConstRuleExpr::ParamsToText(const CRuleTextFormatter& f, int targetItemCount) const {
  if (!KnownMode(valueMode)) return "???";
  return f.ApplyExprMode(
      f.PropertyByValueText(targetItemCount != 1, itemIdx, property, compOp, valueMode, numValue, textValue), mode);
}

// Both sides are variables, so there is no value mode to check first.
std::string CRExCutVarByCutVarRuleExpr::ParamsToText(const CRuleTextFormatter& f, int targetItemCount) const {
  return f.ApplyExprMode(
      f.PropertyByPropertyText(targetItemCount != 1, itemIdx1, property1, compOp, itemIdx2, property2), mode);
}

std::string CRExCutVarsFunctionByConstRuleExpr::ParamsToText(const CRuleTextFormatter& f, int targetItemCount) const {
  if (!KnownMode(valueMode)) return "???";
  return f.ApplyExprMode(f.PropsFunctionByValueText(targetItemCount != 1, itemIdx1, property1, function, itemIdx2,
                                                    property2, compOp, valueMode, numValue, textValue),
                         mode);
}

// The flag for the item count comes first, then the two operands around the function, and last the
// variable compared with.
std::string CRExCutVarsFunctionByCutVarRuleExpr::ParamsToText(const CRuleTextFormatter& f, int targetItemCount) const {
  return f.ApplyExprMode(f.PropsFunctionByPropertyText(targetItemCount != 1, itemIdx1, property1, function, itemIdx2,
                                                       property2, compOp, itemIdx3, property3),
                         mode);
}

void CRExRuleExprList::CopyFrom(const CRExRuleExprList& other) {
  // RemoveAll would otherwise empty the very list that is about to be copied.
  if (&other == this) return;
  RemoveAll();
  // Clone makes a separate object for this list, so later edits of one list's expressions do not
  // reach the other's.
  for (const CRExRuleExpr* e : other) Add(e->Clone());
}

}  // namespace TornixDB_Rule
