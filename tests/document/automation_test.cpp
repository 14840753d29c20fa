// The automation methods without the bus: the presence answer, the untouched values of the
// LDT control, and the failure when the compiler library is not there.
#include "doc_fixture.h"
#include "document/automation.h"
#include "platform/paths.h"
#include "print/lists/dlw_records.h"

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
  const std::string list = (dir_ / "one.tmp").string();
  lists::DlwHeader one;
  one.format = "Direct LDA";
  one.versionText = "DLW 100";
  one.pieceCount = 1;
  ASSERT_TRUE(platform::WriteFileAtomic(list, lists::Encode(one)));
  EXPECT_EQ(automation.CompileText(list, "", "M", -1), 0);
  // A caller of the interface cannot answer a box: none is shown, the log tells why.
  EXPECT_TRUE(ui_->Boxes().empty());
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "Tornix: Failed loading TornixCompiler.dll");
  // The program's own service is back after the call.
  platform::Ui().MessageBox("after", "Tornix", platform::MB_OK);
  EXPECT_EQ(ui_->Boxes().size(), 1u);
}

// What is no list of one piece, and a mode other than an interactive print or a print job, is
// refused before the library is asked (no box, no print).
TEST_F(DocTest, AutomationPrintRefusesWhatIsNoOnePieceList) {
  document::Automation automation("NoSuchCompiler.dll");
  lists::DlwHeader header;
  header.format = "Direct LDA";
  header.versionText = "DLW 102";
  header.pieceCount = 1;
  const std::string one = (dir_ / "one.tmp").string(), three = (dir_ / "three.tmp").string();
  const std::string text = (dir_ / "passwd").string();
  ASSERT_TRUE(platform::WriteFileAtomic(one, lists::Encode(header)));
  header.pieceCount = 3;
  ASSERT_TRUE(platform::WriteFileAtomic(three, lists::Encode(header)));
  std::string lines;
  for (int i = 0; i < 40; ++i) lines += "user" + std::to_string(i) + ":x:1000:1000:User,,,:/home/user:/bin/bash\n";
  ASSERT_TRUE(platform::WriteFileAtomic(text, lines));
  EXPECT_TRUE(document::IsOnePieceList(one));
  struct Case {
    std::string list;
    int mode;
  };
  for (const Case& c : {Case{text, -1}, Case{text, 0}, Case{three, -1}, Case{one, 99}, Case{one, 1},
                        Case{(dir_ / "missing.tmp").string(), -1}, Case{dir_.string(), -1}}) {
    EXPECT_EQ(automation.CompileText(c.list, "", "M", c.mode), 0) << c.list << " " << c.mode;
  }
  EXPECT_TRUE(ui_->Boxes().empty());
}

}  // namespace
}  // namespace doc_test
