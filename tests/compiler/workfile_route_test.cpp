// The KW-T and MECAL routes on the sample lot: the work files against their golden files and
// against values worked out by hand from the sample pieces, the route choice of CompileLDA, the
// call of the outside compiler, and the failures.
#include <sys/stat.h>

#include <sstream>

#include <chrono>
#include <fstream>

#include "libs/compiler/lda_package.h"
#include "libs/compiler/tornix_compiler.h"
#include "platform/dynlib.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "tests/compiler/lot_fixture.h"
#include "tests/support/file_size_limit.h"

namespace {

namespace fs = std::filesystem;
using namespace compiler;
using compiler_test::ReadFile;
using WorkFileLot = compiler_test::LotFixture;

const std::string kSamples = TORNIX_SAMPLES;

// The work file against its golden file (regenerated with TORNIX_WRITE_GOLDEN).
void CheckTextGolden(const fs::path& file, const std::string& goldenName) {
  const fs::path golden = kSamples + "/lot/golden/" + goldenName;
  const std::string text = ReadFile(file);
  if (getenv("TORNIX_WRITE_GOLDEN")) std::ofstream(golden, std::ios::binary) << text;
  EXPECT_EQ(text, ReadFile(golden)) << goldenName << " differs from its golden file";
}

// The blocks of a KW-T work file, each as "header|key=value|...|" (comment lines left out);
// every line must end in CR LF.
std::vector<std::string> KwtBlocks(const std::string& text) {
  std::vector<std::string> blocks;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos || line.compare(first, 2, "//") == 0) continue;
    line = line.substr(first);
    if (line[0] == ':') {
      blocks.push_back(line + "|");
      continue;
    }
    const size_t eq = line.find('=');
    std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    while (!value.empty() && value.front() == ' ') value.erase(0, 1);
    while (!value.empty() && value.back() == ' ') value.pop_back();
    blocks.back() += key + "=" + value + "|";
  }
  return blocks;
}

// A work block of the sample pieces. Every sample machining stands at angle A 90 (side 3): WX1 is
// its X, WY1 = MaxH - H, and V = -W; its distance is 0, so WHeight = max(0, V) = 0 and, with its
// one pass of `depth`, WDepth = (0 - V) + depth = W + depth; when W > 0 the step lines are the
// face WDT0D = W and the pass WDT1D = W + depth.
std::string Work(int no, const std::string& kind, double x, double wy1, double w, double depth, double angle,
                 int prior) {
  auto g = [](double v) { return platform::FormatGeneral(v); };
  std::string s = ":WORK|WNo=" + std::to_string(no) + "|" + kind + "WToolID=\"D8\"|WSide=3|WX1=" + g(x) +
                  "|WY1=" + g(wy1) + "|WHeight=0|WDepth=" + g(w + depth) + "|WAngle=" + g(angle) +
                  "|WPriority=" + std::to_string(prior) + "|WBroach=0|";
  if (w > 0) s += "WDT0D=" + g(w) + "|WDT0M=0|WDT0F=1|";
  if (w > 0 && depth > 0) s += "WDT1D=" + g(w + depth) + "|WDT1M=1.0|WDT1F=1.0|";
  return s;
}
const std::string kHole = "WComment=\"Drilling\"|WType=\"D\"|WW1=20|";           // HOLE.LAV: D 20
const std::string kSlot = "WComment=\"Asola\"|WType=\"L\"|WW1=40|WW2=10|";       // SLOT.LAV: L 40, W 10
const std::string kPocket = "WComment=\"Rettangolo\"|WType=\"R\"|WW1=40|WW2=20|WW3=4|";  // POCKET: A 40, B 20, R 4

std::string Bar(int no, const char* serie, const char* code, int length, int width, int height) {
  return ":BAR|BNo=" + std::to_string(no) + "|BDescription=\"" + serie + "\"|BIdentNo=\"" + code +
         "\"|BSurface=\"\"|BLength=" + std::to_string(length) + "|BCount=1|BWidth=" + std::to_string(width) +
         "|BHeight=" + std::to_string(height) + "|";
}
// Cut angles 90/90 on every sample piece: 90.00 in all four lines, whatever the orientation.
std::string Cut(int no, const char* name, const std::string& partNo, int rotation, int length, bool vertical) {
  const std::string h = "CAngleLH=90.00|CAngleRH=90.00|", v = "CAngleLV=90.00|CAngleRV=90.00|";
  return ":CUT|CNo=" + std::to_string(no) + "|CCount=1|CDescription=\"" + name + "\"|CComNo=\"" + name +
         "\"|CStation=0|CPartNo=" + partNo + "|CRotation=" + std::to_string(rotation) +
         "|CLength=" + std::to_string(length) + "|" + (vertical ? v + h : h + v);
}

