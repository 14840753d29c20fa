// The KW-T and MECAL work-file writers on small records whose every line is worked out by hand.
#include <gtest/gtest.h>

#include "libs/compiler/kwt_workfile.h"
#include "libs/compiler/mecal_workfile.h"

namespace {

using namespace compiler;

// Lines joined with CR LF, each one ended.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += std::string(l) + "\r\n";
  return s;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A profile 60 mm wide (W) and 40 mm high (H).
LdaBar Bar() {
  LdaBar b;
  b.serie = "FRAMES";
  b.code = "W7058";
  b.color = "RAL9010";
  // Extents and length are in thousandths of a millimetre, so 60000 is written as 60 and a length
  // of 1850000 as 1850.
  b.minW = 0, b.maxW = 60000, b.minH = 0, b.maxH = 40000;
  b.len = 1850000;
  // The bar's cut angles are in hundredths of a degree, 9000 being a square cut; a piece of a bar
  // list holds thousandths instead.
  b.sx = 9000, b.dx = 9000;
  b.rep = 1;
  b.name = "JAMB-1";
  return b;
}

// A machining at angle A `a` (the record holds A - 360, as the route fills it).
LdaCut Cut(int macro, double a, int x, int y, int z) {
  LdaCut c;
  c.macro = macro;
  c.nameLav = "MACHINING";
  c.lav = "F01";
  c.ldtName = "JAMB";
  // An angle of 90 is stored as -270 and 360 as 0, so the writers have to add the turn back before
  // they choose a side.
  c.alpha = static_cast<float>(a - 360);
  c.x = x, c.y = y, c.z = z;
  return c;
}

// The job name is the program name without its .lda part, cut to ten characters:
// pieces.lda_2024.ncw gives pieces_202.
TEST(KwtWorkFile, JobHeaderNamesTheJobAfterTheProgram) {
  KwtWorkFile w({});
  LdaHeader h;
  h.programName = "pieces.lda_2024.ncw";
  std::string out;
  w.WriteKwtJobHeader(out, h);
  EXPECT_EQ(out, Lines({":OPTIONS", "OScale = 1", "OSecSurf = 0", "OSecIntr = 0", "OSecExtr = 0", "OVendorID = 2100",
                        "", ":JOB", "cncdriver = 109", "info = \"QVCAM->KW-T\"", "JNo = 1",
                        "JIdentNo = \"pieces_202\"", ""}));
}

// In a piece list one call writes both the :BAR block and its :CUT block. The repeat count of 2
// goes to CCount while BCount stays 1, and the seventeen-character name stays whole in
// CDescription but is cut to twelve in CComNo. The part number keeps five characters of text213,
// PN123.
TEST(KwtWorkFile, PieceListBarAndCutBlocks) {
  LdaBar b = Bar();
  b.name = "JAMB-1-ABCDEFGHIJ";
  b.rep = 2;
  b.alphaPro = 90;  // turned: width from the H extent
  b.sx = 4500, b.dx = 13500;
  b.text213 = "PN12345";
  KwtWorkFile w({});
  std::string out;
  w.WriteKwtBar(out, false, b, 90);
  EXPECT_EQ(out, Lines({"   :BAR", "   BNo = 1", "   BDescription = \"FRAMES\"", "   BIdentNo = \"W7058\"",
                        "   BSurface = \"RAL9010\"", "   BLength = 1850", "   BCount = 1", "   BWidth = 40",
                        "   BHeight = 60", "", "      :CUT", "      CNo = 1", "      CCount = 2",
                        "      CDescription = \"JAMB-1-ABCDEFGHIJ\"", "      CComNo = \"JAMB-1-ABCDE\"",
                        "      CStation = 0", "      CPartNo = PN123", "      CRotation = 1", "      CLength = 1850",
                        "      CAngleLV = 45.00", "      CAngleRV = 135.00", "      CAngleLH = 90.00",
                        "      CAngleRH = 90.00", ""}));

  // The same bar under other settings: CDescription keeps only the tail GHIJ of the long name, and
  // CPartNo takes the last six characters of CComNo, so JAMB-1-ABCDE gives -ABCDE.
  KwtSettings s;
  s.pieceNameToCDescription = 0;
  s.cPartNoLast6CharCComNo = 1;
  s.cutStationDefault = 3;
  KwtWorkFile w2(s);
  std::string other;
  w2.WriteKwtBar(other, false, b, 90);
  EXPECT_NE(other.find("      CDescription = \"GHIJ\"\r\n"), std::string::npos) << other;
  EXPECT_NE(other.find("      CPartNo = -ABCDE\r\n"), std::string::npos) << other;
  EXPECT_NE(other.find("      CStation = 3\r\n"), std::string::npos) << other;
}

// The writer remembers the previous bar between calls, so each setting gets a new writer. With
// merging on, three equal bars give one :BAR block whose cuts run from 1 to 3; with it off, each
// bar has a block of its own, BNo reaches 3 and CNo starts again at 1.
TEST(KwtWorkFile, PieceListMergesBarsOfOneProfile) {
  for (int merge : {1, 0}) {
    KwtSettings s;
    s.notOptimizedMulticutOnBar = merge;
    KwtWorkFile w(s);
    std::string out;
    for (int i = 0; i < 3; ++i) w.WriteKwtBar(out, false, Bar(), 0);
    EXPECT_EQ(Count(out, ":BAR"), merge ? 1u : 3u);
    if (merge) {
      EXPECT_NE(out.find("CNo = 1\r\n"), std::string::npos);
      EXPECT_NE(out.find("CNo = 3\r\n"), std::string::npos);
    } else {
      EXPECT_EQ(Count(out, "CNo = 1\r\n"), 3u);
      EXPECT_NE(out.find("BNo = 3\r\n"), std::string::npos);
    }
  }
}

// In a bar list WriteKwtBar writes the bar alone and WriteKwtCut adds one :CUT block for a piece,
// so the bar must be written first. When the next bar has the same profile no new block opens, and
// the count goes on: CNo 2 and CPartNo 102 after 1 and 101.
TEST(KwtWorkFile, BarListCutsNumberOnUnderAMergedBar) {
  KwtWorkFile w({});
  LdaBar b = Bar();
  b.name = "BAR-A";
  LdaPiece p;
  p.name = "JAMB-A";
  p.text4 = "T4TEXT";
  p.len = 1850000;
  p.ang1Sx = 45000, p.ang1Dx = 90000;
  std::string out;
  w.WriteKwtBar(out, true, b, 0);
  w.WriteKwtCut(out, p, b, 0);
  EXPECT_EQ(out, Lines({"   :BAR", "   BNo = 1", "   BDescription = \"FRAMES\"", "   BIdentNo = \"W7058\"",
                        "   BSurface = \"RAL9010\"", "   BLength = 1850", "   BCount = 1", "   BWidth = 60",
                        "   BHeight = 40", "", "", "      :CUT", "      CNo = 1", "      CCount = 1",
                        "      CDescription = \"JAMB-A\"", "      CComNo = \"JAMB-A\"", "      CStation = 0",
                        "      CPartNo = 101", "      CRotation = 0", "      CLength = 1850", "      CAngleLH = 45.00",
                        "      CAngleRH = 90.00", "      CAngleLV = 90.00", "      CAngleRV = 90.00", ""}));
  std::string merged;
  w.WriteKwtBar(merged, true, b, 0);
  EXPECT_EQ(merged, "\r\n");  // the second bar of the profile: only an empty line
  w.WriteKwtCut(merged, p, b, 0);
  EXPECT_NE(merged.find("      CNo = 2\r\n      CCount = 1"), std::string::npos) << merged;
  EXPECT_NE(merged.find("      CPartNo = 102\r\n"), std::string::npos) << merged;

  // With the running part number off, CPartNo falls back on text4, cut to five characters.
  KwtSettings s;
  s.cPartNoProgressivo = 0;
  KwtWorkFile plain(s);
  std::string text;
  plain.WriteKwtCut(text, p, b, 0);
  EXPECT_NE(text.find("      CPartNo = T4TEX\r\n"), std::string::npos) << text;
}

// The orientation picks the pair that receives the two cut angles: H at 0 and 180, V at 90 and
// 270; the other pair gets 90.00. At 180 and 270 each angle is replaced by its supplement, as 60
// becoming 120 in the last row shows. Values outside 0 to 180 are brought back by half a turn: -30
// gives 150 and 200 gives 20.
TEST(KwtWorkFile, CutAnglesFollowTheOrientation) {
  struct Case {
    double orientation;
    int16_t sx, dx;
    const char* lines;
  } cases[] = {
      {90, 4500, 13500, "CAngleLV = 45.00|CAngleRV = 135.00|CAngleLH = 90.00|CAngleRH = 90.00|"},
      {180, 4500, 13500, "CAngleLH = 135.00|CAngleRH = 45.00|CAngleLV = 90.00|CAngleRV = 90.00|"},
      {0, 9000, -3000, "CAngleLH = 90.00|CAngleRH = 150.00|CAngleLV = 90.00|CAngleRV = 90.00|"},
      {0, 9000, 20000, "CAngleLH = 90.00|CAngleRH = 20.00|CAngleLV = 90.00|CAngleRV = 90.00|"},
      {270, 6000, 9000, "CAngleLV = 120.00|CAngleRV = 90.00|CAngleLH = 90.00|CAngleRH = 90.00|"},
  };
  for (const Case& k : cases) {
    LdaBar b = Bar();
    b.sx = k.sx, b.dx = k.dx;
    KwtWorkFile w({});
    std::string out;
    w.WriteKwtBar(out, false, b, k.orientation);
    std::string got;
    // Gathers the angle lines in the order written, so a change in their order fails as well as a
    // wrong value.
    for (size_t at = out.find("CAngle"); at != std::string::npos; at = out.find("CAngle", at + 1))
      got += out.substr(at, out.find("\r\n", at) - at) + "|";
    EXPECT_EQ(got, k.lines) << k.orientation;
  }
}

// Without mirror the code is the number of quarter turns, 0 to 3. With mirror the values follow 4
// + (4 - q) % 4, so 90 degrees (q = 1) gives 7 and 270 gives 5. The 45 degree rows, not a whole
// quarter turn, give 0 mirrored or not.
TEST(KwtWorkFile, CRotationFromProfileRotationAndMirror) {
  struct Case {
    float alphaPro;
    uint8_t mirror;
    int rotation;
  } cases[] = {{0, 0, 0}, {90, 0, 1}, {180, 0, 2}, {270, 0, 3}, {45, 0, 0},
               {0, 1, 4}, {90, 1, 7}, {180, 1, 6}, {270, 1, 5}, {45, 1, 0}};
  for (const Case& k : cases) {
    LdaBar b = Bar();
    b.alphaPro = k.alphaPro;
    b.gMirror = k.mirror;
    KwtWorkFile w({});
    std::string out;
    w.WriteKwtBar(out, false, b, 0);
    EXPECT_NE(out.find("      CRotation = " + std::to_string(k.rotation) + "\r\n"), std::string::npos)
        << k.alphaPro << " " << int(k.mirror);
  }
}

// The depth entries begin at D - V = 20 + 10 = 30 and lose one step each: 30, 25, 20. The step
// count of 3 includes the first entry, so only two steps of 5 mm are taken away, and the last
// entry is also WDepth.
TEST(KwtWorkFile, HoleWithThreeStepsOnSideThree) {
  // Side 3 (A 90): V = -Y = -10; D = 20; three steps of 5 mm.
  LdaCut c = Cut(1, 90, 100000, 10000, 15000);
  c.dis = 20000;
  c.stepCount = 3, c.step = 5000;
  c.vars[0] = 8000;
  c.drill = "D8";
  c.prior = 3;
  KwtWorkFile w({});
  std::string out;
  ASSERT_EQ(w.WriteKwtHoleWorks(out, c, Bar()), "");
  EXPECT_EQ(out, Lines({"         :WORK", "         WNo = 1", "         WComment = \"Drilling\" ",
                        "         WType = \"D\"", "         WW1 = 8", "         WToolID = \"D8\"",
                        "         // Posizione ", "         WSide = 3", "         WX1 = 100", "         WY1 = 25",
                        "         WHeight = 20", "         WDepth = 20", "         // Parametri ",
                        "         WAngle = 0", "         WPriority = 3", "         WBroach = 0",
                        "         WDT0D = 30", "         WDT0M = 0", "         WDT0F = 1", "         WDT1D = 25",
                        "         WDT1M = 1.0", "         WDT1F = 1.0", "         WDT2D = 20",
                        "         WDT2M = 1.0", "         WDT2F = 1.0", ""}));
}

// Multiples of 90 select a real side, each with its own WY1 formula; an A of 30 or a nonzero
// angleC selects side 7, which carries a work plane instead. There the origin is Y = 60 - 10 = 50
// and Z = 15 - 40 = -25, and angleC is written with its sign turned.
TEST(KwtWorkFile, SideAndPositionByAngle) {
  struct Case {
    double a, angleC;
    const char* lines;
  } cases[] = {
      {450, 0, "WSide = 3|WX1 = 100|WY1 = 25|"},   // 450 becomes 90
      {-90, 0, "WSide = 2|WX1 = 100|WY1 = -25|"},  // 270: WY1 = Z - H
      {360, 0, "WSide = 1|WX1 = 100|WY1 = 50|"},   // 360 stays: WY1 = MaxW - Y - MinW
      {180, 0, "WSide = 6|WX1 = 100|WY1 = -50|"},  // WY1 = Y - W
      {30, 0, "WSide = 7|WPAngleX = 30|WPAngleZ = 0|WPTransX = 100|WPTransY = 50|WPTransZ = -25|"},
      {90, 20, "WSide = 7|WPAngleX = 90|WPAngleZ = -20|WPTransX = 100|WPTransY = 50|WPTransZ = -25|WX1 = 0|"
               "WY1 = 0|WX2 = 0|WY2 = 0|"},
  };
  for (const Case& k : cases) {
    LdaCut c = Cut(1, k.a, 100000, 10000, 15000);
    c.angleC = static_cast<float>(k.angleC);
    KwtWorkFile w({});
    std::string out;
    ASSERT_EQ(w.WriteKwtHoleWorks(out, c, Bar()), "");
    const size_t from = out.find("WSide"), to = out.find("         WHeight");
    std::string got;
    // Adding 11 steps over the CR LF and the nine spaces of indent to the start of the next field.
    // The loop ends at the WHeight line, whose indent is where `to` points.
    for (size_t at = from; at < to; at = out.find("\r\n", at) + 11) got += out.substr(at, out.find("\r\n", at) - at) + "|";
    EXPECT_EQ(got, k.lines) << k.a;
  }
}

// The priority is written as 0 rather than as -1. The byte 0xFF comes out as -1 in WBroach, and va
// -2500 gives a feed of 25: a hundredth, without the sign.
TEST(KwtWorkFile, PriorityBroachContourAndFeed) {
  LdaCut c = Cut(2, 0, 100000, 10000, 40000);
  c.prior = -1;  // an unsigned 16-bit priority above 32767
  c.svuot = 0xFF;
  c.alphaLav = 30;
  c.va = -2500;
  c.vars[0] = 20000, c.vars[1] = 10000, c.vars[2] = 5000;
  KwtWorkFile w({});
  std::string out;
  ASSERT_EQ(w.WriteKwtHoleWorks(out, c, Bar()), "");
  EXPECT_NE(out.find("         WComment = \"Rettangolo\" \r\n         WType = \"R\"\r\n         WW1 = 20\r\n"
                     "         WW2 = 10\r\n         WW3 = 5\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("         WAngle = 30\r\n         WPriority = 0\r\n         WBroach = -1\r\n"
                     "         WContour = 1\r\n         WFeedrate = 25\r\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("WToolID"), std::string::npos);  // no tool name: no tool line
}

// One machining takes two work numbers, a round hole of vars[1] = 12 and then the slot. Both
// blocks name the tool twice, and the slot ends its entries with 1 where the hole writes 1.0; the
// comparison is exact, so a change of the writer must keep these differences. The slot length here
// takes off a quarter of 12, whereas the MECAL writer takes off half, so the two cannot share the
// formula.
TEST(KwtWorkFile, MilledHoleWritesAHoleAndASlot) {
  LdaCut c = Cut(4, 0, 200000, 20000, 40000);  // side 1, V = Z - H = 0
  c.dis = 5000;
  c.stepCount = 2, c.step = 2000;
  c.vars[0] = 30000, c.vars[1] = 12000, c.vars[2] = 5000;
  c.alphaLav = 90;
  c.drill = "F12";
  c.svuot = 1;
  c.va = -2500;
  KwtWorkFile w({});
  std::string out;
  ASSERT_EQ(w.WriteKwtHoleWorks(out, c, Bar()), "");
  // Slot: WW1 = 30 - 12/4 = 27; shift h = 27/2 - 3 = 10.5 along AlphaLav 90, so WY1 = 40 + 10.5.
  EXPECT_EQ(out, Lines({"         :WORK", "         WNo = 1", "         WToolID = \"F12\"",
                        "         WComment = \"Foro di fresa\" ", "         WType = \"C\"", "         // Parametri ",
                        "         WW1 = 12", "         WToolID = \"F12\"", "         // Posizione ",
                        "         WSide = 1", "         WX1 = 200", "         WY1 = 40", "         WHeight = 5",
                        "         WDepth = 3", "         WPriority = 0", "         WBroach = 1",
                        "         WFeedrate = 25", "         WDT0D = 5", "         WDT0M = 0", "         WDT0F = 1",
                        "         WDT1D = 3", "         WDT1M = 1.0", "         WDT1F = 1.0", "",
                        "         :WORK", "         WNo = 2", "         WToolID = \"F12\"",
                        "         WComment = \"Asola\" ", "         WType = \"L\"", "         // Parametri ",
                        "         WAngle = 90", "         WW1 = 27", "         WW2 = 5", "         WToolID = \"F12\"",
                        "         // Posizione ", "         WSide = 1", "         WX1 = 200", "         WY1 = 50.5",
                        "         WHeight = 5", "         WDepth = 3", "         WPriority = 0",
                        "         WBroach = 1", "         WFeedrate = 25", "         WDT0D = 5", "         WDT0M = 0",
                        "         WDT0F = 1", "         WDT1D = 3", "         WDT1M = 1", "         WDT1F = 1", ""}));
  KwtSettings s;
  s.withoutTool = 1;
  KwtWorkFile bare(s);
  std::string text;
  ASSERT_EQ(bare.WriteKwtHoleWorks(text, c, Bar()), "");
  EXPECT_EQ(text.find("WToolID"), std::string::npos);
}

// The blade line runs from (-100, -2) to (100, -2), turned by AlphaLav around the origin of the
// work plane. At 90 degrees X = -y and Y = x, so the ends become (2, -100) and (2, 100). The
// expected -0 and `WW1 =-1` are literal text: tidying the sign of zero or the spacing would change
// the file.
TEST(KwtWorkFile, BladeCutGeometry) {
  LdaCut c = Cut(7, 180, 500000, 30000, 20000);
  c.angleC = 30;  // tilted, at A 180: the angle Z is a negative zero
  c.vars[0] = 500000, c.vars[1] = 4000;
  c.maxDrill = 300000;  // half length (500 - 300) / 2 = 100, half width 2
  c.stepCount = 1;
  c.prior = 2;
  c.drill = "QBLADE";
  KwtWorkFile w({});
  std::string out;
  ASSERT_EQ(w.WriteKwtHoleWorks(out, c, Bar()), "");
  EXPECT_EQ(out, Lines({"         :WORK", "         WNo = 1", "         WComment = \"Lama\" ", "         WType = \"S\"",
                        "         WToolID = \"QBLADE\"", "         // Posizione ", "         WSide = 7",
                        "         WPAngleX = 180", "         WPAngleZ = -0", "         WPTransX = 500",
                        "         WPTransY = 30", "         WPTransZ = -20", "         WX1 = -100", "         WY1 = -2",
                        "         WX2 = 100", "         WY2 = -2", "         WHeight = 0", "         WDepth = 0",
                        "         // Parametri ", "         WAngle = 0", "         WPriority = 2",
                        "         WBroach = 0", ""}));
  // Untilted at A 90 a hole goes on side 3, but the blade still writes a work plane. The writer is
  // the same one, so this work is number 2.
  c.angleC = 0;
  c.alpha = 90 - 360;
  c.alphaLav = 90;  // sin 1, cos 0: X1 = 2, Y1 = -100, X2 = 2, Y2 = 100
  std::string flat;
  ASSERT_EQ(w.WriteKwtHoleWorks(flat, c, Bar()), "");
  EXPECT_NE(flat.find("         WNo = 2\r\n"), std::string::npos);
  EXPECT_NE(flat.find("         WPAngleZ = 0\r\n"), std::string::npos) << flat;
  EXPECT_NE(flat.find("         WX1 = 2\r\n         WY1 = -100\r\n         WX2 = 2\r\n         WY2 = 100\r\n"
                      "         WW1 =-1\r\n"), std::string::npos) << flat;
}

// In the first call entry 0 is the surface, D - V = 30, and the block is added to it: 30 + 4 = 34
// and 30 + 9 = 39, so three steps read just two block entries. The second call has no surface
// entry and starts with the block's own 4. A zr of 0 gives the factor 1.0 and -1500 gives 15; zm 0
// is written as M 1 and zm 1 as M 0.
TEST(KwtWorkFile, DepthStepBlock) {
  // V = -10 below D = 20; steps at 4 and 9 mm of the block, ZR -1500 and ZM 1 on the second.
  LdaCut c = Cut(1, 90, 100000, 10000, 15000);
  c.dis = 20000;
  c.stepCount = 3;
  c.depthFlag = 1, c.hasDepthSteps = true;
  c.steps[0].depth = -4000;
  c.steps[1].depth = -9000, c.steps[1].zr = -1500, c.steps[1].zm = 1;
  KwtWorkFile w({});
  std::string out;
  ASSERT_EQ(w.WriteKwtHoleWorks(out, c, Bar()), "");
  EXPECT_NE(out.find("         WDepth = 9\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("         WDT0D = 30\r\n         WDT0M = 0\r\n         WDT0F = 1\r\n         WDT1D = 34\r\n"
                     "         WDT1M = 1\r\n         WDT1F = 1.0\r\n         WDT2D = 39\r\n         WDT2M = 0\r\n"
                     "         WDT2F = 15\r\n\r\n"), std::string::npos) << out;
  // V not below D: the block's entries 0 to n - 2 from the surface.
  c.dis = 0;
  c.alpha = 0 - 360;
  c.z = 40000;  // V = Z - H = 0
  std::string top;
  ASSERT_EQ(w.WriteKwtHoleWorks(top, c, Bar()), "");
  EXPECT_NE(top.find("         WDT0D = 4\r\n         WDT0M = 1\r\n         WDT0F = 1.0\r\n         WDT1D = 9\r\n"
                     "         WDT1M = 0\r\n         WDT1F = 15\r\n\r\n"), std::string::npos) << top;
}

// A refusal is returned as text, with the reason, the machining and the LDT, and nothing is added
// to the output. With a depth block, n steps read entries 0 to n - 2, so 1 step would read none
// and 12 would go past entry 9.
TEST(KwtWorkFile, MachiningsTheFormatCannotCarryAreRefused) {
  struct Case {
    int macro, steps;
    bool block;
    const char* reason;
  } cases[] = {{9, 1, false, "IDS_LAVORAZIONE_NON_GESTITA"}, {0, 1, false, "IDS_LAVORAZIONE_NON_GESTITA"},
               {1, 1, true, "ERR_ZSPEC_NOTENABLED"}, {1, 12, true, "ERR_ZSPEC_NOTENABLED"},
               {7, 0, true, "ERR_ZSPEC_NOTENABLED"}};
  for (const Case& k : cases) {
    LdaCut c = Cut(k.macro, 0, 1000, 1000, 1000);
    c.stepCount = k.steps;
    c.depthFlag = k.block ? 1 : 0;
    KwtWorkFile w({});
    std::string out;
    const std::string error = w.WriteKwtHoleWorks(out, c, Bar());
    EXPECT_NE(error.find(k.reason), std::string::npos) << k.macro << " " << error;
    EXPECT_NE(error.find("MACHINING (F01)"), std::string::npos) << error;
    EXPECT_NE(error.find("LDT: JAMB"), std::string::npos) << error;
    EXPECT_EQ(out, "");
  }
  LdaCut c = Cut(1, 0, 1000, 1000, 1000);
  c.stepCount = 11;
  c.depthFlag = 1;
  KwtWorkFile w({});
  std::string out;
  EXPECT_EQ(w.WriteKwtHoleWorks(out, c, Bar()), "");  // eleven steps read entry 9, the last
}

// The kind decides the WRK word of a hole in the MECAL file: 1 gives DRILL, 4 gives TAP, 0 gives
// HOLE and 2 is refused. The array owns its tools.
ToolArray Tools() {
  ToolArray tools;
  for (auto [name, kind] : {std::pair{"D8", 1}, {"TAP8", 4}, {"F12", 0}, {"CS10", 2}}) {
    auto t = std::make_unique<QUtensile>();
    t->name = name;
    t->kind = kind;
    tools.push_back(std::move(t));
  }
  return tools;
}

// TK and WT are the H and W extents, and swap when the profile is turned by 90 but not by 180. The
// TT fields come as a group: the second row, 90 on the left and 60 on the right, expects none of
// them.
TEST(MecalWorkFile, BarLine) {
  struct Case {
    int16_t sx, dx;
    float alphaPro;
    uint8_t mirror;
    const char* line;
  } cases[] = {
      {4500, 13500, 0, 0, "#JAMB-1 PRF=FRAMES\\W7058 LEN=1850.00 TT=8 TTSX1=45.00 TTDX1=135.00 NUM=1 TK=40.00 WT=60.00 MY=0 FLD=SN"},
      {9000, 6000, 0, 0, "#JAMB-1 PRF=FRAMES\\W7058 LEN=1850.00 NUM=1 TK=40.00 WT=60.00 MY=0 FLD=SN"},
      {4590, 9000, 90, 1, "#JAMB-1 PRF=FRAMES\\W7058 LEN=1850.00 TT=2 TTSX1=45.90 TTDX1=90.00 NUM=1 TK=60.00 WT=40.00 MY=1 FLD=SN"},
      {13500, 4500, 180, 0, "#JAMB-1 PRF=FRAMES\\W7058 LEN=1850.00 TT=7 TTSX1=135.00 TTDX1=45.00 NUM=1 TK=40.00 WT=60.00 MY=0 FLD=SN"},
  };
  for (const Case& k : cases) {
    LdaBar b = Bar();
    b.sx = k.sx, b.dx = k.dx, b.alphaPro = k.alphaPro, b.gMirror = k.mirror;
    std::string out;
    WriteMclBarLine(out, b);
    EXPECT_EQ(out, std::string(k.line) + "\r\n");
  }
}

// ANG joins the turn of the profile with the half turn of an A of 180: 270 + 180 - 360 = 90. A
// mirrored profile at 90 gives 270 unless keepRotation is set, which leaves 90. Other angles go to
// A with the sign turned, 45 giving -45 and 300 giving 60. The tool is looked up by its exact
// name, so d8, like the unknown NONE, is written as a plain HOLE and not as DRILL.
TEST(MecalWorkFile, WorkLines) {
  struct Case {
    int macro;
    double a;
    const char* drill;
    float alphaPro;
    uint8_t mirror;
    bool keepRotation;
    float alphaLav;
    const char* lines;
  } cases[] = {
      // A 180 on a profile at 0: Y1 = P - Y = 40 - 10, Z1 = Q - Z = 60 - 15, ANG 180, A 0.
      {1, 180, "D8", 0, 0, false, 0, "#JAMB-1 WRK=DRILL QTA=0 TOOL=D8 PAR1=-8.00 PAR2=8.00 X1=100.00 Y1=30.00 Z1=45.00 H=2 ANG=180.00 A=0.00"},
      {1, 45, "TAP8", 0, 0, false, 0, "#JAMB-1 WRK=TAP QTA=0 TOOL=TAP8 PAR1=-8.00 PAR2=8.00 X1=100.00 Y1=10.00 Z1=15.00 H=2 ANG=0.00 A=-45.00"},
      {1, 300, "NONE", 0, 0, false, 0, "#JAMB-1 WRK=HOLE QTA=0 TOOL=NONE PAR1=-8.00 PAR2=8.00 X1=100.00 Y1=10.00 Z1=15.00 H=2 ANG=0.00 A=60.00"},
      {1, 360, "F12", 0, 0, false, 0, "#JAMB-1 WRK=HOLE QTA=0 TOOL=F12 PAR1=-8.00 PAR2=8.00 X1=100.00 Y1=10.00 Z1=15.00 H=2 ANG=0.00 A=0.00"},
      {1, 0, "d8", 90, 1, false, 0, "#JAMB-1 WRK=HOLE QTA=0 TOOL=d8 PAR1=-8.00 PAR2=8.00 X1=100.00 Y1=10.00 Z1=15.00 H=2 ANG=270.00 A=0.00"},
      {1, 0, "D8", 90, 1, true, 0, "#JAMB-1 WRK=DRILL QTA=0 TOOL=D8 PAR1=-8.00 PAR2=8.00 X1=100.00 Y1=10.00 Z1=15.00 H=2 ANG=90.00 A=0.00"},
      // A turned profile: P is the W extent, so A 180 gives Y1 = 60 - 10 and Z1 = 40 - 15.
      {2, 180, "F12", 270, 0, false, 0, "#JAMB-1 WRK=RECTANGLE QTA=0 TOOL=F12 PAR1=-8.00 PAR2=30.00 PAR3=12.00 PAR4=5.00 X1=100.00 Y1=50.00 Z1=25.00 H=2 ANG=90.00 A=0.00"},
      {3, 90, "F12", 0, 0, false, 0, "#JAMB-1 WRK=SLOT QTA=0 TOOL=F12 PAR1=-8.00 PAR2=30.00 PAR3=12.00 X1=100.00 Y1=10.00 Z1=15.00 H=2 ANG=0.00 A=-90.00"},
      // Milled hole: slot of 30 - 12 / 2 along, moved by 30 / 2 - 12 / 4 = 12 (back, at AlphaLav 180).
      {4, 0, "F12", 0, 0, false, 180,
       "#JAMB-1 WRK=HOLE QTA=0 TOOL=F12 PAR1=-8.00 PAR2=12.00 X1=100.00 Y1=10.00 Z1=15.00 H=2 ANG=0.00 A=0.00\r\n"
       "#JAMB-1 WRK=SLOT QTA=0 TOOL=F12 PAR1=-8.00 PAR2=24.00 PAR3=5.00 X1=88.00 Y1=10.00 Z1=15.00 H=2 ANG=0.00 A=0.00"},
      {4, 0, "F12", 0, 0, false, 0,
       "#JAMB-1 WRK=HOLE QTA=0 TOOL=F12 PAR1=-8.00 PAR2=12.00 X1=100.00 Y1=10.00 Z1=15.00 H=2 ANG=0.00 A=0.00\r\n"
       "#JAMB-1 WRK=SLOT QTA=0 TOOL=F12 PAR1=-8.00 PAR2=24.00 PAR3=5.00 X1=112.00 Y1=10.00 Z1=15.00 H=2 ANG=0.00 A=0.00"},
  };
  const ToolArray tools = Tools();
  for (const Case& k : cases) {
    LdaBar b = Bar();
    b.alphaPro = k.alphaPro, b.gMirror = k.mirror;
    LdaCut c = Cut(k.macro, k.a, 100000, 10000, 15000);
    c.stepCount = 3, c.step = 4000;  // PAR1 = -(3 - 1) x 4
    c.drill = k.drill;
    c.alphaLav = k.alphaLav;
    if (k.macro == 1) c.vars[0] = 8000;
    else c.vars[0] = 30000, c.vars[1] = 12000, c.vars[2] = 5000;
    std::string out;
    ASSERT_EQ(WriteMclWorkLines(out, tools, b, c, k.keepRotation), "") << k.lines;
    EXPECT_EQ(out, std::string(k.lines) + "\r\n");
  }
}

// The rows cover a nonzero angleC, a tool whose kind is refused (the message then names it, CS10)
// and two macros without a WRK word. The output must stay empty each time, so that no half-written
// work is left behind.
TEST(MecalWorkFile, MachiningsTheFormatCannotCarryAreRefused) {
  const ToolArray tools = Tools();
  struct Case {
    int macro;
    const char* drill;
    float angleC;
    const char* reason;
  } cases[] = {{1, "D8", 15, "IDS_5o_ASSE_NON_GESTITO"}, {1, "CS10", 0, "IDS_LAVORAZIONE_NON_GESTITA (CS10)"},
               {5, "F12", 0, "IDS_LAVORAZIONE_NON_GESTITA"}, {7, "QBLADE", 0, "IDS_LAVORAZIONE_NON_GESTITA"}};
  for (const Case& k : cases) {
    LdaCut c = Cut(k.macro, 0, 1000, 1000, 1000);
    c.drill = k.drill;
    c.angleC = k.angleC;
    std::string out;
    const std::string error = WriteMclWorkLines(out, tools, Bar(), c, false);
    EXPECT_NE(error.find(k.reason), std::string::npos) << error;
    EXPECT_NE(error.find("MACHINING (F01)\nLDT: JAMB"), std::string::npos) << error;
    EXPECT_EQ(out, "");
  }
}

}  // namespace
