// The output commands through the program's main window on a virtual display: the sample jamb
// compiled to an LDA program from the ribbon, and to an ISO program that the RS-274 interpreter
// accepts and whose moves reach every hole's depth on its axis.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unzip.h>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/program_output.h"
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
namespace fs = std::filesystem;
using compiler_test::At;
using compiler_test::TextAt;

// A member of an LDA package (the program folder's configuration packs its programs).
std::string PackageMember(const fs::path& zip, const std::string& name) {
  std::string data;
  unzFile z = unzOpen64(zip.c_str());
  if (!z) return data;
  if (unzLocateFile(z, name.c_str(), 2) == UNZ_OK) {
    unz_file_info64 info{};
    unzGetCurrentFileInfo64(z, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    data.assign(info.uncompressed_size, '\0');
    if (unzOpenCurrentFile(z) == UNZ_OK) {
      unzReadCurrentFile(z, data.data(), static_cast<unsigned>(data.size()));
      unzCloseCurrentFile(z);
    }
  }
  unzClose(z);
  return data;
}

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
  // The program of one bar, in the package the machine gets: the frame's profile, its three
  // hinge holes and its lock slot.
  const std::string b = PackageMember(lda, "jamb.lda");
  ASSERT_GE(b.size(), 64u);
  EXPECT_EQ(b.substr(0, 4), "LDA\x1A");
  EXPECT_EQ(TextAt(b, 10, 40), "jamb.lda");
  EXPECT_EQ(At<int16_t>(b, 50), 1);
  auto count = [&b](const std::string& what) {
    int n = 0;
    for (size_t at = b.find(what); at != std::string::npos; at = b.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("FRAMES"), 1);
  EXPECT_EQ(count("W7058"), 1);
  // Each cut names its macro twice (the LAV and the machining).
  EXPECT_EQ(count(std::string("HOLE\0", 5)), 2 * 3);
  EXPECT_EQ(count(std::string("SLOT\0", 5)), 2 * 1);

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

// The print mode prints a one-piece list (offscreen: to the PDF beside it) and ends; a file that
// is no such list prints nothing.
TEST_F(OutputWindowTest, PrintModePrintsAOnePieceList) {
  const fs::path list = root_ / "jamb.tmp";
  {
    auto app = Make(true);
    ASSERT_TRUE(app->InitInstance({(prog_ / "Ldt" / "JAMB.ldt").string()}));
    document::ProgramOutput output(*app->Document()->Doc());
    bool cancelled = false;
    ASSERT_TRUE(output.WriteList(document::OutputRoute::Lda, output.EnteringPieces(document::OutputRoute::Lda),
                                 list.string(), 1, {}, cancelled));
    app->ExitInstance();
  }
  const Run printed = RunProgram({"/print", list.string()});
  EXPECT_EQ(printed.exitCode, 0) << printed.output;
  EXPECT_TRUE(fs::exists(root_ / "jamb.pdf")) << Log();
  EXPECT_NE(Log().find("print mode: printed " + list.string()), std::string::npos) << Log();

  WriteFile(root_ / "passwd", "root:x:0:0:root:/root:/bin/bash\n");
  const Run refused = RunProgram({"/print", (root_ / "passwd").string()});
  EXPECT_EQ(refused.exitCode, 0);
  EXPECT_FALSE(fs::exists(root_ / "passwd.pdf"));
  EXPECT_NE(Log().find("print mode: not printed"), std::string::npos) << Log();
}

}  // namespace
