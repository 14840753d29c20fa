/*
 * Evaluates rule expressions against the machinings of a bar and carries out the resulting
 * actions: deleting cuts, setting their variables, or adding cuts from an LDT file.
 * InstallRuleEngine registers two factories that pick a checker or executor by the kind of
 * expression or action. A checker's Evaluate resets its flags, validates the indexes, reads the
 * values and ends in Finish or Fail, which set valid, result and error. An executor's Execute
 * clears its change record, resolves its target cuts and then records what it changed or that it
 * failed. The variable readers, the writer and the LDT inserter are replaceable functions shared
 * by the whole process.
 */
#include "rules/engine/exp_checkers.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/files.h"
#include "core/messages.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/text.h"
#include "profiles/qprofile.h"
#include "rules/data/guid_text.h"

namespace TornixDB_RuleProc {

using namespace TornixDB_Rule;

namespace {

// The machining's own variables; X is the absolute position along the bar, where the rules
// measure it.
bool DefaultNumber(const QCut& cut, int variable, double& value) {
  if (variable == 102) {
    value = cut.NewAbsolutePnt3d()->x;
    return true;
  }
  // The reader caches computed angles in the machining, hence not const.
  return const_cast<QCut&>(cut).GetVariableValue(variable, value) == 1;
}

bool DefaultText(const QCut& cut, int variable, std::string& value) { return cut.GetTextVariable(variable, value) == 1; }

// The function-local static is built on first use, so a reader can be installed at any point of
// program start. Returning a reference lets SetCutVariableReaders replace it in place.
CutNumberReader& NumberReader() {
  static CutNumberReader r = DefaultNumber;
  return r;
}
CutTextReader& TextReader() {
  static CutTextReader r = DefaultText;
  return r;
}

// An empty reader counts as "variable not found"; calling an empty std::function would throw
// instead.
bool ReadNumber(const QCut& cut, int variable, double& value) { return NumberReader() && NumberReader()(cut, variable, value); }
bool ReadText(const QCut& cut, int variable, std::string& value) { return TextReader() && TextReader()(cut, variable, value); }

// Turns a value into a whole number of ten-thousandths, rounding to nearest: 12.34567 becomes
// 123457. Comparing these integers keeps floating-point noise beyond the fourth decimal out of
// order tests and range limits.
long long Scaled(double v) { return static_cast<long long>(std::llround(v * 10000.0)); }

// The frame's ending: mode applied, or the error recorded.
void Finish(CEChExpChecker& checker, bool raw) {
  // Mode 2 negates the outcome and other modes keep it. The early exits for positions an
  // expression is not about also come through here with raw true, so the mode applies to them as
  // well.
  const int mode = checker.Expression().mode;
  checker.result = mode == 2 ? !raw : raw;
  checker.valid = true;
}

// Marks the evaluation as failed, leaving neither a valid nor a true result, then raises a log
// message unless the text is empty. The caller passes its own method name and line so that the
// message points at the check that failed.
void Fail(CEChExpChecker& checker, const std::string& text, const char* method, int line) {
  checker.error = true;
  checker.valid = checker.result = false;
  if (text.empty()) return;
  CRuleCondLogMessage m;
  m.kind = 3;
  m.level = 12;
  m.text = text;
  m.method = method;
  m.line = line;
  checker.OnLogMessage.Raise(&checker, m);
}

// Evaluate calls this first so that flags left by an earlier evaluation cannot show through an
// early return.
void Start(CEChExpChecker& checker) { checker.valid = checker.result = checker.error = false; }

// Compares a value read from `a` with one read from `b` (or with the constant), by class.
bool CompareVariables(const QCut& a, int varA, int op, const QCut& b, int varB, bool& ok, std::string& error) {
  // The class of the two variable numbers picks the comparison, and the text and numeric lists do
  // not overlap, so the order of the two branches has no effect.
  if (IsNumericVariable(varA) && IsNumericVariable(varB)) {
    double x = 0, y = 0;
    if (!ReadNumber(a, varA, x) || !ReadNumber(b, varB, y)) {
      error = GetMessageText("IDS_RUCN_VARIABLE_NOT_FOUND") + ": " + std::to_string(varA);
      // Assigns ok and returns false in one step. The caller must look at ok first, since a false
      // return alone may also be a comparison that simply did not hold.
      return ok = false;
    }
    const bool r = RuleCompareNumbers(op, x, y, ok);
    if (!ok) error = "Unable to compute numeric Compare operation: " + std::to_string(op);
    return r;
  }
  if (IsTextVariable(varA) && IsTextVariable(varB)) {
    std::string x, y;
    if (!ReadText(a, varA, x)) {
      error = "Unable to retrieve Text property: " + std::to_string(varA);
      return ok = false;
    }
    if (!ReadText(b, varB, y)) {
      error = "Unable to retrieve Compare Text property: " + std::to_string(varB);
      return ok = false;
    }
    const bool r = RuleCompareTexts(x, op, y, false, ok);
    if (!ok) error = "Unable to compute Text Compare operation: " + std::to_string(op);
    return r;
  }
  // Reached for a text variable against a numeric one, such as 10 against 13, and also when either
  // number is in neither list, such as 107.
  error = GetMessageText("IDS_VARIABLES_WITH_DIFFERENT_TYPE");
  return ok = false;
}

}  // namespace

// Replaces both readers together for the whole process. Passing an empty function makes reads of
// that class fail rather than restoring the default.
void SetCutVariableReaders(CutNumberReader number, CutTextReader text) {
  NumberReader() = std::move(number);
  TextReader() = std::move(text);
}

// A variable missing from both this list and the numeric one cannot be compared with another
// variable. The check against a constant does not consult the lists; it goes by the expression's
// valueMode.
bool IsTextVariable(int v) { return v == 10 || v == 11 || v == 12 || v == 500 || v == 501; }

// The ranges have gaps, so 107 to 109 are not numeric. Besides steering comparisons, this decides
// which destinations CAExCutVarSetByConstExec accepts.
bool IsNumericVariable(int v) {
  return (v >= 13 && v <= 19) || (v >= 101 && v <= 106) || (v >= 110 && v <= 113) || (v >= 120 && v <= 123) ||
         (v >= 130 && v <= 132) || v == 140 || v == 150 || (v >= 200 && v <= 203) || (v >= 300 && v <= 303) ||
         v == 10501;
}

// Equality looks at the distance between the two values, while the order operators compare each
// value after rounding it to four decimals. For 2.0 and 2.00005 the scaled distance is 0.5, which
// floors to 0, so operator 10 holds; for 2.0 and 2.0002 it is 2, so operator 15 holds.
bool RuleCompareNumbers(int op, double a, double b, bool& ok) {
  ok = true;
  const long long x = Scaled(a), y = Scaled(b);
  // The small margin keeps a difference of exactly 0.0001 from rounding below it.
  const bool equal = std::floor(10000.0 * std::fabs(a - b) + 1e-9) == 0;
  switch (op) {
    case 10: return equal;
    case 11: return x < y;
    case 12: return x <= y;
    case 13: return x > y;
    case 14: return x >= y;
    case 15: return !equal;
    // An unknown operator is reported through ok, which lets the caller fail the rule instead of
    // taking false as an answer.
    default: ok = false; return false;
  }
}

bool RuleCompareTexts(const std::string& a, int op, const std::string& b, bool ignoreCase, bool& ok) {
  // Operator 10 is the one comparison texts support; ordering operators and 15 leave ok false,
  // which the callers turn into a failure.
  ok = op == 10;
  if (!ok) return false;
  if (!ignoreCase) return a == b;
  return platform::ToUpper(a) == platform::ToUpper(b);
}

// Compares one variable of the target with the constant in the expression. The value mode and
// index are checked before the position, so a malformed expression fails at whichever position it
// is evaluated.
void CEChCutVarByConstChecker::Evaluate(const QCut* target, int t, const std::vector<const QCut*>&) {
  const char* method = "CEChCutVarByConstChecker::Evaluate";
  Start(*this);
  // The static_cast relies on the factory having paired this checker with an expression of the
  // matching kind; nothing is checked here.
  const auto& e = static_cast<const CRExCutVarByConstRuleExpr&>(Expression());
  if (e.valueMode != 1 && e.valueMode != 2)
    return Fail(*this, "Unknown Compare Value mode: " + std::to_string(e.valueMode), method, __LINE__);
  if (e.itemIdx < -1)
    return Fail(*this, GetMessageText("IDS_RUCN_NOT_VALID_ITEM_INDEX") + ": " + std::to_string(e.itemIdx), method,
                __LINE__);
  // An itemIdx of -1 applies at each position, while 0 or more applies at that position alone.
  // With itemIdx 2 and t 0 the check ends here, before the target is needed, so a null target is
  // an error only where the expression applies.
  if (e.itemIdx >= 0 && e.itemIdx != t) return Finish(*this, true);
  if (!target) return Fail(*this, "Target Cut not found", method, __LINE__);
  bool ok = false, raw = false;
  // Value mode 1 compares numbers and mode 2 compares texts; other modes were refused above.
  if (e.valueMode == 1) {
    double v = 0;
    if (!ReadNumber(*target, e.property, v))
      return Fail(*this, GetMessageText("IDS_RUCN_VARIABLE_NOT_FOUND") + ": " + std::to_string(e.property), method,
                  __LINE__);
    raw = RuleCompareNumbers(e.compOp, v, e.numValue, ok);
    if (!ok) return Fail(*this, "Unable to compute numeric Compare operation: " + std::to_string(e.compOp), method, __LINE__);
  } else {
    std::string v;
    if (!ReadText(*target, e.property, v))
      return Fail(*this, "Unable to retrieve Text property: " + std::to_string(e.property), method, __LINE__);
    raw = RuleCompareTexts(v, e.compOp, e.textValue, false, ok);
    if (!ok) return Fail(*this, "Unable to compute text Compare operation: " + std::to_string(e.compOp), method, __LINE__);
  }
  Finish(*this, raw);
}

// Compares a variable of the target with one of another accepted item, or of the target itself
// when the second index is -2. A first index of -1 means whichever target is being evaluated, and
// 0 or more limits the check to that position.
void CEChCutVarByCutVarChecker::Evaluate(const QCut* target, int t, const std::vector<const QCut*>& items) {
  const char* method = "CEChCutVarByCutVarChecker::Evaluate";
  Start(*this);
  const auto& e = static_cast<const CRExCutVarByCutVarRuleExpr&>(Expression());
  const int i1 = e.itemIdx1, i2 = e.itemIdx2;
  const std::string badPair = GetMessageText("IDS_RUCN_NOT_VALID_ITEM_INDEXES") + ": " + std::to_string(i1) + " " +
                              std::to_string(i2);
  if (i1 == -1) {
    // With an open first index, the second may name only item 0 or the target itself.
    if (i2 != 0 && i2 != -2) return Fail(*this, badPair, method, __LINE__);
    // At position 0 this pair would compare the first item with itself, so the check ends without
    // reading anything.
    if (t == 0 && i2 == 0) return Finish(*this, true);
  } else if (i1 < -1) {
    return Fail(*this, badPair, method, __LINE__);
  } else {
    // The second index may equal the first here, whereas Operands demands a smaller one: the pair
    // 1 and 1 is accepted by this checker but refused there.
    if (i2 != -2 && (i2 < 0 || i2 > i1)) return Fail(*this, badPair, method, __LINE__);
    if (t != i1) return Finish(*this, true);
  }
  // Stays the target when the second index is -2; otherwise it is replaced by the item at that
  // index.
  const QCut* other = target;
  if (i2 != -2) {
    // The indexes are zero-based, but messages show them from one: index 3 with two items is
    // reported as 4 with the allowed range 1..2.
    if (i2 >= static_cast<int>(items.size()))
      return Fail(*this,
                  platform::Format("%s: %d %s=[%d..%d]", GetMessageText("IDS_RUCN_NOT_VALID_COMP_ITEM_INDEX").c_str(),
                                   i2 + 1, GetMessageText("IDS_RUCN_ALLOWED_INDEXES").c_str(), 1,
                                   static_cast<int>(items.size())),
                  method, __LINE__);
    other = items[i2];
  }
  if (!target || !other) return Fail(*this, GetMessageText("IDS_RUCN_COMP_ITEM_NOT_FOUND"), method, __LINE__);
  bool ok = false;
  std::string error;
  const bool raw = CompareVariables(*target, e.property1, e.compOp, *other, e.property2, ok, error);
  if (!ok) return Fail(*this, error, method, __LINE__);
  Finish(*this, raw);
}

namespace {

// The operands of a function expression for the target at position t: operand 2, or none with
// `concerns` false when the expression is about another position. `allowSelf` takes -2 (the target
// itself) for the second index. False with `error` for indexes that make no sense.
bool Operands(int i1, int i2, int t, const QCut* target, const std::vector<const QCut*>& items, bool allowSelf,
              bool& concerns, const QCut*& second, std::string& error) {
  // A true return has two meanings, so callers must test concerns before using second. When
  // concerns is false second is left untouched; when it is true both target and second are known
  // to be non-null.
  concerns = true;
  const std::string bad = GetMessageText("IDS_RUCN_NOT_VALID_ITEM_INDEXES") + ": " + std::to_string(i1) + " " + std::to_string(i2);
  if (i1 == -1) {
    // The comma expression stores the message and then yields false as the return value; the other
    // one-line exits work the same way.
    if (i2 != 0 && !(allowSelf && i2 == -2)) return error = bad, false;
    // Returns true with concerns false, because the first item would be paired with itself. The
    // pair -1 and -2 is not caught here and goes on as a real operand.
    if (t == 0 && i2 == 0) return concerns = false, true;
  } else if (i1 < -1) {
    return error = bad, false;
  } else {
    // The second item must come before the first unless it is the target itself. For a first index
    // of 1 only 0 is left, and a first index of 0 can be used only with -2.
    if (!(allowSelf && i2 == -2) && (i2 < 0 || i2 >= i1)) return error = bad, false;
    if (t != i1) return concerns = false, true;
  }
  if (i2 == -2) {
    second = target;
  } else {
    // Even a well-formed index can lie beyond the items accepted so far, so the list size is
    // checked separately before indexing.
    if (i2 >= static_cast<int>(items.size()))
      return error = GetMessageText("IDS_RUCN_NOT_VALID_ITEM_INDEX2") + ": " + std::to_string(i2 + 1), false;
    second = items[static_cast<size_t>(i2)];
  }
  if (!target || !second) return error = GetMessageText("IDS_RUCN_ITEM2_NOT_FOUND"), false;
  return true;
}

// The comparison machining of the checkers by variable: a position among the accepted items.
bool CompareItem(int i3, const std::vector<const QCut*>& items, const QCut*& cut, std::string& error) {
  // The third index must name a real position; neither -1 nor -2 has a special meaning here. As
  // elsewhere, the message shows the index counted from one.
  if (i3 < 0 || i3 >= static_cast<int>(items.size()))
    return error = GetMessageText("IDS_RUCN_NOT_VALID_COMP_ITEM_INDEX") + ": " + std::to_string(i3 + 1), false;
  cut = items[static_cast<size_t>(i3)];
  if (!cut) return error = GetMessageText("IDS_RUCN_COMP_ITEM_NOT_FOUND"), false;
  return true;
}

bool CutsFunction(int function, const QCut& a, const QCut& b, double& value) {
  // Distances use the base points, not the absolute point that DefaultNumber reads for variable
  // 102. Between (0,0,0) and (3,4,0), function 1 gives 3 and function 2 gives 5.
  const auto pa = a.NewBasePnt3d(), pb = b.NewBasePnt3d();
  switch (function) {
    case 1: value = std::fabs(pa->x - pb->x); return true;
    case 2: value = std::sqrt((pb->x - pa->x) * (pb->x - pa->x) + (pb->y - pa->y) * (pb->y - pa->y) + (pb->z - pa->z) * (pb->z - pa->z)); return true;
    default: return false;
  }
}

// With a = 7 and b = 10 the three functions give 17, -3 and 3. The differences keep their sign, so
// the order of the operands matters. These are function numbers, unrelated to the variable numbers
// that share the same values.
bool VariablesFunction(int function, double a, double b, double& value) {
  switch (function) {
    case 101: value = a + b; return true;
    case 102: value = a - b; return true;
    case 103: value = b - a; return true;
    default: return false;
  }
}

// value <op> constant or <op> the comparison machining's variable, then the mode.
void CompareValue(CEChExpChecker& checker, double value, int op, double other, const char* method, int line) {
  // Last step of the function checkers. An unknown operator becomes a failure logged under the
  // calling checker's method and line, not a false result that mode 2 would turn into true.
  bool ok = false;
  const bool raw = RuleCompareNumbers(op, value, other, ok);
  if (!ok) return Fail(checker, "Unable to compute numeric Compare operation: " + std::to_string(op), method, line);
  Finish(checker, raw);
}

}  // namespace

// Tests whether the target is aligned with an earlier item. Operands is called without allowSelf,
// so an index of -2 is refused: a machining is not tested against itself.
void CEChCutByCutChecker::Evaluate(const QCut* target, int t, const std::vector<const QCut*>& items) {
  const char* method = "CEChCutByCutChecker::Evaluate";
  Start(*this);
  const auto& e = static_cast<const CRExCutByCutRuleExpr&>(Expression());
  bool concerns = true;
  const QCut* other = nullptr;
  std::string error;
  if (!Operands(e.itemIdx1, e.itemIdx2, t, target, items, false, concerns, other, error)) return Fail(*this, error, method, __LINE__);
  if (!concerns) return Finish(*this, true);
  // CONTAIN, IS_ABOVE and IS_BELOW have no computation on these machinings: a rule using them
  // fails instead of passing for true or false.
  if (e.compOp != 20 && e.compOp != 24)
    return Fail(*this, "Unable to compute Cut Compare operation: " + std::to_string(e.compOp), method, __LINE__);
  // Operators 20 and 24 share this call and differ only in the flag passed to IsAlignedWith. Both
  // pointers were checked by Operands.
  Finish(*this, target->IsAlignedWith(*other, e.compOp == 24));
}

// Measures the distance between the target and an earlier item and compares it with the
// expression's constant.
void CEChCutsFunctionByConstChecker::Evaluate(const QCut* target, int t, const std::vector<const QCut*>& items) {
  const char* method = "CEChCutsFunctionByConstChecker::Evaluate";
  Start(*this);
  const auto& e = static_cast<const CRExCutsFunctionByConstRuleExpr&>(Expression());
  if (e.valueMode != 1 && e.valueMode != 2)
    return Fail(*this, "Unknown Compare Value mode: " + std::to_string(e.valueMode), method, __LINE__);
  bool concerns = true;
  const QCut* other = nullptr;
  std::string error;
  if (!Operands(e.itemIdx1, e.itemIdx2, t, target, items, false, concerns, other, error)) return Fail(*this, error, method, __LINE__);
  if (!concerns) return Finish(*this, true);
  double value = 0;
  // Value mode 2 is a known mode but has no function between two machinings, so it fails here, and
  // only at positions the expression concerns. The short-circuit keeps CutsFunction from being
  // called for it.
  if (e.valueMode == 2 || !CutsFunction(e.function, *target, *other, value))
    return Fail(*this, std::string(e.valueMode == 2 ? "Unable to compute text Function: " : "Unable to compute numeric Function: ") +
                           std::to_string(e.function), method, __LINE__);
  CompareValue(*this, value, e.compOp, e.numValue, method, __LINE__);
}

// Works like the constant version, except that the distance is compared with a variable read from
// a third item.
void CEChCutsFunctionByCutVarChecker::Evaluate(const QCut* target, int t, const std::vector<const QCut*>& items) {
  const char* method = "CEChCutsFunctionByCutVarChecker::Evaluate";
  Start(*this);
  const auto& e = static_cast<const CRExCutsFunctionByCutVarRuleExpr&>(Expression());
  bool concerns = true;
  const QCut *other = nullptr, *third = nullptr;
  std::string error;
  if (!Operands(e.itemIdx1, e.itemIdx2, t, target, items, true, concerns, other, error)) return Fail(*this, error, method, __LINE__);
  // With an open first index, position 0 ends here even when the second index is -2, a pair
  // Operands lets through. The third item is looked up only afterwards, so its index is not
  // checked at that position.
  if (!concerns || (e.itemIdx1 == -1 && t == 0)) return Finish(*this, true);
  if (!CompareItem(e.itemIdx3, items, third, error)) return Fail(*this, error, method, __LINE__);
  double value = 0, compare = 0;
  if (!CutsFunction(e.function, *target, *other, value))
    return Fail(*this, "Unmanaged Function: " + std::to_string(e.function), method, __LINE__);
  if (!ReadNumber(*third, e.property3, compare))
    return Fail(*this, GetMessageText("IDS_RUCN_VARIABLE_NOT_FOUND") + ": " + std::to_string(e.property3), method, __LINE__);
  CompareValue(*this, value, e.compOp, compare, method, __LINE__);
}

// Combines a variable of the target with one of a second item and compares the result with the
// constant. The second index may be -2, so two variables of the same machining can be added or
// subtracted.
void CEChCutVarsFunctionByConstChecker::Evaluate(const QCut* target, int t, const std::vector<const QCut*>& items) {
  const char* method = "CEChCutVarsFunctionByConstChecker::Evaluate";
  Start(*this);
  const auto& e = static_cast<const CRExCutVarsFunctionByConstRuleExpr&>(Expression());
  if (e.valueMode != 1 && e.valueMode != 2)
    return Fail(*this, "Unknown Compare Value mode: " + std::to_string(e.valueMode), method, __LINE__);
  bool concerns = true;
  const QCut* other = nullptr;
  std::string error;
  if (!Operands(e.itemIdx1, e.itemIdx2, t, target, items, true, concerns, other, error)) return Fail(*this, error, method, __LINE__);
  if (!concerns) return Finish(*this, true);
  double a = 0, b = 0, value = 0;
  if (e.valueMode == 2) return Fail(*this, "Unable to compute text Function: " + std::to_string(e.function), method, __LINE__);
  if (!ReadNumber(*target, e.property1, a) || !ReadNumber(*other, e.property2, b))
    return Fail(*this, GetMessageText("IDS_RUCN_VARIABLE_NOT_FOUND"), method, __LINE__);
  if (!VariablesFunction(e.function, a, b, value))
    return Fail(*this, "Unable to compute numeric Function: " + std::to_string(e.function), method, __LINE__);
  CompareValue(*this, value, e.compOp, e.numValue, method, __LINE__);
}

// Three reads feed this check: two variables combined by the function and a third, from the item
// at itemIdx3, to compare with. One failed read fails the whole evaluation.
void CEChCutVarsFunctionByCutVarChecker::Evaluate(const QCut* target, int t, const std::vector<const QCut*>& items) {
  const char* method = "CEChCutVarsFunctionByCutVarChecker::Evaluate";
  Start(*this);
  const auto& e = static_cast<const CRExCutVarsFunctionByCutVarRuleExpr&>(Expression());
  bool concerns = true;
  const QCut *other = nullptr, *third = nullptr;
  std::string error;
  if (!Operands(e.itemIdx1, e.itemIdx2, t, target, items, true, concerns, other, error)) return Fail(*this, error, method, __LINE__);
  if (!concerns) return Finish(*this, true);
  if (!CompareItem(e.itemIdx3, items, third, error)) return Fail(*this, error, method, __LINE__);
  double a = 0, b = 0, value = 0, compare = 0;
  if (!ReadNumber(*target, e.property1, a) || !ReadNumber(*other, e.property2, b) || !ReadNumber(*third, e.property3, compare))
    return Fail(*this, GetMessageText("IDS_RUCN_VARIABLE_NOT_FOUND"), method, __LINE__);
  if (!VariablesFunction(e.function, a, b, value))
    return Fail(*this, "Unmanaged Function: " + std::to_string(e.function), method, __LINE__);
  CompareValue(*this, value, e.compOp, compare, method, __LINE__);
}

namespace {

// The default writer counts the setter's return of 1 as success and anything else as a refused
// variable.
CutNumberWriter& NumberWriter() {
  static CutNumberWriter w = [](QCut& cut, int variable, double value) {
    return cut.SetVariableValue(variable, 1, value) == 1;
  };
  return w;
}

bool InItsBar(const QCut* cut) {
  return cut->bar && std::find(cut->bar->cuts.begin(), cut->bar->cuts.end(), cut) != cut->bar->cuts.end();
}

// The text is taken by value because callers often pass error itself as the text; the copy is made
// before error is overwritten. Returning false lets a caller record the failure and leave in one
// statement.
bool Failed(CAExExecutor& exec, std::string& error, std::string text) {
  error = std::move(text);
  exec.changes.error = true;
  return false;
}

// The new value of a variable by the source operation: set, add, subtract or multiply.
bool Combined(const QCut& cut, int variable, int op, double operand, double& value, std::string& error) {
  // Setting does not need the current value, so it works even for a variable that cannot be read.
  // The other operations start from the current value: with 50 stored and an operand of 20,
  // operations 102, 103 and 104 give 70, 30 and 1000.
  if (op == 101 || op == 0) {
    value = operand;
    return true;
  }
  double now = 0;
  if (!ReadNumber(cut, variable, now)) {
    error = GetMessageText("IDS_RUCN_VARIABLE_NOT_FOUND") + ": " + std::to_string(variable);
    return false;
  }
  switch (op) {
    case 102: value = now + operand; return true;
    case 103: value = now - operand; return true;
    case 104: value = now * operand; return true;
    default: error = "Not valid source operation: " + std::to_string(op); return false;
  }
}

}  // namespace

// The writer must be callable: the executors invoke it without the test for an empty function that
// ReadNumber makes.
void SetCutVariableWriter(CutNumberWriter writer) { NumberWriter() = std::move(writer); }

// An index of -1 selects the non-null items, and 0 or more selects one. A null item at the chosen
// index gives an empty list and still returns true, so the action then does nothing.
bool CAExExecutor::Targets(const std::vector<QCut*>& items, std::vector<QCut*>& out, std::string& error) const {
  out.clear();
  const int index = GetAction().destItemIdx;
  if (index < -1) {
    error = GetMessageText("IDS_RUAC_NOT_VALID_DEST_ITEM_INDEX") + ": " + std::to_string(index);
    return false;
  }
  // The cast keeps the comparison signed. Compared with the unsigned size, an index of -1 would
  // become a huge number and be refused.
  if (index >= static_cast<int>(items.size())) {
    error = GetMessageText("IDS_RUAC_NOT_VALID_DEST_ITEM_INDEX") + ": " + std::to_string(index + 1) + ", " +
            GetMessageText("IDS_RUAC_ALLOWED_INDEXES") + "=[1.." + std::to_string(items.size()) + "]";
    return false;
  }
  if (index >= 0) {
    if (items[static_cast<size_t>(index)]) out.push_back(items[static_cast<size_t>(index)]);
  } else {
    for (QCut* c : items)
      if (c) out.push_back(c);
  }
  return true;
}

// Removes each cut from its bar's list and frees it, so pointers to it held elsewhere are invalid
// afterwards. The cuts must have a bar.
void CAExExecutor::DeleteCuts(const std::vector<QCut*>& cuts) {
  for (QCut* cut : cuts) {
    auto& list = cut->bar->cuts;
    auto it = std::find(list.begin(), list.end(), cut);
    // A cut its bar does not list is neither recorded nor freed.
    if (it == list.end()) continue;
    // The id has to be copied into the record before the delete, since the cut cannot be read
    // afterwards.
    changes.AddDeleted(cut->guid1);
    list.erase(it);
    delete cut;
  }
}

bool CAExCutDeleteExec::Execute(const std::vector<QCut*>& items, std::string& error) {
  // Each Execute starts with an empty record, so changes describes the latest call only.
  changes.Clear();
  std::vector<QCut*> targets;
  if (!Targets(items, targets, error)) return Failed(*this, error, error);
  // The loop stops at the first failure. Deletions made before it are not undone and stay recorded
  // in changes.
  for (QCut* cut : targets) {
    // A cut without its bar cannot be taken out of the bar's lists.
    if (!cut->bar) return Failed(*this, error, "Bar null pointer found in Cut");
    if (!InItsBar(cut)) return Failed(*this, error, "Cut not found");
    DeleteCuts({cut});
  }
  return true;
}

namespace {

// The item loop of the deletions around an item: an item an earlier item's deletion took away
// is passed over.
bool DeleteAroundItems(CAExExecutor& exec, const std::vector<QCut*>& targets,
                       const std::function<void(QCut* item, std::vector<QCut*>& gone)>& select) {
  for (QCut* cut : targets) {
    const auto& deleted = exec.changes.deleted;
    if (std::find(deleted.begin(), deleted.end(), cut->guid1) != deleted.end() || !InItsBar(cut)) continue;
    // Cuts are collected first and deleted afterwards because select walks the bar's own list, and
    // erasing from that list during the walk would invalidate its iterators.
    std::vector<QCut*> gone;
    select(cut, gone);
    exec.DeleteCuts(gone);
  }
  return true;
}

}  // namespace

bool CAExCutDeleteAllCoaxialExec::Execute(const std::vector<QCut*>& items, std::string& error) {
  changes.Clear();
  std::vector<QCut*> targets;
  if (!Targets(items, targets, error)) return Failed(*this, error, error);
  return DeleteAroundItems(*this, targets, [this](QCut* cut, std::vector<QCut*>& gone) {
    // Gathers the other cuts on the same bar that are aligned with the item, using the same flag
    // value as operator 20 in CEChCutByCutChecker. Cuts listed in ruleAdded are spared.
    for (QCut* other : cut->bar->cuts)
      if (other != cut && !(ruleAdded && ruleAdded->count(other)) && other->IsAlignedWith(*cut, false))
        gone.push_back(other);
    // The item itself goes too, and the ruleAdded exemption is not applied to it.
    gone.push_back(cut);
  });
}

bool CAExCutDeleteByXAxisExec::Execute(const std::vector<QCut*>& items, std::string& error) {
  changes.Clear();
  std::vector<QCut*> targets;
  if (!Targets(items, targets, error)) return Failed(*this, error, error);
  const auto& a = static_cast<const CActCutDeleteByXAxis&>(GetAction());
  // Without the flag the angle gets a value far outside the accepted range, which switches the
  // side filter off. A given angle below -90, or of 360 and above, has the same effect.
  const double angle = a.flag ? a.param3 : 9999999.0;
  const bool sideFilter = Scaled(angle) >= Scaled(-90) && Scaled(angle) < Scaled(360);
  return DeleteAroundItems(*this, targets, [&](QCut* cut, std::vector<QCut*>& gone) {
    // The window is measured from the item's position, read once before the walk.
    const double x = cut->NewAbsolutePnt3d()->x;
    for (QCut* other : cut->bar->cuts) {
      // Only cuts whose beta is zero to four decimals are candidates.
      if ((ruleAdded && ruleAdded->count(other)) || Scaled(other->beta) != 0) continue;
      // The requested angle is compared with alpha less 90: an angle of 0 selects cuts with alpha
      // 90, and an angle of 90 those with alpha 180.
      if (sideFilter && Scaled(other->alpha - 90) != Scaled(angle)) continue;
      const double ox = other->NewAbsolutePnt3d()->x;
      // Cuts exactly at either limit stay.
      if (Scaled(ox) > Scaled(x - a.param1) && Scaled(ox) < Scaled(x + a.param2)) gone.push_back(other);
    }
  });
}

bool CAExCutVarSetByConstExec::Execute(const std::vector<QCut*>& items, std::string& error) {
  changes.Clear();
  std::vector<QCut*> targets;
  if (!Targets(items, targets, error)) return Failed(*this, error, error);
  const auto& a = static_cast<const CActCutVarSetByConst&>(GetAction());
  // The destination is checked once before the loop, so a wrong variable class fails before a cut
  // is touched.
  if (!IsNumericVariable(a.destProperty))
    return Failed(*this, error, GetMessageText("IDS_RUAC_NOT_VALID_DEST_PROPERTY") + ": " + std::to_string(a.destProperty));
  for (QCut* cut : targets) {
    double value = 0;
    // A failed read or write ends the loop; cuts already changed keep their new values and remain
    // recorded as modified.
    if (!Combined(*cut, a.destProperty, a.sourceOp, a.numValue, value, error)) return Failed(*this, error, error);
    if (!NumberWriter()(*cut, a.destProperty, value))
      return Failed(*this, error, GetMessageText("IDS_RUAC_NOT_VALID_DEST_PROPERTY") + ": " + std::to_string(a.destProperty));
    changes.AddModified(cut);
  }
  return true;
}

bool CAExCutVarSetByCutVarExec::Execute(const std::vector<QCut*>& items, std::string& error) {
  changes.Clear();
  std::vector<QCut*> targets;
  if (!Targets(items, targets, error)) return Failed(*this, error, error);
  const auto& a = static_cast<const CActCutVarSetByCutVar&>(GetAction());
  const int s = a.sourceItemIdx;
  // The source index refers to the full item list, not to the targets, and has to name one
  // non-null item; -1 is not accepted.
  if (s < 0 || s >= static_cast<int>(items.size()) || !items[static_cast<size_t>(s)])
    return Failed(*this, error, GetMessageText("IDS_RUAC_NOT_VALID_SOURCE_ITEM_INDEX") + ": " + std::to_string(s + 1));
  double source = 0;
  // The source is read once before the loop, so it stays fixed even if its own cut is a target.
  // With a source of 100 and operation 102, that cut becomes 200, yet later cuts still gain 100.
  if (!ReadNumber(*items[static_cast<size_t>(s)], a.sourceProperty, source))
    return Failed(*this, error, GetMessageText("IDS_RUCN_VARIABLE_NOT_FOUND") + ": " + std::to_string(a.sourceProperty));
  for (QCut* cut : targets) {
    double value = 0;
    if (!Combined(*cut, a.destProperty, a.sourceOp, source, value, error)) return Failed(*this, error, error);
    if (!NumberWriter()(*cut, a.destProperty, value))
      return Failed(*this, error, GetMessageText("IDS_RUAC_NOT_VALID_DEST_PROPERTY") + ": " + std::to_string(a.destProperty));
    changes.AddModified(cut);
  }
  return true;
}

namespace {

// Empty until SetLdtCutsInserter is called; the LDT action tests for that and reports the action
// as not supported.
LdtCutsInserter& Inserter() {
  static LdtCutsInserter i;
  return i;
}

// The first file of that name (letter case ignored) in the folder or below it.
std::string FindIn(const std::filesystem::path& folder, const std::string& name) {
  // The error_code overloads keep a missing or unreadable folder from throwing; such a folder
  // simply yields no match.
  std::error_code ec;
  std::vector<std::filesystem::path> subfolders;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && platform::EqualsNoCase(it->path().filename().string(), name)) return it->path().string();
    // Subfolders are set aside until the files here have been looked at, so a file in this folder
    // wins over one deeper down. Symbolic links are not followed, which prevents endless recursion
    // through a link to a parent.
    if (it->is_directory(ec) && !it->is_symlink(ec)) subfolders.push_back(it->path());
  }
  // Directory iteration has no guaranteed order; sorting fixes the order in which subfolders are
  // searched.
  std::sort(subfolders.begin(), subfolders.end());
  for (const auto& sub : subfolders) {
    std::string found = FindIn(sub, name);
    if (!found.empty()) return found;
  }
  return {};
}

}  // namespace

