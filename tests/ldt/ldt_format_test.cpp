/*
 * Checks the byte layout of LDT files without building a piece. LdtFile values go through
 * WriteLdtBytes, single fields are checked at fixed offsets, and ReadLdtBytes must give the same
 * values back. Damaged input is made by patching or cutting good bytes, and records of old
 * versions are laid out by hand behind an encoded header. SmallPiece is the common base: its 908
 * bytes are the offset at which machinings or tagged blocks begin.
 */
#include "ldt/ldt_format.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/record_bytes.h"

using namespace ldt;

namespace {

using test_support::At;

// 3 Floats, 2 points, 1 reference line, no machinings.
LdtFile SmallPiece() {
  LdtFile f;
  f.header.version = 105;
  f.header.description = "Jamb";
  f.header.series = "S70";
  f.header.code = "F001";
  f.header.barLength = 1200.5;
  f.header.angles = {4500, 9000, 9000, 9000};
  f.units.push_back(EncodeFloat(1, 0x01, 10.0));
  f.units.push_back(EncodeFloat(2, 0x02, 20.0));
  f.units.push_back(EncodeFloat(3, 0x04, 30.0));
  f.units.push_back(EncodePoint3d(4, 0x10, {0, 5, 6}));
  f.units.push_back(EncodePoint3d(5, 0, {1, 2, 3}));
  RLineBody line;
  line.rep.mode = 3;
  // The leading 4 is the id of the first point above, so the line refers to a unit that precedes
  // it. Then come offset 1.5, numerator 2, denominator -1, the direction and the flag byte.
  line.rep.v[0] = PackedVector{4, 1.5, 2, -1, 1, 0, 0, 0x10};
  line.angle = 1.25;
  line.lineByte = 7;
  line.kind = 2;
  line.name = "Guide";
  f.units.push_back(EncodeRLine(6, 0, line));
  return f;
}

LdtCut SampleCut() {
  LdtCut c;
  c.id = 10;
  c.kind = 1;
  // The side is stored one higher, so 2 means side 1.
  c.sidePlus1 = 2;
  c.lavName = "F01";
  c.label = "Hole";
  c.x.v[0] = PackedVector{0, 100, 0, 0, 1, 0, 0, 1};
  // With this flag the pair in values takes the place of the third vector: 3 lands in its offset
  // and 50 in its numerator. MachiningRecordFields finds them at 110 and 118 of the repetition.
  c.x.v[1].flag = 0x02;  // two-values form of the repetition
  c.x.twoValues = true;
  c.x.values = {3, 50};
  c.lavCount = 2;
  c.lavValues[0] = 8;
  c.lavValues[1] = 12.5;
  c.lavTypes[0] = 1;
  c.feed = EncodeFeedMmPerMin(1500);
  c.cooling = -1;
  c.lavFile = "F01.LAV";
  c.note = "note";
  c.depthFlag = 1;
  // Filling the first and the last of the ten passes checks the distance between them as well as
  // the start.
  c.passes[0].depth = 5;
  c.passes[9].pause = 3;
  c.hasTools = true;
  // Negative means three tools with the flag set. Only the first entry is filled; the others keep
  // their defaults through the round trip.
  c.toolCountWord = -3;
  c.tools[0] = ToolEntry{"D8", 8, 40, 1};
  c.kind = 28;
  c.probe = {7, 8, 9};
  c.featureTag = "IDS_TAPPING";
  c.guid[0] = 0xAB;
  return c;
}

}  // namespace

