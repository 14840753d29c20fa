// Without a display nobody can answer a box: the program writes the box's text to standard error,
// takes the answer that changes nothing and goes on, and the help is printed before any box.
#include <gmock/gmock.h>

#include <QApplication>

#include "platform/ui_service.h"
#include "tests/app/app_fixture.h"
#include "ui/qt_ui_service.h"

namespace services_test {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

class NoDisplayTest : public app_test::AppFixture {
 protected:
  // The program folder holds the program and nothing of a configuration.
  void RemoveConfiguration() {
    std::error_code ec;
    for (const char* name : {"Tornix.INI", "Tornix.X_", "Tornix.MSG"}) fs::remove(prog_ / name, ec);
    fs::remove(root_ / "root" / "C" / "ProgramData" / "Brevanta" / "BVTConf" / "BVTConf.xml", ec);
  }
};

TEST_F(NoDisplayTest, HelpIsAnsweredWithoutAConfiguration) {
  RemoveConfiguration();
  const Run r = RunProgram({"/help"}, {}, 30000);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_THAT(r.output, HasSubstr("Tornix command line HELP"));
}

TEST_F(NoDisplayTest, ABoxWithoutADisplayIsWrittenAndDoesNotWait) {
  RemoveConfiguration();
  const Run r = RunProgram({}, {}, 30000);
  EXPECT_EQ(r.exitCode, CCAMApp::kExitNoMessageFile) << r.output;
  EXPECT_THAT(r.output, HasSubstr("I can't load messages file."));
}

TEST(NoDisplayUi, BoxesTakeTheAnswerThatChangesNothing) {
  std::vector<std::string> shown;
  platform::HeadlessUi ui([&](std::string_view t) { shown.emplace_back(t); }, platform::HeadlessUi::kCancel);
  struct Case {
    unsigned style;
    int answer;
  };
  const Case cases[] = {{platform::MB_OK, platform::IDOK},
                        {platform::MB_YESNO | platform::MB_DEFBUTTON1, platform::IDNO},
                        {platform::MB_YESNOCANCEL, platform::IDCANCEL},
                        {platform::MB_OKCANCEL, platform::IDCANCEL},
                        {platform::MB_RETRYCANCEL, platform::IDCANCEL},
                        {platform::MB_ABORTRETRYIGNORE, platform::IDABORT}};
  for (const Case& c : cases) EXPECT_EQ(ui.MessageBox("Replace?", "Tornix", c.style), c.answer) << c.style;
  EXPECT_EQ(ui.AskRealValue("Length", "", 12), std::nullopt);
  EXPECT_EQ(ui.AskTextValue("Name", "", "x"), std::nullopt);
  ASSERT_EQ(shown.size(), std::size(cases) + 2);
  EXPECT_EQ(shown[0], "Tornix: Replace?");
  // The default headless service of tests and tools keeps its default buttons.
  platform::HeadlessUi tests([](std::string_view) {});
  EXPECT_EQ(tests.MessageBox("Replace?", "", platform::MB_YESNO), platform::IDYES);
}

TEST_F(NoDisplayTest, TheProgramChoosesItsServiceByTheDisplay) {
  // This test runs on a display: the program's service is the Qt one.
  ASSERT_TRUE(ui::HasDisplay());
  EXPECT_NE(dynamic_cast<ui::QtUiService*>(ui::MakeProgramUi().get()), nullptr);
}

}  // namespace
}  // namespace services_test
