// The binary piece and bar lists: fields at their byte offsets, and entries read back.
#include <gtest/gtest.h>

#include <cstring>

#include "print/lists/bin_list.h"
#include "tests/support/record_bytes.h"

namespace {

using test_support::At;
using test_support::TextAt;

// Sets a few header fields and looks for each at its absolute byte offset. The record takes 954
// bytes however short its texts are.
TEST(DlwRecords, HeaderFieldsSitAtTheirOffsets) {
  lists::DlwHeader h;
  h.format = "Direct LDA";
  h.name = "LOT7";
  h.versionText = "DLW 102";
  h.barCount = 3;
  h.pieceCount = 5;
  const std::string b = lists::Encode(h);
  ASSERT_EQ(b.size(), 954u);
  EXPECT_EQ(TextAt(b, 0, 260), "Direct LDA");
  EXPECT_EQ(TextAt(b, 260, 81), "LOT7");
  EXPECT_EQ(TextAt(b, 352, 8), "DLW 102");
  EXPECT_EQ(At<int32_t>(b, 434), 3);
  EXPECT_EQ(At<int32_t>(b, 438), 5);
  // Bytes from 444 to the end belong to no field set here, so they must be zero.
  EXPECT_EQ(b.find_first_not_of('\0', 444), std::string::npos);
}

// Only three digits at the very end count: DLX102 gives 102 without a blank, while DLW 1a2 and
// texts without digits give 0.
TEST(DlwRecords, VersionIsTheLastThreeDigitsOfTheText) {
  struct Case { const char* text; int version; } cases[] = {
      {"DLW 100", 100}, {"DLW 102", 102}, {"DLX102", 102}, {"DLW", 0}, {"", 0}, {"DLW 1a2", 0}};
  for (const auto& c : cases) {
    lists::DlwHeader h;
    h.versionText = c.text;
    EXPECT_EQ(h.Version(), c.version) << c.text;
  }
}

TEST(DlwRecords, PieceRecordFieldsSitAtTheirOffsets) {
  lists::DlwPiece p;
  p.id = "P1";
  p.series = "FRAMES";
  p.code = "W7058";
  p.colour = "RAL9010";
  p.length = 1234.5;
  p.angle1Left = 45;
  p.angle1Right = 90;
  p.quantity = 2;
  p.followCount = 1;
  p.angle2Left = 30;
  p.angle2Right = 60;
  p.info = "INFO";
  p.values[0] = 11;
  p.values[3] = 44;
  p.texts[0] = "T1";
  p.texts[3] = "T4";
  p.profileFile = "C:\\Dxf\\X.DXF";
  p.cutType = 3;
  p.orientation = 0xFF;
  p.pieceHeight = -1;
  p.pieceHeightReal = 12.5;
  const std::string b = lists::Encode(p);
  ASSERT_EQ(b.size(), 1226u);
  EXPECT_EQ(TextAt(b, 0, 81), "P1");
  EXPECT_EQ(TextAt(b, 81, 260), "FRAMES");
  EXPECT_EQ(TextAt(b, 341, 260), "W7058");
  EXPECT_EQ(TextAt(b, 601, 81), "RAL9010");
  EXPECT_EQ(At<double>(b, 682), 1234.5);
  EXPECT_EQ(At<double>(b, 690), 45.0);
  EXPECT_EQ(At<double>(b, 698), 90.0);
  EXPECT_EQ(At<int32_t>(b, 706), 2);
  EXPECT_EQ(At<int32_t>(b, 710), 1);
  EXPECT_EQ(At<double>(b, 714), 30.0);
  EXPECT_EQ(At<double>(b, 722), 60.0);
  EXPECT_EQ(TextAt(b, 730, 40), "INFO");
  // The numbers lie four bytes apart, so values[3] is at 790 + 3 * 4 = 802. The texts lie 20
  // apart, so texts[3] is at 822 + 3 * 20 = 882.
  EXPECT_EQ(At<int32_t>(b, 790), 11);
  EXPECT_EQ(At<int32_t>(b, 802), 44);
  EXPECT_EQ(TextAt(b, 822, 20), "T1");
  EXPECT_EQ(TextAt(b, 882, 20), "T4");
  EXPECT_EQ(TextAt(b, 902, 260), "C:\\Dxf\\X.DXF");
  EXPECT_EQ(At<uint8_t>(b, 1162), 3);
  // Read as unsigned, the byte must stay 255 and not turn into -1.
  EXPECT_EQ(At<uint8_t>(b, 1163), 0xFF);
  EXPECT_EQ(At<int32_t>(b, 1164), -1);
  EXPECT_EQ(At<double>(b, 1168), 12.5);
}

TEST(DlwRecords, MachiningAndVariableRecordsSitAtTheirOffsets) {
  lists::DlwMachining m;
  m.name = "jamb";
  m.variableMode = 2;
  m.variableCount = 4;
  m.head = 2;
  m.mirror = 3;
  const std::string b = lists::Encode(m);
  ASSERT_EQ(b.size(), 780u);
  EXPECT_EQ(TextAt(b, 0, 260), "jamb");
  EXPECT_EQ(At<int32_t>(b, 260), 2);
  EXPECT_EQ(At<int32_t>(b, 264), 4);
  // head and mirror take two bytes each, unlike the four-byte numbers before them.
  EXPECT_EQ(At<int16_t>(b, 268), 2);
  EXPECT_EQ(At<int16_t>(b, 270), 3);

  lists::DlwVariable v{"HINGE", "12.5", 0};
  const std::string vb = lists::Encode(v);
  ASSERT_EQ(vb.size(), 608u);
  EXPECT_EQ(TextAt(vb, 0, 81), "HINGE");
  EXPECT_EQ(TextAt(vb, 81, 11), "12.5");
}

TEST(DlwRecords, TextsLongerThanTheirFieldAreCutAtTheField) {
  lists::DlwVariable v{std::string(100, 'N'), "123456789012345", 7};
  const std::string b = lists::Encode(v);
  ASSERT_EQ(b.size(), 608u);
  EXPECT_EQ(b.substr(0, 81), std::string(81, 'N'));   // full field, no terminator
  EXPECT_EQ(b.substr(81, 11), "12345678901");         // cut, does not reach the type
  // The type starts at 81 + 11 = 92, so finding 7 there shows that neither long text ran over it.
  EXPECT_EQ(At<int32_t>(b, 92), 7);
}

TEST(DlwRecords, ShortRecordIsReportedAsFailure) {
  // 900 bytes are 54 short of a header, so Read must return false instead of accepting a partly
  // filled one.
  platform::BinaryReader in(std::string(900, '\0'));
  lists::DlwHeader h;
  EXPECT_FALSE(lists::Read(in, h));
}

TEST(ListNumbers, AreWrittenWithADotAndReadWithEither) {
  EXPECT_EQ(lists::FormatListNumber(12.5), "12.5");
  EXPECT_EQ(lists::FormatListNumber(-0.125), "-0.125");
  // Six significant digits are kept, as with printf's %g, so larger numbers lose their last
  // digits.
  EXPECT_EQ(lists::FormatListNumber(1234567.0), "1.23457e+06");
  double v = 0;
  ASSERT_TRUE(lists::ParseListNumber("12,5", v));
  EXPECT_EQ(v, 12.5);
  // A leading blank and a plus sign are both accepted.
  ASSERT_TRUE(lists::ParseListNumber(" +7", v));
  EXPECT_EQ(v, 7.0);
  EXPECT_FALSE(lists::ParseListNumber("abc", v));
}

// Builds one LDT entry with mirror 1 and head 2, the values the round trip below expects back.
lists::QBinListLDT Ldt(const std::string& name, std::vector<lists::ListVariable> vars = {}) {
  lists::QBinListLDT l;
  l.name = name;
  l.mirror = 1;
  l.head = 2;
  l.variables = std::move(vars);
  return l;
}

// Writes two equal pieces, checks the raw bytes, then reads them back through one reader. LDT
// records follow their piece and variables follow their LDT record, so the count stored in each
// record tells the reader how many come next.
TEST(BinList, ListOfPiecesRoundTripsWithVariables) {
  lists::BinList list = lists::BinList::Make(false);
  lists::QBinEdtBar e;
  e.name = "SASH-1";
  e.series = "TUBES";
  e.code = "RT6040";
  e.length = 800;
  e.quantity = 2;
  e.ang1Sx = 45;
  e.ang1Dx = 90;
  e.ldts = {Ldt("sash", {{"HINGE", 120.5, ""}, {"[T$]", 0, "D8#2"}}), Ldt("extra")};
  list.entries = {e, e};
  const std::string bytes = list.Bytes();
  // One piece takes 1226 + 780 + 2 * 608 + 780 = 4002 bytes: its own record, the first LDT with
  // two variables and the second with none. With the header the list is 954 + 2 * 4002 = 8958
  // bytes.
  ASSERT_EQ(bytes.size(), 954 + 2 * (1226 + 780 + 2 * 608 + 780));
  // A list of pieces counts its entries at 438 and leaves the bar count at 434 at zero.
  EXPECT_EQ(At<int32_t>(bytes, 438), 2);
  EXPECT_EQ(At<int32_t>(bytes, 434), 0);
  EXPECT_EQ(At<int32_t>(bytes, 954 + 710), 2);              // two LDT records follow
  EXPECT_EQ(At<int32_t>(bytes, 954 + 1226 + 264), 2);       // two variables follow
  EXPECT_EQ(TextAt(bytes, 954 + 1226 + 780 + 81, 11), "120.5");

  platform::BinaryReader in(bytes);
  lists::DlwHeader h;
  // The header has to be read first: it moves the reader to the first entry and supplies the
  // version that the entries' Read takes.
  ASSERT_TRUE(lists::Read(in, h));
  EXPECT_EQ(h.Version(), 102);
  lists::QBinEdtBar back;
  ASSERT_TRUE(back.Read(false, in, h.Version()));
  EXPECT_EQ(back.name, "SASH-1");
  // The angles were set in degrees and are read into these fields as hundredths, so 45 becomes
  // 4500.
  EXPECT_EQ(back.leftAngle, 4500);
  EXPECT_EQ(back.rightAngle, 9000);
  ASSERT_EQ(back.ldts.size(), 2u);
  EXPECT_EQ(back.ldts[0].mirror, 1);
  EXPECT_EQ(back.ldts[0].head, 2);
  ASSERT_EQ(back.ldts[0].variables.size(), 2u);
  EXPECT_EQ(back.ldts[0].variables[0].value, 120.5);
  EXPECT_EQ(back.ldts[0].variables[1].text, "D8#2");
  // The second entry goes into the same object. No bytes left over means that both entries were
  // consumed at their full size.
  ASSERT_TRUE(back.Read(false, in, h.Version()));
  EXPECT_EQ(in.Remaining(), 0u);
}

// In a list of bars each bar record is followed by its pieces, and each piece by its LDT records.
// The count at offset 710 therefore means pieces in a bar record and LDT records in a piece
// record.
TEST(BinList, ListOfBarsCarriesPiecesWithTheirAngleValues) {
  lists::BinList list = lists::BinList::Make(true);
  lists::QBinEdtBar bar;
  bar.name = "BAR1";
  bar.length = 6000;
  lists::QBinListPieces piece;
  piece.name = "P1";
  piece.length = 1500;
  piece.ang1Dx = 45000;
  piece.ang1Sx = 90000;
  piece.rightCorrection = 450;
  piece.texts[3] = "FOURTH";
  piece.ldts = {Ldt("jamb")};
  bar.pieces = {piece, piece};
  list.entries = {bar};
  const std::string bytes = list.Bytes();
  EXPECT_EQ(At<int32_t>(bytes, 434), 1);
  EXPECT_EQ(At<int32_t>(bytes, 954 + 710), 2);          // two pieces
  EXPECT_EQ(At<int32_t>(bytes, 954 + 1226 + 710), 1);   // one LDT record of the first piece

  platform::BinaryReader in(bytes);
  lists::DlwHeader h;
  ASSERT_TRUE(lists::Read(in, h));
  lists::QBinEdtBar back;
  ASSERT_TRUE(back.Read(true, in, h.Version()));
  ASSERT_EQ(back.pieces.size(), 2u);
  // The second piece is checked because it only comes out right if all records of the first were
  // consumed.
  EXPECT_EQ(back.pieces[1].ang1Dx, 45000);
  EXPECT_EQ(back.pieces[1].ang1Sx, 90000);
  EXPECT_EQ(back.pieces[1].rightCorrection, 450);
  EXPECT_EQ(back.pieces[1].texts[3], "FOURTH");
  ASSERT_EQ(back.pieces[1].ldts.size(), 1u);
  EXPECT_EQ(back.pieces[1].ldts[0].name, "jamb");
}

TEST(BinList, TruncatedOrInconsistentEntriesFailToRead) {
  lists::BinList list = lists::BinList::Make(false);
  lists::QBinEdtBar e;
  e.ldts = {Ldt("a", {{"X", 1, ""}})};
  list.entries = {e};
  const std::string bytes = list.Bytes();
  // The cuts fall inside the piece record, inside the LDT record and one byte before the end of
  // the variable, so each level meets a short record once.
  for (size_t cut : {size_t{954 + 100}, size_t{954 + 1226 + 10}, bytes.size() - 1}) {
    platform::BinaryReader in(bytes.substr(0, cut));
    lists::DlwHeader h;
    lists::Read(in, h);
    lists::QBinEdtBar back;
    EXPECT_FALSE(back.Read(false, in, 102)) << cut;
  }
  std::string negative = bytes;
  const int32_t minus = -1;
  // Puts -1 over the piece's count of following records. A negative count must fail the read, not
  // pass as an empty list.
  std::memcpy(negative.data() + 954 + 710, &minus, 4);
  // Skips the header, so the reader starts at the piece record.
  platform::BinaryReader in(negative.substr(954));
  lists::QBinEdtBar back;
  EXPECT_FALSE(back.Read(false, in, 102));
}

TEST(BinList, OlderListsClearTheNewerFields) {
  lists::DlwPiece p;
  p.values[0] = 5;
  p.texts[1] = "NEW";
  platform::BinaryReader in(lists::Encode(p));
  lists::QBinEdtBar back;
  // Read as version 100, the entry drops values and texts even though the record holds them. With
  // version 102 they are kept, as FOURTH in the bar test shows.
  ASSERT_TRUE(back.Read(false, in, 100));
  EXPECT_EQ(back.values[0], 0);
  EXPECT_EQ(back.texts[1], "");
}

}  // namespace
