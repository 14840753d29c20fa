/*
 * Exercises the readers of three tool list formats, the checks that match one tool to a machining,
 * and the search for the best tool in a list. A caller first asks for the number of tools,
 * provides that many records and then has them filled; a check takes one such record and returns 0
 * or a negative reason code. GetBestTool goes from the list file straight to a tool name. The
 * records exist in three packed layouts, and each fill or check function works with one of them,
 * so the tests repeat the same data across layouts. Lists come from the test data folder or are
 * written to a temporary one.
 */
#include <gtest/gtest.h>

#include "tests/support/packed_fields.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "libs/utilities/mutensa/mutensa.h"
#include "platform/dynlib.h"
#include "platform/ui_service.h"
#include "tests/platform/test_support.h"

namespace {

// Ends in a slash because the file names are appended directly.
const std::string kData = std::string(TORNIX_TEST_DATA) + "/mutensa/";

// The kind at offset 20 leaves 20 bytes for the name: 19 characters and the terminator. A moved
// field would make the library and its callers read different values from the same bytes.
static_assert(offsetof(ToolListRecord, kind) == 20 && offsetof(ToolListRecord, stepDiameter) == 36 &&
              offsetof(ToolListRecord, totalLength) == 60 && offsetof(ToolListRecord, value76) == 76 &&
              offsetof(ToolListRecord, value84) == 84 && offsetof(ToolListRecord, angleHead) == 96);
// From offset 76 on, this layout is ToolListRecord without value76 and value80: what stands there
// at 84, 92 and 96 is found here at 76, 84 and 88. Equal field names therefore do not mean equal
// contents.
static_assert(offsetof(ToolListRecordEx, value76) == 76 && offsetof(ToolListRecordEx, angleHead) == 88);
// The same order as ToolListRecordEx, but with a name of 5 bytes instead of 20, so the later
// fields stand 15 bytes earlier: 76 becomes 61 and 88 becomes 73. The numbers land on odd offsets,
// which is why the tests read them through test_support::Field instead of handing gtest a
// reference to them.
static_assert(offsetof(ToolListRecordBasic, kind) == 5 && offsetof(ToolListRecordBasic, stepDiameter) == 21 &&
              offsetof(ToolListRecordBasic, mountLength) == 57 && offsetof(ToolListRecordBasic, value61) == 61 &&
              offsetof(ToolListRecordBasic, angleHead) == 73);

// Gives records with every byte 0. The fill functions leave some fields alone, for example the
// kind for an unknown code, so the tests need known contents beforehand. Clearing by memset
// requires a Record that is trivially copyable.
template <typename Record>
std::vector<Record> Zeroed(size_t n) {
  std::vector<Record> v(n);
  std::memset(v.data(), 0, n * sizeof(Record));
  return v;
}

TEST(MUtensaNativeList, SixLineToolsAndTheirEdges) {
  const std::string path = kData + "native.txt";
  ASSERT_EQ(GetNumToolsEx(path.c_str()), 4);  // the tool cut off after its line 4 is not counted
  EXPECT_EQ(GetNumTools(path.c_str()), 4);
  auto tools = Zeroed<ToolListRecord>(5);
  // A fifth record behind the four tools serves as a guard. It is filled with 0x5A rather than 0,
  // since a stray write of zeros into a cleared record would go unnoticed.
  std::memset(&tools[4], 0x5A, sizeof tools[4]);
  // The fill functions return 0 for success, unlike the counting functions, where 0 means no tool.
  ASSERT_EQ(FillToolListEx2(path.c_str(), tools.data()), 0);
  EXPECT_EQ(reinterpret_cast<unsigned char*>(&tools[4])[0], 0x5A);  // nothing past the count

  const ToolListRecord& d = tools[0];
  EXPECT_STREQ(d.name, "D10");
  EXPECT_EQ(test_support::Field(d.kind), 1);
  EXPECT_FLOAT_EQ(test_support::Field(d.value24), 2.5f);
  EXPECT_EQ(test_support::Field(d.value32), 7);
  EXPECT_EQ(test_support::Field(d.value84), 3);
  EXPECT_FLOAT_EQ(test_support::Field(d.value88), 1.5f);
  EXPECT_FLOAT_EQ(test_support::Field(d.value92), 2.5f);
  EXPECT_FLOAT_EQ(test_support::Field(d.stepDiameter[0]), 10);
  EXPECT_FLOAT_EQ(test_support::Field(d.stepDiameter[2]), 6);
  EXPECT_FLOAT_EQ(test_support::Field(d.shankDiameter), 12);
  EXPECT_FLOAT_EQ(test_support::Field(d.mountDiameter), 40);
  EXPECT_FLOAT_EQ(test_support::Field(d.value76), 99);
  EXPECT_FLOAT_EQ(test_support::Field(d.stepLength[0]), 30);
  EXPECT_FLOAT_EQ(test_support::Field(d.mountLength), 70);  // the mount length stands before the total length
  EXPECT_FLOAT_EQ(test_support::Field(d.totalLength), 100);
  EXPECT_FLOAT_EQ(test_support::Field(d.value80), 55);
  EXPECT_STREQ(d.angleHead, "Orient");
  EXPECT_EQ(test_support::Field(d.value28), 42);

  const ToolListRecord& m = tools[1];  // empty line 5: no angle head, the tool ends there
  EXPECT_STREQ(m.name, "M8");
  EXPECT_STREQ(m.angleHead, "None");
  EXPECT_EQ(test_support::Field(m.value28), 0);
  EXPECT_FLOAT_EQ(test_support::Field(m.value76), 0);  // five values on line 3
  EXPECT_FLOAT_EQ(test_support::Field(m.totalLength), 80);

  const ToolListRecord& b = tools[2];  // line 6 is the next tool's line 1
  EXPECT_STREQ(b.name, "B300");
  EXPECT_STREQ(b.angleHead, "Lama1");
  EXPECT_EQ(test_support::Field(b.value28), 0);

  // Both text fields have 20 bytes, so 19 characters remain in each, followed by the terminator.
  const ToolListRecord& n = tools[3];  // names cut to their fields
  EXPECT_STREQ(n.name, "NAMEWITHMORETHANNIN");
  EXPECT_STREQ(n.angleHead, "ANGLEHEADNAMEWITHMO");
  EXPECT_EQ(test_support::Field(n.value28), 3);
  EXPECT_EQ(test_support::Field(n.kind), 4);

  auto basic = Zeroed<ToolListRecordBasic>(4);
  ASSERT_EQ(FillToolList(path.c_str(), basic.data()), 0);
  EXPECT_STREQ(basic[0].name, "D10");
  // The 5-byte name field keeps four characters. Tools whose names differ only later become
  // indistinguishable in this layout.
  EXPECT_STREQ(basic[3].name, "NAME");
  EXPECT_FLOAT_EQ(test_support::Field(basic[0].mountLength), 70);
  EXPECT_EQ(test_support::Field(basic[0].value61), 3);
  EXPECT_STREQ(basic[0].angleHead, "Orient");

  auto ex = Zeroed<ToolListRecordEx>(4);
  ASSERT_EQ(FillToolListEx(path.c_str(), ex.data()), 0);
  // The 3 is what ToolListRecord calls value84, and the 2.5 below is its value92; the 99 of its
  // value76 has no place here.
  EXPECT_EQ(test_support::Field(ex[0].value76), 3);
  EXPECT_FLOAT_EQ(test_support::Field(ex[0].value84), 2.5f);
  EXPECT_STREQ(ex[2].angleHead, "Lama1");
}

TEST(MUtensaNativeList, LongLinesComeInPieces) {
  platform_test::TempDir dir;
  // Line 1 of 160 characters: its last 11 characters are a line of their own (line 2).
  const std::string line1 = "*LONG 0 0 0" + std::string(149, ' ');
  platform_test::WriteFile(dir / "long.txt", line1 + "\n0 0 0\n5 0 0 5 5\n5 0 0 5 5\n\n");
  const std::string path = (dir / "long.txt").string();
  EXPECT_EQ(GetNumToolsEx(path.c_str()), 1);
  auto tools = Zeroed<ToolListRecord>(1);
  FillToolListEx2(path.c_str(), tools.data());
  EXPECT_STREQ(tools[0].name, "LONG");
  EXPECT_FLOAT_EQ(test_support::Field(tools[0].stepDiameter[0]), 0);    // line 3 is "0 0 0"
  EXPECT_FLOAT_EQ(test_support::Field(tools[0].stepLength[0]), 5);      // line 4
  EXPECT_STREQ(tools[0].angleHead, "5");           // line 5
}

TEST(MUtensaLists, UnreadableListCountsNoTool) {
  // The scripted UI records message boxes instead of showing them. ScopedUi takes ownership of it,
  // so the reference below may be used only while ui lives.
  platform::ScopedUi ui(std::make_unique<platform::ScriptedUi>());
  auto& scripted = static_cast<platform::ScriptedUi&>(platform::Ui());
  const char* missing = "/nonexistent/folder/TOOLS.TXT";
  EXPECT_EQ(GetNumToolsEx(missing), 0);
  EXPECT_EQ(MCL_GetNumTools(missing), 0);
  EXPECT_EQ(KWT_GetNumTools(missing), 0);
  ToolListRecord r{};
  EXPECT_EQ(FillToolListEx2(missing, &r), 1);
  EXPECT_EQ(KWT_FillToolList(missing, &r), 1);
  // The boxes stand in the order of the calls, one for each: three counts, then two fills. Index 0
  // is the native count and index 3 the native fill, which differ in both text and caption. The
  // size is asserted first because the later lines index into the vector.
  const auto boxes = scripted.Boxes();
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_EQ(boxes[0].text, "PATH_ERROR");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[1].caption, "MUtensa.dll");
  EXPECT_EQ(boxes[3].text, "TOOL LIST PATH ERROR");
  EXPECT_EQ(boxes[3].caption, "MUtensa.dll");
}