TEST(LdtFormat, SmallPieceIs908BytesAtTheRightOffsets) {
  const std::string bytes = WriteLdtBytes(SmallPiece());
  ASSERT_EQ(bytes.size(), 908u);  // 512 + 3*18 + 2*34 + 274
  EXPECT_EQ(bytes.substr(0, 4), std::string("LDT\x1A", 4));
  EXPECT_EQ(bytes[4], 1);
  EXPECT_EQ(bytes[5], 105);
  EXPECT_EQ(At<int32_t>(bytes, 6), 0);          // no tagged block
  // The explicit length makes the terminating zero part of the comparison.
  EXPECT_EQ(bytes.substr(10, 5), std::string("Jamb\0", 5));
  EXPECT_EQ(At<uint16_t>(bytes, 90), 6);
  EXPECT_EQ(At<uint16_t>(bytes, 94), 0);
  EXPECT_EQ(At<uint16_t>(bytes, 96), 0);        // no machinings: no record size
  EXPECT_EQ(At<double>(bytes, 332), 1200.5);
  EXPECT_EQ(At<int16_t>(bytes, 414), 4500);
  // first unit: id 1, type 257, flags 1, body 8, the value
  EXPECT_EQ(At<int32_t>(bytes, 512), 1);
  EXPECT_EQ(At<uint16_t>(bytes, 516), 257);
  EXPECT_EQ(At<uint16_t>(bytes, 518), 1);
  EXPECT_EQ(At<uint16_t>(bytes, 520), 8);
  EXPECT_EQ(At<double>(bytes, 522), 10.0);
  // the line: head at 512 + 54 + 68 = 634, its repetition right after the head
  EXPECT_EQ(At<uint16_t>(bytes, 638), 266);
  // The body length at head + 8. The body itself starts at 634 + 10 = 644.
  EXPECT_EQ(At<uint16_t>(bytes, 642), 264);
  EXPECT_EQ(At<uint16_t>(bytes, 644), 3);            // mode
  EXPECT_EQ(At<int32_t>(bytes, 646), 4);             // first vector's reference
  EXPECT_EQ(At<double>(bytes, 646 + 20), -1.0);      // parametric: denominator -1
  // The four flag bytes stand together behind the vectors: 2 bytes of mode and 4 * 52 bytes of
  // vectors put the first at 210.
  EXPECT_EQ(static_cast<uint8_t>(bytes[644 + 210]), 0x10);
  EXPECT_EQ(At<double>(bytes, 644 + 214), 1.25);
  EXPECT_EQ(bytes.substr(644 + 224, 6), std::string("Guide\0", 6));
}

TEST(LdtFormat, SpecificCodesFollowTheLastRecord) {
  LdtFile f = SmallPiece();
  f.blocks.push_back({"CODS", EncodeSpecificCodes({{"ABC", "12345"}, {"XY", "Z9"}}, 105)});
  const std::string bytes = WriteLdtBytes(f);
  // The header's offset is set only when a block exists; here it equals the size of the file
  // without blocks.
  EXPECT_EQ(At<int32_t>(bytes, 6), 908);
  EXPECT_EQ(bytes.substr(908, 4), "CODS");
  // A block head is 12 bytes: the tag, the offset of the next block (0 for the last) and the body
  // size.
  EXPECT_EQ(At<int32_t>(bytes, 912), 0);
  // Two codes at 40 bytes each. The texts follow one another directly, and the zeros that fill up
  // the size come after the last one.
  EXPECT_EQ(At<int32_t>(bytes, 916), 80);
  EXPECT_EQ(bytes.substr(920, 17), std::string("ABC 12345\nXY Z9\n\0", 17));
  EXPECT_EQ(bytes.size(), 908u + 12 + 80);

  auto back = ReadLdtBytes(bytes);
  ASSERT_EQ(back.status, ReadStatus::Ok) << back.error;
  ASSERT_EQ(back.file.blocks.size(), 1u);
  EXPECT_EQ(DecodeSpecificCodes(back.file.blocks[0].body),
            (std::vector<std::pair<std::string, std::string>>{{"ABC", "12345"}, {"XY", "Z9"}}));
  // version 104 cuts each text to 8 characters in 20-byte entries
  EXPECT_EQ(EncodeSpecificCodes({{"SERIES123", "CODE45678"}}, 104),
            std::string("SERIES12 CODE4567\n\0\0", 20));
}

