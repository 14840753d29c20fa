#pragma once
// Loading rules from the rules database: the filters of a load, the three selection queries, the
// loader core with its joined rule-condition and rule-action queries (long id lists split into
// IN lists of at most 50), and the readers that turn rows into groups, rules, expressions,
// checkers, actions and executors.
#include <string>

#include "rules/data/data_table.h"
#include "rules/data/lists.h"
#include "rules/db/gateway.h"
#include "rules/rule_model.h"

namespace TornixDB_RuleProc {

using BVT_Lib::CMDataColumnList;
using BVT_Lib::CMDataRow;
using BVT_Lib::CMDataTable;
using BVT_Lib::CMGuidValueList;
using TornixDB::CTornixDBGateway;

// Which groups and rules a load wants; an empty list restricts nothing.
struct CRuleIdFilter {
  CMGuidValueList branchIds;
  CMGuidValueList groupIds;
  int32_t groupStatusMode = 0;  // 0 or 1 any, 2 enabled only, 3 disabled only
  std::string groupText;        // the group description contains it
  CMGuidValueList ruleIds;
  CMGuidValueList excludedRuleIds;
  int32_t ruleStatusMode = 0;
  std::string ruleText;

  void CopyFrom(const CRuleIdFilter& other) { *this = other; }
  void AddBranchIds(const CMGuidValueList& list) { AddAll(branchIds, list); }
  void AddGroupIds(const CMGuidValueList& list) { AddAll(groupIds, list); }
  void AddRuleIds(const CMGuidValueList& list) { AddAll(ruleIds, list); }
  void AddExcludedRuleIds(const CMGuidValueList& list) { AddAll(excludedRuleIds, list); }
  void AddRuleId(const CMGuid& id) { ruleIds.AddUnique(id); }

 private:
  static void AddAll(CMGuidValueList& target, const CMGuidValueList& list) {
    for (const CMGuid& g : list.Values()) target.AddUnique(g);
  }
};

struct CRuleDataFilter {
  virtual ~CRuleDataFilter() = default;
  std::string machine, series, profile;
  int32_t exprType = 0;
  BVT_Lib::CMIntValueList exprVariables;  // only the first two are used
  int32_t actionType = 0;
  BVT_Lib::CMIntValueList actionVariables;
};

// Rows into objects of the rule model.
class CRuleDBDataLoader {
 public:
  explicit CRuleDBDataLoader(CTornixDBGateway* gateway) : gateway_(gateway) {}
  virtual ~CRuleDBDataLoader() = default;

  void RuleExpr_FromDataRow(const CMDataColumnList& c, const CMDataRow& r, TornixDB_Rule::CRExCutByCutRuleExpr& e);
  void RuleExpr_FromDataRow(const CMDataColumnList& c, const CMDataRow& r, TornixDB_Rule::CRExCutsFunctionByConstRuleExpr& e);
  void RuleExpr_FromDataRow(const CMDataColumnList& c, const CMDataRow& r, TornixDB_Rule::CRExCutsFunctionByCutVarRuleExpr& e);
  void RuleExpr_FromDataRow(const CMDataColumnList& c, const CMDataRow& r, TornixDB_Rule::CRExCutVarByConstRuleExpr& e);
  void RuleExpr_FromDataRow(const CMDataColumnList& c, const CMDataRow& r, TornixDB_Rule::CRExCutVarByCutVarRuleExpr& e);
  void RuleExpr_FromDataRow(const CMDataColumnList& c, const CMDataRow& r, TornixDB_Rule::CRExCutVarsFunctionByConstRuleExpr& e);
  void RuleExpr_FromDataRow(const CMDataColumnList& c, const CMDataRow& r, TornixDB_Rule::CRExCutVarsFunctionByCutVarRuleExpr& e);
  // The expression of the kind the row names, or null.
  void RuleExprList_FromDataTable(const CMDataColumnList& c, const CMDataRow& r, TornixDB_Rule::CRExRuleExpr*& out);
  void ExpChecker_FromDataRow(const CMDataColumnList& c, const CMDataRow& r, TornixDB_Rule::CEChExpChecker*& out);
  void Rule_LoadFromDataRow(const CMDataColumnList& c, const CMDataRow& r, TornixDB_Rule::CRule& rule);
  void ExecRuleGroup_FromDataRow(const CMDataColumnList& c, const CMDataRow& r, TornixDB_Rule::CExecRuleGroup& group);
  void Action_FromDataRow(const CMDataColumnList& c, const CMDataRow& r, TornixDB_Rule::CActCutDelete& a);
  void Action_FromDataRow(const CMDataColumnList& c, const CMDataRow& r, TornixDB_Rule::CActCutsAddByLdt& a);
  void Action_FromDataRow(const CMDataColumnList& c, const CMDataRow& r, TornixDB_Rule::CActCutVarSetByConst& a);
  void Action_FromDataRow(const CMDataColumnList& c, const CMDataRow& r, TornixDB_Rule::CActCutVarSetByCutVar& a);
  void Action_FromDataRow(const CMDataColumnList& c, const CMDataRow& r, TornixDB_Rule::CActCutDeleteByXAxis& a);
  void Action_FromDataRow(const CMDataColumnList& c, const CMDataRow& r, TornixDB_Rule::CActCutDeleteAllCoaxial& a);
  void ActionList_FromDataTable(const CMDataColumnList& c, const CMDataRow& r, TornixDB_Rule::CActAction*& out);
  void ActionExec_FromDataRow(const CMDataColumnList& c, const CMDataRow& r, const std::string& ldtFolder,
                              TornixDB_Rule::CAExActionExec*& out);

