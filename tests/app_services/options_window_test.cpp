// The options sheet from the ribbon of the program's main window: the command opens it over the
// window, Apply writes the shown page, Cancel afterwards writes nothing more, and a refused value
// keeps the sheet open on its page.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>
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
#include "ui/setting_dialogs_post.h"
#include "ui/occ_control_view.h"
#include <BRepPrimAPI_MakeBox.hxx>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include "core/files.h"
#include "core/messages.h"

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
    ASSERT_EQ(sheet.Tabs()->currentWidget(), sheet.PageOf("IDS_CONFIGURAZIONE"));
    sheet.Tabs()->setCurrentWidget(general);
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
    sheet.Tabs()->setCurrentWidget(sheet.PageOf("IDS_GENERALE"));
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

// The post-processor settings from the ISO program's panel: OK writes them, and the machine
// part of the document takes the RTCP choice at once.
TEST_F(OptionsWindowTest, PostSettingsFromTheRibbon) {
  Start();
  const std::vector<QAction*> actions = ribbon_->ActionsOf(1907);
  ASSERT_FALSE(actions.empty());
  EXPECT_TRUE(actions.front()->isVisible());
  EXPECT_TRUE(actions.front()->isEnabled());
  const int16_t before = cpdata->PostUseRtcp;
  bool opened = false;
  WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<ui::CPostSettingsDlg*>(w);
    opened = dialog != nullptr;
    if (!dialog) return qobject_cast<QDialog*>(w)->reject();
    (before ? dialog->WithoutRtcp() : dialog->WithRtcp())->setChecked(true);
    dialog->Distance()->setText("7,5");
    dialog->findChild<QPushButton*>("OK")->click();
  });
  actions.front()->trigger();
  ASSERT_TRUE(opened);
  EXPECT_EQ(ReadIniInt(cpdata->IniPath, "POST_SETTINGS", "USE_RTCP", -1), before ? 0 : 1);
  EXPECT_DOUBLE_EQ(cpdata->PostRetractDistance, cpdata->Units == 1 ? 7.5 * 25.4 : 7.5);
  EXPECT_EQ(cpdata->PostUseRtcp, before ? 0 : 1);
}

// The 3D preview control on the program's display: shapes shown, picked whole after a display
// with progress, a pick on empty space answering 0, a marker only for a shape shown.
TEST_F(OptionsWindowTest, ThePreviewControlShowsAndPicksShapes) {
  Start();
  ui::COCCControlView view;
  ASSERT_TRUE(view.HasViewer());
  view.resize(300, 240);
  view.show();
  QApplication::processEvents();
  EXPECT_EQ(view.AddShape(true, BRepPrimAPI_MakeBox(gp_Pnt(-50, -50, -50), 100, 100, 100).Shape(), true), 1);
  EXPECT_EQ(view.DisplayedCount(), 1);
  view.DisplayShapes(true, true);
  EXPECT_EQ(view.DisplayedCount(), 1);  // shown again, not twice
  QApplication::processEvents();
  std::vector<int> picks;
  QObject::connect(&view, &ui::COCCControlView::ShapePicked, [&](int i) { picks.push_back(i); });
  view.PickAt(150, 120);
  view.PickAt(2, 2);
  EXPECT_EQ(picks, (std::vector<int>{1, 0}));
  view.SetHighlightedShape(7, true);
  EXPECT_FALSE(view.MarkerOn());
  view.SetHighlightedShape(1, true);
  EXPECT_TRUE(view.MarkerOn());
  view.SetHighlightedShape(1, false);
  EXPECT_FALSE(view.MarkerOn());
}

// The configuration page on the program's configurator: the configurations listed, the current
// one chosen with its folders; a DXF folder that does not exist keeps the sheet open with its
// message, before any other folder is checked; OK stores the configuration and the folders.
TEST_F(OptionsWindowTest, TheConfigurationPageChecksAndStoresTheFolders) {
  Start();
  const std::string ini = cpdata->IniPath;
  const std::string machine = cpdata->MachineName;
  const std::string dxf = cpdata->WorkFolders.DxfFolder;
  // The work folder chosen below: the errors of a former conversion are kept aside, a profile
  // reference file that exists is left as it is.
  const std::string chosen = cpdata->WorkFolders.LdtFolder;
  const auto host = [](const std::string& p) { return ToDiskPath(p); };
  const auto read = [&](const std::string& p) {
    std::ifstream f(host(p), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  std::ofstream(host(chosen + "DPROFILE.ERR"), std::ios::binary) << "former errors";
  std::ofstream(host(chosen + "DPROFILE.ERR.TXT"), std::ios::binary) << "older errors";
  std::ofstream(host(chosen + "DPROFILE.INI"), std::ios::binary) << "[P]\r\n";
  std::ofstream(host(chosen + "DEFPRO.TXT"), std::ios::binary) << "not converted again";
  std::vector<std::string> boxes;
  ASSERT_TRUE(FromRibbon([&](ui::CPreferenzeSheet& sheet) {
    ui::COptionsPage* page = sheet.PageOf("IDS_CONFIGURAZIONE");
    ASSERT_EQ(sheet.Tabs()->currentWidget(), page);
    auto* names = page->findChild<QComboBox*>("1212");
    ASSERT_NE(names, nullptr);
    ASSERT_GT(names->count(), 0);
    EXPECT_EQ(names->currentText().toStdString(), machine);
    auto* dxfEdit = page->findChild<QLineEdit*>("1172");
    auto* work = page->findChild<QLineEdit*>("1174");
    EXPECT_FALSE(work->text().isEmpty());
    EXPECT_FALSE(work->text().endsWith('\\'));
    const QString shownDxf = dxfEdit->text();
    dxfEdit->setText("C:\\Cam\\NoSuchDxf");
    work->setText("C:\\Cam\\NoSuchWork");
    const size_t before = ui_->Boxes().size();
    Press(sheet, "OK");
    EXPECT_TRUE(sheet.isVisible());
    for (size_t i = before; i < ui_->Boxes().size(); ++i) boxes.push_back(ui_->Boxes()[i].text);
    // The typed folder is in memory already.
    EXPECT_EQ(cpdata->WorkFolders.DxfFolder, "C:\\Cam\\NoSuchDxf\\");
    dxfEdit->setText(shownDxf);
    work->setText(QString::fromStdString(cpdata->WorkFolders.LdtFolder).chopped(1));
    Press(sheet, "OK");
    EXPECT_FALSE(sheet.isVisible());
  }));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], GetMessageText("IDS_PERCORSO_PROF_ERRATO"));
  EXPECT_EQ(ReadIniString(ini, "GENERAL", "MACHINE_NAME"), machine);
  EXPECT_EQ(ReadIniString(ini, "CAM", "WORK_DIR"), cpdata->WorkFolders.LdtFolder);
  EXPECT_EQ(cpdata->WorkFolders.DxfFolder, dxf);
  EXPECT_FALSE(std::filesystem::exists(host(chosen + "DPROFILE.ERR")));
  EXPECT_EQ(read(chosen + "DPROFILE.ERR.TXT"), "former errors");
  EXPECT_EQ(read(chosen + "DPROFILE.INI"), "[P]\r\n");
}

}  // namespace
}  // namespace services_test
