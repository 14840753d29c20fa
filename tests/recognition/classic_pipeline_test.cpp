// The closing step of the classic pipeline: the piece's marks it resets and sets, and the grouping
// of the recognised machinings into patterns when asked.
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>

#include <string>
#include <utility>
#include <vector>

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

// Every step in its order, each skipped one with its warning; a run that does not commit leaves
// what it found staged and answers how many machinings it staged.
TEST(ClassicPipeline, StepsInOrderAndTheStagedCount) {
  RecognitionFixture fx("steps");
  CadImportSettingsData& o = cpdata->CadImportSettings;
  o.AutoRecogFeatureInSup = o.AutoRecogAutoHoles = 1;
  o.AutoRecogSlotEndMilling = o.AutoRecogCompleteCuts = o.AutoRecogCompleteCutModuleCuts = o.AutoRecogNotching = 1;
  o.SlotEndMillingToolName = "NO SUCH MILL";
  o.NotchingJoinInLineCuts = o.AutoRecogAlignedholesJoin = 1;
  cpdata->MachineDescription.CutModuleCutMode = 0;
  fx.Drill({100, -30, 60}, {0, 0, 1}, 8, 21);
  fx.Drill({200, -30, 60}, {0, 0, 1}, 8, 21);
  fx.solid = BRepAlgoAPI_Cut(fx.solid, BRepPrimAPI_MakeBox(gp_Pnt(425, -40, 70), 50, 20, 11).Shape()).Shape();
  recognition::RecognitionRun& run = fx.Prepare();
  std::vector<std::pair<int, std::string>> steps;
  run.progress = [&](int step, int total, std::string_view key) {
    EXPECT_EQ(total, 8);
    steps.emplace_back(step, std::string(key));
    return true;
  };
  EXPECT_EQ(run.AutomaticFeatureRecognition(0, 0, nullptr), 3);
  EXPECT_EQ(fx.bar->cuts2.size(), 3u);
  EXPECT_TRUE(fx.bar->cuts.empty());
  EXPECT_EQ(steps, (std::vector<std::pair<int, std::string>>{{1, "IDS_FEAT_IN_SUP"},
                                                             {2, "IDS_AUTO_HOLES"},
                                                             {3, "IDS_COMPLETE_CUTS"},
                                                             {4, "IDS_COMPLETE_CUTS"},
                                                             {5, "IDS_COMPLETE_CUT_MODULE_CUTS"},
                                                             {6, "IDS_NOTCHING"},
                                                             {7, ""},
                                                             {8, ""}}));
  std::vector<std::string> started;
  for (const std::string& line : run.Log())
    if (line.size() > 9 && line.compare(line.size() - 9, 9, " TIME INI") == 0) started.push_back(line);
  EXPECT_EQ(started, (std::vector<std::string>{"---> CLASSIC_RECOG. ALL_STEPS AUTORECOG: TIME INI",
                                               "---> CLASSIC_RECOG. S_1 (TUTTE LE FACCE): TIME INI",
                                               "---> CLASSIC_RECOG. S_2 (FORI AUTO): TIME INI",
                                               "---> CLASSIC_RECOG. S_6 (EVENTUALE UNIONE TAGLI INTESTATURE): TIME INI",
                                               "---> CLASSIC_RECOG. S_7 (EVENTUALE UNIONE FORI): TIME INI",
                                               "---> CLASSIC_RECOG. S_8 (DISCHARGE ALL): TIME INI"}));
  // The pocket finds no mill among the sample tools; the blade is told once for both its steps.
  EXPECT_EQ(run.Warnings(), (std::vector<std::string>{"IDS_TOOL_NOT_ASSIGNED", "IDS_SLOT_END_MILLING_TOOL_NOT_FOUND",
                                                      "IDS_BLADE_TOOL_NOT_FOUND", "IDS_CUT_MODULE_NOT_AVAILABLE"}));
}

}  // namespace
