/*
 * Runs the file-backed registry through its public calls: values written by one instance are read
 * back by a second one on the same file, keys are listed and deleted, and the root files are
 * looked up under a configuration folder. Each test keeps its store in a TempDir of its own, so
 * the tests share no keys.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include "test_support.h"

using namespace platform;
using platform_test::TempDir;

TEST(Registry, ValuesPersistAcrossInstances) {
  TempDir dir;
  const auto file = dir / "store.reg";
  {
    // The inner scope destroys this instance before the second one opens the file, so nothing read
    // later can come from this object's memory.
    Registry r(file);
    ASSERT_TRUE(r.SetString("Software\\Maker\\Tornix\\Settings", "Last", "D:\\Lav\\a=b[1]%"));
    ASSERT_TRUE(r.SetDword("Software\\Maker\\Tornix\\Settings", "Count", 0xDEADBEEF));
    // The explicit length of 4 keeps the leading zero byte; without it the string would end there
    // and be empty.
    ASSERT_TRUE(r.SetBinary("Software\\Maker\\Tornix\\Settings", "Blob", std::string("\0\1\n\xFF", 4)));
    ASSERT_TRUE(r.SetString("Software\\Maker\\Other", "Name", "Caf\xE9"));
  }
  Registry r(file);
  EXPECT_EQ(r.GetString("software\\MAKER\\tornix\\settings", "last"), "D:\\Lav\\a=b[1]%");
  EXPECT_EQ(r.GetDword("Software\\Maker\\Tornix\\Settings", "Count"), 0xDEADBEEFu);
  EXPECT_EQ(r.GetBinary("Software\\Maker\\Tornix\\Settings", "Blob"), std::string("\0\1\n\xFF", 4));
  EXPECT_EQ(r.GetString("Software\\Maker\\Other", "Name"), "Caf\xE9");
  // a value read as the wrong type is absent
  EXPECT_FALSE(r.GetDword("Software\\Maker\\Tornix\\Settings", "Last"));
  EXPECT_FALSE(r.GetString("Software\\Maker\\Missing", "x"));
}

TEST(Registry, EnumerationAndDelete) {
  TempDir dir;
  Registry r(dir / "store.reg");
  r.SetString("A\\B\\C", "v1", "1");
  r.SetString("A\\B\\C", "v2", "2");
  r.SetString("A\\B\\D", "v", "3");
  r.CreateKey("A\\E");
  EXPECT_TRUE(r.KeyExists("A\\B"));  // parents exist
  EXPECT_EQ(r.SubKeys("A"), (std::vector<std::string>{"B", "E"}));
  EXPECT_EQ(r.SubKeys("a\\b"), (std::vector<std::string>{"C", "D"}));
  EXPECT_EQ(r.ValueNames("A\\B\\C"), (std::vector<std::string>{"v1", "v2"}));
  // Names match whatever their case, so V1 removes v1 and the second call finds nothing left to
  // delete.
  EXPECT_TRUE(r.DeleteValue("A\\B\\C", "V1"));
  EXPECT_FALSE(r.DeleteValue("A\\B\\C", "v1"));
  // Subkeys go with their parent, so C and D vanish with B while its sibling E stays.
  EXPECT_TRUE(r.DeleteKey("A\\B"));
  EXPECT_FALSE(r.KeyExists("A\\B\\C"));
  EXPECT_TRUE(r.KeyExists("A\\E"));
  // Opened while r is still alive, so the deletions must have reached the file without waiting for
  // r's destructor.
  Registry again(dir / "store.reg");
  EXPECT_FALSE(again.KeyExists("A\\B\\D"));
  EXPECT_TRUE(again.KeyExists("A\\E"));
}

TEST(Registry, RootsLiveUnderTheConfigFolder) {
  TempDir dir;
  setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  EXPECT_EQ(Registry::RootFile(RegistryRoot::CurrentUser), dir / "tornix/HKEY_CURRENT_USER.reg");
  ASSERT_TRUE(Registry::Get(RegistryRoot::CurrentUser).SetDword("Software\\T", "x", 1));
  EXPECT_TRUE(std::filesystem::exists(dir / "tornix/HKEY_CURRENT_USER.reg"));
  unsetenv("XDG_CONFIG_HOME");
}
