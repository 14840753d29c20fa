// The rules commands through the program's main window under a virtual display: "Define rules"
// opens the rules-database page, "Rule list" the rule list dialog on the rules database the
// program connected to at start-up (the embedded SQLite file of the program folder).
#include <gmock/gmock.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <fstream>
#include <unzip.h>
#include <sstream>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "rules/db/gateway.h"
#include "rules/db/program_gateway.h"
#include "tests/app/app_fixture.h"
#include "ui/main_frame.h"
#include "ui/ribbon_bar.h"
#include "ui/rule_list_dlg.h"
#include "ui/rules_controls.h"
#include "ui/rules_db_dialogs.h"
#include "ui/shell_document.h"
#include "ui/small_dialogs.h"
// After the ODBC layer, whose member Handle the Open CASCADE macro would rewrite.
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "model/qbar.h"
#include "model/qcut.h"

namespace rules_window_test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string Sample() {
  std::ifstream in(std::string(TORNIX_SAMPLES) + "/rules/TornixRules.sql", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string ReadAllBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The piece file inside a saved package (the package's own entries carry the save time).
std::string PieceOf(const fs::path& package) {
  std::string data;
  unzFile z = unzOpen64(package.c_str());
  if (!z) return data;
  if (unzLocateFile(z, package.filename().c_str(), 2) == UNZ_OK) {
    unz_file_info64 info{};
    unzGetCurrentFileInfo64(z, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    data.assign(info.uncompressed_size, '\0');
    if (unzOpenCurrentFile(z) == UNZ_OK) {
      unzReadCurrentFile(z, data.data(), static_cast<unsigned>(data.size()));
      unzCloseCurrentFile(z);
    }
  }
  unzClose(z);
  return data;
}

class RulesWindowTest : public app_test::AppFixture {
 protected:
  void TearDown() override {
    ui::RulesExecDialog = [](QDialog& d) { return d.exec(); };
    app_.reset();
    AppFixture::TearDown();
  }
  void Start() {
    app_ = Make(true);
    ASSERT_TRUE(app_->InitInstance({(prog_ / "Ldt" / "SASH.ldt").string()}));
    ribbon_ = app_->MainFrame()->findChild<ui::CRibbonBar*>("ribbon");
    ASSERT_NE(ribbon_, nullptr);
    QApplication::processEvents();
  }
  // The sample rules, the first branch, and the other machine: its groups leave out the hinge
  // holes, which come from an LDT file.
  void StartWithSampleRules() {
    Start();
    TornixDB::ProgramGateway().Connection()->ExecuteScript(Sample());
    CMGuid branch = *CMGuid::FromString("6f1c2a10-0000-4000-8000-000000000001");
    cpdata->SetCurrentBranchId(&branch);
    cpdata->MachineName = "SAMPLE_PVC";
  }
  bool Said(const std::string& text) const {
    for (const auto& b : ui_->Boxes())
      if (b.text.find(text) != std::string::npos) return true;
    return false;
  }
  std::unique_ptr<CCAMApp> app_;
  ui::CRibbonBar* ribbon_ = nullptr;
};

TEST_F(RulesWindowTest, FirstStartMakesTheEmbeddedDatabaseAndThePageShowsIt) {
  Start();
  // The sample program INI enables the rules database: its file is made from the schema.
  EXPECT_TRUE(fs::exists(prog_ / "Mdb" / "TornixDb.sqlite"));
  ASSERT_TRUE(TornixDB::ProgramGateway().execMode);
  // Sample rules into it, for the rule list.
  TornixDB::ProgramGateway().Connection()->ExecuteScript(Sample());

  bool shown = false;
  ui::RulesExecDialog = [&](QDialog& dialog) {
    shown = true;
    auto* page = dialog.findChild<ui::CDBConfPage*>("rulesDbPage");
    EXPECT_NE(page, nullptr);
    if (!page) return int(QDialog::Rejected);
    EXPECT_THAT(page->status->text().toStdString(), HasSubstr(GetMessageText("IDS_DB_EXEC_CONNECTED")));
    EXPECT_EQ(page->branch->count(), 2);
    EXPECT_TRUE(page->useDatabase->isChecked());
    // The log on without a level: refused with the level label's text.
    page->ruleLog->setChecked(true);
    page->level->setCurrentIndex(-1);
    const size_t before = ui_->Boxes().size();
    EXPECT_FALSE(page->Apply());
    EXPECT_GT(ui_->Boxes().size(), before);
    EXPECT_THAT(ui_->Boxes().back().text, HasSubstr(GetMessageText("IDS_NOT_VALID_VALUE")));
    page->level->SelectByValue(BVT_Lib::DbValue::Int(4));
    page->showMode->SelectByValue(BVT_Lib::DbValue::Int(2));
    page->branch->setCurrentIndex(0);
    EXPECT_TRUE(page->Apply());
    return int(QDialog::Accepted);
  };
  ASSERT_TRUE(ribbon_->Trigger(1988));
  EXPECT_TRUE(shown);
  platform::IniClearCache();
  EXPECT_EQ(ReadIniInt(cpdata->IniPath, "TornixDB", "RuleExecLogLevel", 0), 4);
  EXPECT_TRUE(platform::EqualsNoCase(ReadIniString(cpdata->IniPath, "GENERAL", "BRANCH_ID", ""),
                                     "6f1c2a10-0000-4000-8000-000000000001"));

  // The rule list: every rule of every group, one row each.
  ASSERT_TRUE(ribbon_->Trigger(5201));
  auto* dialog = app_->MainFrame()->findChild<ui::CRuleListDlg*>("ruleListDialog");
  ASSERT_NE(dialog, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(dialog->ListedRules(), 8);
  EXPECT_EQ(dialog->count->text().toStdString(), "8");
  dialog->ruleText->setText("near the bar end");
  EXPECT_TRUE(dialog->FiltersChanged());
  dialog->OnTimerTick();
  EXPECT_EQ(dialog->ListedRules(), 1);

  // Applying it deletes the machinings before X 40 of a piece longer than 500, as one undo step.
  CCAMDoc* doc = app_->Document()->Doc();
  ASSERT_NE(doc, nullptr);
  QBar* bar = doc->m_currentBar;
  ASSERT_NE(bar, nullptr);
  // The sample piece has no machining that near: its first one goes to X 20.
  ASSERT_GT(bar->length, 500);
  ASSERT_FALSE(bar->cuts.empty());
  QCut* nearEnd = bar->cuts.front();
  nearEnd->position.mode = 0;
  nearEnd->position.start.denominator = 0;
  nearEnd->position.start.offset = 20;
  // The same file name in two folders: the package names its piece file.
  fs::create_directories(prog_ / "before");
  fs::create_directories(prog_ / "undone");
  const fs::path before = prog_ / "before" / "rules.ldt", undone = prog_ / "undone" / "rules.ldt";
  doc->m_pBarToSave = bar;
  ASSERT_TRUE(doc->OnSaveDocument(before.string()));
  std::vector<CMGuid> kept;
  for (const QCut* c : bar->cuts)
    if (c->NewAbsolutePnt3d()->x >= 40 - 1e-4) kept.push_back(c->guid1);
  ASSERT_LT(kept.size(), bar->cuts.size());
  const size_t undo = doc->UndoDepth();
  dialog->grid->selectRow(0);
  dialog->findChild<QPushButton*>("applySelected")->click();
  EXPECT_FALSE(Said(GetMessageText("IDS_ERROR_OCCURRED")));
  std::vector<CMGuid> left;
  for (const QCut* c : doc->m_currentBar->cuts) left.push_back(c->guid1);
  EXPECT_EQ(left, kept);
  EXPECT_EQ(doc->UndoDepth(), undo + 1);
  ASSERT_TRUE(doc->Execute(document::ID_EDIT_UNDO));
  doc->m_pBarToSave = doc->m_currentBar;
  ASSERT_TRUE(doc->OnSaveDocument(undone.string()));
  EXPECT_FALSE(PieceOf(before).empty());
  EXPECT_EQ(PieceOf(undone), PieceOf(before));
  dialog->close();
}

// "Apply database rules" on the current piece: the rules valid for it run as one undo step, and
// the undo gives the piece back byte for byte. The develop command, with every selection
// confirmed, gives the same piece as the direct run.
TEST_F(RulesWindowTest, ApplyRulesToThePieceIsOneUndoStep) {
  StartWithSampleRules();
  CCAMDoc* doc = app_->Document()->Doc();
  ASSERT_NE(doc, nullptr);
  QBar* bar = doc->m_currentBar;
  ASSERT_NE(bar, nullptr);
  ASSERT_GT(bar->length, 500);
  QCut* nearEnd = bar->cuts.front();
  nearEnd->position.mode = 0;
  nearEnd->position.start.denominator = 0;
  nearEnd->position.start.offset = 20;
  const CMGuid gone = nearEnd->guid1;
  for (const char* f : {"before", "direct", "undone", "confirmed"}) fs::create_directories(prog_ / f);
  auto save = [&](const char* folder) {
    doc->m_pBarToSave = doc->m_currentBar;
    EXPECT_TRUE(doc->OnSaveDocument((prog_ / folder / "all.ldt").string()));
    return PieceOf(prog_ / folder / "all.ldt");
  };
  const std::string before = save("before");
  ASSERT_FALSE(before.empty());
  const size_t undo = doc->UndoDepth();
  ASSERT_TRUE(ribbon_->Trigger(1987));
  QApplication::processEvents();
  for (const auto& b : ui_->Boxes()) ADD_FAILURE() << b.text;
  EXPECT_EQ(doc->UndoDepth(), undo + 1);
  for (const QCut* c : doc->m_currentBar->cuts) EXPECT_NE(c->guid1, gone);
  EXPECT_TRUE(doc->IsModified());
  const std::string direct = save("direct");
  ASSERT_TRUE(doc->Execute(document::ID_EDIT_UNDO));
  EXPECT_EQ(save("undone"), before);

  // Develop: each selection asked in a box; Yes to every one.
  int asked = 0;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box) return;
    for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
      if (b->text().toStdString() == GetMessageText("IDS_YES")) {
        ++asked;
        b->click();
        return;
      }
  });
  answer.start(20);
  ASSERT_TRUE(ribbon_->Trigger(5200));
  answer.stop();
  EXPECT_GT(asked, 0);
  EXPECT_EQ(save("confirmed"), direct);
}

// The rule execution log of a run: written to the program folder, and a log that cannot be
// written is said, the piece keeping what the rules did.
TEST_F(RulesWindowTest, RunLogWrittenOrItsLossSaid) {
  StartWithSampleRules();
  cpdata->RuleExecLog = 1;
  cpdata->RuleExecLogLevel = 3;
  ASSERT_TRUE(ribbon_->Trigger(1987));
  const std::string log = ReadAllBytes(prog_ / "TornixDBRule.log");
  EXPECT_THAT(log, HasSubstr(GetMessageText("IDS_RULE_COMPUTING")));
  EXPECT_FALSE(Said(GetMessageText("IDS_UNABLE_TO_SAVE_FILE")));
  fs::remove(prog_ / "TornixDBRule.log");
  fs::create_directories(prog_ / "TornixDBRule.log");  // no file can be written there
  ASSERT_TRUE(ribbon_->Trigger(1987));
  EXPECT_TRUE(Said(GetMessageText("IDS_UNABLE_TO_SAVE_FILE")));
}

// A page applied while the database is not connected keeps the stored branch: its list could
// not be filled, which says nothing about the branch.
TEST_F(RulesWindowTest, PageWithoutDatabaseKeepsTheBranch) {
  WriteFile(prog_ / "TornixDB.ini", "[DATABASE]\r\nDbType=Access\r\nDbConnString=Provider=P;Data Source=C:\\x.mdb;\r\n");
  Start();
  EXPECT_FALSE(TornixDB::ProgramGateway().execMode);
  const std::string stored = ReadIniString(cpdata->IniPath, "GENERAL", "BRANCH_ID", "");
  ASSERT_FALSE(stored.empty());
  ui::RulesExecDialog = [&](QDialog& dialog) {
    auto* page = dialog.findChild<ui::CDBConfPage*>("rulesDbPage");
    EXPECT_NE(page, nullptr);
    if (!page) return int(QDialog::Rejected);
    EXPECT_EQ(page->branch->count(), 0);
    EXPECT_EQ(page->status->text().toStdString(), ": " + GetMessageText("IDS_DB_DISCONNECTED"));
    EXPECT_TRUE(page->Apply());
    return int(QDialog::Accepted);
  };
  ASSERT_TRUE(ribbon_->Trigger(1988));
  platform::IniClearCache();
  EXPECT_EQ(ReadIniString(cpdata->IniPath, "GENERAL", "BRANCH_ID", ""), stored);
  // The rule list says that the database is not connected.
  ASSERT_TRUE(ribbon_->Trigger(5201));
  QApplication::processEvents();
  EXPECT_TRUE(Said(GetMessageText("IDS_NOT_CONNECTED_DB")));
  if (auto* d = app_->MainFrame()->findChild<ui::CRuleListDlg*>("ruleListDialog")) d->close();
}

// The file database's connection dialog from the page: a missing file refused, the string built,
// tested and saved; the INI keeps no password, and the clear string asks for it first.
TEST_F(RulesWindowTest, ConnectionDialogBuildsTestsAndSaves) {
  Start();
  const std::string file = (root_ / "other.sqlite").string();
  bool dialogRan = false, prompted = false;
  ui::RulesExecDialog = [&](QDialog& d) {
    if (auto* page = d.findChild<ui::CDBConfPage*>("rulesDbPage")) {
      page->fileConfig->click();
      return int(QDialog::Rejected);
    }
    if (qobject_cast<ui::CAskPasswordDlg*>(&d)) {
      prompted = true;
      return int(QDialog::Rejected);
    }
    auto* c = qobject_cast<ui::CDBCF_DBConfigDlg*>(&d);
    EXPECT_NE(c, nullptr);
    if (!c) return int(QDialog::Rejected);
    dialogRan = true;
    EXPECT_TRUE(c->Load());
    c->file->setText("  ");
    EXPECT_FALSE(c->ActionBuildConnString());
    EXPECT_THAT(ui_->Boxes().back().text, HasSubstr(GetMessageText("IDS_NOT_VALID_VALUE")));
    c->file->setText(QString::fromStdString(file));
    c->user->setText("cam");
    c->password->setText("pw9");
    EXPECT_TRUE(c->ActionBuildConnString());
    EXPECT_THAT(c->clearString->toPlainText().toStdString(), HasSubstr("Password=pw9;"));
    EXPECT_THAT(c->maskedString->toPlainText().toStdString(), HasSubstr("Password=*****;"));
    EXPECT_EQ(c->ActionTestDBConn(), GetMessageText("IDS_DB_CONNECTION_SUCCEEDED"));
    EXPECT_TRUE(c->ActionSave());
    c->ActionSetShowDecrypted(true);  // the prompt is cancelled: the string stays hidden
    EXPECT_FALSE(c->showDecrypted->isChecked());
    return int(QDialog::Rejected);
  };
  ASSERT_TRUE(ribbon_->Trigger(1988));
  EXPECT_TRUE(dialogRan);
  EXPECT_TRUE(prompted);
  EXPECT_TRUE(Said(GetMessageText("IDS_OCCORRE_RIAVVIARE_TORNIX")));
  const std::string ini = ReadText(prog_ / "TornixDB.ini");
  EXPECT_THAT(ini, HasSubstr("DbType=SQLite"));
  EXPECT_THAT(ini, HasSubstr(file));
  EXPECT_EQ(ini.find("pw9"), std::string::npos) << ini;
  EXPECT_EQ(fs::status(prog_ / "TornixDB.pwd").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace rules_window_test
