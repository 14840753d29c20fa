/*
 * Updates the status column of the given rules with one prepared statement run once per change,
 * inside one transaction. The first failure goes through a shared handler that builds the error
 * text and rolls back.
 */
#include "rules/db/rule_states.h"

#include "platform/odbc/odbc.h"
#include "platform/text.h"
#include "rules/db/gateway.h"
#include "rules/db/records.h"
#include "rules/db/sql_builder.h"

namespace TornixDB {

bool SaveRuleStates(CTornixDBGateway& gateway, const std::vector<RuleStateChange>& changes, std::string& error) {
  error.clear();
  // No changes count as success, even without a connection.
  if (changes.empty()) return true;
  platform::odbc::Connection* connection = gateway.Connection();
  if (!connection) {
    error = "Database not connected";
    return false;
  }
  const CRecord rule(RecordKind::Rule);
  const std::string sql = "UPDATE " + rule.GetTableName() + " SET " + rule.Column("Status") + " = ? WHERE " +
                          rule.Column("Id") + " = ?";
  const auto failed = [&](const char* form, const CMGuid& id, const std::string& why) {
    error = platform::Format(form, id.ToString().c_str()) + "\n Sql=[" + sql + "]";
    if (!why.empty()) error += "\n" + why;
    // The failure may come from BeginTransaction itself, when there is nothing to roll back.
    if (connection->InTransaction()) connection->Rollback();
    return false;
  };
  // Starts at the first rule so that a failure before the loop still has an Id to report; a failed
  // commit names the last one.
  const CMGuid* current = &changes.front().ruleId;
  try {
    connection->BeginTransaction();
    std::unique_ptr<platform::odbc::Statement> update = connection->NewStatement();
    update->Prepare(sql);
    for (const RuleStateChange& c : changes) {
      current = &c.ruleId;
      update->Execute({platform::odbc::Value::Int(c.state), CSqlSyntax::GuidLiteral(c.ruleId)});
      if (update->RowCount() != 1) return failed("Unable to load record to update: Id = %s", c.ruleId, "");
    }
    connection->Commit();
  } catch (const std::exception& e) {
    return failed("Unable to save record: Id = %s", *current, e.what());
  }
  return true;
}

}  // namespace TornixDB
