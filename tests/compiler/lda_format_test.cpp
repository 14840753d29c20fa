// The LDA records at the offsets of the format, read back by a reader of this test's own.
#include <gtest/gtest.h>

#include "libs/compiler/lda_format.h"
#include "tests/support/record_bytes.h"

namespace {

using namespace compiler;

using test_support::At;
using test_support::TextAt;

// Each test fills one record struct, encodes it into a byte string and reads single fields back at
// fixed byte offsets, so a moved or resized field fails at its own line. The values mostly differ
// from field to field, which also shows up a swap. A record's total size is asserted before its
// fields are read. Bars and pieces come in two layouts, chosen by the second argument of the
// encoder, and the header carries the matching bar length. Texts, angles and the depth steps have
// limits of their own, tried at their edges.
TEST(LdaFormat, HeaderAndInformationBlock) {
  LdaHeader h;
  h.format = 'f';
  h.programName = "PROG.lda";
  h.barCount = 3;
  h.build = 7;
  h.orderedMode = 0;
  const std::string b = EncodeHeader(h);
  ASSERT_EQ(b.size(), 64u);
  EXPECT_EQ(b.substr(0, 4), "LDA\x1A");
  EXPECT_EQ(At<uint8_t>(b, 4), 1);
  EXPECT_EQ(At<char>(b, 5), 'f');
  EXPECT_EQ(TextAt(b, 10, 40), "PROG.lda");
  EXPECT_EQ(At<int16_t>(b, 50), 3);
  EXPECT_EQ(At<int16_t>(b, 56), 7);
  EXPECT_EQ(At<uint8_t>(b, 58), 0);
  EXPECT_EQ(At<char>(b, 59), 'f');
  EXPECT_EQ(At<int16_t>(b, 62), 560);
  h.format = 'e';
  // The bar length at offset 62 follows the format letter: 560 for 'f', 400 for 'e'. These are the
  // two sizes EncodeBar gives for true and false.
  EXPECT_EQ(At<int16_t>(EncodeHeader(h), 62), 400);

  LdaInfo info{"19/12/2026 07:10:00", "operator", std::string(30, 'C'), true};
  const std::string i = EncodeInfo(info);
  ASSERT_EQ(i.size(), 128u);
  EXPECT_EQ(TextAt(i, 0, 19), "19/12/2026 07:10:00");
  EXPECT_EQ(TextAt(i, 19, 20), "operator");
  EXPECT_EQ(TextAt(i, 40, 16), std::string(15, 'C'));  // zero-terminated within its 16 bytes
  EXPECT_EQ(At<char>(i, 63), 'E');
}

TEST(LdaFormat, BarRecordInBothLayouts) {
  LdaBar bar;
  bar.serie = "FRAMES";
  bar.code = "W7058";
  bar.minW = -1000;
  bar.maxH = 58000;
  bar.len = 1850000;
  // The two angles lie on either side of the snapping limit around 4500: 5 away is pulled in, 10
  // away is not.
  bar.dx = 4495;
  bar.sx = 4490;
  bar.drill[0] = "D8";
  bar.drill[15] = "LONGNAME";
  bar.nCuts = 12;
  bar.rep = 2;
  bar.posDrill = 1;
  bar.name = "JAMB-1";
  bar.nPieces = 0;
  bar.alphaPro = 90;
  bar.text213 = "TEXT";
  bar.values[3] = -5;
  bar.orientation = 0xFF;
  const std::string b = EncodeBar(bar, true);
  ASSERT_EQ(b.size(), 560u);
  EXPECT_EQ(TextAt(b, 0, 20), "FRAMES");
  EXPECT_EQ(TextAt(b, 20, 20), "W7058");
  EXPECT_EQ(At<int32_t>(b, 60), -1000);
  EXPECT_EQ(At<int32_t>(b, 72), 58000);
  EXPECT_EQ(At<int32_t>(b, 76), 1850000);
  EXPECT_EQ(At<int16_t>(b, 80), 4500);  // snapped
  EXPECT_EQ(At<int16_t>(b, 82), 4490);  // kept
  EXPECT_EQ(TextAt(b, 84, 5), "D8");
  // Drill names sit in 16 slots of 5 bytes, so slot 15 starts at 84 + 75 = 159 and ends right
  // before the cut count at 164. A name of 5 or more characters fills its slot with no terminator,
  // hence substr here.
  EXPECT_EQ(b.substr(84 + 75, 5), "LONGN");
  EXPECT_EQ(At<int16_t>(b, 164), 12);
  EXPECT_EQ(At<int16_t>(b, 166), 320);
  EXPECT_EQ(At<int16_t>(b, 168), 2);
  EXPECT_EQ(At<uint8_t>(b, 170), 1);
  EXPECT_EQ(TextAt(b, 171, 20), "JAMB-1");
  // The length of one piece record in this layout, written even though the bar has no pieces. It
  // must agree with the size EncodePiece returns.
  EXPECT_EQ(At<int16_t>(b, 193), 256);
  EXPECT_EQ(At<float>(b, 195), 90.0f);
  EXPECT_EQ(TextAt(b, 213, 20), "TEXT");
  EXPECT_EQ(At<int16_t>(b, 233), 1);
  EXPECT_EQ(At<int32_t>(b, 247), -5);
  EXPECT_EQ(At<uint8_t>(b, 559), 0xFF);
  const std::string old = EncodeBar(bar, false);
  ASSERT_EQ(old.size(), 400u);
  // Both layouts share their leading bytes except the two at 193, which hold the piece record
  // length (256 or 64). The comparison therefore stops there and resumes at 195, running to 251,
  // just past values[3].
  EXPECT_EQ(old.substr(0, 193), b.substr(0, 193));
  EXPECT_EQ(old.substr(195, 56), b.substr(195, 56));
  EXPECT_EQ(At<int16_t>(old, 193), 64);
}

TEST(LdaFormat, BarAnglesSnapOnlyNearTheirTarget) {
  // The limit is exclusive: an angle moves only when it is less than 10 from 4500 or 13500. So
  // 4491 and 4509 snap, while 4490 and 4510 stay.
  struct Case { int in, out; } cases[] = {{4490, 4490}, {4491, 4500}, {4509, 4500}, {4510, 4510},
                                          {13491, 13500}, {13509, 13500}, {9000, 9000}};
  for (const auto& c : cases) EXPECT_EQ(SnapBarAngle(c.in), c.out) << c.in;
}

TEST(LdaFormat, PieceRecordsOfBothLayouts) {
  LdaPiece p;
  p.name = "P1";
  p.text4 = "FOURTH";
  p.info = "INFO";
  p.texts[2] = "THIRD";
  p.len = 1500000;
  p.nCuts = 4;
  p.ang1Dx = 4500;
  p.ang1Sx = 9000;
  p.rightCorrection = 450;
  p.leftCorrection = 90;
  p.ang2Sx = 77;
  const std::string n = EncodePiece(p, true);
  ASSERT_EQ(n.size(), 256u);
  EXPECT_EQ(TextAt(n, 0, 20), "P1");
  EXPECT_EQ(TextAt(n, 20, 20), "FOURTH");
  EXPECT_EQ(At<int32_t>(n, 40), 1500000);
  EXPECT_EQ(At<int16_t>(n, 44), 4);
  EXPECT_EQ(At<int32_t>(n, 46), 4500);
  EXPECT_EQ(At<int32_t>(n, 54), 450);
  EXPECT_EQ(At<int32_t>(n, 74), 77);
  EXPECT_EQ(TextAt(n, 78, 20), "INFO");
  EXPECT_EQ(TextAt(n, 138, 20), "THIRD");
  // The 64-byte layout has another field order, with the length first and the name at 12, so no
  // offset carries over from the 256-byte one.
  const std::string o = EncodePiece(p, false);
  ASSERT_EQ(o.size(), 64u);
  EXPECT_EQ(At<int32_t>(o, 0), 1500000);
  // The correction is divided by 10 before it is added: 450 gives 45, and the sum is 45000045.
  EXPECT_EQ(At<int32_t>(o, 4), 4500 * 10000 + 45);  // combined with its correction
  EXPECT_EQ(At<int32_t>(o, 8), 9000);               // a correction of 90 leaves it
  EXPECT_EQ(TextAt(o, 12, 20), "P1");
  EXPECT_EQ(At<int16_t>(o, 32), 4);
  EXPECT_EQ(TextAt(o, 34, 20), "INFO");
}

TEST(LdaFormat, OldCombinedAngleRefusesWhatDoesNotFit) {
  int32_t out = 0;
  EXPECT_TRUE(CombineOldAngle(4500, 450, out));
  EXPECT_EQ(out, 45000045);
  // 214000 x 10000 + 45 is 2140000045, still under the 32-bit limit of 2147483647. With 215000 the
  // product is already 2150000000, so the call returns false instead of wrapping.
  EXPECT_TRUE(CombineOldAngle(214000, 450, out));
  EXPECT_FALSE(CombineOldAngle(215000, 450, out));  // above 2^31 after x 10000
}

TEST(LdaFormat, CutRecordAndDepthSteps) {
  LdaCut c;
  c.macro = 1;
  c.lav = "HOLE";
  c.nameLav = "Hole";
  c.alpha = -270;
  c.x = 100000;
  c.y = 20000;
  c.z = 30000;
  c.stepCount = 3;
  c.step = 5000;
  c.head = 2;
  c.links[0] = 1001;
  c.links[3] = 4004;
  c.linkCount = 2;
  c.dis = 12000;
  c.drill = "D8LONGNAME123";
  c.diam = 2;
  c.alphaLav = 90;
  c.minX = -4000;
  c.maxY = 4000;
  c.numVar = 2;
  c.vars[1] = 8000;
  c.group = 207;
  c.prior = 3;
  c.codCut = 5;
  c.maxDrill = 8000;
  c.vf = -7;
  c.sideCode = 2;
  c.reference = 18;
  c.angleC = -90;
  c.ldtName = "jamb";
  c.hasDepthSteps = true;
  c.depthFlag = 1;
  c.steps[0].depth = -5000;
  c.steps[9].zm = 1;
  const std::string b = EncodeCut(c);
  // The depth steps follow the 320-byte cut as a block of 480 bytes, whose length is repeated in
  // the cut at offset 80.
  ASSERT_EQ(b.size(), 320u + 480u);
  EXPECT_EQ(At<int16_t>(b, 0), 1);
  EXPECT_EQ(TextAt(b, 3, 13), "HOLE");
  EXPECT_EQ(TextAt(b, 16, 40), "Hole");
  EXPECT_EQ(At<float>(b, 56), -270.0f);
  EXPECT_EQ(At<int32_t>(b, 60), 100000);
  EXPECT_EQ(At<int32_t>(b, 64), 20000);
  EXPECT_EQ(At<int32_t>(b, 68), 30000);
  EXPECT_EQ(At<int32_t>(b, 72), 3);
  EXPECT_EQ(At<int32_t>(b, 76), 5000);
  EXPECT_EQ(At<int16_t>(b, 80), 480);
  EXPECT_EQ(At<uint8_t>(b, 82), 2);
  // links[3] is stored apart from links[0], which comes later, at 100.
  EXPECT_EQ(At<int32_t>(b, 84), 4004);
  EXPECT_EQ(At<int16_t>(b, 96), 2);
  EXPECT_EQ(At<int32_t>(b, 100), 1001);
  EXPECT_EQ(At<int32_t>(b, 112), 12000);
  EXPECT_EQ(b.substr(118, 10), "D8LONGNAME");  // full field, no terminator
  EXPECT_EQ(At<int32_t>(b, 128), 2);
  EXPECT_EQ(At<float>(b, 132), 90.0f);
  EXPECT_EQ(At<int32_t>(b, 136), -4000);
  EXPECT_EQ(At<int32_t>(b, 148), 4000);
  EXPECT_EQ(At<int16_t>(b, 152), 2);
  EXPECT_EQ(At<int32_t>(b, 158), 8000);
  EXPECT_EQ(At<int32_t>(b, 234), 207);
  EXPECT_EQ(At<int16_t>(b, 238), 3);
  EXPECT_EQ(At<int16_t>(b, 249), 5);
  EXPECT_EQ(At<uint8_t>(b, 251), 1);
  EXPECT_EQ(At<int32_t>(b, 254), 8000);
  EXPECT_EQ(At<int32_t>(b, 266), -7);
  EXPECT_EQ(At<uint8_t>(b, 270), 2);
  EXPECT_EQ(At<uint8_t>(b, 271), 18);
  EXPECT_EQ(At<float>(b, 276), -90.0f);
  EXPECT_EQ(TextAt(b, 280, 40), "jamb");
  EXPECT_EQ(At<int16_t>(b, 320), 1);
  EXPECT_EQ(At<int32_t>(b, 322), -5000);
  // Steps start at 322, after the 16-bit flag, and take 42 bytes each. Step 9 begins at 322 + 378
  // = 700, and its zm lies 20 bytes in.
  EXPECT_EQ(At<int32_t>(b, 322 + 9 * 42 + 20), 1);
  // The flag and ten steps use 2 + 420 = 422 bytes; the remaining 58 of the block must be zero.
  EXPECT_EQ(b.find_first_not_of('\0', 320 + 422), std::string::npos);
  c.hasDepthSteps = false;
  EXPECT_EQ(EncodeCut(c).size(), 320u);
  // Without steps the stored length must drop to 0 along with the block, or it would announce
  // bytes that are not there.
  EXPECT_EQ(At<int16_t>(EncodeCut(c), 80), 0);
}

TEST(LdaFormat, LdtNamesOfFortyOrMoreEndInDots) {
  LdaCut c;
  c.ldtName = std::string(39, 'a');
  // 39 characters plus the terminator fill the field exactly, so nothing is shortened. The zero is
  // added as a char because a string literal would end before it.
  EXPECT_EQ(EncodeCut(c).substr(280, 40), std::string(39, 'a') + '\0');
  c.ldtName = std::string(40, 'b');
  const std::string b = EncodeCut(c);
  // One character more and the name keeps 36, then three dots and the terminator: 36 + 3 + 1 = 40.
  EXPECT_EQ(b.substr(280, 40), std::string(36, 'b') + "..." + '\0');
}

}  // namespace
