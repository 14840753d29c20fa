/*
 * Checks what happens to a bar's machinings and points when its section is turned, which
 * machinings are marked as seen from a side, how the binary setup record is laid out, and what a
 * bar copy keeps. The tests fill the fixture's bar through NewCut or AddObject and then call the
 * bar's own methods. The record test reads encoded bytes at fixed offsets before decoding them
 * into a second bar, so a mistake made alike in both directions still shows.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "model/points.h"
#include "model/qrline.h"
#include "model_fixture.h"

namespace {

class BarSectionTest : public ::testing::Test, public ModelFixtureBase {
 protected:
  // The machining is handed to the bar through AddCut, and the tests do not delete the pointer
  // they get back.
  QCut* NewCut(double alpha, uint32_t flags = 0) {
    auto* c = new QCut(bar.get());
    c->alpha = alpha;
    c->cutFlags = flags;
    c->position.mode = 0;
    bar->AddCut(c);
    return c;
  }
};

TEST_F(BarSectionTest, CutsThatCannotTurnAreTakenOutReportedAndFreed) {
  QCut* cutoff = NewCut(90, CUT_BLADE | CUT_CUTOFF);
  cutoff->label = "cut-off";
  QCut* hole = NewCut(90);
  QCut* measured = NewCut(90);
  measured->position.start.SetReference(cutoff);
  auto* guide = new QRLine(bar.get());
  guide->position.endV.SetReference(cutoff);
  bar->AddObject(guide);

  // The return value counts the machinings taken out, so a turn by 0 gives 0 and leaves the three
  // in place.
  EXPECT_EQ(bar->RotateObjectsInSection(0, 0, 0), 0);
  EXPECT_EQ(bar->cuts.size(), 3u);
  // -90 turns by 270: the cut-off goes, whatever referred to it is unlinked.
  EXPECT_EQ(bar->RotateObjectsInSection(-90, 0, 0), 1);
  // From here on the cut-off's pointer must not be followed; its label in removedCuts is what
  // identifies it.
  ASSERT_EQ(bar->cuts.size(), 2u);
  EXPECT_EQ(bar->cuts[0], hole);
  ASSERT_EQ(bar->removedCuts.size(), 1u);
  EXPECT_EQ(bar->removedCuts[0].label, "cut-off");
  EXPECT_EQ(measured->position.start.GetReference(), nullptr);
  EXPECT_EQ(guide->position.endV.GetReference(), nullptr);
  // The sum is not brought back below a full turn: the hole ends at 360, not 0.
  EXPECT_EQ(hole->alpha, 90 + 270);
}

TEST_F(BarSectionTest, PointAnchorsFollowAHalfTurn) {
  bar->profile->drawnExtent[0] = 80, bar->profile->drawnExtent[1] = 60;
  auto* p = new QPoint3d(bar.get(), 10, 20, -30);
  p->flags |= PT_REL_W;
  bar->AddObject(p);
  bar->RotateObjectsInSection(180, 0, 0);
  EXPECT_FALSE(p->flags & PT_REL_W);
  EXPECT_TRUE(p->flags & PT_REL_H);
}

TEST_F(BarSectionTest, CutsSeenFromASide) {
  QCut* top = NewCut(90);
  QCut* near = NewCut(80);
  QCut* side = NewCut(180);
  QCut* end = NewCut(0);
  end->beta = 90;
  bar->MarkCutsOnSide(0);
  EXPECT_EQ(top->viewMarked, 1);
  // Seen from side 0 has a tolerance: 80 is ten degrees off the 90 of the top hole and still
  // counts, while 180 does not.
  EXPECT_EQ(near->viewMarked, 1);
  EXPECT_EQ(side->viewMarked, 0);
  bar->MarkCutsOnSide(5);
  EXPECT_EQ(end->viewMarked, 1);
  // Each call replaces the earlier marks, so the top hole loses the one it got for side 0.
  EXPECT_EQ(top->viewMarked, 0);
  bar->MarkCutsOnSide(9);
  EXPECT_EQ(side->viewMarked, 1);
}

TEST_F(BarSectionTest, SetupRecordRoundTrip) {
  bar->shapeOffset[0] = 1.5, bar->shapeOffset[1] = -2, bar->shapeOffset[2] = 3;
  // Longer than the name field holds: only the first 19 characters, A to S, come back.
  bar->name = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 characters
  bar->carried.setupReal1 = 11, bar->carried.setupReal2 = 12;
  bar->carried.setupReal3 = 13, bar->carried.setupReal4 = 14;
  bar->carried.setupInt16 = -7;
  bar->length = 1234.5;
  bar->endAngle1 = 45, bar->endAngle2 = 60, bar->endAngle3 = 75, bar->endAngle4 = 80;
  bar->profile->code = "RT6040", bar->profile->series = "TUBES", bar->profile->stepKey = "K1";
  const std::string bytes = bar->EncodeSetupRecord();
  ASSERT_EQ(bytes.size(), 296u);
  auto real = [&](size_t at) {
    double v;
    // Copied because an address inside the string's buffer need not be aligned for a double.
    std::memcpy(&v, bytes.data() + at, 8);
    return v;
  };
  EXPECT_EQ(real(8), -2);
  EXPECT_EQ(std::string(bytes.data() + 24), "ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(std::string(bytes.data() + 66), "RT6040");
  EXPECT_EQ(std::string(bytes.data() + 86), "TUBES");
  EXPECT_EQ(real(112), 1234.5);
  EXPECT_EQ(std::string(bytes.data() + 120), "K1");
  EXPECT_EQ(real(144), 60);  // the end angles pairwise swapped
  EXPECT_EQ(real(152), 45);
  EXPECT_EQ(real(160), 80);
  EXPECT_EQ(real(168), 75);
  EXPECT_EQ(real(184), 14);
  int16_t s;
  std::memcpy(&s, bytes.data() + 64, 2);
  EXPECT_EQ(s, -7);
  for (size_t i = 192; i < 296; ++i) ASSERT_EQ(bytes[i], 0) << i;

  QBar read;
  ASSERT_EQ(read.DecodeSetupRecord(bytes), 1);
  EXPECT_EQ(read.name, "ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(read.shapeOffset[2], 3);
  EXPECT_EQ(read.length, 1234.5);
  EXPECT_EQ(read.endAngle1, 45);
  EXPECT_EQ(read.endAngle2, 60);
  EXPECT_EQ(read.endAngle3, 75);
  EXPECT_EQ(read.endAngle4, 80);
  EXPECT_EQ(read.carried.setupInt16, -7);
  EXPECT_EQ(read.carried.setupReal3, 13);
  EXPECT_EQ(read.isSolid, 0);
  // The first 66 bytes are the three offsets, the name field from 24 and the 16-bit value at 64.
  EXPECT_EQ(read.EncodeSetupRecord().substr(0, 66), bytes.substr(0, 66));

  // A short record leaves the bar alone.
  QBar shortRead;
  // One byte short of 296 is enough to be refused; the length stays at a new bar's 500.
  EXPECT_EQ(shortRead.DecodeSetupRecord(bytes.substr(0, 295)), 0);
  EXPECT_EQ(LastBox(), "IDS_LOADSETUP_ERROR2");
  EXPECT_EQ(shortRead.length, 500);
}

}  // namespace

namespace {

TEST_F(BarSectionTest, UndoCopyKeepsTheBendAndTheCutOffsets) {
  bar->bendAngle = 30, bar->cutOffsetLeft = 2, bar->cutOffsetRight = 3;
  QBar copy;
  copy.CopyFrom(*bar);
  EXPECT_EQ(copy.bendAngle, 30);
  EXPECT_EQ(copy.cutOffsetLeft, 2);
  EXPECT_EQ(copy.cutOffsetRight, 3);
}

}  // namespace
