#pragma once
// Fixtures of the core tests: a fresh folder per test, the runtime data on it, file helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/runtime_data.h"
#include "platform/ini.h"

namespace core_test {

namespace fs = std::filesystem;

fs::path MakeTempDir();
void WriteFile(const fs::path& p, const std::string& bytes);
std::string ReadFile(const fs::path& p);
// The folder as the runtime data wants it: the host path with a final separator.
inline std::string Folder(const fs::path& p) { return p.string() + "/"; }

// A temporary program folder; `Make` builds the runtime data on it and installs it as cpdata.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  CTornixRuntimeData& Make(const std::string& iniName = "Tornix.INI");
  fs::path dir;
  std::unique_ptr<CTornixRuntimeData> data;
};

}  // namespace core_test
