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
