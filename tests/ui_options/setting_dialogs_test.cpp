// The modification-password dialog: the rules of its OK as a table, a password never shown, and
// the piece file keeping it enciphered.
#include <gtest/gtest.h>

#include "tests/ui_options/test_app.h"
#include <QLineEdit>
#include <QPushButton>

#include "ldt/ldt_writer.h"
#include "model/qbar.h"
#include "tests/document/doc_fixture.h"
#include "ui/setting_dialogs.h"

namespace {

class PasswordDialog : public doc_test::DocTest {
 protected:
  void SetUp() override {
    options_test::App();
    DocTest::SetUp();
    Open("JAMB");
  }
};

TEST_F(PasswordDialog, OkRules) {
  struct Case {
    const char* password;
    const char* confirmation;
    bool closes;
    const char* stored;   // the piece's password afterwards
    const char* refusal;  // the box shown, when any
  };
  const Case cases[] = {
      {"", "", true, "", nullptr},
      {"abc", "", false, "old1", "IDS_PASSOWRD_CORTA"},
      {"", "abc", false, "old1", "IDS_PASSOWRD_CORTA"},
      {"abcd", "abce", false, "old1", "IDS_PASSOWRD_CONFERMA_NON_CORRISPONDE"},
      {"abcd", "abcd", true, "abcd", nullptr},
      {"abcdefghijklm", "abcdefghij", true, "abcdefghij", nullptr},  // ten characters at most
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.password) + "/" + c.confirmation);
    doc_->m_currentBar->editPassword = "old1";
    doc_->SetModifiedFlag(false);
    ui::CImpostAvanzateDlg dialog(*doc_);
    dialog.show();
    // The stored password is never shown.
    EXPECT_TRUE(dialog.Password()->text().isEmpty());
    EXPECT_EQ(dialog.Password()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.Confirmation()->echoMode(), QLineEdit::Password);
    dialog.Password()->insert(c.password);
    dialog.Confirmation()->insert(c.confirmation);
    const size_t boxes = ui_->Boxes().size();
    dialog.findChild<QPushButton*>("OK")->click();
    EXPECT_EQ(dialog.isVisible(), !c.closes);
    EXPECT_EQ(doc_->m_currentBar->editPassword, c.stored);
    EXPECT_EQ(doc_->IsModified(), c.closes);
    if (c.refusal) {
      ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
      EXPECT_EQ(ui_->Boxes().back().text, c.refusal);
      EXPECT_TRUE(dialog.Password()->text().isEmpty());
      EXPECT_TRUE(dialog.Confirmation()->text().isEmpty());
    } else {
      EXPECT_EQ(ui_->Boxes().size(), boxes);
    }
  }
}

TEST_F(PasswordDialog, ThePieceFileKeepsThePasswordEnciphered) {
  ui::CImpostAvanzateDlg dialog(*doc_);
  dialog.Password()->insert("Secret42");
  dialog.Confirmation()->insert("Secret42");
  dialog.accept();
  const std::string path = Scratch("protected.ldt");
  ASSERT_EQ(ldt::SaveLDTFile(doc_->m_currentBar, path), 1);
  const std::string bytes = doc_test::ReadAll(path);
  EXPECT_EQ(bytes.find("Secret42"), std::string::npos);
  // Opened again, the piece asks for it and keeps it.
  ASSERT_TRUE(doc_->OnOpenDocument(path));
  EXPECT_EQ(doc_->m_currentBar->editPassword, "Secret42");
}

}  // namespace

// The post-processor settings: what the dialog shows and what its OK stores and writes, read back
// through the start-up loader, in millimetres and in inches; the warning only when the rapid
// moves were built with the other setting; a distance that is no number is refused.
#include "core/runtime_data.h"
#include "core/settings.h"
#include "machine/doc_machine.h"
#include <QRadioButton>
#include "ui/setting_dialogs_post.h"

namespace {

class PostSettings : public doc_test::DocTest {
 protected:
  void SetUp() override {
    options_test::App();
    DocTest::SetUp();
    Open("JAMB");
    ini_ = Scratch("Tornix.ini");
    data_ = std::make_unique<CTornixRuntimeData>(Scratch("") , ini_);
    data_->LoadIniSettings();
    previous_ = cpdata;
    cpdata = data_.get();
  }
  void TearDown() override {
    cpdata = previous_;
    data_.reset();
    DocTest::TearDown();
  }
  std::string ini_;
  std::unique_ptr<CTornixRuntimeData> data_;
  CTornixRuntimeData* previous_ = nullptr;
};

TEST_F(PostSettings, ShowsStoresAndReadsBack) {
  struct Case {
    int units;
    double stored;
    int rtcpBefore;
    const char* shown;
    bool pickRtcp;
    const char* typed;
    double expected;  // millimetres read back
    bool movesBuilt;
    bool warned;
  };
  const Case cases[] = {
      {0, 10.0, 0, "10.00", true, "12,5", 12.5, false, false},
      {0, 7.25, 1, "7.25", false, "3", 3.0, true, true},
      {0, 7.25, 1, "7.25", true, "3", 3.0, true, false},  // the same setting: nothing to warn of
      {1, 25.4, 0, "1.0000", false, "2", 50.8, true, false},
      // A distance left as shown keeps its stored value, not the rounded text.
      {0, 7.126, 0, "7.13", false, nullptr, 7.126, false, false},
      {1, 10.0, 0, "0.3937", false, nullptr, 10.0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : c.shown);
    data_->Units = c.units;
    data_->PostRetractDistance = c.stored;
    data_->PostUseRtcp = static_cast<int16_t>(c.rtcpBefore);
    machine::MachineOf(*doc_).toolPaths.movesBuilt = c.movesBuilt;
    ui::CPostSettingsDlg dialog(doc_.get());
    EXPECT_EQ(dialog.Distance()->text().toStdString(), c.shown);
    EXPECT_EQ(dialog.WithoutRtcp()->isChecked(), c.rtcpBefore == 0);
    (c.pickRtcp ? dialog.WithRtcp() : dialog.WithoutRtcp())->setChecked(true);
    if (c.typed) dialog.Distance()->setText(c.typed);
    const size_t boxes = ui_->Boxes().size();
    dialog.findChild<QPushButton*>("OK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ui_->Boxes().size(), boxes + (c.warned ? 1 : 0));
    if (c.warned) EXPECT_EQ(ui_->Boxes().back().text, "IDS_RICALCOLARE_PERCORSO_G0");
    EXPECT_EQ(machine::MachineOf(*doc_).toolPaths.rtcp, c.pickRtcp);
    CTornixRuntimeData again(Scratch(""), ini_);
    again.LoadIniSettings();
    EXPECT_EQ(again.PostUseRtcp, c.pickRtcp ? 1 : 0);
    EXPECT_NEAR(again.PostRetractDistance, c.expected, 1e-6);
    EXPECT_EQ(ReadIniInt(ini_, "POST_SETTINGS", "USE_RTCP", -1), c.pickRtcp ? 1 : 0);
  }
}

TEST_F(PostSettings, ADistanceThatIsNoNumberIsRefused) {
  ui::CPostSettingsDlg dialog(doc_.get());
  dialog.show();
  dialog.Distance()->setText("1O");
  dialog.findChild<QPushButton*>("OK")->click();
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_FALSE(ui_->Boxes().empty());
  EXPECT_EQ(ui_->Boxes().back().text, "IDS_VALORE_NON_VALIDO");
  EXPECT_EQ(ReadIniInt(ini_, "POST_SETTINGS", "USE_RTCP", -1), -1);
}

}  // namespace