TEST(MUtensaMecalList, PositionsKindsAndCompletion) {
  const std::string path = kData + "mecal.txt";
  ASSERT_EQ(MCL_GetNumTools(path.c_str()), 6);
  auto tools = Zeroed<ToolListRecordEx>(6);
  // Set before the fill so that the check on tools[4] can tell an untouched kind from one
  // overwritten with 0. The rest of that record is still filled, as its name X9 shows.
  tools[4].kind = kToolTap;  // an unknown kind code leaves the caller's kind
  ASSERT_EQ(MCL_FillToolList(path.c_str(), tools.data()), 0);

  const ToolListRecordEx& t10 = tools[0];
  EXPECT_STREQ(t10.name, "T10");
  EXPECT_EQ(test_support::Field(t10.kind), kToolMill);
  EXPECT_FLOAT_EQ(test_support::Field(t10.stepDiameter[0]), 12.5f);
  EXPECT_FLOAT_EQ(test_support::Field(t10.shankDiameter), 12.5f);
  EXPECT_FLOAT_EQ(test_support::Field(t10.mountDiameter), 60);
  EXPECT_FLOAT_EQ(test_support::Field(t10.mountLength), 70);
  EXPECT_STREQ(t10.angleHead, "None");

  // The position of the cutting length depends on the kind: a blade has it at 8, a mill at 10. The
  // shank of this blade is 10 and not its diameter of 300, whereas T10 above has the same 12.5 for
  // both.
  const ToolListRecordEx& blade = tools[1];
  EXPECT_EQ(test_support::Field(blade.kind), kToolBlade);
  EXPECT_FLOAT_EQ(test_support::Field(blade.stepDiameter[0]), 300);
  EXPECT_FLOAT_EQ(test_support::Field(blade.stepLength[0]), 4.5f);  // position 8, for a blade
  EXPECT_FLOAT_EQ(test_support::Field(blade.totalLength), 200);
  EXPECT_FLOAT_EQ(test_support::Field(blade.shankDiameter), 10);

  // Because empty fields collapse, a list line with ";;" shifts the values behind it one position
  // forward.
  EXPECT_FLOAT_EQ(test_support::Field(tools[2].stepDiameter[0]), 8);  // ";;" is one separator: 8 moves to position 3
  EXPECT_FLOAT_EQ(test_support::Field(tools[3].stepLength[0]), 25);   // position 10, for a mill
  EXPECT_FLOAT_EQ(test_support::Field(tools[3].totalLength), 80);
  EXPECT_EQ(test_support::Field(tools[4].kind), kToolTap);
  EXPECT_STREQ(tools[4].name, "X9");
  EXPECT_STREQ(tools[5].name, "");  // a token beyond ASCII is ignored but keeps its position
  EXPECT_EQ(test_support::Field(tools[5].kind), kToolDrill);
  EXPECT_FLOAT_EQ(test_support::Field(tools[5].stepDiameter[0]), 5);
}

