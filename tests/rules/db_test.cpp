// The rules database on SQLite (and, run by rules_test_postgresql, on PostgreSQL): versions and
// login, the selection queries, the loader core and its chunked IN lists, the row readers, and
// hostile filter texts through every text parameter.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/guid.h"
#include "platform/text.h"
#include "rules/data/guid_text.h"
#include "rules/rule_loader.h"
#include "rules/rule_text_formatter.h"
#include "tests/rules/rules_db_fixture.h"

using namespace TornixDB_RuleProc;
using namespace TornixDB_Rule;
using BVT_Lib::GuidFromString;
using platform::odbc::Value;
using rules_test::DbRules;

namespace {

const CMGuid kProduction = GuidFromString("6F1C2A10-0000-4000-8000-000000000001");

CMGuid SampleId(int n) { return GuidFromString(platform::Format("6F1C2A10-0000-4000-8000-%012d", n)); }

std::vector<std::string> GroupNames(const CExecRuleGroupList& groups) {
  std::vector<std::string> names;
  for (const CExecRuleGroup* g : groups) names.push_back(g->description);
  return names;
}

// Groups, rules and expression orders as one text: what two databases must agree on.
std::string Shape(const CExecRuleGroupList& groups) {
  std::string s;
  for (const CExecRuleGroup* g : groups) {
    s += "G" + g->description + "{";
    for (const CRule* r : g->rules) {
      s += "R" + r->description + "(" + std::to_string(r->expressions.GetCount()) + "x," +
           std::to_string(r->actions.GetCount()) + "a)";
    }
    s += "}";
  }
  return s;
}

}  // namespace

TEST_F(DbRules, VersionsAndLogin) {
  TornixDB::CIMExSwVersion v, lo, hi;
  ASSERT_TRUE(gateway->GetDBVersion(v));
  ASSERT_TRUE(gateway->GetDALMinDBVersion(lo));
  ASSERT_TRUE(gateway->GetDALMaxDBVersion(hi));
  EXPECT_EQ(v.ToText(".", "--"), "1.0.0");
  EXPECT_EQ(gateway->CheckDBVersion(), 1);
  ASSERT_TRUE(gateway->RegisterLogin());
  ASSERT_TRUE(gateway->RegisterLogin());  // a second login of the workstation replaces the first
  Exec("UPDATE DB_VERSION SET VER_MAJOR = 2");
  EXPECT_EQ(gateway->CheckDBVersion(), 0);
  gateway->DBConnect(false);
  EXPECT_EQ(gateway->DBExecConnect(), -2);
  EXPECT_TRUE(gateway->connected);
  EXPECT_THROW(gateway->CreateRcRule(), std::runtime_error);
}

TEST_F(DbRules, BarProcessingSelection) {
  struct Case {
    const char* machine;
    const char* series;
    const char* profile;
    std::vector<std::string> groups;
  };
  const Case cases[] = {
      {"", "", "", {"Drainage slots", "W7058 frame: 100% of the hinge side", "Aluminium machine: hardware holes"}},
      {"SAMPLE_ALU", "FRAMES", "W7058",
       {"Drainage slots", "W7058 frame: 100% of the hinge side", "Aluminium machine: hardware holes"}},
      {"SAMPLE_PVC", "FRAMES", "W7058", {"Drainage slots", "W7058 frame: 100% of the hinge side"}},
      {"SAMPLE_PVC", "TUBES", "T40", {"Drainage slots"}},
      {"SAMPLE_PVC", "FRAMES", "", {"Drainage slots", "W7058 frame: 100% of the hinge side"}},
      {" SAMPLE_ALU ", "", "", {"Drainage slots", "W7058 frame: 100% of the hinge side", "Aluminium machine: hardware holes"}},
  };
  for (const Case& c : cases) {
    CRuleDataLoader loader;
    loader.gateway = gateway.get();
    loader.SetFilter(kProduction, c.machine, c.series, c.profile);
    CExecRuleGroupList groups;
    loader.LoadExecRuleGroups(groups);
    EXPECT_EQ(GroupNames(groups), c.groups) << c.machine << "/" << c.series << "/" << c.profile;
  }
}