// The JAMB's machinings, by priority: the lock slot (no group: 0) at X 900, H 40, W 0
// (WY1 = 58 - 40); the three hinge holes (group 1, priorities 1 to 3) at X 250 + 40 i on the
// guide, W 30 and H 10 + 20 from the origin point (WY1 = 58 - 30); the slot 15 deep, the holes 10.
std::vector<std::string> JambWorks() {
  return {Work(1, kSlot, 900, 18, 0, 15, 0, 0), Work(2, kHole, 250, 28, 30, 10, 0, 1),
          Work(3, kHole, 290, 28, 30, 10, 0, 2), Work(4, kHole, 330, 28, 30, 10, 0, 3)};
}

const std::vector<std::string> kKwtHead = {
    ":OPTIONS|OScale=1|OSecSurf=0|OSecIntr=0|OSecExtr=0|OVendorID=2100|",
};

TEST_F(WorkFileLot, KwtListOfPieces) {
  ASSERT_EQ(Compile("pieces.tmp", "PIECES.lda", "LOT_KWT", 0), 1) << Boxes();
  const fs::path file = Lot("Lda/pieces.ncw");  // the name in small letters, ".lda" made ".ncw"
  std::vector<std::string> expected = kKwtHead;
  expected.push_back(":JOB|cncdriver=109|info=\"QVCAM->KW-T\"|JNo=1|JIdentNo=\"pieces\"|");
  // W7058 spans 70 x 58 at rotation 0.
  expected.push_back(Bar(1, "FRAMES", "W7058", 1850, 70, 58));
  expected.push_back(Cut(1, "JAMB-1", "", 0, 1850, false));
  for (const auto& w : JambWorks()) expected.push_back(w);
  // RT6040 spans 60 x 40. The pocket at X 600 (W 0, H 20: WY1 = 40 - 20) turned by 90 in its
  // plane, 6 deep; the muted tapping has no record; the drain hole at X 300 on reference point 2
  // (W 0, H 10: WY1 = 40 - 10), 3 deep.
  expected.push_back(Bar(2, "TUBES", "RT6040", 1200, 60, 40));
  expected.push_back(Cut(1, "SASH-1", "", 0, 1200, false));
  expected.push_back(Work(1, kPocket, 600, 20, 0, 6, 90, 0));
  expected.push_back(Work(2, kHole, 300, 30, 0, 3, 0, 0));
  // L5030 (50 x 30) placed turned by 90: width and height from the turned extents, CRotation 1,
  // vertical cut angles first. Its axis line at W 50, H 25 of the turned section: holes and slots
  // at 300 + 450 i (WY1 = 50 - 25, W 50), 8 deep; the probed hole at X 50 on W 0, 5 deep. The piece is
  // symmetric about its middle: the slot past half its length (1650 > 1200) turns by 180 - 0.
  expected.push_back(Bar(3, "ANGLES", "L5030", 2400, 50, 30));
  expected.push_back(Cut(1, "MULLION-1", "", 1, 2400, true));
  expected.push_back(Work(1, kHole, 300, 25, 50, 8, 0, 0));
  expected.push_back(Work(2, kSlot, 750, 25, 50, 8, 0, 0));
  expected.push_back(Work(3, kHole, 1200, 25, 50, 8, 0, 0));
  expected.push_back(Work(4, kSlot, 1650, 25, 50, 8, 180, 0));
  expected.push_back(Work(5, kHole, 50, 25, 0, 5, 0, 0));
  EXPECT_EQ(KwtBlocks(ReadFile(file)), expected);
  CheckTextGolden(file, "LOT_KWT_PIECES.ncw");
  EXPECT_TRUE(fs::exists(Lot("Lda/pieces.TXT")));  // the debug listing beside it
}

TEST_F(WorkFileLot, KwtListOfBars) {
  ASSERT_EQ(Compile("bars.tmp", "BARS.lda", "LOT_KWT", kFlagBarList), 1) << Boxes();
  const fs::path file = Lot("Lda/bars.ncw");
  std::vector<std::string> expected = kKwtHead;
  expected.push_back(":JOB|cncdriver=109|info=\"QVCAM->KW-T\"|JNo=1|JIdentNo=\"bars\"|");
  expected.push_back(Bar(1, "FRAMES", "W7058", 6000, 70, 58));
  // Each jamb is a cut of bar 1: part numbers 101 and 102, works numbered from 1 in each.
  expected.push_back(Cut(1, "JAMB-A", "101", 0, 1850, false));
  for (const auto& w : JambWorks()) expected.push_back(w);
  expected.push_back(Cut(2, "JAMB-B", "102", 0, 1850, false));
  for (const auto& w : JambWorks()) expected.push_back(w);
  EXPECT_EQ(KwtBlocks(ReadFile(file)), expected);
  CheckTextGolden(file, "LOT_KWT_BARS.ncw");
}

