/*
 * Turns filter settings into SQL queries, and the rows they return into rule groups, condition
 * checkers or action executors. The front loader resolves text, type and variable filters to lists
 * of group and rule identifiers; the core loader then queries joined rows, builds the objects row
 * by row and sorts them at the end. An empty identifier list means no restriction, so a filter
 * that matches nothing must stop the load before the core runs. Long lists are split over several
 * queries. Rows that fit no known class are skipped.
 */
#include "rules/rule_loader.h"

#include <array>
#include <functional>
#include <map>
#include <initializer_list>
#include <stdexcept>

#include "core/app_log.h"
#include "core/files.h"
#include "core/string_lists.h"
#include "platform/text.h"
#include "rules/data/guid_text.h"
#include "rules/rule_exec_log.h"

namespace TornixDB_RuleProc {

using namespace TornixDB_Rule;
using BVT_Lib::DbValue;
using TornixDB::CRecord;
using TornixDB::CSqlSelect;
using TornixDB::SqlCondition;

// Names the base list type for WalkRuleRows, so that a list of rules and a list of checkers can
// both be returned by reference as the place for new entries.
template <class T>
using CMPtrListOf = BVT_Lib::CMPtrList<T>;

namespace {

const char* const kNoGateway = "Unassigned parameter: DBGateway object. Operation not allowed.";

// The line is that of the code that raises, while method and source may be passed down: an error
// in RunInto shows the calling method's name with RunInto's own line. Being noreturn, it lets
// callers use a pointer after the null check without another return.
[[noreturn]] void Raise(const std::string& method, const std::string& message, const char* source, int line) {
  throw std::runtime_error(FormatLocatedError(method, message, source, line));
}

// One row read through the columns of a record.
class RowReader {
 public:
  RowReader(const CMDataColumnList& columns, const CMDataRow& row, const CRecord& record)
      : columns_(columns), row_(row), record_(record) {}
  // A missing column is refused by the row (out of range); names are compared exactly.
  DbValue Value(const char* field) const {
    // The field name is first mapped to the record's column name. A joined row carries an Id and
    // an OrderNo for more than one table, and the record is what tells them apart.
    return row_.GetAt(columns_.FindIndex_ByName(record_.Column(field), false));
  }
  CMGuid Guid(const char* field) const {
    DbValue v = Value(field);
    return BVT_Lib::DBValue_ToGuid(&v, nullptr);
  }
  // Item indexes pass -1 as def because 0 is a valid item. Codes keep the default 0, the same
  // number their checks give for an unknown code.
  int Int(const char* field, int def = 0) const {
    DbValue v = Value(field);
    return BVT_Lib::DBValue_ToInt(&v, def);
  }
  // A number that is not listed becomes 0, so later code does not meet stray codes. With the set
  // 0, 1, 2, 11, 12 a stored 11 comes back as 11 and a stored 5 as 0.
  int InSet(const char* field, std::initializer_list<int> set) const {
    int v = Int(field);
    for (int s : set)
      if (s == v) return v;
    return 0;
  }
  // Both bounds count as inside. Anything else gives 0, even where 0 is not in the range: SourceOp
  // accepts 101 to 104, so 100 and 105 both become 0.
  int InRange(const char* field, int a, int b) const {
    int v = Int(field);
    return v >= a && v <= b ? v : 0;
  }
  // The result is either an id that IsCutVariableId accepts or 0, so a property member never keeps
  // an unknown number.
  int Variable(const char* field) const {
    int v = Int(field);
    return TornixDB_Enum::IsCutVariableId(v) ? v : 0;
  }
  double Real(const char* field) const {
    DbValue v = Value(field);
    return BVT_Lib::DBValue_ToDouble(&v, 0.0);
  }
  std::string Text(const char* field) const {
    DbValue v = Value(field);
    return BVT_Lib::DBValue_ToString(&v, "");
  }

