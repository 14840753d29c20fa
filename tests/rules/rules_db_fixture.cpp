#include "tests/rules/rules_db_fixture.h"

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/paths.h"

namespace rules_test {

namespace fs = std::filesystem;

bool UsePostgres() { return std::getenv("QVPDAL_TEST_PG") != nullptr; }

std::string TestConnString(const fs::path& folder, int& type) {
  if (!UsePostgres()) {
    type = TornixDB::kDbSQLite;
    return "Driver={SQLite3};Server=;Database=" + (folder / "rules.sqlite").string() + ";User=;Password=;";
  }
  // DRIVER=...;SERVER=...;PORT=...;DATABASE=...;UID=...;PWD=; in the builder's own keys.
  type = TornixDB::kDbPostgreSQL;
  std::string odbc = std::getenv("QVPDAL_TEST_PG");
  auto get = [&odbc](const std::string& key) {
    std::smatch m;
    std::regex re("(^|;)" + key + "=([^;]*)");
    return std::regex_search(odbc, m, re) ? m[2].str() : std::string();
  };
  return "Driver={" + get("DRIVER") + "};Server=" + get("SERVER") + ";Port=" + get("PORT") + ";Database=" +
         get("DATABASE") + ";User=" + get("UID") + ";Password=" + get("PWD") + ";";
}

std::string SampleRulesSql() {
  std::ifstream in(std::string(TORNIX_SAMPLES) + "/rules/TornixRules.sql", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void RunScript(TornixDB::CTornixDBGateway& gateway, const std::string& script) {
  gateway.Connection()->ExecuteScript(script);
}

void DropRulesTables(platform::odbc::Connection& connection) {
  const std::string ddl = TornixDB::RulesSchemaDdl();
  std::vector<std::string> tables;
  std::regex re("CREATE TABLE ([A-Z_]+)");
  for (std::sregex_iterator it(ddl.begin(), ddl.end(), re), end; it != end; ++it) tables.push_back((*it)[1]);
  for (auto t = tables.rbegin(); t != tables.rend(); ++t) connection.ExecuteDirect("DROP TABLE IF EXISTS " + *t);
}

void DbRules::SetUp() {
  folder = platform::MakePrivateFolder("rules-db-test");
  int type = 0;
  gateway = std::make_unique<TornixDB::CTornixDBGateway>();
  gateway->configuration.DbConnString = TestConnString(folder, type);
  gateway->configuration.DbType = type;
  ASSERT_TRUE(gateway->Init());
  ASSERT_TRUE(gateway->DBConnect(false)) << gateway->GetLastErrorText();
  if (UsePostgres()) {
    DropRulesTables(*gateway->Connection());
    TornixDB::CreateRulesSchema(*gateway->Connection());
  }
  RunScript(*gateway, SampleRulesSql());
  ASSERT_EQ(gateway->DBExecConnect(), 1);
}

void DbRules::TearDown() {
  gateway.reset();
  std::error_code ec;
  fs::remove_all(folder, ec);
}

void DbRules::Exec(const std::string& sql, const std::vector<platform::odbc::Value>& params) {
  auto st = gateway->Connection()->NewStatement();
  st->Prepare(sql);
  st->Execute(params);
}

}  // namespace rules_test