TEST(LdtFormat, MachiningRecordFields) {
  LdtFile f = SmallPiece();
  f.cuts.push_back(SampleCut());
  f.blocks.push_back({"CODS", EncodeSpecificCodes({{"A", "B"}}, 105)});
  const std::string bytes = WriteLdtBytes(f);
  ASSERT_EQ(bytes.size(), 908u + 3858 + 12 + 40);
  EXPECT_EQ(At<uint16_t>(bytes, 94), 1);
  EXPECT_EQ(At<uint16_t>(bytes, 96), 3858);
  // Machinings stand between the units and the blocks, so each record moves the first block by
  // 3858 bytes.
  EXPECT_EQ(At<int32_t>(bytes, 6), 908 + 3858);
  const size_t r = 908;
  EXPECT_EQ(static_cast<uint8_t>(bytes[r + 6]), 2);                      // front side + 1
  // Bit 30 (1073741824) marks a feed in mm/min, and the value is added to it.
  EXPECT_EQ(At<double>(bytes, r + 1082), 1073741824.0 + 1500);          // feed in mm/min
  EXPECT_EQ(At<uint16_t>(bytes, r + 1158), 0xFFFF);                      // no cooling
  EXPECT_EQ(At<double>(bytes, r + 108 + 110), 3.0);                      // two-values form
  EXPECT_EQ(At<double>(bytes, r + 108 + 118), 50.0);
  // The third vector starts at 2 + 2 * 52 = 106. Its reference and its flag stay 0 while its
  // numbers hold the pair.
  EXPECT_EQ(At<int32_t>(bytes, r + 108 + 106), 0);
  EXPECT_EQ(static_cast<uint8_t>(bytes[r + 108 + 212]), 0);
  EXPECT_EQ(At<double>(bytes, r + 1434), 5.0);                           // first depth pass
  // Passes are 46 bytes apart, so the tenth starts at 1434 + 414 = 1848 and its pause is at 1876.
  EXPECT_EQ(At<int16_t>(bytes, r + 1434 + 9 * 46 + 28), 3);
  EXPECT_EQ(At<int32_t>(bytes, r + 1926), 7);                            // probe ids
  EXPECT_EQ(At<int16_t>(bytes, r + 2048), -3);                           // tool count, flag set
  EXPECT_EQ(bytes.substr(r + 2050, 3), std::string("D8\0", 3));
  EXPECT_EQ(At<double>(bytes, r + 2050 + 80), 8.0);
  EXPECT_EQ(static_cast<uint8_t>(bytes[r + 2834]), 0xAB);                // GUID
  // The 16 bytes of the GUID come first in the extension block, which starts at 2834; the tag
  // follows at 2850.
  EXPECT_EQ(bytes.substr(r + 2834 + 16, 11), "IDS_TAPPING");

  auto back = ReadLdtBytes(bytes);
  ASSERT_EQ(back.status, ReadStatus::Ok) << back.error;
  ASSERT_EQ(back.file.cuts.size(), 1u);
  // Whole-record equality also covers the fields that have no offset check above.
  EXPECT_EQ(back.file.cuts[0], SampleCut());
  EXPECT_EQ(back.file.units, f.units);
  EXPECT_EQ(WriteLdtBytes(back.file), bytes);  // write, read, write: the same bytes
}

TEST(LdtFormat, ToolCountEncodings) {
  struct Case { int16_t word; int count; bool flag; };
  // The sign carries the flag and the size is the count, limited to 8: 12 gives 8. Zero counts as
  // flagged.
  const Case cases[] = {{-3, 3, true}, {12, 8, false}, {0, 0, true}, {2, 2, false}};
  for (const auto& c : cases) {
    LdtCut cut;
    cut.toolCountWord = c.word;
    EXPECT_EQ(cut.ToolCount(), c.count) << c.word;
    EXPECT_EQ(cut.ToolFlag(), c.flag) << c.word;
  }
  // The feed forms share one number: per revolution is stored times ten, a percentage as a
  // negative value.
  EXPECT_EQ(EncodeFeedPerRevolution(12), 120);
  EXPECT_EQ(EncodeFeedPercent(50), -50);
}

