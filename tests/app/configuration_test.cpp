// The machine configuration client of the program: the folder update over the sample
// configurator file (and small files of the test's own), the configuration command and the
// rules-database tool's INI.
#include <gmock/gmock.h>

#include <QAction>

#include "app/configuration_steps.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "libs/bvtconf/configurator_client.h"
#include "platform/ini.h"
#include "tests/app/app_fixture.h"
#include "ui/main_frame.h"

namespace app_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ConfigurationTest : public AppFixture {
 protected:
  // The runtime data of the installed program with its settings, messages and configurator
  // (`xmlFolder`: a configurator file of the test's own).
  CTornixRuntimeData& Data(const std::string& machine, const std::string& xmlFolder = {}) {
    data_ = std::make_unique<CTornixRuntimeData>(ProgramFolder(), ProgramFolder() + "Tornix.INI");
    cpdata = data_.get();
    data_->LoadIniSettings();
    data_->MachineName = machine;
    if (!xmlFolder.empty()) data_->ConfigurationXmlFolder = xmlFolder;
    EXPECT_TRUE(data_->LoadMessageFile());
    EXPECT_TRUE(LoadConfiguratorClient(*data_));
    return *data_;
  }
  // A configurator file in a folder of its own; returns the folder.
  std::string OwnXml(const std::string& configurations) {
    const fs::path folder = root_ / "xml";
    WriteFile(folder / "BVTConf.xml",
              "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"no\" ?>\n<brevanta_configurator>\n" +
                  configurations + "</brevanta_configurator>\n");
    return folder.string();
  }
  static std::string Conf(const std::string& name, const std::string& body = {}) {
    return "<configuration><name>" + name + "</name>" + body + "</configuration>\n";
  }
  std::string IniMachine() const {
    return platform::IniReadString((prog_ / "Tornix.INI").string(), "GENERAL", "MACHINE_NAME", "");
  }
  void TearDown() override {
    cpdata = nullptr;
    data_.reset();
    AppFixture::TearDown();
  }
  std::unique_ptr<CTornixRuntimeData> data_;
};

TEST_F(ConfigurationTest, NameMatchesWithoutRegardToCaseAndTakesTheListedSpelling) {
  struct Case {
    const char* asked;
    const char* current;
    bool written;  // a name that matches none: the first listed, written to the program INI
  };
  WriteFile(root_ / "root/C/Tornix/CamPvc/tools.txt", "");
  for (const Case& c : {Case{"sample_alu", "SAMPLE_ALU", false}, Case{"Sample_Pvc", "SAMPLE_PVC", false},
                        Case{"NO_SUCH_MACHINE", "SAMPLE_ALU", true}, Case{"", "SAMPLE_ALU", true}}) {
    SCOPED_TRACE(c.asked);
    platform::IniWriteString((prog_ / "Tornix.INI").string(), "GENERAL", "MACHINE_NAME", "OLD");
    CTornixRuntimeData& d = Data(c.asked);
    EXPECT_EQ(bvtconf::AggiornaPercorsiEx(d), 1);
    EXPECT_EQ(d.MachineName, c.current);
    EXPECT_EQ(IniMachine(), c.written ? c.current : "OLD");
  }
}

TEST_F(ConfigurationTest, EveryFolderAndValueOfTheConfiguration) {
  CTornixRuntimeData& d = Data("sample_alu");
  ASSERT_EQ(bvtconf::AggiornaPercorsiEx(d), 1);
  const WorkFoldersData& f = d.WorkFolders;
  EXPECT_EQ(f.WorkFolder, "C:\\Tornix\\Cam\\");
  EXPECT_EQ(f.LdtFolder, "C:\\Tornix\\Ldt\\");
  EXPECT_EQ(f.LdaFolder, "C:\\Tornix\\Lda\\");
  EXPECT_EQ(f.SpecialFolder, "C:\\Tornix\\Special\\");
  EXPECT_EQ(f.MachineFolder, "C:\\Tornix\\");
  EXPECT_EQ(f.DxfFolder, "C:\\Tornix\\Dxf\\");
  EXPECT_EQ(f.EdtFolder, "C:\\Tornix\\Edt\\");
  EXPECT_EQ(f.KpxFolder, "C:\\Tornix\\Kpx\\");
  EXPECT_EQ(f.ClampFolder, "C:\\Tornix\\Clamps\\");
  EXPECT_EQ(f.BlockFolder, "C:\\Tornix\\Blocks\\");
  EXPECT_EQ(d.MachineDescription.LdaVersion, 102);
  EXPECT_EQ(d.IdCutting, 1);
  EXPECT_EQ(d.MachineRecognitionIniPath, ProgramFolder() + "Recognition_SAMPLE_ALU.ini");
  // The machine description loaded afterwards keeps the configuration's program version.
  d.LoadMachineIni(1);
  EXPECT_EQ(d.MachineDescription.LdaVersion, 102);
}

