// Valnith's checks against the configurator library of the newer generation itself, on the sample
// installation copied into a private machine.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTimer>

#include "platform/registry.h"
#include "platform/text.h"
#include "tests/valnith/valnith_fixture.h"

namespace valnith_test {
namespace {

using valnith::ListRow;
using valnith::Verdict;

class RealConfiguratorTest : public ValnithFixture {
 protected:
  RealConfiguratorTest() { useFake_ = false; }

  // The sample program folder as C:\Tornix\, the sample configurator file in the shared folder
  // (its folders are Windows-form, so they lie in the private data root), and an installed
  // machine software.
  void InstallSample() {
    const fs::path program = platform::ToHostPath("C:\\Tornix");
    fs::create_directories(program);
    fs::copy(fs::path(TORNIX_SAMPLES) / "config", program, fs::copy_options::recursive);
    std::string xml;
    ASSERT_TRUE(platform::ReadFileBytes(fs::path(TORNIX_SAMPLES) / "bvtconf" / "BVTConf.xml", xml));
    Write((platform::CommonAppData() / "Brevanta" / "BVTConf" / "BVTConf.xml").string(), xml);
    Write("C:\\MC01\\CAM\\tools.txt");
  }
  std::unique_ptr<valnith::ValnithChecks> MakeReal() {
    auto checks = Make(BVTCONF2_LIBRARY_NAME ".dll");
    EXPECT_TRUE(checks->Configurator().IsLoaded()) << checks->Configurator().LoadError();
    return checks;
  }
  static std::string MachineName() {
    return platform::IniReadString(platform::ToHostPath("C:\\Tornix\\Tornix.INI").string(), "GENERAL",
                                   "MACHINE_NAME");
  }
};

TEST_F(RealConfiguratorTest, ChecksTheSampleInstallation) {
  InstallSample();
  Write("C:\\Tornix\\Cam\\tools.txt");
  auto checks = MakeReal();
  ASSERT_TRUE(checks->Configurator().IsLoaded());
  valnith::CConfiguratore2& conf = checks->Configurator();
  for (void* entry : {(void*)conf.LoadConfigurator, (void*)conf.GetConfigurationsList,
                      (void*)conf.GetConfigurationPath, (void*)conf.GetConfigVal,
                      (void*)conf.GetConfiguratorVersion, (void*)conf.SetConfigurationPath,
                      (void*)conf.GetConfigurationsListEx})
    EXPECT_NE(entry, nullptr);
  EXPECT_STREQ(conf.GetConfiguratorVersion(), BVTCONF_VERSION_TEXT);

  // No main program in the current folder: the installed one, whose INI names SAMPLE_ALU.
  EXPECT_EQ(checks->IniPath(), "C:\\Tornix\\Tornix.ini");
  EXPECT_EQ(checks->CurrentConfiguration(), "SAMPLE_ALU");
  checks->RunChecks();
  EXPECT_EQ(checks->MachineVerdict(), Verdict::Passed);
  EXPECT_EQ(checks->FileVerdict(), Verdict::Passed);
  EXPECT_EQ(checks->ConfigurationRows(),
            (std::vector<ListRow>{{"SAMPLE_ALU", "OK"}, {"SAMPLE_PVC", "Tools file not present"}}));
  EXPECT_EQ(checks->SelectedRow(), 0);
  EXPECT_EQ(checks->ConfigurationVerdict(), Verdict::Passed);
  EXPECT_TRUE(checks->RunEnabled());

  // A work folder stored as a host path, as the configurator's folder picker gives it.
  const fs::path pvc = root_ / "pvc work";
  Write((pvc / "tools.txt").string());
  ASSERT_EQ(conf.SetConfigurationPath("SAMPLE_PVC", "ID_WORK", pvc.c_str(), nullptr), 1);
  EXPECT_STREQ(conf.GetConfigurationPath("SAMPLE_PVC", "ID_WORK", nullptr), pvc.c_str());
  checks->CheckConfigurations();
  EXPECT_EQ(checks->ConfigurationRows(),
            (std::vector<ListRow>{{"SAMPLE_ALU", "OK"}, {"SAMPLE_PVC", "OK"}}));

  // The choice lands in the installed INI file, whatever the case of its name.
  checks->ChooseConfiguration(1);
  EXPECT_TRUE(checks->RunEnabled());
  EXPECT_EQ(MachineName(), "SAMPLE_PVC");
  std::vector<std::string> inis;
  for (const auto& entry : fs::directory_iterator(platform::ToHostPath("C:\\Tornix")))
    if (platform::EqualsNoCase(entry.path().filename().string(), "Tornix.ini"))
      inis.push_back(entry.path().filename().string());
  EXPECT_EQ(inis, std::vector<std::string>{"Tornix.INI"});
}

TEST_F(RealConfiguratorTest, ListsEveryConfigurationBeyondTheFixedBuffer) {
  // About 6 KB of names: more than the list call without a size can hold.
  std::string body;
  std::vector<ListRow> expected;
  for (int i = 0; i < 100; ++i) {
    const std::string name = platform::Format("%s_%03d", std::string(56, 'M').c_str(), i);
    body += "  <configuration>\r\n    <name>" + name + "</name>\r\n  </configuration>\r\n";
    expected.push_back({name, "Tools file not present"});
  }
  Write((platform::CommonAppData() / "Brevanta" / "BVTConf" / "BVTConf.xml").string(),
        "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"no\" ?>\r\n"
        "<brevanta_configurator>\r\n" + body + "</brevanta_configurator>\r\n");
  auto checks = MakeReal();
  ASSERT_TRUE(checks->Configurator().IsLoaded());
  checks->CheckConfigurations();
  EXPECT_EQ(checks->ConfigurationRows(), expected);
}

TEST_F(RealConfiguratorTest, FindsTheFileTheConfiguratorUsesOnADataDrivePc) {
  InstallSample();
  Write("C:\\Tornix\\Cam\\tools.txt");
  // The configurator keeps its file in the Windows folder of drive D on such a PC.
  platform::Registry::Get(platform::RegistryRoot::LocalMachine).SetString("SOFTWARE\\OKAN", "hddtype", "ssd");
  const fs::path shared = platform::CommonAppData() / "Brevanta" / "BVTConf" / "BVTConf.xml";
  const fs::path onD = platform::ToHostPath("D:\\WINDOWS\\BVTConf.xml");
  fs::create_directories(onD.parent_path());
  fs::rename(shared, onD);
  auto checks = MakeReal();
  ASSERT_TRUE(checks->Configurator().IsLoaded());
  checks->RunChecks();
  EXPECT_EQ(checks->ConfiguratorFileLines(), std::vector<std::string>{onD.string() + "  |  FOUND"});
  EXPECT_EQ(checks->ConfigurationRows(),
            (std::vector<ListRow>{{"SAMPLE_ALU", "OK"}, {"SAMPLE_PVC", "Tools file not present"}}));
  EXPECT_TRUE(checks->RunEnabled());
}

TEST_F(RealConfiguratorTest, OpensTheConfiguratorOnTheSampleConfigurations) {
  App();
  InstallSample();
  auto checks = MakeReal();
  ASSERT_TRUE(checks->Configurator().IsLoaded());
  QStringList tabs, folders;
  bool shown = false;
  QTimer::singleShot(0, [&] {
    QPointer<QWidget> dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    shown = true;
    if (auto* bar = dialog->findChild<QTabBar*>())
      for (int i = 0; i < bar->count(); ++i) tabs << bar->tabText(i);
    for (auto* edit : dialog->findChildren<QLineEdit*>())
      if (!edit->isHidden() && !edit->text().isEmpty()) folders << edit->text();
    QMetaObject::invokeMethod(dialog, "reject");
  });
  EXPECT_TRUE(checks->OpenConfigurator());
  EXPECT_TRUE(shown);
  EXPECT_EQ(tabs, (QStringList{"SAMPLE_ALU", "SAMPLE_PVC"}));
  // The rows of the keys Valnith passes, filled from the first configuration.
  EXPECT_TRUE(folders.contains("C:\\Tornix\\Cam\\")) << folders.join(" ").toStdString();
  EXPECT_TRUE(folders.contains("C:\\Tornix\\")) << folders.join(" ").toStdString();
  EXPECT_TRUE(ui_->Boxes().empty());
}

}  // namespace
}  // namespace valnith_test