// The machining lines of a MECAL file as its fields; bar lines and machining lines alike.
std::vector<std::string> MclLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The JAMB on a MECAL machine: A 90 gives A=-90.00 and leaves Y1 (W) and Z1 (H) as they are; one
// Z step of the depth downwards: PAR1 = -(2 - 1) x -depth = depth (the slot 15, the holes 10).
std::vector<std::string> JambLines(const std::string& name) {
  const std::string h = "#" + name + " WRK=";
  return {h + "SLOT QTA=0 TOOL=D8 PAR1=15.00 PAR2=40.00 PAR3=10.00 X1=900.00 Y1=0.00 Z1=40.00 H=2 ANG=0.00 A=-90.00",
          h + "DRILL QTA=0 TOOL=D8 PAR1=10.00 PAR2=20.00 X1=250.00 Y1=30.00 Z1=30.00 H=2 ANG=0.00 A=-90.00",
          h + "DRILL QTA=0 TOOL=D8 PAR1=10.00 PAR2=20.00 X1=290.00 Y1=30.00 Z1=30.00 H=2 ANG=0.00 A=-90.00",
          h + "DRILL QTA=0 TOOL=D8 PAR1=10.00 PAR2=20.00 X1=330.00 Y1=30.00 Z1=30.00 H=2 ANG=0.00 A=-90.00"};
}

TEST_F(WorkFileLot, MecalListOfPieces) {
  ASSERT_EQ(Compile("pieces.tmp", "PIECES.cms", "LOT_MCL", 0), 1) << Boxes();
  const fs::path file = Lot("Lda/pieces.cms");
  // Cuts 90/90: TT=0. TK is the H extent and WT the W extent at rotation 0 and 180; the turned
  // L5030 exchanges them (TK 30 of its turned section, WT 50) and gets ANG=90.00.
  std::vector<std::string> expected = {
      "#JAMB-1 PRF=FRAMES\\W7058 LEN=1850.00 TT=0 TTSX1=90.00 TTDX1=90.00 NUM=1 TK=58.00 WT=70.00 MY=0 FLD=SN"};
  for (const auto& l : JambLines("JAMB-1")) expected.push_back(l);
  // D8 is a drill of the tool list (kind 1): the holes are DRILL lines.
  for (const char* l :
       {"#SASH-1 PRF=TUBES\\RT6040 LEN=1200.00 TT=0 TTSX1=90.00 TTDX1=90.00 NUM=1 TK=40.00 WT=60.00 MY=0 FLD=SN",
        "#SASH-1 WRK=RECTANGLE QTA=0 TOOL=D8 PAR1=6.00 PAR2=40.00 PAR3=20.00 PAR4=4.00 X1=600.00 Y1=0.00 Z1=20.00 H=2 ANG=0.00 A=-90.00",
        "#SASH-1 WRK=DRILL QTA=0 TOOL=D8 PAR1=3.00 PAR2=20.00 X1=300.00 Y1=0.00 Z1=10.00 H=2 ANG=0.00 A=-90.00",
        "#MULLION-1 PRF=ANGLES\\L5030 LEN=2400.00 TT=0 TTSX1=90.00 TTDX1=90.00 NUM=1 TK=30.00 WT=50.00 MY=0 FLD=SN",
        "#MULLION-1 WRK=DRILL QTA=0 TOOL=D8 PAR1=8.00 PAR2=20.00 X1=300.00 Y1=50.00 Z1=25.00 H=2 ANG=90.00 A=-90.00",
        "#MULLION-1 WRK=SLOT QTA=0 TOOL=D8 PAR1=8.00 PAR2=40.00 PAR3=10.00 X1=750.00 Y1=50.00 Z1=25.00 H=2 ANG=90.00 A=-90.00",
        "#MULLION-1 WRK=DRILL QTA=0 TOOL=D8 PAR1=8.00 PAR2=20.00 X1=1200.00 Y1=50.00 Z1=25.00 H=2 ANG=90.00 A=-90.00",
        "#MULLION-1 WRK=SLOT QTA=0 TOOL=D8 PAR1=8.00 PAR2=40.00 PAR3=10.00 X1=1650.00 Y1=50.00 Z1=25.00 H=2 ANG=90.00 A=-90.00",
        "#MULLION-1 WRK=DRILL QTA=0 TOOL=D8 PAR1=5.00 PAR2=20.00 X1=50.00 Y1=0.00 Z1=25.00 H=2 ANG=90.00 A=-90.00"})
    expected.push_back(l);
  EXPECT_EQ(MclLines(ReadFile(file)), expected);
  CheckTextGolden(file, "LOT_MCL_PIECES.cms");
}