TEST_F(ConfigurationTest, GlobalDxfFirstAndTheDefaultsOfMissingEntries) {
  // SAMPLE_PVC has a DXF folder of its own: the GLOBAL one still wins.
  WriteFile(root_ / "root/C/Tornix/CamPvc/tools.txt", "");
  platform::IniWriteString((prog_ / "Tornix.INI").string(), "CAM", "KPX_DIR", "C:\\Lots\\");
  platform::IniWriteString((prog_ / "Tornix.INI").string(), "GENERAL", "RECOGNITION_INI", "C:\\Rec\\own.ini");
  CTornixRuntimeData& d = Data("SAMPLE_PVC");
  ASSERT_EQ(bvtconf::AggiornaPercorsiEx(d), 1);
  EXPECT_EQ(d.WorkFolders.DxfFolder, "C:\\Tornix\\Dxf\\");
  EXPECT_EQ(d.WorkFolders.KpxFolder, "C:\\Lots\\");
  EXPECT_EQ(d.WorkFolders.ClampFolder, "");
  EXPECT_EQ(d.MachineDescription.LdaVersion, 101);
  EXPECT_EQ(d.IdCutting, 0);
  EXPECT_EQ(d.MachineRecognitionIniPath, "C:\\Rec\\own.ini");

  // No machine folder: the work folder; no GLOBAL DXF: the machine's own; no version: 100; the
  // lot program's folder of lots before the program INI's.
  WriteFile(root_ / "root/C/W/tools.txt", "");
  WriteFile(root_ / "root/C/TAK/TAK.INI", "[Directories]\nLOTTI=C:\\TAK\\Lots\\\n");
  CTornixRuntimeData& e =
      Data("plain", OwnXml(Conf("GLOBAL") + Conf("PLAIN", "<work_path>C:\\W</work_path><dxf_path>C:\\D\\</dxf_path>")));
  e.UseLocalAppdataTmpFolder = 0;  // the work folder's temporary folder
  ASSERT_EQ(bvtconf::AggiornaPercorsiEx(e), 1);
  EXPECT_EQ(e.MachineName, "PLAIN");
  EXPECT_EQ(e.WorkFolders.WorkFolder, "C:\\W\\");
  EXPECT_EQ(e.WorkFolders.MachineFolder, "C:\\W\\");
  EXPECT_EQ(e.WorkFolders.DxfFolder, "C:\\D\\");
  EXPECT_EQ(e.WorkFolders.KpxFolder, "C:\\TAK\\Lots\\");
  EXPECT_EQ(e.WorkFolders.TmpFolder, "C:\\W\\~TMP\\");
  EXPECT_EQ(e.MachineDescription.LdaVersion, 100);
}

TEST_F(ConfigurationTest, FailuresTellTheUser) {
  // A machine with an id (machine.ini missing: id 1) and no tool table.
  CTornixRuntimeData& d = Data("SAMPLE_PVC");
  EXPECT_EQ(bvtconf::AggiornaPercorsiEx(d), 0);
  ASSERT_EQ(ui_->Boxes().size(), 1u);
  EXPECT_EQ(ui_->Boxes()[0].text, "The tool table tools.txt of the configuration is missing.");

  // No configuration at all.
  CTornixRuntimeData& e = Data("LOST", OwnXml(Conf("GLOBAL")));
  EXPECT_EQ(bvtconf::AggiornaPercorsiEx(e), 0);
  ASSERT_EQ(ui_->Boxes().size(), 2u);
  EXPECT_EQ(ui_->Boxes()[1].text, "No machine configuration is available: LOST");
  EXPECT_EQ(ui_->Boxes()[1].caption, "Tornix");
}