 private:
  std::unique_ptr<TornixDB_Rule::CRExRuleExpr> NewExpr(const CMDataColumnList& c, const CMDataRow& r, const char* method);
  std::unique_ptr<TornixDB_Rule::CActAction> NewAction(const CMDataColumnList& c, const CMDataRow& r, const char* method);
  CTornixDBGateway* gateway_;
};

class CRuleDataLoaderCore {
 public:
  virtual ~CRuleDataLoaderCore() = default;
  std::string ldtFolder;
  CTornixDBGateway* gateway = nullptr;
  CRuleIdFilter selection;

  void SetLdtFolder(const std::string& folder);
  void GetRuleCondInfoTable(const CRuleIdFilter& filter, CMDataTable& table, bool append);
  void GetActionInfoTable(const CRuleIdFilter& filter, CMDataTable& table, bool append);
  void LoadExecRuleGroups(TornixDB_Rule::CExecRuleGroupList& out);
  void LoadExecRuleGroups(TornixDB_Rule::CRuleCondCheckerGroupList& out);
  void LoadExecRuleGroups(TornixDB_Rule::CRuleActionsProcGroupList& out);
  // Appends the executors of the selected rule; the list takes them over.
  void LoadActionExecList(TornixDB_Rule::CAExActionExecList& executors);
  // The statement of one rule-condition (or rule-action) query of a filter whose lists hold at
  // most 50 GUIDs each (the exclusions any number).
  std::shared_ptr<TornixDB::CSqlSelect> InfoSelect(const CRuleIdFilter& filter, bool actions) const;

 private:
  void JoinedTable(const CRuleIdFilter& filter, CMDataTable& table, bool append, bool actions);
};

class CActionLoader {
 public:
  explicit CActionLoader(CTornixDBGateway* gateway) : gateway_(gateway) {}
  void GetActionInfoTable(const CMGuidValueList& ruleIds, CMDataTable& table, bool append);

 private:
  CTornixDBGateway* gateway_;
};

class CRuleDataLoader {
 public:
  virtual ~CRuleDataLoader() = default;
  CTornixDBGateway* gateway = nullptr;
  CRuleIdFilter idFilter;
  CRuleDataFilter dataFilter;

  void Reset();
  // Enabled groups of the branch and their enabled rules, for the machine, series and profile.
  void SetFilter(const CMGuid& branch, const std::string& machine, const std::string& series, const std::string& profile);
  void LoadExecRuleGroups(TornixDB_Rule::CExecRuleGroupList& out);
  void LoadExecRuleGroups(TornixDB_Rule::CRuleCondCheckerGroupList& out);
  // False in `nothing` when a selection found nothing (the load is then empty).
  void ResolveIdFilter(CRuleIdFilter& result, bool& nothing);
  void GetExecRuleGroupIds_ByMachineSeriesProfile(const std::string& machine, const std::string& series,
                                                  const std::string& profile, CMGuidValueList& result);
  void GetRuleIds_ByRuleExprFilters(const CRuleDataFilter& filter, CMGuidValueList& result);
  void GetRuleIds_ByActionFilters(const CRuleDataFilter& filter, CMGuidValueList& result);

 private:
  template <class List>
  void Load(List& out);
};

}  // namespace TornixDB_RuleProc
