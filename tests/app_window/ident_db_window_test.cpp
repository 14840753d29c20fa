// The identification database management dialog reached from the program's ribbon under a
// virtual display: the stations holding locks listed, one station and then everything unlocked
// by the administrator.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/program_window.h"
#include "core/runtime_data.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "tests/app/app_fixture.h"
#include "tests/app_window/when_shown.h"
#include "ui/access_code.h"
#include "ui/ident_db_management_dlg.h"
#include "ui/main_frame.h"
#include "ui/save_dialogs.h"

namespace ident_db_window_test {
namespace {

namespace fs = std::filesystem;

using app_window_test::WhenShown;

void AnswerCode(const char* code) {
  WhenShown<ui::CPassFunzioneDlg>([code](ui::CPassFunzioneDlg& prompt) {
    prompt.Entry()->setText(code);
    prompt.accept();
  });
}

class IdentDbWindowTest : public app_test::AppFixture {
 protected:
  void TearDown() override {
    app_.reset();
    AppFixture::TearDown();
  }
  bool Click(int id) { return app_test::ClickRibbon(*app_, id); }
  std::unique_ptr<CCAMApp> app_;
};

TEST_F(IdentDbWindowTest, AdministratorUnlocksAStationAndThenEverything) {
  app_ = Make(true);
  ASSERT_TRUE(app_->InitInstance({}));
  ASSERT_NE(cpdata, nullptr);
  const std::string dxf = cpdata->WorkFolders.DxfFolder;
  fs::create_directories(platform::ToHostPath(dxf));
  std::ofstream(platform::ToHostPath(dxf + "I_DB.LCK"), std::ios::binary)
      << "[GENERAL]\r\nCURRENT_USERPC=OTHER ONE|PC7@2026-03-05_14:07:33.250\r\n\r\n"
         "[N_1_A]\r\nGONE|PC9=2026-03-05_09:00:00.000\r\nOTHER ONE|PC7=2026-03-05_10:00:00.000\r\n";
  platform::IniWriteString(cpdata->IniPath, "GENERAL", "ADMIN_ACCESS_HASH", ui::AccessCode::NewHash("314159"));
  platform::IniClearCache();

  std::vector<std::string> seen;
  WhenShown<ui::CDBDxfManagement>([&](ui::CDBDxfManagement& d) {
    QTableWidget* grid = d.Grid();
    for (int r = 0; r < grid->rowCount(); ++r) seen.push_back(grid->item(r, 0)->text().toStdString());
    // The database lock's row first: its holder, a user name with a blank, loses only that lock.
    AnswerCode("314159");
    d.findChild<QPushButton*>("unlockStation")->click();
    seen.push_back("after station: " + std::to_string(grid->rowCount()));
    AnswerCode("000000x");  // a wrong code: the prompt stays, then cancelled
    QTimer::singleShot(200, [] {
      if (auto* p = qobject_cast<ui::CPassFunzioneDlg*>(QApplication::activeModalWidget())) p->reject();
    });
    d.findChild<QPushButton*>("unlockAll")->click();
    seen.push_back("after refused: " + std::to_string(grid->rowCount()));
    AnswerCode("314159");
    d.findChild<QPushButton*>("unlockAll")->click();
    seen.push_back("after all: " + std::to_string(grid->rowCount()));
    d.findChild<QPushButton*>("exit")->click();
  });
  ASSERT_TRUE(Click(5239));
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], "OTHER ONE (database lock)");
  EXPECT_EQ(seen[1], "GONE");  // the stations of the profile locks, in order of appearance
  EXPECT_EQ(seen[2], "OTHER ONE");
  EXPECT_EQ(seen[3], "after station: 1");  // GONE's profile lock stays
  EXPECT_EQ(seen[4], "after refused: 1");
  EXPECT_EQ(seen[5], "after all: 0");
  platform::IniClearCache();
  EXPECT_EQ(platform::IniReadString(dxf + "I_DB.LCK", "GENERAL", "CURRENT_USERPC"), "");
}

}  // namespace
}  // namespace ident_db_window_test