TEST_F(DbRules, RuleListLoadReadsEveryLevel) {
  CRuleDataLoaderCore core;
  core.gateway = gateway.get();
  core.selection.branchIds.Add(kProduction);
  CExecRuleGroupList groups;
  core.LoadExecRuleGroups(groups);
  EXPECT_EQ(Shape(groups),
            "GDrainage slots{RMerge coaxial slots(2x,2a)RDrop a slot too near the bar end(2x,1a)RSlot depth to 12 (disabled)(1x,1a)}"
            "GW7058 frame: 100% of the hinge side{REvery bar: no expression(0x,1a)}"
            "GAluminium machine: hardware holes{RAdd the hinge holes(2x,1a)}"
            "GOld locks (disabled){ROld lock holes(1x,1a)}"
            "GEmpty group{R(0x,0a)}");
  const CRule* merge = groups.GetAt(0)->rules.GetAt(0);
  EXPECT_EQ(merge->actions.GetAt(0)->description, "Widen the first slot");  // actions by their order
  auto* byX = dynamic_cast<const CActCutDeleteByXAxis*>(groups.GetAt(1)->rules.GetAt(0)->actions.GetAt(0));
  ASSERT_NE(byX, nullptr);
  EXPECT_EQ(byX->destItemIdx, -1);  // NULL in the database: undefined, not the first item
  EXPECT_EQ(byX->param2, 30.0);
  EXPECT_TRUE(byX->flag);
  EXPECT_EQ(byX->param3, 5.0);
  const CRule* empty = groups.GetAt(4)->rules.GetAt(0);
  EXPECT_TRUE(empty->ruleId.IsNull());
  // The texts of the grid.
  const CRuleTextFormatter f = CRuleTextFormatter::ForGrids();
  EXPECT_EQ(merge->expressions.GetAt(0)->ParamsToText(f, 2), "[1] IDS_RULE_EXPR_COMPARE_OP__COAXIAL [2]");
}

TEST_F(DbRules, StatusModesAndCheckers) {
  CRuleDataLoaderCore core;
  core.gateway = gateway.get();
  core.selection.branchIds.Add(kProduction);
  core.selection.groupStatusMode = 3;
  CExecRuleGroupList disabled;
  core.LoadExecRuleGroups(disabled);
  EXPECT_EQ(GroupNames(disabled), std::vector<std::string>{"Old locks (disabled)"});
  core.selection.groupStatusMode = 2;
  core.selection.ruleStatusMode = 2;
  CRuleCondCheckerGroupList checkers;
  core.LoadExecRuleGroups(checkers);
  ASSERT_EQ(checkers.GetCount(), 3);  // the empty group's NULL rule is no enabled rule
  const CRuleCondChecker* first = checkers.GetAt(0)->checkers.GetAt(0);
  EXPECT_EQ(first->rule.description, "Merge coaxial slots");
  EXPECT_EQ(first->checkers.GetCount(), 2);
  EXPECT_EQ(first->rule.expressions.GetCount(), 2);
}

TEST_F(DbRules, ExpressionAndActionFilters) {
  struct Case {
    int exprType;
    std::vector<int> exprVars;
    int actionType;
    std::vector<int> actionVars;
    std::set<std::string> rules;
  };
  const Case cases[] = {
      {11, {}, 0, {}, {"Drop a slot too near the bar end", "Slot depth to 12 (disabled)", "Add the hinge holes", "Old lock holes"}},
      {0, {102}, 0, {}, {"Drop a slot too near the bar end", "Add the hinge holes"}},
      {0, {102, 13}, 0, {}, {"Drop a slot too near the bar end", "Add the hinge holes"}},
      {0, {102, 110, 999}, 0, {}, {"Add the hinge holes"}},  // the third value is not used
      {11, {103}, 0, {}, {"Slot depth to 12 (disabled)", "Old lock holes"}},
      {0, {}, 101, {103}, {"Slot depth to 12 (disabled)", "Old lock holes"}},
      {0, {}, 202, {}, {"Merge coaxial slots"}},
      {1, {}, 101, {103}, {}},  // sets that do not meet
  };
  for (const Case& c : cases) {
    CRuleDataLoader loader;
    loader.gateway = gateway.get();
    loader.idFilter.branchIds.Add(kProduction);
    loader.dataFilter.exprType = c.exprType;
    for (int v : c.exprVars) loader.dataFilter.exprVariables.Add(v);
    loader.dataFilter.actionType = c.actionType;
    for (int v : c.actionVars) loader.dataFilter.actionVariables.Add(v);
    CExecRuleGroupList groups;
    loader.LoadExecRuleGroups(groups);
    std::set<std::string> names;
    for (const CExecRuleGroup* g : groups)
      for (const CRule* r : g->rules) names.insert(r->description);
    EXPECT_EQ(names, c.rules) << c.exprType << "/" << c.actionType;
  }
}

