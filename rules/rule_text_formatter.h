#pragma once
// One-line texts of rule expressions, actions and conditions: the lookups' texts of the codes with
// item numbering, spacing, numbers, quoting and the NOT decoration.
#include <string>
#include <string_view>

namespace TornixDB_Rule {

class CRuleTextFormatter {
 public:
  CRuleTextFormatter();
  virtual ~CRuleTextFormatter() = default;

  int decimals = 3;
  std::string decimalSeparator;  // "." unless set
  std::string itemPrefix, itemSuffix;
  bool hideUndefinedItem = false;
  std::string undefinedItemText;
  bool hideCurrentItem = false;
  std::string currentItemText;
  std::string propertyPrefix, propertySuffix;
  std::string functionPrefix, functionSuffix;
  std::string operatorPrefix, operatorSuffix;

  // The settings of the rule grids: items "[1]", a missing item left out.
  static CRuleTextFormatter ForGrids();

  std::string NumberText(double value) const;
  std::string QuotedText(std::string_view text) const;
  // Expressions name their items through their own lookup (-2 current index 1, -3 current index 2).
  std::string ItemIndexText(int index, bool expression = false) const;
  std::string PropertyText(int property) const;
  std::string FunctionText(int function) const;
  std::string OperatorText(int op) const;
  std::string SourceOpText(int op) const;
  std::string ActionTypeText(int type) const;
  std::string ItemPropertyText(int item, int property, bool expression = false) const;
  std::string ItemActionTypeText(int item, int type) const;
  std::string CutsFunctionText(int item1, int function, int item2) const;
  std::string PropsFunctionText(int property1, int function, int property2) const;
  std::string ItemPropsFunctionText(int item1, int property1, int function, int item2, int property2) const;
  std::string ApplyRuleMode(std::string_view text, int mode) const;
  std::string ApplyExprMode(std::string_view text, int mode) const;

  // Expression texts (before the mode is applied by the caller through ApplyExprMode).
  std::string CutByCutText(int item1, int op, int item2) const;
  // Variable by constant: valueMode 1 the number, 2 the text; item -1000 leaves the item out.
  std::string PropertyByValueText(bool withItem, int item, int property, int op, int valueMode, double number,
                                  std::string_view text) const;
  std::string PropertyByPropertyText(bool withItems, int item1, int property1, int op, int item2, int property2) const;
  std::string CutsFunctionByValueText(int item1, int function, int item2, int op, int valueMode, double number,
                                      std::string_view text) const;
  std::string CutsFunctionByPropertyText(int item1, int function, int item2, int op, int item3, int property3) const;
  std::string PropsFunctionByValueText(bool withItems, int item1, int property1, int function, int item2, int property2,
                                       int op, int valueMode, double number, std::string_view text) const;
  std::string PropsFunctionByPropertyText(bool withItems, int item1, int property1, int function, int item2,
                                          int property2, int op, int item3, int property3) const;

  // Action texts.
  std::string ActionText(bool withItem, int item, int type) const;
  std::string SetVariableByValueText(bool withItem, int item, int property, int op, int valueMode, double number,
                                     std::string_view text) const;
  std::string SetVariableByVariableText(bool withItems, int item, int property, int op, int sourceItem,
                                        int sourceProperty) const;

 private:
  std::string VariableValueText(int property, double number) const;
};

}  // namespace TornixDB_Rule
