#pragma once
// The engine's expression checkers and action executors, installed into the rule model's
// factories by InstallRuleEngine.
#include <functional>
#include <string>
#include <vector>

#include <unordered_set>

#include "rules/engine/rule_changes.h"
#include "rules/rule_actions.h"
#include "rules/rule_model.h"

class QBar;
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

#define TORNIX_CHECKER(Class)                                                                            \
  class Class : public TornixDB_Rule::CEChExpChecker {                                                   \
   public:                                                                                               \
    using CEChExpChecker::CEChExpChecker;                                                                \
    void Evaluate(const QCut* target, int targetIndex, const std::vector<const QCut*>& items) override; \
  };
// Machining against machining (coaxial); a function of two machinings (distance in X or in space)
// or of two variables (sum, differences) against a constant or a third machining's variable.
TORNIX_CHECKER(CEChCutByCutChecker)
TORNIX_CHECKER(CEChCutsFunctionByConstChecker)
TORNIX_CHECKER(CEChCutsFunctionByCutVarChecker)
TORNIX_CHECKER(CEChCutVarsFunctionByConstChecker)
TORNIX_CHECKER(CEChCutVarsFunctionByCutVarChecker)
#undef TORNIX_CHECKER

// An executor that carries out its action on the item cuts of one match and records what it
// changed.
class CAExExecutor : public TornixDB_Rule::CAExActionExec {
 public:
  using CAExActionExec::CAExActionExec;
  // False with `error` set when the action could not be carried out; `changes` then carries the
  // error flag.
  virtual bool Execute(const std::vector<QCut*>& items, std::string& error) = 0;
  CBarRuleChanges changes;
  // Cuts that rule processing added in this run: the deletions by range leave them alone.
  const std::unordered_set<const QCut*>* ruleAdded = nullptr;

 protected:
  // The item cuts the action works on: the destination, or every item when it names none. False
  // with `error` for an index outside the items.
  bool Targets(const std::vector<QCut*>& items, std::vector<QCut*>& out, std::string& error) const;

 public:
  // Deletes the cuts from their bar, recording their ids.
  void DeleteCuts(const std::vector<QCut*>& cuts);
};

#define TORNIX_EXECUTOR(Class)                                               \
  class Class : public CAExExecutor {                                       \
   public:                                                                  \
    using CAExExecutor::CAExExecutor;                                       \
    CAExActionExec* Clone() const override {                                \
      return new Class(std::unique_ptr<TornixDB_Rule::CActAction>(GetAction().Clone())); \
    }                                                                       \
    bool Execute(const std::vector<QCut*>& items, std::string& error) override; \
  };
TORNIX_EXECUTOR(CAExCutDeleteExec)
TORNIX_EXECUTOR(CAExCutDeleteAllCoaxialExec)
TORNIX_EXECUTOR(CAExCutDeleteByXAxisExec)
TORNIX_EXECUTOR(CAExCutVarSetByConstExec)
TORNIX_EXECUTOR(CAExCutVarSetByCutVarExec)
TORNIX_EXECUTOR(CAExCutsAddByLdtExec)
#undef TORNIX_EXECUTOR

// Places the machinings of an LDT file on the bar at the host machining (the document's merge);
// 1 when inserted. Without it the LDT actions fail.
using LdtCutsInserter = std::function<int(QBar& bar, const std::string& path, QCut* host)>;
void SetLdtCutsInserter(LdtCutsInserter inserter);
// The LDT file of an action: a plain file name (no folder part) found under the folder or its
// subfolders, the series subfolder first; empty when the name is not plain or nothing is found.
std::string FindLdtFile(const std::string& folder, const std::string& series, const std::string& name);
bool IsPlainFileName(const std::string& name);

// Sets a machining variable; false when the machining does not take it. The default stores
// through the machining's own variable setter.
using CutNumberWriter = std::function<bool(QCut& cut, int variable, double value)>;
void SetCutVariableWriter(CutNumberWriter writer);

// Installs the checkers and executors above into the rule model's factories.
void InstallRuleEngine();

}  // namespace TornixDB_RuleProc
