/*
 * Builds small LDA station programs in memory, runs FilterLDA over them and reads the two station
 * outputs back record by record. Cut and BuildLda lay down bytes at fixed offsets, WriteIni and
 * WriteLda put the settings and the source into a temporary folder, and LdaCursor walks each
 * result in the order BuildLda wrote it: header, info, then each bar with its pieces and cuts. The
 * settings must be written before FilterLDA or MergeTools is called. Failures are checked through
 * the return value, the message boxes kept by a scripted UI and the files left on disk.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "libs/utilities/stationsplitter/station_splitter.h"
#include "libs/utilities/stationsplitter/stationsplitter.h"
#include "platform/ini.h"
#include "platform/ui_service.h"
#include "tests/platform/test_support.h"
#include "tests/support/record_bytes.h"

namespace fs = std::filesystem;

namespace {

// Put and At copy host bytes straight to and from the records, so the offsets and the expected
// values hold only where the low byte comes first.
static_assert(std::endian::native == std::endian::little);

// LDA records assembled from the format's tables.
struct Rec {
  // Zero-filled at its full length on construction, so whatever is not written reads as 0 or as an
  // empty text.
  std::string b;
  explicit Rec(size_t n) : b(n, '\0') {}
  // Callers name T explicitly, because T alone decides how many bytes are written:
  // Put<int16_t>(80, 480) fills bytes 80 and 81. The offset is not checked against the record's
  // size.
  template <class T>
  Rec& Put(size_t off, T v) {
    std::memcpy(&b[off], &v, sizeof v);
    return *this;
  }
  // Writes no terminator. A shorter text ends at the zeros already there, while one that fills its
  // field runs straight into the next field.
  Rec& Text(size_t off, const std::string& s) {
    std::memcpy(&b[off], s.data(), s.size());
    return *this;
  }
  template <class T>
  T Get(size_t off) const {
    T v;
    std::memcpy(&v, &b[off], sizeof v);
    return v;
  }
};

using test_support::At;

struct CutSpec {
  std::string tool;
  // When set, Cut appends a 480-byte block after the 320-byte record and stores that size in the
  // record.
  bool depthSteps = false;
};
struct PieceSpec {
  std::string name;
  std::vector<CutSpec> cuts;
};
// Normally one of the two lists is filled, and that choice makes the program a list of bars or a
// list of pieces. BuildLda writes the bar's own cuts before its pieces.
struct BarSpec {
  std::string name;
  std::vector<PieceSpec> pieces;  // list of bars
  std::vector<CutSpec> cuts;      // list of pieces
};

// Runs on through all tests and is never reset, so two builds of the same bars differ in bytes. A
// test that compares with its source must keep the built string.
int serial = 0;

std::string Cut(const CutSpec& c) {
  Rec r(320);
  r.Put<int16_t>(0, 2).Text(3, "F01").Put<int32_t>(60, 1000 * ++serial);
  // The tool name sits at 118 to 127 and the number at 128 is the text "1111", so a reader that
  // runs past a full ten-character name picks up visible characters instead of a zero.
  r.Put<int16_t>(80, c.depthSteps ? 480 : 0).Text(118, c.tool).Put<int32_t>(128, 0x31313131);
  r.Put<int16_t>(249, static_cast<int16_t>(serial));
  std::string out = r.b;
  // The block must follow exactly when offset 80 holds 480, since NextCut relies on that size to
  // find the next record.
  if (c.depthSteps) {
    Rec s(480);
    s.Put<int16_t>(0, 1).Put<int32_t>(2, 5000).Put<int32_t>(44, 10000);
    out += s.b;
  }
  return out;
}

// The result is a 64-byte header, 128 bytes of info, then 560 bytes for each bar, followed by its
// cuts and by its 256-byte pieces, each with its own cuts behind it. The letter goes to offsets 5
// and 59; the failure test passes 'e' to get a program that is refused.
std::string BuildLda(const std::vector<BarSpec>& bars, char letter = 'f') {
  Rec h(64);
  h.Text(0, "LDA\x1A").Put<uint8_t>(4, 1).Put<char>(5, letter).Text(10, "prog.lda");
  h.Put<int16_t>(50, static_cast<int16_t>(bars.size())).Put<int16_t>(56, 2000).Put<char>(59, letter);
  h.Put<int16_t>(62, 560);
  Rec info(128);
  info.Text(0, "18/12/2026 10:00:00").Text(19, "operator").Text(40, "station-pc");
  std::string out = h.b + info.b;
  // Counts pieces across all bars from 1, which gives each piece its own numbers: A1 gets length
  // 1500001 and C1, the third piece, 1500003.
  int16_t k = 0;
  for (const BarSpec& bar : bars) {
    Rec b(560);
    b.Text(0, "SER1").Text(20, "CODE7").Put<int32_t>(76, 6000000).Put<int16_t>(80, 9000);
    b.Put<int16_t>(82, 4500).Put<int16_t>(166, 320).Put<int16_t>(168, 3).Text(171, bar.name);
    b.Put<int16_t>(193, 256).Text(213, "BAR-TEXT").Put<int32_t>(235, 11).Put<int32_t>(247, 44);
    // The bar's count covers its own cuts and those of its pieces: BAR-A has three in A1 and one
    // in A2, so 4.
    int16_t cuts = static_cast<int16_t>(bar.cuts.size());
    for (const PieceSpec& p : bar.pieces) cuts = static_cast<int16_t>(cuts + p.cuts.size());
    b.Put<int16_t>(164, cuts).Put<int16_t>(191, static_cast<int16_t>(bar.pieces.size()));
    out += b.b;
    for (const CutSpec& c : bar.cuts) out += Cut(c);
    for (const PieceSpec& p : bar.pieces) {
      Rec r(256);
      ++k;
      r.Text(0, p.name).Text(20, "TEXT-" + p.name).Put<int32_t>(40, 1500000 + k);
      r.Put<int16_t>(44, static_cast<int16_t>(p.cuts.size())).Put<int32_t>(46, 12345);
      r.Put<int32_t>(50, -12345).Put<int32_t>(54, 100 + k).Put<int32_t>(58, 200 + k);
      r.Put<int32_t>(62, 300 + k).Put<int32_t>(66, 400 + k).Text(78, "INFO");
      out += r.b;
      for (const CutSpec& c : p.cuts) out += Cut(c);
    }
  }
  return out;
}

// A reader of a station program: records in order.
class LdaCursor {
 public:
  explicit LdaCursor(std::string bytes) : bytes_(std::move(bytes)) {}
  // A read past the end records a failure without stopping the test: the first such record comes
  // back short, and a further read that starts beyond the end throws from substr.
  std::string Next(size_t n) {
    EXPECT_LE(pos_ + n, bytes_.size());
    std::string r = bytes_.substr(pos_, n);
    pos_ += n;
    return r;
  }
  // Demands an exact match, so both leftover bytes and an overrun make it false.
  bool AtEnd() const { return pos_ == bytes_.size(); }
  // A cut record and its depth-step block; returns the tool name.
  std::string NextCut() {
    // The name is taken up to the first zero and not up to its field's width, so this suits only
    // names shorter than ten characters.
    std::string cut = Next(320);
    if (At<int16_t>(cut, 80) == 480) Next(480);
    return cut.substr(118, cut.find('\0', 118) - 118);
  }

 private:
  std::string bytes_;
  size_t pos_ = 0;
};

class Splitting : public ::testing::Test {
 protected:
  // Both station folders exist before any run, since WriteIni names them as the output paths.
  void SetUp() override {
    fs::create_directories(dir_ / "v1");
    fs::create_directories(dir_ / "v2");
    ini_ = (dir_ / "Machine.ini").string();
  }
  // The extra lines land before [TOOLS_LAYOUT], so they become keys of [STATIONSPLITTER]; each
  // must end with its own line break. The layout sends T1 to the first station, T2 and TOOLTENCHR
  // to the second and TX to both.
  void WriteIni(const std::string& extra) {
    platform_test::WriteFile(ini_, "[STATIONSPLITTER]\r\nENABLE=1\r\nLDA1_PATH=" + (dir_ / "v1").string() +
                                       "/\r\nLDA2_PATH=" + (dir_ / "v2").string() + "/\r\n" + extra +
                                       "[TOOLS_LAYOUT]\r\nT1=V1\r\nT2=V2\r\nTX=X\r\nTOOLTENCHR=V2\r\n");
    // The file is written behind the INI reader's back, so its cache has to be dropped for a
    // second WriteIni in the same test to count.
    platform::IniClearCache();
  }
  std::string WriteLda(const std::string& name, const std::string& bytes) {
    platform_test::WriteFile(dir_ / name, bytes);
    return (dir_ / name).string();
  }
  platform_test::TempDir dir_;
  std::string ini_;
  platform::ScopedUi ui_{std::make_unique<platform::ScriptedUi>()};
  // The cast holds because ui_ installs a ScriptedUi for the life of the fixture.
  platform::ScriptedUi& Shown() { return static_cast<platform::ScriptedUi&>(platform::Ui()); }
};

// Covers the cases of the split: a piece with cuts for both stations, a cut without a tool, a tool
// of both stations, an empty bar, pieces that lose all their cuts on one side and a piece that had
// none. The first station gets 3, 0 and 1 cuts for the three bars, the second 3, 0 and 1 as well.
const std::vector<BarSpec> kThreeBars = {
    {"BAR-A", {{"A1", {{"T1"}, {"T2", true}, {""}}}, {"A2", {{"TX"}}}}, {}},
    {"BAR-B", {}, {}},
    {"BAR-C", {{"C1", {{"T1"}}}, {"C2", {{"T2"}}}, {"C3", {}}}, {}},
};

TEST_F(Splitting, OptimizedListWithDeoptimizedV2) {
  WriteIni("FILTER_NOT_OPTIMIZED_LIST=0\r\nV2_OUTPUT_LDA_OPTIMIZED=0\r\n");
  const std::string source = BuildLda(kThreeBars);
  const std::string lda = WriteLda("prog.lda", source);
  ASSERT_EQ(FilterLDA(lda.c_str(), ini_.c_str()), 1);
  EXPECT_TRUE(Shown().Boxes().empty());
  EXPECT_FALSE(fs::exists(dir_ / "prog_source_.lda"));  // the source is deleted at the end

  // V1: the same bars and pieces, with the counts of the cuts kept.
  LdaCursor v1(platform_test::ReadFile(dir_ / "v1" / "prog.lda"));
  EXPECT_EQ(v1.Next(64 + 128), source.substr(0, 192));
  std::string bar = v1.Next(560);
  // BAR-A came with 4 cuts; the T2 cut goes to the other station alone, which leaves T1, the one
  // without a tool and TX.
  EXPECT_EQ(At<int16_t>(bar, 164), 3);
  EXPECT_EQ(At<int16_t>(bar, 191), 2);
  std::string piece = v1.Next(256);
  EXPECT_EQ(At<int16_t>(piece, 44), 2);
  EXPECT_EQ(v1.NextCut(), "T1");
  EXPECT_EQ(v1.NextCut(), "");  // no tool: both stations
  piece = v1.Next(256);
  EXPECT_EQ(At<int16_t>(piece, 44), 1);
  EXPECT_EQ(v1.NextCut(), "TX");
  bar = v1.Next(560);  // BAR-B: still written, without cuts
  EXPECT_EQ(At<int16_t>(bar, 164), 0);
  bar = v1.Next(560);
  EXPECT_EQ(At<int16_t>(bar, 164), 1);
  EXPECT_EQ(At<int16_t>(v1.Next(256), 44), 1);
  EXPECT_EQ(v1.NextCut(), "T1");
  EXPECT_EQ(At<int16_t>(v1.Next(256), 44), 0);
  EXPECT_EQ(At<int16_t>(v1.Next(256), 44), 0);
  EXPECT_TRUE(v1.AtEnd());

  // V2, de-optimized: every piece a bar of its own, BAR-B dropped, 5 bars in the header.
  const std::string v2bytes = platform_test::ReadFile(dir_ / "v2" / "prog.lda");
  LdaCursor v2(v2bytes);
  const std::string header = v2.Next(64);
  EXPECT_EQ(At<int16_t>(header, 50), 5);
  // Only the bytes before the bar count at offset 50 can be compared, as the count itself changes
  // from 3 to 5.
  EXPECT_EQ(header.substr(0, 50), source.substr(0, 50));
  v2.Next(128);
  // Pieces in source order with the cuts left for the second station. C1 and C3 have none there
  // and still become bars.
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"A1", {"T2", ""}}, {"A2", {"TX"}}, {"C1", {}}, {"C2", {"T2"}}, {"C3", {}}};
  const std::string sourceBar = source.substr(192, 560);
  int k = 0;
  for (const auto& [name, tools] : expected) {
    SCOPED_TRACE(name);
    ++k;
    const std::string b = v2.Next(560);
    // The bar takes its length from the piece. Because the order is kept, k matches the number
    // BuildLda gave the same piece.
    EXPECT_EQ(At<int32_t>(b, 76), 1500000 + k);
    // The piece holds 12345 and -12345; the bar gets a tenth of each, cut toward zero, hence -1234
    // and not -1235.
    EXPECT_EQ(At<int16_t>(b, 80), 1234);
    EXPECT_EQ(At<int16_t>(b, 82), -1234);
    EXPECT_EQ(At<int16_t>(b, 164), static_cast<int16_t>(tools.size()));
    EXPECT_EQ(At<int16_t>(b, 168), 3);
    // The whole 20 bytes are compared, because "A1" copied over "BAR-A" without clearing the field
    // would leave "A1R-A" behind.
    EXPECT_EQ(b.substr(171, 20), name + std::string(20 - name.size(), '\0'));
    // No pieces remain below the bar: its cuts follow it directly.
    EXPECT_EQ(At<int16_t>(b, 191), 0);
    const std::string text = "TEXT-" + name;
    EXPECT_EQ(b.substr(213, 20), text + std::string(20 - text.size(), '\0'));
    EXPECT_EQ(At<int32_t>(b, 235), 100 + k);
    EXPECT_EQ(At<int32_t>(b, 239), 200 + k);
    EXPECT_EQ(At<int32_t>(b, 243), 300 + k);
    EXPECT_EQ(At<int32_t>(b, 247), 400 + k);
    // Everything the de-optimization does not rewrite is the bar's own.
    EXPECT_EQ(b.substr(0, 76), sourceBar.substr(0, 76));
    EXPECT_EQ(b.substr(84, 80), sourceBar.substr(84, 80));
    EXPECT_EQ(b.substr(251), sourceBar.substr(251));
    for (const std::string& tool : tools) EXPECT_EQ(v2.NextCut(), tool);
  }
  EXPECT_TRUE(v2.AtEnd());
  // The depth-step block travelled with its cut: 5 bars, 4 cuts, 1 block.
  EXPECT_EQ(v2bytes.size(), 192u + 5 * 560 + 4 * 320 + 480);
}

// Runs the splitter three times in one fixture, with new settings before the second: a list of
// bars kept as bars for the second station, a list of pieces, and a list of bars refused under the
// setting for pieces.
TEST_F(Splitting, OptimizedV2AndNonOptimizedList) {
  WriteIni("V2_OUTPUT_LDA_OPTIMIZED=1\r\nLDA2_EXT=.v2\r\n");
  const std::string lda = WriteLda("PROG.LDA", BuildLda(kThreeBars));  // extension in upper case
  ASSERT_EQ(FilterLDA(lda.c_str(), ini_.c_str()), 1);
  EXPECT_TRUE(fs::exists(dir_ / "v1" / "PROG.LDA"));
  LdaCursor v2(platform_test::ReadFile(dir_ / "v2" / "PROG.v2"));
  EXPECT_EQ(At<int16_t>(v2.Next(64), 50), 3);
  v2.Next(128);
  EXPECT_EQ(At<int16_t>(v2.Next(560), 164), 3);

  WriteIni("FILTER_NOT_OPTIMIZED_LIST=1\r\n");
  // The cuts hang directly on the bars here. P1 splits into T1 and TX against T2 and TX, and P2
  // leaves the first station with a record of 0 cuts.
  const std::string pieces =
      WriteLda("pieces.lda", BuildLda({{"P1", {}, {{"T1"}, {"T2", true}, {"TX"}}}, {"P2", {}, {{"T2"}}}}));
  ASSERT_EQ(FilterLDA(pieces.c_str(), ini_.c_str()), 1);
  LdaCursor p1(platform_test::ReadFile(dir_ / "v1" / "pieces.lda"));
  p1.Next(192);
  EXPECT_EQ(At<int16_t>(p1.Next(560), 164), 2);
  EXPECT_EQ(p1.NextCut(), "T1");
  EXPECT_EQ(p1.NextCut(), "TX");
  EXPECT_EQ(At<int16_t>(p1.Next(560), 164), 0);
  EXPECT_TRUE(p1.AtEnd());
  LdaCursor p2(platform_test::ReadFile(dir_ / "v2" / "pieces.lda"));
  p2.Next(192);
  EXPECT_EQ(At<int16_t>(p2.Next(560), 164), 2);
  EXPECT_EQ(p2.NextCut(), "T2");
  EXPECT_EQ(p2.NextCut(), "TX");
  EXPECT_EQ(At<int16_t>(p2.Next(560), 164), 1);

  // A list of bars given as a list of pieces is refused.
  const std::string bars = WriteLda("bars.lda", BuildLda(kThreeBars));
  EXPECT_EQ(FilterLDA(bars.c_str(), ini_.c_str()), 0);
  EXPECT_EQ(Shown().Boxes().back().text,
            "StationSplitter: Non Optimized List Filter Option. Input must be non Optimized!");
}

TEST_F(Splitting, StationProgramNames) {
  struct Case {
    std::string lda, ext, v1;
  };
  const std::vector<Case> cases = {
      {"prog.lda", "", "prog.lda"},
      {"PROG.LDA", ".v1", "PROG.v1"},
      {"prog.lda", "_V1.lda", "prog_V1.lda"},    // the text replaces ".lda" as it stands
      {"a.lda.b.Lda", ".x", "a.lda.b.x"},        // only the extension
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lda + " " + c.ext);
    WriteIni("V2_OUTPUT_LDA_OPTIMIZED=1\r\nLDA1_EXT=" + c.ext + "\r\n");
    const std::string lda = WriteLda(c.lda, BuildLda(kThreeBars));
    ASSERT_EQ(FilterLDA(lda.c_str(), ini_.c_str()), 1);
    EXPECT_TRUE(fs::exists(dir_ / "v1" / c.v1));
    EXPECT_TRUE(fs::exists(dir_ / "v2" / c.lda));
    // Both folders are emptied after each case: "prog.lda" from the first case would otherwise
    // satisfy the check of the third.
    for (const char* station : {"v1", "v2"}) {
      fs::remove_all(dir_ / station);
      fs::create_directories(dir_ / station);
    }
  }
  // The source keeps the case of its extension, glued to "_source_".
  EXPECT_EQ(stationsplitter::ReplaceLdaExtension("D:\\w\\prog.LDA", "_source_.LDA"),
            "D:\\w\\prog_source_.LDA");
  // The ".lda" in the folder name does not count as the extension, and a name without one gives an
  // empty result.
  EXPECT_EQ(stationsplitter::ReplaceLdaExtension("D:\\w.lda\\prog.txt", "_source_.lda"), "");
}

TEST_F(Splitting, ToolNameFillingItsFieldIsReadAtItsWidth) {
  WriteIni("V2_OUTPUT_LDA_OPTIMIZED=1\r\n");
  // "TOOLTENCHR" fills the 10-byte field; the next field's bytes ("1111") must not join it.
  const std::string lda = WriteLda("w.lda", BuildLda({{"B", {{"P", {{"TOOLTENCHR"}}}}, {}}}));
  // Read too far, the name would be "TOOLTENCHR1111", which the layout does not list, and the run
  // would be refused like the T9 case of the failure test.
  ASSERT_EQ(FilterLDA(lda.c_str(), ini_.c_str()), 1);
  LdaCursor v2(platform_test::ReadFile(dir_ / "v2" / "w.lda"));
  v2.Next(192 + 560);
  EXPECT_EQ(At<int16_t>(v2.Next(256), 44), 1);
}

TEST_F(Splitting, FailuresLeaveTheLdaInPlace) {
  WriteIni("");
  struct Case {
    const char* what;
    std::string file, bytes, message;
  };
  // T9 comes after a good cut, so the refusal happens with the program partly read. The truncated
  // case ends inside the second cut of A1: 192 + 560 + 256 + 320 = 1328 is where that cut starts,
  // and 1648 where it would end.
  const std::vector<Case> cases = {
      {"tool in no layout", "a.lda", BuildLda({{"B", {{"P", {{"T1"}, {"T9"}}}}, {}}}),
       "ERROR_TOOL_NOT_IN_TOOLS_LAYOUT: T9"},
      {"old format", "b.lda", BuildLda(kThreeBars, 'e'),
       "PLEASE SET LDA 102 VERSION FOR THIS CONFIGURATION!"},
      {"truncated", "c.lda", BuildLda(kThreeBars).substr(0, 1500), "ERROR_SOURCE_LDA_TRUNCATED"},
      {"not an LDA name", "d.txt", BuildLda(kThreeBars), "ERROR_SOURCE_LDA_NOT_FOUND"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = WriteLda(c.file, c.bytes);
    EXPECT_EQ(FilterLDA(path.c_str(), ini_.c_str()), 0);
    ASSERT_FALSE(Shown().Boxes().empty());
    // rfind from position 0 tests only the start of the text, so the message may go on after the
    // expected part.
    EXPECT_EQ(Shown().Boxes().back().text.rfind(c.message, 0), 0u) << Shown().Boxes().back().text;
    EXPECT_EQ(platform_test::ReadFile(path), c.bytes);  // back under its own name, unchanged
    EXPECT_FALSE(fs::exists(dir_ / "v1" / c.file));
    EXPECT_FALSE(fs::exists(dir_ / "v2" / c.file));
  }
  EXPECT_EQ(FilterLDA((dir_ / "absent.lda").c_str(), ini_.c_str()), 0);
}

TEST_F(Splitting, MergeTools) {
  platform_test::WriteFile(dir_ / "t1.txt", "# V1 tools\r\n*T1 0 0 0\r\nlast line without end");
  platform_test::WriteFile(dir_ / "t2.txt", "# V2 tools\r\n*T2 1 0 0\r\n#end\r\n");
  platform_test::WriteFile(ini_, "[STATIONSPLITTER]\r\nTOOLTABLE_V1=" + (dir_ / "t1.txt").string() +
                                     "\r\nTOOLTABLE_V2=" + (dir_ / "t2.txt").string() + "\r\n");
  platform::IniClearCache();
  const std::string merged = (dir_ / "mergerd_tools.txt").string();
  // The first table is taken whole, with a line end added to its unfinished last line; from the
  // second, the lines starting with '#' are left out.
  ASSERT_EQ(MergeTools(merged.c_str(), ini_.c_str()), 1);
  EXPECT_EQ(platform_test::ReadFile(merged),
            "# V1 tools\r\n*T1 0 0 0\r\nlast line without end\r\n*T2 1 0 0\r\n");

  platform_test::WriteFile(ini_, "[STATIONSPLITTER]\r\nTOOLTABLE_V1=" + (dir_ / "t1.txt").string() +
                                     "\r\nTOOLTABLE_V2=" + (dir_ / "none.txt").string() + "\r\n");
  platform::IniClearCache();
  EXPECT_EQ(MergeTools(merged.c_str(), ini_.c_str()), 0);
  EXPECT_EQ(Shown().Boxes().back().text, "IDS_TOOLS_V2_NOT_FOUND");
  // The settings still name the missing second table, yet the last message is about the merged
  // file, so failing to create that file is reported ahead of the missing table.
  EXPECT_EQ(MergeTools((dir_ / "no" / "such" / "m.txt").c_str(), ini_.c_str()), 0);
  EXPECT_EQ(Shown().Boxes().back().text, "IDS_CANT_CREATE_MERGED_TOOLS_FILE");
}

}  // namespace
