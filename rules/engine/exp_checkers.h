#pragma once
// The engine's expression checkers and action executors, installed into the rule model's
// factories by InstallRuleEngine.
#include <functional>
#include <string>
#include <vector>

#include "rules/rule_actions.h"
#include "rules/rule_model.h"

class QCut;

namespace TornixDB_RuleProc {

// Comparisons with 4 decimals; false in `ok` when the operator cannot compare numbers.
bool RuleCompareNumbers(int op, double a, double b, bool& ok);
// Only EQUAL compares texts, case included unless `ignoreCase`.
bool RuleCompareTexts(const std::string& a, int op, const std::string& b, bool ignoreCase, bool& ok);

// Reads a machining variable; false when the machining has no such variable. The machining model
// supplies the readers; the default knows none.
using CutNumberReader = std::function<bool(const QCut& cut, int variable, double& value)>;
using CutTextReader = std::function<bool(const QCut& cut, int variable, std::string& value)>;
void SetCutVariableReaders(CutNumberReader number, CutTextReader text);

bool IsNumericVariable(int variable);
bool IsTextVariable(int variable);

class CEChCutVarByConstChecker : public TornixDB_Rule::CEChExpChecker {
 public:
  using CEChExpChecker::CEChExpChecker;
  void Evaluate(const QCut* target, int targetIndex, const std::vector<const QCut*>& items) override;
};

class CEChCutVarByCutVarChecker : public TornixDB_Rule::CEChExpChecker {
 public:
  using CEChExpChecker::CEChExpChecker;
  void Evaluate(const QCut* target, int targetIndex, const std::vector<const QCut*>& items) override;
};

// An executor that carries out its action on the item cuts of one match.
class CAExExecutor : public TornixDB_Rule::CAExActionExec {
 public:
  using CAExActionExec::CAExActionExec;
  // False with `error` set when the action could not be carried out.
  virtual bool Execute(const std::vector<QCut*>& items, std::string& error) = 0;
};

class CAExCutDeleteExec : public CAExExecutor {
 public:
  using CAExExecutor::CAExExecutor;
  CAExActionExec* Clone() const override;
  bool Execute(const std::vector<QCut*>& items, std::string& error) override;
  std::vector<std::string> deletedIds;
};

// Installs the checkers and executors above into the rule model's factories.
void InstallRuleEngine();

}  // namespace TornixDB_RuleProc
