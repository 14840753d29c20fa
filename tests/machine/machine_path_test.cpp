/*
 * Checks the .machpath file form from both sides: MachinePath writes and reads it, and the
 * piece-file functions in ldt must produce and accept the same bytes. A file is a 160-byte header
 * followed by records of 112 bytes; the older form has the records alone. The tests look at raw
 * offsets as well as values read back, so a change made equally in writer and reader is still
 * noticed. Damaged files are made by editing the bytes of good ones. The last tests need no file:
 * they cover adding retract moves and choosing segment colours.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "ldt/machpath_file.h"
#include "machine/machine_path.h"
#include "model/cmachpath.h"
#include "platform/paths.h"
#include "tests/support/record_bytes.h"

namespace {

namespace fs = std::filesystem;
using machine::MachinePath;

// Gives each test a folder in the temporary directory and removes it afterwards. The process id in
// its name keeps test processes running at the same time apart.
class MachinePathFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("machpath_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Folder() const { return dir_.string() + "/"; }
  std::string Bytes(const std::string& name) const {
    std::string b;
    platform::ReadFileBytes(dir_ / (name + ".machpath"), b);
    return b;
  }
  fs::path dir_;
};

using test_support::At;

TEST_F(MachinePathFile, EmptyPathIsAHeaderOnly) {
  MachinePath p("EMPTY");
  p.reserved[1] = 2.5;
  p.flags = 1;
  p.secondValue = 7;
  ASSERT_EQ(p.Write(Folder()), 1);
  const std::string b = Bytes("EMPTY");
  ASSERT_EQ(b.size(), 160u);
  // The length is given because the tag includes its terminating zero, where a plain literal would
  // stop after eight characters.
  EXPECT_EQ(b.substr(0, 9), std::string("MACHPATH\0", 9));
  EXPECT_EQ(At<int32_t>(b, 12), 100);
  EXPECT_EQ(At<double>(b, 40), 2.5);
  // Offset 56 holds the number of records, 0 here and 2 in the piece-file test below.
  EXPECT_EQ(At<int32_t>(b, 56), 0);
  EXPECT_EQ(At<int16_t>(b, 60), 7);
  EXPECT_EQ(At<uint16_t>(b, 62), 1);
  MachinePath q("EMPTY");
  ASSERT_EQ(q.Read(Folder()), 1);
  EXPECT_TRUE(q.moves.empty());
  EXPECT_EQ(q.reserved[1], 2.5);
  EXPECT_EQ(q.flags, 1);
  EXPECT_EQ(q.secondValue, 7);
}

TEST_F(MachinePathFile, MovesAreStoredInThousandthsAndKindsKeepTheirData) {
  MachinePath p("P1");
  p.moves.emplace_back(12.3456, -0.0009, 5, 0, 0, 1, 300.0);
  p.moves.emplace_back(3, "LONGTOOLNAME1", 12);
  p.moves.push_back(CToolMove::ClampMove(0, 2, 150000));
  ASSERT_EQ(p.Write(Folder()), 1);
  std::string b = Bytes("P1");
  ASSERT_EQ(b.size(), 160u + 3 * 112);
  // Thousandths are cut off towards zero, not rounded: 12.3456 becomes 12345, and -0.0009 becomes
  // 0 where rounding down would give -1. Reading divides again, so x comes back as 12.345.
  EXPECT_EQ(At<int32_t>(b, 160 + 8), 12345);
  EXPECT_EQ(At<int32_t>(b, 160 + 12), 0);
  MachinePath q("P1");
  ASSERT_EQ(q.Read(Folder()), 1);
  ASSERT_EQ(q.moves.size(), 3u);
  EXPECT_DOUBLE_EQ(q.moves[0].GetCoordinates().x, 12.345);
  EXPECT_EQ(q.moves[0].GetCoordinates().y, 0);
  EXPECT_EQ(q.moves[0].GetCoordinates().speed, 300.0);
  // A record keeps nine characters of the text, so LONGTOOLNAME1 loses its last four.
  EXPECT_EQ(q.moves[1].GetCommand().text, "LONGTOOLN");
  EXPECT_EQ(q.moves[1].GetCommand().value, 12);
  EXPECT_EQ(q.moves[1].Index(), 0);  // operation indexes are not stored
  EXPECT_EQ(q.moves[2].GetIndexPair().second, 150000);

  // A record of an unknown kind keeps its kind only; a short last record fails the read and
  // keeps the complete moves.
  b[160 + 112] = 7;
  // The file shrinks from 496 to 486 bytes, leaving the third record 102 of its 112.
  b.resize(b.size() - 10);
  std::ofstream(dir_ / "P1.machpath", std::ios::binary) << b;
  ASSERT_EQ(q.Read(Folder()), 0);
  ASSERT_EQ(q.moves.size(), 2u);
  EXPECT_EQ(q.moves[1].Kind(), 7);
}

TEST_F(MachinePathFile, ForeignFilesAndNamesAreRefused) {
  std::string b(160, '\0');
  std::memcpy(b.data(), "MACHPATH", 8);
  // The tag is right but the number at offset 12 is 99 instead of the 100 that Write stores, which
  // is enough to refuse the file.
  int32_t v = 99;
  std::memcpy(b.data() + 12, &v, 4);
  std::ofstream(dir_ / "OLD.machpath", std::ios::binary) << b;
  MachinePath p("OLD");
  // A move is put in first to show that a refused read empties the path instead of leaving old
  // moves in it.
  p.moves.emplace_back(1, 2, 3, 0, 0, 1, 0);
  EXPECT_EQ(p.Read(Folder()), 0);
  EXPECT_TRUE(p.moves.empty());
  // A count below zero, and a file larger than any machine path, are refused unread.
  MachinePath one("NEG");
  one.moves.emplace_back(1, 2, 3, 0, 0, 1, 0);
  ASSERT_EQ(one.Write(Folder()), 1);
  std::string negative = Bytes("NEG");
  const int32_t minusOne = -1;
  std::memcpy(negative.data() + 56, &minusOne, 4);
  std::ofstream(dir_ / "NEG.machpath", std::ios::binary) << negative;
  EXPECT_EQ(MachinePath("NEG").Read(Folder()), 0);
  // Zero records are bare records of kind 0: only the size tells this file from a real one.
  std::ofstream(dir_ / "HUGE.machpath", std::ios::binary).close();
  // The size is the first multiple of 112 above the limit: a limit of 1000 would give (8 + 1) *
  // 112 = 1008. Being a whole number of records, it cannot be refused for its length alone.
  fs::resize_file(dir_ / "HUGE.machpath", (ldt::kMaxMachPathBytes / 112 + 1) * 112);
  EXPECT_EQ(MachinePath("HUGE").Read(Folder()), 0);
  // Joined to the folder, this name would lead to its parent, so Write must fail and create
  // nothing there.
  MachinePath bad("../escape");
  EXPECT_EQ(bad.Write(Folder()), 0);
  EXPECT_FALSE(fs::exists(dir_.parent_path() / "escape.machpath"));
}

// The piece-file writer and the machine path write one form, the header's; files of bare
// records that earlier piece-file writers left beside their pieces still load.
TEST_F(MachinePathFile, PieceFilePathsUseTheSameFileAndOldBareRecordsStillLoad) {
  CMachPath model("GUIDPATH");
  MachPathMove a;
  a.kind = 1;
  a.end[0] = 10.5, a.end[1] = -2, a.end[2] = 3;
  a.value5 = 250;
  model.moves = {a, a};
  // The second move gets its own x so that swapped or repeated records would be noticed.
  model.moves[1].end[0] = 20.25;
  ASSERT_TRUE(ldt::WriteMachPath(Folder(), model));
  const std::string b = Bytes("GUIDPATH");
  ASSERT_EQ(b.size(), 160u + 2 * 112);
  EXPECT_EQ(b.substr(0, 9), std::string("MACHPATH\0", 9));
  EXPECT_EQ(At<int32_t>(b, 56), 2);
  MachinePath q("GUIDPATH");
  ASSERT_EQ(q.Read(Folder()), 1);
  ASSERT_EQ(q.moves.size(), 2u);
  EXPECT_DOUBLE_EQ(q.moves[1].GetCoordinates().x, 20.25);
  EXPECT_EQ(q.moves[0].GetCoordinates().speed, 250);

  // The older form: the same records without the header.
  std::ofstream(dir_ / "BARE.machpath", std::ios::binary) << b.substr(160);
  CMachPath bare("BARE");
  ASSERT_TRUE(ldt::ReadMachPath(Folder(), bare));
  ASSERT_EQ(bare.moves.size(), 2u);
  EXPECT_DOUBLE_EQ(bare.moves[0].end[0], 10.5);
  EXPECT_DOUBLE_EQ(bare.moves[1].end[0], 20.25);
  MachinePath m("BARE");
  ASSERT_EQ(m.Read(Folder()), 1);
  EXPECT_EQ(m.moves.size(), 2u);
  // Bytes that are neither form are refused, and so is an empty file: no writer leaves one.
  std::ofstream(dir_ / "NONE.machpath", std::ios::binary) << "";
  EXPECT_EQ(MachinePath("NONE").Read(Folder()), 0);
  std::string junk = b.substr(160);
  // The length still fits two records, so only the kind of the first one gives the file away.
  // Behind a header an unknown kind is accepted, as the 7 above shows; without one, the kinds are
  // part of recognising the form.
  junk[0] = 9;
  std::ofstream(dir_ / "JUNK.machpath", std::ios::binary) << junk;
  CMachPath j("JUNK");
  EXPECT_FALSE(ldt::ReadMachPath(Folder(), j));
  EXPECT_TRUE(j.moves.empty());
  // 100 bytes are less than one record, so the length rules out the bare form.
  std::ofstream(dir_ / "ODD.machpath", std::ios::binary) << b.substr(160, 100);
  CMachPath o("ODD");
  EXPECT_FALSE(ldt::ReadMachPath(Folder(), o));
}

TEST(MachinePathRetract, AddedOnceOnMachinesThatNeedIt) {
  int calls = 0;
  auto retract = [&](std::vector<CToolMove>& m, double a, double b) {
    ++calls;
    m.emplace_back(0, 0, a + b, 0, 0, 1, 0);
  };
  MachinePath p("R");
  p.AddRetractMoves(2, 10, retract);
  // The second call must not reach the callback, or the path would end with two retracts.
  p.AddRetractMoves(2, 10, retract);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(p.moves.size(), 1u);
  MachinePath q("R");
  q.AddRetractMoves(1, 10, retract);
  // The counter is shared by both paths, so a value still at 1 means the callback was not called
  // for q.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(q.flags, 0);
}

}  // namespace

namespace {

TEST(MachinePathColours, BySegmentClass) {
  using machine::Rgb;
  // A grey that no class uses, so the result for class 9 can only have come from the previous
  // colour.
  const Rgb prev{0.2f, 0.2f, 0.2f};
  EXPECT_EQ(machine::SegmentColour(0, false, prev), (Rgb{0, 0, 1}));
  EXPECT_EQ(machine::SegmentColour(5, false, prev), (Rgb{1, 0, 1}));
  EXPECT_EQ(machine::SegmentColour(4, false, prev), (Rgb{0.5f, 0.5f, 1}));
  EXPECT_EQ(machine::SegmentColour(9, false, prev), prev);
  // The flag wins over the class: class 0 is blue without it and red with it.
  EXPECT_EQ(machine::SegmentColour(0, true, prev), (Rgb{1, 0, 0}));
}

}  // namespace
