// The closing step of the classic pipeline: the piece's marks it resets and sets, and the grouping
// of the recognised machinings into patterns when asked.
#include <gtest/gtest.h>

#include "model/qbar.h"
#include "model/qcut.h"
#include "recognition/piece_marks.h"
#include "recognition_fixture.h"

namespace {

struct GrouperCall {
  QBar* piece;
  size_t cuts;
  int draw;
};

TEST(ClassicPipeline, ClosingMarksThePieceAndGroupsPatternsWhenAsked) {
  struct Case {
    const char* what;
    int identifyPattern;
    bool solid;  // false: the run fails on a missing solid
  } cases[] = {
      {"patterns asked", 1, true},
      {"patterns not asked", 0, true},
      {"failed run", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecognitionFixture fx("closing");
    cpdata->CadImportSettings.AutoRecogIdentifyPattern = c.identifyPattern;
    fx.Drill({100, -30, 60}, {0, 0, 1}, 8, 21);
    fx.Drill({200, -30, 60}, {0, 0, 1}, 8, 21);
    std::vector<GrouperCall> calls;
    recognition::SetPatternGrouper([&](QBar& piece, int draw) { calls.push_back({&piece, piece.cuts.size(), draw}); });
    // Marks of an earlier life of the piece.
    fx.bar->docState[0] = 1;
    fx.bar->docStateShort = 7;
    fx.bar->markedFaceKinds = {3, 4};
    fx.bar->autoProcessingState = 2;
    recognition::RecognitionRun& run = fx.Prepare();
    if (!c.solid) run.solid.Nullify();
    run.AutomaticFeatureRecognition(1, 0, nullptr);
    recognition::SetPatternGrouper(nullptr);
    if (!c.solid) {
      EXPECT_TRUE(run.Outcome().failed);
      EXPECT_TRUE(calls.empty());
      EXPECT_EQ(recognition::RecognisedMark(*fx.bar), 0);
      EXPECT_EQ(fx.bar->docState[0], 1);
      EXPECT_EQ(fx.bar->docStateShort, 7);
      EXPECT_EQ(fx.bar->markedFaceKinds, (std::vector<uint16_t>{3, 4}));
      EXPECT_EQ(fx.bar->autoProcessingState, 2);
      continue;
    }
    EXPECT_EQ(recognition::RecognisedMark(*fx.bar), 1);
    EXPECT_EQ(fx.bar->docState[0], 0);
    EXPECT_EQ(fx.bar->docStateShort, 0);
    EXPECT_TRUE(fx.bar->markedFaceKinds.empty());
    EXPECT_EQ(fx.bar->autoProcessingState, 10);
    ASSERT_EQ(fx.bar->cuts.size(), 2u);
    if (!c.identifyPattern) {
      EXPECT_TRUE(calls.empty());
      continue;
    }
    // Once, on the committed machinings, with the run's drawing flag.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].piece, fx.bar.get());
    EXPECT_EQ(calls[0].cuts, 2u);
    EXPECT_EQ(calls[0].draw, 0);
  }
}

}  // namespace