// The MECAL lines have no piece marker: the pieces of a bar would all be written at one X.
TEST_F(WorkFileLot, MecalRefusesListsOfBars) {
  EXPECT_EQ(Compile("bars.tmp", "BARS.cms", "LOT_MCL", kFlagBarList), 0);
  EXPECT_EQ(Boxes(), "ERR_LISTA_BARRE_MECAL|");
  EXPECT_FALSE(fs::exists(Lot("Lda/bars.cms")));
}

// Positions beyond either end: each is named with the end it lies beyond.
TEST_F(WorkFileLot, OutOfPieceWarningNamesTheEnd) {
  lists::BinList list = compiler_test::PieceList();
  list.entries[0].length = 600;  // the jamb's lock slot at 900 mm lies beyond its right end
  list.Save(Lot("Prog/short.tmp"));
  for (const char* configuration : {"LOT_KWT", "LOT_MCL"}) {
    SCOPED_TRACE(configuration);
    const size_t seen = ui_->Boxes().size();
    ASSERT_EQ(Compile("short.tmp", "SHORT.cms", configuration, 0), 1) << Boxes();
    std::string boxes = "|";
    for (size_t i = seen; i < ui_->Boxes().size(); ++i) boxes += ui_->Boxes()[i].text + "|";
    EXPECT_EQ(boxes.find("ERR_LAV_OLTRE_ESTREMO_SX"), std::string::npos) << boxes;
    EXPECT_NE(boxes.find("|ERR_LAV_OLTRE_ESTREMO_DX\nIDS_PEZZO: JAMB-1\nLDT: JAMB\nX=900"), std::string::npos) << boxes;
  }
}

TEST_F(WorkFileLot, PieceWithoutLdtHasNoBar) {
  // A piece of the list with no LDT entry between two jambs: no bar of its own in either format,
  // so the second jamb of the same profile shares the KW-T bar of the first.
  lists::BinList list = compiler_test::PieceList();
  list.entries.resize(1);
  list.entries.push_back(list.entries[0]);
  list.entries[1].name = "BARE";
  list.entries[1].ldts.clear();
  list.entries.push_back(list.entries[0]);
  list.entries[2].name = "JAMB-2";
  list.Save(Lot("Prog/bare.tmp"));
  ASSERT_EQ(Compile("bare.tmp", "BARE.cms", "LOT_MCL", 0), 1) << Boxes();
  const std::string mecal = ReadFile(Lot("Lda/bare.cms"));
  EXPECT_EQ(mecal.find("#BARE"), std::string::npos) << mecal;
  EXPECT_NE(mecal.find("#JAMB-2 PRF="), std::string::npos) << mecal;
  ASSERT_EQ(Compile("bare.tmp", "BARE.ncw", "LOT_KWT", 0), 1) << Boxes();
  const auto blocks = KwtBlocks(ReadFile(Lot("Lda/bare.ncw")));
  ASSERT_EQ(blocks.size(), 2u + 1 + 2 * 5);  // options, job, one bar, two cuts of four works
  EXPECT_EQ(blocks[2], Bar(1, "FRAMES", "W7058", 1850, 70, 58));
  EXPECT_EQ(blocks[8], Cut(2, "JAMB-2", "", 0, 1850, false));
}

TEST_F(WorkFileLot, CompileLdaChoosesTheRouteByFlagOrMachineType) {
  struct Case {
    const char* configuration;
    int flags;
    const char* output;
    const char* written;
  } cases[] = {
      {"LOT_ONE", kFlagKwt, "A.lda", "Lda/a.ncw"},
      {"LOT_ONE", kFlagMecal, "B.lda", "Lda/b.mcs"},  // ".lda" of a MECAL name becomes ".mcs"
      {"LOT_ONE", kFlagKwt | kFlagMecal, "C.LDA", "Lda/c.ncw"},
      {"LOT_KWT", 0, "D.lda", "Lda/d.ncw"},
      {"LOT_MCL", 0, "E.CMS", "Lda/e.cms"},
      {"LOT_MCL", kFlagKwt, "F.lda", "Lda/f.ncw"},
      {"LOT_ONE", 0, "G.lda", "Lda/G.lda"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Compile("pieces.tmp", k.output, k.configuration, k.flags), 1) << k.output << Boxes();
    EXPECT_TRUE(fs::exists(Lot(k.written))) << k.written;
  }
}

