// The start-up of the program on the sample installation: its failures, its switches, the main
// window with the sample piece, the single instance.
#include <QApplication>

#include <gmock/gmock.h>

#include "core/runtime_data.h"
#include "platform/registry.h"
#include "tests/app/app_fixture.h"
#include "ui/main_frame.h"
#include "ui/shell_document.h"

namespace app_test {
namespace {

using ::testing::HasSubstr;

constexpr const char* kNoMessages =
    "Non riesco a caricare il file messaggi.\nI can't load messages file.\nJe ne trouve pas l'archive des messages.";

class StartupTest : public AppFixture {};

TEST_F(StartupTest, MissingMessageFileEndsWithTheThreeLanguageBox) {
  Remove(prog_ / "Tornix.MSG");
  auto app = Make();
  EXPECT_FALSE(app->InitInstance({}));
  EXPECT_EQ(app->ExitCodeOfStartup(), CCAMApp::kExitNoMessageFile);
  ASSERT_EQ(ui_->Boxes().size(), 1u);
  EXPECT_EQ(ui_->Boxes()[0].text, kNoMessages);
  EXPECT_EQ(ui_->Boxes()[0].caption, "Tornix");
  EXPECT_EQ(ui_->Boxes()[0].style, platform::MB_OK | platform::MB_ICONERROR);
  EXPECT_EQ(app->MainFrame(), nullptr);
  EXPECT_TRUE(started_.empty());
}

TEST_F(StartupTest, ConsoleSwitchesEndWithoutAWindow) {
  struct Case {
    std::vector<std::string> args;
    std::string printed;
  };
  const Case cases[] = {{{"/help"}, "Tornix command line HELP"},
                        {{"/return_current_machine"}, "SAMPLE_ALU\n"},
                        {{"/machine:Other", "/return_current_machine"}, "other\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    std::string printed;
    CCAMApp::Options o;
    o.programFolder = ProgramFolder();
    o.console = [&](const std::string& t) { printed += t; };
    o.showWindow = false;
    CCAMApp app(o);
    EXPECT_FALSE(app.InitInstance(c.args));
    EXPECT_EQ(app.ExitCodeOfStartup(), CCAMApp::kExitOk);
    EXPECT_THAT(printed, HasSubstr(c.printed));
    EXPECT_EQ(app.MainFrame(), nullptr);
  }
}

TEST_F(StartupTest, ResetDeletesTheRegistryKeyResetToolbarsDoesNot) {
  auto& reg = platform::Registry::Get(platform::RegistryRoot::CurrentUser);
  const char* key = "Software\\Brevanta s.r.l.\\Tornix\\Workspace50";
  ASSERT_TRUE(reg.SetString(key, "x", "1"));
  {
    auto app = Make();
    app->InitInstance({"/reset_toolbars", "/galvorn"});
    EXPECT_TRUE(reg.KeyExists(key));
  }
  auto app = Make();
  EXPECT_FALSE(app->InitInstance({"/reset"}));
  EXPECT_EQ(app->ExitCodeOfStartup(), CCAMApp::kExitOk);
  EXPECT_FALSE(reg.KeyExists("Software\\Brevanta s.r.l.\\Tornix"));
  EXPECT_THAT(Log(), HasSubstr("Tornix RegKeys deleted!"));
}

TEST_F(StartupTest, IniTemplateReplacesOnlyAMissingIni) {
  fs::rename(prog_ / "Tornix.INI", prog_ / "Tornix.X_");
  {
    auto app = Make();
    app->InitInstance({"/galvorn"});
  }
  EXPECT_TRUE(fs::exists(prog_ / "Tornix.INI"));
  EXPECT_FALSE(fs::exists(prog_ / "Tornix.X_"));
  WriteFile(prog_ / "Tornix.X_", "[GENERAL]\nMACHINE_NAME=TEMPLATE\n");
  auto app = Make();
  app->InitInstance({"/galvorn"});
  EXPECT_TRUE(fs::exists(prog_ / "Tornix.X_"));
  EXPECT_EQ(cpdata->MachineName, "SAMPLE_ALU");
}

}  // namespace
}  // namespace app_test
