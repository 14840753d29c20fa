// The KW-T and MECAL work files compiled on worker threads: the same bytes, messages, traces and
// numbering after them as the serial run, whatever was compiled ahead.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "libs/compiler/compiler_instance.h"
#include "tests/compiler/parallel_lot_fixture.h"

namespace {

using compiler_test::ParallelLot;
using compiler_test::ReadFile;

struct Case {
  std::string list, output, configuration;
  int flags;
  std::string produced;
};

class WorkFileParallel : public ParallelLot {
 protected:
  // `result` is the route's result; `shown` a text the serial run gives.
  void ExpectSameAsSerial(const Case& c, char result, const std::string& shown) {
    const std::string serial = Run(c.list, c.output, c.configuration, c.flags, c.produced, "1");
    const std::string parallel = Run(c.list, c.output, c.configuration, c.flags, c.produced, "8");
    EXPECT_NE(serial.find("TornixCompiler End"), std::string::npos) << "no traces caught";
    EXPECT_EQ(serial.front(), result) << serial;
    EXPECT_NE(serial.find(shown), std::string::npos) << serial;
    EXPECT_EQ(parallel, serial) << c.list << " " << c.configuration;
  }
};

TEST_F(WorkFileParallel, SameBytesAsTheSerialRun) {
  const std::string lot200 = MakeList(200), bars40 = MakeBarList(40);
  const Case cases[] = {
      {"pieces.tmp", "PIECES.lda", "LOT_KWT", 0, "Lda/pieces.ncw"},
      {"bars.tmp", "BARS.lda", "LOT_KWT", compiler::kFlagBarList, "Lda/bars.ncw"},
      {bars40, "BARS.lda", "LOT_KWT", compiler::kFlagBarList, "Lda/bars.ncw"},
      {lot200, "LOT.lda", "LOT_KWT", 0, "Lda/lot.ncw"},
      {"pieces.tmp", "PIECES.cms", "LOT_MCL", 0, "Lda/pieces.cms"},
      {lot200, "LOT.cms", "LOT_MCL", 0, "Lda/lot.cms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list + " " + c.configuration);
    ExpectSameAsSerial(c, '1', "TornixCompiler End");
  }
}

// A missing LDT, or a piece whose machining program does not compile, in the middle of the list:
// the same first failure and its box once, in its place.
TEST_F(WorkFileParallel, SameFailureAsTheSerialRun) {
  std::string jamb = ReadFile(Lot("Ldt/JAMB.ldt"));
  for (size_t at; (at = jamb.find("HOLE.LAV")) != std::string::npos;) jamb.replace(at, 8, "HOLX.LAV");
  std::ofstream(Lot("Ldt/BROKEN.ldt"), std::ios::binary) << jamb;
  std::ofstream(Lot("Cam/HOLX.LAV"), std::ios::binary) << "NAME HOLX\r\nNO_SUCH_WORD 1\r\nEND\r\n";
  const std::string missing = MakeList(60, 37), broken = MakeList(60, 36, "BROKEN");
  for (const char* configuration : {"LOT_KWT", "LOT_MCL"}) {
    SCOPED_TRACE(configuration);
    const std::string produced = std::string(configuration) == "LOT_KWT" ? "Lda/lot.ncw" : "Lda/lot.cms";
    ExpectSameAsSerial({missing, "LOT.cms", configuration, 0, produced}, '0', "NOSUCH");
    ExpectSameAsSerial({broken, "LOT.cms", configuration, 0, produced}, '0', "BROKEN");
  }
}

}  // namespace