// The KW-T machine's INI with the outside compiler called.
void WriteKwtMachine(const fs::path& ini, const std::string& compiler, const std::string& more = "") {
  std::ofstream(ini, std::ios::binary | std::ios::trunc)
      << "[GENERAL]\r\nIDMACHINE=-1\r\n[KWT]\r\nCALL_KWT_COMPILER=1\r\nCOMPILER_FILENAME=" << compiler
      << "\r\nTOOL_TABLE=C:\\Lot\\Kwt\\tools.nct\r\nCONFIG=C:\\Lot\\Kwt\\machine.ncc\r\nNCM_FILE=C:\\Lot\\Kwt\\machine.ncm\r\n"
         "POSTPROCESSOR1=C:\\Lot\\Kwt\\post1.ncp\r\nOUT_EXT1=nc\r\n"
      << more;
  platform::IniClearCache();
}

// The invocations the stand-in compiler recorded, each as its argument vector.
std::vector<std::vector<std::string>> Invocations(const fs::path& log) {
  std::vector<std::vector<std::string>> calls;
  std::istringstream in(ReadFile(log));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("argc ", 0) == 0) {
      calls.emplace_back();
      const int n = std::stoi(line.substr(5));
      for (int i = 0; i < n && std::getline(in, line); ++i) calls.back().push_back(line);
    }
  }
  return calls;
}

class OutsideCompiler : public compiler_test::LotFixture {
 protected:
  void SetUp() override {
    LotFixture::SetUp();
    // A program folder whose name holds blanks and both kinds of quotes.
    folder_ = Lot("Kwt/KW T \"7\" 'x'");
    fs::create_directories(folder_);
    program_ = folder_ / "kwt compiler";
    fs::copy_file(FAKE_KWT_COMPILER, program_);
    log_ = lot_->Root() / "kwt.log";
    setenv("TORNIX_FAKE_KWT_LOG", log_.c_str(), 1);
    unsetenv("TORNIX_FAKE_KWT_MODE");
  }
  void TearDown() override {
    unsetenv("TORNIX_FAKE_KWT_LOG");
    unsetenv("TORNIX_FAKE_KWT_MODE");
    LotFixture::TearDown();
  }
  fs::path folder_, program_, log_;
};

TEST_F(OutsideCompiler, StartedOnceWithTheDocumentedArguments) {
  WriteKwtMachine(Lot("Kwt/Machine.ini"), "C:\\Lot\\Kwt\\KW T \"7\" 'x'\\kwt compiler");
  const std::string output = "my \"job\" 'a b'.ncw";
  ASSERT_EQ(Compile("pieces.tmp", output, "LOT_KWT", 0), 1) << Boxes();
  const fs::path work = Lot("Lda/my \"job\" 'a b'.ncw");
  ASSERT_TRUE(fs::exists(work));
  const std::string out = Lot("Lda/my \"job\" 'a b'.").string();
  const auto calls = Invocations(log_);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{program_.string(), "w=" + work.string(),
                                                "t=C:\\Lot\\Kwt\\tools.nct", "c=C:\\Lot\\Kwt\\machine.ncc",
                                                "m=C:\\Lot\\Kwt\\machine.ncm", "p1=C:\\Lot\\Kwt\\post1.ncp",
                                                "o1=" + out + "nc", "p2=", "o2=" + out, "p3=", "o3=" + out}));
  EXPECT_EQ(ReadFile(out + "nc"), "compiled from " + work.string() + "\n");
  // The log beside it says what was called, the program between quotes.
  const std::string log = ReadFile(Lot("Lda/my \"job\" 'a b'.log"));
  EXPECT_EQ(log.rfind("The call to the KWT compiler is:\r\n\"C:\\Lot\\Kwt\\KW T \"7\" 'x'\\kwt compiler\" w=\"", 0), 0u)
      << log;
}

TEST_F(OutsideCompiler, SimpleCall) {
  WriteKwtMachine(Lot("Kwt/Machine.ini"), "C:\\Lot\\Kwt\\KW T \"7\" 'x'\\kwt compiler", "SIMPLE_CALL=1\r\n");
  ASSERT_EQ(Compile("pieces.tmp", "Job 1.ncw", "LOT_KWT", 0), 1) << Boxes();
  const std::string work = Lot("Lda/job 1.ncw").string();
  const auto calls = Invocations(log_);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{program_.string(), "w=" + work, "o=" + Lot("Lda/job 1.out").string()}));
  EXPECT_TRUE(fs::exists(Lot("Lda/job 1.out")));
}

