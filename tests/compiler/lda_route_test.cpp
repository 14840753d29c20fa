// The LDA route on the sample lot: the programs compiled from it (against the golden files), the
// station split, the results of cancel and failures, and the library loaded again and again.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/runtime_data.h"
#include "libs/compiler/compiler_instance.h"
#include "libs/compiler/lda_route.h"
#include "libs/compiler/progress.h"
#include "libs/compiler/tornix_compiler.h"
#include "platform/dynlib.h"
#include "platform/ini.h"
#include "platform/ui_service.h"
#include "tests/compiler/cancelling_progress.h"
#include "tests/compiler/sample_lot.h"

namespace {

namespace fs = std::filesystem;
using namespace compiler;
using compiler_test::At;
using compiler_test::ReadFile;
using compiler_test::TextAt;

const std::string kSamples = TORNIX_SAMPLES;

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
  std::string Boxes() const {
    std::string all;
    for (const auto& b : ui_->Boxes()) all += b.text + "|";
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
  const size_t cut0 = bar0 + 560;
  EXPECT_EQ(TextAt(b, cut0 + 280, 40), "JAMB");
  EXPECT_EQ(At<int16_t>(b, cut0 + 249), 1);  // running number of the first machining
  EXPECT_TRUE(fs::exists(Lot("Lda/PIECES.TXT")));
  const std::string listing = ReadFile(Lot("Lda/PIECES.TXT"));
  EXPECT_NE(listing.find("LDA from CAM Ver 102\nName=\"PIECES.lda\" Lungh.Bar=560\n"), std::string::npos);
  EXPECT_NE(listing.find("Name=JAMB-1 NPieces=0 LenPiece=256"), std::string::npos);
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
}

TEST_F(SampleLot, CancelReturnsThreeAndLeavesNoProgram) {
  for (int at : {0, 1}) {
    cancelAt_ = at;
    EXPECT_EQ(Compile("pieces.tmp", "PIECES.lda", "LOT_ONE", 0), 3) << at;
    EXPECT_FALSE(fs::exists(Lot("Lda/PIECES.lda"))) << at;
    EXPECT_FALSE(fs::exists(Lot("Lda/PIECES.TXT"))) << at;
  }
}

TEST_F(SampleLot, FailuresReturnZeroWithTheirMessage) {
  fs::remove(Lot("Ldt/SASH.ldt"));
  EXPECT_EQ(Compile("pieces.tmp", "PIECES.lda", "LOT_ONE", 0), 0);
  EXPECT_NE(Boxes().find("ERR_IMP_CARICARE_LDT"), std::string::npos) << Boxes();
  EXPECT_NE(Boxes().find("LDT: SASH"), std::string::npos) << Boxes();
  EXPECT_FALSE(fs::exists(Lot("Lda/PIECES.lda")));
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

}  // namespace
