/*
 * Exercises the query functions that answer from the shared XML file or, where there is none, from
 * a legacy INI. List queries write names into the caller's buffer, each ended by a null and the
 * whole list by one more, and return the length without that last null. Value queries return a
 * pointer, or null when nothing is found, and setters return 1 or 0. Parsed files and the folder
 * found are kept between calls, so several tests change the disk and ask again to catch a stale
 * answer. The last tests cover how the configuration folder is chosen.
 */
#include "libs/bvtconf/queries.h"

#include <cstring>
#include <filesystem>

#include "libs/bvtconf/config_file.h"
#include "libs/bvtconf/line_set.h"
#include "libs/xmldoc/mxmldocx.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "tests/bvtconf/bvtconf_fixture.h"

namespace bvtconf_test {
namespace {

using namespace bvtconf;

// Takes one byte more than the returned length, so that the null ending the list is compared too.
// M1 and M2 give length 6 and the seven bytes M1, null, M2, null, null. Passing the length keeps
// the nulls inside the string.
std::string Listed(const char* buffer, int length) { return std::string(buffer, length + 1); }

class QueriesTest : public ConfigFixture {};

TEST_F(QueriesTest, ListLeavesOutGlobalAndMrxMachines) {
  WriteShared(Xml(Config("GLOBAL", Item("dxf_path", "C:\\Dxf\\")) +
                  Config("M1", Item("mrx", "no")) + Config("M2") + Config("M3", Item("mrx", "yes"))));
  char buffer[64];
  // The filler makes a terminator that was not written show up as an x.
  std::memset(buffer, 'x', sizeof buffer);
  const int length = ListConfigurations(buffer, sizeof buffer, nullptr, nullptr);
  EXPECT_EQ(length, 6);
  EXPECT_EQ(Listed(buffer, length), std::string("M1\0M2\0\0", 7));
}

// Only an absent `mrx` or one that is exactly "no" offers a configuration as a machine: the
// configuration list and the machines a production line may name follow the same rule.
TEST_F(QueriesTest, OnlyMrxExactlyNoIsOffered) {
  const struct {
    const char* what;
    std::string item;
    bool offered;
  } cases[] = {
      {"absent", "", true},          {"no", Item("mrx", "no"), true},
      {"yes", Item("mrx", "yes"), false}, {"capital No", Item("mrx", "No"), false},
      {"NO", Item("mrx", "NO"), false},   {"empty", Item("mrx", ""), false},
      {"0", Item("mrx", "0"), false},     {"no with a blank", Item("mrx", "no "), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // M0 has no mrx and is there in every row, so a refused M1 must leave a list of one name and
    // not just an empty answer.
    WriteShared(Xml(Config("M0") + Config("M1", c.item)));
    const std::vector<std::string> expected =
        c.offered ? std::vector<std::string>{"M0", "M1"} : std::vector<std::string>{"M0"};
    char buffer[64];
    const int length = ListConfigurations(buffer, sizeof buffer, nullptr, nullptr);
    EXPECT_EQ(Listed(buffer, length), c.offered ? std::string("M0\0M1\0\0", 7) : std::string("M0\0\0", 4));
    // LoadLines is not called: the offered machines do not depend on the lines having been loaded.
    CProductionLineSet lines;
    EXPECT_EQ(lines.OfferedMachines(), expected);
  }
}

TEST_F(QueriesTest, NameListsStopAtTheBufferSizeOnAWholeName) {
  const std::vector<std::string> names = {"AAA", "BB", "C"};
  // A name costs its length plus one, and one byte stays reserved for the end of the list. AAA, BB
  // and C take 4 + 3 + 2 = 9 bytes, so size 10 just holds them. At size 9 C is dropped, since 7 +
  // 2 + 1 is 10. Size 4 cannot hold even AAA, which needs 5, and gives an empty list.
  const struct {
    int size;
    int length;
    std::string bytes;
  } cases[] = {
      {64, 9, std::string("AAA\0BB\0C\0\0", 10)},
      {10, 9, std::string("AAA\0BB\0C\0\0", 10)},
      {9, 7, std::string("AAA\0BB\0\0", 8)},
      {5, 4, std::string("AAA\0\0", 5)},
      {4, 0, std::string("\0", 1)},
      {1, 0, std::string("\0", 1)},
  };
  for (const auto& c : cases) {
    // The buffer is larger than the largest size in the table, 64, so the byte just past the
    // stated size can be checked for overruns.
    char buffer[80];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(WriteNameList(names, buffer, c.size), c.length) << c.size;
    EXPECT_EQ(std::string(buffer, c.bytes.size()), c.bytes) << c.size;
    EXPECT_EQ(buffer[c.size], 'x') << "wrote past " << c.size;
  }
  EXPECT_EQ(WriteNameList(names, nullptr, 10), 0);
  // With size 0 there is no room even for the terminator, so the byte must stay as it was.
  char one = 'x';
  EXPECT_EQ(WriteNameList(names, &one, 0), 0);
  EXPECT_EQ(one, 'x');
}

TEST_F(QueriesTest, LegacyIniSectionsListTheirFirstWord) {
  // Only the first word of a section name counts, so [M1 OLD] is listed as M1. GLOBAL is left out
  // here just as it is for the XML file.
  WriteIni("[GLOBAL]\r\nLABEL1=ID_DXF\r\n[M1 OLD]\r\nLABEL1=ID_WORK\r\nPATH1=C:\\W\\\r\n");
  char buffer[64];
  const int length = ListConfigurations(buffer, sizeof buffer, "trace", nullptr);
  EXPECT_EQ(Listed(buffer, length), std::string("M1\0\0", 4));
  // A nameless section lists nothing, not an empty name that would end the list.
  WriteIni("[]\r\nLABEL1=X\r\n[ M0]\r\n[M1 OLD]\r\nLABEL1=ID_WORK\r\n[M2]\r\n");
  const int second = ListConfigurations(buffer, sizeof buffer, "trace", nullptr);
  EXPECT_EQ(Listed(buffer, second), std::string("M0\0M1\0M2\0\0", 10));
}

TEST_F(QueriesTest, CuttingModuleReadsAsTrueUnlessNo) {
  // The stored words are translated to TRUE and FALSE for the caller, and the comparison is exact:
  // No with a capital still reads as TRUE.
  const struct {
    const char* value;
    const char* expected;
  } cases[] = {{"no", "FALSE"}, {"yes", "TRUE"}, {"", "TRUE"}, {"No", "TRUE"}, {"other", "TRUE"}};
  for (const auto& c : cases) {
    WriteShared(Xml(Config("M1", Item("cut_module", c.value))));
    const char* got = ConfigurationPath("M1", "ID_CUTTING", nullptr);
    ASSERT_NE(got, nullptr) << c.value;
    EXPECT_STREQ(got, c.expected) << c.value;
  }
}

TEST_F(QueriesTest, PathsByIdOrKeyAndTheSharedResultBuffer) {
  WriteShared(Xml(Config("M1", Item("work_path", "C:\\W\\") + Item("lda_version", "102")) +
                  Config("m2", Item("work_path", "C:\\X\\"))));
  // Results share one buffer. The next query overwrites it, so a caller who needs a value for
  // longer must copy it first.
  const char* first = ConfigurationPath("M1", "ID_WORK", nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first, "C:\\W\\");
  const char* second = ConfigurationPath("M1", "lda_version", nullptr);
  // Both pointers are equal, and the text behind the first has become the second answer, 102.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "102");
  // The configuration exists but has no such element, which gives null just as an unknown
  // configuration does.
  EXPECT_EQ(ConfigurationPath("M1", "ID_LDT", nullptr), nullptr);
  EXPECT_EQ(ConfigurationPath("M2", "ID_WORK", nullptr), nullptr) << "names compare with case";
  EXPECT_EQ(ConfigurationPath(nullptr, "ID_WORK", nullptr), nullptr);
  EXPECT_STREQ(ConfigValue("M1", "work_path", nullptr), "C:\\W\\");
  EXPECT_EQ(ConfigValue("M1", "ID_WORK", nullptr), nullptr) << "no key table for GetConfigVal";
  // The reverse lookup: it returns the name of the configuration that holds this value under the
  // key.
  EXPECT_STREQ(ConfigNameOf("work_path", "C:\\X\\", nullptr), "m2");
  EXPECT_EQ(ConfigNameOf("work_path", "C:\\Y\\", nullptr), nullptr);
}

TEST_F(QueriesTest, SetThenGetAndUnknownTargetsLeaveTheFile) {
  WriteShared(Xml(Config("M1", Item("work_path", "C:\\W\\"))));
  // The setter stores the text as given. No separator is added to D:\New, although work_path is a
  // folder key for StoredValue.
  EXPECT_EQ(SetConfigurationPathValue("M1", "ID_WORK", "D:\\New", nullptr), 1);
  EXPECT_STREQ(ConfigurationPath("M1", "ID_WORK", nullptr), "D:\\New");
  // Taken after the successful set, so that the two refused ones can be compared with it byte for
  // byte.
  const std::string written = ReadFile(SharedFile());
  // A known configuration that lacks the element is refused as well: the setter changes existing
  // elements and does not add new ones.
  EXPECT_EQ(SetConfigurationPathValue("M1", "ID_LDT", "x", nullptr), 0);
  EXPECT_EQ(SetConfigValue("M9", "work_path", "x", nullptr), 0);
  EXPECT_EQ(ReadFile(SharedFile()), written);
  EXPECT_EQ(SetConfigValue("M1", "work_path", "E:\\", nullptr), 1);
  EXPECT_STREQ(ConfigValue("M1", "work_path", nullptr), "E:\\");
}

// The parsed file is kept between queries: an edit that keeps its size, made at once (its time
// may not move), shows at the next query all the same.
TEST_F(QueriesTest, AnEditShowsAtTheNextQuery) {
  for (const char* value : {"C:\\W1\\", "C:\\W2\\", "C:\\W3\\"}) {
    WriteShared(Xml(Config("M1", Item("work_path", value))));
    EXPECT_STREQ(ConfigurationPath("M1", "ID_WORK", nullptr), value);
    EXPECT_STREQ(ConfigValue("M1", "work_path", nullptr), value);
  }
  // Once the file is gone, the parsed copy kept from the last query must not answer any more.
  std::filesystem::remove(SharedFile());
  EXPECT_EQ(ConfigValue("M1", "work_path", nullptr), nullptr);
}

TEST_F(QueriesTest, LegacyLabelsUpToThirtyOne) {
  std::string ini = "[M1]\r\n";
  // Thirty filler labels push ID_WORK to number 31, the last one that is looked at. ID_LDT at 32
  // is present in the file but is not found.
  for (int n = 1; n <= 30; ++n) ini += "LABEL" + std::to_string(n) + "=X" + std::to_string(n) + "\r\n";
  ini += "LABEL31=ID_WORK\r\nPATH31=C:\\W31\\\r\nLABEL32=ID_LDT\r\nPATH32=C:\\L\\\r\n";
  WriteIni(ini);
  EXPECT_STREQ(ConfigurationPath("M1", "ID_WORK", nullptr), "C:\\W31\\");
  EXPECT_EQ(ConfigurationPath("M1", "ID_LDT", nullptr), nullptr);
  // Setting works on the legacy INI too and reaches a label at the upper limit.
  EXPECT_EQ(SetConfigurationPathValue("M1", "ID_WORK", "D:\\", nullptr), 1);
  EXPECT_STREQ(ConfigurationPath("M1", "ID_WORK", nullptr), "D:\\");
}

TEST_F(QueriesTest, LinesAndTheirMachines) {
  WriteShared(Sample());
  char buffer[64];
  int length = ListLines(buffer, sizeof buffer, nullptr);
  EXPECT_EQ(Listed(buffer, length), std::string("Line_1\0\0", 8));
  length = ListLineMachines(buffer, sizeof buffer, "Line_1", nullptr);
  // Two names of ten letters with their nulls make 22 bytes, and the null ending the list makes
  // 23.
  EXPECT_EQ(Listed(buffer, length), std::string("SAMPLE_ALU\0SAMPLE_PVC\0\0", 23));
  // With a readable file, an unknown line gives an empty list: the terminator is written, unlike
  // the case of no file at all.
  EXPECT_EQ(ListLineMachines(buffer, sizeof buffer, "none", nullptr), 0);
  EXPECT_EQ(buffer[0], '\0');
}

// Without a configuration file the line lists return 0 and leave the caller's buffer as it was.
TEST_F(QueriesTest, LineListsWithoutAFileLeaveTheBufferUntouched) {
  // The test means something only without a file, so it stops here if the fixture has made one.
  ASSERT_FALSE(FileExists(SharedFile().string()));
  char buffer[16];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(ListLines(buffer, sizeof buffer, nullptr), 0);
  EXPECT_EQ(ListLineMachines(buffer, sizeof buffer, "L", nullptr), 0);
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'x'));
}

TEST_F(QueriesTest, UnreadableFilesAnswerNotFoundQuietlyAndStayUntouched) {
  const std::string valid = Xml(Config("M1", Item("work_path", "C:\\W\\")));
  // The first two are broken XML. The other two are well formed but refused for their encoding:
  // one declares UTF-8, and the other holds byte 0x81, which has no character in windows-1252.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"malformed", "<brevanta_configurator><configuration><name>M1</name>"},
      {"truncated", valid.substr(0, valid.size() / 2)},
      {"utf-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><configuration><name>M1"
                         "</name><work_path>C:\\W\\</work_path></configuration></r>"},
      {"undefined byte", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r><configuration>"
                         "<name>M1</name><work_path>C:\\\x81\\</work_path></configuration></r>"},
  };
  for (const auto& c : cases) {
    WriteShared(c.bytes);
    char buffer[16];
    EXPECT_EQ(ListConfigurations(buffer, sizeof buffer, nullptr, nullptr), 0) << c.what;
    EXPECT_EQ(buffer[0], '\0') << c.what;
    // The line lists are empty lists too, not the caller's old bytes.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(ListLines(buffer, sizeof buffer, nullptr), 0) << c.what;
    EXPECT_EQ(buffer[0], '\0') << c.what;
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(ListLineMachines(buffer, sizeof buffer, "L", nullptr), 0) << c.what;
    EXPECT_EQ(buffer[0], '\0') << c.what;
    EXPECT_EQ(ConfigurationPath("M1", "ID_WORK", nullptr), nullptr) << c.what;
    // A setter must refuse here, because writing out a document that could not be read would
    // destroy what the user could still repair by hand.
    EXPECT_EQ(SetConfigurationPathValue("M1", "ID_WORK", "x", nullptr), 0) << c.what;
    EXPECT_EQ(ReadFile(SharedFile()), c.bytes) << c.what;
    // The loader underneath does report the reason, with the file's name in it. The queries drop
    // that text and answer only with not found.
    xmldoc::MXmlDocX doc;
    std::string error;
    EXPECT_EQ(LoadConfigFile(doc, SharedFile().string(), &error), FileState::Unreadable) << c.what;
    EXPECT_NE(error.find("BVTConf.xml"), std::string::npos) << error;
  }
  EXPECT_TRUE(ui_->Boxes().empty()) << "a query never shows a message";
}

