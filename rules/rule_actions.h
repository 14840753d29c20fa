#pragma once
// The actions of a rule (delete a cut, add cuts from an LDT file, set a cut variable, delete by X
// coordinate, delete all coaxial cuts) as plain data, and the executors that carry them out, which
// the rules engine supplies through a factory.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/guid.h"
#include "rules/data/lists.h"

namespace TornixDB_Rule {

class CRuleTextFormatter;

enum class ActionKind { CutDelete, CutsAddByLdt, CutVarSetByConst, CutVarSetByCutVar, CutDeleteByXAxis, CutDeleteAllCoaxial };

class CActAction {
 public:
  CMGuid actionId;
  CMGuid ruleId;
  std::string description;
  int32_t order = 0;
  int32_t actionType = 0;
  int32_t destItemIdx = -1;

  virtual ~CActAction() = default;
  virtual ActionKind Kind() const = 0;
  virtual CActAction* Clone() const = 0;
  // The one-line text of the action; the item is left out when the rule has one target item.
  virtual std::string ToText(const CRuleTextFormatter& formatter, int targetItemCount) const;
  virtual bool UsesItemIndex(int position) const { return destItemIdx == position; }
  // Lowers each item index by the number of vanished positions below it.
  virtual void ValidateItemIndexes(const std::vector<int>& vanished);
  const CMGuid& SecondGuid() const { return ruleId; }

 protected:
  static int Renumbered(int index, const std::vector<int>& vanished);
};

#define TORNIX_ACTION_KIND(Class, KindValue) \
  ActionKind Kind() const override { return ActionKind::KindValue; } \
  CActAction* Clone() const override { return new Class(*this); }

class CActCutDelete : public CActAction {
 public:
  TORNIX_ACTION_KIND(CActCutDelete, CutDelete)
};

class CActCutDeleteAllCoaxial : public CActAction {
 public:
  TORNIX_ACTION_KIND(CActCutDeleteAllCoaxial, CutDeleteAllCoaxial)
};

class CActCutsAddByLdt : public CActAction {
 public:
  TORNIX_ACTION_KIND(CActCutsAddByLdt, CutsAddByLdt)
  std::string ldtFileName;
};

class CActCutVarSetByConst : public CActAction {
 public:
  TORNIX_ACTION_KIND(CActCutVarSetByConst, CutVarSetByConst)
  std::string ToText(const CRuleTextFormatter& formatter, int targetItemCount) const override;
  int32_t destProperty = 0, sourceOp = 0, valueMode = 0;
  double numValue = 0.0;
  std::string textValue;
};

class CActCutVarSetByCutVar : public CActAction {
 public:
  TORNIX_ACTION_KIND(CActCutVarSetByCutVar, CutVarSetByCutVar)
  std::string ToText(const CRuleTextFormatter& formatter, int targetItemCount) const override;
  bool UsesItemIndex(int position) const override { return destItemIdx == position || sourceItemIdx == position; }
  void ValidateItemIndexes(const std::vector<int>& vanished) override;
  int32_t destProperty = 0, sourceOp = 0, sourceItemIdx = -1, sourceProperty = 0;
};

class CActCutDeleteByXAxis : public CActAction {
 public:
  TORNIX_ACTION_KIND(CActCutDeleteByXAxis, CutDeleteByXAxis)
  double param1 = 0.0, param2 = 0.0;
  bool flag = false;
  double param3 = 0.0;  // used only when the flag is set
};

#undef TORNIX_ACTION_KIND

class CActActionList : public BVT_Lib::CMPtrList<CActAction> {};
void SortActionsByOrder(CActActionList& list);

// An executor of one action. The rules engine derives its executors from it and installs a factory.
class CAExActionExec {
 public:
  explicit CAExActionExec(std::unique_ptr<CActAction> action) : action_(std::move(action)) {}
  virtual ~CAExActionExec() = default;
  CActAction& GetAction() { return *action_; }
  const CActAction& GetAction() const { return *action_; }
  virtual CAExActionExec* Clone() const { return new CAExActionExec(std::unique_ptr<CActAction>(action_->Clone())); }
  // The folder of the add-cuts executor (trimmed, without a final backslash).
  void SetLdtFolder(std::string_view folder);
  const std::string& LdtFolder() const { return ldtFolder_; }

 private:
  std::unique_ptr<CActAction> action_;
  std::string ldtFolder_;
};

class CAExActionExecList : public BVT_Lib::CMPtrList<CAExActionExec> {};
void SortExecutorsByOrder(CAExActionExecList& list);

// The executor of an action (the engine's), given the filled action; the default keeps the action.
using ActionExecFactory = std::function<CAExActionExec*(std::unique_ptr<CActAction> action)>;
void SetActionExecFactory(ActionExecFactory factory);
CAExActionExec* NewActionExec(std::unique_ptr<CActAction> action);

}  // namespace TornixDB_Rule
