#include "tests/fentrow/test_env.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace fentrow_test {
namespace fs = std::filesystem;

namespace {

// Set up before any test runs, so that every shell-folder lookup and every child sees it.
struct Folders {
  fs::path root;
  Folders() {
    std::string pattern = (fs::temp_directory_path() / "fentrow-XXXXXX").string();
    root = ::mkdtemp(pattern.data());
    fs::create_directories(root / "run");
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    ::setenv("TORNIX_ROOT", (root / "tornix").c_str(), 1);
  }
  ~Folders() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Folders& Instance() {
  static Folders folders;
  return folders;
}

const bool kReady = (Instance(), true);

}  // namespace

const fs::path& Root() { return Instance().root; }

}  // namespace fentrow_test