void SetLdtCutsInserter(LdtCutsInserter inserter) { Inserter() = std::move(inserter); }

// "part.ldt" passes, while "sub/part.ldt" and "C:part.ldt" do not. FindLdtFile applies the same
// test to the series, since that also becomes part of a path.
bool IsPlainFileName(const std::string& name) {
  // A name from the rules database must not lead out of the LDT folders.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::string FindLdtFile(const std::string& folder, const std::string& series, const std::string& name) {
  // A blank folder is refused before a path is built from it, so no search starts from an
  // unintended place.
  if (!IsPlainFileName(name) || platform::Trim(folder).empty()) return {};
  const std::filesystem::path root = ToDiskPath(folder);
  // An empty or non-plain series skips this step. If the series folder has no match, the search
  // below covers the whole tree.
  if (IsPlainFileName(series)) {
    std::string found = FindIn(root / series, name);
    if (!found.empty()) return found;
  }
  return FindIn(root, name);
}

bool CAExCutsAddByLdtExec::Execute(const std::vector<QCut*>& items, std::string& error) {
  changes.Clear();
  std::vector<QCut*> targets;
  if (!Targets(items, targets, error)) return Failed(*this, error, error);
  const auto& a = static_cast<const CActCutsAddByLdt&>(GetAction());
  // Trimmed once here, so the name check, the search and the messages use the same text.
  const std::string name(platform::Trim(a.ldtFileName));
  // An item's failure does not stop the others; the last one is reported.
  for (QCut* cut : targets) {
    if (!cut->bar) {
      Failed(*this, error, "Bar null pointer found in Cut");
      continue;
    }
    if (!cut->bar->profile) {
      Failed(*this, error, "Profile null pointer found into Cut");
      continue;
    }
    if (!IsPlainFileName(name)) {
      Failed(*this, error, GetMessageText("IDS_RUAC_NOT_VALID_LDT_FILE_NAME") + ": " + name);
      continue;
    }
    // If the bar's profile is not a QProfile the cast gives null, and the empty series makes the
    // search cover the whole folder.
    const auto* profile = dynamic_cast<const profiles::QProfile*>(cut->bar->profile);
    const std::string path = FindLdtFile(LdtFolder(), profile ? profile->profileSeries : "", name);
    if (path.empty()) {
      Failed(*this, error, GetMessageText("IDS_RUAC_FILE_NOT_FOUND") + ": " + name);
      continue;
    }
    if (!Inserter()) {
      Failed(*this, error, GetMessageText("IDS_RUAC_ACTION_NOT_SUPPORTED"));
      continue;
    }
    QBar& bar = *cut->bar;
    // The inserter returns only a status, so the cuts present beforehand are remembered, and those
    // found in the bar afterwards but not in this set are recorded as added.
    const std::unordered_set<const QCut*> before(bar.cuts.begin(), bar.cuts.end());
    // Only a return of 1 counts as inserted; on another result neither cuts nor the file are
    // recorded for this item.
    if (Inserter()(bar, path, cut) != 1) {
      Failed(*this, error, GetMessageText("IDS_RUAC_LOAD_LDT_FAILED") + ": " + path);
      continue;
    }
    for (QCut* c : bar.cuts)
      if (!before.count(c)) changes.AddAdded(c);
    changes.ldtFiles.push_back(path);
  }
  // The error flag stays set once an item has failed, so the result is false even if later items
  // succeeded. The cuts added for those items are still listed in changes.
  return !changes.error;
}

