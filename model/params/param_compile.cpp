/*
 * Turns a parameter table into numbers by walking it once in list order. CompileParams resets the
 * table, then takes each value list's number directly and hands each formula to CompileFormula,
 * which converts foot and inch marks, feeds the solver its unknowns and solves. An unknown is
 * tried as a keyword of the owner bar first, then as a parameter already compiled. The map of
 * earlier names grows as the walk goes on, so the list order decides what a formula can see.
 */
#include "model/params/param_compile.h"

#include <exception>
#include <string>
#include <unordered_map>

#include "core/app_log.h"
#include "model/msolver.h"
#include "model/qbar.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace CAMParam {

namespace {

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// The first position of each name among the parameters compiled so far (upper-case keys): one
// lookup per unknown name, whatever the table's size.
using EarlierNames = std::unordered_map<std::string, size_t>;

// Solves one formula parameter at position `i`: its Result and Status (1, 10 or 100).
void CompileFormula(CParamTable& table, size_t i, const EarlierNames& earlier, unsigned& worst) {
  CParameter& p = *table.Parameters[i];
  const std::string formula(platform::Trim(p.Formula));
  if (formula.empty()) {
    p.Status = kFormulaError;
    return;
  }
  MSolver solver;
  try {
    solver.SetFormula(ConvertImperialNotation(formula), true);
  // Each pass gives one unknown its value and asks for the next, until none is left. A name that
  // cannot be resolved ends the parameter with a formula error.
  for (auto unknown = solver.GetFirstUnknownVariable(); unknown; unknown = solver.GetFirstUnknownVariable()) {
    double value = 0;
    if (auto [known, v] = EvaluateFunction(table, *unknown, 0); known) {
      value = v;
    } else {
      const auto k = earlier.find(platform::ToUpper(platform::Trim(*unknown)));
      const CParameter* used = k == earlier.end() ? nullptr : table.Parameters[k->second];
      if (!used || (used->Status != kCompiled && used->Status != kConstraintsViolation)) {
        p.Status = kFormulaError;
        return;
      }
      value = used->Result;
      // The value used is a substitute, so the caller passes the violation on to this parameter's
      // status too.
      if (used->Status == kConstraintsViolation) worst = kConstraintsViolation;
    }
    solver.SetVariable(*unknown, value);
  }
    if (solver.Solve() != 1) {
      p.Status = kFormulaError;
      return;
    }
  } catch (const std::exception&) {
    p.Status = kFormulaError;  // the solver's own failure
    return;
  }
  p.Result = solver.result;
  p.Status = kCompiled;
  DebugTraceReal("CompileParams - " + p.Name, p.Result);
}

}  // namespace

std::pair<bool, double> EvaluateFunction(const CParamTable& table, std::string_view name, double fallback) {
  const QBar* bar = table.Owner();
  auto pick = [&](double barValue) { return bar ? barValue : fallback; };
  const std::string n = platform::ToUpper(platform::Trim(name));
  if (n == "MIN" || n == "WMIN" || n == "HMIN") return {true, 0.0};
  if (n == "MAX") return {true, pick(bar ? bar->length : 0)};
  if (n == "WMAX") return {true, pick(bar ? bar->width : 0)};
  if (n == "HMAX") return {true, pick(bar ? bar->height : 0)};
  // Half of the matching maximum: "WMID" becomes "WMAX", so a width of 80 gives 40. Without a bar
  // it is half of the fallback.
  if (n == "MID" || n == "WMID" || n == "HMID")
    return {true, 0.5 * EvaluateFunction(table, n.substr(0, n.size() - 3) + "MAX", fallback).second};
  if (n == "ANG1SX") return {true, pick(bar ? bar->endAngle1 : 0)};
  if (n == "ANG1DX") return {true, pick(bar ? bar->endAngle2 : 0)};
  if (n == "ANG2SX") return {true, pick(bar ? bar->endAngle3 : 0)};
  if (n == "ANG2DX") return {true, pick(bar ? bar->endAngle4 : 0)};
  return {false, 0.0};
}

std::string ConvertImperialNotation(const std::string& formula) {
  std::string out;
  size_t runStart = std::string::npos;
  for (size_t i = 0; i < formula.size(); ++i) {
    const char c = formula[i];
    if (IsNumberChar(c)) {
      if (runStart == std::string::npos) runStart = i;
      continue;
    }
    if (runStart != std::string::npos) {
      const std::string run = formula.substr(runStart, i - runStart);
      const bool mark = c == '\'' || c == '"';
      // A mark with a digit or dot after it is left as text. Otherwise 2" becomes "50.80" and 1'
      // becomes "304.80"; a run such as 1.2.3 does not parse and stays as written.
      const bool digitAfter = i + 1 < formula.size() && IsNumberChar(formula[i + 1]);
      auto [ok, v] = mark && !digitAfter ? ParseNumber(run) : std::pair<bool, double>{false, 0};
      if (ok)
        out += platform::FormatFixed(c == '\'' ? v * 12 * 25.4 : v * 25.4, 2);
      else
        out += run + c;
      runStart = std::string::npos;
      continue;
    }
    out += c;
  }
  if (runStart != std::string::npos) out += formula.substr(runStart);
  return out;
}

bool CompileParams(CParamTable& table) {
  for (CParameter* p : table.Parameters) p->Result = 0, p->Status = kNotCompiled;
  bool ok = true;
  EarlierNames earlier;
  for (size_t i = 0; i < table.Parameters.size(); ++i) {
    CParameter& p = *table.Parameters[i];
    unsigned worst = kCompiled;
    try {
      if (p.ContentType == 1) {
        // An empty list gives DefaultValue here. The limits are not applied to value lists.
        p.Result = p.GetValueAt(0);
        p.Status = kCompiled;
      } else if (p.ContentType == 0) {
        CompileFormula(table, i, earlier, worst);
        // Both limits are inclusive. With limits 10 to 50 and default 20, a result of 60 becomes
        // 20 with status 10, and later formulas may still use it.
        if (p.Status == kCompiled && p.ConstraintsEnabled && (p.MinValue > p.Result || p.Result > p.MaxValue)) {
          p.Status = kConstraintsViolation;
          p.Result = p.DefaultValue;
        }
      }
      if (p.Status == kCompiled) p.Status = worst;
    } catch (const std::exception&) {
      p.Status = kGenericError;
    }
    if (p.Status != kCompiled && p.Status != kConstraintsViolation) ok = false;
    // Entered after compiling, so a formula cannot refer to itself. For a repeated name emplace
    // keeps the first position, and later formulas read that one.
    earlier.emplace(platform::ToUpper(platform::Trim(p.Name)), i);
  }
  return ok;
}

}  // namespace CAMParam
