// The automation methods without the bus: the presence answer, the untouched values of the
// LDT control, and the failure when the compiler library is not there.
#include "doc_fixture.h"
#include "document/automation.h"

namespace doc_test {
namespace {

TEST_F(DocTest, AutomationWithoutTheCompilerLibraryReportsFailure) {
  document::Automation automation("NoSuchCompiler.dll");
  EXPECT_EQ(automation.TornixPresent(), 170);
  double v[4] = {1, 2, 3, 4};
  EXPECT_EQ(automation.ShowLdtCtrl(1, "JAMB", "M", 100, 0, &v[0], &v[1], &v[2], &v[3]), 0);
  EXPECT_EQ(v[3], 4);
  EXPECT_EQ(automation.CompileLDA("list.tmp", "jamb.lda", "M", 2), 0);
  EXPECT_EQ(automation.CompileText("list.tmp", "", "M", -1), 0);
  ASSERT_EQ(ui_->Boxes().size(), 2u);
  EXPECT_EQ(ui_->Boxes()[0].text, "Failed loading TornixCompiler.dll");
  EXPECT_EQ(ui_->Boxes()[0].caption, "Tornix");
  EXPECT_EQ(ui_->Boxes()[0].style & platform::MB_ICONMASK, platform::MB_ICONERROR);
}

}  // namespace
}  // namespace doc_test
