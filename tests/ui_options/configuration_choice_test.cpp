// The machine-configuration choice: the grid's size, the name under a point, and a click that
// answers.
#include <gtest/gtest.h>

#include <QTest>

#include "tests/ui_options/test_app.h"
#include "ui/configuration_choice_dlg.h"

namespace {

// Size and hit test are checked as plain functions first, then the dialog is driven with the mouse
// at points of the same grid. The expected sizes fit 206 plus 300 per column by 206 plus 100 per
// row, with two columns up to 15 names and three at 16.
TEST(ConfigurationChoice, GridSizes) {
  EXPECT_EQ(ui::ConfigurationDialogSize(2), QSize(806, 306));
  EXPECT_EQ(ui::ConfigurationDialogSize(3), QSize(806, 406));
  EXPECT_EQ(ui::ConfigurationDialogSize(15), QSize(806, 1006));
  EXPECT_EQ(ui::ConfigurationDialogSize(16), QSize(1106, 806));
}

TEST(ConfigurationChoice, NameUnderAPoint) {
  struct Case {
    int x, y, count, index;
  };
  // For 16 names, (450, 450) is column 1 of row 3, so the index is 3 * 3 + 1 = 10.
  const Case cases[] = {
      {150, 150, 2, 0},  {450, 150, 2, 1},  {150, 250, 3, 2},  {450, 250, 3, -1},  // no fourth name
      {150, 50, 2, 0},                                                            // above row 0: row 0
      {780, 150, 2, 1},  {1090, 150, 16, 2},                                     // right of the last column
      {150, 150, 0, -1}, {450, 450, 16, 10}, {50, 150, 2, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::ConfigurationAt(c.x, c.y, c.count), c.index) << c.x << "," << c.y << " of " << c.count;
}

TEST(ConfigurationChoice, AClickOnANameAnswersIt) {
  options_test::App();
  ui::CSceltaConfigurazioneDlg dialog({"Line 1", "Line 2", "Saw"}, "/no/such/folder/");
  dialog.show();
  EXPECT_EQ(dialog.size(), QSize(806, 406));
  QTest::mouseMove(&dialog, QPoint(450, 150));
  EXPECT_EQ(dialog.Hovered(), 1);
  // Column 1 of row 2 would be index 5, beyond the three names, so the dialog stays open.
  QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(450, 350));  // no name there
  EXPECT_TRUE(dialog.isVisible());
  QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(150, 250));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Chosen(), 2);
  // With no names there is nothing to ask, and the answer is empty.
  EXPECT_EQ(ui::ChooseConfiguration({}, "", nullptr), std::nullopt);
}

}  // namespace
