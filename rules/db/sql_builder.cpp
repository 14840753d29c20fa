/*
 * Builds conditions and SELECT statements as text with '?' marks plus the values to bind.
 * CSqlSyntax makes single conditions, the append functions join them, and CSqlSelect collects
 * columns, joins, condition and order until GetSqlText puts them together. Through all of this the
 * marks in the text and the parameters must stay in the same order, because values are bound by
 * position.
 */
#include "rules/db/sql_builder.h"

#include <algorithm>
#include <stdexcept>

#include "platform/text.h"

namespace TornixDB {

const char* const kSqlAnd = "AND";
const char* const kSqlOr = "OR";

// Text and parameters are both added at the end, which keeps the nth '?' with the nth value.
// Appending "B = ?" with 2 by AND, in parentheses, to "A = ?" with 1 gives "A = ? AND (B = ?)"
// with 1, 2. An empty target gets no operator, so a loop can start from an empty condition.
void AppendSqlCondition(std::string_view op, const SqlCondition& condition, bool parenthesise, SqlCondition& target) {
  if (!platform::Trim(target.text).empty()) target.text += " " + std::string(op) + " ";
  target.text += parenthesise ? "(" + condition.text + ")" : condition.text;
  target.params.insert(target.params.end(), condition.params.begin(), condition.params.end());
}

void AppendSqlAnd(const SqlCondition& condition, bool parenthesise, SqlCondition& target) {
  AppendSqlCondition(kSqlAnd, condition, parenthesise, target);
}

void AppendSqlOr(const SqlCondition& condition, bool parenthesise, SqlCondition& target) {
  AppendSqlCondition(kSqlOr, condition, parenthesise, target);
}

SqlCondition CSqlSyntax::IsNullCondition(std::string_view column) const { return {std::string(column) + " IS NULL", {}}; }

SqlCondition CSqlSyntax::EqualsInt(std::string_view column, int64_t value) const {
  return {std::string(column) + " = ?", {SqlParam::Int(value)}};
}

SqlCondition CSqlSyntax::EqualsText(std::string_view column, std::string_view value) const {
  return {std::string(column) + " = ?", {SqlParam::Text(value)}};
}

// Two GUIDs give "column IN (?, ?)" and two parameters in the same order.
SqlCondition CSqlSyntax::InList(std::string_view column, const std::vector<CMGuid>& guids) const {
  SqlCondition c{std::string(column) + " IN (", {}};
  for (size_t i = 0; i < guids.size(); ++i) {
    c.text += i ? ", ?" : "?";
    c.params.push_back(GuidLiteral(guids[i]));
  }
  c.text += ")";
  return c;
}

// The parentheses make NOT cover the whole condition; without them, NOT before "A = ? OR B = ?"
// would negate the first part alone.
SqlCondition CSqlSyntax::NegateCondition(const SqlCondition& condition) const {
  return {"NOT (" + condition.text + ")", condition.params};
}

SqlCondition CSqlSyntax::LikeContains(std::string_view column, std::string_view text) const {
  // '!' as the escape character: a backslash means something of its own to MariaDB's string
  // literals, '!' to none of the three.
  std::string pattern = "%";
  // The text "5%_a!" becomes the pattern "%5!%!_a!!%". An empty text gives "%%", which matches any
  // value that is not NULL.
  for (char ch : text) {
    if (ch == '%' || ch == '_' || ch == '!') pattern += '!';
    pattern += ch;
  }
  pattern += '%';
  // PostgreSQL's LIKE tells case apart; SQLite's and MariaDB's do not.
  const char* like = dialect_ == SqlDialect::PostgreSQL ? " ILIKE ? ESCAPE '!'" : " LIKE ? ESCAPE '!'";
  return {std::string(column) + like, {SqlParam::Text(pattern)}};
}

SqlParam CSqlSyntax::GuidLiteral(const CMGuid& guid) { return SqlParam::Text(guid.ToString()); }

void CSqlSelect::SetFrom(const CRecord& record) { from_ = record; }

// Column text, type and name go into three lists that must stay equally long, since readers match
// them by position. An unknown field throws before the first list grows. The alias qualifies the
// column only; the result name stays the plain column.
void CSqlSelect::AddField(const CRecord& record, std::string_view logical, std::string_view alias) {
  fields_.push_back(record.GetColumnFullName(logical, alias));
  types_.push_back(record.Field(logical).type);
  names_.push_back(record.Field(logical).column);
}

void CSqlSelect::AddFieldAs(const CRecord& record, std::string_view logical, std::string_view columnAlias) {
  const bool plain = !columnAlias.empty() && std::all_of(columnAlias.begin(), columnAlias.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
  // The name may not start with a digit: "cnt_2" passes, "2cnt" throws. The test of plain comes
  // first because it also rules out an empty alias, which has no first character to read.
  if (!plain || (columnAlias[0] >= '0' && columnAlias[0] <= '9'))
    throw std::invalid_argument("CSqlSelect::AddFieldAs: not a column alias: " + std::string(columnAlias));
  fields_.push_back(record.GetColumnFullName(logical) + " AS " + std::string(columnAlias));
  types_.push_back(record.Field(logical).type);
  names_.emplace_back(columnAlias);
}

void CSqlSelect::AddAllFields(const CRecord& record) {
  for (const RecordField& f : record.Fields()) AddField(record, f.logical);
}

// The ON text is built at once from the FROM record, so SetFrom has to be called before this and
// before AddAliasJoin.
void CSqlSelect::AddJoin(const CRecord& joined, std::string_view fromField, std::string_view joinedField) {
  joins_.push_back(" LEFT OUTER JOIN " + joined.GetTableName() + " ON " + from_->GetColumnFullName(fromField) +
                   " = " + joined.GetColumnFullName(joinedField));
}

// Joins are written in the order they were added, so the join that brings in the left table must
// be added first.
void CSqlSelect::AddJoinOn(const CRecord& joined, const CRecord& left, std::string_view leftField,
                           std::string_view joinedField) {
  joins_.push_back(" LEFT OUTER JOIN " + joined.GetTableName() + " ON " + left.GetColumnFullName(leftField) + " = " +
                   joined.GetColumnFullName(joinedField));
}

// With Rule as the FROM record, alias r2 and ExecRuleGroupId for both fields, this joins RL_RULE
// r2 ON RL_RULE.RU_EXEC_RULE_GROUP_ID = r2.RU_EXEC_RULE_GROUP_ID.
void CSqlSelect::AddAliasJoin(std::string_view alias, std::string_view field1, std::string_view field2) {
  joins_.push_back(" LEFT OUTER JOIN " + from_->GetTableName() + " " + std::string(alias) + " ON " +
                   from_->GetColumnFullName(field1) + " = " + from_->GetColumnFullName(field2, alias));
}

void CSqlSelect::AddOrderBy(const CRecord& record, std::string_view logical) {
  orderBy_.push_back(record.GetColumnFullName(logical));
}

SqlStatement CSqlSelect::GetSqlText(SqlDialect dialect) const {
  SqlStatement s;
  s.text = distinct_ ? "SELECT DISTINCT " : "SELECT ";
  for (size_t i = 0; i < fields_.size(); ++i) s.text += (i ? ", " : "") + fields_[i];
  if (from_) s.text += " FROM " + from_->GetTableName();
  for (const std::string& j : joins_) s.text += j;
  if (!where_.IsEmpty()) s.text += " WHERE " + where_.text;
  // NULLs first on every database, as SQLite and MariaDB sort them.
  const char* ascending = dialect == SqlDialect::PostgreSQL ? " ASC NULLS FIRST" : " ASC";
  for (size_t i = 0; i < orderBy_.size(); ++i) s.text += (i ? ", " : " ORDER BY ") + orderBy_[i] + ascending;
  // The condition is the one part that carries values; joins and ordering compare or name columns.
  // A part with its own '?' would need its parameters inserted here in text order.
  s.params = where_.params;
  s.fieldTypes = types_;
  s.fieldNames = names_;
  return s;
}

}  // namespace TornixDB
