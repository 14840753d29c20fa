#pragma once
// The record kinds of the rules database: per kind its table and, per logical field, the column
// that holds it. Callers name fields by their logical names ("Id", "OrderNo", ...) and never write
// a table or column name themselves.
#include <string>
#include <string_view>
#include <vector>

namespace TornixDB {

enum class FieldType { Guid, Int, Real, Text };

struct RecordField {
  const char* logical;  // the field's name in the rule model
  const char* column;   // the column in the database
  FieldType type;
};

enum class RecordKind {
  Branch, Machine, Series, Profile, ExecRuleGroup, ExecRuleGroupMachine, ExecRuleGroupProfile,
  Rule, RuleExpr, Action
};

class CRecord {
 public:
  explicit CRecord(RecordKind kind) : kind_(kind) {}
  RecordKind Kind() const { return kind_; }
  // The table text for FROM and joins (the alias when one is given).
  std::string GetTableName(std::string_view alias = {}) const;
  // Every column name, in record order.
  std::vector<std::string> GetFieldNames() const;
  const std::vector<RecordField>& Fields() const;
  // The column of a logical field; throws std::invalid_argument for an unknown field.
  const RecordField& Field(std::string_view logical) const;
  std::string Column(std::string_view logical) const { return Field(logical).column; }
  // The column qualified by the table, or by the alias when given.
  std::string GetColumnFullName(std::string_view logical, std::string_view alias = {}) const;

 private:
  RecordKind kind_;
};

}  // namespace TornixDB