// Long id lists: at most 50 GUIDs per IN list, every chunk combination queried, exclusions
// holding over all chunks, the result in database order.
TEST_F(DbRules, LongIdListsAreChunked) {
  const CMGuid group = SampleId(101);
  for (int i = 0; i < 130; ++i) {
    Exec("INSERT INTO RL_RULE (RU_ID, RU_EXEC_RULE_GROUP_ID, RU_ORDER_NO, RU_DESCRIPTION, RU_STATUS) VALUES (?, ?, ?, ?, 1)",
         {Value::Text(SampleId(50000 + i).ToString()), Value::Text(group.ToString()), Value::Int(1000 - i),
          Value::Text("bulk " + std::to_string(i))});
  }
  CRuleDataLoaderCore core;
  core.gateway = gateway.get();
  for (int i = 0; i < 120; ++i) core.selection.ruleIds.Add(SampleId(50000 + i));
  for (int i = 0; i < 60; ++i) core.selection.excludedRuleIds.Add(SampleId(50000 + 2 * i));
  for (int i = 0; i < 51; ++i) core.selection.groupIds.Add(i == 50 ? group : SampleId(90000 + i));
  CExecRuleGroupList groups;
  core.LoadExecRuleGroups(groups);
  ASSERT_EQ(groups.GetCount(), 1);
  const CRuleList& rules = groups.GetAt(0)->rules;
  EXPECT_EQ(rules.GetCount(), 60);  // the odd ones of the 120
  for (int i = 1; i < rules.GetCount(); ++i) EXPECT_LE(rules.GetAt(i - 1)->order, rules.GetAt(i)->order);
  for (const CRule* r : rules) EXPECT_EQ(std::stoi(r->description.substr(5)) % 2, 1) << r->description;
}

// Hostile texts through every text parameter: bound, so they match only themselves, never
// change the statement, and LIKE's own characters match literally.
TEST_F(DbRules, HostileFilterTexts) {
  const std::vector<std::string> hostile = {
      "O'Brien", "'; DROP TABLE RL_RULE; --", "100%", "_", "a\\b", "\\", "%'\\_",
      std::string(300, 'x'), std::string("\xE8\x81\xFF caf\xE9", 8), "\"quoted\""};
  // Groups and machines, series and profiles with those names, on the other branch.
  const CMGuid branch = SampleId(2);
  int n = 0;
  for (const std::string& text : hostile) {
    const std::string name = text.substr(0, 100);
    const std::string gid = SampleId(70000 + n).ToString(), mid = SampleId(71000 + n).ToString();
    const std::string sid = SampleId(72000 + n).ToString(), pid = SampleId(73000 + n).ToString();
    Exec("INSERT INTO RL_EXEC_RULE_GROUP (RG_ID, RG_BRANCH_ID, RG_ORDER_NO, RG_DESCRIPTION, RG_STATUS) VALUES (?, ?, ?, ?, 1)",
         {Value::Text(gid), Value::Text(branch.ToString()), Value::Int(10 + n), Value::Text("G " + name)});
    Exec("INSERT INTO RL_RULE (RU_ID, RU_EXEC_RULE_GROUP_ID, RU_ORDER_NO, RU_DESCRIPTION, RU_STATUS) VALUES (?, ?, 1, ?, 1)",
         {Value::Text(SampleId(74000 + n).ToString()), Value::Text(gid), Value::Text("R " + name)});
    Exec("INSERT INTO MC_MACHINE (MC_ID, MC_NAME) VALUES (?, ?)", {Value::Text(mid), Value::Text(name)});
    Exec("INSERT INTO RL_EXEC_RULE_GROUP_MACHINE (GM_ID, GM_EXEC_RULE_GROUP_ID, GM_MACHINE_ID) VALUES (?, ?, ?)",
         {Value::Text(SampleId(75000 + n).ToString()), Value::Text(gid), Value::Text(mid)});
    Exec("INSERT INTO WH_SERIES (SE_ID, SE_CODE) VALUES (?, ?)", {Value::Text(sid), Value::Text(name)});
    Exec("INSERT INTO WH_PROFILE (PR_ID, PR_SERIES_ID, PR_CODE) VALUES (?, ?, ?)",
         {Value::Text(pid), Value::Text(sid), Value::Text(name)});
    Exec("INSERT INTO RL_EXEC_RULE_GROUP_PROFILE (GP_ID, GP_EXEC_RULE_GROUP_ID, GP_PROFILE_ID) VALUES (?, ?, ?)",
         {Value::Text(SampleId(76000 + n).ToString()), Value::Text(gid), Value::Text(pid)});
    ++n;
  }
  // Everything of the branch, to compare with plain comparisons.
  CRuleDataLoaderCore all;
  all.gateway = gateway.get();
  all.selection.branchIds.Add(branch);
  CExecRuleGroupList everything;
  all.LoadExecRuleGroups(everything);
  ASSERT_EQ(everything.GetCount(), static_cast<int>(hostile.size()) + 1);
  auto contains = [](const std::string& in, const std::string& what) {
    return platform::ToLower(in).find(platform::ToLower(what)) != std::string::npos;
  };
  for (const std::string& text : hostile) {
    const std::string name = text.substr(0, 100);
    // Machine, series and profile: exact comparisons.
    CRuleDataLoader loader;
    loader.gateway = gateway.get();
    loader.idFilter.branchIds.Add(branch);
    loader.dataFilter.machine = name;
    loader.dataFilter.series = name;
    loader.dataFilter.profile = name;
    CExecRuleGroupList groups;
    ASSERT_NO_THROW(loader.LoadExecRuleGroups(groups)) << text;
    std::vector<std::string> expected = {"Prototype_checks", "G " + name};
    EXPECT_EQ(GroupNames(groups), expected) << text;
    // Group and rule texts: containment, the same rows a plain comparison gives.
    for (bool groupText : {true, false}) {
      CRuleDataLoaderCore core;
      core.gateway = gateway.get();
      core.selection.branchIds.Add(branch);
      (groupText ? core.selection.groupText : core.selection.ruleText) = text;
      CExecRuleGroupList found;
      ASSERT_NO_THROW(core.LoadExecRuleGroups(found)) << text;
      std::vector<std::string> want;
      for (const CExecRuleGroup* g : everything) {
        const std::string& subject = groupText ? g->description : g->rules.GetAt(0)->description;
        if (contains(subject, text)) want.push_back(g->description);
      }
      EXPECT_EQ(GroupNames(found), want) << text << (groupText ? " (group)" : " (rule)");
    }
  }
  // Nothing was dropped or changed.
  CExecRuleGroupList again;
  all.LoadExecRuleGroups(again);
  EXPECT_EQ(Shape(again), Shape(everything));
}

