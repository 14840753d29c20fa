/*
 * Looks up the work folder of a configuration by name, first in an XML file passed in and then in
 * the file the lookup finds by itself. An unknown name, a broken file and a missing file all give
 * an empty string, so a caller cannot tell them apart by the result. A folder comes back with a
 * closing backslash.
 */
#include "tests/valnith/valnith_fixture.h"
#include "tools/valnith/work_path_lookup.h"

namespace valnith_test {
namespace {

using valnith::FindConfiguratorXml;
using valnith::GetConfigurationWorkPath;

class WorkPathLookupTest : public ValnithFixture {};

TEST_F(WorkPathLookupTest, FindsTheConfigurationByItsExactName) {
  const fs::path xml = Write((root_ / "bvtconf.xml").string(), Fixture("bvtconf.xml"));
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"M1", "C:\\Machines\\M1\\"},
      {"M2", "C:\\Machines\\M2\\"},
      {"m1", ""},      // case counts
      {"Ghost", ""},   // the configuration without a name lends its folder to nobody
      {"Twice", "C:\\Machines\\Twice\\"},  // two work folders: the next one of that name
      {"Sp\xE4t", "C:\\Machines\\Sp\xE4t\\"},  // 8-bit text both ways
      {"", ""},
  };
  for (const auto& [name, work] : cases) EXPECT_EQ(GetConfigurationWorkPath(name, xml), work) << name;
}

TEST_F(WorkPathLookupTest, BrokenOrMissingFilesGiveNoFolder) {
  // The text ends inside the name element, after M1 has already been read, and still nothing is
  // found.
  const fs::path broken = Write((root_ / "broken.xml").string(), "<brevanta_configurator><configuration><name>M1");
  EXPECT_EQ(GetConfigurationWorkPath("M1", broken), "");
  EXPECT_EQ(GetConfigurationWorkPath("M1", root_ / "missing.xml"), "");
  EXPECT_EQ(GetConfigurationWorkPath("M1"), "");  // no file in either place
}

TEST_F(WorkPathLookupTest, TheWindowsFolderCopyComesFirst) {
  Write((platform::CommonAppData() / "Brevanta" / "BVTConf" / "BVTConf.xml").string(), Fixture("bvtconf.xml"));
  // Only the common application data copy exists so far, so it is used; once the second copy is
  // written below, that one wins although both are present.
  EXPECT_EQ(GetConfigurationWorkPath("M1"), "C:\\Machines\\M1\\");
  const fs::path windows = Write((platform::WindowsFolder() / "BVTConf.xml").string(),
                                 "<r><configuration><name>M1</name><work_path>D:\\Other\\</work_path>"
                                 "</configuration></r>");
  EXPECT_EQ(FindConfiguratorXml(), windows);
  EXPECT_EQ(GetConfigurationWorkPath("M1"), "D:\\Other\\");
}

}  // namespace
}  // namespace valnith_test