TEST_F(OutsideCompiler, NotCalledLogsWhatWouldBeCalled) {
  ASSERT_EQ(Compile("pieces.tmp", "PIECES.lda", "LOT_KWT", 0), 1) << Boxes();  // the sample: not called
  EXPECT_TRUE(Invocations(log_).empty());
  const std::string log = ReadFile(Lot("Lda/PIECES.lda.log"));
  EXPECT_EQ(log.rfind("The call to the KWT compiler would be:\r\nC:\\Lot\\Kwt\\kwt w=\"", 0), 0u) << log;
}

TEST_F(OutsideCompiler, FailuresOfTheCompilerFailTheRoute) {
  struct Case {
    const char* compiler;
    const char* mode;
    bool staleOutput;
    const char* message;
  } cases[] = {
      {"C:\\Lot\\Kwt\\KW T \"7\" 'x'\\kwt compiler", "fail", false, "Errore in chiamata KWT.exe"},
      {"C:\\Lot\\Kwt\\KW T \"7\" 'x'\\kwt compiler", "silent", false, "Errore in chiamata KWT.exe"},
      {"C:\\Lot\\Kwt\\KW T \"7\" 'x'\\kwt compiler", "silent", true, "Errore in chiamata KWT.exe"},
      {"C:\\Lot\\Kwt\\missing compiler", nullptr, false, "ERROR_FILE_NOT_FOUND"},
      {"no-such-kwt-compiler-on-path", nullptr, false, "ERROR_FILE_NOT_FOUND"},
  };
  for (const Case& k : cases) {
    WriteKwtMachine(Lot("Kwt/Machine.ini"), k.compiler);
    if (k.mode) setenv("TORNIX_FAKE_KWT_MODE", k.mode, 1);
    else unsetenv("TORNIX_FAKE_KWT_MODE");
    const fs::path result = Lot("Lda/PIECES.nc");
    fs::remove(result);
    if (k.staleOutput) {
      std::ofstream(result) << "an earlier run's";
      fs::last_write_time(result, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    EXPECT_EQ(Compile("pieces.tmp", "PIECES.ncw", "LOT_KWT", 0), 0) << k.compiler << " " << (k.mode ? k.mode : "");
    EXPECT_NE(Boxes().find(k.message), std::string::npos) << Boxes();
    EXPECT_TRUE(fs::exists(Lot("Lda/pieces.ncw")));  // the work file itself was written
  }
}

TEST_F(WorkFileLot, FailuresRemoveTheWorkFile) {
  for (const char* configuration : {"LOT_KWT", "LOT_MCL"}) {
    fs::copy_file(Lot("Ldt/SASH.ldt"), lot_->Root() / "SASH.ldt", fs::copy_options::overwrite_existing);
    fs::remove(Lot("Ldt/SASH.ldt"));
    EXPECT_EQ(Compile("pieces.tmp", "PIECES.cms", configuration, 0), 0);
    EXPECT_NE(Boxes().find("ERR_IMP_CARICARE_LDT\n" + std::string("IDS_PEZZO: SASH-1")), std::string::npos) << Boxes();
    EXPECT_FALSE(fs::exists(Lot("Lda/pieces.cms")));
    EXPECT_TRUE(fs::exists(Lot("Lda/pieces.TXT")));  // the debug listing stays
    fs::copy_file(lot_->Root() / "SASH.ldt", Lot("Ldt/SASH.ldt"));
  }
}

TEST_F(WorkFileLot, PieceFileCutShortFails) {
  const std::string bytes = ReadFile(Lot("Ldt/SASH.ldt"));
  for (const char* configuration : {"LOT_KWT", "LOT_MCL"})
    for (size_t n : {size_t(10), size_t(1500), bytes.size() - 10}) {
      std::ofstream(Lot("Ldt/SASH.ldt"), std::ios::binary | std::ios::trunc) << bytes.substr(0, n);
      EXPECT_EQ(Compile("pieces.tmp", "PIECES.cms", configuration, 0), 0) << configuration << " " << n;
      EXPECT_NE(Boxes().rfind("ERR_IMP_CARICARE_LDT\nIDS_PEZZO: SASH-1\nLDT: SASH"), std::string::npos) << Boxes();
      EXPECT_FALSE(fs::exists(Lot("Lda/pieces.cms")));
    }
}

TEST_F(WorkFileLot, PackedLdtIsCompiledFromItsPieceFile) {
  {
    LdaPackage package;
    ASSERT_TRUE(package.Create(Lot("Ldt/SASH.zip").string()));
    ASSERT_TRUE(package.Add(Lot("Ldt/SASH.ldt").string(), "SASH.ldt"));
    ASSERT_TRUE(package.Close());
  }
  fs::rename(Lot("Ldt/SASH.zip"), Lot("Ldt/SASH.ldt"));
  ASSERT_EQ(Compile("pieces.tmp", "PIECES.cms", "LOT_MCL", 0), 1) << Boxes();
  EXPECT_EQ(ReadFile(Lot("Lda/pieces.cms")), ReadFile(kSamples + "/lot/golden/LOT_MCL_PIECES.cms"));
  EXPECT_TRUE(fs::exists(Lot("Cam/~TMP/SASH.ldt")));
}

TEST_F(WorkFileLot, BrokenLavFailsWithItsMessage) {
  // A macro that no longer compiles would leave the JAMB's slot out of the work file.
  std::ofstream(Lot("Cam/SLOT.LAV"), std::ios::trunc) << "NAME SLOT\r\nINPUT\r\nARC what\r\n";
  for (const char* configuration : {"LOT_KWT", "LOT_MCL"}) {
    EXPECT_EQ(Compile("pieces.tmp", "PIECES.cms", configuration, 0), 0) << configuration;
    EXPECT_NE(Boxes().find("ERR_CARICAMENTO_LAV: C:\\Lot\\Cam\\SLOT.LAV\nIDS_PEZZO: JAMB-1\nLDT: JAMB"),
              std::string::npos) << Boxes();
    EXPECT_FALSE(fs::exists(Lot("Lda/pieces.cms")));
  }
}

TEST_F(WorkFileLot, CancelReturnsThreeAndLeavesNoWorkFile) {
  for (const char* configuration : {"LOT_KWT", "LOT_MCL"})
    for (int at : {0, 2}) {
      cancelAt_ = at;
      EXPECT_EQ(Compile("pieces.tmp", "PIECES.cms", configuration, 0), 3) << at;
      EXPECT_FALSE(fs::exists(Lot("Lda/pieces.cms"))) << configuration << at;
      EXPECT_NE(Boxes().find("IDS_COMPILAZIONE_LDA_ANNULLATA"), std::string::npos);
    }
}

TEST_F(WorkFileLot, FailedWritesFailTheRouteAndRemoveThePartialFile) {
  // A full disk: the work file chosen in the dialog is a link to /dev/full, which takes the open
  // and refuses the data.
  platform::IniWriteString(Lot("Prog/Tornix.ini").string(), "GENERAL", "DONT_CHOOSE_LDA_NAME", "0");
  platform::IniClearCache();
  for (const char* configuration : {"LOT_KWT", "LOT_MCL"}) {
    fs::create_symlink("/dev/full", Lot("Lda/full.cms"));
    ui_->QueueFile(Lot("Lda/full.cms").string());
    EXPECT_EQ(Compile("pieces.tmp", "PIECES.cms", configuration, 0), 0) << configuration;
    EXPECT_NE(Boxes().find("ERR_FILE_WRITE"), std::string::npos) << Boxes();
    EXPECT_FALSE(fs::is_symlink(Lot("Lda/full.cms"))) << configuration;
  }
  platform::IniWriteString(Lot("Prog/Tornix.ini").string(), "GENERAL", "DONT_CHOOSE_LDA_NAME", "1");
  platform::IniClearCache();
  // A folder where the file should be: it cannot be created.
  fs::create_directories(Lot("Lda/pieces.ncw"));
  EXPECT_EQ(Compile("pieces.tmp", "PIECES.ncw", "LOT_KWT", 0), 0);
  EXPECT_NE(Boxes().find("ERR_SALVA_KWT"), std::string::npos) << Boxes();
}

TEST_F(WorkFileLot, ExistingFileIsAskedAbout) {
  // Without the name dialog an existing file is asked about: Cancel returns 3 and keeps it, Yes
  // replaces it; direct output (flag 16) asks too.
  std::ofstream(Lot("Lda/pieces.ncw")) << "old";
  ui_->QueueAnswer(platform::IDCANCEL);
  EXPECT_EQ(Compile("pieces.tmp", "PIECES.lda", "LOT_KWT", kFlagDirectOutput), 3);
  EXPECT_EQ(ReadFile(Lot("Lda/pieces.ncw")), "old");
  ui_->QueueAnswer(platform::IDYES);
  EXPECT_EQ(Compile("pieces.tmp", "PIECES.lda", "LOT_KWT", kFlagDirectOutput), 1);
  EXPECT_EQ(ReadFile(Lot("Lda/pieces.ncw")).rfind(":OPTIONS", 0), 0u);
  ASSERT_GE(ui_->Boxes().size(), 2u);
  EXPECT_EQ(ui_->Boxes()[0].caption, "IDS_COMPILA_CREA_KWT");
}

TEST_F(WorkFileLot, NameDialogWhenTheNameIsToBeChosen) {
  platform::IniWriteString(Lot("Prog/Tornix.ini").string(), "GENERAL", "DONT_CHOOSE_LDA_NAME", "0");
  platform::IniClearCache();
  ui_->QueueFile(std::nullopt);
  EXPECT_EQ(Compile("pieces.tmp", "PIECES.cms", "LOT_MCL", kFlagDirectOutput), 3);  // MECAL ignores flag 16
  ASSERT_EQ(ui_->FileChoices().size(), 1u);
  EXPECT_EQ(ui_->FileChoices()[0].filter, "MECAL Work file (*.cms)|*.cms||");
  ui_->QueueFile(Lot("Lda/chosen.cms").string());
  EXPECT_EQ(Compile("pieces.tmp", "PIECES.cms", "LOT_MCL", 0), 1);
  EXPECT_TRUE(fs::exists(Lot("Lda/chosen.cms")));
  EXPECT_EQ(Compile("pieces.tmp", "PIECES.ncw", "LOT_KWT", kFlagDirectOutput), 1);  // KW-T: no dialog
  EXPECT_EQ(ui_->FileChoices().size(), 2u);
}

// Through the library's own export, loaded twice: the second load numbers its bars from 1 again.
TEST_F(WorkFileLot, LibraryExportWritesTheSameWorkFileOnEveryLoad) {
  compiler::SetProgressFactory(nullptr);  // the library has its own progress window, absent here
  for (auto [configuration, output, golden] : {std::tuple{"LOT_KWT", "PIECES.ncw", "LOT_KWT_PIECES.ncw"},
                                                {"LOT_MCL", "PIECES.cms", "LOT_MCL_PIECES.cms"}}) {
    const fs::path file = Lot("Lda/" + platform::ToLower(output));
    std::string first;
    for (int round = 0; round < 2; ++round) {
      auto lib = platform::DynLib::Load("TornixCompiler.dll");
      ASSERT_TRUE(lib);
      auto compile = lib->Function<CompileLDA_t>("CompileLDA");
      ASSERT_TRUE(compile);
      const std::string list = Lot("Prog/pieces.tmp").string();
      ASSERT_EQ(compile(list.c_str(), output, configuration, 0), 1) << configuration << Boxes();
      const std::string text = ReadFile(file);
      if (round == 0) first = text;
      EXPECT_EQ(text, first) << configuration;
      fs::remove(file);
    }
    EXPECT_EQ(first, ReadFile(kSamples + "/lot/golden/" + golden));
  }
}

TEST(CompareCutOrder, AscendingUnsignedPriority) {
  LdaCut a, b;
  a.prior = 2, b.prior = 5;
  EXPECT_EQ(CompareCutOrder(&a, &b), -1);
  EXPECT_EQ(CompareCutOrder(&b, &a), 1);
  b.prior = -1;  // 65535: after every other priority
  EXPECT_EQ(CompareCutOrder(&a, &b), -1);
  b.prior = 2;
  EXPECT_EQ(CompareCutOrder(&a, &b), 0);
}


// A full disk at any byte of the work file or its listing: no success and no work file.
TEST_F(WorkFileLot, WritesFailingAtAnyByteLeaveNoWorkFile) {
  for (const char* configuration : {"LOT_KWT", "LOT_MCL"}) {
    SCOPED_TRACE(configuration);
    const std::string name = configuration == std::string("LOT_KWT") ? "pieces.ncw" : "pieces.cms";
    const std::string output = configuration == std::string("LOT_KWT") ? "PIECES.lda" : "PIECES.cms";
    ASSERT_EQ(Compile("pieces.tmp", output, configuration, 0), 1) << Boxes();
    const size_t size = std::max(fs::file_size(Lot("Lda/" + name)), fs::file_size(Lot("Lda/pieces.TXT")));
    for (size_t n = 0; n < size; n += 37) {
      fs::remove(Lot("Lda/" + name));
      const int result = test_support::WithFileSizeLimit(n, [&] { return Compile("pieces.tmp", output, configuration, 0); });
      ASSERT_EQ(result, 0) << "files limited to " << n << " bytes";
      EXPECT_FALSE(fs::exists(Lot("Lda/" + name))) << n;
    }
  }
}

}  // namespace