TEST_F(QueriesTest, AnExplicitFolderIsUsedAsGiven) {
  const auto other = root_.path() / "elsewhere";
  // This file's name is in lower case, and the default folder gets a configuration of another
  // name, so the answer shows which folder was read.
  WriteFile(other / "bvtconf.xml", Xml(Config("X1", Item("work_path", "C:\\X\\"))));
  WriteShared(Xml(Config("S1")));
  char buffer[32];
  int length = ListConfigurations(buffer, sizeof buffer, nullptr, other.c_str());
  EXPECT_EQ(Listed(buffer, length), std::string("X1\0\0", 4)) << "file name matched without case";
  length = ListConfigurations(buffer, sizeof buffer, nullptr, "");
  EXPECT_EQ(Listed(buffer, length), std::string("S1\0\0", 4));
}

TEST_F(QueriesTest, ConfigurationFolderFollowsTheWindowsFolderFile) {
  // With no file in the Windows folder the shared folder is chosen. A BVTConf.xml in the Windows
  // folder takes precedence over it.
  EXPECT_EQ(FindConfigPath(), SharedText());
  EXPECT_TRUE(std::filesystem::is_directory(Shared())) << "created on first use";
  WriteFile(Windows() / "BVTConf.xml", Xml(Config("W")));
  EXPECT_EQ(FindConfigPath(), Windows().string() + "/");
  // The folder found is kept while the folders it was found through do not change.
  namespace fs = std::filesystem;
  const fs::path lower = root_.path() / "C/windows";
  // The steps build on each other: each starts from the folders the one before left, so their
  // order cannot be changed. The third works in the folder that the second renamed, and the fourth
  // removes the file that the third wrote.
  struct Step {
    const char* what;
    std::function<void()> change;
    std::string expected;
  } steps[] = {
      {"file removed", [&] { fs::remove(Windows() / "BVTConf.xml"); }, SharedText()},
      {"folder of another case", [&] { fs::rename(Windows(), lower); }, SharedText()},
      {"file of another case in it", [&] { WriteFile(lower / "bvtconf.xml", Xml(Config("L"))); }, lower.string() + "/"},
      {"shared folder gone", [&] { fs::remove(lower / "bvtconf.xml"); fs::remove_all(Shared()); }, SharedText()},
  };
  // Folders still for a while, each time at another time: the search's answer is kept, and
  // the change must be seen through it.
  int age = 3600;
  // Sets all these folders to one time an hour or more back, and each call goes a second further,
  // 3600, then 3601. Folders that do not exist at this step are skipped.
  auto settle = [&] {
    const auto then = fs::file_time_type::clock::now() - std::chrono::seconds(age++);
    for (const fs::path& p : {root_.path() / "C", Windows(), lower, Shared(), Shared().parent_path(),
                              Shared().parent_path().parent_path()})
      if (fs::is_directory(p)) fs::last_write_time(p, then);
  };
  std::string before = FindConfigPath();
  for (const Step& s : steps) {
    settle();
    // Asked twice on purpose: the first call may have to search, since the folder times have just
    // moved, and the second can use the kept answer. Both must agree before the change is made.
    EXPECT_EQ(FindConfigPath(), before) << s.what << ", before";
    EXPECT_EQ(FindConfigPath(), before) << s.what << ", kept";
    s.change();
    EXPECT_EQ(FindConfigPath(), s.expected) << s.what;
    before = s.expected;
  }
  EXPECT_TRUE(fs::is_directory(Shared())) << "made again";
}

