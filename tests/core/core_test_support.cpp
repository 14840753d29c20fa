/*
 * Keeps core tests apart from the real user setup and from each other. A global environment first
 * points the root and per-user variables into one temporary tree. CoreTest then gives each test
 * its own folder, Make builds the runtime data on it, and TearDown drops that data before deleting
 * the folder.
 */
#include "core_test_support.h"

#include <stdlib.h>

#include "core/system_info.h"

namespace core_test {

namespace {
// Every test runs with its own data root and per-user folders, never the developer's.
class CoreEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    root_ = MakeTempDir();
    setenv("TORNIX_ROOT", (root_ / "root").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    fs::create_directories(root_ / "root");
    fs::create_directories(root_ / "config");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

 private:
  fs::path root_;
};
// Registered during static initialization, before tests start; GoogleTest owns the object and
// deletes it.
const auto* environment = ::testing::AddGlobalTestEnvironment(new CoreEnvironment);
}  // namespace

fs::path MakeTempDir() {
  std::string tmpl = (fs::temp_directory_path() / "tornix-core-XXXXXX").string();
  // mkdtemp overwrites the six X characters in place, hence the writable string.
  return fs::path(::mkdtemp(tmpl.data()));
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CoreTest::SetUp() {
  dir = MakeTempDir();
  platform::IniClearCache();
}

void CoreTest::TearDown() {
  data.reset();
  cpdata = nullptr;
  SetPcInfoOverride(std::nullopt);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

CTornixRuntimeData& CoreTest::Make(const std::string& iniName) {
  // Destroys the previous object before building the next, so references from an earlier Make
  // dangle.
  data.reset();
  data = std::make_unique<CTornixRuntimeData>(Folder(dir), (dir / iniName).string());
  cpdata = data.get();
  return *data;
}

}  // namespace core_test
