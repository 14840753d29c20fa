// The widgets of saving: the version dialog binds its model, the repair command asks for its code
// once per run and shows its dialog, the auto-save timer saves on its tick when due.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "platform/ini.h"
#include "platform/ui_service.h"
#include "tests/ldt/ldt_test_support.h"
#include "tests/ui/save_test_app.h"
#include "ui/save_dialogs.h"

namespace {

namespace fs = std::filesystem;
using save_test::App;

// A click chooses, OK puts the choice in force for the run, Cancel leaves the version as it was.
TEST(SaveWidgets, VersionDialogChoosesAndOkSetsTheVersion) {
  App();
  ldt_test::SampleEnvironment env("ui_save_version", false);
  for (bool ok : {false, true}) {
    cpdata->OldLdtFormat = 0;
    ui::LdtVersionDlg dialog;
    EXPECT_TRUE(dialog.Button(document::LdtVersionDialog::kTornix50)->isChecked());
    EXPECT_FALSE(dialog.Button(document::LdtVersionDialog::kTornix31)->isEnabled());
    dialog.Button(document::LdtVersionDialog::kTornix40)->click();
    EXPECT_EQ(cpdata->OldLdtFormat, 0);
    auto* box = dialog.findChild<QDialogButtonBox*>();
    box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(cpdata->OldLdtFormat, ok ? 104 : 0);
    EXPECT_EQ(platform::IniReadInt(cpdata->IniPath, "GENERAL", "OLD_LDT_FORMAT", 0), 0);  // never stored
  }
}

// Runs `act` on the modal dialog once it is up.
void WhenModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    if (QWidget* w = QApplication::activeModalWidget()) act(w);
    else WhenModal(act);
  });
}

class RepairCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    env_ = std::make_unique<ldt_test::SampleEnvironment>("ui_save_repair", false);
    auto ui = std::make_unique<platform::ScriptedUi>();
    ui_ = ui.get();
    old_ = platform::SetUi(std::move(ui));
    ui::LdtRepairCommand::Lock();
    doc_.settings.dxfFolder = env_->DxfFolder();
    doc_.m_tools = ldt_test::OneTool();
    ASSERT_TRUE(doc_.OnOpenDocument(ldt_test::SamplesDir() + "/pieces/JAMB.ldt"));
    ini_ = cpdata->IniPath;
  }
  void TearDown() override {
    platform::SetUi(std::move(old_));
    ui::LdtRepairCommand::Lock();
  }
  std::unique_ptr<ldt_test::SampleEnvironment> env_;
  platform::ScriptedUi* ui_ = nullptr;
  std::unique_ptr<platform::UiService> old_;
  CCAMDoc doc_;
  std::string ini_;
};

// No code is built in: without a hash in the settings the repair is off.
TEST_F(RepairCommand, OffWhileNoCodeIsConfigured) {
  EXPECT_TRUE(document::LdtRepairEnabled(doc_));
  EXPECT_TRUE(ui::LdtRepairCommand::Codes(ini_).empty());
  EXPECT_FALSE(ui::LdtRepairCommand::Enabled(doc_, ini_));
  ui::LdtRepairCommand::Run(doc_, ini_, nullptr);  // returns at once, nothing asked
  EXPECT_FALSE(ui::LdtRepairCommand::Unlocked());
  EXPECT_FALSE(doc_.app.busy);
}

