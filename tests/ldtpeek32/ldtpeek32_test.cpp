/*
 * Tests the exported functions that read an LDT file or a zip package of them without opening the
 * whole program. A test describes a piece, has its bytes built and written to a temporary folder,
 * and passes the path to the functions. It then compares the return code and the filled
 * structures; buffers are often preset with a marker to show what was left untouched. The expected
 * results differ by file version, since code lists, limits and probing data are answered only from
 * certain versions on. After each test the fixture checks that unpacking left nothing in the
 * temporary folder.
 */
#include <gtest/gtest.h>

#include "tests/support/packed_fields.h"
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <type_traits>

#include "libs/utilities/ldtpeek32/ldt_package.h"
#include "libs/utilities/ldtpeek32/ldtpeek32.h"
#include "tests/ldtpeek32/ldt_bytes.h"
#include "tests/platform/test_support.h"

using namespace ldt_test;
namespace fs = std::filesystem;

namespace {

// Three codes with mixed line ends. The third repeats the first series in lower case and has a
// code of eleven characters, more than the short structures hold.
const char kCodes[] = "SER1 C1\r\nSER2 C2\nser1 LONGCODE123\r\n";

// The base piece that tests change field by field. The last machining, of kind 28, makes it a
// probing piece, and the fractions of the guide values show how they are converted.
Piece StandardPiece(int version) {
  Piece p;
  p.version = version;
  p.guides = {{2, "GUIDA_V1", 12.7, -3.9, 45.25}, {1, "GUIDA_H1", 100.2, 200.9, 0.5}};
  p.machinings = {1, 5, 28};
  p.codes = kCodes;
  // Room for three entries, 40 bytes each from version 105 and 20 before, so 120 or 60 bytes. The
  // text itself takes 35 and is padded, not cut.
  p.codesSize = 3 * (version >= 105 ? 40 : 20);
  return p;
}

// Each test gets its own temporary folder, also used as TMPDIR to see what the library leaves.
class LdtPeek : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp_ = dir_ / "tmp";
    fs::create_directories(tmp_);
    // The value is copied into a string because the pointer from getenv may not survive the setenv
    // below.
    oldTmp_ = getenv("TMPDIR") ? getenv("TMPDIR") : "";
    setenv("TMPDIR", tmp_.c_str(), 1);
  }
  // Looks at the folder while it still exists; dir_ is a member and is destroyed after this. A
  // variable that was unset or empty before is unset again.
  void TearDown() override {
    EXPECT_TRUE(fs::is_empty(tmp_)) << "temporary files left behind";
    if (oldTmp_.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", oldTmp_.c_str(), 1);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    platform_test::WriteFile(dir_ / name, bytes);
    return (dir_ / name).string();
  }
  platform_test::TempDir dir_;
  fs::path tmp_;
  std::string oldTmp_;
};

