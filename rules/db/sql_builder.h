#pragma once
// The SQL builder of the rule queries. Conditions carry their values as bound parameters: no
// caller text ever becomes part of the SQL text. The statement is written in the dialect of the
// connection it is meant for.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/guid.h"
#include "platform/odbc/odbc.h"
#include "rules/db/records.h"

namespace TornixDB {

enum class SqlDialect { SQLite, PostgreSQL, MySQL };

using SqlParam = platform::odbc::Value;

// A condition: its text with one '?' per parameter, and the parameters in order.
struct SqlCondition {
  std::string text;
  std::vector<SqlParam> params;
  bool IsEmpty() const { return text.empty(); }
};

// The operator and parenthesis texts the condition functions use.
extern const char* const kSqlAnd;
extern const char* const kSqlOr;

// Appends " op " (when the target, trimmed, is not empty) and the condition, in parentheses when
// asked, to the target.
void AppendSqlCondition(std::string_view op, const SqlCondition& condition, bool parenthesise, SqlCondition& target);
void AppendSqlAnd(const SqlCondition& condition, bool parenthesise, SqlCondition& target);
void AppendSqlOr(const SqlCondition& condition, bool parenthesise, SqlCondition& target);

// The syntax object: conditions over qualified column names.
class CSqlSyntax {
 public:
  explicit CSqlSyntax(SqlDialect dialect) : dialect_(dialect) {}
  SqlCondition IsNullCondition(std::string_view column) const;
  SqlCondition EqualsInt(std::string_view column, int64_t value) const;
  SqlCondition EqualsText(std::string_view column, std::string_view value) const;
  // The column is one of the GUIDs (at most 50 per list in the rule queries).
  SqlCondition InList(std::string_view column, const std::vector<CMGuid>& guids) const;
  SqlCondition NegateCondition(const SqlCondition& condition) const;
  // The column contains the text: '%', '_' and the escape character of the text match themselves.
  SqlCondition LikeContains(std::string_view column, std::string_view text) const;
  // The GUID as the value the database holds (upper-case text).
  static SqlParam GuidLiteral(const CMGuid& guid);

 private:
  SqlDialect dialect_;
};

// A statement ready to run: its text, its parameters and the type of each selected column.
struct SqlStatement {
  std::string text;
  std::vector<SqlParam> params;
  std::vector<FieldType> fieldTypes;  // one per selected column, in order
  // The plain column names as the records spell them (servers may fold the case of the result's).
  std::vector<std::string> fieldNames;
};

// SELECT [DISTINCT] fields FROM table LEFT OUTER JOIN ... WHERE ... ORDER BY ...
class CSqlSelect {
 public:
  void SetFrom(const CRecord& record);
  void AddField(const CRecord& record, std::string_view logical, std::string_view alias = {});
  // One field under a column alias of letters, digits and '_' (any other alias throws
  // std::invalid_argument: it becomes part of the SQL text); the result column is the alias.
  void AddFieldAs(const CRecord& record, std::string_view logical, std::string_view columnAlias);
  // Every field of the record, in record order.
  void AddAllFields(const CRecord& record);
  // Left outer join of `joined` on from.fromField = joined.joinedField.
  void AddJoin(const CRecord& joined, std::string_view fromField, std::string_view joinedField);
  // Left outer join of `joined` to the already joined `left`.
  void AddJoinOn(const CRecord& joined, const CRecord& left, std::string_view leftField, std::string_view joinedField);
  // A second instance of the FROM table under the alias, joined on from.field1 = alias.field2.
  void AddAliasJoin(std::string_view alias, std::string_view field1, std::string_view field2);
  void SetWhere(const SqlCondition& condition) { where_ = condition; }
  void SetDistinct(bool distinct) { distinct_ = distinct; }
  void AddOrderBy(const CRecord& record, std::string_view logical);
  SqlStatement GetSqlText(SqlDialect dialect) const;

 private:
  std::optional<CRecord> from_;  // a copy: the statement outlives the caller's record
  std::vector<std::string> fields_;
  std::vector<FieldType> types_;
  std::vector<std::string> names_;
  std::vector<std::string> joins_;
  std::vector<std::string> orderBy_;
  SqlCondition where_;
  bool distinct_ = false;
};

}  // namespace TornixDB