TEST(MUtensaKwtList, SectionsScaleAndMissingKeys) {
  const std::string path = kData + "kwt.txt";
  // Counts the sections, including the two that are not written below. The count is thus an upper
  // bound for the records filled: 4 sections, but only T1 and T4 arrive, packed at indexes 0 and
  // 1.
  ASSERT_EQ(KWT_GetNumTools(path.c_str()), 4);
  auto tools = Zeroed<ToolListRecord>(4);
  // Marks the two records that should stay unused, so that a write for an incomplete section would
  // show.
  std::memset(&tools[2], 0x5A, 2 * sizeof(ToolListRecord));
  ASSERT_EQ(KWT_FillToolList(path.c_str(), tools.data()), 0);

  const ToolListRecord& t1 = tools[0];
  EXPECT_STREQ(t1.name, "T1");
  EXPECT_EQ(test_support::Field(t1.kind), kToolDrill);
  EXPECT_FLOAT_EQ(test_support::Field(t1.stepDiameter[0]), 8);
  EXPECT_FLOAT_EQ(test_support::Field(t1.stepLength[0]), 30);
  EXPECT_FLOAT_EQ(test_support::Field(t1.totalLength), 100);
  EXPECT_FLOAT_EQ(test_support::Field(t1.shankDiameter), 8);
  EXPECT_FLOAT_EQ(test_support::Field(t1.mountDiameter), 60);
  EXPECT_FLOAT_EQ(test_support::Field(t1.mountLength), 70);
  EXPECT_STREQ(t1.angleHead, "AH1");

  // T2 lacks its total length and T3 its cutting length: neither is written, and T3 does not
  // inherit T2's values. T4 follows with the scale 25.4 and the kind of T3.
  const ToolListRecord& t4 = tools[1];
  EXPECT_STREQ(t4.name, "T4");
  EXPECT_EQ(test_support::Field(t4.kind), kToolBlade);
  // 25.4, 50.8 and 76.2 are 1, 2 and 3 times the scale of 25.4: diameter, cutting length and total
  // length are all scaled.
  EXPECT_FLOAT_EQ(test_support::Field(t4.stepDiameter[0]), 25.4f);
  EXPECT_FLOAT_EQ(test_support::Field(t4.stepLength[0]), 50.8f);
  EXPECT_FLOAT_EQ(test_support::Field(t4.totalLength), 76.2f);
  EXPECT_FLOAT_EQ(test_support::Field(t4.mountDiameter), 60);  // the defaults are not scaled
  EXPECT_FLOAT_EQ(test_support::Field(t4.mountLength), 70);
  EXPECT_STREQ(t4.angleHead, "None");
  EXPECT_EQ(reinterpret_cast<unsigned char*>(&tools[2])[0], 0x5A);
}

