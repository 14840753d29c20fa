/*
 * Builds the code lists as function-local statics, each filled on the first call of its accessor
 * and then handed out by reference, so that a translated text or an added item is seen by later
 * callers too. An item starts with its key as its text; Translate replaces that text from the key,
 * and MakeTextsUpper changes whatever text is there, so it has to run after a translation. One
 * table of variable codes feeds both the property list and IsCutVariableId.
 */
#include "rules/lookups.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "platform/text.h"

namespace TornixDB_Enum {

CLup::CLup(std::vector<std::pair<int32_t, const char*>> items, int32_t defaultValue) : default_(defaultValue) {
  for (const auto& [value, key] : items) AddItem(value, key);
}

// A value already in the list is appended again, and TextByValue goes on finding the first one.
// The vector may move its items when it grows, so a reference from GetItem must not be kept across
// this call.
void CLup::AddItem(int32_t value, std::string_view key) {
  CLupItem item;
  item.value = value;
  item.textKey = std::string(key);
  item.text = item.textKey;
  items_.push_back(std::move(item));
}

// Takes a position, not a value: in CLupRuleExprCompOp, position 1 holds value 10.
const CLupItem& CLup::GetItem(int index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("CLup::GetItem: index out of range");
  return items_[static_cast<size_t>(index)];
}

// Translate and MakeTextsUpper rewrite the texts in place through this form.
CLupItem& CLup::GetItem(int index) {
  if (index < 0 || index >= Count()) throw std::out_of_range("CLup::GetItem: index out of range");
  return items_[static_cast<size_t>(index)];
}

// A match with an empty text, as a translator may leave behind, also gives the number; the search
// does not go on to a later duplicate.
std::string CLup::TextByValue(int32_t value) const {
  for (const CLupItem& item : items_)
    if (item.value == value) return item.text.empty() ? std::to_string(value) : item.text;
  return std::to_string(value);
}

// With CLupRuleExprItemIdx, index 0 gives "1" and -2 gives the text of its item. A negative index
// without an item or text falls through to the number, so -5 gives "-4".
std::string CLup::ItemIndexText(int32_t index) const {
  if (index < 0)
    for (const CLupItem& item : items_)
      if (item.value == index && !item.text.empty()) return item.text;
  // Widened before the addition, because INT32_MAX + 1 would overflow in 32 bits.
  return std::to_string(static_cast<int64_t>(index) + 1);
}

// Starts from textKey and not from the present text, so it can be repeated with another language.
// Hidden items are translated too, and an empty result is stored as it is.
void Translate(CLup& lup, const Translator& translator) {
  if (!translator) return;
  for (int i = 0; i < lup.Count(); ++i) lup.GetItem(i).text = translator(lup.GetItem(i).textKey);
}

void TranslateByIndex(CLup& lup, const Translator& translator) { Translate(lup, translator); }

// The keys keep their case, so a later Translate still finds its messages, but it also undoes the
// upper case.
void MakeTextsUpper(CLup& lup) {
  for (int i = 0; i < lup.Count(); ++i) lup.GetItem(i).text = platform::ToUpper(lup.GetItem(i).text);
}

// The values have gaps and are not positions: 11 stands at position 3. Use TextByValue for a code
// and GetItem for a position.
CLup& CLupRuleExprType() {
  static CLup l({{0, "IDS_RULE_EXPR_TYPE__UNKNOWN"}, {1, "IDS_RULE_EXPR_TYPE__CUT"},
                 {2, "IDS_RULE_EXPR_TYPE__CUTS_FUNCTION"}, {11, "IDS_RULE_EXPR_TYPE__CUT_VAR"},
                 {12, "IDS_RULE_EXPR_TYPE__CUT_VARS_FUNCTION"}});
  return l;
}

CLup& CLupRuleExprMode() {
  static CLup l({{0, "IDS_RULE_EXPR_MODE__UNKNOWN"}, {1, "IDS_RULE_EXPR_MODE__NORMAL"}, {2, "IDS_RULE_EXPR_MODE__NOT"}});
  return l;
}

CLup& CLupRuleExprFunction() {
  static CLup l({{0, "IDS_RULE_EXPR_FUNCTION__UNKNOWN"}, {1, "IDS_RULE_EXPR_FUNCTION__DISTANCE_X"},
                 {2, "IDS_RULE_EXPR_FUNCTION__DISTANCE_Z"}, {101, "IDS_RULE_EXPR_FUNCTION__SUM"},
                 {102, "IDS_RULE_EXPR_FUNCTION__VALUE1_MINUS_VALUE2"}, {103, "IDS_RULE_EXPR_FUNCTION__VALUE2_MINUS_VALUE1"}});
  return l;
}

CLup& CLupRuleExprCompOp() {
  static CLup l({{0, "IDS_RULE_EXPR_COMPARE_OP__UNKNOWN"}, {10, "IDS_RULE_EXPR_COMPARE_OP__EQUAL"},
                 {11, "IDS_RULE_EXPR_COMPARE_OP__LESS_THAN"}, {12, "IDS_RULE_EXPR_COMPARE_OP__LESS_EQUAL"},
                 {13, "IDS_RULE_EXPR_COMPARE_OP__GREAT_THAN"}, {14, "IDS_RULE_EXPR_COMPARE_OP__GREAT_EQUAL"},
                 {15, "IDS_RULE_EXPR_COMPARE_OP__NOT_EQUAL"}, {20, "IDS_RULE_EXPR_COMPARE_OP__COAXIAL"},
                 {21, "IDS_RULE_EXPR_COMPARE_OP__CONTAIN"}, {22, "IDS_RULE_EXPR_COMPARE_OP__IS_ABOVE"},
                 {23, "IDS_RULE_EXPR_COMPARE_OP__IS_BELOW"}, {24, "IDS_RULE_EXPR_COMPARE_OP__COAXIAL_SAME_DIRECTION"}});
  // The engine cannot compute CONTAIN: never offered in a pick list (texts of stored rules stay).
  static const bool hidden = [] {
    // Searched by value, so that reordering the list cannot hide another item.
    for (int i = 0; i < l.Count(); ++i)
      if (l.GetItem(i).value == 21) l.GetItem(i).hidden = true;
    // The value itself has no use; initialising a static with it makes the loop run once, at the
    // first call.
    return true;
  }();
  (void)hidden;
  return l;
}

CLup& CLupRuleExprCompValueMode() {
  static CLup l({{0, "IDS_RULE_EXPR_COMPARE_VALUE_MODE__UNKNOWN"}, {1, "IDS_RULE_EXPR_COMPARE_VALUE_MODE__NUMBER"},
                 {2, "IDS_RULE_EXPR_COMPARE_VALUE_MODE__TEXT"}});
  return l;
}

// The special indexes are negative to stay apart from real item positions, which count from 0 and
// need no entry because ItemIndexText computes their text. The default is therefore -1 and not 0.
CLup& CLupRuleExprItemIdx() {
  static CLup l({{-1, "IDS_RULE_EXRP_ITEM_IDX__UNDEFINED"}, {-2, "IDS_RULE_EXRP_ITEM_IDX__CURR_INDEX1"},
                 {-3, "IDS_RULE_EXRP_ITEM_IDX__CURR_INDEX2"}},
                -1);
  return l;
}

CLup& CLupRuleMode() {
  static CLup l({{0, "IDS_RULE_MODE__UNKNOWN"}, {1, "IDS_RULE_MODE__NORMAL"}, {2, "IDS_RULE_MODE__NOT"}});
  return l;
}

CLup& CLupActionType() {
  static CLup l({{0, "IDS_ACTION_TYPE__UNKNOWN"}, {1, "IDS_ACTION_TYPE__CUT_DELETE"},
                 {2, "IDS_ACTION_TYPE__CUTS_ADD_BY_LDT"}, {101, "IDS_ACTION_TYPE__CUT_VAR_SET"},
                 {201, "IDS_ACTION_TYPE__CUT_DELETE_BY_X_COORD"}, {202, "IDS_ACTION_TYPE__CUT_DELETE_ALL_COAXIAL"}});
  return l;
}

CLup& CLupActionSourceOp() {
  static CLup l({{0, "IDS_ACTION_SOURCE_OP__UNKNOWN"}, {101, "IDS_ACTION_SOURCE_OP__SET"},
                 {102, "IDS_ACTION_SOURCE_OP__ADD"}, {103, "IDS_ACTION_SOURCE_OP__SUBTRACT"},
                 {104, "IDS_ACTION_SOURCE_OP__MULTIPLY"}});
  return l;
}

CLup& CLupActionSourceValueMode() {
  static CLup l({{0, "IDS_ACTION_DET_SOURCE_MODE__UNKNOWN"}, {1, "IDS_ACTION_DET_SOURCE_MODE__NUMBER"},
                 {2, "IDS_ACTION_DET_SOURCE_MODE__TEXT"}});
  return l;
}

// The default -1 matches the initial destItemIdx of an action, so a new action reads as undefined.
CLup& CLupActionItemIdx() {
  static CLup l({{-1, "IDS_ACTION_ITEM_IDX__UNDEFINED"}, {-2, "IDS_ACTION_ITEM_IDX__CURR_INDEX"}}, -1);
  return l;
}

namespace {

// The variable codes, in order; each has the key IDS_CUT_VAR__<code>.
const std::vector<int>& CutVariableCodes() {
  static const std::vector<int> codes = [] {
    // Code 0 belongs to the table, so IsCutVariableId(0) is true.
    std::vector<int> c{0};
    // Both ends are included: range(10, 19) adds ten codes.
    auto range = [&c](int a, int b) {
      for (int v = a; v <= b; ++v) c.push_back(v);
    };
    range(10, 19);
    range(101, 106);
    range(110, 113);
    range(120, 123);
    range(130, 132);
    c.push_back(140);
    c.push_back(150);
    range(200, 203);
    range(300, 303);
    c.push_back(500);
    c.push_back(501);
    c.push_back(10501);
    return c;
  }();
  return codes;
}

}  // namespace

// The keys are derived from the codes, so 101 gets IDS_CUT_VAR__101. A new code in the table
// therefore needs a message with the matching key. AddItem copies the key, which lets the
// formatted string be a temporary.
CLup& CLupProperty() {
  static CLup l = [] {
    CLup lup({});
    for (int code : CutVariableCodes()) lup.AddItem(code, platform::Format("IDS_CUT_VAR__%d", code));
    return lup;
  }();
  return l;
}

// The machining kinds are the machine's: a start-up that knows them adds them with AddItem.
CLup& CLupTipoLavValue() {
  // INT32_MIN marks the unknown kind, which leaves 0 and the small numbers free for the kinds
  // added later.
  static CLup l({{INT32_MIN, "IDS_TIPO_LAV__UNKNOWN"}}, INT32_MIN);
  return l;
}

// A list of its own: a kind added to CLupTipoLavValue does not appear here.
CLup& CLupTipoLav2Value() {
  static CLup l({{INT32_MIN, "IDS_TIPO_LAV2__UNKNOWN"}}, INT32_MIN);
  return l;
}

// Calling this builds the lists that do not exist yet. The pointers lead to statics and stay valid
// while the program runs. A new lookup has to be entered here as well, or a translation of all
// lists misses it.
std::vector<CLup*> AllLookups() {
  return {&CLupRuleExprType(), &CLupRuleExprMode(), &CLupRuleExprFunction(), &CLupRuleExprCompOp(),
          &CLupRuleExprCompValueMode(), &CLupRuleExprItemIdx(), &CLupRuleMode(), &CLupActionType(),
          &CLupActionSourceOp(), &CLupActionSourceValueMode(), &CLupActionItemIdx(), &CLupProperty(),
          &CLupTipoLavValue(), &CLupTipoLav2Value()};
}

// Gaps between the ranges are refused: 106 is accepted, 107 is not. The test reads the code table,
// so an item added to CLupProperty by AddItem does not become a variable id.
bool IsCutVariableId(int value) {
  const auto& codes = CutVariableCodes();
  return std::find(codes.begin(), codes.end(), value) != codes.end();
}

}  // namespace TornixDB_Enum
