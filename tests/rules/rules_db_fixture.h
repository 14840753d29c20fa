#pragma once
// A rules database for one test: a fresh SQLite file in a temporary folder, or the PostgreSQL
// server named by QVPDAL_TEST_PG (tables dropped and made again), with the schema and the sample
// rules loaded, and a gateway connected to it in execution mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "rules/db/gateway.h"

namespace rules_test {

bool UsePostgres();
// The builder string of the test database, for the gateway's configuration.
std::string TestConnString(const std::filesystem::path& folder, int& type);
// Runs a script of statements on the gateway's connection.
void RunScript(TornixDB::CTornixDBGateway& gateway, const std::string& script);
std::string SampleRulesSql();
// Drops every table of the schema (a server database shared by the tests).
void DropRulesTables(platform::odbc::Connection& connection);

class DbRules : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs one statement with parameters on the test database.
  void Exec(const std::string& sql, const std::vector<platform::odbc::Value>& params = {});
  std::filesystem::path folder;
  std::unique_ptr<TornixDB::CTornixDBGateway> gateway;
};

}  // namespace rules_test
