// The compile's use of the data-access library, on entry points of the test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "core/runtime_data.h"
#include "libs/compiler/data_access.h"

namespace {

namespace fs = std::filesystem;
using compiler::CompileDatabase;

int32_t openResult = 1;
int closes = 0;
std::string rootAnswer;

int32_t FakeOpen(const char*) { return openResult; }
int32_t FakeClose() { return ++closes; }
int32_t FakeRoot(const char*, const char*, const char*, char* root, char*, char*) {
  // Writes 260 bytes, padding with nulls, so the caller's root buffer must be at least that large.
  std::strncpy(root, rootAnswer.c_str(), 260);
  return 1;
}

class DataAccess : public ::testing::Test {
 protected:
  // The globals outlive each test, so the counter and the open result are set afresh. The process
  // id in the folder name keeps parallel runs apart.
  void SetUp() override {
    dal_.Entries["dalOpenDatabase"] = reinterpret_cast<void*>(&FakeOpen);
    dal_.Entries["dalCloseDatabase"] = reinterpret_cast<void*>(&FakeClose);
    dal_.Entries["dalGetLdtRootAndDistributionFamily"] = reinterpret_cast<void*>(&FakeRoot);
    closes = 0;
    openResult = 1;
    folder_ = fs::temp_directory_path() / ("tornix_ldt_root_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  DalBinding dal_;
  fs::path folder_;
};

TEST_F(DataAccess, CatalogueRootWhenTheDatabaseIsOpen) {
  {
    // The inner block ends the object's life before the close count is checked.
    CompileDatabase db(dal_);
    EXPECT_EQ(db.LdtRoot("C:\\Ldt\\", "FRAMES", "W7058"), "C:\\Ldt\\");  // not open yet
    db.Open();
    EXPECT_EQ(dal_.State, 1);
    rootAnswer = folder_.string();
    EXPECT_EQ(db.LdtRoot("C:\\Ldt\\", "FRAMES", "W7058"), folder_.string());
    // The database answers, but with a folder that does not exist, so the path passed in is
    // returned instead.
    rootAnswer = (folder_ / "missing").string();
    EXPECT_EQ(db.LdtRoot("C:\\Ldt\\", "FRAMES", "W7058"), "C:\\Ldt\\");
  }
  EXPECT_EQ(closes, 1);  // opened here, closed here
  EXPECT_EQ(dal_.State, -1);
}

TEST_F(DataAccess, DatabaseOfAnotherUserStaysOpen) {
  // An open result of 0 means the database was open already, so the destructor must not close it.
  openResult = 0;
  {
    CompileDatabase db(dal_);
    db.Open();
    EXPECT_EQ(dal_.State, 0);
  }
  EXPECT_EQ(closes, 0);
  // A negative result is a failed open: the state stays at -1 and lookups return the path passed
  // in.
  openResult = -5;
  dal_.State = -1;
  CompileDatabase failed(dal_);
  failed.Open();
  EXPECT_EQ(dal_.State, -1);
  EXPECT_EQ(failed.LdtRoot("C:\\Ldt\\", "FRAMES", "W7058"), "C:\\Ldt\\");
}

}  // namespace
