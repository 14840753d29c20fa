// The rules commands through the program's main window under a virtual display: "Define rules"
// opens the rules-database page, "Rule list" the rule list dialog on the rules database the
// program connected to at start-up (the embedded SQLite file of the program folder).
#include <gmock/gmock.h>

#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QToolBar>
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
#include "ui/debug_db_rules_dlg.h"
#include "ui/doc_data_info_dlg.h"
#include "ui/doc_tree_pane.h"
#include "ui/exec_rule_list_pane.h"
#include "ui/rule_list_dlg.h"
#include "ui/rules_controls.h"
#include "ui/rules_controls.h"
#include "ui/rules_db_dialogs.h"
#include "ui/shell_document.h"
#include "ui/small_dialogs.h"
// After the ODBC layer, whose member Handle the Open CASCADE macro would rewrite.
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "document/doc_rules.h"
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
  // The sample piece's first machining moved near the bar end, where a sample rule deletes it.
  CMGuid MoveFirstNearTheEnd() {
    QCut* nearEnd = app_->Document()->Doc()->m_currentBar->cuts.front();
    nearEnd->position.mode = 0;
    nearEnd->position.start.denominator = 0;
    nearEnd->position.start.offset = 20;
    return nearEnd->guid1;
  }
  std::string SavePiece(const char* folder) {
    CCAMDoc* doc = app_->Document()->Doc();
    fs::create_directories(prog_ / folder);
    doc->m_pBarToSave = doc->m_currentBar;
    EXPECT_TRUE(doc->OnSaveDocument((prog_ / folder / "piece.ldt").string()));
    return PieceOf(prog_ / folder / "piece.ldt");
  }
  static ui::CDebugDBRulesDlg* Debugger() {
    for (QWidget* w : QApplication::allWidgets())
      if (auto* d = qobject_cast<ui::CDebugDBRulesDlg*>(w); d && d->isVisible()) return d;
    return nullptr;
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
  ASSERT_TRUE(ribbon_->Trigger(5202));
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

  // Develop without the modeless dialog: each selection asked in a box; Yes to every one.
  WriteIniString(cpdata->IniPath, "TornixDB", "modelessRuleDialog", "0");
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

// "Apply step by step" runs in the debugger window, one selection at a time, and gives the piece
// that the direct run gives; the piece is then marked, so a second run asks first. Undo gives
// the piece back byte for byte.
TEST_F(RulesWindowTest, StepByStepInTheDebuggerGivesTheDirectResult) {
  StartWithSampleRules();
  CCAMDoc* doc = app_->Document()->Doc();
  MoveFirstNearTheEnd();
  const std::string before = SavePiece("before");
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(ribbon_->Trigger(1987));
  const std::string direct = SavePiece("direct");
  ASSERT_NE(direct, before);
  ASSERT_TRUE(doc->Execute(document::ID_EDIT_UNDO));
  ASSERT_EQ(SavePiece("undone"), before);

  struct Case {
    int answer;  // given at every wait
    bool changes;
  } cases[] = {{TornixDB_RuleProc::kAnswerApply, true}, {TornixDB_RuleProc::kAnswerApplyAll, true},
               {TornixDB_RuleProc::kAnswerSkip, false}, {TornixDB_RuleProc::kAnswerCancel, false}};
  for (const Case& c : cases) {
    const size_t undo = doc->UndoDepth();
    const size_t boxes = ui_->Boxes().size();
    ASSERT_TRUE(ribbon_->Trigger(5200));
    int waits = 0;
    for (QPointer<ui::CDebugDBRulesDlg> dialog = Debugger(); dialog && dialog->isVisible() && waits < 50;) {
      ++waits;
      // A selection waits: highlighted in the views, the answers armed, nothing else offered.
      EXPECT_EQ(doc->m_nFunction, document::FUNCTION_DEBUG_DB_RULES);
      EXPECT_TRUE(doc->app.busy);
      EXPECT_TRUE(dialog->Armed());
      EXPECT_FALSE(doc->m_selection.empty());
      EXPECT_FALSE(dialog->rule->text().isEmpty());
      EXPECT_FALSE(ribbon_->Trigger(1987));
      dialog->AnswerButton(c.answer)->click();
      QApplication::processEvents();
    }
    EXPECT_GT(waits, 0) << c.answer;
    EXPECT_EQ(Debugger(), nullptr);
    EXPECT_EQ(doc->m_nFunction, FUNCTION_NONE);
    EXPECT_FALSE(doc->app.busy);
    for (size_t i = boxes; i < ui_->Boxes().size(); ++i) ADD_FAILURE() << ui_->Boxes()[i].text;
    EXPECT_EQ(doc->UndoDepth(), undo + 1);
    EXPECT_EQ(SavePiece("stepped"), c.changes ? direct : before) << c.answer;
    if (c.answer == TornixDB_RuleProc::kAnswerApply) {
      // Marked by the rules: the next run asks (the index from 1), and No leaves the piece.
      ui_->QueueAnswer(platform::IDNO);
      ASSERT_TRUE(ribbon_->Trigger(5200));
      EXPECT_EQ(Debugger(), nullptr);
      ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
      EXPECT_EQ(ui_->Boxes().back().text,
                GetMessageText("IDS_BAR_INDEX") + " = 1: " + GetMessageText("IDS_QST_REAPPLY_ACTIONS"));
      EXPECT_EQ(SavePiece("asked"), direct);
      EXPECT_EQ(doc->m_nFunction, FUNCTION_NONE);
      ASSERT_TRUE(doc->Execute(document::ID_EDIT_UNDO));
    }
    ASSERT_TRUE(doc->Execute(document::ID_EDIT_UNDO));
    EXPECT_EQ(SavePiece("undone"), before) << c.answer;
  }
}

// The debugger's answers do nothing until the processing arms them, and reach its handler only
// when it has one; the window opens where the user last moved it.
TEST_F(RulesWindowTest, DebuggerAnswersWhenArmedAndKeepsItsPlace) {
  Start();
  struct Handler : TornixDB_RuleProc::CIRuleProcConfirmHandler {
    std::vector<int> answers;
    void ProcessConfirmUISelection(int* answer) override { answers.push_back(*answer); }
  } handler;
  {
    ui::CDebugDBRulesDlg dialog(app_->Document()->Doc(), app_->MainFrame());
    dialog.show();
    QApplication::processEvents();
    dialog.AnswerButton(1)->click();  // not armed
    EXPECT_EQ(dialog.LastAnswer(), 0);
    dialog.ArmAnswers(true);
    dialog.AnswerButton(3)->click();  // no handler: only kept
    EXPECT_EQ(dialog.LastAnswer(), 3);
    dialog.SetConfirmHandler(&handler);
    dialog.AnswerButton(2)->click();
    EXPECT_EQ(handler.answers, std::vector<int>{2});
    dialog.SetConfirmHandler(nullptr);
    dialog.move(140, 90);
    QApplication::processEvents();
  }
  ui::CDebugDBRulesDlg again(app_->Document()->Doc(), app_->MainFrame());
  EXPECT_EQ(again.pos(), QPoint(140, 90));
}

// The pane of the rules to apply: the rules valid for the piece, skipped one by one or all, the
// listed ones applied as one undo step, the changed states saved to the database.
TEST_F(RulesWindowTest, RuleListPaneSkipsAppliesAndSaves) {
  StartWithSampleRules();
  CCAMDoc* doc = app_->Document()->Doc();
  const CMGuid gone = MoveFirstNearTheEnd();
  const std::string before = SavePiece("before");
  ASSERT_TRUE(ribbon_->Trigger(5201));
  QApplication::processEvents();
  auto* dock = app_->MainFrame()->findChild<QDockWidget*>("execRuleListPane");
  ASSERT_NE(dock, nullptr);
  EXPECT_TRUE(dock->isVisible());
  auto* pane = qobject_cast<ui::CExecRuleListPane*>(dock->widget());
  ASSERT_NE(pane, nullptr);
  EXPECT_THAT(dock->windowTitle().toStdString(), ::testing::StartsWith(GetMessageText("IDS_EXEC_RULE_LIST") + " ([0] - "));
  const int rows = pane->Table().RowCount();
  ASSERT_GT(rows, 0);
  EXPECT_FALSE(pane->Changed());
  EXPECT_FALSE(pane->changedMarker->isVisible());
  EXPECT_FALSE(pane->Action(ui::CExecRuleListPane::kDbSave)->isEnabled());

  // A rule stored as on, skipped and taken back.
  TornixDB::CRecord rule(TornixDB::RecordKind::Rule);
  pane->grid->SelectRow(pane->grid->GetFirstDataRow());
  ASSERT_EQ(pane->grid->GetTextMatrix_ByColName(pane->grid->GetFirstDataRow(), rule.Column("Status")), "1");
  pane->ActionToggleSkip();
  EXPECT_TRUE(pane->Changed());
  EXPECT_TRUE(pane->changedMarker->isVisible());
  EXPECT_TRUE(pane->Action(ui::CExecRuleListPane::kDbSave)->isEnabled());
  EXPECT_EQ(pane->grid->GetTextMatrix_ByColName(pane->grid->GetFirstDataRow(), "RuleRuntimeStatus"), "2");
  pane->ActionToggleSkip();
  EXPECT_FALSE(pane->Changed());
  // Every action of a rule on a line of its own in the tip.
  const int actionColumn = pane->grid->ColIndex("RuleActionDesc");
  for (int r = pane->grid->GetFirstDataRow(); r <= pane->grid->GetLastDataRow(); ++r)
    EXPECT_EQ(pane->CellTip(r, actionColumn).find(" | "), std::string::npos);

  // Applied with nothing skipped: what the direct run does, as one undo step.
  const size_t undo = doc->UndoDepth();
  pane->Action(ui::CExecRuleListPane::kApply)->trigger();
  QApplication::processEvents();
  for (const auto& b : ui_->Boxes()) ADD_FAILURE() << b.text;
  EXPECT_EQ(doc->UndoDepth(), undo + 1);
  for (const QCut* c : doc->m_currentBar->cuts) EXPECT_NE(c->guid1, gone);
  ASSERT_TRUE(doc->Execute(document::ID_EDIT_UNDO));
  EXPECT_EQ(SavePiece("undone"), before);

  // Every rule skipped: hiding the pane forgets it; saving writes the states, all of them.
  pane->Action(ui::CExecRuleListPane::kDisableAll)->trigger();
  EXPECT_TRUE(pane->Changed());
  dock->hide();
  ASSERT_TRUE(ribbon_->Trigger(5201));
  EXPECT_FALSE(pane->Changed());
  pane->Action(ui::CExecRuleListPane::kDisableAll)->trigger();
  std::vector<CMGuid> on;
  for (int r = 0; r < pane->Table().RowCount(); ++r) {
    const BVT_Lib::DbValue stored = pane->Table().GetValue(5, r), id = pane->Table().GetValue(3, r);
    if (BVT_Lib::DBValue_ToInt(&stored, 0) == 1) on.push_back(BVT_Lib::DBValue_ToGuid(&id, nullptr));
  }
  ASSERT_FALSE(on.empty());
  ui_->QueueAnswer(platform::IDYES);
  pane->Action(ui::CExecRuleListPane::kDbSave)->trigger();
  EXPECT_FALSE(pane->Changed());
  auto stored = TornixDB::ProgramGateway().Connection()->NewStatement();
  stored->Prepare("SELECT RU_STATUS FROM RL_RULE WHERE RU_ID = ?");
  for (const CMGuid& id : on) {
    stored->Execute({platform::odbc::Value::Text(id.ToString())});
    ASSERT_TRUE(stored->Fetch());
    EXPECT_EQ(stored->Get(0).i, 2);
  }
  dock->hide();
}

// The tree pane's document data button: the piece counts of the document.
TEST_F(RulesWindowTest, DocumentDataDialogCountsThePieces) {
  Start();
  CCAMDoc* doc = app_->Document()->Doc();
  auto* tree = app_->MainFrame()->findChild<ui::CCAMTreePane*>();
  ASSERT_NE(tree, nullptr);
  QAction* info = nullptr;
  for (QAction* a : tree->ToolBar()->actions())
    if (a->data().toInt() == 33037) info = a;
  ASSERT_NE(info, nullptr);
  doc->UpdateAllViewsEx(nullptr, 0);
  ASSERT_TRUE(info->isEnabled());
  std::vector<std::string> values;
  ui::RulesExecDialog = [&](QDialog& d) {
    auto* dialog = qobject_cast<ui::CDocDataInfoDlg*>(&d);
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return int(QDialog::Rejected);
    dialog->show();
    for (int r = dialog->grid->GetFirstDataRow(); r <= dialog->grid->GetLastDataRow(); ++r)
      values.push_back(dialog->grid->GetTextMatrix_ByColName(r, "Value"));
    dialog->exit->click();
    return dialog->result();
  };
  info->trigger();
  EXPECT_EQ(values, (std::vector<std::string>{std::to_string(doc->m_vBar.size()), std::to_string(doc->m_vBar.size()), "0", "",
                                              std::to_string(doc->m_vBar.size()), "0"}));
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
  // Neither the rule list nor the pane of the rules to apply is offered without the database.
  EXPECT_FALSE(ribbon_->Trigger(5202));
  EXPECT_FALSE(ribbon_->Trigger(5201));
  EXPECT_EQ(app_->MainFrame()->findChild<ui::CRuleListDlg*>("ruleListDialog"), nullptr);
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