TEST_F(DbRules, RowReadersCheckCodes) {
  // Out-of-set codes become 0; a row naming no kind gives no object.
  Exec("INSERT INTO RL_RULE (RU_ID, RU_EXEC_RULE_GROUP_ID, RU_ORDER_NO, RU_DESCRIPTION, RU_STATUS, RU_EXPR_JOIN) "
       "VALUES (?, ?, 9, 'codes', 7, 5)",
       {Value::Text(SampleId(60000).ToString()), Value::Text(SampleId(105).ToString())});
  const struct { int type, mode, op, function, property; } rows[] = {
      {1, 0, 16, 3, 107}, {2, 0, 24, 103, 10501}, {7, 1, 10, 1, 101}, {11, 1, 24, 103, 10501}};
  int n = 0;
  for (const auto& r : rows) {
    Exec("INSERT INTO RL_RULE_EXPR (RX_ID, RX_RULE_ID, RX_ORDER_NO, RX_EXPR_TYPE, RX_EXPR_MODE, RX_COMP_VALUE_MODE, "
         "RX_COMP_OP, RX_FUNCTION, RX_PROPERTY1) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?)",
         {Value::Text(SampleId(61000 + n).ToString()), Value::Text(SampleId(60000).ToString()), Value::Int(n),
          Value::Int(r.type), Value::Int(r.mode), Value::Int(r.op), Value::Int(r.function), Value::Int(r.property)});
    ++n;
  }
  Exec("INSERT INTO RL_ACTION (AC_ID, AC_RULE_ID, AC_ORDER_NO, AC_ACTION_TYPE, AC_SOURCE_VALUE_MODE, AC_SOURCE_OP) "
       "VALUES (?, ?, 1, 101, 4, 105)",
       {Value::Text(SampleId(62000).ToString()), Value::Text(SampleId(60000).ToString())});
  CRuleDataLoaderCore core;
  core.gateway = gateway.get();
  core.selection.ruleIds.Add(SampleId(60000));
  CExecRuleGroupList groups;
  core.LoadExecRuleGroups(groups);
  ASSERT_EQ(groups.GetCount(), 1);
  const CRule* rule = groups.GetAt(0)->rules.GetAt(0);
  EXPECT_EQ(rule->status, 0);
  EXPECT_EQ(rule->exprJoin, 0);
  EXPECT_EQ(rule->actions.GetCount(), 0);  // type 101 with value mode 4 (read as 0)
  ASSERT_EQ(rule->expressions.GetCount(), 2);  // cut by cut whatever its mode; the variable kind
  auto* cut = dynamic_cast<const CRExCutByCutRuleExpr*>(rule->expressions.GetAt(0));
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->compOp, 0);
  auto* var = dynamic_cast<const CRExCutVarByConstRuleExpr*>(rule->expressions.GetAt(1));
  ASSERT_NE(var, nullptr);
  EXPECT_EQ(var->compOp, 24);
  EXPECT_EQ(var->property, 10501);
}