TEST_F(LdtPeek, EveryQueryOnEachVersion) {
  // The versions lie on the borders of the layouts: 39 and 40 differ in record size and offsets,
  // 104 has the longer machining record, and 105 the longer code entry. Version 24 is the one
  // without custom codes.
  for (int version : {24, 39, 40, 104, 105}) {
    SCOPED_TRACE("version " + std::to_string(version));
    const std::string path = Write("v" + std::to_string(version) + ".ldt", BuildLdt(StandardPiece(version)));
    // Of the versions tried, only 24 is below 36, so it takes the else branches.
    const bool customCodes = version >= 36;

    int v = 0, ordered = 0;
    EXPECT_EQ(_GetLdtFileVersion(path.c_str(), &v, &ordered), 0);
    EXPECT_EQ(v, version);
    EXPECT_EQ(ordered, 1);

    SERIECODICE2 basic{};
    EXPECT_EQ(_GetLdtBasicInfo(path.c_str(), &basic), 0);
    EXPECT_STREQ(basic.serie, "SER1");
    EXPECT_STREQ(basic.codice, "CODE12345678");

    // The counts and limits start with values the function would not deliver, so a field it skips
    // can be told from one it fills.
    int count = 99, kind = 0;
    char codes[8][20] = {};
    char text1[40], text2[160];
    s_guide guides{};
    s_limiti limits{7, 7, 7};
    EXPECT_EQ(_GetLdtInfo1Ex(path.c_str(), "Ser1", &count, codes, 8, text1, text2, &kind, nullptr,
                           &guides, &limits), 0);
    EXPECT_STREQ(text1, "Window sash left");
    EXPECT_STREQ(text2, "Notes of the piece");
    EXPECT_EQ(kind, 2);  // an ordinary piece with named guides
    if (customCodes) {
      // The series is asked for as Ser1 and matches both SER1 and ser1, so two of the three codes
      // are listed.
      ASSERT_EQ(count, 2);
      EXPECT_STREQ(codes[0], "C1");
      EXPECT_STREQ(codes[1], "LONGCODE");  // cut to 8
      EXPECT_EQ(test_support::Field(limits.flag), 1);
      EXPECT_EQ(test_support::Field(limits.first), 500);
      EXPECT_EQ(test_support::Field(limits.second), 3000);
    } else {
      // For version 24 the count becomes -1 instead of 0, which tells a file without custom codes
      // from one whose list has no match.
      EXPECT_EQ(count, -1);
      EXPECT_EQ(test_support::Field(limits.first), 7);  // not read below version 36
    }
    ASSERT_EQ(test_support::Field(guides.numVertical), 1);
    ASSERT_EQ(test_support::Field(guides.numHorizontal), 1);
    EXPECT_STREQ(guides.verticalNames[0], "GUIDA_V1");
    EXPECT_EQ(test_support::Field(guides.verticalValues[0].first), 12);
    // Fractions are dropped toward zero: -3.9 becomes -3, not -4, and 12.7 becomes 12. The third
    // value stays a double.
    EXPECT_EQ(test_support::Field(guides.verticalValues[0].second), -3);
    EXPECT_DOUBLE_EQ(test_support::Field(guides.verticalValues[0].third), 45.25);
    EXPECT_STREQ(guides.horizontalNames[0], "GUIDA_H1");
    EXPECT_EQ(test_support::Field(guides.horizontalValues[0].first), 100);
    EXPECT_EQ(test_support::Field(guides.horizontalValues[0].second), 200);

    uint8_t byteVersion = 0;
    EXPECT_EQ(_GetLdtInfo4(path.c_str(), "SER1", "c1", text1, text2, &kind, nullptr, nullptr,
                           nullptr, &byteVersion), 0);
    EXPECT_EQ(byteVersion, version);
    // A code that is not in the list gives 1. A file of version 24 has no list to compare with, so
    // the same question gives 0.
    EXPECT_EQ(_GetLdtInfo4(path.c_str(), "SER1", "C9", nullptr, nullptr, &kind, nullptr, nullptr,
                           nullptr, nullptr), customCodes ? 1 : 0);
    EXPECT_EQ(_GetLdtInfo2(path.c_str(), "SER2", "C2", nullptr, nullptr, &kind, nullptr, nullptr,
                           nullptr), 0);
    int a = 0, b = 0;
    EXPECT_EQ(_GetLdtInfo3(path.c_str(), "SER3", "C1", nullptr, nullptr, &kind, &a, &b, nullptr,
                           nullptr, nullptr), customCodes ? 1 : 0);
    // Both values are expected for every version, also where the call returned 1 for the unknown
    // series. The piece data is filled in even if the code does not match.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 7);

    // The number is the declared chunk size divided by the entry size, 120 / 40 or 60 / 20, and
    // not a count of the lines.
    EXPECT_EQ(_GetNumCustom(path.c_str()), customCodes ? 3 : 0);
    SERIECODICE list[3] = {};
    SERIECODICE2 list2[3] = {};
    EXPECT_EQ(_GetCustomList(path.c_str(), list), 0);
    EXPECT_EQ(_GetCustomList2(path.c_str(), list2), 0);
    if (customCodes) {
      EXPECT_STREQ(list[1].serie, "SER2");
      EXPECT_STREQ(list[1].codice, "C2");
      // This structure holds eight characters of the code, while the second one below keeps all
      // eleven.
      EXPECT_STREQ(list[2].codice, "LONGCODE");
      EXPECT_STREQ(list2[2].serie, "ser1");
      EXPECT_STREQ(list2[2].codice, "LONGCODE123");
    } else {
      EXPECT_STREQ(list[0].serie, "");
    }

    bool probing = false;
    // Below version 100 the answer is -10 and the flag keeps the false it was given.
    EXPECT_EQ(_GetLdtProbeInfo(path.c_str(), &probing), version < 100 ? -10 : 0);
    EXPECT_EQ(probing, version >= 100);  // the third machining is of kind 28
  }
}

