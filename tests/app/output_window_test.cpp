// The output commands through the program's main window on a virtual display: the sample jamb
// compiled to an LDA program from the ribbon, and to an ISO program that the RS-274 interpreter
// accepts and whose moves reach every hole's depth on its axis.
#include <gtest/gtest.h>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "machine/doc_machine.h"
#include "machine/iso_writer.h"
#include "model/qbar.h"
#include "platform/paths.h"
#include "tests/app/app_fixture.h"
#include "tests/compiler/sample_lot.h"
#include "tests/machine/geometry_checks.h"
#include "tests/machine/rs274.h"
#include "ui/main_frame.h"
#include "ui/ribbon_bar.h"
#include "ui/shell_document.h"

namespace {

using app_test::AppFixture;
using compiler_test::At;
using compiler_test::TextAt;

class OutputWindowTest : public AppFixture {
 protected:
  bool Said(const std::string& key, const std::string& more = {}) const {
    const std::string text = GetMessageText(key);
    for (const auto& b : ui_->Boxes())
      if (b.text.find(text) != std::string::npos && b.text.find(more) != std::string::npos) return true;
    return false;
  }
};

TEST_F(OutputWindowTest, JambCompiledToLdaAndIsoFromTheRibbon) {
  auto app = Make(true);
  ASSERT_TRUE(app->InitInstance({(prog_ / "Ldt" / "JAMB.ldt").string()}));
  ui::CMainFrame* frame = app->MainFrame();
  ASSERT_NE(frame, nullptr);
  auto* ribbon = frame->findChild<ui::CRibbonBar*>("ribbon");
  ASSERT_NE(ribbon, nullptr);
  CCAMDoc* doc = app->Document()->Doc();
  ASSERT_TRUE(doc && doc->m_currentBar);

  // LDA: the library's name dialog is answered with the program of the piece in the LDA folder.
  const fs::path lda = platform::ToHostPath(cpdata->WorkFolders.LdaFolder + "jamb.lda");
  fs::remove(lda);
  ui_->QueueFile(lda.string());
  ASSERT_TRUE(ribbon->Trigger(1235));
  ASSERT_TRUE(fs::exists(lda)) << "no program at " << lda;
  EXPECT_TRUE(Said("IDS_PROGRAM_WRITTEN", "jamb.lda"));
  const std::string b = compiler_test::ReadFile(lda);
  ASSERT_GE(b.size(), 64u + 128u + 560u + 4 * 320u);
  EXPECT_EQ(b.substr(0, 4), "LDA\x1A");
  EXPECT_EQ(At<int16_t>(b, 50), 1);
  const size_t bar0 = 64 + 128, cut0 = bar0 + 560;
  EXPECT_EQ(TextAt(b, bar0, 20), "FRAMES");
  EXPECT_EQ(TextAt(b, bar0 + 20, 20), "W7058");
  EXPECT_EQ(At<int16_t>(b, bar0 + 164), 4);  // three hinge holes and the lock slot
  EXPECT_EQ(TextAt(b, cut0 + 3, 13), "HOLE");
  EXPECT_EQ(At<int32_t>(b, cut0 + 60), 250000);
  EXPECT_EQ(TextAt(b, cut0 + 3 * 320 + 3, 13), "SLOT");

  // ISO: operation list, tool moves and the program, each from its ribbon button.
  machine::RegisterMachineCommands();
  ribbon->RefreshStates();
  EXPECT_TRUE(ribbon->Trigger(1865));
  EXPECT_TRUE(doc->app.operationsMode);
  EXPECT_TRUE(ribbon->Trigger(1861));
  const fs::path iso = root_ / "JAMB.iso";
  ui_->QueueFile(iso.string());
  ASSERT_TRUE(ribbon->Trigger(1885));
  ASSERT_TRUE(fs::exists(iso));
  ASSERT_TRUE(rs274_test::HaveInterpreter()) << "rs274 (linuxcnc-uspace) is not installed";
  const machine::ToolMoves& moves = machine::MachineOf(*doc).toolPaths.toolMoves;
  std::ofstream((root_ / "tools.tbl").string()) << machine::IsoToolTable(moves);
  const fs::path canon = root_ / "canon.txt", err = root_ / "err.txt";
  EXPECT_EQ(rs274_test::RunInterpreter(iso.string(), (root_ / "tools.tbl").string(), canon.string(), err.string()), 0);
  EXPECT_EQ(rs274_test::Diagnostics(rs274_test::Read(err.string())), "");
  std::vector<geometry_checks::Point> feed;
  for (const rs274_test::Canon& c : rs274_test::CanonicalMoves(rs274_test::Read(canon.string())))
    if (c.feed) feed.push_back({c.v[0], c.v[1], c.v[2]});
  EXPECT_EQ(geometry_checks::ExpectMachined(*doc->m_currentBar, feed).holes, 3);
  app->ExitInstance();
}

}  // namespace