TEST(MUtensaKwtList, MountValuesAndTwoSections) {
  platform_test::TempDir dir;
  // Section A gives the mount values twice. The diameter becomes 55, the value of T2DiamMount and
  // not the 50 of TDiamMount, while the two lengths add up to 20 + 15 = 35. Quotes around
  // identifiers are removed, and the CR before each line feed does not end up in the names.
  platform_test::WriteFile(dir / "k.txt",
                           ":TOOL\r\n TIdent = \"A\"\r\n TDiameter = 10\r\n TShankDiameter = 12\r\n"
                           " TLength_Cutting = 40\r\n TLength_Total = 90\r\n TDiamMount = 50\r\n"
                           " T2DiamMount = 55\r\n TLengthMount = 20\r\n TLengthMount2 = 15\r\n"
                           " TAngleHeadIdent = X\r\n:TOOL\r\n TIdent = \"B\"\r\n TKind = \"BURR\"\r\n"
                           " TDiameter = 6\r\n TLength_Cutting = 3\r\n TLength_Total = 50\r\n");
  const std::string path = (dir / "k.txt").string();
  ASSERT_EQ(KWT_GetNumTools(path.c_str()), 2);
  auto tools = Zeroed<ToolListRecord>(2);
  ASSERT_EQ(KWT_FillToolList(path.c_str(), tools.data()), 0);
  EXPECT_STREQ(tools[0].name, "A");
  EXPECT_FLOAT_EQ(test_support::Field(tools[0].shankDiameter), 12);
  EXPECT_FLOAT_EQ(test_support::Field(tools[0].mountDiameter), 55);
  EXPECT_FLOAT_EQ(test_support::Field(tools[0].mountLength), 35);
  EXPECT_STREQ(tools[0].angleHead, "None");  // an identifier without TAngleHead = 1
  EXPECT_STREQ(tools[1].name, "B");
  // The kind text BURR maps to the countersink kind.
  EXPECT_EQ(test_support::Field(tools[1].kind), kToolCountersink);
}

