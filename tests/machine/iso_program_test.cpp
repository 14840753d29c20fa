#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "machine/doc_machinings.h"
#include "machine/iso_writer.h"
#include "machine/tool_paths.h"
#include "platform/numbers.h"
#include "tests/document/doc_fixture.h"

extern char** environ;

namespace {

using namespace machine;
namespace fs = std::filesystem;

// Runs the standalone RS-274 interpreter on a program and its tool table; its exit status and
// what it printed.
int RunInterpreter(const std::string& program, const std::string& table, const std::string& out,
                   const std::string& err) {
  std::vector<std::string> args = {"rs274", "-g", "-t", table, program, out};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "rs274", &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Canon {
  bool feed;
  double v[6];  // x y z a b c
};

// The interpreter's straight moves, in order.
std::vector<Canon> CanonicalMoves(const std::string& text) {
  std::vector<Canon> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const bool feed = line.find("STRAIGHT_FEED(") != std::string::npos;
    const bool rapid = line.find("STRAIGHT_TRAVERSE(") != std::string::npos;
    if (!feed && !rapid) continue;
    std::string args = line.substr(line.find('(') + 1);
    args = args.substr(0, args.find(')'));
    Canon c{feed, {}};
    size_t at = 0;
    for (double& v : c.v) {
      const size_t end = args.find(',', at);
      std::string item = args.substr(at, end == std::string::npos ? std::string::npos : end - at);
      item.erase(0, item.find_first_not_of(' '));
      EXPECT_TRUE(platform::ParseWholeReal(item, v)) << item;
      at = end == std::string::npos ? args.size() : end + 1;
    }
    out.push_back(c);
  }
  return out;
}

// What the interpreter said beyond its progress line.
std::string Diagnostics(const std::string& err) {
  std::string out;
  std::istringstream in(err);
  std::string line;
  while (std::getline(in, line))
    if (line != "executing") out += line + "\n";
  return out;
}

bool HaveInterpreter() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin"})
    if (fs::exists(fs::path(dir) / "rs274")) return true;
  return false;
}

class IsoPrograms : public doc_test::DocTest {};

// The programs of the sample pieces: equal to the checked-in ones (TORNIX_WRITE_SAMPLES=1
// machine_test writes them again), accepted by the interpreter and moving the head through our
// tool moves.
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
      clamps.clear();
      const ToolMoves tm = BuildToolMoves(ops, ms, p, rtcp, clamps);
      ASSERT_FALSE(tm.moves.empty());

      IsoOutput out;
      out.rtcp = rtcp;
      out.isoDir = dir_.string() + "/";
      const std::string file = std::string(name) + (rtcp ? "_RTCP" : "") + ".iso";
      out.chooseFile = [&](const std::string& proposed) {
        EXPECT_EQ(proposed, dir_.string() + "/" + name + ".iso");
        return dir_.string() + "/" + file;
      };
      ASSERT_TRUE(out.Run(name, tm));
      const std::string program = Read(Scratch(file));
      if (write) {
        fs::create_directories(golden);
        std::ofstream(golden / file, std::ios::binary) << program;
      }
      EXPECT_EQ(program, Read((golden / file).string())) << "regenerate with TORNIX_WRITE_SAMPLES=1";

      std::ofstream(Scratch("tools.tbl")) << IsoToolTable(tm);
      const int rc = RunInterpreter(Scratch(file), Scratch("tools.tbl"), Scratch("canon.txt"),
                                    Scratch("err.txt"));
      EXPECT_EQ(rc, 0);
      EXPECT_EQ(Diagnostics(Read(Scratch("err.txt"))), "");
      const std::vector<Canon> canon = CanonicalMoves(Read(Scratch("canon.txt")));
      std::vector<const CToolMove*> motions;
      for (const CToolMove& m : tm.moves)
        if (m.IsPosition()) motions.push_back(&m);
      ASSERT_EQ(canon.size(), motions.size());
      for (size_t i = 0; i < canon.size(); ++i) {
        const ToolMoveCoordinates c = motions[i]->GetCoordinates();
        EXPECT_EQ(canon[i].feed, motions[i]->Kind() == CToolMove::kPathPoint) << i;
        EXPECT_NEAR(canon[i].v[0], c.x, 1e-4) << i;
        EXPECT_NEAR(canon[i].v[1], c.y, 1e-4) << i;
        EXPECT_NEAR(canon[i].v[2], c.z, 1e-4) << i;
        EXPECT_NEAR(canon[i].v[4], c.b, 1e-4) << i;
        EXPECT_NEAR(canon[i].v[5], c.c, 1e-4) << i;
      }
    }
  }
}

// A program that the interpreter refuses is told apart from a good one.
TEST_F(IsoPrograms, InterpreterRefusesABrokenProgram) {
  ASSERT_TRUE(HaveInterpreter());
  std::ofstream(Scratch("bad.iso")) << "G21\nG0 X10 Q\nM30\n";
  std::ofstream(Scratch("t.tbl")) << "T1 P1 Z0 D0\n";
  const int rc = RunInterpreter(Scratch("bad.iso"), Scratch("t.tbl"), Scratch("c.txt"), Scratch("e.txt"));
  EXPECT_TRUE(rc != 0 || !Diagnostics(Read(Scratch("e.txt"))).empty());
}

int FailingWriter(std::FILE*, const ToolMoves&, int, int) { return 1; }

TEST_F(IsoPrograms, WriterFailureIsToldAndThePartialFileRemoved) {
  ToolMoves tm;
  tm.moves.emplace_back(CToolMove::kPosition0, 0, 2, 1, 2, 3, 0, 0, 966, 7);
  tm.toolChanges.emplace_back();
  IsoOutput out;
  out.writers.plain = &FailingWriter;
  out.isoDir = dir_.string() + "/missing/";
  out.chooseFile = [&](const std::string& proposed) {
    EXPECT_EQ(proposed, "c:\\P1.iso");
    return Scratch("P1.iso");
  };
  EXPECT_FALSE(out.Run("P1", tm));
  EXPECT_FALSE(fs::exists(Scratch("P1.iso")));
  EXPECT_TRUE(Shown("IDS_ISO_NON_SCRITTO"));
  EXPECT_EQ(out.isoDir, dir_.string() + "/");

  out.chooseFile = [&](const std::string&) { return Scratch("no/such/dir/P1.iso"); };
  EXPECT_FALSE(out.Run("P1", tm));
  EXPECT_TRUE(Shown("IDS_IMPOSSIBILE_SCRIVERE_FILE"));
}

}  // namespace
