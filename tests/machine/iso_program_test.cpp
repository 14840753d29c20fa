/*
 * Runs the path from a sample piece to an ISO program and back: machinings become operations,
 * operations become tool moves, IsoOutput writes the program, and an external interpreter turns it
 * into canonical moves that are compared with the machinings' solids. Because those solids, and
 * not the tool moves, are the reference, an error made while building the moves shows up as well.
 * The remaining tests cover a program the interpreter must refuse and outputs that fail while
 * writing or opening the file. Scratch files live in the fixture's folder, while the reference
 * programs sit in the samples' iso folder.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "machine/doc_machinings.h"
#include "machine/iso_writer.h"
#include "machine/tool_paths.h"
#include "platform/numbers.h"
#include "tests/document/doc_fixture.h"
#include "tests/machine/geometry_checks.h"
#include "tests/machine/rs274.h"

namespace {

using namespace machine;
using namespace rs274_test;
namespace fs = std::filesystem;

class IsoPrograms : public doc_test::DocTest {};

// The programs of the sample pieces: equal to the checked-in ones (TORNIX_WRITE_SAMPLES=1
// machine_test writes them again), accepted by the interpreter, whose moves reach every hole's
// depth on its axis and keep the tool inside each pocket.
TEST_F(IsoPrograms, SamplePiecesRunInTheInterpreter) {
  ASSERT_TRUE(HaveInterpreter()) << "rs274 (linuxcnc-uspace) is not installed";
  const fs::path golden = fs::path(doc_test::SamplesDir()) / "iso";
  const bool write = std::getenv("TORNIX_WRITE_SAMPLES") != nullptr;
  for (const char* name : doc_test::kSamplePieces) {
    for (bool rtcp : {false, true}) {
      SCOPED_TRACE(std::string(name) + (rtcp ? " rtcp" : " plain"));
      doc_->DeleteAllBars();
      Open(name);
      StandardProcessor p;
      p.tools = {{doc_->m_tools.empty() ? "" : doc_->m_tools[0]->name, {0, 0, 0, 12000, 0.4f, 0, 3}}};
      std::vector<int32_t> clamps;
      COperationList ops;
      ops.items.push_back(std::make_unique<COperation>(ClampOperation({300000, 1200000})));
      const auto ms = CollectCurrentMachinings(*doc_, {});
      BuildOperationList(ops, doc_->GetCurrentBarIndex(), ms, p, clamps);
      // The same vector goes to both builders, so whatever the first left in it is dropped before
      // the tool moves are built.
      clamps.clear();
      const ToolMoves tm = BuildToolMoves(ops, ms, p, rtcp, clamps);
      ASSERT_FALSE(tm.moves.empty());

      IsoOutput out;
      out.rtcp = rtcp;
      out.isoDir = dir_.string() + "/";
      const std::string file = std::string(name) + (rtcp ? "_RTCP" : "") + ".iso";
      out.chooseFile = [&](const std::string& proposed) {
        // The proposed name is the same with and without rtcp; the returned one differs, so for
        // JAMB the second run writes JAMB_RTCP.iso and leaves JAMB.iso alone.
        EXPECT_EQ(proposed, dir_.string() + "/" + name + ".iso");
        return dir_.string() + "/" + file;
      };
      ASSERT_TRUE(out.Run(name, tm));
      const std::string program = Read(Scratch(file));
      // When writing is on, the reference is replaced before the comparison below, which then
      // compares the program with itself; only a run without the variable detects a change.
      if (write) {
        fs::create_directories(golden);
        std::ofstream(golden / file, std::ios::binary) << program;
      }
      EXPECT_EQ(program, Read((golden / file).string())) << "regenerate with TORNIX_WRITE_SAMPLES=1";

      // The temporary stream closes at the end of the statement, so the table is complete on disk
      // before the interpreter opens it.
      std::ofstream(Scratch("tools.tbl")) << IsoToolTable(tm);
      const int rc = RunInterpreter(Scratch(file), Scratch("tools.tbl"), Scratch("canon.txt"),
                                    Scratch("err.txt"));
      EXPECT_EQ(rc, 0);
      EXPECT_EQ(Diagnostics(Read(Scratch("err.txt"))), "");
      // The interpreter's feed moves against the machinings' solids, not against our moves.
      std::vector<geometry_checks::Point> feed;
      for (const Canon& c : CanonicalMoves(Read(Scratch("canon.txt"))))
        if (c.feed) feed.push_back({c.v[0], c.v[1], c.v[2]});
      const geometry_checks::Counts n = geometry_checks::ExpectMachined(*doc_->m_currentBar, feed);
      // ExpectMachined skips muted machinings and those of other angles or kinds; without this
      // check a piece with nothing to compare would pass.
      EXPECT_GT(n.holes + n.pockets, 0);
    }
  }
}

// A program that the interpreter refuses is told apart from a good one.
TEST_F(IsoPrograms, InterpreterRefusesABrokenProgram) {
  ASSERT_TRUE(HaveInterpreter());
  std::ofstream(Scratch("bad.iso")) << "G21\nG0 X10 Q\nM30\n";
  std::ofstream(Scratch("t.tbl")) << "T1 P1 Z0 D0\n";
  const int rc = RunInterpreter(Scratch("bad.iso"), Scratch("t.tbl"), Scratch("c.txt"), Scratch("e.txt"));
  // Either sign counts as a refusal, the exact opposite of the sample test, which wants a zero
  // exit code and no diagnostics.
  EXPECT_TRUE(rc != 0 || !Diagnostics(Read(Scratch("e.txt"))).empty());
}

// A disk that fills while the program is written: the output fails and leaves no partial file.
TEST_F(IsoPrograms, AFailedWriteFailsTheOutputAndRemovesIt) {
  ToolMoves tm;
  // Enough moves that even one byte for each would pass the 4096-byte limit set below; toolChanges
  // gets one entry per move.
  for (int i = 0; i < 5000; ++i) {
    tm.moves.emplace_back(CToolMove::kPathPoint, 0, 1, i, 2, 3, 0, 0, 0, 0);
    tm.toolChanges.emplace_back();
  }
  for (bool rtcp : {false, true}) {
    IsoOutput out;
    out.rtcp = rtcp;
    out.isoDir = dir_.string() + "/";
    out.chooseFile = [&](const std::string&) { return Scratch("FULL.iso"); };
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default; ignored,
    // it lets the write return an error instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = out.Run("FULL", tm);
    // The limit holds for the whole process, so it is lifted before any check can write output of
    // its own. Only the soft limit was lowered, which is why it can be raised again.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_FALSE(fs::exists(Scratch("FULL.iso")));
    EXPECT_TRUE(Shown("IDS_ISO_NON_SCRITTO"));
  }
}

// Writes nothing and returns nonzero, which Run must take as a failure although the file itself
// could be opened.
int FailingWriter(std::FILE*, const ToolMoves&, int, int) { return 1; }

TEST_F(IsoPrograms, WriterFailureIsToldAndThePartialFileRemoved) {
  ToolMoves tm;
  tm.moves.emplace_back(CToolMove::kPosition0, 0, 2, 1, 2, 3, 0, 0, 966, 7);
  tm.toolChanges.emplace_back();
  IsoOutput out;
  out.writers.plain = &FailingWriter;
  out.isoDir = dir_.string() + "/missing/";
  out.programIni = Scratch("Tornix.INI");
  out.chooseFile = [&](const std::string& proposed) {
    EXPECT_EQ(proposed, "c:\\P1.iso");
    return Scratch("P1.iso");
  };
  EXPECT_FALSE(out.Run("P1", tm));
  EXPECT_FALSE(fs::exists(Scratch("P1.iso")));
  EXPECT_TRUE(Shown("IDS_ISO_NON_SCRITTO"));
  EXPECT_EQ(out.isoDir, dir_.string() + "/");
  EXPECT_EQ(ReadIniString(Scratch("Tornix.INI"), "CAM", "ISO_DIR"), dir_.string() + "/");

  // Here the file cannot even be opened, since its folder does not exist, and a different message
  // is expected.
  out.chooseFile = [&](const std::string&) { return Scratch("no/such/dir/P1.iso"); };
  EXPECT_FALSE(out.Run("P1", tm));
  EXPECT_TRUE(Shown("IDS_IMPOSSIBILE_SCRIVERE_FILE"));
}

}  // namespace
