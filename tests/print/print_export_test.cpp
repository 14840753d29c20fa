// The print export of a DLW list: only a list of exactly one piece prints, into a PDF when there
// is no printer dialog to show.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "libs/compiler/print_export.h"
#include "platform/ui_service.h"
#include "print/lists/bin_list.h"

namespace {

namespace fs = std::filesystem;

TEST(PrintExport, OnePieceListPrintsToPdfOthersDoNot) {
  const fs::path dir = fs::temp_directory_path() / ("tornix_print_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto ui = std::make_unique<platform::ScriptedUi>();
  platform::ScriptedUi* shown = ui.get();
  platform::ScopedUi scoped(std::move(ui));
  struct Case { int pieces; int result; bool pdf; } cases[] = {{1, 1, true}, {2, 1, false}, {0, 1, false}};
  for (const auto& c : cases) {
    lists::BinList list = lists::BinList::Make(false);
    for (int i = 0; i < c.pieces; ++i) {
      lists::QBinEdtBar e;
      e.name = "P" + std::to_string(i);
      e.length = 1000;
      list.entries.push_back(e);
    }
    const fs::path file = dir / ("list" + std::to_string(c.pieces) + ".dlw");
    ASSERT_TRUE(list.Save(file));
    EXPECT_EQ(compiler::PrintDlwList(nullptr, file.string(), "Lot", 0), c.result) << c.pieces;
    fs::path pdf = file;
    pdf.replace_extension(".pdf");
    EXPECT_EQ(fs::exists(pdf), c.pdf) << c.pieces;
    if (c.pdf) {
      std::ifstream in(pdf, std::ios::binary);
      char head[5] = {};
      in.read(head, 4);
      EXPECT_EQ(std::string(head), "%PDF");
    }
  }
  // A missing list: one error box, failure.
  EXPECT_EQ(compiler::PrintDlwList(nullptr, (dir / "none.dlw").string(), "Lot", -1), 0);
  EXPECT_EQ(shown->Boxes().size(), 1u);  // lists without exactly one piece show nothing
  fs::remove_all(dir);
}

}  // namespace
