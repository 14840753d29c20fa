#include "platform/background_writer.h"
#include "platform/binary.h"
#include "platform/fixed_record.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "tests/support/file_size_limit.h"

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

// A fixed text field ends at its first zero or fills its width; read from memory or a file alike.
TEST(Binary, FixedTextsEndAtTheirZeroFromMemoryAndFile) {
  const std::string bytes("AB\0CD" "WXYZ" "\0\0\0" "QR", 14);
  struct Case {
    size_t width;
    std::string text;
    bool ok;
  } cases[] = {{5, "AB", true}, {4, "WXYZ", true}, {3, "", true}, {3, "", false}};
  TempDir dir;
  const auto file = dir / "t.bin";
  {
    auto w = BinaryWriter::CreateFile(file);
    ASSERT_TRUE(w);
    w->Bytes(bytes);
    ASSERT_TRUE(w->Close());
  }
  BinaryReader memory(bytes);
  auto onDisk = BinaryReader::OpenFile(file);
  ASSERT_TRUE(onDisk);
  for (BinaryReader* r : {&memory, onDisk.get()}) {
    for (const Case& c : cases) {
      EXPECT_EQ(r->FixedText(c.width), c.text) << c.width;
      EXPECT_EQ(r->Ok(), c.ok) << c.width;  // the last reads past the end
    }
    EXPECT_EQ(r->Remaining(), 0u);
  }
}

// Bytes written behind the caller land in the order given, a seek after draining patches the
// start, and a write that fails shows in Ok and in the close.
TEST(Binary, BackgroundWriterKeepsTheOrderAndTellsAFailure) {
  TempDir dir;
  const auto file = dir / "b.bin";
  std::string expected;
  {
    BackgroundWriter w(BinaryWriter::CreateFile(file), 7);
    for (int i = 0; i < 500; ++i) {
      const std::string piece = std::to_string(i) + ",";
      w.Bytes(piece);
      expected += piece;
    }
    BinaryWriter& out = w.Drained();
    ASSERT_TRUE(w.Ok());
    ASSERT_TRUE(out.Seek(0));
    w.Bytes("X");
    expected[0] = 'X';
    EXPECT_TRUE(w.Drained().Close());
  }
  std::string written;
  ASSERT_TRUE(ReadFileBytes(file, written));
  EXPECT_EQ(written, expected);

  const int result = test_support::WithFileSizeLimit(100, [&] {
    // Chunks past the file buffer: the thread's write meets the full disk itself.
    BackgroundWriter w(BinaryWriter::CreateFile(dir / "full.bin"), 1 << 17);
    for (int i = 0; i < 1000 && w.Ok(); ++i) w.Bytes(std::string(1000, 'a'));
    w.Drained();
    const bool closed = w.Drained().Close();
    return (w.Ok() ? 1 : 0) + (closed ? 2 : 0);
  });
  EXPECT_EQ(result, 0);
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

// Writes that fail at any byte (a file-size limit) fail the writer, even when the failing bytes
// only leave the buffer at a patch of an earlier field.
TEST(Binary, WriteFailingAtAnyByteFailsTheWriter) {
  TempDir dir;
  const auto file = dir / "w.bin";
  for (const size_t size : {size_t{700}, size_t{70000}}) {
    auto write = [&] {
      auto w = BinaryWriter::CreateFile(file);
      if (!w) return 2;
      w->U32(0);
      w->Zeros(size - 4);
      const bool patched = w->Seek(0);
      w->U32(static_cast<uint32_t>(size));
      const bool closed = w->Close();
      return patched && closed ? 1 : 0;
    };
    ASSERT_EQ(test_support::WithFileSizeLimit(size, write), 1);
    std::vector<size_t> limits;
    for (size_t n = 0; n < size; n += size > 1000 ? 997 : 1) limits.push_back(n);
    for (size_t n : {size_t{65535}, size_t{65536}, size_t{65537}, size - 1})
      if (n < size) limits.push_back(n);
    for (size_t n : limits) ASSERT_EQ(test_support::WithFileSizeLimit(n, write), 0) << size << " limited to " << n;
  }
}

TEST(Binary, FailedWriteMakesSeekFail) {
  TempDir dir;
  const auto file = dir / "s.bin";
  const int result = test_support::WithFileSizeLimit(16, [&] {
    auto w = BinaryWriter::CreateFile(file);
    w->Zeros(32);
    return w->Seek(0) ? 1 : w->Ok() ? 2 : 0;
  });
  EXPECT_EQ(result, 0);
}

TEST(FixedRecord, FieldsLandAtTheirOffsetsAndNothingPassesTheEnd) {
  platform::FixedRecordOut r(12);
  r.I16(0, -2).Text(2, 4, "ABCDEF").I32(6, 0x01020304).Text(10, 5, "XYZ");
  r.Text(2, 4, "Q");  // a text written again leaves zeros after it
  const std::string b = r.Bytes();
  ASSERT_EQ(b.size(), 12u);
  EXPECT_EQ(b, std::string("\xFE\xFFQ\0\0\0\x04\x03\x02\x01XY", 12));
  platform::FixedRecordIn in(b);
  EXPECT_EQ(in.At(0).I16(), -2);
  EXPECT_EQ(in.At(6).I32(), 0x01020304);
}