TEST(LdtFormat, VersionsBefore104HaveNoExtensionBlock) {
  LdtFile f = SmallPiece();
  f.header.version = 103;
  f.cuts.push_back(SampleCut());
  const std::string bytes = WriteLdtBytes(f);
  // The record ends at 2834, where the GUID and the feature tag would begin, so neither is written
  // and the tag reads back empty.
  EXPECT_EQ(At<uint16_t>(bytes, 96), 2834);
  EXPECT_EQ(bytes.size(), 908u + 2834);
  auto back = ReadLdtBytes(bytes);
  ASSERT_EQ(back.status, ReadStatus::Ok);
  EXPECT_TRUE(back.file.cuts[0].featureTag.empty());
}

TEST(LdtFormat, RefusesWhatIsNotAnLdtAndReportsTruncation) {
  const std::string good = WriteLdtBytes(SmallPiece());
  struct Case { std::string bytes; ReadStatus status; };
  std::string badSig = good;
  badSig[3] = 'X';
  std::string v19 = good, v106 = good, bigCount = good;
  // 19 is refused as too old and 106 as too new.
  v19[5] = 19;
  v106[5] = 106;
  // The low byte of the unit count. The reader looks for a seventh head at the end of the data,
  // which is a short read and not a foreign file.
  bigCount[90] = 7;  // seven units announced, six present
  std::string badRecordSize = good;
  // The piece has no machinings, so its record size is 0. Announcing one makes the header
  // contradict itself, and that is reported as NotLdt.
  badRecordSize[94] = 1;  // one machining of record size 0
  const Case cases[] = {
      {"", ReadStatus::ShortRead},
      {"LDT", ReadStatus::ShortRead},
      {badSig, ReadStatus::NotLdt},
      {v19, ReadStatus::NotLdt},
      {v106, ReadStatus::NotLdt},
      {good.substr(0, 511), ReadStatus::ShortRead},
      {good.substr(0, 700), ReadStatus::ShortRead},
      {bigCount, ReadStatus::ShortRead},
      {badRecordSize, ReadStatus::NotLdt},
  };
  // The cut at 511 is one byte short of a header; the cut at 700 falls inside the line, which runs
  // from 634 to 908.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ReadLdtBytes(cases[i].bytes).status, cases[i].status) << "case " << i;
}

TEST(LdtFormat, CountWordIgnoresItsTopBits) {
  LdtFile f = SmallPiece();
  f.cuts.push_back(SampleCut());
  std::string bytes = WriteLdtBytes(f);
  // The high byte of the machining count: 1 becomes 0xC001 and must still be read as one record.
  bytes[95] = static_cast<char>(bytes[95] | 0xC0);
  auto r = ReadLdtBytes(bytes);
  ASSERT_EQ(r.status, ReadStatus::Ok);
  EXPECT_EQ(r.file.cuts.size(), 1u);
}

