// The automation methods without the bus: the presence answer, the untouched values of the
// LDT control, and the failure when the compiler library is not there.
#include "doc_fixture.h"
#include "document/automation.h"

namespace doc_test {
namespace {

TEST_F(DocTest, AutomationWithoutTheCompilerLibraryReportsFailureToTheLog) {
  document::Automation automation("NoSuchCompiler.dll");
  std::vector<std::string> log;
  automation.SetUnattended([&](const std::string& line) { log.push_back(line); });
  EXPECT_EQ(automation.TornixPresent(), 170);
  double v[4] = {1, 2, 3, 4};
  EXPECT_EQ(automation.ShowLdtCtrl(1, "JAMB", "M", 100, 0, &v[0], &v[1], &v[2], &v[3]), 0);
  EXPECT_EQ(v[3], 4);
  EXPECT_EQ(automation.CompileLDA("list.tmp", "jamb.lda", "M", 2), 0);
  EXPECT_EQ(automation.CompileText("list.tmp", "", "M", -1), 0);
  // A caller of the interface cannot answer a box: none is shown, the log tells why.
  EXPECT_TRUE(ui_->Boxes().empty());
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "Tornix: Failed loading TornixCompiler.dll");
  // The program's own service is back after the call.
  platform::Ui().MessageBox("after", "Tornix", platform::MB_OK);
  EXPECT_EQ(ui_->Boxes().size(), 1u);
}

}  // namespace
}  // namespace doc_test
