/*
 * Checks how tool moves and operation lists survive being written as fixed-size binary records and
 * read back. The tool move tests work in memory and compare raw byte offsets as well as values, so
 * a layout change shows up even if writer and reader change together. The operation tests go
 * through real files, and build some by hand to cover version 1 records, a false record count and
 * an unsupported version.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "ldt/operations.h"
#include "ldt/tool_move.h"
#include "platform/binary.h"
#include "platform/ui_service.h"

namespace {
// Gives each call a new folder of its own, as mkdtemp replaces the six X characters inside `dir`.
// The file itself is not created, which lets a test start from a missing file. Callers clean up by
// removing the file's parent folder.
std::filesystem::path TempFile(const char* name) {
  std::string dir = (std::filesystem::temp_directory_path() / "tornix-ldt-XXXXXX").string();
  ::mkdtemp(dir.data());
  return std::filesystem::path(dir) / name;
}
}  // namespace

TEST(ToolMove, PositionsAreStoredInThousandths) {
  platform::BinaryWriter w;
  CToolMove p(1, 7, 2, 12.3456, -1.0, 0.5, 45.0, -90.25, 3000.0, 9);
  CToolMove d(0, 0, 0, 0.70710678, 0.70710678, 0, 1500);
  ASSERT_EQ(p.WriteRecord(w), 1);
  ASSERT_EQ(d.WriteRecord(w), 1);
  const std::string& bytes = w.Data();
  ASSERT_EQ(bytes.size(), 2 * kToolMoveRecordSize);
  int32_t x;
  std::memcpy(&x, bytes.data() + 8, 4);
  // 12.3456 is 12345.6 thousandths; the fraction is cut off, not rounded, so reading gives 12.345.
  EXPECT_EQ(x, 12345);
  int16_t second;
  std::memcpy(&second, bytes.data() + 68, 2);
  EXPECT_EQ(second, 9);
  int32_t xv;
  std::memcpy(&xv, bytes.data() + kToolMoveRecordSize + 20, 4);
  EXPECT_EQ(xv, 707);

  platform::BinaryReader r(bytes);
  CToolMove a, b;
  ASSERT_EQ(a.ReadRecord(r), 1);
  ASSERT_EQ(b.ReadRecord(r), 1);
  EXPECT_DOUBLE_EQ(a.GetCoordinates().x, 12.345);
  EXPECT_DOUBLE_EQ(a.GetCoordinates().c, -90.25);
  EXPECT_DOUBLE_EQ(a.GetCoordinates().speed, 3000.0);
  EXPECT_EQ(a.GetCoordinates().moveCode, 2);
  EXPECT_EQ(a.Index(), 0);  // the index is not stored
  EXPECT_DOUBLE_EQ(b.GetCoordinates().xv, 0.707);
  // The direction record comes back with move code 3, although its constructor call passes no such
  // value.
  EXPECT_EQ(b.GetCoordinates().moveCode, 3);
  CToolMove none;
  EXPECT_EQ(none.ReadRecord(r), 0);  // nothing left
}

TEST(ToolMove, CommandsPairsAndUnknownKinds) {
  CToolMove cmd(4, "TWELVECHARSX");
  // The text is cut to 9 characters on construction, before any record is written.
  EXPECT_EQ(cmd.GetCommand().text, "TWELVECHA");
  EXPECT_EQ(cmd.GetCoordinates().x, 0);
  platform::BinaryWriter w;
  cmd.WriteRecord(w);
  std::string unknown(kToolMoveRecordSize, '\0');
  unknown[0] = 7;
  // In a position record byte 8 starts x, so this 1 would read as 0.001. The reader accepts the
  // unknown kind but must leave x at 0.
  unknown[8] = 1;  // data a kind 7 does not carry
  w.Bytes(unknown);
  w.Bytes(std::string(50, '\0'));  // a record cut short
  platform::BinaryReader r(w.Data());
  CToolMove a, b, c;
  ASSERT_EQ(a.ReadRecord(r), 1);
  EXPECT_EQ(a.GetCommand().text, "TWELVECHA");
  ASSERT_EQ(b.ReadRecord(r), 1);
  EXPECT_EQ(b.Kind(), 7);
  EXPECT_EQ(b.GetCoordinates().x, 0);
  EXPECT_EQ(c.ReadRecord(r), 0);
  CToolMove copy(cmd);
  EXPECT_EQ(copy.GetCommand().text, "TWELVECHA");
}

TEST(Operations, SaveAndLoadKeepBlocksAndClearStates) {
  const auto file = TempFile("a.ops");
  COperationList list;
  list.listValue = 77;
  list.items.push_back(std::make_unique<COperation>(COperation::Start()));
  list.items.push_back(std::make_unique<COperation>(std::array<double, 5>{1, 2, 3, 4, 5}));
  list.items.push_back(std::make_unique<COperation>("PARK_HEAD_X", 3, 4));
  list.items.push_back(std::make_unique<COperation>(int16_t{0}, int16_t{5}));
  // Sets a value in the second data block, which the constructors are not given, to prove that it
  // is saved too.
  list.items[2]->data2[0] = 9;
  list.items[3]->state = 1;
  EXPECT_EQ(CountMarkedOperations(list), 1);
  ASSERT_EQ(SaveOperations(list, file.string()), 1);
  // A 256-byte header, then 130 bytes for each operation: a 2-byte kind and 128 bytes of data.
  EXPECT_EQ(std::filesystem::file_size(file), 256u + 4 * 130);

  COperationList back;
  ASSERT_EQ(LoadOperations(back, file.string()), 1);
  ASSERT_EQ(back.items.size(), 4u);
  EXPECT_EQ(back.listValue, 77);
  EXPECT_EQ(back.items[1]->Values()[4], 5);
  EXPECT_EQ(back.items[2]->Text(), "PARK_HEAD");
  EXPECT_EQ(back.items[2]->Value2(), 4);
  EXPECT_EQ(back.items[2]->data2[0], 9);
  EXPECT_EQ(back.items[3]->CutIndex(), 5);
  // The mark set on the fourth operation before saving is gone after loading.
  EXPECT_EQ(CountMarkedOperations(back), 0);
  std::filesystem::remove_all(file.parent_path());
}

TEST(Operations, VersionOneFilesAndMissingStart) {
  const auto file = TempFile("v1.ops");
  // The header holds the record count, another 32-bit value and the format version, padded to 256
  // bytes (12 + 244).
  platform::BinaryWriter w;
  w.I32(3);
  w.I32(0);
  w.I32(1);
  w.Zeros(244);
  for (int i = 0; i < 3; ++i) {
    // A version 1 record is 66 bytes: the kind and a single 64-byte block, whose second 16-bit
    // value is the cut index. The second block has no source in the file and must load as zeros.
    w.I16(COperation::kMachiningRef);
    w.I16(0);
    w.I16(static_cast<int16_t>(i));
    w.Zeros(60);
  }
  ASSERT_EQ(w.Data().size(), 256u + 3 * 66);
  std::ofstream(file, std::ios::binary) << w.Data();
  COperationList list;
  ASSERT_EQ(LoadOperations(list, file.string()), 1);
  ASSERT_EQ(list.items.size(), 4u);  // a start record was put in front
  EXPECT_EQ(list.items[0]->kind, COperation::kStart);
  // The added start record shifts the rest by one, so item 3 is the record written with i = 2.
  EXPECT_EQ(list.items[3]->CutIndex(), 2);
  EXPECT_EQ(list.items[3]->data2, COperation::Block{});
  std::filesystem::remove_all(file.parent_path());
}

TEST(Operations, BadFiles) {
  const auto file = TempFile("bad.ops");
  COperationList list;
  EXPECT_EQ(LoadOperations(list, file.string()), 0);  // missing
  platform::BinaryWriter w;
  w.I32(1000000);  // far more records than the file holds
  w.I32(0);
  w.I32(2);
  w.Zeros(244);
  w.I16(COperation::kStart);
  w.Zeros(128);
  // The temporary stream closes at the end of this statement, so the data is on disk before the
  // load.
  std::ofstream(file, std::ios::binary) << w.Data();
  EXPECT_EQ(LoadOperations(list, file.string()), 0);
  EXPECT_EQ(list.items.size(), 1u);  // the complete record stays

  platform::BinaryWriter v0;
  v0.Zeros(256);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << v0.Data();
  auto ui = std::make_unique<platform::ScriptedUi>();
  // The raw pointer stays usable after the move because `scope` keeps the scripted UI alive until
  // the test ends.
  auto* shown = ui.get();
  platform::ScopedUi scope(std::move(ui));
  EXPECT_EQ(LoadOperations(list, file.string()), 0);
  ASSERT_EQ(shown->Boxes().size(), 1u);
  EXPECT_EQ(shown->Boxes()[0].text, "Versone non compatibile");
  std::filesystem::remove_all(file.parent_path());
}

TEST(Operations, EqualityLooksAtKindAndFirstBlock) {
  COperation a(std::array<double, 5>{1, 2, 3, 4, 5}), b(std::array<double, 5>{1, 2, 3, 4, 5});
  // Only the second block differs here, and equality ignores it; `c` differs in the first block's
  // last value.
  b.data2[3] = 1;
  EXPECT_EQ(a.IsEqual(b), 1);
  COperation c(std::array<double, 5>{1, 2, 3, 4, 6});
  EXPECT_EQ(a.IsEqual(c), 0);
}
