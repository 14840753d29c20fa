// The options sheet from the ribbon of the program's main window: the command opens it over the
// window, Apply writes the shown page, Cancel afterwards writes nothing more, and a refused value
// keeps the sheet open on its page.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <fstream>

#include "core/runtime_data.h"
#include "core/settings.h"
#include "platform/paths.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/app_services/services_support.h"
#include "ui/angle_calculator_dlg.h"
#include "ui/options_sheet.h"
#include "ui/rules_controls.h"
#include "ui/rules_db_dialogs.h"

namespace services_test {
namespace {

std::string ReadText(const std::string& path) {
  std::ifstream f(platform::ToHostPath(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

class OptionsWindowTest : public ProgramTest {
 protected:
  // Runs the ribbon's options command and `act` on the sheet it opens; false when none opened.
  bool FromRibbon(std::function<void(ui::CPreferenzeSheet&)> act) {
    const std::vector<QAction*> actions = ribbon_->ActionsOf(32841);
    EXPECT_FALSE(actions.empty());
    if (actions.empty()) return false;
    EXPECT_TRUE(actions.front()->isVisible());
    bool opened = false;
    WhenModal([&](QWidget* w) {
      auto* sheet = qobject_cast<ui::CPreferenzeSheet*>(w);
      opened = sheet != nullptr;
      if (sheet) act(*sheet);
      if (w->isVisible()) qobject_cast<QDialog*>(w)->reject();
    });
    actions.front()->trigger();
    return opened;
  }
  static void Press(ui::CPreferenzeSheet& sheet, const char* name) {
    auto* b = sheet.findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
  }
};

TEST_F(OptionsWindowTest, ApplyWritesCancelKeepsAndARefusedValueStays) {
  Start();
  const std::string ini = cpdata->IniPath;
  const int backup = cpdata->BackupLdt;
  std::string afterApply;
  ASSERT_TRUE(FromRibbon([&](ui::CPreferenzeSheet& sheet) {
    EXPECT_TRUE(sheet.isModal());
    ui::COptionsPage* general = sheet.PageOf("IDS_GENERALE");
    ASSERT_EQ(sheet.Tabs()->currentWidget(), general);
    general->findChild<QCheckBox*>("1186")->click();
    Press(sheet, "Apply");
    afterApply = ReadText(ini);
    general->findChild<QCheckBox*>("1408")->click();
    Press(sheet, "Cancel");
  }));
  EXPECT_EQ(ReadIniInt(ini, "GENERAL", "BACKUP_LDT", -1), backup ? 0 : 1);
  EXPECT_EQ(cpdata->BackupLdt, backup ? 0 : 1);
  EXPECT_EQ(ReadText(ini), afterApply);

  const size_t boxes = ui_->Boxes().size();
  bool stayed = false;
  ASSERT_TRUE(FromRibbon([&](ui::CPreferenzeSheet& sheet) {
    auto* minutes = sheet.PageOf("IDS_GENERALE")->findChild<QLineEdit*>("1382");
    minutes->setText("0");
    Press(sheet, "OK");
    stayed = sheet.isVisible();
  }));
  EXPECT_TRUE(stayed);
  EXPECT_EQ(ui_->Boxes().size(), boxes + 1);
  EXPECT_EQ(ReadText(ini), afterApply);
  EXPECT_GE(cpdata->AutoSaveMinutes, 1);
}

// The rules database's page sits in the sheet: Apply writes its keys, Cancel nothing more.
TEST_F(OptionsWindowTest, TheRulesDatabasePageAppliesFromTheSheet) {
  Start();
  const std::string ini = cpdata->IniPath;
  const bool logged = cpdata->RuleExecLog;
  std::string afterApply;
  ASSERT_TRUE(FromRibbon([&](ui::CPreferenzeSheet& sheet) {
    ui::COptionsPage* page = sheet.PageOf("IDS_DB_CONF");
    ASSERT_NE(page, nullptr);
    sheet.Tabs()->setCurrentWidget(page);
    auto* rules = page->findChild<ui::CDBConfPage*>();
    ASSERT_NE(rules, nullptr);
    rules->ruleLog->click();
    rules->level->setCurrentIndex(2);
    rules->showMode->setCurrentIndex(1);
    EXPECT_TRUE(sheet.findChild<QPushButton*>("Apply")->isEnabled());
    Press(sheet, "Apply");
    afterApply = ReadText(ini);
    rules->ruleLog->click();
    Press(sheet, "Cancel");
  }));
  EXPECT_EQ(ReadIniInt(ini, "TornixDB", "ruleExecLog", -1), logged ? 0 : 1);
  EXPECT_EQ(cpdata->RuleExecLog, !logged);
  EXPECT_EQ(ReadText(ini), afterApply);
}

TEST_F(OptionsWindowTest, TheAngleCalculatorTurnsThePieceToItsSide) {
  Start();
  Doc().OnFront();
  ASSERT_EQ(Doc().m_currentBar->defaultSide, 1);
  const std::vector<QAction*> actions = ribbon_->ActionsOf(1929);
  ASSERT_FALSE(actions.empty());
  EXPECT_TRUE(actions.front()->isVisible());
  bool opened = false;
  WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<ui::CAngleCalculatorDlg*>(w);
    opened = dialog != nullptr;
    if (dialog) {
      dialog->findChild<QPushButton*>("1925")->click();
      EXPECT_EQ(dialog->Edit(1924)->text(), "-90.00");
    }
    qobject_cast<QDialog*>(w)->reject();
  });
  actions.front()->trigger();
  EXPECT_TRUE(opened);
  // The left side is machined from the rear.
  EXPECT_EQ(Doc().m_currentBar->defaultSide, 2);
}

}  // namespace
}  // namespace services_test