// Has to run before the factories are asked for these checkers and executors. A new kind needs its
// own case here, and it must be paired with the right class, because Evaluate and Execute cast the
// expression or action without checking.
void InstallRuleEngine() {
  SetExpCheckerFactory([](std::unique_ptr<CRExRuleExpr> e) -> CEChExpChecker* {
    switch (e->Kind()) {
      case ExprKind::CutVarByConst: return new CEChCutVarByConstChecker(std::move(e));
      case ExprKind::CutVarByCutVar: return new CEChCutVarByCutVarChecker(std::move(e));
      case ExprKind::CutByCut: return new CEChCutByCutChecker(std::move(e));
      case ExprKind::CutsFunctionByConst: return new CEChCutsFunctionByConstChecker(std::move(e));
      case ExprKind::CutsFunctionByCutVar: return new CEChCutsFunctionByCutVarChecker(std::move(e));
      case ExprKind::CutVarsFunctionByConst: return new CEChCutVarsFunctionByConstChecker(std::move(e));
      case ExprKind::CutVarsFunctionByCutVar: return new CEChCutVarsFunctionByCutVarChecker(std::move(e));
      // Other kinds get the plain base checker, so the factory returns an object for each
      // expression.
      default: return new CEChExpChecker(std::move(e));
    }
  });
  SetActionExecFactory([](std::unique_ptr<CActAction> a) -> CAExActionExec* {
    switch (a->Kind()) {
      case ActionKind::CutDelete: return new CAExCutDeleteExec(std::move(a));
      case ActionKind::CutDeleteAllCoaxial: return new CAExCutDeleteAllCoaxialExec(std::move(a));
      case ActionKind::CutDeleteByXAxis: return new CAExCutDeleteByXAxisExec(std::move(a));
      case ActionKind::CutVarSetByConst: return new CAExCutVarSetByConstExec(std::move(a));
      case ActionKind::CutVarSetByCutVar: return new CAExCutVarSetByCutVarExec(std::move(a));
      case ActionKind::CutsAddByLdt: return new CAExCutsAddByLdtExec(std::move(a));
      // The fallback is a plain CAExActionExec, not a CAExExecutor, so it has neither the Execute
      // nor the change record declared there.
      default: return new CAExActionExec(std::move(a));
    }
  });
}

}  // namespace TornixDB_RuleProc
