// The LDA route on the sample lot: the programs compiled from it (against the golden files), the
// station split, the results of cancel and failures, and the library loaded again and again.
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "core/runtime_data.h"
#include "libs/compiler/compiler_instance.h"
#include "libs/compiler/lda_package.h"
#include "libs/compiler/lda_route.h"
#include "libs/compiler/progress.h"
#include "libs/compiler/tornix_compiler.h"
#include "platform/dynlib.h"
#include "platform/ini.h"
#include "platform/ui_service.h"
#include "tests/compiler/cancelling_progress.h"
#include "tests/compiler/sample_lot.h"
#include "tests/support/file_size_limit.h"

namespace {

namespace fs = std::filesystem;
using namespace compiler;
using compiler_test::At;
using compiler_test::ReadFile;
using compiler_test::TextAt;

const std::string kSamples = TORNIX_SAMPLES;

// The entries of a zip file by name, with their contents.
std::map<std::string, std::string> ZipEntries(const fs::path& zip) {
  std::map<std::string, std::string> out;
  unzFile z = unzOpen64(zip.c_str());
  if (!z) return out;
  for (int more = unzGoToFirstFile(z); more == UNZ_OK; more = unzGoToNextFile(z)) {
    char name[512] = {};
    unz_file_info64 info{};
    unzGetCurrentFileInfo64(z, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    std::string data(info.uncompressed_size, '\0');
    if (unzOpenCurrentFile(z) == UNZ_OK) {
      unzReadCurrentFile(z, data.data(), static_cast<unsigned>(data.size()));
      unzCloseCurrentFile(z);
    }
    out[name] = data;
  }
  unzClose(z);
  return out;
}

using FakeProgress = compiler_test::CancellingProgress;

// A data root holding the sample lot's installation, and the program folder as working folder.
class SampleLot : public ::testing::Test {
 protected:
  void SetUp() override {
    lot_ = std::make_unique<compiler_test::InstalledLot>(
        kSamples, ::testing::UnitTest::GetInstance()->current_test_info()->name());
    auto ui = std::make_unique<platform::ScriptedUi>();
    ui_ = ui.get();
    scopedUi_ = std::make_unique<platform::ScopedUi>(std::move(ui));
    SetProgressFactory([this](std::string_view, int) { return std::make_unique<FakeProgress>(cancelAt_); });
  }
  void TearDown() override {
    SetProgressFactory(nullptr);
    scopedUi_.reset();
    lot_.reset();
  }
  fs::path Lot(const std::string& rel) const { return lot_->Lot(rel); }
  // The export's work, in this process.
  int Compile(const std::string& list, const std::string& output, const std::string& configuration, int flags) {
    CompilerInstance instance;
    CompileArgs args{Lot("Prog/" + list).string(), output, configuration, flags};
    if (!PrepareCompile(args)) return 0;
    return CompileLdaRoute(args);
  }
  // The sample list of pieces, changed by `edit`, saved as `name` in the program folder.
  void SavePieceList(const std::string& name, const std::function<void(lists::BinList&)>& edit) {
    lists::BinList list = compiler_test::PieceList();
    edit(list);
    list.Save(Lot("Prog/" + name));
  }
  // The sample program INI with a section of settings more.
  void AddProgramSettings(const std::string& section) {
    std::ofstream(Lot("Prog/Tornix.ini"), std::ios::trunc) << ReadFile(kSamples + "/lot/Tornix.ini") << section;
    platform::IniClearCache();
  }
  // The texts of the boxes shown, from the `from`th on.
  std::string Boxes(size_t from = 0) const {
    std::string all;
    const auto boxes = ui_->Boxes();
    for (size_t i = from; i < boxes.size(); ++i) all += boxes[i].text + "|";
    return all;
  }
  // The program against its golden file, the information block (date, user, computer) left out.
  void CheckGolden(const fs::path& program, const std::string& goldenName) {
    const fs::path golden = kSamples + "/lot/golden/" + goldenName;
    const std::string bytes = compiler_test::WithoutRunInfo(ReadFile(program));
    ASSERT_GE(bytes.size(), 192u);
    if (getenv("TORNIX_WRITE_GOLDEN")) std::ofstream(golden, std::ios::binary) << bytes;
    EXPECT_EQ(bytes, ReadFile(golden)) << goldenName << " differs from its golden file";
  }

  std::unique_ptr<compiler_test::InstalledLot> lot_;
  platform::ScriptedUi* ui_ = nullptr;
  std::unique_ptr<platform::ScopedUi> scopedUi_;
  int cancelAt_ = -1;
};

TEST_F(SampleLot, ListOfPiecesGivesOneBarRecordPerPiece) {
  ASSERT_EQ(Compile("pieces.tmp", "PIECES.lda", "LOT_ONE", 0), 1) << Boxes();
  const std::string b = ReadFile(Lot("Lda/PIECES.lda"));
  ASSERT_GE(b.size(), 64u + 128u + 3 * 560u);
  EXPECT_EQ(b.substr(0, 4), "LDA\x1A");
  EXPECT_EQ(At<char>(b, 5), 'f');
  EXPECT_EQ(TextAt(b, 10, 40), "PIECES.lda");
  EXPECT_EQ(At<int16_t>(b, 50), 3);
  EXPECT_EQ(At<int16_t>(b, 62), 560);
  const size_t bar0 = 64 + 128;
  EXPECT_EQ(TextAt(b, bar0, 20), "FRAMES");
  EXPECT_EQ(TextAt(b, bar0 + 20, 20), "W7058");
  EXPECT_EQ(At<int32_t>(b, bar0 + 76), 1850000);
  EXPECT_EQ(At<int16_t>(b, bar0 + 80), 9000);
  EXPECT_EQ(TextAt(b, bar0 + 171, 20), "JAMB-1");
  EXPECT_EQ(At<int16_t>(b, bar0 + 191), 0);
  const int cuts = At<int16_t>(b, bar0 + 164);
  EXPECT_GT(cuts, 0);
  EXPECT_EQ(cuts, 4);  // three hinge holes and the lock slot
  EXPECT_EQ(TextAt(b, bar0 + 84, 5), "D8");
  EXPECT_EQ(At<int32_t>(b, bar0 + 64), 70000);  // the frame's section: 70 x 58
  EXPECT_EQ(At<int32_t>(b, bar0 + 72), 58000);
  // The jamb's machinings: holes of 20 mm on the hinge guide at 250 mm, 40 mm apart, on the
  // origin point (W 30, H 10) raised by 20; the slot at 900 mm, 40 mm high, 40 + 2 x 2 mm long.
  const size_t cut0 = bar0 + 560, cut3 = cut0 + 3 * 320;
  EXPECT_EQ(TextAt(b, cut0 + 3, 13), "HOLE");
  EXPECT_EQ(TextAt(b, cut0 + 118, 10), "D8");
  EXPECT_EQ(TextAt(b, cut0 + 280, 40), "JAMB");
  EXPECT_EQ(TextAt(b, cut3 + 3, 13), "SLOT");
  struct Field {
    size_t offset;
    int size;
    int32_t value;
  };
  for (const auto& [offset, size, value] :
       {Field{cut0 + 0, 2, 1}, {cut0 + 60, 4, 250000}, {cut0 + 64, 4, 30000}, {cut0 + 68, 4, 30000},
        {cut0 + 136, 4, -10000}, {cut0 + 140, 4, 10000}, {cut0 + 152, 2, 1}, {cut0 + 154, 4, 20000},
        {cut0 + 234, 4, 101}, {cut0 + 238, 2, 1}, {cut0 + 249, 2, 1}, {cut0 + 254, 4, 20000},
        {cut0 + 320 + 60, 4, 290000}, {cut0 + 320 + 238, 2, 2}, {cut0 + 640 + 60, 4, 330000},
        {cut3 + 0, 2, 3}, {cut3 + 60, 4, 900000}, {cut3 + 68, 4, 40000}, {cut3 + 234, 4, 0},
        {cut3 + 249, 2, 4}, {cut3 + 258, 4, 18000}}) {
    EXPECT_EQ(size == 2 ? At<int16_t>(b, offset) : At<int32_t>(b, offset), value) << "offset " << offset - bar0;
  }
  // The mullion (symmetric about its middle): the slot at 1650 mm, beyond the middle, turns by
  // 180 degrees; the last hole is linked to probe 1004 of the first entry.
  const size_t mullion = 64 + 128 + 3 * 560 + (4 + 2) * 320;
  EXPECT_EQ(At<int32_t>(b, mullion + 3 * 320 + 60), 1650000);
  EXPECT_EQ(At<float>(b, mullion + 3 * 320 + 132), 180.0f);
  EXPECT_EQ(At<float>(b, mullion + 2 * 320 + 132), 0.0f);  // 1200 mm: the middle itself
  EXPECT_EQ(At<int32_t>(b, mullion + 4 * 320 + 100), 1004000);
  // The listing names the same values.
  EXPECT_TRUE(fs::exists(Lot("Lda/PIECES.TXT")));
  const std::string listing = ReadFile(Lot("Lda/PIECES.TXT"));
  for (const char* line :
       {"LDA from CAM Ver 102\nName=\"PIECES.lda\" Lungh.Bar=560\n", "\nBAR #0\nProfile Serie=FRAMES Code=W7058 Color=\n",
        "MinW=0 MaxW=70000 MinH=0 MaxH=58000 Len=1850000 Dx=9000 Sx=9000\nDrill#0=D8\n",
        "NCuts=4 LenCut=320 Rep=1 PosDrill=1 Name=JAMB-1 NPieces=0 LenPiece=256\n",
        "\t\tCUT #0 (Side 0)\n\t\tLav=HOLE NameLav=HOLE\n\t\tAlpha=-270 X=250000 Y=30000 Z=30000\n",
        "\t\tDis=58000 Svuot=0 Flags=0 Drill=D8 Diam=0\n\t\tAlphaLav=0 MinX=-10000 MaxX=10000 ",
        "\t\tVar #0=20000\n\t\tGroup=101 Prior=1 LdtName=JAMB CodCut=1 ", "X=290000", "X=330000",
        "\t\tLav=SLOT NameLav=SLOT\n\t\tAlpha=-270 X=900000 Y=0 Z=40000\n", "\nBAR #2\n"})
    EXPECT_NE(listing.find(line), std::string::npos) << line;
  CheckGolden(Lot("Lda/PIECES.lda"), "LOT_ONE_PIECES.lda");
}

TEST_F(SampleLot, ListOfBarsGivesPieceRecords) {
  ASSERT_EQ(Compile("bars.tmp", "BARS.lda", "LOT_ONE", kFlagBarList), 1) << Boxes();
  const std::string b = ReadFile(Lot("Lda/BARS.lda"));
  EXPECT_EQ(At<int16_t>(b, 50), 1);
  const size_t bar0 = 64 + 128;
  EXPECT_EQ(At<int16_t>(b, bar0 + 191), 2);
  EXPECT_EQ(TextAt(b, bar0 + 560, 20), "JAMB-A");
  EXPECT_EQ(At<int32_t>(b, bar0 + 560 + 40), 1850000);
  EXPECT_EQ(At<int32_t>(b, bar0 + 560 + 46), 90000);
  const int pieceCuts = At<int16_t>(b, bar0 + 560 + 44);
  EXPECT_EQ(At<int16_t>(b, bar0 + 164), 2 * pieceCuts);
  CheckGolden(Lot("Lda/BARS.lda"), "LOT_ONE_BARS.lda");
}

TEST_F(SampleLot, TwoStationMachineGivesTheStationPrograms) {
  ASSERT_EQ(Compile("pieces.tmp", "PIECES.lda", "LOT_TWO", 0), 1) << Boxes();
  EXPECT_FALSE(fs::exists(Lot("Lda/PIECES.lda")));
  ASSERT_TRUE(fs::exists(Lot("Lda/V1/PIECES.lda")));
  ASSERT_TRUE(fs::exists(Lot("Lda/V2/PIECES.lda")));
  CheckGolden(Lot("Lda/V1/PIECES.lda"), "LOT_TWO_V1_PIECES.lda");
  CheckGolden(Lot("Lda/V2/PIECES.lda"), "LOT_TWO_V2_PIECES.lda");
  // Every machining of the lot uses D8, which works on V1: V1 gets the whole program, V2 the
  // three bars without cuts.
  const std::string v1 = ReadFile(Lot("Lda/V1/PIECES.lda")), v2 = ReadFile(Lot("Lda/V2/PIECES.lda"));
  EXPECT_EQ(compiler_test::WithoutRunInfo(v1), ReadFile(kSamples + "/lot/golden/LOT_ONE_PIECES.lda"));
  ASSERT_EQ(v2.size(), 64u + 128u + 3 * 560u);
  EXPECT_EQ(At<int16_t>(v2, 50), 3);
  size_t bar = 64 + 128;
  for (const char* name : {"JAMB-1", "SASH-1", "MULLION-1"}) {
    EXPECT_EQ(TextAt(v2, bar + 171, 20), name);
    EXPECT_EQ(At<int16_t>(v2, bar + 164), 0) << name;
    bar += 560;
  }
}

// The package replaces the program: on a two-station machine it holds the station programs that
// the split made, not the program before the split.
TEST_F(SampleLot, PackageHoldsTheProgramsTheMachineRuns) {
  for (const char* machine : {"One", "Two"}) {
    SCOPED_TRACE(machine);
    std::ofstream(Lot(std::string(machine) + "/Machine.ini"), std::ios::app)
        << "[LDAZIP]\r\nENABLE=1\r\nINCLUDE_MACHINE=1\r\n";
    std::ofstream(Lot("Prog/pieces.cmj")) << "companion";
    platform::IniClearCache();
    const bool two = machine == std::string("Two");
    ASSERT_EQ(Compile("pieces.tmp", "PIECES.lda", two ? "LOT_TWO" : "LOT_ONE", 0), 1) << Boxes();
    EXPECT_FALSE(fs::exists(Lot("Lda/tmpLDA.zip")));
    const auto entries = ZipEntries(Lot("Lda/PIECES.lda"));
    std::string names;
    for (const auto& [name, data] : entries) names += name + " ";
    const std::string golden = ReadFile(kSamples + "/lot/golden/LOT_ONE_PIECES.lda");
    for (const char* n : {"JAMB.LDT", "SASH.LDT", "MULLION.LDT", "FRAMES\\W7058.dxf", "tools.txt"})
      EXPECT_EQ(entries.count(n), 1u) << n << " in " << names;
    const std::string configuration = two ? "LOT_TWO" : "LOT_ONE";
    ASSERT_EQ(entries.count(configuration + ".MACHINE"), 1u) << names;
    EXPECT_EQ(entries.at(configuration + ".MACHINE"), configuration);
    ASSERT_EQ(entries.count("pieces.cmj"), 1u) << names;
    EXPECT_EQ(entries.at("pieces.cmj"), "companion");
    if (two) {
      EXPECT_EQ(entries.count("PIECES.lda"), 0u) << names;
      ASSERT_EQ(entries.count("V1\\PIECES.lda"), 1u) << names;
      ASSERT_EQ(entries.count("V2\\PIECES.lda"), 1u) << names;
      EXPECT_EQ(compiler_test::WithoutRunInfo(entries.at("V1\\PIECES.lda")), golden);
      EXPECT_EQ(entries.at("V2\\PIECES.lda"), ReadFile(Lot("Lda/V2/PIECES.lda")));
    } else {
      ASSERT_EQ(entries.count("PIECES.lda"), 1u) << names;
      EXPECT_EQ(compiler_test::WithoutRunInfo(entries.at("PIECES.lda")), golden);
    }
    fs::remove(Lot("Lda/PIECES.lda"));
  }
}

// A split made for the other kind of list would read the records as what they are not.
TEST_F(SampleLot, StationSplitOfTheOtherListKindIsAFailure) {
  EXPECT_EQ(Compile("bars.tmp", "BARS.lda", "LOT_TWO", kFlagBarList), 0);
  EXPECT_NE(Boxes().find("IDS_STATIONSPLITTER_ERROR\nFILTER_NOT_OPTIMIZED_LIST=1"), std::string::npos) << Boxes();
  EXPECT_FALSE(fs::exists(Lot("Lda/BARS.lda")));
  EXPECT_FALSE(fs::exists(Lot("Lda/V1/BARS.lda")));
}

// Cancel before the first bar and between bars, without and with the package: nothing is left.
TEST_F(SampleLot, CancelReturnsThreeAndLeavesNoProgram) {
  for (bool packed : {false, true}) {
    if (packed) {
      std::ofstream(Lot("One/Machine.ini"), std::ios::app) << "[LDAZIP]\r\nENABLE=1\r\n";
      platform::IniClearCache();
    }
    for (int at : {0, 1}) {
      SCOPED_TRACE(std::to_string(at) + (packed ? " packed" : ""));
      cancelAt_ = at;
      const size_t seen = ui_->Boxes().size();
      EXPECT_EQ(Compile("pieces.tmp", "PIECES.lda", "LOT_ONE", 0), 3);
      EXPECT_EQ(Boxes(seen), "IDS_COMPILAZIONE_LDA_ANNULLATA|");
      EXPECT_FALSE(fs::exists(Lot("Lda/PIECES.lda")));
      EXPECT_FALSE(fs::exists(Lot("Lda/PIECES.TXT")));
      EXPECT_FALSE(fs::exists(Lot("Lda/tmpLDA.zip")));
    }
  }
}

TEST_F(SampleLot, FailuresReturnZeroWithTheirMessage) {
  fs::remove(Lot("Ldt/SASH.ldt"));
  EXPECT_EQ(Compile("pieces.tmp", "PIECES.lda", "LOT_ONE", 0), 0);
  EXPECT_NE(Boxes().find("ERR_IMP_CARICARE_LDT"), std::string::npos) << Boxes();
  EXPECT_NE(Boxes().find("LDT: SASH"), std::string::npos) << Boxes();
  EXPECT_FALSE(fs::exists(Lot("Lda/PIECES.lda")));
}

// The jamb cut to 600 mm: its lock slot at 900 mm lies beyond the piece's end.
TEST_F(SampleLot, PositionsOutsideThePieceFollowTheSetting) {
  struct Case {
    int setting, result, jambCuts;
    bool reported;
  };
  for (const Case& c : {Case{0, 1, 3, true}, Case{2, 1, 4, false}, Case{1, 0, 0, true}}) {
    SCOPED_TRACE(c.setting);
    SavePieceList("short.tmp", [](lists::BinList& l) { l.entries[0].length = 600; });
    AddProgramSettings("[COMPILATION]\r\nSTOP_COMPILATION_ON_OUT_OF_PIECE=" + std::to_string(c.setting) + "\r\n");
    const size_t seen = ui_->Boxes().size();
    EXPECT_EQ(Compile("short.tmp", "SHORT.lda", "LOT_ONE", 0), c.result) << Boxes(seen);
    const std::string boxes = Boxes(seen);
    EXPECT_EQ(boxes.find("ERR_LAV_OLTRE_ESTREMO_DX\nIDS_PEZZO: JAMB-1\nLDT: JAMB\n") != std::string::npos, c.reported)
        << boxes;
    if (c.setting == 0) EXPECT_NE(boxes.find("X=900"), std::string::npos) << boxes;
    if (c.result == 1) {
      const std::string b = ReadFile(Lot("Lda/SHORT.lda"));
      EXPECT_EQ(At<int16_t>(b, 64 + 128 + 164), c.jambCuts);
      EXPECT_EQ(At<int16_t>(b, 50), 3);
      fs::remove(Lot("Lda/SHORT.lda"));
    } else {
      EXPECT_FALSE(fs::exists(Lot("Lda/SHORT.lda")));
    }
  }
}

// The lock slot of the jamb asks for a programmed stop: written only where the machine has them.
TEST_F(SampleLot, ProgrammedStopOnlyWhereTheMachineAllowsIt) {
  const size_t slot = 64 + 128 + 560 + 3 * 320;
  for (int enabled : {0, 1}) {
    std::ofstream(Lot("One/Machine.ini"), std::ios::trunc)
        << "[GENERAL]\r\nIDMACHINE=2\r\nENABLE_STOP_BEFORE_OR_AFTER_MACHINING=" << enabled << "\r\n";
    platform::IniClearCache();
    ASSERT_EQ(Compile("pieces.tmp", "PIECES.lda", "LOT_ONE", 0), 1) << Boxes();
    const std::string b = ReadFile(Lot("Lda/PIECES.lda"));
    EXPECT_EQ(TextAt(b, slot + 3, 13), "SLOT");
    EXPECT_EQ(At<uint8_t>(b, slot + 245), enabled) << enabled;
    fs::remove(Lot("Lda/PIECES.lda"));
  }
}

// A list cut short: the record that cannot be read is reported and nothing is written (what
// follows a broken record cannot be found again).
TEST_F(SampleLot, UnreadableRecordIsReportedAndNothingWritten) {
  const std::string whole = ReadFile(Lot("Prog/pieces.tmp"));
  std::ofstream(Lot("Prog/short.tmp"), std::ios::binary) << whole.substr(0, whole.size() - 100);
  EXPECT_EQ(Compile("short.tmp", "SHORT.lda", "LOT_ONE", 0), 0);
  EXPECT_EQ(Boxes(), "ERR_READING_PIECE|");
  EXPECT_FALSE(fs::exists(Lot("Lda/SHORT.lda")));
}

// An LDT package in place of the piece file: its piece file is extracted and compiled.
TEST_F(SampleLot, PackedLdtIsCompiledFromItsPieceFile) {
  {
    LdaPackage package;
    ASSERT_TRUE(package.Create(Lot("Ldt/SASH.zip").string()));
    ASSERT_TRUE(package.Add(Lot("Ldt/SASH.ldt").string(), "..\\SASH.ldt"));
    ASSERT_TRUE(package.Close());
  }
  fs::rename(Lot("Ldt/SASH.zip"), Lot("Ldt/SASH.ldt"));
  ASSERT_EQ(Compile("pieces.tmp", "PIECES.lda", "LOT_ONE", 0), 1) << Boxes();
  EXPECT_EQ(compiler_test::WithoutRunInfo(ReadFile(Lot("Lda/PIECES.lda"))),
            ReadFile(kSamples + "/lot/golden/LOT_ONE_PIECES.lda"));
  EXPECT_TRUE(fs::exists(Lot("Cam/~TMP/SASH.ldt")));  // inside the temporary folder only
  // A package without a piece file fails as a missing one.
  {
    LdaPackage package;
    ASSERT_TRUE(package.Create(Lot("Ldt/SASH.ldt").string()));
    ASSERT_TRUE(package.Add(Lot("Cam/TOOLS.TXT").string(), "TOOLS.TXT"));
    ASSERT_TRUE(package.Close());
  }
  fs::remove(Lot("Lda/PIECES.lda"));
  EXPECT_EQ(Compile("pieces.tmp", "PIECES.lda", "LOT_ONE", 0), 0);
  EXPECT_NE(Boxes().find("ERR_IMP_CARICARE_LDT\nIDS_PEZZO: SASH-1\nLDT: SASH\n"), std::string::npos) << Boxes();
}

// Texts longer than their fields are cut at the field; the fields after them keep their values.
TEST_F(SampleLot, LongTextsStayInTheirFields) {
  const std::string name(30, 'N'), colour(30, 'C'), info(30, 'I');
  SavePieceList("long.tmp", [&](lists::BinList& l) {
    l.entries[0].name = name;
    l.entries[0].colour = colour;
    l.entries[0].programText = info;
  });
  ASSERT_EQ(Compile("long.tmp", "LONG.lda", "LOT_ONE", 0), 1) << Boxes();
  const std::string b = ReadFile(Lot("Lda/LONG.lda"));
  const size_t bar0 = 64 + 128;
  EXPECT_EQ(b.substr(bar0 + 40, 20), colour.substr(0, 20));
  EXPECT_EQ(At<int32_t>(b, bar0 + 60), 0);       // MinW
  EXPECT_EQ(At<int32_t>(b, bar0 + 64), 70000);   // MaxW
  EXPECT_EQ(b.substr(bar0 + 171, 20), name.substr(0, 20));
  EXPECT_EQ(At<int16_t>(b, bar0 + 191), 0);      // NPieces
  EXPECT_EQ(At<int16_t>(b, bar0 + 193), 256);    // LenPiece
  EXPECT_EQ(b.substr(bar0 + 213, 20), info.substr(0, 20));
  EXPECT_EQ(At<int16_t>(b, bar0 + 233), 1);
  const std::string listing = ReadFile(Lot("Lda/LONG.TXT"));
  EXPECT_NE(listing.find("Name=" + name.substr(0, 20) + " NPieces=0"), std::string::npos);
}

// A LAV macro that no longer compiles would leave its machinings out of the program.
TEST_F(SampleLot, BrokenLavFailsWithItsMessage) {
  std::ofstream(Lot("Cam/SLOT.LAV"), std::ios::trunc) << "NAME SLOT\r\nINPUT\r\nARC what\r\n";
  EXPECT_EQ(Compile("pieces.tmp", "PIECES.lda", "LOT_ONE", 0), 0);
  EXPECT_NE(Boxes().find("ERR_CARICAMENTO_LAV: C:\\Lot\\Cam\\SLOT.LAV\nIDS_PEZZO: JAMB-1\nLDT: JAMB"),
            std::string::npos) << Boxes();
  EXPECT_FALSE(fs::exists(Lot("Lda/PIECES.lda")));
}

// The macros are read once per compile: an edit between two compiles shows in the second.
TEST_F(SampleLot, AMacroEditedBetweenTwoCompilesShows) {
  const std::string slot = ReadFile(Lot("Cam/SLOT.LAV"));
  ASSERT_EQ(Compile("pieces.tmp", "PIECES.lda", "LOT_ONE", 0), 1) << Boxes();
  fs::remove(Lot("Lda/PIECES.lda"));
  std::ofstream(Lot("Cam/SLOT.LAV"), std::ios::trunc) << "NAME SLOT\r\nINPUT\r\n";
  EXPECT_EQ(Compile("pieces.tmp", "PIECES.lda", "LOT_ONE", 0), 0);
  EXPECT_NE(Boxes().find("ERR_CARICAMENTO_LAV: C:\\Lot\\Cam\\SLOT.LAV"), std::string::npos) << Boxes();
  std::ofstream(Lot("Cam/SLOT.LAV"), std::ios::trunc | std::ios::binary) << slot;
  const size_t shown = ui_->Boxes().size();
  EXPECT_EQ(Compile("pieces.tmp", "PIECES.lda", "LOT_ONE", 0), 1) << Boxes(shown);
  CheckGolden(Lot("Lda/PIECES.lda"), "LOT_ONE_PIECES.lda");
}

TEST_F(SampleLot, UnwritableOutputFolderFails) {
  fs::remove_all(Lot("Lda"));
  std::ofstream(Lot("Lda")) << "a file where the folder should be";
  EXPECT_EQ(Compile("pieces.tmp", "PIECES.lda", "LOT_ONE", 0), 0);
  EXPECT_NE(Boxes().find("ERR_FILE_WRITE"), std::string::npos) << Boxes();
}

TEST_F(SampleLot, FailedStationSplitIsAFailure) {
  // A station folder that does not exist: the split cannot write its program.
  std::ofstream(Lot("Two/Machine.ini"), std::ios::trunc)
      << "[GENERAL]\r\nIDMACHINE=2\r\n[STATIONSPLITTER]\r\nENABLE=1\r\n"
         "TOOLTABLE_V1=C:\\Lot\\Cam\\TOOLS.TXT\r\nTOOLTABLE_V2=C:\\Lot\\Cam\\TOOLS.TXT\r\nLDA1_PATH=C:\\Lot\\Missing\\\r\n"
         "LDA2_PATH=C:\\Lot\\Lda\\V2\\\r\n[TOOLS_LAYOUT]\r\nD8=V1\r\nD10=V2\r\nF12=V2\r\nTAP8=V2\r\n";
  platform::IniClearCache();
  EXPECT_EQ(Compile("pieces.tmp", "PIECES.lda", "LOT_TWO", 0), 0);
  EXPECT_NE(Boxes().find("IDS_STATIONSPLITTER_ERROR"), std::string::npos) << Boxes();
}

// The leak check runs the hundred rounds; here two loads in the test's own process.
TEST_F(SampleLot, TwoLoadsInOneProcessGiveTheSameProgram) {
  SetProgressFactory(nullptr);  // the library has its own progress window, absent here
  EXPECT_EQ(compiler_test::LoadCompileUnload(*lot_, 2), "") << Boxes();
  EXPECT_EQ(cpdata, nullptr);  // the test's own runtime data was never touched
}


// A full disk at any byte of the program, its listing or its package: no success, nothing left.
TEST_F(SampleLot, WritesFailingAtAnyByteLeaveNoProgram) {
  struct Case {
    const char* configuration;
    bool packed;
  };
  for (const Case& c : {Case{"LOT_ONE", false}, Case{"LOT_TWO", false}, Case{"LOT_ONE", true}}) {
    SCOPED_TRACE(std::string(c.configuration) + (c.packed ? " packed" : ""));
    if (c.packed) {
      std::ofstream(Lot("One/Machine.ini"), std::ios::app) << "[LDAZIP]\r\nENABLE=1\r\nINCLUDE_MACHINE=1\r\n";
      platform::IniClearCache();
    }
    const std::vector<fs::path> outputs = {Lot("Lda/PIECES.lda"), Lot("Lda/PIECES.TXT"), Lot("Lda/tmpLDA.zip"),
                                           Lot("Lda/V1/PIECES.lda"), Lot("Lda/V2/PIECES.lda")};
    ASSERT_EQ(Compile("pieces.tmp", "PIECES.lda", c.configuration, 0), 1) << Boxes();
    size_t size = 0;
    for (const fs::path& p : outputs)
      if (fs::exists(p)) size = std::max<size_t>(size, fs::file_size(p));
    ASSERT_GT(size, 0u);
    for (size_t n = 0; n < size; n += 41) {
      for (const fs::path& p : outputs) fs::remove(p);
      const int result =
          test_support::WithFileSizeLimit(n, [&] { return Compile("pieces.tmp", "PIECES.lda", c.configuration, 0); });
      ASSERT_EQ(result, 0) << "files limited to " << n << " bytes";
      for (const fs::path& p : outputs) EXPECT_FALSE(fs::exists(p)) << p << " " << n;
    }
  }
}

// The bar's first piece file sets its spindle configuration: every other piece file of the bar,
// of the same piece or of another, must have the same one.
TEST_F(SampleLot, SpindleConfigurationsOfABarMustAgree) {
  const std::string jamb = ReadFile(Lot("Ldt/JAMB.ldt"));
  auto withSpindle = [&](const std::string& name, uint16_t configuration) {
    std::string bytes = jamb;
    std::memcpy(bytes.data() + 98, &configuration, 2);
    std::ofstream(Lot("Ldt/" + name + ".ldt"), std::ios::binary | std::ios::trunc) << bytes;
  };
  withSpindle("JAMB0", 0);
  withSpindle("JAMB1", 1);
  withSpindle("JAMB2", 2);
  lists::BinList bars = compiler_test::BarList();
  bars.entries[0].pieces[0].ldts[0].name = "JAMB1";
  bars.entries[0].pieces[1].ldts[0].name = "JAMB0";
  bars.Save(Lot("Prog/spindles.tmp"));
  EXPECT_EQ(Compile("spindles.tmp", "SPINDLES.lda", "LOT_ONE", kFlagBarList), 0);
  EXPECT_NE(Boxes().find("ERR_MANDRINI_NON_COERENTI\nIDS_BARRA: BAR-A,IDS_PEZZO: JAMB-B\nLDT: JAMB0"),
            std::string::npos) << Boxes();
  SavePieceList("two.tmp", [](lists::BinList& l) {
    l.entries[0].ldts[0].name = "JAMB1";
    l.entries[0].ldts.push_back(l.entries[0].ldts[0]);
    l.entries[0].ldts[1].name = "JAMB2";
  });
  EXPECT_EQ(Compile("two.tmp", "TWO.lda", "LOT_ONE", 0), 0);
  EXPECT_NE(Boxes().find("ERR_MANDRINI_NON_COERENTI\nIDS_PEZZO: JAMB-1\nLDT: JAMB2"), std::string::npos) << Boxes();
  // Pieces of one bar on the same configuration, and bars of different ones, compile.
  bars.entries[0].pieces[1].ldts[0].name = "JAMB1";
  bars.Save(Lot("Prog/spindles.tmp"));
  ASSERT_EQ(Compile("spindles.tmp", "SPINDLES.lda", "LOT_ONE", kFlagBarList), 1) << Boxes();
  EXPECT_EQ(At<uint8_t>(ReadFile(Lot("Lda/SPINDLES.lda")), 64 + 128 + 170), 1);
}

// Lengths and angles the records cannot hold are refused with the entry's message.
TEST_F(SampleLot, ImpossibleValuesAreRefused) {
  struct Case {
    const char* what;
    std::function<void(lists::QBinEdtBar&)> edit;
  };
  const Case cases[] = {
      {"NaN", [](lists::QBinEdtBar& e) { e.length = std::nan(""); }},
      {"infinity", [](lists::QBinEdtBar& e) { e.length = HUGE_VAL; }},
      {"1e300", [](lists::QBinEdtBar& e) { e.length = 1e300; }},
      {"3000 m", [](lists::QBinEdtBar& e) { e.length = 3e6; }},
      {"angle", [](lists::QBinEdtBar& e) { e.ang1Dx = 1e10; }},  // would wrap to 40.96 degrees
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SavePieceList("bad.tmp", [&](lists::BinList& l) { c.edit(l.entries[0]); });
    const size_t seen = ui_->Boxes().size();
    EXPECT_EQ(Compile("bad.tmp", "BAD.lda", "LOT_ONE", 0), 0);
    EXPECT_NE(Boxes(seen).find("ERR_VALORE_FUORI_LIMITI\nIDS_PEZZO: JAMB-1"), std::string::npos) << Boxes(seen);
    EXPECT_FALSE(fs::exists(Lot("Lda/BAD.lda")));
  }
}

// Names from the list and the caller are single names inside their folders.
TEST_F(SampleLot, NamesThatLeaveTheirFoldersAreRefused) {
  fs::create_directories(Lot("Escape"));
  fs::copy_file(Lot("Ldt/JAMB.ldt"), Lot("Escape/JAMB.ldt"));
  EXPECT_EQ(Compile("pieces.tmp", "../escape.lda", "LOT_ONE", 0), 0);
  EXPECT_NE(Boxes().find("ERR_NOME_FILE_NON_VALIDO\n../escape.lda"), std::string::npos) << Boxes();
  EXPECT_FALSE(fs::exists(Lot("escape.lda")));
  SavePieceList("escape.tmp", [](lists::BinList& l) { l.entries[0].ldts[0].name = "../Escape/JAMB"; });
  EXPECT_EQ(Compile("escape.tmp", "ESCAPE.lda", "LOT_ONE", 0), 0);
  EXPECT_NE(Boxes().find("IDS_NOME_LDT_NON_VALIDO\nIDS_PEZZO: JAMB-1\nLDT: ../Escape/JAMB"), std::string::npos)
      << Boxes();
  EXPECT_FALSE(fs::exists(Lot("Lda/ESCAPE.lda")));
}

// Failures that say why: a list whose count is negative, a configuration that is not there.
TEST_F(SampleLot, QuietFailuresSayWhy) {
  std::string list = ReadFile(Lot("Prog/pieces.tmp"));
  const int32_t negative = -3;
  std::memcpy(list.data() + 438, &negative, 4);
  std::ofstream(Lot("Prog/negative.tmp"), std::ios::binary | std::ios::trunc) << list;
  EXPECT_EQ(Compile("negative.tmp", "NEG.lda", "LOT_ONE", 0), 0);
  EXPECT_EQ(Boxes(), "ERR_READING_PIECE|");
  EXPECT_EQ(Compile("pieces.tmp", "NONE.lda", "LOT_NOWHERE", 0), 0);
  EXPECT_NE(Boxes().find("IDS_CONF_NON_DISPONIBILE LOT_NOWHERE"), std::string::npos) << Boxes();
}

}  // namespace
