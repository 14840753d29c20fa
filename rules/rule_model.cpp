#include "rules/rule_model.h"

#include <algorithm>

#include "core/messages.h"
#include "core/string_lists.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/text.h"
#include "rules/rule_text_formatter.h"

namespace TornixDB_Rule {

void CRule::Clear() {
  ruleId = groupId = {};
  order = status = execMode = targetItemCount = targetMaxCount = ruleMode = exprJoin = 0;
  description.clear();
  expressions.RemoveAll();
  actions.RemoveAll();
}

void CRule::CopyFrom(const CRule& other) {
  if (&other == this) return;
  Clear();
  ruleId = other.ruleId;
  groupId = other.groupId;
  order = other.order;
  description = other.description;
  status = other.status;
  execMode = other.execMode;
  targetItemCount = other.targetItemCount;
  targetMaxCount = other.targetMaxCount;
  ruleMode = other.ruleMode;
  exprJoin = other.exprJoin;
  expressions.CopyFrom(other.expressions);
}

std::string ConditionToText(const CRule& rule, const CRuleTextFormatter& formatter,
                            const TornixDB_Enum::Translator& translator) {
  std::vector<std::string> texts;
  const bool several = rule.expressions.GetCount() > 1;
  for (const CRExRuleExpr* e : rule.expressions) {
    std::string t = e->ParamsToText(formatter, rule.targetItemCount);
    texts.push_back(several ? "(" + t + ")" : t);
  }
  const char* key = rule.exprJoin == 1 ? "IDS_EXPR_AND" : rule.exprJoin == 2 ? "IDS_EXPR_OR" : "???";
  const std::string connector = translator ? translator(key) : std::string(key);
  return formatter.ApplyRuleMode(JoinStringArray(texts, " " + connector + " ", ""), rule.ruleMode);
}

std::string ActionsToText(const CRule& rule, const CRuleTextFormatter& formatter, const std::string& separator) {
  std::vector<std::string> texts;
  for (const CActAction* a : rule.actions) texts.push_back(a->ToText(formatter, rule.targetItemCount));
  return formatter.ApplyRuleMode(JoinStringArray(texts, separator, ""), rule.ruleMode);
}

CRule* CRuleList::FindById(const CMGuid& id) const {
  for (CRule* r : *this)
    if (r->ruleId == id) return r;
  return nullptr;
}

void CRuleList::AddRuleIds(BVT_Lib::CMGuidValueList& list) const {
  for (const CRule* r : *this) list.AddUnique(r->ruleId);
}

CExecRuleGroup* CExecRuleGroupList::FindById(const CMGuid& id) const {
  for (CExecRuleGroup* g : *this)
    if (g->groupId == id) return g;
  return nullptr;
}

CRuleCondCheckerGroup* CRuleCondCheckerGroupList::FindById(const CMGuid& id) const {
  for (CRuleCondCheckerGroup* g : *this)
    if (g->groupId == id) return g;
  return nullptr;
}

CRuleCondChecker* CRuleCondCheckerList::FindByRuleId(const CMGuid& id) const {
  for (CRuleCondChecker* c : *this)
    if (c->rule.ruleId == id) return c;
  return nullptr;
}

void CEChExpChecker::Evaluate(const QCut*, int, const std::vector<const QCut*>&) {
  valid = false;
  result = false;
}

namespace {

ExpCheckerFactory& CheckerFactory() {
  static ExpCheckerFactory f;
  return f;
}

}  // namespace

void SetExpCheckerFactory(ExpCheckerFactory factory) { CheckerFactory() = std::move(factory); }

CEChExpChecker* NewExpChecker(std::unique_ptr<CRExRuleExpr> expression) {
  if (CheckerFactory()) return CheckerFactory()(std::move(expression));
  return new CEChExpChecker(std::move(expression));
}

void CRuleCondChecker::Log(int kind, int level, const QCut* item, int line, std::string text) {
  CRuleCondLogMessage m;
  m.kind = kind;
  m.level = level;
  m.text = std::move(text);
  m.targetItem = item;
  m.method = "CRuleCondChecker::Evaluate";
  m.sourceFile = "RuleCondChecker";
  m.line = line;
  OnLogMessage.Raise(this, m);
}

bool CRuleCondChecker::Evaluate(const QCut* target, int targetIndex, const std::vector<const QCut*>& accepted) {
  exprError = false;
  // The texts are made only for someone who listens.
  const bool logging = OnLogMessage.HasHandlers();
  int position = -1;
  if (target && target->bar) {
    const auto& cuts = target->bar->cuts;
    auto it = std::find(cuts.begin(), cuts.end(), target);
    if (it != cuts.end()) position = static_cast<int>(it - cuts.begin());
  }
  auto text = [](const char* key) { return GetMessageText(key); };
  if (logging) Log(1, 10, target, 170,
      platform::Format("%s: %s =[[%d]], %s [%d/%d]", text("IDS_RUCN_RULE_COND_CHECK").c_str(),
                       text("IDS_RUCN_ITEM_REFERENCE_INDEX").c_str(), position + 1,
                       text("IDS_RUCN_EVALUATE_TARGET_ITEM_INDEX").c_str(), targetIndex + 1, rule.targetItemCount));
  bool result = false;
  if (checkers.IsEmpty()) {
    if (logging) Log(2, 10, nullptr, 182,
        text("IDS_RUCN_NONE_RULE_EXPR_FOUND") + " -> " + text("IDS_RUCN_CHECK_IS_TRUE"));
    result = true;
  } else {
    bool allValid = true;
    const int n = checkers.GetCount();
    for (int i = 0; i < n; ++i) {
      CEChExpChecker* checker = checkers.GetAt(i);
      if (logging) Log(1, 11, nullptr, 211, platform::Format("%s %d/%d", text("IDS_RUCN_EVALUATE_EXPR_INDEX").c_str(), i + 1, n));
      checker->OnLogMessage.Hook(this, [this](const CEChExpChecker* sender, const CRuleCondLogMessage& m) {
        OnExpCheckerLogMessage.Raise(this, sender, m);
      });
      checker->Evaluate(target, targetIndex, accepted);
      if (checker->error) exprError = true;
      checker->OnLogMessage.Unhook(this);
      const bool valid = checker->valid, value = checker->result;
      if (logging) Log(1, 11, nullptr, 230,
          text("IDS_RUCN_RULE_EXPR_CHECK") + ": " +
              text(!valid ? "IDS_RUCN_NOT_VALID_RESULT" : value ? "IDS_RUCN_TRUE" : "IDS_RUCN_FALSE"));
      if (!valid) allValid = false;
      if (rule.exprJoin == 1) {
        if (!valid || !value) break;
        if (i == n - 1) result = true;
      } else if (rule.exprJoin == 2) {
        if (valid && value) {
          result = true;
          break;
        }
      } else {
        break;
      }
    }
    if (allValid && rule.ruleMode == 2) result = !result;
  }
  if (logging) Log(1, 10, target, 308,
      text("IDS_RUCN_RULE_COND_CHECK_COMPLETED") + ": " + text(result ? "IDS_RUCN_TRUE" : "IDS_RUCN_FALSE"));
  return result;
}

}  // namespace TornixDB_Rule
