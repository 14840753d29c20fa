// The input pane's lines and the function mode names.
#include "core/messages.h"
#include "tests/ui_panes/panes_fixture.h"
#include "ui/input_pane.h"

namespace panes_test {
namespace {

TEST_F(PanesTest, InputLinesCarryTheModeNameAndStartBelowBlankLines) {
  ui::CInputPane pane;
  pane.AddLine(nullptr, "dropped");
  ASSERT_EQ(pane.count(), 1);
  EXPECT_EQ(pane.item(0)->text().toStdString(), GetMessageText("IDS_ERROR_NO_OPEN_DOCUMENT"));
  pane.clear();
  doc_->m_nFunction = 0;
  pane.AddLine(doc_.get(), "12.5");
  ASSERT_EQ(pane.count(), 21);
  EXPECT_EQ(pane.item(20)->text(), "> 12.5");
  doc_->m_nFunction = 36;
  pane.AddLine(doc_.get(), "x");
  EXPECT_EQ(pane.item(21)->text(), "> x");
  doc_->m_nFunction = 11;
  pane.AddLine(doc_.get(), "y");
  std::string name = GetMessageText("FUNCTION_MEASURE");
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(pane.item(22)->text().toStdString(), name + "> y");
  EXPECT_EQ(ui::FunctionModeKey(8), "");
  EXPECT_EQ(ui::FunctionModeKey(35), "FUNCTION_SKETCH_Z_PICK");
}

}  // namespace
}  // namespace panes_test
