#pragma once
// Rules, executable rule groups and the two processing twins of a rule: the condition checker,
// which evaluates the rule's expressions on one target cut through one expression checker per
// expression, and the action processor, which carries the rule's action executors.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/guid.h"
#include "rules/data/lists.h"
#include "rules/lookups.h"
#include "rules/rule_actions.h"
#include "rules/rule_expressions.h"

class QCut;

namespace TornixDB_Rule {

class CRuleTextFormatter;

class CRule {
 public:
  CMGuid ruleId;
  CMGuid groupId;
  int32_t order = 0;
  std::string description;
  int32_t status = 0;
  int32_t execMode = 0;
  int32_t targetItemCount = 0;
  int32_t targetMaxCount = 0;
  int32_t ruleMode = 0;
  int32_t exprJoin = 0;
  CRExRuleExprList expressions;
  CActActionList actions;

  CRule() = default;
  CRule(const CRule&) = delete;
  CRule& operator=(const CRule&) = delete;
  void Clear();
  // Identity, settings and clones of the expressions; no actions.
  void CopyFrom(const CRule& other);
  const CMGuid& SecondGuid() const { return groupId; }
};

std::string ConditionToText(const CRule& rule, const CRuleTextFormatter& formatter,
                            const TornixDB_Enum::Translator& translator);
std::string ActionsToText(const CRule& rule, const CRuleTextFormatter& formatter, const std::string& separator);

// Operations every list of rules or groups shares: items by second identifier, distinct second
// identifiers, the stable sort by order.
template <class T, class Base = BVT_Lib::CMPtrList<T>>
class COrderedList : public Base {
 public:
  void SortByOrder() {
    this->SortBy([](const T& item) { return OrderOf(item); });
  }
  std::vector<T*> SelectItemsBySecondGuid(const CMGuid& guid) const {
    std::vector<T*> out;
    for (T* item : *this)
      if (item->SecondGuid() == guid) out.push_back(item);
    return out;
  }
  void AddDistinctSecondGuids(BVT_Lib::CMGuidValueList& list) const {
    for (const T* item : *this) list.AddUnique(item->SecondGuid());
  }

 private:
  static int32_t OrderOf(const T& item) { return item.Order(); }
};

class CRuleList : public BVT_Lib::CMPtrList<CRule> {
 public:
  CRule* FindById(const CMGuid& id) const;
  void AddRuleIds(BVT_Lib::CMGuidValueList& list) const;
  void SortByOrder() { SortBy([](const CRule& r) { return r.order; }); }
};

// An executable rule group.
class CExecRuleGroup {
 public:
  CMGuid groupId;
  CMGuid branchId;
  int32_t order = 0;
  std::string description;
  int32_t status = 0;
  CRuleList rules;
  virtual ~CExecRuleGroup() = default;
  int32_t Order() const { return order; }
  const CMGuid& SecondGuid() const { return branchId; }
};

class CExecRuleGroupList : public COrderedList<CExecRuleGroup> {
 public:
  CExecRuleGroup* FindById(const CMGuid& id) const;
};

// A log message of the condition checking (kind 1 information, 2 warning).
struct CRuleCondLogMessage {
  int kind = 0;
  int level = 0;
  std::string text;
  const QCut* targetItem = nullptr;
  const void* other = nullptr;
  std::string method, sourceFile;
  int line = 0;
};

// Handlers in the order they run: the one hooked last first; unhooked by their key.
template <class... Args>
class CEvent {
 public:
  void Hook(const void* key, std::function<void(Args...)> handler) { handlers_.insert(handlers_.begin(), {key, std::move(handler)}); }
  void Unhook(const void* key) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
      if (it->first == key) {
        handlers_.erase(it);
        return;
      }
  }
  bool HasHandlers() const { return !handlers_.empty(); }
  void Raise(Args... args) const {
    auto copy = handlers_;
    for (auto& h : copy) h.second(args...);
  }

 private:
  std::vector<std::pair<const void*, std::function<void(Args...)>>> handlers_;
};

// The checker of one expression. The rules engine derives the seven kinds from it and installs a
// factory; until then a checker reaches no valid result.
class CEChExpChecker {
 public:
  explicit CEChExpChecker(std::unique_ptr<CRExRuleExpr> expression) : expression_(std::move(expression)) {}
  virtual ~CEChExpChecker() = default;
  CRExRuleExpr& Expression() { return *expression_; }
  const CRExRuleExpr& Expression() const { return *expression_; }
  virtual void Evaluate(const QCut* target, int targetIndex, const std::vector<const QCut*>& accepted);
  bool valid = false;
  bool result = false;
  bool error = false;
  CEvent<const CEChExpChecker*, const CRuleCondLogMessage&> OnLogMessage;
  int32_t Order() const { return expression_->order; }

 private:
  std::unique_ptr<CRExRuleExpr> expression_;
};

using ExpCheckerFactory = std::function<CEChExpChecker*(std::unique_ptr<CRExRuleExpr> expression)>;
void SetExpCheckerFactory(ExpCheckerFactory factory);
CEChExpChecker* NewExpChecker(std::unique_ptr<CRExRuleExpr> expression);

class CEChExpCheckerList : public BVT_Lib::CMPtrList<CEChExpChecker> {
 public:
  void SortByOrder() { SortBy([](const CEChExpChecker& c) { return c.Order(); }); }
};

class CRuleCondChecker {
 public:
  bool exprError = false;
  CRule rule;
  CEChExpCheckerList checkers;
  CEvent<const CRuleCondChecker*, const CRuleCondLogMessage&> OnLogMessage;
  CEvent<const CRuleCondChecker*, const CEChExpChecker*, const CRuleCondLogMessage&> OnExpCheckerLogMessage;

  // The rule's condition on the target cut; `targetIndex` is the number of cuts already accepted.
  bool Evaluate(const QCut* target, int targetIndex, const std::vector<const QCut*>& accepted);
  int32_t Order() const { return rule.order; }
  const CMGuid& SecondGuid() const { return rule.groupId; }

 private:
  void Log(int kind, int level, const QCut* item, int line, std::string text);
};

class CRuleCondCheckerList : public COrderedList<CRuleCondChecker> {
 public:
  CRuleCondChecker* FindByRuleId(const CMGuid& id) const;
};

class CRuleCondCheckerGroup : public CExecRuleGroup {
 public:
  CRuleCondCheckerList checkers;
};
class CRuleCondCheckerGroupList : public COrderedList<CRuleCondCheckerGroup> {
 public:
  CRuleCondCheckerGroup* FindById(const CMGuid& id) const;
};

class CRuleActionsProc {
 public:
  CRule rule;
  CAExActionExecList executors;
  int32_t Order() const { return rule.order; }
  const CMGuid& SecondGuid() const { return rule.groupId; }
};
class CRuleActionsProcList : public COrderedList<CRuleActionsProc> {};
class CRuleActionsProcGroup : public CExecRuleGroup {
 public:
  CRuleActionsProcList processors;
};
class CRuleActionsProcGroupList : public COrderedList<CRuleActionsProcGroup> {};

}  // namespace TornixDB_Rule