// Either configured code unlocks the repair once per run; a wrong one empties the field and
// says so. The dialog turns the piece and Cancel reads the file as stored.
TEST_F(RepairCommand, TheCodeOnceAThenTheDialog) {
  for (const char* key : {"REPAIR_ACCESS_HASH", "ADMIN_ACCESS_HASH"}) {
    SCOPED_TRACE(key);
    ui::LdtRepairCommand::Lock();
    platform::IniWriteString(ini_, "GENERAL", "REPAIR_ACCESS_HASH", "");
    platform::IniWriteString(ini_, "GENERAL", "ADMIN_ACCESS_HASH", "");
    platform::IniWriteString(ini_, "GENERAL", key, ui::AccessCode::NewHash("2468"));
    ASSERT_TRUE(ui::LdtRepairCommand::Enabled(doc_, ini_));
    std::vector<std::string> steps;
    WhenModal([&](QWidget* w) {
      auto* prompt = qobject_cast<ui::CPassFunzioneDlg*>(w);
      ASSERT_NE(prompt, nullptr);
      EXPECT_EQ(prompt->Entry()->echoMode(), QLineEdit::Password);
      prompt->Entry()->setText("1357");
      prompt->accept();
      steps.push_back("wrong:" + prompt->Entry()->text().toStdString());
      prompt->Entry()->setText("2468");
      WhenModal([&](QWidget* next) {
        auto* repair = qobject_cast<ui::CRiparaLDTDlg*>(next);
        ASSERT_NE(repair, nullptr);
        steps.push_back("repair");
        repair->Button(ui::CRiparaLDTDlg::kTurn)->click();
        steps.push_back("turns " + std::to_string(repair->Model().Orientation()));
        repair->reject();
      });
      prompt->accept();
    });
    ui::LdtRepairCommand::Run(doc_, ini_, nullptr);
    EXPECT_EQ(steps, (std::vector<std::string>{"wrong:", "repair", "turns 1"}));
    ASSERT_FALSE(ui_->Boxes().empty());
    EXPECT_NE(ui_->Boxes().back().text.find("IDS_PASSWORD_NON_CORRETTA"), std::string::npos);
    EXPECT_TRUE(ui::LdtRepairCommand::Unlocked());
    EXPECT_FALSE(doc_.IsModified());  // cancelled: the file as stored
    EXPECT_FALSE(doc_.app.busy);
    // Unlocked for the run: the next repair goes straight to the dialog.
    bool prompted = false;
    WhenModal([&](QWidget* w) {
      prompted = qobject_cast<ui::CPassFunzioneDlg*>(w) != nullptr;
      static_cast<QDialog*>(w)->reject();
    });
    ui::LdtRepairCommand::Run(doc_, ini_, nullptr);
    EXPECT_FALSE(prompted);
  }
}

// The dialog stands where the user left it: the first place 300, 200; a move stores x - 3, y - 21.
TEST_F(RepairCommand, DialogRemembersItsPlace) {
  ui::CRiparaLDTDlg dialog(doc_);
  EXPECT_EQ(dialog.pos(), QPoint(300, 200));
  dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(platform::IniReadInt(ini_, "DLGRIPARALDT", "HORIZ_POS", -999999), -999999);
  dialog.move(400, 321);
  QApplication::processEvents();
  EXPECT_EQ(platform::IniReadInt(ini_, "DLGRIPARALDT", "HORIZ_POS", 0), 397);
  EXPECT_EQ(platform::IniReadInt(ini_, "DLGRIPARALDT", "VERT_POS", 0), 300);
  dialog.hide();
  ui::CRiparaLDTDlg again(doc_);
  EXPECT_EQ(again.pos(), QPoint(397, 300));
}

TEST(SaveWidgets, AutoSaveTimerSavesOnTheDueTick) {
  App();
  ldt_test::SampleEnvironment env("ui_save_timer", false);
  CCAMDoc doc;
  doc.settings.dxfFolder = env.DxfFolder();
  doc.m_tools = ldt_test::OneTool();
  ASSERT_TRUE(doc.OnOpenDocument(ldt_test::SamplesDir() + "/pieces/JAMB.ldt"));
  const fs::path folder = fs::temp_directory_path() / ("ui_autosave_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  cpdata->WorkFolders.TmpFolder = (folder / "tmp").string() + "/";
  ui::AutoSaveTimer timer([&] { return &doc; }, 1, folder.string() + "/");
  int saves = 0;
  for (int tick = 1; tick <= 61; ++tick) saves += timer.Tick() ? 1 : 0;
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(fs::exists(folder / "JAMB.ldt"));
  fs::remove_all(folder);
}

}  // namespace
