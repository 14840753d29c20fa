#include <chrono>
#include <thread>

#include "tests/valnith/valnith_fixture.h"

namespace valnith_test {
namespace {

using valnith::ListRow;
using valnith::MachineTable;
using valnith::Verdict;

TEST(ValnithMachineTable, HasSixGroupsOfCandidateFolders) {
  std::vector<size_t> sizes;
  for (const auto& group : valnith::DefaultMachineTable()) sizes.push_back(group.size());
  EXPECT_EQ(sizes, (std::vector<size_t>{6, 8, 2, 2, 24, 4}));
}

class MachineSoftwareTest : public ValnithFixture {};

TEST_F(MachineSoftwareTest, EachGroupStopsAtItsFirstFolderWithAToolTable) {
  const MachineTable table = {{{"A", "C:\\A\\CAM\\"}, {"A", "D:\\A\\CAM\\"}}, {{"B", "C:\\B\\CAM\\"}}};
  struct Case {
    const char* name;
    std::vector<std::string> folders, toolTables;
    bool passed;
    std::vector<ListRow> rows;
  };
  const std::vector<Case> cases = {
      {"missing folders", {}, {}, false, {}},
      {"folder without tools.txt", {"C:\\A\\CAM"}, {}, false, {{"A", "Missing tools"}}},
      {"next row of the group", {"C:\\A\\CAM", "D:\\A\\CAM"}, {"D:\\A\\CAM\\tools.txt"}, true,
       {{"A", "OK"}, {"A", "Missing tools"}}},
      {"first row passes", {"C:\\A\\CAM", "D:\\A\\CAM"}, {"C:\\A\\CAM\\tools.txt", "D:\\A\\CAM\\tools.txt"}, true,
       {{"A", "OK"}}},
      {"another group", {"C:\\A\\CAM", "C:\\B\\CAM"}, {"C:\\B\\CAM\\tools.txt"}, true,
       {{"B", "OK"}, {"A", "Missing tools"}}},
  };
  for (const Case& c : cases) {
    std::error_code ec;
    fs::remove_all(root_ / "tornix", ec);
    for (const auto& f : c.folders) Folder(f);
    for (const auto& t : c.toolTables) Write(t);
    auto checks = Make("FakeBVTConf2.dll", table);
    EXPECT_EQ(checks->CheckMachineSoftware(), c.passed) << c.name;
    EXPECT_EQ(checks->MachineVerdict(), c.passed ? Verdict::Passed : Verdict::Failed) << c.name;
    EXPECT_EQ(checks->MachineRows(), c.rows) << c.name;
  }
}

class ConfiguratorFileTest : public ValnithFixture {};

TEST_F(ConfiguratorFileTest, ReportsTheFirstFileFoundOrHowToMakeOne) {
  auto checks = Make();
  EXPECT_FALSE(checks->CheckConfiguratorFile());
  EXPECT_EQ(checks->ConfiguratorFileLines(),
            (std::vector<std::string>{"                              NO CONFIGURATION DEFINITION FOUND! ", "",
                                      "   >>> OPEN CONFIGURATOR AND CREATE A NEW CONFIGURATION! <<<"}));
  EXPECT_EQ(checks->FileVerdict(), Verdict::Failed);

  const fs::path legacy = Write((platform::WindowsFolder() / "BREVANTA.INI").string(), Fixture("BREVANTA.INI"));
  EXPECT_TRUE(checks->CheckConfiguratorFile());
  EXPECT_EQ(checks->ConfiguratorFileLines(), std::vector<std::string>{legacy.string() + "  |  FOUND"});

  const fs::path windows = Write((platform::WindowsFolder() / "BVTCONF.XML").string(), Fixture("bvtconf.xml"));
  EXPECT_TRUE(checks->CheckConfiguratorFile());
  EXPECT_EQ(checks->ConfiguratorFileLines(), std::vector<std::string>{windows.string() + "  |  FOUND"});

  const fs::path shared = Write((platform::CommonAppData() / "Brevanta" / "BVTConf" / "bvtconf.xml").string(), "<x/>");
  EXPECT_TRUE(checks->CheckConfiguratorFile());
  EXPECT_EQ(checks->ConfiguratorFileLines(), std::vector<std::string>{shared.string() + "  |  FOUND"});
}

class ConfigurationsTest : public ValnithFixture {};

TEST_F(ConfigurationsTest, ListsFirstWordsChecksEachAndHighlightsTheCurrentOne) {
  StandardConfigurations();
  const std::string ini = MainProgram();
  platform::IniWriteString(ini, "GENERAL", "MACHINE_NAME", "M2");
  SetList(std::string("M1\0M2 old\0Ghost\0\0", 17));
  auto checks = Make();
  EXPECT_EQ(checks->IniPath(), ini);
  checks->CheckConfigurations();
  EXPECT_EQ(checks->ConfigurationRows(),
            (std::vector<ListRow>{{"M1", "OK"}, {"M2", "Tools file not present"}, {"Ghost", "Tools file not present"}}));
  EXPECT_EQ(checks->SelectedRow(), 1);
  // The verdict and Run follow the INI's configuration, not the last row checked.
  EXPECT_EQ(checks->ConfigurationVerdict(), Verdict::Failed);
  EXPECT_FALSE(checks->RunEnabled());
  EXPECT_TRUE(fake_->Function<int (*)()>("FakeConf_LastFolderWasNull")());

  checks->ChooseConfiguration(0);  // usable: written at once
  EXPECT_EQ(platform::IniReadString(ini, "GENERAL", "MACHINE_NAME"), "M1");
  EXPECT_TRUE(checks->RunEnabled());
  checks->ChooseConfiguration(2);  // not usable: nothing written, Run off
  EXPECT_EQ(platform::IniReadString(ini, "GENERAL", "MACHINE_NAME"), "M1");
  EXPECT_FALSE(checks->RunEnabled());
  EXPECT_EQ(checks->ConfigurationVerdict(), Verdict::Failed);
  checks->ChooseConfiguration(7);  // no such row
  EXPECT_FALSE(checks->RunEnabled());
}

TEST_F(ConfigurationsTest, NamesAreComparedWithTheirCaseAndMustBeListed) {
  StandardConfigurations();
  const std::string ini = MainProgram();
  platform::IniWriteString(ini, "GENERAL", "MACHINE_NAME", "m1");
  SetList(std::string("M2\0M1\0\0", 7));
  auto checks = Make();
  checks->CheckConfigurations();
  EXPECT_EQ(checks->SelectedRow(), 0);  // "m1" is not "M1"
  EXPECT_FALSE(checks->RunEnabled());
  EXPECT_FALSE(checks->CheckConfiguration("m1"));
  EXPECT_TRUE(checks->CheckConfiguration("M1"));

  // M1 has a tool table but is not listed (an MRX machine, for instance): the main program
  // would start with the first listed configuration instead.
  platform::IniWriteString(ini, "GENERAL", "MACHINE_NAME", "M1");
  SetList(std::string("M2\0\0", 4));
  checks->CheckConfigurations();
  EXPECT_EQ(checks->SelectedRow(), 0);
  EXPECT_EQ(checks->ConfigurationVerdict(), Verdict::Failed);
  EXPECT_FALSE(checks->RunEnabled());
}

TEST_F(ConfigurationsTest, ConfigurationsAreListedEvenWhenTheRunCheckCannotRun) {
  StandardConfigurations();  // configurator file, but no machine software
  const std::string ini = MainProgram();
  // The main program was locked out by a configuration without tools.
  platform::IniWriteString(ini, "GENERAL", "MACHINE_NAME", "M2");
  SetList(std::string("M1\0M2\0\0", 7));
  auto checks = Make();
  checks->RunChecks();
  EXPECT_EQ(checks->MachineVerdict(), Verdict::Failed);
  // The list is there to choose a usable one from.
  EXPECT_EQ(checks->ConfigurationRows(),
            (std::vector<ListRow>{{"M1", "OK"}, {"M2", "Tools file not present"}}));
  EXPECT_EQ(checks->SelectedRow(), 1);
  EXPECT_EQ(checks->ConfigurationVerdict(), Verdict::Unknown);
  EXPECT_FALSE(checks->RunEnabled());
  checks->ChooseConfiguration(0);
  EXPECT_EQ(platform::IniReadString(ini, "GENERAL", "MACHINE_NAME"), "M1");
  EXPECT_TRUE(checks->RunEnabled());

  Write("C:\\MC01\\CAM\\tools.txt");
  checks->RunChecks();
  EXPECT_EQ(checks->ConfigurationVerdict(), Verdict::Passed);
  EXPECT_TRUE(checks->RunEnabled());
}

TEST_F(ConfigurationsTest, RedirectedIniIsReadAndWritten) {
  StandardConfigurations();
  const std::string own = MainProgram();
  platform::IniWriteString(own, "REDIRECT", "REALINIFILE", "C:\\Shared\\Tornix.ini");
  platform::IniWriteString(own, "GENERAL", "MACHINE_NAME", "OLD");
  Folder("C:\\Shared");
  platform::IniWriteString("C:\\Shared\\Tornix.ini", "GENERAL", "MACHINE_NAME", "M1");
  SetList(std::string("M1\0M2\0\0", 7));
  auto checks = Make();
  EXPECT_EQ(checks->IniPath(), "C:\\Shared\\Tornix.ini");
  checks->CheckConfigurations();
  EXPECT_EQ(checks->SelectedRow(), 0);
  EXPECT_TRUE(checks->RunEnabled());
  Write("C:\\Machines\\M2\\tools.txt");
  checks->ChooseConfiguration(1);
  EXPECT_EQ(platform::IniReadString("C:\\Shared\\Tornix.ini", "GENERAL", "MACHINE_NAME"), "M2");
  EXPECT_EQ(platform::IniReadString(own, "GENERAL", "MACHINE_NAME"), "OLD");
  EXPECT_EQ(platform::IniKeyNames(own, "GENERAL").size(), 1u);
}

TEST_F(ConfigurationsTest, AChoiceThatCannotBeSavedIsReportedAndRunStaysOff) {
  StandardConfigurations();
  const std::string own = MainProgram();
  platform::IniWriteString(own, "REDIRECT", "REALINIFILE", "C:\\Nowhere\\Tornix.ini");
  SetList(std::string("M1\0\0", 4));
  auto checks = Make();
  checks->CheckConfigurations();
  checks->ChooseConfiguration(0);
  EXPECT_EQ(checks->ConfigurationVerdict(), Verdict::Passed);
  EXPECT_FALSE(checks->RunEnabled());
  ASSERT_EQ(ui_->Boxes().size(), 1u);
  EXPECT_NE(ui_->Boxes()[0].text.find("C:\\Nowhere\\Tornix.ini"), std::string::npos);
}

TEST_F(ConfigurationsTest, WithoutAProgramInTheCurrentFolderTheDefaultPlaceIsUsed) {
  auto checks = Make();
  EXPECT_EQ(checks->IniPath(), "C:\\Tornix\\Tornix.ini");
  EXPECT_EQ(checks->ProgramPath(), platform::ToHostPath("C:\\Tornix\\Tornix"));
}

TEST_F(ConfigurationsTest, LegacyIniOnlyListsConfigurationsWithoutWorkFolders) {
  Write((platform::WindowsFolder() / "BREVANTA.INI").string(), Fixture("BREVANTA.INI"));
  Write("C:\\Machines\\M1\\tools.txt");
  Write("C:\\MC01\\CAM\\tools.txt");
  MainProgram();
  SetList(std::string("M1\0\0", 4));  // what the configurator lists from the legacy sections
  auto checks = Make();
  checks->RunChecks();
  EXPECT_EQ(checks->FileVerdict(), Verdict::Passed);
  EXPECT_EQ(checks->ConfigurationRows(), (std::vector<ListRow>{{"M1", "Tools file not present"}}));
  EXPECT_FALSE(checks->RunEnabled());
}

TEST_F(ConfigurationsTest, TheSizedListCallShowsEveryConfiguration) {
  auto ex = platform::DynLib::Load("FakeBVTConf2Ex.dll");
  ASSERT_TRUE(ex);
  std::string names;
  for (int i = 0; i < 700; ++i) names += "Configuration" + std::to_string(i) + '\0';
  names += '\0';
  ex->Function<void (*)(const char*, int)>("FakeConf_SetList")(names.data(), int(names.size()));
  auto checks = Make("FakeBVTConf2Ex.dll");
  checks->CheckConfigurations();
  ASSERT_EQ(checks->ConfigurationRows().size(), 700u);
  EXPECT_EQ(checks->ConfigurationRows().back().first, "Configuration699");
}

class OpenConfiguratorTest : public ValnithFixture {};

TEST_F(OpenConfiguratorTest, MissingLibraryIsReported) {
  auto checks = Make("NoSuchConfigurator.dll");
  EXPECT_FALSE(checks->Configurator().IsLoaded());
  EXPECT_FALSE(checks->OpenConfigurator());
  ASSERT_EQ(ui_->Boxes().size(), 1u);
  EXPECT_EQ(ui_->Boxes()[0].text, "IDS_CONF_DLL_MANCANTE");
  checks->CheckConfigurations();
  EXPECT_TRUE(checks->ConfigurationRows().empty());
}

TEST_F(OpenConfiguratorTest, PassesTheKeysAndReportsAFailingLibrary) {
  auto checks = Make();
  const int before = fake_->Function<int (*)()>("FakeConf_LoadCalls")();
  EXPECT_TRUE(checks->OpenConfigurator());
  EXPECT_EQ(fake_->Function<int (*)()>("FakeConf_LoadCalls")(), before + 1);
  EXPECT_STREQ(fake_->Function<const char* (*)()>("FakeConf_LastKeys")(),
               "ID_DXF,|ID_WORK,ID_LDT,ID_LDA,ID_SPECIAL,ID_MACHINE,");
  EXPECT_TRUE(fake_->Function<int (*)()>("FakeConf_LastFolderWasNull")());
  EXPECT_TRUE(ui_->Boxes().empty());

  fake_->Function<void (*)(int)>("FakeConf_SetThrow")(1);
  EXPECT_TRUE(checks->OpenConfigurator());
  ASSERT_EQ(ui_->Boxes().size(), 2u);
  EXPECT_EQ(ui_->Boxes()[0].text, "BVTConf caricato ma fallisce _GetConfigurationPath()");
  EXPECT_EQ(ui_->Boxes()[1].text, "BVTConf caricato ma fallisce _LoadConfigurator()");
  EXPECT_EQ(ui_->Boxes()[1].caption, "");
}

class RunTornixTest : public ValnithFixture {};

TEST_F(RunTornixTest, StartsTheMainProgramOfTheCurrentFolder) {
  const fs::path marker = root_ / "started";
  Write((program_ / "Tornix").string(), "#!/bin/sh\ntouch '" + marker.string() + "'\n");
  fs::permissions(program_ / "Tornix", fs::perms::owner_all);
  auto checks = Make();
  ASSERT_TRUE(checks->RunTornix());
  for (int i = 0; i < 300 && !fs::exists(marker); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(fs::exists(marker));

  auto elsewhere = std::make_unique<valnith::ValnithChecks>(
      std::make_unique<valnith::CConfiguratore2>("FakeBVTConf2.dll"), root_ / "empty");
  std::string error;
  EXPECT_FALSE(elsewhere->RunTornix(&error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace valnith_test