TEST_F(ConfigurationTest, ListKeepsWholeNamesAndAtMost24) {
  std::string many;
  for (int i = 1; i <= 25; ++i) many += Conf("M" + std::to_string(i));
  CTornixRuntimeData& d = Data("M25", OwnXml(Conf("Line 2") + many));
  std::string line;
  const std::vector<std::string> names = d.Configurator->ListConfigurations(&line);
  ASSERT_EQ(names.size(), 24u);
  EXPECT_EQ(names[0], "Line 2");
  EXPECT_EQ(names[23], "M23");
  EXPECT_THAT(line, HasSubstr("Line 2_M1_M2_"));
  // The 25th configuration is not among those the update looks at: the first listed is taken
  // (which has no work folder, so no tool table either).
  EXPECT_EQ(bvtconf::AggiornaPercorsiEx(d), 0);
  EXPECT_EQ(d.MachineName, "Line 2");
}

TEST_F(ConfigurationTest, CommandSwitchesTheConfigurationOnlyWhenChosen) {
  WriteFile(root_ / "root/C/Tornix/CamPvc/tools.txt", "");
  CTornixRuntimeData& d = Data("SAMPLE_ALU");
  ASSERT_EQ(bvtconf::AggiornaPercorsiEx(d), 1);
  d.LastSerie = "S1";
  d.NewDocumentOrdered = d.NewDocumentDefineProfile = 1;
  const std::string ini = (prog_ / "Tornix.INI").string();
  std::vector<std::string> offered;
  auto chooseSecond = [&](const std::vector<std::string>& names) -> std::optional<int> {
    offered = names;
    return 1;
  };
  // Not while the splash window is up.
  EXPECT_FALSE(SelectMachineConfiguration(d, ini, true, chooseSecond));
  EXPECT_TRUE(offered.empty());
  EXPECT_EQ(d.NewDocumentOrdered, 0);
  // Cancelled: nothing changes.
  EXPECT_FALSE(SelectMachineConfiguration(d, ini, false, [](const auto&) { return std::optional<int>(); }));
  EXPECT_EQ(d.MachineName, "SAMPLE_ALU");
  EXPECT_TRUE(SelectMachineConfiguration(d, ini, false, chooseSecond));
  EXPECT_THAT(offered, ElementsAre("SAMPLE_ALU", "SAMPLE_PVC"));
  EXPECT_EQ(d.MachineName, "SAMPLE_PVC");
  EXPECT_EQ(IniMachine(), "SAMPLE_PVC");
  EXPECT_EQ(d.WorkFolders.WorkFolder, "C:\\Tornix\\CamPvc\\");
  EXPECT_EQ(d.LastSerie, "");
  EXPECT_EQ(d.MachineDescription.LdaVersion, 101);

  // Without the configurator library.
  d.Configurator.reset();
  EXPECT_FALSE(SelectMachineConfiguration(d, ini, false, chooseSecond));
  ASSERT_EQ(ui_->Boxes().size(), 1u);
  EXPECT_EQ(ui_->Boxes()[0].text, "The configurator library is missing.");
}

TEST_F(ConfigurationTest, AnUnusableConfigurationIsKeptOnlyWhenTheUserConfirms) {
  // SAMPLE_PVC has no tool table: the next start could not set its folders.
  CTornixRuntimeData& d = Data("SAMPLE_ALU");
  ASSERT_EQ(bvtconf::AggiornaPercorsiEx(d), 1);
  const std::string ini = (prog_ / "Tornix.INI").string();
  const std::string aluWork = d.WorkFolders.WorkFolder;
  auto choosePvc = [](const std::vector<std::string>&) -> std::optional<int> { return 1; };
  struct Case {
    int answer;
    bool kept;
  };
  for (const Case c : {Case{platform::IDNO, false}, Case{platform::IDYES, true}}) {
    SCOPED_TRACE(c.answer);
    const size_t before = ui_->Boxes().size();
    ui_->QueueAnswer(platform::IDOK);  // why the folders cannot be set
    ui_->QueueAnswer(c.answer);
    EXPECT_EQ(SelectMachineConfiguration(d, ini, false, choosePvc), c.kept);
    const auto boxes = ui_->Boxes();
    ASSERT_EQ(boxes.size(), before + 2);
    EXPECT_THAT(boxes.back().text, HasSubstr("SAMPLE_PVC"));
    EXPECT_THAT(boxes.back().text, HasSubstr("repair program"));
    EXPECT_EQ(boxes.back().style, platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2);
    EXPECT_EQ(d.MachineName, c.kept ? "SAMPLE_PVC" : "SAMPLE_ALU");
    EXPECT_EQ(IniMachine(), c.kept ? "SAMPLE_PVC" : "SAMPLE_ALU");
    if (!c.kept) EXPECT_EQ(d.WorkFolders.WorkFolder, aluWork);
  }
}