// The blocks are read where they stand, right after the last record: the header's offset and
// the next offsets only say whether (another) one follows. A block cut short loses the blocks
// from it on, never the records.
TEST(LdtFormat, TaggedBlocksAreReadWhereTheyStand) {
  LdtFile f = SmallPiece();
  f.cuts.push_back(SampleCut());
  f.blocks.push_back({"CODS", EncodeSpecificCodes({{"A", "B"}}, 105)});
  f.blocks.push_back({"XTRA", "12345"});
  const std::string good = WriteLdtBytes(f);
  // The first block starts at 908 + 3858 = 4766. With its head of 12 and body of 40, the second
  // starts at 4818.
  const int32_t at = At<int32_t>(good, 6);
  // Each call patches a fresh copy, so no case sees the damage of another.
  auto with = [&](size_t offset, int32_t value) {
    std::string b = good;
    std::memcpy(b.data() + offset, &value, 4);
    return b;
  };
  struct Case {
    const char* what;
    std::string bytes;
    size_t blocks;
    // Set also when both blocks are read but the second announces a follower that is not there.
    bool lost;
  } cases[] = {
      {"whole", good, 2, false},
      {"header offset wrong", with(6, 12345), 2, false},
      {"header offset past the end", with(6, 0x7FFFFFF0), 2, false},
      {"first block names itself as the next", with(at + 4, at), 2, false},
      {"second block claims a follower", with(at + 12 + 40 + 4, at), 2, true},
      {"second block cut in its body", good.substr(0, good.size() - 2), 1, true},
      {"second block cut in its head", good.substr(0, at + 12 + 40 + 6), 1, true},
      {"first block larger than the file", with(at + 8, 1 << 30), 0, true},
      {"first block of negative size", with(at + 8, -1), 0, true},
      {"no block at all after the records", good.substr(0, at), 0, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const LdtReadResult r = ReadLdtBytes(k.bytes);
    ASSERT_EQ(r.status, ReadStatus::Ok) << r.error;
    EXPECT_EQ(r.file.cuts.size(), 1u);
    // This must stop the case on a mismatch, because blocks[0] is read next.
    ASSERT_EQ(r.file.blocks.size(), k.blocks);
    if (k.blocks) {
      EXPECT_EQ(r.file.blocks[0], f.blocks[0]);
    }
    EXPECT_EQ(!r.blocksLost.empty(), k.lost) << r.blocksLost;
  }
}

// The old anchor code moves from bits 4-5 to the current anchor bits; bits 0-2 and 6-7 stay and
// bit 3, which the old flag byte does not give, is never taken over.
TEST(LdtFormat, OldFlagByteConversion) {
  const std::pair<uint8_t, uint16_t> cases[] = {
      {0x00, 0x00}, {0x07, 0x07}, {0x08, 0x00}, {0xC0, 0xC0}, {0xFF, 0xC7 | 0x10},
      {0x10, 0x08}, {0x20, 0x20}, {0x30, 0x10}, {0x18, 0x08}, {0x4D, 0x45},
  };
  // For 0x4D, bits 0-2 give 5, bit 3 is dropped and bit 6 stays: 0x45. Anchor codes 1, 2 and 3
  // become 0x08, 0x20 and 0x10.
  for (const auto& [old, now] : cases) EXPECT_EQ(ConvertOldFlagByte(old), now) << int(old);
}

TEST(LdtFormat, OldRecordOfVersion39) {
  // hand-built: header of version 39, no units, one 1024-byte record with its own tool entry
  LdtHeader h;
  h.version = 39;
  h.cutCountWord = 1;
  // The bare record size, without the 786-byte tool block; the reader then takes the single tool
  // named in the record.
  h.cutRecordSize = 1024;
  std::string record(1024, '\0');
  auto put = [&](size_t off, const void* v, size_t n) { std::memcpy(record.data() + off, v, n); };
  const int32_t id = 42;
  put(0, &id, 4);
  record[6] = 1;
  std::memcpy(record.data() + 60, "Old", 3);
  const uint16_t mode = 2;
  put(108, &mode, 2);
  const double offset = 250;
  // In this old layout the first vector starts 10 bytes into the repetition, not 2, and its offset
  // follows the 4-byte reference.
  put(108 + 10 + 4, &offset, 8);
  record[108 + 154] = 0x10;  // old anchor code 1
  std::memcpy(record.data() + 594, "T10", 3);
  const int16_t count = 2;
  put(704, &count, 2);
  const double values[2] = {4, 9};
  put(706, values, 16);
  std::memcpy(record.data() + 926, "OLD.LAV", 7);
  const int16_t cooling = 5;
  put(990, &cooling, 2);
  // There are no units, so the record follows the header at once.
  const std::string bytes = EncodeHeader(h) + record;

  auto r = ReadLdtBytes(bytes);
  ASSERT_EQ(r.status, ReadStatus::Ok) << r.error;
  ASSERT_EQ(r.file.oldCuts.size(), 1u);
  const OldCut& c = r.file.oldCuts[0];
  EXPECT_EQ(c.id, 42);
  EXPECT_EQ(c.label, "Old");
  EXPECT_EQ(c.x.mode, 2);
  EXPECT_EQ(c.x.v[0].offset, 250);
  // The reader hands the flag byte over in its old form, 0x10; converting it is a separate step
  // and gives 8.
  EXPECT_EQ(ConvertOldFlagByte(c.x.v[0].flag), 1u << 3);
  EXPECT_TRUE(c.hasOwnTool);
  EXPECT_EQ(c.tool.name, "T10");
  EXPECT_EQ(c.lavValues, (std::vector<double>{4, 9}));
  EXPECT_EQ(c.lavFile, "OLD.LAV");
  EXPECT_EQ(c.cooling, 5);
  EXPECT_FALSE(c.hasTools);
}

TEST(LdtFormat, OldVersionsLeaveOutLaterFields) {
  // version 24: no speeds (910..929), LAV name of 13 characters at 7, no working-side byte
  LdtHeader h;
  h.version = 24;
  h.cutCountWord = 1;
  // The extra 786 bytes are the tool block behind the record, so hasTools is set and hasOwnTool is
  // not.
  h.cutRecordSize = 1024 + 786;
  std::string record(1024 + 786, '\0');
  // The name fills all 13 characters and leaves no room for a terminator, so the reader must stop
  // by length.
  std::memcpy(record.data() + 7, "SHORTNAME.LAV", 13);
  // A value the reader must ignore: this version has no speed there, and the field has to stay 0.
  const int32_t speed = 9999;
  std::memcpy(record.data() + 910, &speed, 4);
  const int16_t tools = -1;
  std::memcpy(record.data() + 1024, &tools, 2);
  auto r = ReadLdtBytes(EncodeHeader(h) + record);
  ASSERT_EQ(r.status, ReadStatus::Ok);
  const OldCut& c = r.file.oldCuts[0];
  EXPECT_EQ(c.lavFile, "SHORTNAME.LAV");
  EXPECT_EQ(c.speed, 0);
  // Fields the version lacks get defaults: side 0, stored as 1, and -1 for no cooling.
  EXPECT_EQ(c.sidePlus1, 1);
  EXPECT_EQ(c.cooling, -1);
  EXPECT_TRUE(c.hasTools);
  EXPECT_EQ(c.toolCountWord, -1);
  EXPECT_FALSE(c.hasOwnTool);
}

TEST(LdtFormat, UnitBodies) {
  // The long form holds two doubles and then the flags, the first of them at offset 16.
  LdtUnit p2{1, kTypePoint2d, 0, std::string(20, '\0')};
  const double a = 3, b = 4;
  std::memcpy(p2.body.data(), &a, 8);
  std::memcpy(p2.body.data() + 8, &b, 8);
  p2.body[16] = 0x30;
  auto d = DecodePoint2d(p2);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->first, 3);
  EXPECT_EQ(d->second, 4);
  EXPECT_EQ(d->firstFlags, 0x30);
  // Twelve bytes have room for one double only, so the point decodes without a second value.
  LdtUnit p12{1, kTypePoint2d, 0, std::string(12, '\0')};
  auto e = DecodePoint2d(p12);
  ASSERT_TRUE(e);
  EXPECT_FALSE(e->hasSecond);
  // A body too short for its type gives no value instead of a partly filled one.
  EXPECT_FALSE(DecodePoint2d(LdtUnit{1, kTypePoint2d, 0, "short"}));
  EXPECT_FALSE(DecodeFloat(LdtUnit{1, kTypeFloat, 0, "1234"}));
  auto abs = EncodeRLineAbs(3, 0, {{1, 2, 3, 4}, 9});
  EXPECT_EQ(abs.body.size(), 42u);
  EXPECT_EQ(DecodeRLineAbs(abs)->lineByte, 9);
}