// One row of the reason code table. The angles b and tilt are in thousandths of a degree, so 90000
// is B 90, while size and diameter are plain numbers. A head of "None" stands for a tool without
// an angle head.
struct CheckCase {
  const char* what;
  int machine, b, tilt, machining;
  double size;
  int kind;
  float diameter;
  const char* head;
  int ex2, ex, basic, mcl, kwt;  // expected results per member of the family
};

TEST(MUtensaChecks, ReasonCodeTable) {
  // Results are 0 or negative, so 1 is free to serve as a marker. It may not be used in the ex2
  // column, which the other columns refer to.
  const int X = 1;  // same as the CheckToolEx2 column
  // A drill must match the size closely: 10.004 passes for 10, 10.02 does not. A mill may be
  // smaller, and larger only by a similarly small margin, except for type 0 with a negative size,
  // where a mill of 6 fails for -8. A diameter of 0 switches the size check off, which lets the
  // kind and head rows test one rule at a time. The family differs on kind 5 for 29 and on machine
  // types 14 and 16, so those rows spell out their columns.
  const std::vector<CheckCase> cases = {
      {"drill 10 for 10.004", 2, 0, 0, 1, 10.004, kToolDrill, 10, "None", 0, X, X, X, X},
      {"drill 10 for 10.02", 2, 0, 0, 1, 10.02, kToolDrill, 10, "None", -10, X, X, X, X},
      {"smaller mill", 2, 0, 0, 2, 10, kToolMill, 6, "None", 0, X, X, X, X},
      {"mill 10.008", 2, 0, 0, 2, 10, kToolMill, 10.008f, "None", 0, X, X, X, X},
      {"mill 10.02", 2, 0, 0, 2, 10, kToolMill, 10.02f, "None", -11, X, X, X, X},
      {"type 0 size -8, mill 8", 2, 0, 0, 0, -8, kToolMill, 8, "None", 0, X, X, X, X},
      {"type 0 size -8, mill 6", 2, 0, 0, 0, -8, kToolMill, 6, "None", -10, X, X, X, X},
      {"type 0 size -8, drill 8", 2, 0, 0, 0, -8, kToolDrill, 8, "None", -10, X, X, X, X},
      {"countersink too large", 2, 0, 0, 1, 10, kToolCountersink, 12, "None", -12, X, X, X, X},
      {"no diameter: drill for 1", 2, 0, 0, 1, 10, kToolDrill, 0, "None", 0, X, X, X, X},
      {"drill above 1", 2, 0, 0, 2, 10, kToolDrill, 0, "None", -21, X, X, X, X},
      {"tap above 1", 2, 0, 0, 3, 10, kToolTap, 0, "None", -22, X, X, X, X},
      {"countersink above 1", 2, 0, 0, 2, 10, kToolCountersink, 0, "None", -23, X, X, X, X},
      {"blade for 5", 2, 0, 0, 5, 10, kToolBlade, 0, "None", -24, X, X, X, X},
      {"blade for 21", 2, 0, 0, 21, 10, kToolBlade, 0, "None", 0, X, X, X, X},
      {"kind 5 for 26", 2, 0, 0, 26, 10, kToolKind5, 0, "None", -25, X, X, X, X},
      {"kind 5 for 29", 2, 0, 0, 29, 10, kToolKind5, 0, "None", 0, 0, -25, -25, -25},
      {"tilt on type 0", 0, 0, 5000, 2, 10, kToolMill, 0, "None", -30, X, X, X, X},
      {"type 4 head at B 0", 4, 0, 0, 2, 10, kToolMill, 0, "H1", -31, X, X, X, X},
      {"type 4 no head at B 90", 4, 90000, 0, 2, 10, kToolMill, 0, "None", -32, X, X, X, X},
      {"type 5 Orient at B 90", 5, 90000, 0, 2, 10, kToolMill, 0, "Orient", -33, X, X, X, X},
      {"type 5 Orient at B 45", 5, 45000, 0, 2, 10, kToolMill, 0, "Orient", 0, X, X, X, X},
      {"type 4 no head, B 180 tilted", 4, 180000, 1000, 2, 10, kToolMill, 0, "None", -34, X, X, X, X},
      {"type 8 no head operator side", 8, 180000, 0, 2, 10, kToolMill, 0, "None", -39, X, X, X, X},
      {"type 8 head machine side", 8, 0, 0, 2, 10, kToolMill, 0, "H1", -35, X, X, X, X},
      {"type 8 no head tilted", 8, 0, 1000, 2, 10, kToolMill, 0, "None", -35, X, X, X, X},
      {"type 8 head at 90", 8, 90000, 0, 2, 10, kToolMill, 0, "H1", 0, X, X, X, X},
      {"type 2 with head", 2, 90000, 0, 2, 10, kToolMill, 0, "H1", -36, X, X, X, X},
      {"type 9 no head tilted", 9, 0, 1000, 2, 10, kToolMill, 0, "None", -37, X, X, X, X},
      {"type 9 head not tilted", 9, 0, 0, 2, 10, kToolMill, 0, "H1", -38, X, X, X, X},
      {"type 14 head not tilted", 14, 0, 0, 2, 10, kToolMill, 0, "H1", -38, -36, -36, -36, -36},
      {"type 14 no head tilted", 14, 0, 1000, 2, 10, kToolMill, 0, "None", -37, 0, 0, 0, 0},
      {"type 7 head at 90", 7, 90000, 0, 2, 10, kToolMill, 0, "H1", -39, X, X, X, X},
      {"type 7 head at 180", 7, 180000, 0, 2, 10, kToolMill, 0, "H1", 0, X, X, X, X},
      {"type 7 no head at 180", 7, 180000, 0, 2, 10, kToolMill, 0, "None", -39, X, X, X, X},
      {"type 16 head at 90", 16, 90000, 0, 2, 10, kToolMill, 0, "H1", 0, 0, 0, -36, -36},
      {"type 16 head at 0", 16, 0, 0, 2, 10, kToolMill, 0, "H1", -39, -39, -39, -36, -36},
      {"type 16 no head at -100", 16, -100000, 0, 2, 10, kToolMill, 0, "None", -39, X, X, 0, 0},
  };
  for (const CheckCase& c : cases) {
    // Three empty records receive the same kind, first diameter and head, so a differing result
    // comes from the function called and not from the tool. MCL_CheckTool shares the Ex layout and
    // KWT_CheckTool the full one.
    ToolListRecord r{};
    ToolListRecordEx e{};
    ToolListRecordBasic s{};
    r.kind = e.kind = s.kind = c.kind;
    r.stepDiameter[0] = e.stepDiameter[0] = s.stepDiameter[0] = c.diameter;
    std::strcpy(r.angleHead, c.head), std::strcpy(e.angleHead, c.head), std::strcpy(s.angleHead, c.head);
    // Replaces the marker by this row's CheckToolEx2 result. For "type 14 head not tilted" the -36
    // passes through unchanged, while a marked column would expect -38.
    auto expect = [&](int v) { return v == X ? c.ex2 : v; };
    EXPECT_EQ(CheckToolEx2(c.machine, c.b, c.tilt, c.machining, c.size, &r, 0, 2), c.ex2) << c.what;
    EXPECT_EQ(CheckToolEx(c.machine, c.b, c.tilt, c.machining, c.size, &e, 0, 2), expect(c.ex)) << c.what;
    EXPECT_EQ(CheckTool(c.machine, c.b, c.tilt, c.machining, c.size, &s, 0, 2), expect(c.basic)) << c.what;
    EXPECT_EQ(MCL_CheckTool(c.machine, c.b, c.tilt, c.machining, c.size, &e, 0, 2), expect(c.mcl)) << c.what;
    EXPECT_EQ(KWT_CheckTool(c.machine, c.b, c.tilt, c.machining, c.size, &r, 0, 2), expect(c.kwt)) << c.what;
  }
}

