#pragma once
// Lookups: the fixed lists through which the rules engine names its codes, each item a value, a
// message key and the text shown for it (the key until it is translated).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace TornixDB_Enum {

struct CLupItem {
  int32_t value = 0;
  std::string textKey;
  std::string text;
  std::string text1;
  std::string text2;  // tooltip text of the lookup loader
  bool hidden = false;
};

class CLup {
 public:
  CLup(std::vector<std::pair<int32_t, const char*>> items, int32_t defaultValue = 0);
  virtual ~CLup() = default;
  int Count() const { return static_cast<int>(items_.size()); }
  // Throws std::out_of_range outside the items.
  const CLupItem& GetItem(int index) const;
  CLupItem& GetItem(int index);
  int32_t DefaultValue() const { return default_; }
  // The text of the first item of that value, or the value in decimal.
  std::string TextByValue(int32_t value) const;
  // Item index lookups: the index plus 1, or for a special (negative) index the text of its item.
  std::string ItemIndexText(int32_t index) const;
  void AddItem(int32_t value, std::string_view key);

 private:
  std::vector<CLupItem> items_;
  int32_t default_;
};

// A message lookup (key -> text); empty means no translator.
using Translator = std::function<std::string(std::string_view key)>;
void Translate(CLup& lup, const Translator& translator);
void TranslateByIndex(CLup& lup, const Translator& translator);
void MakeTextsUpper(CLup& lup);

CLup& CLupRuleExprType();
CLup& CLupRuleExprMode();
CLup& CLupRuleExprFunction();
CLup& CLupRuleExprCompOp();
CLup& CLupRuleExprCompValueMode();
CLup& CLupRuleExprItemIdx();
CLup& CLupRuleMode();
CLup& CLupActionType();
CLup& CLupActionSourceOp();
CLup& CLupActionSourceValueMode();
CLup& CLupActionItemIdx();
CLup& CLupProperty();
CLup& CLupTipoLavValue();
CLup& CLupTipoLav2Value();
// Every lookup above, for translating them all at once.
std::vector<CLup*> AllLookups();

// The cut and piece variables rules may read or set.
bool IsCutVariableId(int value);

}  // namespace TornixDB_Enum
