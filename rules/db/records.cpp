/*
 * Maps each record kind to one static entry holding its table and its ordered field list, and
 * answers lookups on that entry. A CRecord carries just its kind, so copies are cheap and all
 * records of a kind read the same definition. Lookups go from the logical name through Field to
 * the column, and GetColumnFullName then puts the table or an alias in front. The SQL builder and
 * the state writer take their table and column texts from here.
 */
#include "rules/db/records.h"

#include <stdexcept>

namespace TornixDB {

namespace {

using F = FieldType;

// The order of the fields matters: GetFieldNames and CSqlSelect::AddAllFields follow it, so moving
// a field moves its column in the SELECT list.
struct KindDef {
  const char* table;
  std::vector<RecordField> fields;
};

// The enum value is the index into the table, so the entries must stand in the order of
// RecordKind: Rule has the value 7 and entry 7 is RL_RULE. A kind added or moved in the enum needs
// the same change here. The table is built on the first call and lives until the program ends, so
// references into it may be kept.
const KindDef& Def(RecordKind kind) {
  static const KindDef defs[] = {
      {"CP_BRANCH", {{"Id", "BR_ID", F::Guid}, {"Name", "BR_NAME", F::Text}, {"Description", "BR_DESCRIPTION", F::Text}}},
      {"MC_MACHINE", {{"Id", "MC_ID", F::Guid}, {"Name", "MC_NAME", F::Text}}},
      {"WH_SERIES", {{"Id", "SE_ID", F::Guid}, {"Code", "SE_CODE", F::Text}}},
      {"WH_PROFILE", {{"Id", "PR_ID", F::Guid}, {"SeriesId", "PR_SERIES_ID", F::Guid}, {"Code", "PR_CODE", F::Text}}},
      {"RL_EXEC_RULE_GROUP",
       {{"Id", "RG_ID", F::Guid}, {"BranchId", "RG_BRANCH_ID", F::Guid}, {"OrderNo", "RG_ORDER_NO", F::Int},
        {"Description", "RG_DESCRIPTION", F::Text}, {"Notes", "RG_NOTES", F::Text}, {"Status", "RG_STATUS", F::Int}}},
      {"RL_EXEC_RULE_GROUP_MACHINE",
       {{"Id", "GM_ID", F::Guid}, {"ExecRuleGroupId", "GM_EXEC_RULE_GROUP_ID", F::Guid}, {"MachineId", "GM_MACHINE_ID", F::Guid}}},
      {"RL_EXEC_RULE_GROUP_PROFILE",
       {{"Id", "GP_ID", F::Guid}, {"ExecRuleGroupId", "GP_EXEC_RULE_GROUP_ID", F::Guid}, {"ProfileId", "GP_PROFILE_ID", F::Guid}}},
      {"RL_RULE",
       {{"Id", "RU_ID", F::Guid}, {"ExecRuleGroupId", "RU_EXEC_RULE_GROUP_ID", F::Guid}, {"OrderNo", "RU_ORDER_NO", F::Int},
        {"Description", "RU_DESCRIPTION", F::Text}, {"Notes", "RU_NOTES", F::Text}, {"Status", "RU_STATUS", F::Int},
        {"ExecMode", "RU_EXEC_MODE", F::Int}, {"TargetItemCount", "RU_TARGET_ITEM_COUNT", F::Int},
        {"TargetMaxCount", "RU_TARGET_MAX_COUNT", F::Int}, {"RuleMode", "RU_RULE_MODE", F::Int},
        {"ExprJoin", "RU_EXPR_JOIN", F::Int}}},
      {"RL_RULE_EXPR",
       {{"Id", "RX_ID", F::Guid}, {"RuleId", "RX_RULE_ID", F::Guid}, {"OrderNo", "RX_ORDER_NO", F::Int},
        {"ExprType", "RX_EXPR_TYPE", F::Int}, {"ExprMode", "RX_EXPR_MODE", F::Int}, {"ItemIdx1", "RX_ITEM_IDX1", F::Int},
        {"Property1", "RX_PROPERTY1", F::Int}, {"Function", "RX_FUNCTION", F::Int}, {"ItemIdx2", "RX_ITEM_IDX2", F::Int},
        {"Property2", "RX_PROPERTY2", F::Int}, {"CompOp", "RX_COMP_OP", F::Int}, {"CompValueMode", "RX_COMP_VALUE_MODE", F::Int},
        {"CompNumValue", "RX_COMP_NUM_VALUE", F::Real}, {"CompTextValue", "RX_COMP_TEXT_VALUE", F::Text},
        {"CompItemIdx", "RX_COMP_ITEM_IDX", F::Int}, {"CompProperty", "RX_COMP_PROPERTY", F::Int}}},
      {"RL_ACTION",
       {{"Id", "AC_ID", F::Guid}, {"RuleId", "AC_RULE_ID", F::Guid}, {"Description", "AC_DESCRIPTION", F::Text},
        {"OrderNo", "AC_ORDER_NO", F::Int}, {"ActionType", "AC_ACTION_TYPE", F::Int}, {"DestItemIdx", "AC_DEST_ITEM_IDX", F::Int},
        {"DestProperty", "AC_DEST_PROPERTY", F::Int}, {"SourceOp", "AC_SOURCE_OP", F::Int},
        {"SourceValueMode", "AC_SOURCE_VALUE_MODE", F::Int}, {"SourceNumValue", "AC_SOURCE_NUM_VALUE", F::Real},
        {"SourceTextValue", "AC_SOURCE_TEXT_VALUE", F::Text}, {"SourceItemIdx", "AC_SOURCE_ITEM_IDX", F::Int},
        {"SourceProperty", "AC_SOURCE_PROPERTY", F::Int}, {"Params", "AC_PARAMS", F::Text}}},
  };
  return defs[static_cast<int>(kind)];
}

}  // namespace

// An alias replaces the table name and is not added to it. A join that introduces an alias has to
// write the table and the alias itself, as CSqlSelect::AddAliasJoin does.
std::string CRecord::GetTableName(std::string_view alias) const {
  return alias.empty() ? std::string(Def(kind_).table) : std::string(alias);
}

const std::vector<RecordField>& CRecord::Fields() const { return Def(kind_).fields; }

std::vector<std::string> CRecord::GetFieldNames() const {
  std::vector<std::string> names;
  for (const RecordField& f : Fields()) names.emplace_back(f.column);
  return names;
}

// The comparison is exact, including case: "OrderNo" is found, "orderNo" throws.
const RecordField& CRecord::Field(std::string_view logical) const {
  for (const RecordField& f : Fields())
    if (logical == f.logical) return f;
  throw std::invalid_argument("CRecord::Field: unknown field " + std::string(logical));
}

// For a Rule record, "OrderNo" gives RL_RULE.RU_ORDER_NO, and with the alias r2 it gives
// r2.RU_ORDER_NO.
std::string CRecord::GetColumnFullName(std::string_view logical, std::string_view alias) const {
  return GetTableName(alias) + "." + Column(logical);
}

}  // namespace TornixDB
