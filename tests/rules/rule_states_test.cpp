// Rule states written back to the rules database (the rule list pane's save): all of them in one
// transaction, or none when one rule cannot be written.
#include <gtest/gtest.h>

#include "rules/data/guid_text.h"
#include "rules/db/rule_states.h"
#include "tests/rules/rules_db_fixture.h"

namespace {

using rules_test::DbRules;

CMGuid Rule(int n) { return BVT_Lib::GuidFromString("6F1C2A10-0000-4000-8000-00000000100" + std::to_string(n)); }

int StoredState(TornixDB::CTornixDBGateway& gateway, const CMGuid& id) {
  auto s = gateway.Connection()->NewStatement();
  s->Prepare("SELECT RU_STATUS FROM RL_RULE WHERE RU_ID = ?");
  s->Execute({platform::odbc::Value::Text(id.ToString())});
  return s->Fetch() ? static_cast<int>(s->Get(0).i) : -1;
}

TEST_F(DbRules, RuleStatesAreSavedAllOrNone) {
  std::string error;
  // A rule that is not there after one that is: the first write is rolled back.
  const CMGuid missing = CMGuid::New();
  EXPECT_FALSE(TornixDB::SaveRuleStates(*gateway, {{Rule(1), 2}, {missing, 2}}, error));
  EXPECT_NE(error.find("Unable to load record to update: Id = " + missing.ToString()), std::string::npos) << error;
  EXPECT_NE(error.find("Sql=[UPDATE RL_RULE SET RU_STATUS = ? WHERE RU_ID = ?]"), std::string::npos) << error;
  EXPECT_EQ(StoredState(*gateway, Rule(1)), 1);
  EXPECT_FALSE(gateway->Connection()->InTransaction());
  // All of them.
  EXPECT_TRUE(TornixDB::SaveRuleStates(*gateway, {{Rule(1), 2}, {Rule(3), 1}}, error)) << error;
  EXPECT_EQ(StoredState(*gateway, Rule(1)), 2);
  EXPECT_EQ(StoredState(*gateway, Rule(3)), 1);
}

}  // namespace
