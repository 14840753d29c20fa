// The lot compiled on worker threads gives the same bytes, the same messages, the same traces in
// the same order and the same object numbering after it as the serial run, on the LDA route and
// on a work-file route.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "core/app_log.h"
#include "libs/compiler/compiler_instance.h"
#include "libs/compiler/lda_package.h"
#include "model/cyberspace.h"
#include "print/lists/bin_list.h"
#include "tests/compiler/lot_fixture.h"

namespace {

namespace fs = std::filesystem;
using compiler_test::ReadFile;
using compiler_test::WithoutRunInfo;

class ParallelLot : public compiler_test::LotFixture {
 protected:
  // A list of `n` pieces of the three sample profiles, saved beside the sample lists; the piece
  // at `odd` takes the LDT named `oddLdt`.
  std::string MakeList(int n, int odd = -1, const char* oddLdt = "NOSUCH") {
    lists::BinList list = lists::BinList::Make(false);
    const char* pieces[][4] = {{"JAMB", "FRAMES", "W7058", "1850"}, {"SASH", "TUBES", "RT6040", "1200"},
                               {"MULLION", "ANGLES", "L5030", "2400"}};
    const double lengths[] = {1850, 1200, 2400};
    for (int i = 0; i < n; ++i) {
      lists::QBinEdtBar e;
      const auto& p = pieces[i % 3];
      e.name = std::string(p[0]) + "-" + std::to_string(i);
      e.series = p[1];
      e.code = p[2];
      e.length = lengths[i % 3];
      e.quantity = 1;
      lists::QBinListLDT l;
      l.name = i == odd ? oddLdt : p[0];
      e.ldts = {l};
      list.entries.push_back(e);
    }
    const std::string name = "lot" + std::to_string(n) + "_" + std::to_string(odd) + ".tmp";
    list.Save(Lot("Prog/" + name));
    return name;
  }
  // A list of `n` bars of the frame profile, two jambs each.
  std::string MakeBarList(int n) {
    lists::BinList list = compiler_test::BarList();
    const lists::QBinEdtBar bar = list.entries.front();
    list.entries.clear();
    for (int i = 0; i < n; ++i) {
      lists::QBinEdtBar b = bar;
      b.name += "-" + std::to_string(i);
      for (lists::QBinListPieces& p : b.pieces) p.name += "-" + std::to_string(i);
      list.entries.push_back(b);
    }
    const std::string name = "bars" + std::to_string(n) + ".tmp";
    list.Save(Lot("Prog/" + name));
    return name;
  }
  // The program, the message boxes, the traces and the ids taken by one compile with `threads`
  // threads.
  std::string Run(const std::string& list, const std::string& output, const std::string& configuration,
                  int flags, const std::string& produced, const char* threads) {
    const size_t shown = Boxes().size();
    std::string traces;
    SetDebugOutputSink([&traces](std::string_view t) { traces.append(t).push_back('\n'); });
    setenv("TORNIX_THREADS", threads, 1);
    cyberSpaceCount = 0;  // both runs number from the same start
    const int result = Compile(list, output, configuration, flags);
    const int32_t taken = cyberSpaceCount;
    unsetenv("TORNIX_THREADS");
    SetDebugOutputSink(nullptr);
    std::string program = ReadFile(Lot(produced));
    std::error_code ec;
    fs::remove(Lot(produced), ec);
    if (produced.size() > 4 && produced.substr(produced.size() - 4) == ".lda") program = WithoutRunInfo(program);
    return std::to_string(result) + " ids " + std::to_string(taken) + "\n" + Boxes().substr(shown) + "\n" + traces +
           "\n" + program;
  }
};

TEST_F(ParallelLot, SameBytesAsTheSerialRun) {
  const std::string lot200 = MakeList(200), bars40 = MakeBarList(40);
  struct Case {
    std::string list, output, configuration;
    int flags;
    std::string produced;
    bool packedSash = false;  // from here on SASH is an LDT package, compiled on the route's thread
  } cases[] = {
      {"pieces.tmp", "PIECES.lda", "LOT_ONE", 0, "Lda/PIECES.lda"},
      {"bars.tmp", "BARS.lda", "LOT_ONE", compiler::kFlagBarList, "Lda/BARS.lda"},
      {bars40, "BARS.lda", "LOT_ONE", compiler::kFlagBarList, "Lda/BARS.lda"},
      {lot200, "LOT.lda", "LOT_ONE", 0, "Lda/LOT.lda"},
      {"pieces.tmp", "PIECES.lda", "LOT_KWT", 0, "Lda/pieces.ncw"},
      {lot200, "LOT.lda", "LOT_KWT", 0, "Lda/lot.ncw"},
      {lot200, "LOT.lda", "LOT_ONE", 0, "Lda/LOT.lda", true},
  };
  for (const Case& c : cases) {
    if (c.packedSash && !fs::exists(Lot("Ldt/SASH.zip"))) {
      compiler::LdaPackage package;
      ASSERT_TRUE(package.Create(Lot("Ldt/SASH.zip").string()));
      ASSERT_TRUE(package.Add(Lot("Ldt/SASH.ldt").string(), "..\\SASH.ldt"));
      ASSERT_TRUE(package.Close());
      fs::copy_file(Lot("Ldt/SASH.zip"), Lot("Ldt/SASH.ldt"), fs::copy_options::overwrite_existing);
    }
    const std::string serial = Run(c.list, c.output, c.configuration, c.flags, c.produced, "1");
    const std::string parallel = Run(c.list, c.output, c.configuration, c.flags, c.produced, "8");
    EXPECT_GT(serial.size(), 100u) << c.list << " " << c.configuration;
    EXPECT_NE(serial.find("TornixCompiler End"), std::string::npos) << "no traces caught";
    EXPECT_EQ(parallel, serial) << c.list << " " << c.configuration;
  }
}

// A missing LDT in the middle of the list: the same first failure, whatever was read ahead.
TEST_F(ParallelLot, SameFailureAsTheSerialRun) {
  const std::string lot = MakeList(60, 37);
  const std::string serial = Run(lot, "LOT.lda", "LOT_ONE", 0, "Lda/LOT.lda", "1");
  const std::string parallel = Run(lot, "LOT.lda", "LOT_ONE", 0, "Lda/LOT.lda", "8");
  EXPECT_NE(serial.find("NOSUCH"), std::string::npos) << serial;
  EXPECT_EQ(parallel, serial);
}

// A piece whose machining program does not compile, in the middle of the list: its message box
// and the failure come once and in their place, whatever was compiled ahead.
TEST_F(ParallelLot, BoxesOfAFailingPieceComeOnce) {
  std::string jamb = ReadFile(Lot("Ldt/JAMB.ldt"));
  for (size_t at; (at = jamb.find("HOLE.LAV")) != std::string::npos;) jamb.replace(at, 8, "HOLX.LAV");
  std::ofstream(Lot("Ldt/BROKEN.ldt"), std::ios::binary) << jamb;
  std::ofstream(Lot("Cam/HOLX.LAV"), std::ios::binary) << "NAME HOLX\r\nNO_SUCH_WORD 1\r\nEND\r\n";
  const std::string lot = MakeList(60, 36, "BROKEN");
  const std::string serial = Run(lot, "LOT.lda", "LOT_ONE", 0, "Lda/LOT.lda", "1");
  const std::string parallel = Run(lot, "LOT.lda", "LOT_ONE", 0, "Lda/LOT.lda", "8");
  EXPECT_NE(serial.find("BROKEN"), std::string::npos) << serial;
  EXPECT_EQ(parallel, serial);
}

}  // namespace