// In mode 1 the piece has one code, taken from the header, and no code chunk is needed. The list
// returns it cut to eight characters, but a query compares all twelve, ignoring case.
TEST_F(LdtPeek, ModeOneHeaderCode) {
  Piece p = StandardPiece(40);
  p.mode = 1;
  p.codes.clear();
  const std::string path = Write("m1.ldt", BuildLdt(p));
  int count = 0, kind = 0;
  char codes[2][20];
  EXPECT_EQ(_GetLdtInfo1Ex(path.c_str(), "ser1", &count, codes, 2, nullptr, nullptr, &kind,
                         nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(codes[0], "CODE1234");
  EXPECT_EQ(_GetLdtInfo4(path.c_str(), "Ser1", "code12345678", nullptr, nullptr, &kind, nullptr,
                         nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(_GetLdtInfo4(path.c_str(), "SER1", "OTHER", nullptr, nullptr, &kind, nullptr, nullptr,
                         nullptr, nullptr), 1);
  EXPECT_EQ(_GetNumCustom(path.c_str()), 0);
  EXPECT_EQ(kind, 2);  // guides are detected even without a guide record
}

TEST_F(LdtPeek, CodeListIsBoundedByTheCallersCapacity) {
  Piece p = StandardPiece(105);
  p.codes = "S A1\nS A2\nS A3\nS A4\nS A5\n";
  // Five lines of five characters make 25 bytes, and 25 / 40 leaves room for 0 entries.
  p.codesSize = 0;  // 25 bytes: room for no entry of 40 bytes
  const std::string path = Write("many.ldt", BuildLdt(p));
  int count = 0, kind = 0;
  char codes[3][20];
  // Fills the array with a marker, so the third row, which lies past the stated capacity of two,
  // can be checked for a stray write.
  std::memset(codes, 'x', sizeof codes);
  EXPECT_EQ(_GetLdtInfo1Ex(path.c_str(), "S", &count, codes, 2, nullptr, nullptr, &kind, nullptr,
                         nullptr, nullptr), 0);
  EXPECT_EQ(count, 5);  // all found, two written
  EXPECT_STREQ(codes[1], "A2");
  EXPECT_EQ(codes[2][0], 'x');
  // The list follows the room the chunk declares, which is what _GetNumCustom told the caller.
  EXPECT_EQ(_GetNumCustom(path.c_str()), 0);
  SERIECODICE sentinel[1];
  std::memset(sentinel, 'x', sizeof sentinel);
  // The caller sizes its array from _GetNumCustom, here 0, so not even the first entry may be
  // written although the text holds five codes.
  EXPECT_EQ(_GetCustomList(path.c_str(), sentinel), 0);
  EXPECT_EQ(sentinel[0].serie[0], 'x');
}

// The export keeps the argument list callers are built to; it writes no more entries than the
// code chunk has room for (what _GetNumCustom tells), the header's own code into one entry.
TEST_F(LdtPeek, UnsizedCodeListIsBoundedByTheChunksRoom) {
  // Fails the build if a parameter changes. A program built to the old list would otherwise call
  // the function with the wrong arguments.
  static_assert(std::is_same_v<decltype(&_GetLdtInfo1),
                               int16_t (*)(const char*, const char*, int*, char (*)[20], char*,
                                           char*, int*, s_figura*, s_guide*, s_limiti*)>);
  Piece p = StandardPiece(105);
  p.codes = "S A1\nS A2\nS A3\nS A4\nS A5\n";
  const struct {
    size_t chunkSize;
    int written;
  } cases[] = {{0, 0}, {40, 1}, {80, 2}, {400, 5}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.chunkSize);
    p.codesSize = k.chunkSize;
    const std::string path = Write("room.ldt", BuildLdt(p));
    int count = 0, kind = 0;
    char codes[6][20];
    char text1[40], text2[160];
    std::memset(codes, 'x', sizeof codes);
    EXPECT_EQ(_GetLdtInfo1(path.c_str(), "S", &count, codes, text1, text2, &kind, nullptr, nullptr,
                           nullptr), 0);
    EXPECT_EQ(count, 5);
    // Compares in both directions: a row below the limit must have lost its marker and a row from
    // the limit on must still have it. The count stays at 5 in every case.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(codes[i][0] != 'x', i < k.written) << i;
    EXPECT_STREQ(text1, "Window sash left");
  }
  p = StandardPiece(40);
  p.mode = 1;
  p.codes.clear();
  const std::string path = Write("m1.ldt", BuildLdt(p));
  int count = 0, kind = 0;
  char codes[2][20];
  std::memset(codes, 'x', sizeof codes);
  EXPECT_EQ(_GetLdtInfo1(path.c_str(), "ser1", &count, codes, nullptr, nullptr, &kind, nullptr,
                         nullptr, nullptr), 0);
  EXPECT_EQ(count, 1);
  EXPECT_STREQ(codes[0], "CODE1234");
  EXPECT_EQ(codes[1][0], 'x');
}

// A chunk with another tag in front gives two results: functions that follow the chain find the
// codes, and the others answer -2.
TEST_F(LdtPeek, CodeChunkChainAndMissingChunk) {
  Piece p = StandardPiece(105);
  p.otherChunkFirst = true;
  const std::string chained = Write("chained.ldt", BuildLdt(p));
  int count = 0, kind = 0;
  char codes[4][20];
  // _GetLdtInfo1 and _GetNumCustom follow the chain; the others need the code chunk first.
  EXPECT_EQ(_GetLdtInfo1Ex(chained.c_str(), "SER1", &count, codes, 4, nullptr, nullptr, &kind,
                         nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(_GetNumCustom(chained.c_str()), 3);
  EXPECT_EQ(_GetLdtInfo4(chained.c_str(), "SER1", "C1", nullptr, nullptr, &kind, nullptr,
                         nullptr, nullptr, nullptr), -2);
  SERIECODICE2 list[3];
  EXPECT_EQ(_GetCustomList2(chained.c_str(), list), -2);

  p = StandardPiece(105);
  p.codes.clear();  // mode 2 but no chunk
  const std::string missing = Write("missing.ldt", BuildLdt(p));
  EXPECT_EQ(_GetLdtInfo1Ex(missing.c_str(), "SER1", &count, codes, 4, nullptr, nullptr, &kind,
                         nullptr, nullptr, nullptr), -2);
  // A missing chunk is no error here and gives 0, while the list query on the same file fails with
  // -2.
  EXPECT_EQ(_GetNumCustom(missing.c_str()), 0);
}

TEST_F(LdtPeek, GuideLimits) {
  for (int kindOfLine : {2, 1}) {
    Piece p = StandardPiece(105);
    p.guides.clear();
    // Fifty lines of one kind are more than the guide structure takes. The error is -4 for
    // vertical and -5 for horizontal ones.
    for (int i = 0; i < 50; ++i) p.guides.push_back({kindOfLine, "G" + std::to_string(i), 1, 2, 3});
    const std::string path = Write("g.ldt", BuildLdt(p));
    s_guide guides{};
    int kind = 0;
    EXPECT_EQ(_GetLdtInfo2(path.c_str(), "SER1", "C1", nullptr, nullptr, &kind, nullptr, &guides,
                           nullptr), kindOfLine == 2 ? -4 : -5);
    // With no guide structure to fill there is nothing to overflow, so the same file succeeds and
    // is still reported as a piece with guides.
    EXPECT_EQ(_GetLdtInfo2(path.c_str(), "SER1", "C1", nullptr, nullptr, &kind, nullptr, nullptr,
                           nullptr), 0);
    EXPECT_EQ(kind, 2);
  }
  // Lines without a flag, of another kind or without a name are no guides.
  Piece p = StandardPiece(40);
  // One line for each reason to be ignored. With none left the piece is of kind 1 instead of 2.
  p.guides = {{2, "OFF", 1, 2, 3, 0}, {3, "ODD", 1, 2, 3}, {2, "", 1, 2, 3}};
  const std::string path = Write("none.ldt", BuildLdt(p));
  int kind = 0;
  EXPECT_EQ(_GetLdtInfo2(path.c_str(), "SER1", "C1", nullptr, nullptr, &kind, nullptr, nullptr,
                         nullptr), 0);
  EXPECT_EQ(kind, 1);
}

TEST_F(LdtPeek, OldUnnamedReferenceLine) {
  Piece p = StandardPiece(19);
  const std::string named = Write("v19.ldt", BuildLdt(p));
  s_guide guides{};
  int kind = 0;
  EXPECT_EQ(_GetLdtInfo2(named.c_str(), "SER1", "C1", nullptr, nullptr, &kind, nullptr, &guides,
                         nullptr), 0);
  EXPECT_EQ(test_support::Field(guides.verticalValues[0].first), 12);  // floats of the oldest layout
  EXPECT_FLOAT_EQ(static_cast<float>(guides.verticalValues[0].third), 45.25f);

  // A short body (96 bytes, no name) with bit 0x40 at byte 86.
  std::string ldt = BuildLdt(p);
  // The body ends at byte 96, where the name would begin in this layout, so the line cannot have
  // one.
  Bytes body(96);
  body.Put<uint8_t>(86, 0x40);
  std::string unit;
  AppendUnit(unit, 99, 266, body.b);
  // Placed right behind the 512-byte header, which makes it the first unit.
  ldt.insert(512, unit);
  uint16_t units;
  // The unit count must grow with the insertion, from 3 to 4. Otherwise the last unit would be
  // taken for the start of the machining records.
  std::memcpy(&units, &ldt[90], 2);
  ++units;
  std::memcpy(&ldt[90], &units, 2);
  const std::string old = Write("old.ldt", ldt);
  EXPECT_EQ(_GetLdtInfo2(old.c_str(), "SER1", "C1", nullptr, nullptr, &kind, nullptr, nullptr,
                         nullptr), -3);
}

TEST_F(LdtPeek, FigureOfAGenericPiece) {
  for (int version : {39, 105}) {
    Piece p = StandardPiece(version);
    // The flag together with exactly one machining makes a generic piece with a readable figure,
    // kind 4. With two machinings the kind is 3, as checked at the end.
    p.figureFlag = 1;
    p.machinings = {1};
    p.figure.first = 11.5;
    p.figure.second = -2.25;
    for (int i = 0; i < 25; ++i) p.figure.values.push_back({i * 0.5, static_cast<int16_t>(i)});
    std::string bytes = BuildLdt(p);
    // A count of 25 in the record: at most 20 are taken.
    const size_t countAt = 512 + 10 + 8 + 2 * (10 + (version < 40 ? 200 : 264)) + (version < 40 ? 704 : 872);
    int16_t stored = 25;
    std::memcpy(&bytes[countAt], &stored, 2);
    const std::string path = Write("fig.ldt", bytes);
    s_figura fig{};
    s_guide guides{};
    int kind = 0;
    EXPECT_EQ(_GetLdtInfo4(path.c_str(), "SER1", "C1", nullptr, nullptr, &kind, &fig, &guides,
                           nullptr, nullptr), 0);
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(test_support::Field(guides.numVertical), 0);  // guides belong to ordinary pieces only
    EXPECT_DOUBLE_EQ(test_support::Field(fig.first), 11.5);
    EXPECT_DOUBLE_EQ(test_support::Field(fig.second), -2.25);
    EXPECT_EQ(test_support::Field(fig.count), 20);
    // The last value taken has index 19, and 19 * 0.5 is 9.5.
    EXPECT_DOUBLE_EQ(test_support::Field(fig.values[19]), 9.5);
    EXPECT_EQ(test_support::Field(fig.kinds[19]), 19);

    p.machinings = {1, 1};  // more than one machining: figure not readable
    const std::string two = Write("fig2.ldt", BuildLdt(p));
    EXPECT_EQ(_GetLdtInfo4(two.c_str(), "SER1", "C1", nullptr, nullptr, &kind, &fig, nullptr,
                           nullptr, nullptr), 0);
    EXPECT_EQ(kind, 3);
  }
}

TEST_F(LdtPeek, ProbingAndCountFlags) {
  Piece p = StandardPiece(104);
  p.machinings = {1, 2, 3};
  // The stored word is 0xC003. Read without masking it would announce 49155 machinings instead of
  // 3.
  p.countFlags = 0xC000;  // flag bits do not count
  const std::string path = Write("noprobe.ldt", BuildLdt(p));
  // Starts as true, so the false below must have been written by the function.
  bool probing = true;
  EXPECT_EQ(_GetLdtProbeInfo(path.c_str(), &probing), 0);
  EXPECT_FALSE(probing);
  p.version = 99;
  const std::string old = Write("v99.ldt", BuildLdt(p));
  EXPECT_EQ(_GetLdtProbeInfo(old.c_str(), &probing), -10);
}

TEST_F(LdtPeek, TruncatedAndForeignFiles) {
  EXPECT_EQ(_GetLdtFileVersion((dir_ / "absent.ldt").c_str(), nullptr, nullptr), -1);
  // At 600 bytes the file is longer than a header, so it is refused for its content and not for
  // its length. A file that is not there gives -1 instead.
  const std::string text = Write("text.ldt", std::string(600, 'a'));
  EXPECT_EQ(_GetLdtFileVersion(text.c_str(), nullptr, nullptr), -2);
  EXPECT_EQ(_GetNumCustom(text.c_str()), -2);

  const std::string full = BuildLdt(StandardPiece(105));
  // Cuts every 7 bytes through the header and just beyond, then every 97, to reach many places
  // inside units, records and the chunk without testing each length.
  for (size_t n = 0; n < full.size(); n += n < 600 ? 7 : 97) {
    const std::string path = Write("cut.ldt", full.substr(0, n));
    int count = 0, kind = 0, v = 0, o = 0;
    char codes[4][20], t1[40], t2[160];
    s_guide g;
    s_figura f;
    s_limiti l;
    SERIECODICE list[3];
    bool probing;
    const int16_t info1 = _GetLdtInfo1Ex(path.c_str(), "SER1", &count, codes, 4, t1, t2, &kind,
                                       &f, &g, &l);
    if (n < 512) {
      EXPECT_EQ(info1, -2) << n;
      EXPECT_EQ(_GetLdtFileVersion(path.c_str(), &v, &o), -2) << n;
    } else {
      // Once the header is complete the result depends on where the cut falls: data that is not
      // needed may be missing, anything else gives -2.
      EXPECT_TRUE(info1 == 0 || info1 == -2) << n;
    }
    EXPECT_LE(_GetLdtProbeInfo(path.c_str(), &probing), 0);
    EXPECT_LE(_GetCustomList(path.c_str(), list), 0);
  }
}

TEST_F(LdtPeek, PackageWithTwoPieces) {
  Piece first = StandardPiece(105), second = StandardPiece(104);
  second.series = "SECOND";
  const fs::path zip = dir_ / "package.ldt";
  // Holds two pieces and a text file. The expected answers are those of the later piece, whose
  // entry has a folder with a backslash and an upper-case extension.
  ASSERT_TRUE(WriteZip(zip, {{"first.ldt", BuildLdt(first)},
                             {"readme.txt", "not a piece"},
                             {"sub\\Second.LDT", BuildLdt(second)}}));
  SERIECODICE2 basic{};
  EXPECT_EQ(_GetLdtBasicInfo(zip.c_str(), &basic), 0);
  EXPECT_STREQ(basic.serie, "SECOND");
  int v = 0;
  EXPECT_EQ(_GetLdtFileVersion(zip.c_str(), &v, nullptr), 0);
  EXPECT_EQ(v, 104);
}

TEST_F(LdtPeek, PackageEntriesCannotLeaveTheirFolder) {
  const std::string piece = BuildLdt(StandardPiece(105));
  const fs::path zip = dir_ / "evil.zip";
  // Four ways to name a place outside the unpacking folder: a parent folder at the start, an
  // absolute path, a drive letter, and a climb hidden behind a subfolder.
  ASSERT_TRUE(WriteZip(zip, {{"../escaped.ldt", piece},
                             {"/tmp/absolute.ldt", piece},
                             {"C:\\abs.ldt", piece},
                             {"a/../../up.ldt", piece}}));
  int v = 0;
  // Every entry is refused, so the archive itself is read, which is no LDT.
  EXPECT_EQ(_GetLdtFileVersion(zip.c_str(), &v, nullptr), -2);
  EXPECT_FALSE(fs::exists(tmp_.parent_path() / "escaped.ldt"));
  EXPECT_FALSE(fs::exists(dir_ / "escaped.ldt"));
  EXPECT_FALSE(fs::exists(dir_ / "up.ldt"));

  // An empty result means the name is refused. Accepted names lose their folders, with either
  // slash as separator. A parent step anywhere, a leading slash, a drive letter or a missing file
  // name refuses the entry, while a single dot does not.
  for (const auto& [name, base] : std::vector<std::pair<std::string, std::string>>{
           {"piece.ldt", "piece.ldt"}, {"dir/sub\\p.zud", "p.zud"}, {"../x.ldt", ""},
           {"/x.ldt", ""}, {"\\x.ldt", ""}, {"D:x.ldt", ""}, {"dir/", ""}, {"a/./b.ldt", "b.ldt"},
           {"a/..", ""}, {"..", ""}})
    EXPECT_EQ(ldtpeek::SafeEntryBaseName(name), base) << name;
}

TEST_F(LdtPeek, EncumbranceZones) {
  const std::string piece = BuildLdt(StandardPiece(105));
  std::string ini = "[ENCUMBRANCES]\r\nNUM=60\r\n";
  // Sixty zones are written, of which 50 are expected back. TYPE has a second number after the
  // comma that is left out, whereas in XMIN the comma is a decimal one, so 12,5 is read as 12.5.
  for (int i = 1; i <= 60; ++i)
    ini += "[ENC_" + std::to_string(i) + "]\r\nTYPE=" + std::to_string(i) +
           ",7\r\nREFERENCE=2\r\nREF_NAME=Guide " + std::to_string(i) +
           "\r\nXMIN=12,5\r\nXMAX=100.25\r\n";
  const fs::path zip = dir_ / "zones.ldt";
  ASSERT_TRUE(WriteZip(zip, {{"piece.ldt", piece}, {"Encumbrance.txt", ini}}));
  s_zone_ingombro zones;
  // The pattern fills the structure with non-zero bytes, so a correct zero or text end must come
  // from the function.
  std::memset(&zones, 0x55, sizeof zones);
  EXPECT_EQ(_GetZoneIngombro(zip.c_str(), &zones), 0);
  EXPECT_EQ(test_support::Field(zones.numZones), 50);
  EXPECT_EQ(test_support::Field(zones.zones[0].type), 1);
  EXPECT_EQ(test_support::Field(zones.zones[49].type), 50);
  EXPECT_EQ(test_support::Field(zones.zones[0].reference), 2);
  EXPECT_STREQ(zones.zones[2].refName, "Guide 3");
  EXPECT_DOUBLE_EQ(test_support::Field(zones.zones[0].xMin), 12.5);
  EXPECT_DOUBLE_EQ(test_support::Field(zones.zones[0].xMax), 100.25);

  const fs::path none = dir_ / "none.ldt";
  // The entry name is in lower case here and is still found.
  ASSERT_TRUE(WriteZip(none, {{"piece.ldt", piece}, {"encumbrance.txt", "[ENCUMBRANCES]\r\nNUM=0\r\n"}}));
  std::memset(&zones, 0x55, sizeof zones);
  EXPECT_EQ(_GetZoneIngombro(none.c_str(), &zones), 0);
  EXPECT_EQ(test_support::Field(zones.numZones), 0);
  EXPECT_EQ(test_support::Field(zones.zones[0].type), 0);  // cleared

  const std::string plain = Write("plain.ldt", piece);
  // A plain file cannot carry zones and gives -1, the same as a package without the zone file.
  // This differs from a zone file with no zones, which succeeds with a count of 0.
  EXPECT_EQ(_GetZoneIngombro(plain.c_str(), &zones), -1);
  const fs::path noFile = dir_ / "nozones.ldt";
  ASSERT_TRUE(WriteZip(noFile, {{"piece.ldt", piece}}));
  EXPECT_EQ(_GetZoneIngombro(noFile.c_str(), &zones), -1);
}

}  // namespace
