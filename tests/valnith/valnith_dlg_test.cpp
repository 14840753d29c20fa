/*
 * Opens the dialog over a ValnithChecks built by the fixture and reads the outcome from the lists,
 * the pictures, the buttons and the INI file. The INI file carries the choice: selecting a usable
 * configuration writes its name there, and the test button makes the dialog follow what is stored.
 * The machine must be prepared before Make, and the checks object must outlive the dialog, which
 * is handed a reference to it. App has to run first, because Qt widgets need a QApplication.
 */
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "tests/valnith/valnith_fixture.h"
#include "tools/valnith/valnith_dlg.h"

namespace valnith_test {
namespace {

class ValnithDialogTest : public ValnithFixture {};

TEST_F(ValnithDialogTest, ShowsTheChecksAndWritesTheChosenConfiguration) {
  App();
  StandardConfigurations();
  Write("C:\\MC01\\CAM\\tools.txt");
  const std::string ini = MainProgram();
  // M2 is stored as the current configuration, and its work folder exists without a tools.txt.
  // That gives the opening state below: the second row is current, picture 2 is -1 and the run
  // button is disabled.
  platform::IniWriteString(ini, "GENERAL", "MACHINE_NAME", "M2");
  // The length 7 counts the embedded zeros: two names of two characters, a zero after each, and
  // the final extra zero. Without it the string would end at the first zero and list M1 alone.
  SetList(std::string("M1\0M2\0\0", 7));
  auto checks = Make();
  valnith::CValnithDlg dialog(*checks);
  dialog.show();

  ASSERT_EQ(dialog.MachineList()->topLevelItemCount(), 1);
  EXPECT_EQ(dialog.MachineList()->topLevelItem(0)->text(1), "OK");
  EXPECT_EQ(dialog.FileList()->count(), 1);
  ASSERT_EQ(dialog.ConfigurationList()->topLevelItemCount(), 2);
  EXPECT_EQ(dialog.ConfigurationList()->currentItem(), dialog.ConfigurationList()->topLevelItem(1));
  EXPECT_EQ(dialog.Picture(0), 1);
  EXPECT_EQ(dialog.Picture(1), 1);
  EXPECT_EQ(dialog.Picture(2), -1);
  EXPECT_FALSE(dialog.RunButton()->isEnabled());
  // Filling the list chose nothing.
  EXPECT_EQ(platform::IniReadString(ini, "GENERAL", "MACHINE_NAME"), "M2");

  dialog.ConfigurationList()->setCurrentItem(dialog.ConfigurationList()->topLevelItem(0));
  EXPECT_EQ(platform::IniReadString(ini, "GENERAL", "MACHINE_NAME"), "M1");
  EXPECT_EQ(dialog.Picture(2), 1);
  EXPECT_TRUE(dialog.RunButton()->isEnabled());
  // Moving to an unusable row: the row that loses the selection writes nothing.
  dialog.ConfigurationList()->setCurrentItem(dialog.ConfigurationList()->topLevelItem(1));
  EXPECT_EQ(platform::IniReadString(ini, "GENERAL", "MACHINE_NAME"), "M1");
  EXPECT_FALSE(dialog.RunButton()->isEnabled());

  // The unusable row wrote nothing, so the INI file still says M1 and the test button brings the
  // selection back to the first row.
  dialog.TestButton()->click();
  EXPECT_EQ(dialog.ConfigurationList()->currentItem(), dialog.ConfigurationList()->topLevelItem(0));
  EXPECT_TRUE(dialog.RunButton()->isEnabled());

  dialog.ExitButton()->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(ValnithDialogTest, TheHighlightedRowCanBeChosenByClickingIt) {
  App();
  StandardConfigurations();
  Write("C:\\MC01\\CAM\\tools.txt");
  const std::string ini = MainProgram();
  // No configuration in the INI file: the first row is highlighted, nothing is chosen yet.
  SetList(std::string("M1\0M2\0\0", 7));
  auto checks = Make();
  valnith::CValnithDlg dialog(*checks);
  dialog.show();
  QTreeWidget* list = dialog.ConfigurationList();
  ASSERT_EQ(list->currentItem(), list->topLevelItem(0));
  EXPECT_FALSE(dialog.RunButton()->isEnabled());
  // A click on the highlighted row does not change the current row.
  emit list->itemClicked(list->topLevelItem(0), 0);
  EXPECT_EQ(platform::IniReadString(ini, "GENERAL", "MACHINE_NAME"), "M1");
  EXPECT_EQ(dialog.Picture(2), 1);
  EXPECT_TRUE(dialog.RunButton()->isEnabled());
}

TEST_F(ValnithDialogTest, OpensWithNothingFoundAndClosesByEscape) {
  App();
  auto checks = Make("NoSuchConfigurator.dll");
  valnith::CValnithDlg dialog(*checks);
  dialog.show();
  EXPECT_EQ(dialog.MachineList()->topLevelItemCount(), 0);
  EXPECT_EQ(dialog.FileList()->count(), 3);
  EXPECT_EQ(dialog.Picture(0), -1);
  EXPECT_EQ(dialog.Picture(1), -1);
  // Picture 2 tells three states apart in these tests: 1 for a usable choice, -1 for M2 without
  // its tool table, 0 here where there is no configuration at all.
  EXPECT_EQ(dialog.Picture(2), 0);
  EXPECT_FALSE(dialog.RunButton()->isEnabled());
  dialog.OpenButton()->click();
  ASSERT_EQ(ui_->Boxes().size(), 1u);
  EXPECT_EQ(ui_->Boxes()[0].text, "IDS_CONF_DLL_MANCANTE");
  dialog.reject();
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace valnith_test
