// Aligned holes joined into one machining, and what a run reports and compares.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/qbar.h"
#include "model/qcut.h"
#include "recognition/feature_machinings.h"
#include "recognition_fixture.h"

namespace {

using recognition::RecognitionRun;

TEST(JoinAlignedHoles, CoaxialHolesWithNothingBetweenBecomeOne) {
  // The tube RT6040: y -60..0, z 0..40, walls of 2.
  struct Case {
    const char* what;
    gp_Pnt from;
    gp_Dir dir;
    double length;
    size_t machinings;
    double depth;  // of the first machining
  };
  const Case cases[] = {
      // Through the top and the bottom wall: one machining through both, 40 deep.
      {"top and bottom", {200, -30, -1}, {0, 0, 1}, 42, 1, 40},
      // Through both side walls: 60 is more than the union's 50, both holes stay machinings of
      // their own (none of them is lost), each 2 deep and 1 more into the cavity.
      {"side walls", {200, 1, 20}, {0, -1, 0}, 62, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecognitionFixture fx(std::string("join_") + c.what, "TUBES", "RT6040");
    fx.Drill(c.from, c.dir, 8, c.length);
    RecognitionRun& run = fx.Prepare();
    run.AutomaticFeatureRecognition(1, 0, nullptr);
    ASSERT_EQ(fx.bar->cuts.size(), c.machinings);
    EXPECT_NEAR(-fx.bar->cuts[0]->depthRepeat.endV.offset, c.depth, 0.01);
    EXPECT_NEAR((*fx.bar->cuts[0]->Lav.params)[0].value, 8, 0.01);
  }
}

TEST(JoinAlignedHoles, MaterialBetweenKeepsThemApart) {
  // Blind holes from the top and from the bottom of the solid bar on one axis.
  RecognitionFixture fx("apart");
  fx.Drill({200, -30, 70}, {0, 0, 1}, 8, 11);
  fx.Drill({200, -30, -1}, {0, 0, 1}, 8, 11);
  RecognitionRun& run = fx.Prepare();
  run.AutomaticFeatureRecognition(1, 0, nullptr);
  EXPECT_EQ(fx.bar->cuts.size(), 2u);
  // Without the option nothing is joined either way.
  RecognitionFixture off("off", "TUBES", "RT6040");
  off.Drill({200, -30, -1}, {0, 0, 1}, 8, 42);
  cpdata->CadImportSettings.AutoRecogAlignedholesJoin = 0;
  off.Prepare().AutomaticFeatureRecognition(1, 0, nullptr);
  EXPECT_EQ(off.bar->cuts.size(), 2u);
}

TEST(RecognitionRunTest, AMissingMacroIsReportedOnceForTheRun) {
  RecognitionFixture fx("nomacro");
  for (double x : {100.0, 300.0, 500.0}) fx.Drill({x, -30, 70}, {0, 0, 1}, 8, 11);
  const std::string empty = fx.env.Folder() + "nolav/";
  std::filesystem::create_directories(empty);
  cpdata->WorkFolders.WorkFolder = empty;
  RecognitionRun& run = fx.Prepare();
  run.AutomaticFeatureRecognition(1, 0, nullptr);
  EXPECT_TRUE(fx.bar->cuts.empty());
  EXPECT_EQ(run.Warnings(), std::vector<std::string>{"IDS_FILE_NOT_FOUND"});
  // Each refusal is in the log; no box was shown by the run itself.
  EXPECT_EQ(std::count_if(run.Log().begin(), run.Log().end(),
                          [](const std::string& l) { return l.find("F01.LAV") != std::string::npos; }),
            3);
  EXPECT_TRUE(fx.boxes->Boxes().empty());
}

TEST(RecognitionRunTest, TheEqualMachiningSearchLeavesTheAnglesAlone) {
  RecognitionFixture fx("equal");
  RecognitionRun& run = fx.Prepare();
  auto* existing = new QCut(fx.bar.get(), ldt_test::SamplesDir() + "/lav/F01.LAV");
  existing->alpha = -90;
  fx.bar->cuts.push_back(existing);
  QCut probe(fx.bar.get(), ldt_test::SamplesDir() + "/lav/F01.LAV");
  probe.alpha = 270;
  EXPECT_EQ(recognition::FindEqualCut(run, probe), existing);
  EXPECT_EQ(existing->alpha, -90);
  EXPECT_EQ(probe.alpha, 270);
  probe.position.start.offset = 0.011;
  EXPECT_EQ(recognition::FindEqualCut(run, probe), nullptr);
}

TEST(RecognitionRunTest, TheRunWorksOnItsOwnCopyOfTheOptions) {
  RecognitionFixture fx("options");
  fx.Drill({100, -30, 70}, {0, 0, 1}, 8, 11);
  RecognitionRun& run = fx.Prepare();
  const CadImportSettingsData before = cpdata->CadImportSettings;
  run.options.recog.MaxDiam = 4;  // a change of the run's own
  run.AutomaticFeatureRecognition(1, 0, nullptr);
  EXPECT_TRUE(fx.bar->cuts.empty());
  EXPECT_EQ(cpdata->CadImportSettings.MaxDiam, before.MaxDiam);
  EXPECT_EQ(cpdata->CadImportSettings.AutoRecogAutoHoles, before.AutoRecogAutoHoles);
}

}  // namespace