TEST_F(QueriesTest, DataDrivePcsKeepTheConfigurationAndLegacyFilesOnDriveD) {
  // The folder on D exists for all rows, so the rows that expect the shared folder show that its
  // presence alone does not select drive D.
  std::filesystem::create_directories(root_.path() / "D/WINDOWS");
  const std::string driveD = (root_.path() / "D/WINDOWS").string() + "/";
  auto& reg = platform::Registry::Get(platform::RegistryRoot::LocalMachine);
  struct Case {
    const char* what;
    const char* hddtype;  // null: no value
    uint32_t embedded;
    bool cncOnC;
    bool onD;
  };
  // Drive D is used for an SSD, a CompactFlash card, or an embedded system that names no storage
  // type. A named hard disk outweighs the embedded flag, and the control's program on C: outweighs
  // the SSD.
  const Case cases[] = {
      {"plain PC", nullptr, 0, false, false},
      {"SSD", "SSD", 0, false, true},
      {"CompactFlash", "cf", 0, false, true},
      {"hard disk", "hd", 1, false, false},
      {"embedded system without a storage type", nullptr, 1, false, true},
      {"CNC control installed on C:", "ssd", 0, true, false},
  };
  const auto cnc = platform::ToHostPath("C:\\CNC\\kq8r.exe");
  for (const Case& c : cases) {
    // Registry values and the control's file last from one row to the next, so each row must also
    // remove what it does not want.
    if (c.hddtype) reg.SetString("SOFTWARE\\OKAN", "hddtype", c.hddtype);
    else reg.DeleteValue("SOFTWARE\\OKAN", "hddtype");
    reg.SetDword("SOFTWARE\\OKAN", "embedded", c.embedded);
    std::error_code ec;
    if (c.cncOnC) WriteFile(cnc, "");
    else std::filesystem::remove(cnc, ec);
    EXPECT_EQ(FindConfigPath(), c.onD ? driveD : SharedText()) << c.what;
    // Both lookups move to drive D together but fall back to different places: the configuration
    // to the shared folder, the INI to the Windows folder.
    EXPECT_EQ(LegacyIniFolder(), c.onD ? driveD : Windows().string() + "/") << c.what;
  }
}

}  // namespace
}  // namespace bvtconf_test
