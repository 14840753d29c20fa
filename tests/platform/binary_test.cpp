#include "platform/binary.h"

#include <gtest/gtest.h>

#include "test_support.h"

using namespace platform;
using platform_test::TempDir;

TEST(Binary, WriterLaysOutLittleEndianFields) {
  BinaryWriter w;
  w.U8(0x01);
  w.I16(-2);
  w.U32(0x11223344);
  w.F32(1.0f);
  w.F64(-2.5);
  w.FixedText("AB", 4);
  w.FixedText("TOOLONG", 3);
  const std::string expected(
      "\x01"
      "\xFE\xFF"
      "\x44\x33\x22\x11"
      "\x00\x00\x80\x3F"
      "\x00\x00\x00\x00\x00\x00\x04\xC0"
      "AB\0\0"
      "TOO",
      1 + 2 + 4 + 4 + 8 + 4 + 3);
  EXPECT_EQ(w.Data(), expected);
}

TEST(Binary, ReaderReadsBackWhatWasWritten) {
  BinaryWriter w;
  w.I32(-123456);
  w.U16(65535);
  w.I64(-5);
  w.F64(3.25);
  w.FixedText("name", 8);
  BinaryReader r(w.Data());
  EXPECT_EQ(r.I32(), -123456);
  EXPECT_EQ(r.U16(), 65535);
  EXPECT_EQ(r.I64(), -5);
  EXPECT_EQ(r.F64(), 3.25);
  EXPECT_EQ(r.FixedText(8), "name");
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.Remaining(), 0u);
}

TEST(Binary, ShortReadIsStickyAndGivesZeros) {
  BinaryReader r(std::string("\x01\x02\x03", 3));
  EXPECT_EQ(r.U16(), 0x0201);
  EXPECT_EQ(r.U32(), 0u);  // only one byte left
  EXPECT_TRUE(r.ShortRead());
  EXPECT_EQ(r.U8(), 0);    // stays failed
  EXPECT_FALSE(r.Ok());
  BinaryReader s(std::string(4, 'x'));
  EXPECT_FALSE(s.Skip(5));
  EXPECT_TRUE(s.ShortRead());
  BinaryReader t(std::string(4, 'x'));
  EXPECT_TRUE(t.Bytes(10).empty());
  EXPECT_TRUE(t.ShortRead());
  BinaryReader u(std::string(4, 'x'));
  EXPECT_FALSE(u.Seek(100));
}

TEST(Binary, FilesRoundTripAndPatchInPlace) {
  TempDir dir;
  const auto file = dir / "r.bin";
  {
    auto w = BinaryWriter::CreateFile(file);
    ASSERT_TRUE(w);
    w->U32(0);           // a count patched later
    for (int i = 0; i < 3; ++i) w->I16(static_cast<int16_t>(i * 100));
    w->Seek(0);
    w->U32(3);
    w->Seek(10);         // past the end: zero padding
    w->U8(0xAA);
    EXPECT_TRUE(w->Close());
  }
  auto r = BinaryReader::OpenFile(file);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Size(), 11u);
  EXPECT_EQ(r->U32(), 3u);
  EXPECT_EQ(r->I16(), 0);
  EXPECT_EQ(r->I16(), 100);
  EXPECT_EQ(r->I16(), 200);
  EXPECT_EQ(r->Tell(), 10u);
  EXPECT_EQ(r->U8(), 0xAA);
  EXPECT_TRUE(r->Ok());
  EXPECT_EQ(r->U8(), 0);
  EXPECT_TRUE(r->ShortRead());
}

TEST(Binary, TruncatedFileGivesShortRead) {
  TempDir dir;
  platform_test::WriteFile(dir / "t.bin", std::string("\x05\x00", 2));
  auto r = BinaryReader::OpenFile(dir / "t.bin");
  ASSERT_TRUE(r);
  r->I32();
  EXPECT_TRUE(r->ShortRead());
  std::string error;
  EXPECT_FALSE(BinaryReader::OpenFile(dir / "absent.bin", &error));
  EXPECT_FALSE(error.empty());
}