TEST_F(ConfigurationTest, ASetupSwitchesOnlyToAListedUsableConfiguration) {
  CTornixRuntimeData& d = Data("SAMPLE_ALU");
  ASSERT_EQ(bvtconf::AggiornaPercorsiEx(d), 1);
  const std::string aluWork = d.WorkFolders.WorkFolder, written = IniMachine();
  // Not listed: refused before anything changes (the folder update would take the first listed).
  EXPECT_FALSE(SwitchSetupConfiguration(d, "NO_SUCH_MACHINE", 7));
  // Listed but without its tool table: refused, the configuration in use set again.
  ui_->QueueAnswer(platform::IDOK);
  EXPECT_FALSE(SwitchSetupConfiguration(d, "SAMPLE_PVC", 7));
  EXPECT_EQ(d.WorkFolders.WorkFolder, aluWork);
  EXPECT_EQ(d.MachineName, "SAMPLE_ALU");
  WriteFile(root_ / "root/C/Tornix/CamPvc/tools.txt", "");
  ASSERT_TRUE(SwitchSetupConfiguration(d, "sample_pvc", 7));
  EXPECT_EQ(d.MachineName, "SAMPLE_PVC");
  EXPECT_EQ(d.WorkFolders.WorkFolder, "C:\\Tornix\\CamPvc\\");
  EXPECT_EQ(d.MachineDescription.IdMachine, 7);  // the setup's machine type
  EXPECT_EQ(IniMachine(), written);  // the program's own choice stays in its INI
}

TEST_F(ConfigurationTest, FileMenuRunsTheCommandInTheProgram) {
  WriteFile(root_ / "root/C/Tornix/CamPvc/tools.txt", "");
  chooser_ = [](const std::vector<std::string>& names) -> std::optional<int> { return names.size() - 1; };
  auto app = Make();
  ASSERT_TRUE(app->InitInstance({(prog_ / "Ldt" / "SASH.ldt").string()}));
  auto* action = app->MainFrame()->findChild<QAction*>("machineConfiguration");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text().toStdString(), "Machine configuration...");
  action->trigger();
  EXPECT_EQ(cpdata->MachineName, "SAMPLE_PVC");
  EXPECT_EQ(cpdata->WorkFolders.LdtFolder, "C:\\Tornix\\LdtPvc\\");
  app->ExitInstance();
  EXPECT_EQ(IniMachine(), "SAMPLE_PVC");
  EXPECT_THAT(Log(), HasSubstr("Machine configuration: SAMPLE_PVC"));
}

TEST_F(ConfigurationTest, RulesDatabaseToolIniListsTheConfigurations) {
  CTornixRuntimeData& d = Data("SAMPLE_ALU");
  ASSERT_EQ(bvtconf::AggiornaPercorsiEx(d), 1);
  const std::string ini = (prog_ / "TornixDB.ini").string();
  WriteFile(ini, "[MACHINE]\nMachineName3=OLD\n[OTHER]\nKEEP=1\n");
  bvtconf::WriteTornixDBIni(d);
  EXPECT_EQ(platform::IniReadString(ini, "CAM", "DXF_DIR", ""), "C:\\Tornix\\Dxf");
  EXPECT_EQ(platform::IniReadString(ini, "MACHINE", "MachineName1", ""), "SAMPLE_ALU");
  EXPECT_EQ(platform::IniReadString(ini, "MACHINE", "LDTFullDirName1", ""), "C:\\Tornix\\Ldt\\");
  EXPECT_EQ(platform::IniReadString(ini, "MACHINE", "MachineName2", ""), "SAMPLE_PVC");
  EXPECT_EQ(platform::IniReadString(ini, "MACHINE", "LDTFullDirName2", ""), "C:\\Tornix\\LdtPvc\\");
  EXPECT_EQ(platform::IniReadString(ini, "MACHINE", "MachineName3", ""), "");
  EXPECT_EQ(platform::IniReadString(ini, "OTHER", "KEEP", ""), "1");
}

}  // namespace
}  // namespace app_test
