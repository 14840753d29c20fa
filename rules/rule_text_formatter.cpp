#include "rules/rule_text_formatter.h"

#include <cmath>

#include "platform/numbers.h"
#include "platform/text.h"
#include "rules/lookups.h"

namespace TornixDB_Rule {

using namespace TornixDB_Enum;

namespace {

// `a` + " " + `b`, the blank only when `a` is not empty.
std::string ThenBlank(const std::string& a, const std::string& b) { return a.empty() ? b : a + " " + b; }
// `a` + " " + `b`, the blank only when `b` is not empty.
std::string BlankThen(const std::string& a, const std::string& b) { return b.empty() ? a : a + " " + b; }

const int kMachiningKind = 101;
const int kHoleSubKind = 10501;

}  // namespace

CRuleTextFormatter::CRuleTextFormatter() : decimalSeparator(".") {}

CRuleTextFormatter CRuleTextFormatter::ForGrids() {
  CRuleTextFormatter f;
  f.itemPrefix = "[";
  f.itemSuffix = "]";
  f.hideUndefinedItem = true;
  return f;
}

std::string CRuleTextFormatter::NumberText(double value) const {
  const int width = decimals + 2;
  std::string text = platform::FormatFixed(value, decimals < 0 ? 0 : decimals);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  if (decimalSeparator != ".") {
    std::string out;
    for (char c : text) out += c == '.' ? decimalSeparator : std::string(1, c);
    text = out;
  }
  return text;
}

std::string CRuleTextFormatter::QuotedText(std::string_view text) const { return "'" + std::string(text) + "'"; }

std::string CRuleTextFormatter::ItemIndexText(int index, bool expression) const {
  if (index == -1) {
    if (hideUndefinedItem) return {};
    if (!undefinedItemText.empty()) return undefinedItemText;
  }
  if (index == -2) {
    if (hideCurrentItem) return {};
    if (!currentItemText.empty()) return currentItemText;
  }
  const CLup& lup = expression ? CLupRuleExprItemIdx() : CLupActionItemIdx();
  return itemPrefix + lup.ItemIndexText(index) + itemSuffix;
}

std::string CRuleTextFormatter::PropertyText(int p) const {
  return propertyPrefix + CLupProperty().TextByValue(p) + propertySuffix;
}
std::string CRuleTextFormatter::FunctionText(int f) const {
  return functionPrefix + CLupRuleExprFunction().TextByValue(f) + functionSuffix;
}
std::string CRuleTextFormatter::OperatorText(int op) const {
  return operatorPrefix + CLupRuleExprCompOp().TextByValue(op) + operatorSuffix;
}
std::string CRuleTextFormatter::SourceOpText(int op) const {
  return operatorPrefix + CLupActionSourceOp().TextByValue(op) + operatorSuffix;
}
std::string CRuleTextFormatter::ActionTypeText(int type) const { return CLupActionType().TextByValue(type); }

std::string CRuleTextFormatter::ItemPropertyText(int item, int property, bool expression) const {
  return ThenBlank(ItemIndexText(item, expression), PropertyText(property));
}
std::string CRuleTextFormatter::ItemActionTypeText(int item, int type) const {
  return ThenBlank(ItemIndexText(item), ActionTypeText(type));
}
std::string CRuleTextFormatter::CutsFunctionText(int item1, int function, int item2) const {
  return BlankThen(ThenBlank(ItemIndexText(item1, true), FunctionText(function)), ItemIndexText(item2, true));
}
std::string CRuleTextFormatter::PropsFunctionText(int p1, int function, int p2) const {
  return PropertyText(p1) + " " + FunctionText(function) + " " + PropertyText(p2);
}
std::string CRuleTextFormatter::ItemPropsFunctionText(int i1, int p1, int function, int i2, int p2) const {
  return ItemPropertyText(i1, p1, true) + " " + FunctionText(function) + " " + ItemPropertyText(i2, p2, true);
}

std::string CRuleTextFormatter::ApplyRuleMode(std::string_view text, int mode) const {
  if (mode == 1) return std::string(text);
  if (mode == 2) return CLupRuleMode().TextByValue(2) + "(" + std::string(text) + ")";
  return "??" "?(" + std::string(text) + ")";
}

std::string CRuleTextFormatter::ApplyExprMode(std::string_view text, int mode) const {
  if (mode == 1) return std::string(text);
  if (mode == 2) return CLupRuleExprMode().TextByValue(2) + "(" + std::string(text) + ")";
  return "??" "?(" + std::string(text) + ")";
}

std::string CRuleTextFormatter::VariableValueText(int property, double number) const {
  if (property == kMachiningKind || property == kHoleSubKind) {
    const CLup& lup = property == kMachiningKind ? CLupTipoLavValue() : CLupTipoLav2Value();
    return platform::ToUpper(lup.TextByValue(static_cast<int32_t>(std::trunc(number))));
  }
  return NumberText(number);
}

std::string CRuleTextFormatter::CutByCutText(int item1, int op, int item2) const {
  return BlankThen(ThenBlank(ItemIndexText(item1, true), OperatorText(op)), ItemIndexText(item2, true));
}

std::string CRuleTextFormatter::PropertyByValueText(bool withItem, int item, int property, int op, int valueMode,
                                                    double number, std::string_view text) const {
  std::string head = withItem ? ItemPropertyText(item, property, true) : PropertyText(property);
  std::string value = valueMode == 1 ? VariableValueText(property, number) : QuotedText(text);
  return head + " " + OperatorText(op) + " " + value;
}

std::string CRuleTextFormatter::PropertyByPropertyText(bool withItems, int item1, int property1, int op, int item2,
                                                       int property2) const {
  if (!withItems) return PropertyText(property1) + " " + OperatorText(op) + " " + PropertyText(property2);
  return ItemPropertyText(item1, property1, true) + " " + OperatorText(op) + " " + ItemPropertyText(item2, property2, true);
}

std::string CRuleTextFormatter::CutsFunctionByValueText(int item1, int function, int item2, int op, int valueMode,
                                                        double number, std::string_view text) const {
  return CutsFunctionText(item1, function, item2) + OperatorText(op) + " " +
         (valueMode == 1 ? NumberText(number) : QuotedText(text));
}

std::string CRuleTextFormatter::CutsFunctionByPropertyText(int item1, int function, int item2, int op, int item3,
                                                           int property3) const {
  return BlankThen(CutsFunctionText(item1, function, item2) + OperatorText(op), ItemIndexText(item3, true)) + " " +
         PropertyText(property3);
}

std::string CRuleTextFormatter::PropsFunctionByValueText(bool withItems, int item1, int property1, int function,
                                                         int item2, int property2, int op, int valueMode, double number,
                                                         std::string_view text) const {
  std::string head = withItems ? ItemPropsFunctionText(item1, property1, function, item2, property2)
                               : PropsFunctionText(property1, function, property2);
  return head + " " + OperatorText(op) + " " + (valueMode == 1 ? NumberText(number) : QuotedText(text));
}

std::string CRuleTextFormatter::PropsFunctionByPropertyText(bool withItems, int item1, int property1, int function,
                                                            int item2, int property2, int op, int item3,
                                                            int property3) const {
  if (!withItems)
    return PropsFunctionText(property1, function, property2) + " " + OperatorText(op) + " " + PropertyText(property3);
  return ItemPropsFunctionText(item1, property1, function, item2, property2) + " " + OperatorText(op) + " " +
         ItemPropertyText(item3, property3, true);
}

std::string CRuleTextFormatter::ActionText(bool withItem, int item, int type) const {
  return withItem ? ItemActionTypeText(item, type) : ActionTypeText(type);
}

std::string CRuleTextFormatter::SetVariableByValueText(bool withItem, int item, int property, int op, int valueMode,
                                                       double number, std::string_view text) const {
  std::string head = withItem ? ItemPropertyText(item, property) : PropertyText(property);
  return head + " " + SourceOpText(op) + " " + (valueMode == 1 ? NumberText(number) : QuotedText(text));
}

std::string CRuleTextFormatter::SetVariableByVariableText(bool withItems, int item, int property, int op,
                                                          int sourceItem, int sourceProperty) const {
  std::string head = withItems ? ItemPropertyText(item, property) : PropertyText(property);
  std::string source = withItems ? ItemPropertyText(sourceItem, sourceProperty) : PropertyText(sourceProperty);
  return head + " " + SourceOpText(op) + " " + source;
}

}  // namespace TornixDB_Rule