class MUtensaBestTool : public ::testing::Test {
 protected:
  // One native tool: name, kind, step 1 and 2 diameters and lengths, angle head.
  static std::string Tool(const std::string& name, int kind, float d1, float d2, float l2,
                          const std::string& head) {
    return "*" + name + " " + std::to_string(kind) + " 0 0\n0 0 0\n" + std::to_string(d1) + " " +
           std::to_string(d2) + " 0 " + std::to_string(d1) + " 60\n20 " + std::to_string(l2) +
           " 0 50 80\n" + (head.empty() ? "\n" : head + "\n0\n");
  }
  std::string List(const std::string& text) {
    // Each call overwrites the same tools.txt. A path from an earlier call then leads to the new
    // text, so a test must finish with one list before it makes the next.
    platform_test::WriteFile(dir_ / "tools.txt", text);
    return (dir_ / "tools.txt").string();
  }
  int Best(const std::string& list, ToolRequest q, const char* filter, std::string* name) {
    // The preset text shows whether GetBestTool wrote a name: it is still there after a search
    // that finds nothing. The 20 bytes hold the longest name of the full record, 19 characters and
    // the terminator.
    char result[20] = "untouched";
    const int r = GetBestTool(result, list.c_str(), &q, filter);
    *name = result;
    return r;
  }
  platform_test::TempDir dir_;
};

