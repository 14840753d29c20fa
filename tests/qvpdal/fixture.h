#pragma once
// A design database for one test: settings in a temporary folder, the query files of the dialect,
// a fresh database (SQLite file, or the PostgreSQL server named by QVPDAL_TEST_PG) loaded with the
// schema and the sample data, and a scripted UI that records the boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "libs/qvpdal/qvpdal.h"
#include "platform/ui_service.h"

namespace qvpdal::test {

namespace fs = std::filesystem;

class Environment {
 public:
  Environment();
  ~Environment();
  fs::path root;        // temporary folder of the test
  fs::path iniPath;     // the per-user QV_PRO.INI
  fs::path startPath;   // START_PATH
  platform::ScriptedUi* ui = nullptr;
  // Writes a key of QV_PRO.INI.
  void Set(const std::string& section, const std::string& key, const std::string& value);
  std::vector<platform::ScriptedUi::Shown> Boxes() const { return ui->Boxes(); }
  size_t BoxCount() const { return ui->Boxes().size(); }
  std::string LastBox() const;

 private:
  std::unique_ptr<platform::ScopedUi> scoped_;
};

bool UsePostgres();
std::string SqlFolderOf();  // the dialect's query folder, with a trailing slash
std::string SqliteDriver();

class DbTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs statements on the open main connection.
  void Exec(const std::string& sql);
  // The single integer of a query on the main connection.
  long long Scalar(const std::string& sql);
  // Drops the unique keys of the accessory kinds, for seeds of rows that no export would store
  // (copies alike in every key column).
  void DropAccessoryKeys();
  std::unique_ptr<Environment> env;
};

LdtAccessoryRow Row();  // a cleared row
// A handle row of a profile series, code "C<n>", an LDT and a machine: a row of its own per (series, n).
LdtAccessoryRow HandleRow(const std::string& series, int n, const char* ldt, const char* machine);

}  // namespace qvpdal::test
