// The input pane's lines and the function mode names.
#include "core/messages.h"
#include "tests/ui_panes/panes_fixture.h"
#include "ui/input_pane.h"
#include "ui/small_functions.h"

#include <QLabel>

namespace panes_test {
namespace {

// Checks the prompt the input pane puts before each typed line, the mapping from function number
// to mode name behind it, the accepted rule data codes, and a widget font set and reset. The pane
// test changes only m_nFunction between AddLine calls on one pane, so its row indexes build on
// each other and the lines must keep their order.
TEST_F(PanesTest, InputLinesCarryTheModeNameAndStartBelowBlankLines) {
  ui::CInputPane pane;
  pane.AddLine(nullptr, "dropped");
  ASSERT_EQ(pane.count(), 1);
  EXPECT_EQ(pane.item(0)->text().toStdString(), GetMessageText("IDS_ERROR_NO_OPEN_DOCUMENT"));
  pane.clear();
  doc_->m_nFunction = 0;
  pane.AddLine(doc_.get(), "12.5");
  // The first line after the clear goes to row 20, below 20 blank rows, hence 21 rows; later lines
  // add one row each.
  ASSERT_EQ(pane.count(), 21);
  EXPECT_EQ(pane.item(20)->text(), "> 12.5");
  doc_->m_nFunction = 36;
  pane.AddLine(doc_.get(), "x");
  EXPECT_EQ(pane.item(21)->text(), "> x");
  doc_->m_nFunction = 11;
  pane.AddLine(doc_.get(), "y");
  std::string name = GetMessageText("FUNCTION_MEASURE");
  // The prompt shows the mode name in upper case; the unsigned char cast keeps toupper defined for
  // bytes above 127.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(pane.item(22)->text().toStdString(), name + "> y");
  EXPECT_EQ(pane.Document(), doc_.get());
  EXPECT_EQ(pane.currentRow(), pane.count() - 1);
  EXPECT_EQ(ui::FunctionModeKey(8), "");
  EXPECT_EQ(ui::FunctionModeKey(35), "FUNCTION_SKETCH_Z_PICK");
  // The input pane's names of the sketch modes, not the log's.
  doc_->m_nFunction = 26;
  EXPECT_EQ(ui::GetFunctionModeName(*doc_), "FUNCTION_SKETCH_SELECT_PLANE");
  doc_->m_nFunction = 27;
  EXPECT_EQ(ui::GetFunctionModeName(*doc_), "FUNCTION_SKETCH");
  EXPECT_EQ(ui::FunctionModeKey(-1), "");
}

TEST(SmallFunctions, KnownRuleDataCodes) {
  for (int code : {0, 10, 19, 101, 106, 110, 113, 120, 123, 130, 132, 140, 150, 200, 203, 300, 303, 500, 501, 10501})
    EXPECT_TRUE(ui::IsKnownRuleDataCode(code)) << code;
  // Several refused codes border accepted ones, such as 20 after 19 or 10500 before 10501.
  for (int code : {-1, 1, 9, 20, 100, 107, 114, 133, 141, 204, 304, 502, 10500, 10502})
    EXPECT_FALSE(ui::IsKnownRuleDataCode(code)) << code;
}

TEST(SmallFunctions, WindowFontSetAndReset) {
  panes_test::App();
  QLabel label;
  QFont big;
  big.setPointSize(31);
  ui::SetWindowFont(&big, &label);
  EXPECT_EQ(label.font().pointSize(), 31);
  ui::SetWindowFont(nullptr, &label);
  EXPECT_EQ(label.font().pointSize(), QFont().pointSize());
  ui::SetWindowFont(&big, nullptr);  // no window: nothing happens
}

}  // namespace
}  // namespace panes_test