TEST_F(MUtensaBestTool, ChoiceAndFilters) {
  // For size 10 on machine type 2, three mills without a head remain; M10H would fit exactly but
  // is refused for its head, and D8 is a drill.
  const std::string list = List(Tool("M6", 0, 6, 0, 0, "") + Tool("M8A", 0, 8, 0, 0, "") +
                                Tool("M8B", 0, 8, 0, 0, "") + Tool("M10H", 0, 10, 0, 0, "Fix1") +
                                Tool("D8", 1, 8, 0, 0, ""));
  // The order is machine, machining, B angle, tilt, size and step choice. The size is an integer
  // in thousandths here, so 10000 is the 10 that the check functions take as a double.
  const ToolRequest pocket{2, 2, 0, 0, 10000, 1};
  std::string name;
  EXPECT_EQ(Best(list, pocket, nullptr, &name), 1);
  EXPECT_EQ(name, "M8A");  // the larger, and the first of two equal ones; the head tool fails
  // A plain filter admits only the listed names; with #AVOID# in front it excludes them instead.
  // Each name needs a semicolon on both sides to be found in the filter.
  EXPECT_EQ(Best(list, pocket, ";M6;D8;", &name), 1);
  EXPECT_EQ(name, "M6");
  EXPECT_EQ(Best(list, pocket, "#AVOID#;M8A;", &name), 1);
  EXPECT_EQ(name, "M8B");
  EXPECT_EQ(Best(list, pocket, "M6;M8B", &name), 1);  // M6 has no separator in front of it
  EXPECT_EQ(name, "M8B");
  EXPECT_EQ(Best(list, pocket, ";D8;", &name), 0);
  EXPECT_EQ(name, "untouched");

  // A head tool never replaces one without a head, even when larger.
  const ToolRequest type11{11, 2, 0, 0, 10000, 1};
  EXPECT_EQ(Best(list, type11, ";M6;M10H;", &name), 1);
  EXPECT_EQ(name, "M6");
  // Machining type 0 takes mills only.
  const ToolRequest hole{2, 0, 0, 0, -8000, 1};
  EXPECT_EQ(Best(list, hole, nullptr, &name), 1);
  EXPECT_EQ(name, "M8A");
  // Machines without a usable list.
  EXPECT_EQ(Best("/nonexistent/tools.txt", ToolRequest{-2, 2, 0, 0, 10000, 1}, nullptr, &name), 0);
}

