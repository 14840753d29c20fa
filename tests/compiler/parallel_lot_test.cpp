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
#include "tests/compiler/parallel_lot_fixture.h"

namespace {

namespace fs = std::filesystem;
using compiler_test::ReadFile;
using compiler_test::WithoutRunInfo;

using compiler_test::ParallelLot;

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
