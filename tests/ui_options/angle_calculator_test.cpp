// The angle calculator: the head axes of dimensioned angles as a table, the right side as the
// left side with both angles negated, and the dialog's keys and buttons.
#include <gtest/gtest.h>

#include "tests/ui_options/test_app.h"
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/ui_service.h"
#include "ui/angle_calculator_dlg.h"

namespace {

TEST(AngleCalculator, HeadAxesOfDimensionedAngles) {
  struct Case {
    double first, second, b, c;
  };
  const Case cases[] = {
      {90, 90, -90, -90},  // the initial values: the direction (-1, 0, 0)
      {45, 90, -90, -45},  {30, 60, -108.4349, -28.7105}, {60, 45, -150, -40.8934},
      {0, 90, -90, 0},     {90, 30, 180, -30},            {120, 80, 106.9831, -58.8816},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.first) + " " + std::to_string(k.second));
    const auto left = ui::ComputeHeadAxes(k.first, k.second, true);
    ASSERT_TRUE(left.has_value());
    EXPECT_NEAR(left->b, k.b, 1e-4);
    EXPECT_NEAR(left->c, k.c, 1e-4);
    // The right side with the same angles is the left side with both negated.
    const auto right = ui::ComputeHeadAxes(k.first, k.second, false);
    const auto negated = ui::ComputeHeadAxes(-k.first, -k.second, true);
    ASSERT_TRUE(right && negated);
    EXPECT_NEAR(right->b, negated->b, 1e-9);
    EXPECT_NEAR(right->c, negated->c, 1e-9);
  }
}

TEST(AngleCalculator, TheDialogComputesOnItsButtonOnlyAndKeepsEnter) {
  options_test::App();
  platform::ScopedUi scoped(std::make_unique<platform::ScriptedUi>());
  ui::CAngleCalculatorDlg dialog(nullptr);
  dialog.show();
  EXPECT_TRUE(dialog.LeftSide()->isChecked());
  EXPECT_EQ(dialog.Edit(1923)->text(), "90.00");
  QTest::keyClick(dialog.Edit(1923), Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.Edit(1924)->text(), "0.00");
  dialog.Edit(1923)->setText("30");
  dialog.Edit(1521)->setText("60,0");  // a comma reads as the decimal point
  dialog.findChild<QPushButton*>("1925")->click();
  EXPECT_EQ(dialog.Edit(1924)->text(), "-108.43");
  EXPECT_EQ(dialog.Edit(1926)->text(), "-28.71");
  dialog.findChild<QRadioButton*>("1928")->click();
  dialog.findChild<QPushButton*>("1925")->click();
  EXPECT_EQ(dialog.Edit(1926)->text(), "28.71");
  dialog.Edit(1923)->setText("abc");
  EXPECT_FALSE(dialog.Compute());
  EXPECT_EQ(dialog.Edit(1926)->text(), "28.71");
  dialog.findChild<QPushButton*>("2")->click();
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