 private:
  // These are references, so the columns, the row and the record must outlive the reader. The row
  // readers keep the record in a local declared before it for this reason.
  const CMDataColumnList& columns_;
  const CMDataRow& row_;
  const CRecord& record_;
};

// The type and mode helpers are used twice per row, once to choose the class and once to fill the
// object, so both steps see the same cleaned value. A new code has to be added here and in the
// matching choice in NewExpr or NewAction.
int ExprTypeOf(const RowReader& r) { return r.InSet("ExprType", {0, 1, 2, 11, 12}); }
int CompOpOf(const RowReader& r) { return r.InSet("CompOp", {0, 10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24}); }
int FunctionOf(const RowReader& r) { return r.InSet("Function", {0, 1, 2, 101, 102, 103}); }
int ValueModeOf(const RowReader& r) { return r.InRange("CompValueMode", 0, 3); }
int ActionTypeOf(const RowReader& r) { return r.InSet("ActionType", {0, 1, 2, 101, 201, 202}); }
int SourceValueModeOf(const RowReader& r) { return r.InRange("SourceValueMode", 0, 3); }

// The column groups the expression kinds share, read in column order.
template <class E>
void ReadCutsFunction(const RowReader& r, E& e) {
  // The template asks only for these three members, so it serves the constant form and the cut
  // variable form alike. A missing index becomes -1, not item 0.
  e.itemIdx1 = r.Int("ItemIdx1", -1);
  e.function = FunctionOf(r);
  e.itemIdx2 = r.Int("ItemIdx2", -1);
}

template <class E>
void ReadVariablesFunction(const RowReader& r, E& e) {
  // Here each item comes with its own variable, which is the difference from ReadCutsFunction.
  e.itemIdx1 = r.Int("ItemIdx1", -1);
  e.property1 = r.Variable("Property1");
  e.function = FunctionOf(r);
  e.itemIdx2 = r.Int("ItemIdx2", -1);
  e.property2 = r.Variable("Property2");
}

// The operator and the constant it compares with.
template <class E>
void ReadConstant(const RowReader& r, E& e) {
  // Number and text are both read whatever the mode is, so an object that is filled again keeps no
  // constant from its earlier row.
  e.compOp = CompOpOf(r);
  e.valueMode = ValueModeOf(r);
  e.numValue = r.Real("CompNumValue");
  e.textValue = r.Text("CompTextValue");
}

// The operator and the compared cut's variable.
void ReadComparedVariable(const RowReader& r, int32_t& compOp, int32_t& item, int32_t& property) {
  // The targets are passed in because the member names differ: itemIdx2 and property2 when one
  // variable is compared with another, itemIdx3 and property3 when the left side is a function.
  compOp = CompOpOf(r);
  item = r.Int("CompItemIdx", -1);
  property = r.Variable("CompProperty");
}

void ReadCommon(const RowReader& r, CRExRuleExpr& e) {
  e.exprId = r.Guid("Id");
  e.ruleId = r.Guid("RuleId");
  e.order = r.Int("OrderNo");
  e.type = ExprTypeOf(r);
  e.mode = r.InRange("ExprMode", 0, 2);
}

void ReadCommon(const RowReader& r, CActAction& a) {
  a.actionId = r.Guid("Id");
  a.ruleId = r.Guid("RuleId");
  a.description = r.Text("Description");
  a.order = r.Int("OrderNo");
  a.actionType = ActionTypeOf(r);
  // A NULL destination is undefined (-1), as the action's default: 0 would be the first item.
  a.destItemIdx = r.Int("DestItemIdx", -1);
}

// Runs a statement and fills the table (or appends its rows).
void RunInto(CTornixDBGateway& gateway, const CSqlSelect& select, CMDataTable& table, bool append,
             const std::string& method, const char* source) {
  auto view = gateway.CreateView();
  // Load reports failure by a nonzero result, not by an exception. The view's own error text goes
  // to the debug trace, while the exception carries only the general message.
  if (view->Load(select.GetSqlText(gateway.Dialect())) != 0) {
    DebugTraceIfReady(FormatMethodError(method, view->LastError()) + "\n");
    Raise(method, "View load error", source, __LINE__);
  }
  // A failure while copying rows is raised again with the calling method's name, and the original
  // text is kept in the message.
  try {
    // FillRows keeps the rows already in the table. The split queries depend on this, because each
    // one after the first adds its part to the same table.
    if (append)
      gateway.DataTable_FillRows(*view, table);
    else
      gateway.DataTable_Fill(*view, table);
  } catch (const std::exception& e) {
    Raise(method, std::string("Unable to fill datatable from view:\n") + e.what(), source, __LINE__);
  }
}

// The distinct GUIDs of a one-column selection.
void SelectGuids(CTornixDBGateway& gateway, const CSqlSelect& select, const std::string& column,
                 CMGuidValueList& result, const std::string& method) {
  // The identifiers are added to result, which is not cleared here; the calling methods empty it
  // first. The column must be the name in the table, as record.Column gives it.
  CMDataTable table;
  RunInto(gateway, select, table, false, method, "RuleDataLoader");
  BVT_Lib::CMSimpleValueList<DbValue> values;
  table.GetDistinctValues(column, values);
  for (const DbValue& v : values.Values()) result.Add(BVT_Lib::DBValue_ToGuid(&v, nullptr));
}

// Keeps the GUIDs of `found` that `within` holds (when it holds any); false when none is left.
bool Narrow(CMGuidValueList& found, CMGuidValueList& target) {
  // On false the target stays as it was, and the caller has to stop. Carrying on with an empty
  // target would mean no restriction at all, the opposite of no match.
  if (found.IsEmpty()) return false;
  // With target {A, B} and found {B, C}, kept is {B} and becomes the new target. With an empty
  // target nothing was restricted before, so {B, C} is taken whole.
  if (!target.IsEmpty()) {
    CMGuidValueList kept;
    for (const CMGuid& g : found.Values())
      if (target.IndexOf(g) >= 0) kept.Add(g);
    found = kept;
    if (found.IsEmpty()) return false;
  }
  target = found;
  return true;
}

}  // namespace

// ---- row readers ----

#define TORNIX_REQUIRE_GATEWAY(method) \
  if (!gateway_) Raise(method, kNoGateway, "RuleDBDataLoader", __LINE__)

// Makes one overload per class, so that a generic caller gets the right reader from the object's
// static type. Body runs after the common fields are read and can use r and e. Commas in Body must
// stand inside parentheses, since braces do not protect a macro argument: a declaration like int
// a, b; would split it in two.
#define TORNIX_EXPR_READER(Class, Body)                                                                   \
  void CRuleDBDataLoader::RuleExpr_FromDataRow(const CMDataColumnList& c, const CMDataRow& row, Class& e) { \
    TORNIX_REQUIRE_GATEWAY("CRuleDBDataLoader::RuleExpr_FromDataRow(" #Class ")");                      \
    auto record = gateway_->CreateRcRuleExpr();                                                          \
    RowReader r(c, row, *record);                                                                        \
    ReadCommon(r, e);                                                                                    \
    Body                                                                                                 \
  }

TORNIX_EXPR_READER(CRExCutByCutRuleExpr, {
  e.itemIdx1 = r.Int("ItemIdx1", -1);
  e.compOp = CompOpOf(r);
  e.itemIdx2 = r.Int("CompItemIdx", -1);
})
TORNIX_EXPR_READER(CRExCutsFunctionByConstRuleExpr, {
  ReadCutsFunction(r, e);
  ReadConstant(r, e);
})
TORNIX_EXPR_READER(CRExCutsFunctionByCutVarRuleExpr, {
  ReadCutsFunction(r, e);
  ReadComparedVariable(r, e.compOp, e.itemIdx3, e.property3);
})
TORNIX_EXPR_READER(CRExCutVarByConstRuleExpr, {
  e.itemIdx = r.Int("ItemIdx1", -1);
  e.property = r.Variable("Property1");
  ReadConstant(r, e);
})
TORNIX_EXPR_READER(CRExCutVarByCutVarRuleExpr, {
  e.itemIdx1 = r.Int("ItemIdx1", -1);
  e.property1 = r.Variable("Property1");
  ReadComparedVariable(r, e.compOp, e.itemIdx2, e.property2);
})
TORNIX_EXPR_READER(CRExCutVarsFunctionByConstRuleExpr, {
  ReadVariablesFunction(r, e);
  ReadConstant(r, e);
})
TORNIX_EXPR_READER(CRExCutVarsFunctionByCutVarRuleExpr, {
  ReadVariablesFunction(r, e);
  ReadComparedVariable(r, e.compOp, e.itemIdx3, e.property3);
})
#undef TORNIX_EXPR_READER

std::unique_ptr<CRExRuleExpr> CRuleDBDataLoader::NewExpr(const CMDataColumnList& c, const CMDataRow& row,
                                                         const char* method) {
  TORNIX_REQUIRE_GATEWAY(method);
  auto record = gateway_->CreateRcRuleExpr();
  RowReader r(c, row, *record);
  const int type = ExprTypeOf(r);
  const int mode = ValueModeOf(r);
  // CompValueMode divides types 2, 11 and 12 into two classes each: 1 and 2 compare with a
  // constant, 3 with another cut's variable. Mode 0, which also replaces numbers outside 0 to 3,
  // sets neither flag.
  const bool byConst = mode == 1 || mode == 2, byVar = mode == 3;
  // The generic lambda keeps the concrete type, so *expr selects the matching RuleExpr_FromDataRow
  // overload; passing a base pointer would not compile. The conversion to the base type happens at
  // the return. If reading throws, the unique_ptr frees the object.
  auto fill = [&](auto expr) -> std::unique_ptr<CRExRuleExpr> {
    RuleExpr_FromDataRow(c, row, *expr);
    return expr;
  };
  // Cut by cut has no constant form, so the mode is not looked at. As an example of the others,
  // type 12 with mode 3 passes the tests down to the last one and gives
  // CRExCutVarsFunctionByCutVarRuleExpr, while type 12 with mode 0 falls through to nullptr.
  if (type == 1) return fill(std::make_unique<CRExCutByCutRuleExpr>());
  if (type == 2 && byConst) return fill(std::make_unique<CRExCutsFunctionByConstRuleExpr>());
  if (type == 2 && byVar) return fill(std::make_unique<CRExCutsFunctionByCutVarRuleExpr>());
  if (type == 11 && byConst) return fill(std::make_unique<CRExCutVarByConstRuleExpr>());
  if (type == 11 && byVar) return fill(std::make_unique<CRExCutVarByCutVarRuleExpr>());
  if (type == 12 && byConst) return fill(std::make_unique<CRExCutVarsFunctionByConstRuleExpr>());
  if (type == 12 && byVar) return fill(std::make_unique<CRExCutVarsFunctionByCutVarRuleExpr>());
  // A row that fits no class is not an error. The callers see null and leave the row out.
  return nullptr;
}

void CRuleDBDataLoader::RuleExprList_FromDataTable(const CMDataColumnList& c, const CMDataRow& r, CRExRuleExpr*& out) {
  // Set before NewExpr runs, so out is null if that call throws. On return the caller owns the
  // object, or has null for a row that fits no class.
  out = nullptr;
  out = NewExpr(c, r, "CRuleDBDataLoader::RuleExprList_FromDataTable").release();
}

void CRuleDBDataLoader::ExpChecker_FromDataRow(const CMDataColumnList& c, const CMDataRow& r, CEChExpChecker*& out) {
  out = nullptr;
  auto expr = NewExpr(c, r, "CRuleDBDataLoader::ExpChecker_FromDataRow");
  // The expression moves into the checker, and the caller owns the checker. Without an expression
  // out stays null.
  if (expr) out = NewExpChecker(std::move(expr));
}

void CRuleDBDataLoader::Rule_LoadFromDataRow(const CMDataColumnList& c, const CMDataRow& row, CRule& rule) {
  TORNIX_REQUIRE_GATEWAY("CRuleDBDataLoader::Rule_LoadFromDataRow");
  auto record = gateway_->CreateRcRule();
  RowReader r(c, row, *record);
  // Only the rule's own columns are read. Its expressions and actions are left alone and are added
  // by the loaders afterwards.
  rule.ruleId = r.Guid("Id");
  rule.groupId = r.Guid("ExecRuleGroupId");
  rule.order = r.Int("OrderNo");
  rule.description = r.Text("Description");
  // The status and mode fields accept 0 to 2, and a stored 3 becomes 0. The two counts below are
  // taken as they stand, without a range check.
  rule.status = r.InRange("Status", 0, 2);
  rule.execMode = r.InRange("ExecMode", 0, 2);
  rule.targetItemCount = r.Int("TargetItemCount");
  rule.targetMaxCount = r.Int("TargetMaxCount");
  rule.ruleMode = r.InRange("RuleMode", 0, 2);
  rule.exprJoin = r.InRange("ExprJoin", 0, 2);
}

void CRuleDBDataLoader::ExecRuleGroup_FromDataRow(const CMDataColumnList& c, const CMDataRow& row, CExecRuleGroup& g) {
  TORNIX_REQUIRE_GATEWAY("CRuleDBDataLoader::ExecRuleGroup_FromDataRow");
  auto record = gateway_->CreateRcExecRuleGroup();
  RowReader r(c, row, *record);
  g.groupId = r.Guid("Id");
  g.branchId = r.Guid("BranchId");
  g.order = r.Int("OrderNo");
  g.description = r.Text("Description");
  g.status = r.InRange("Status", 0, 2);
}

// Works like the expression readers: one overload per class, the common fields first, then Body.
// An empty Body means the common fields are enough for that action. The rule about commas in Body
// holds here too.
#define TORNIX_ACTION_READER(Class, Body)                                                               \
  void CRuleDBDataLoader::Action_FromDataRow(const CMDataColumnList& c, const CMDataRow& row, Class& a) { \
    TORNIX_REQUIRE_GATEWAY("CRuleDBDataLoader::Action_FromDataRow(" #Class ")");                      \
    auto record = gateway_->CreateRcAction();                                                          \
    RowReader r(c, row, *record);                                                                      \
    ReadCommon(r, a);                                                                                  \
    Body                                                                                               \
  }

TORNIX_ACTION_READER(CActCutDelete, {})
TORNIX_ACTION_READER(CActCutDeleteAllCoaxial, {})
TORNIX_ACTION_READER(CActCutsAddByLdt, { a.ldtFileName = r.Text("SourceTextValue"); })
TORNIX_ACTION_READER(CActCutVarSetByConst, {
  a.destProperty = r.Variable("DestProperty");
  a.sourceOp = r.InRange("SourceOp", 101, 104);
  a.valueMode = SourceValueModeOf(r);
  a.numValue = r.Real("SourceNumValue");
  a.textValue = r.Text("SourceTextValue");
})
TORNIX_ACTION_READER(CActCutVarSetByCutVar, {
  a.destProperty = r.Variable("DestProperty");
  a.sourceOp = r.InRange("SourceOp", 101, 104);
  a.sourceItemIdx = r.Int("SourceItemIdx", -1);
  a.sourceProperty = r.Variable("SourceProperty");
})
TORNIX_ACTION_READER(CActCutDeleteByXAxis, {
  const std::string params = r.Text("Params");
  if (!params.empty()) {
    // The parameters share one text, separated by semicolons. From "x;1.5;2;1;3" param1 takes 1.5,
    // param2 takes 2, flag is made from "1" and param3 takes 3. The first field has to be there
    // but is not read. An empty text leaves the members unchanged.
    std::vector<std::string> fields;
    TokenizeString(";", "", fields, params);
    // need(i) asks for at least i + 1 fields. The text "x;1.5" has two, so it passes need(1) and
    // throws at need(2), with the whole text in the message.
    auto need = [&](size_t i) {
      if (fields.size() <= i)
        throw std::invalid_argument(FormatMethodError("CRuleDBDataLoader::Action_FromDataRow(CActCutDeleteByXAxis)",
                                                      "Invalid Params text: " + params));
    };
    // Each check comes just before its read, so when a later one throws, the earlier members are
    // already set. When called through NewAction, the half-filled object is freed by its
    // unique_ptr while the exception passes on.
    need(1);
    a.param1 = BVT_Lib::StringToDouble(fields[1], 0.0);
    need(2);
    a.param2 = BVT_Lib::StringToDouble(fields[2], 0.0);
    need(3);
    a.flag = BVT_Lib::StringToBool(fields[3], false);
    need(4);
    a.param3 = BVT_Lib::StringToDouble(fields[4], 0.0);
  }
})
#undef TORNIX_ACTION_READER

std::unique_ptr<CActAction> CRuleDBDataLoader::NewAction(const CMDataColumnList& c, const CMDataRow& row,
                                                         const char* method) {
  TORNIX_REQUIRE_GATEWAY(method);
  auto record = gateway_->CreateRcAction();
  RowReader r(c, row, *record);
  const int type = ActionTypeOf(r);
  const int mode = SourceValueModeOf(r);
  // As in NewExpr, the concrete type must survive until the call, because it selects the
  // Action_FromDataRow overload.
  auto fill = [&](auto action) -> std::unique_ptr<CActAction> {
    Action_FromDataRow(c, row, *action);
    return action;
  };
  // Only type 101 depends on the mode: 1 and 2 set a variable from a constant, 3 from another
  // cut's variable, and 0 gives no action. The other types are settled by the type alone.
  switch (type) {
    case 1: return fill(std::make_unique<CActCutDelete>());
    case 2: return fill(std::make_unique<CActCutsAddByLdt>());
    case 101:
      if (mode == 1 || mode == 2) return fill(std::make_unique<CActCutVarSetByConst>());
      if (mode == 3) return fill(std::make_unique<CActCutVarSetByCutVar>());
      return nullptr;
    case 201: return fill(std::make_unique<CActCutDeleteByXAxis>());
    case 202: return fill(std::make_unique<CActCutDeleteAllCoaxial>());
    default: return nullptr;
  }
}
#undef TORNIX_REQUIRE_GATEWAY

void CRuleDBDataLoader::ActionList_FromDataTable(const CMDataColumnList& c, const CMDataRow& r, CActAction*& out) {
  // Follows the same contract as RuleExprList_FromDataTable: null on failure or for an unknown
  // type, otherwise an object the caller owns.
  out = nullptr;
  out = NewAction(c, r, "CRuleDBDataLoader::ActionList_FromDataTable").release();
}

void CRuleDBDataLoader::ActionExec_FromDataRow(const CMDataColumnList& c, const CMDataRow& r,
                                               const std::string& folder, CAExActionExec*& out) {
  out = nullptr;
  auto action = NewAction(c, r, "CRuleDBDataLoader::ActionExec_FromDataRow");
  if (!action) return;
  // Has to be read before the move below, which leaves action empty.
  const bool addsCuts = action->Kind() == ActionKind::CutsAddByLdt;
  out = NewActionExec(std::move(action));
  if (addsCuts) out->SetLdtFolder(folder);
}

// ---- loader core ----

void CRuleDataLoaderCore::SetLdtFolder(const std::string& folder) {
  // Cleared first, so a blank text ends with an empty folder instead of the previous one. Trimming
  // comes before SetTrailingBackslash, as a space at the end would otherwise hide the last
  // character of the path.
  ldtFolder.clear();
  std::string f(platform::Trim(folder));
  if (!f.empty()) ldtFolder = std::string(platform::Trim(SetTrailingBackslash(f, false)));
}

void CRuleDataLoaderCore::JoinedTable(const CRuleIdFilter& filter, CMDataTable& table, bool append, bool actions) {
  const std::string method =
      actions ? "CRuleDataLoaderCore::GetActionInfoTable" : "CRuleDataLoaderCore::GetRuleCondInfoTable";
  // The table is emptied before the gateway check, so a refused call does not leave old rows that
  // look like a result.
  if (!append) table.Clear();
  if (!gateway) Raise(method, kNoGateway, "RuleDataLoaderCore", __LINE__);
  // Every combination of the chunks of the three selecting lists is queried once, the rows of
  // the rest before those of the chunk.
  CRuleIdFilter work = filter;
  // The lists are split one after another on a private copy of the filter. With 60 branches and
  // 120 rules in chunks of 50, the branches make 2 parts and the rules 3, so 6 queries run. An
  // empty list gives an empty chunk and adds no condition.
  for (CMGuidValueList* list : {&work.branchIds, &work.groupIds, &work.ruleIds}) {
    CMGuidValueList rest, chunk;
    BVT_Lib::SplitGuidListForQuery(*list, rest, chunk);
    // The inner call gets the rest of this list, while lists handled earlier are already down to
    // one chunk and later ones are still whole; this is why no combination runs twice. Afterwards
    // append must be true, or the next query would wipe the rows just loaded.
    if (!rest.IsEmpty()) {
      CMGuidValueList whole = *list;
      *list = rest;
      JoinedTable(work, table, append, actions);
      append = true;
      *list = whole;
    }
    *list = chunk;
  }
  // A query sorts only its own rows, and a group can turn up in several queries when the rule list
  // is split. The loaders therefore do not rely on the overall row order and sort the finished
  // objects again.
  RunInto(*gateway, *InfoSelect(work, actions), table, append, method, "RuleDataLoaderCore");
}

// The gateway must be set, which JoinedTable checks before calling. The actions flag swaps the
// expression record for the action record and leaves out the two text searches; the rest of the
// query is the same.
std::shared_ptr<CSqlSelect> CRuleDataLoaderCore::InfoSelect(const CRuleIdFilter& work, bool actions) const {
  const std::string method =
      actions ? "CRuleDataLoaderCore::GetActionInfoTable" : "CRuleDataLoaderCore::GetRuleCondInfoTable";
  auto select = gateway->CreateSqlBuilder();
  if (!select) Raise(method, "Unable to create Sql builder object", "RuleDataLoaderCore", __LINE__);
  const TornixDB::CSqlSyntax syntax = gateway->GetSqlSyntax();
  auto group = gateway->CreateRcExecRuleGroup();
  auto rule = gateway->CreateRcRule();
  auto detail = actions ? gateway->CreateRcAction() : gateway->CreateRcRuleExpr();
  // Each row repeats the fields of its group and rule next to those of the detail. WalkRuleRows
  // needs them to build the groups and rules in one pass.
  select->AddAllFields(*group);
  select->AddAllFields(*rule);
  select->AddAllFields(*detail);
  select->SetFrom(*group);
  select->AddJoin(*rule, "Id", "ExecRuleGroupId");
  select->AddJoinOn(*detail, *rule, "Id", "RuleId");

  SqlCondition where;
  auto add = [&where](const SqlCondition& c) { TornixDB::AppendSqlAnd(c, true, where); };
  // Filter modes are not status values: mode 2 asks for status 1 and mode 3 for status 2. The
  // tests below let only these two through, so another mode adds no condition.
  auto statusOf = [](int mode) { return mode == 2 ? 1 : 2; };
  if (!work.branchIds.IsEmpty()) add(syntax.InList(group->GetColumnFullName("BranchId"), work.branchIds.Values()));
  if (!work.groupIds.IsEmpty()) add(syntax.InList(rule->GetColumnFullName("ExecRuleGroupId"), work.groupIds.Values()));
  if (work.groupStatusMode == 2 || work.groupStatusMode == 3)
    add(syntax.EqualsInt(group->GetColumnFullName("Status"), statusOf(work.groupStatusMode)));
  // The text searches apply to the condition table only. An action query ignores groupText and
  // ruleText even when they are set.
  if (!actions && !work.groupText.empty()) add(syntax.LikeContains(group->GetColumnFullName("Description"), work.groupText));
  if (!work.ruleIds.IsEmpty()) add(syntax.InList(rule->GetColumnFullName("Id"), work.ruleIds.Values()));
  // Exclusions hold together: one NOT IN per chunk of 50, all of them in this one query (split
  // over several queries, each would bring back the rules the others exclude).
  if (!work.excludedRuleIds.IsEmpty()) {
    // Works on a copy and goes on with what is left after each chunk, so 120 excluded rules give
    // three NOT IN conditions joined by AND.
    CMGuidValueList remaining = work.excludedRuleIds, rest, chunk;
    while (!remaining.IsEmpty()) {
      BVT_Lib::SplitGuidListForQuery(remaining, rest, chunk);
      add(syntax.NegateCondition(syntax.InList(rule->GetColumnFullName("Id"), chunk.Values())));
      remaining = rest;
    }
  }
  if (work.ruleStatusMode == 2 || work.ruleStatusMode == 3)
    add(syntax.EqualsInt(rule->GetColumnFullName("Status"), statusOf(work.ruleStatusMode)));
  if (!actions && !work.ruleText.empty()) add(syntax.LikeContains(rule->GetColumnFullName("Description"), work.ruleText));
  select->SetWhere(where);
  // Two rules of a group may share an OrderNo, and then their rows can come mixed. WalkRuleRows
  // copes with that because it finds the rule by its identifier and not by a change from the row
  // before.
  select->AddOrderBy(*group, "BranchId");
  select->AddOrderBy(*group, "OrderNo");
  select->AddOrderBy(*rule, "OrderNo");
  select->AddOrderBy(*detail, "OrderNo");
  return select;
}

void CRuleDataLoaderCore::GetRuleCondInfoTable(const CRuleIdFilter& filter, CMDataTable& table, bool append) {
  JoinedTable(filter, table, append, false);
}

void CRuleDataLoaderCore::GetActionInfoTable(const CRuleIdFilter& filter, CMDataTable& table, bool append) {
  JoinedTable(filter, table, append, true);
}

void CActionLoader::GetActionInfoTable(const CMGuidValueList& ruleIds, CMDataTable& table, bool append) {
  const std::string method = "CActionLoader::GetActionInfoTable";
  if (!append) table.Clear();
  if (!gateway_) Raise(method, kNoGateway, "RuleDataLoaderCore", __LINE__);
  CMGuidValueList rest, chunk;
  BVT_Lib::SplitGuidListForQuery(ruleIds, rest, chunk);
  // The scheme of JoinedTable with a single list: the rest is loaded first by recursion, then this
  // call adds its own chunk. With chunks of 50, 120 rules take three queries.
  if (!rest.IsEmpty()) {
    GetActionInfoTable(rest, table, append);
    append = true;
  }
  auto select = gateway_->CreateSqlBuilder();
  if (!select) Raise(method, "Unable to create Sql builder object", "RuleDataLoaderCore", __LINE__);
  auto action = gateway_->CreateRcAction();
  select->AddAllFields(*action);
  select->SetFrom(*action);
  // The chunk is empty only when ruleIds was empty. No WHERE is set then, and the actions of every
  // rule are read, so a caller that wants none has to skip the call.
  if (!chunk.IsEmpty()) {
    SqlCondition where;
    TornixDB::AppendSqlAnd(gateway_->GetSqlSyntax().InList(action->GetColumnFullName("RuleId"), chunk.Values()), true,
                           where);
    select->SetWhere(where);
  }
  select->AddOrderBy(*action, "RuleId");
  select->AddOrderBy(*action, "OrderNo");
  RunInto(*gateway_, *select, table, append, method, "RuleDataLoaderCore");
}

namespace {

// Groups by branch in first-appearance order, each branch's groups by their order.
template <class GroupList>
void OrderGroups(GroupList& groups) {
  // With letters for branches and digits for the order, the groups A2, B1, A1 give the branches A,
  // B and end up as A1, A2, B1. Branches are not sorted themselves.
  BVT_Lib::CMGuidValueList branches;
  groups.AddDistinctSecondGuids(branches);
  GroupList sorted;
  for (const CMGuid& branch : branches.Values()) {
    GroupList part;
    for (auto* g : groups.SelectItemsBySecondGuid(branch)) {
      // Ownership is given up before the group joins part. Otherwise two lists would own it, and
      // clearing groups further down would delete an object that sorted still holds.
      groups.SetOwnedTo(g, false);
      part.Add(g);
    }
    part.SortByOrder();
    part.MoveAllTo(sorted);
  }
  groups.RemoveAll();  // owns nothing any more
  sorted.MoveAllTo(groups);
}

// Walks the rule-condition rows: the row's group (made and filled when new), its rule entry (made
// and filled when new), then `perRow` with the entry and the row.
template <class GroupList, class Group, class Entry>
void WalkRuleRows(CTornixDBGateway& gateway, const CMDataTable& table, GroupList& out,
                  Entry* (*find)(Group&, const CMGuid&), CRule& (*ruleOf)(Entry&), CMPtrListOf<Entry>& (*entries)(Group&),
                  const std::function<void(Entry&, const CMDataRow&)>& perRow) {
  // The three function pointers hide whether an entry is a rule or a checker that contains one.
  // Callers write out the template arguments, because a lambda is not converted to a function
  // pointer while the compiler deduces types.
  CRuleDBDataLoader reader(&gateway);
  auto groupRecord = gateway.CreateRcExecRuleGroup();
  auto ruleRecord = gateway.CreateRcRule();
  for (const CMDataRow* row : table.Rows()) {
    const CMGuid groupId = RowReader(table.Columns(), *row, *groupRecord).Guid("Id");
    Group* group = out.FindById(groupId);
    if (!group) {
      group = new Group;
      // Added before it is filled, so the list already holds the group if reading the row throws.
      out.Add(group);
      reader.ExecRuleGroup_FromDataRow(table.Columns(), *row, *group);
    }
    const CMGuid ruleId = RowReader(table.Columns(), *row, *ruleRecord).Guid("Id");
    // The search stays within the group. A rule with three expressions comes as three rows: the
    // first creates and fills the entry, the other two find it, and perRow runs three times.
    Entry* entry = find(*group, ruleId);
    if (!entry) {
      entry = new Entry;
      entries(*group).Add(entry);
      reader.Rule_LoadFromDataRow(table.Columns(), *row, ruleOf(*entry));
    }
    perRow(*entry, *row);
  }
}

}  // namespace

void CRuleDataLoaderCore::LoadExecRuleGroups(CExecRuleGroupList& out) {
  out.RemoveAll();
  if (!gateway) Raise("CRuleDataLoaderCore::LoadExecRuleGroups", kNoGateway, "RuleDataLoaderCore", __LINE__);
  CMDataTable table;
  // Conditions and actions are loaded in separate steps. One join over both would multiply the
  // rows: 3 expressions and 2 actions would give 6 rows and repeated objects.
  GetRuleCondInfoTable(selection, table, false);
  CRuleDBDataLoader reader(gateway);
  WalkRuleRows<CExecRuleGroupList, CExecRuleGroup, CRule>(
      *gateway, table, out, [](CExecRuleGroup& g, const CMGuid& id) { return g.rules.FindById(id); },
      [](CRule& r) -> CRule& { return r; }, [](CExecRuleGroup& g) -> CMPtrListOf<CRule>& { return g.rules; },
      [&](CRule& rule, const CMDataRow& row) {
        CRExRuleExpr* expr = nullptr;
        reader.RuleExprList_FromDataTable(table.Columns(), row, expr);
        // The rule entry was made before this point, so a rule whose rows give no expression is
        // still kept, with an empty list.
        if (expr) rule.expressions.Add(expr);
      });
  CMGuidValueList ruleIds;
  for (const CExecRuleGroup* g : out) g->rules.AddRuleIds(ruleIds);
  // This check is needed: with an empty list CActionLoader sets no condition and would read the
  // actions of all rules.
  if (!ruleIds.IsEmpty()) {
    CMDataTable actionTable;
    CActionLoader(gateway).GetActionInfoTable(ruleIds, actionTable, false);
    // Each rule takes its actions, in load order; by identifier, not by a scan per rule.
    std::map<std::array<uint8_t, 16>, std::vector<std::unique_ptr<CActAction>>> byRule;
    for (const CMDataRow* row : actionTable.Rows()) {
      CActAction* action = nullptr;
      reader.ActionList_FromDataTable(actionTable.Columns(), *row, action);
      // The map owns the actions until a rule takes them, so an action whose rule is not found is
      // freed together with the map.
      if (action) byRule[action->ruleId.Bytes()].emplace_back(action);
    }
    std::map<std::array<uint8_t, 16>, CRule*> rules;  // the first group holding the rule
    // emplace does not replace an existing entry, and this is what makes the first group win when
    // a rule appears in two.
    for (const CExecRuleGroup* g : out)
      for (CRule* r : g->rules) rules.emplace(r->ruleId.Bytes(), r);
    for (const CMGuid& id : ruleIds.Values()) {
      auto rule = rules.find(id.Bytes());
      auto actions = byRule.find(id.Bytes());
      if (rule == rules.end() || actions == byRule.end()) continue;
      // release() leaves null pointers behind in the vector, so the map entry is erased right
      // after. If an identifier came twice, the second pass would otherwise add null actions to
      // the rule.
      for (auto& a : actions->second) rule->second->actions.Add(a.release());
      byRule.erase(actions);
    }
  }
  // Sorting waits until the tree is complete, because split queries deliver their rows in separate
  // runs. It goes from groups to rules to expressions and actions.
  OrderGroups(out);
  for (CExecRuleGroup* g : out) {
    g->rules.SortByOrder();
    for (CRule* r : g->rules) {
      r->expressions.SortByOrder();
      SortActionsByOrder(r->actions);
    }
  }
}

void CRuleDataLoaderCore::LoadExecRuleGroups(CRuleCondCheckerGroupList& out) {
  out.RemoveAll();
  if (!gateway) Raise("CRuleDataLoaderCore::LoadExecRuleGroups", kNoGateway, "RuleDataLoaderCore", __LINE__);
  CMDataTable table;
  // This variant reads conditions only. It runs no action query, so the rules inside the checkers
  // get no actions here.
  GetRuleCondInfoTable(selection, table, false);
  CRuleDBDataLoader reader(gateway);
  WalkRuleRows<CRuleCondCheckerGroupList, CRuleCondCheckerGroup, CRuleCondChecker>(
      *gateway, table, out, [](CRuleCondCheckerGroup& g, const CMGuid& id) { return g.checkers.FindByRuleId(id); },
      [](CRuleCondChecker& c) -> CRule& { return c.rule; },
      [](CRuleCondCheckerGroup& g) -> CMPtrListOf<CRuleCondChecker>& { return g.checkers; },
      [&](CRuleCondChecker& checker, const CMDataRow& row) {
        CEChExpChecker* expChecker = nullptr;
        reader.ExpChecker_FromDataRow(table.Columns(), row, expChecker);
        if (expChecker) {
          checker.checkers.Add(expChecker);
          // The checker holds its own expression, so the rule gets a clone instead of the same
          // pointer, which would be deleted twice. Both lists are sorted by order below and so
          // stay in step.
          checker.rule.expressions.Add(expChecker->Expression().Clone());
        }
      });
  OrderGroups(out);
  for (CRuleCondCheckerGroup* g : out) {
    g->checkers.SortByOrder();
    for (CRuleCondChecker* c : g->checkers) {
      c->checkers.SortByOrder();
      c->rule.expressions.SortByOrder();
    }
  }
}

void CRuleDataLoaderCore::LoadExecRuleGroups(CRuleActionsProcGroupList& out) {
  out.RemoveAll();
  if (!gateway) Raise("CRuleDataLoaderCore::LoadExecRuleGroups", kNoGateway, "RuleDataLoaderCore", __LINE__);
  CMDataTable table;
  GetActionInfoTable(selection, table, false);
  CRuleDBDataLoader reader(gateway);
  // The rows all go to one processor in one group, whatever rule they belong to, and the fields of
  // the rule and group are not filled. Both objects are made at the first row, so a table without
  // rows leaves out empty.
  CRuleActionsProc* proc = nullptr;
  for (const CMDataRow* row : table.Rows()) {
    if (!proc) {
      auto* group = new CRuleActionsProcGroup;
      out.Add(group);
      proc = new CRuleActionsProc;
      group->processors.Add(proc);
    }
    CAExActionExec* exec = nullptr;
    reader.ActionExec_FromDataRow(table.Columns(), *row, ldtFolder, exec);
    // A row with an unknown action is skipped, but the group and processor made for it stay. The
    // result can then hold a processor without executors.
    if (exec) proc->executors.Add(exec);
  }
  if (proc) SortExecutorsByOrder(proc->executors);
}

void CRuleDataLoaderCore::LoadActionExecList(CAExActionExecList& executors) {
  CRuleActionsProcGroupList groups;
  LoadExecRuleGroups(groups);
  if (groups.IsEmpty()) return;
  // The loader above adds a processor in the same step as its group, so a list that is not empty
  // has both at index 0.
  CRuleActionsProc* proc = groups.GetAt(0)->processors.GetAt(0);
  // A copy of the pointers, so that the loop does not walk the list whose ownership it is
  // changing.
  std::vector<CAExActionExec*> moved(proc->executors.begin(), proc->executors.end());
  for (CAExActionExec* e : moved) {
    // The local groups are destroyed when the method ends and delete what they still own, so
    // ownership has to be dropped first. The target list is not cleared; the executors are added
    // after those it already holds.
    proc->executors.SetOwnedTo(e, false);
    executors.Add(e);
  }
}

// ---- loader front ----

void CRuleDataLoader::Reset() {
  // Clears both filters but keeps the gateway, so the loader can be used again at once.
  idFilter = CRuleIdFilter();
  dataFilter.machine.clear();
  dataFilter.series.clear();
  dataFilter.profile.clear();
  dataFilter.exprType = 0;
  dataFilter.exprVariables.RemoveAll();
  dataFilter.actionType = 0;
  dataFilter.actionVariables.RemoveAll();
}

void CRuleDataLoader::SetFilter(const CMGuid& branch, const std::string& machine, const std::string& series,
                                const std::string& profile) {
  // Filters set before are lost, including identifier lists and exclusions. The two status modes
  // of 2 then limit the load to groups and rules with status 1.
  Reset();
  idFilter.branchIds.AddUnique(branch);
  idFilter.groupStatusMode = 2;
  idFilter.ruleStatusMode = 2;
  dataFilter.machine = machine;
  dataFilter.series = series;
  dataFilter.profile = profile;
}

// Serves the public overloads with one body; the type of out picks the core method that builds the
// matching objects.
template <class List>
void CRuleDataLoader::Load(List& out) {
  out.RemoveAll();
  if (!gateway) Raise("CRuleDataLoader::LoadExecRuleGroups", kNoGateway, "RuleDataLoader", __LINE__);
  CRuleDataLoaderCore core;
  core.gateway = gateway;
  // The answer needs a flag of its own because the core reads empty lists as no restriction.
  // Without it, a machine that matches no group would load the groups of every machine. When it is
  // set, out stays empty.
  bool nothing = false;
  ResolveIdFilter(core.selection, nothing);
  if (nothing) return;
  core.LoadExecRuleGroups(out);
}

void CRuleDataLoader::LoadExecRuleGroups(CExecRuleGroupList& out) { Load(out); }
void CRuleDataLoader::LoadExecRuleGroups(CRuleCondCheckerGroupList& out) { Load(out); }

void CRuleDataLoader::ResolveIdFilter(CRuleIdFilter& result, bool& nothing) {
  // The stored filter is copied and not changed, so a second load starts from the same settings.
  // result is written only at the end, when something can still match.
  CRuleIdFilter work = idFilter;
  nothing = false;
  if (!dataFilter.machine.empty() || !dataFilter.series.empty() || !dataFilter.profile.empty()) {
    CMGuidValueList groups;
    GetExecRuleGroupIds_ByMachineSeriesProfile(dataFilter.machine, dataFilter.series, dataFilter.profile, groups);
    if (!Narrow(groups, work.groupIds)) {
      nothing = true;
      return;
    }
  }
  // Type and variables go into one query, so it runs as soon as either is set. A rule list given
  // in idFilter is kept as a further limit by Narrow.
  if (dataFilter.exprType != 0 || !dataFilter.exprVariables.IsEmpty()) {
    CMGuidValueList rules;
    GetRuleIds_ByRuleExprFilters(dataFilter, rules);
    if (!Narrow(rules, work.ruleIds)) {
      nothing = true;
      return;
    }
  }
  // This narrows what the expression filter left, so a rule must meet both. With rules {A, B, C}
  // given, expression matches {B, C, D} and action matches {C, E}, the list becomes {B, C} and
  // then {C}.
  if (dataFilter.actionType != 0 || !dataFilter.actionVariables.IsEmpty()) {
    CMGuidValueList rules;
    GetRuleIds_ByActionFilters(dataFilter, rules);
    if (!Narrow(rules, work.ruleIds)) {
      nothing = true;
      return;
    }
  }
  result = work;
}

void CRuleDataLoader::GetExecRuleGroupIds_ByMachineSeriesProfile(const std::string& machineText,
                                                                 const std::string& seriesText,
                                                                 const std::string& profileText,
                                                                 CMGuidValueList& result) {
  const std::string method = "CExecRuleGroupSelector::GetExecRuleGroupIds_ByMachineSeriesProfile";
  result.RemoveAll();
  if (!gateway) Raise(method, kNoGateway, "RuleDataLoader", __LINE__);
  auto select = gateway->CreateSqlBuilder();
  if (!select) Raise(method, "Unable to create Sql builder object", "RuleDataLoader", __LINE__);
  const TornixDB::CSqlSyntax syntax = gateway->GetSqlSyntax();
  auto group = gateway->CreateRcExecRuleGroup();
  auto groupMachine = gateway->CreateRcExecRuleGroupMachine();
  auto machine = gateway->CreateRcMachine();
  auto groupProfile = gateway->CreateRcExecRuleGroupProfile();
  auto profile = gateway->CreateRcProfile();
  auto series = gateway->CreateRcSeries();
  select->AddAllFields(*group);
  select->SetFrom(*group);
  select->AddJoin(*groupMachine, "Id", "ExecRuleGroupId");
  select->AddJoinOn(*machine, *groupMachine, "MachineId", "Id");
  select->AddJoin(*groupProfile, "Id", "ExecRuleGroupId");
  select->AddJoinOn(*profile, *groupProfile, "ProfileId", "Id");
  select->AddJoinOn(*series, *profile, "SeriesId", "Id");
  const std::string m(platform::Trim(machineText)), s(platform::Trim(seriesText)), p(platform::Trim(profileText));
  SqlCondition machineCond, profileCond, where;
  // Accepts a NULL group-machine Id as well as an equal name. With the name test alone, a group
  // without a machine link would be dropped for every machine.
  if (!m.empty()) {
    TornixDB::AppendSqlOr(syntax.IsNullCondition(groupMachine->GetColumnFullName("Id")), true, machineCond);
    TornixDB::AppendSqlOr(syntax.EqualsText(machine->GetColumnFullName("Name"), m), true, machineCond);
  }
  // The profile code is matched together with its series code, so both are needed; if one is
  // blank, no profile condition is added. The result reads as: group-profile Id is NULL, or series
  // and profile both match.
  if (!s.empty() && !p.empty()) {
    SqlCondition both;
    TornixDB::AppendSqlAnd(syntax.EqualsText(series->GetColumnFullName("Code"), s), false, both);
    TornixDB::AppendSqlAnd(syntax.EqualsText(profile->GetColumnFullName("Code"), p), false, both);
    TornixDB::AppendSqlOr(syntax.IsNullCondition(groupProfile->GetColumnFullName("Id")), true, profileCond);
    TornixDB::AppendSqlOr(both, true, profileCond);
  }
  if (!machineCond.IsEmpty()) TornixDB::AppendSqlAnd(machineCond, true, where);
  if (!profileCond.IsEmpty()) TornixDB::AppendSqlAnd(profileCond, true, where);
  select->SetWhere(where);
  // The joins repeat a group for its machines and profiles: 3 machines and 2 profiles can give 6
  // rows. DISTINCT brings them back to one.
  select->SetDistinct(true);
  SelectGuids(*gateway, *select, group->Column("Id"), result, method);
}

namespace {

// The rules whose expressions (or actions) meet the type and the first two variables.
void RuleIdsByFilters(CTornixDBGateway& gateway, bool actions, int type, const BVT_Lib::CMIntValueList& variables,
                      CMGuidValueList& result, const std::string& method) {
  auto select = gateway.CreateSqlBuilder();
  if (!select) Raise(method, "Unable to create Sql builder object", "RuleDataLoader", __LINE__);
  const TornixDB::CSqlSyntax syntax = gateway.GetSqlSyntax();
  auto record = actions ? gateway.CreateRcAction() : gateway.CreateRcRuleExpr();
  const char* alias = actions ? "ACT1" : "REX1";
  select->AddField(*record, "RuleId");
  select->SetFrom(*record);
  // The second variable may stand in another row of the same rule, so the table is joined to
  // itself on RuleId. A rule that uses 5 in one expression and 7 in another meets the filter 5, 7.
  if (variables.GetCount() >= 2) select->AddAliasJoin(alias, "RuleId", "RuleId");
  // A variable can stand in any of these columns, so the helper below joins one test per column
  // with OR: for expressions three tests, for actions two.
  const std::vector<const char*> columns =
      actions ? std::vector<const char*>{"DestProperty", "SourceProperty"}
              : std::vector<const char*>{"Property1", "Property2", "CompProperty"};
  auto uses = [&](int value, std::string_view tableAlias) {
    SqlCondition c;
    for (const char* col : columns) TornixDB::AppendSqlOr(syntax.EqualsInt(record->GetColumnFullName(col, tableAlias), value), true, c);
    return c;
  };
  SqlCondition where;
  // The type is tested on the main record, not on the alias. With two variables it therefore
  // applies to the row that uses the first one, and the row with the second may be of another
  // type.
  if (type != 0)
    TornixDB::AppendSqlAnd(syntax.EqualsInt(record->GetColumnFullName(actions ? "ActionType" : "ExprType"), type), true,
                           where);
  if (!variables.IsEmpty()) {
    SqlCondition vars;
    // The first variable is looked for in the main record and the second in the joined alias. AND
    // ties the two together, so both must be found in the rule.
    TornixDB::AppendSqlAnd(uses(variables.GetAt(0), {}), true, vars);
    if (variables.GetCount() >= 2) TornixDB::AppendSqlAnd(uses(variables.GetAt(1), alias), true, vars);
    TornixDB::AppendSqlAnd(vars, true, where);
  }
  select->SetWhere(where);
  select->SetDistinct(true);
  SelectGuids(gateway, *select, record->Column("RuleId"), result, method);
}

}  // namespace

void CRuleDataLoader::GetRuleIds_ByRuleExprFilters(const CRuleDataFilter& filter, CMGuidValueList& result) {
  const std::string method = "CRuleDataLoader::GetRuleIds_ByRuleExprFilters";
  result.RemoveAll();
  if (!gateway) Raise(method, kNoGateway, "RuleDataLoader", __LINE__);
  // With neither a type nor variables no condition is set, and any rule with an expression would
  // match. ResolveIdFilter calls this only when one of them is given.
  RuleIdsByFilters(*gateway, false, filter.exprType, filter.exprVariables, result, method);
}

void CRuleDataLoader::GetRuleIds_ByActionFilters(const CRuleDataFilter& filter, CMGuidValueList& result) {
  const std::string method = "CRuleDataLoader::GetRuleIds_ByActionFilters";
  result.RemoveAll();
  if (!gateway) Raise(method, kNoGateway, "RuleDataLoader", __LINE__);
  // The true flag switches the query to the action record, its ActionType and its two property
  // columns; otherwise the search works as for expressions.
  RuleIdsByFilters(*gateway, true, filter.actionType, filter.actionVariables, result, method);
}

}  // namespace TornixDB_RuleProc