TEST_F(DbRules, ActionStepAndParams) {
  CRuleDataLoaderCore core;
  core.gateway = gateway.get();
  core.SetLdtFolder("  D:\\Ldt\\ ");
  core.selection.AddRuleId(SampleId(1004));
  TornixDB_Rule::CAExActionExecList executors;
  core.LoadActionExecList(executors);
  ASSERT_EQ(executors.GetCount(), 1);
  EXPECT_EQ(executors.GetAt(0)->LdtFolder(), "D:\\Ldt");
  EXPECT_TRUE(executors.IsOwned(executors.GetAt(0)));
  CRuleDataLoaderCore none;
  none.gateway = gateway.get();
  none.selection.AddRuleId(SampleId(1005 + 99));
  none.LoadActionExecList(executors);
  EXPECT_EQ(executors.GetCount(), 1);
  // Params: fields 1, 2, 4 reals, 3 the flag; too few fields store what came before, then fail.
  const struct { const char* params; double p1, p2; bool flag; double p3; bool fails; } cases[] = {
      {"A;10;20;1;5", 10, 20, true, 5, false}, {"A;x;20;2;5", 0, 20, false, 5, false},
      {"", 0, 0, false, 0, false}, {"A;10;20", 10, 20, false, 0, true}};
  for (const auto& c : cases) {
    CMDataTable table;
    CActionLoader(gateway.get()).GetActionInfoTable({}, table, false);
    ASSERT_GT(table.RowCount(), 0);
    const int row = 0;
    table.SetValue_ByColName(row, "AC_ACTION_TYPE", BVT_Lib::DbValue::Int(201));
    table.SetValue_ByColName(row, "AC_PARAMS", BVT_Lib::DbValue::Text(c.params));
    CActCutDeleteByXAxis a;
    CRuleDBDataLoader reader(gateway.get());
    if (c.fails)
      EXPECT_THROW(reader.Action_FromDataRow(table.Columns(), *table.Rows().GetAt(row), a), std::invalid_argument);
    else
      reader.Action_FromDataRow(table.Columns(), *table.Rows().GetAt(row), a);
    EXPECT_EQ(a.param1, c.p1) << c.params;
    EXPECT_EQ(a.param2, c.p2) << c.params;
    EXPECT_EQ(a.flag, c.flag) << c.params;
    EXPECT_EQ(a.param3, c.p3) << c.params;
  }
  CRuleDBDataLoader noGateway(nullptr);
  CActAction* out = nullptr;
  CMDataTable empty;
  try {
    noGateway.ActionList_FromDataTable(empty.Columns(), CMDataRow(), out);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("CRuleDBDataLoader::ActionList_FromDataTable: Unassigned parameter: DBGateway "
                                          "object. Operation not allowed. [RuleDBDataLoader, line ", 0),
              0u)
        << e.what();
  }
}

TEST_F(DbRules, FreshSqliteFileGetsTheSchema) {
  if (rules_test::UsePostgres()) GTEST_SKIP() << "the embedded database only";
  TornixDB::CTornixDBGateway fresh;
  fresh.configuration.DbType = TornixDB::kDbSQLite;
  fresh.configuration.DbConnString = "Driver={SQLite3};Database=" + (folder / "new" / "first.sqlite").string() + ";";
  ASSERT_TRUE(fresh.DBConnect(false)) << fresh.GetLastErrorText();
  EXPECT_EQ(fresh.DBExecConnect(), 1);
  CRuleDataLoaderCore core;
  core.gateway = &fresh;
  CExecRuleGroupList groups;
  core.LoadExecRuleGroups(groups);
  EXPECT_EQ(groups.GetCount(), 0);
}