TEST_F(MUtensaBestTool, MachineSixteenAndStepsAndKwt) {
  const std::string heads = List(Tool("H8", 0, 8, 0, 0, "Fix1"));
  ToolListRecord h8{};
  ASSERT_EQ(FillToolListEx2(heads.c_str(), &h8), 0);
  // The check accepts this tool on machine type 16 at B 90, yet the search below finds nothing for
  // the same values. A result of 0 from CheckToolEx2 is therefore no promise that GetBestTool
  // offers the tool.
  EXPECT_EQ(CheckToolEx2(16, 90000, 0, 2, 10, &h8, 0, 2), 0);
  std::string name;
  EXPECT_EQ(Best(heads, ToolRequest{16, 2, 90000, 0, 10000, 1}, nullptr, &name), 0);

  // Step 1 too large, step 2 suits: only taken when every usable step is tried.
  const std::string stepped = List(Tool("S12", 0, 12, 8, 5, ""));
  EXPECT_EQ(Best(stepped, ToolRequest{2, 2, 0, 0, 10000, 1}, nullptr, &name), 0);
  EXPECT_EQ(Best(stepped, ToolRequest{2, 2, 0, 0, 10000, 0}, nullptr, &name), 1);

  platform_test::WriteFile(dir_ / "kwt.txt",
                           ":TOOL\n TIdent = \"K6\"\n TDiameter = 6\n TLength_Cutting = 1\n"
                           " TLength_Total = 9\n:TOOL\n TIdent = \"K9\"\n TDiameter = 9\n"
                           " TLength_Cutting = 1\n TLength_Total = 9\n");
  // Machine type -1 makes the search read the list in the KWT format. Both tools fit size 10, and
  // the larger one wins.
  EXPECT_EQ(Best((dir_ / "kwt.txt").string(), ToolRequest{-1, 2, 0, 0, 10000, 1}, ";K6;", &name), 1);
  EXPECT_EQ(name, "K9");  // the filter does not apply to KW-T lists
}

// Looks the functions up by their plain names, as a program loading the library at run time does.
// Decorated C++ names would not be found, and ParseNativeList has to stay internal.
TEST(MUtensaLibrary, ExportsByName) {
  auto lib = platform::DynLib::Load("MUtensa.dll");
  ASSERT_TRUE(lib);
  for (const char* f : {"GetNumTools", "FillToolList", "GetNumToolsEx", "FillToolListEx",
                        "FillToolListEx2", "MCL_GetNumTools", "MCL_FillToolList", "KWT_GetNumTools",
                        "KWT_FillToolList", "CheckToolEx2", "CheckToolEx", "CheckTool",
                        "MCL_CheckTool", "KWT_CheckTool", "GetBestTool"})
    EXPECT_TRUE(lib->Symbol(f)) << f;
  EXPECT_FALSE(lib->Symbol("ParseNativeList"));
  // An exported symbol carries no type, so the signature given here must match the real one; a
  // wrong one would still compile.
  auto count = lib->Function<int (*)(const char*)>("GetNumToolsEx");
  EXPECT_EQ(count((kData + "native.txt").c_str()), 4);
}

}  // namespace
