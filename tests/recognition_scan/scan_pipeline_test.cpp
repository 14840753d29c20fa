// The scan pipeline on bars of a sample profile with milled features: the machinings it makes,
// and what it does when the scan cannot run.
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeCylinder.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <cmath>
#include <functional>

#include "../recognition/recognition_fixture.h"
#include "core/runtime_data.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "recognition/scan/face_scan.h"
#include "recognition/scan/scan_pipeline.h"
#include "scan_solids.h"

namespace {

using recognition::scan::AutomaticFeatureRecognition_2;
using recognition::scan::COCCFaceScan;
using recognition::scan::ScanRunOptions;

// A bar RECT60X80: x 0..1000, y -60..0, z 0..80.
struct ScanFixture : RecognitionFixture {
  using SectionSourceOverride = recognition::scan::SectionSource;
  explicit ScanFixture(const char* name) : RecognitionFixture(name) {
    cpdata->WorkFolders.WorkFolder = std::string(TORNIX_SOURCE_DIR) + "/tests/recognition_scan/lav/";
    cpdata->CadImportSettings.AutomaticPieceRotation = 1;
    cpdata->CadImportSettings.AutoRecogMidPieceFeatures = 1;
    cpdata->CadImportSettings.AutoRecogAutoHoles = 0;
    cpdata->CadImportSettings.MaxDepth = 100;  // holes through the bar's 60
    bar->isSolid = 1;
    section = scan_test::HeadSection(solid);
  }
  int Run(COCCFaceScan& fs, SectionSourceOverride over = {}) {
    recognition::RecognitionRun& r = Prepare();
    ScanRunOptions o;
    o.section = over ? over : [this](const TopoDS_Shape&) { return section; };
    return AutomaticFeatureRecognition_2(r, fs, 0, o);
  }
  TopTools_ListOfShape section;
};

double Param(const QCut& c, int i) { return c.Lav.params ? (*c.Lav.params)[static_cast<size_t>(i)].value : -1; }
double DepthOf(const QCut& c) { return -c.depthRepeat.endV.offset; }

}  // namespace

TEST(ScanPipeline, MilledFeaturesBecomeTheirMachinings) {
  struct Case {
    const char* name;
    std::function<TopoDS_Shape(const TopoDS_Shape&)> cut;
    const char* macro;
    std::vector<double> params;  // rotation first for pockets and slots
    double x, h, w, depth, alpha;
  } cases[] = {
      {"pocket on top",
       [](const TopoDS_Shape& s) { return scan_test::Cut(s, scan_test::ToolBox(gp_Pnt(300, -40, 70), 40, 20, 20, 5)); },
       "F02", {0, 40, 20, 5}, 320, 80, 30, 10, 90},
      {"sharp pocket on top: its corners the smallest mill's",
       [](const TopoDS_Shape& s) { return scan_test::Cut(s, scan_test::ToolBox(gp_Pnt(300, -40, 70), 40, 20, 20, 0)); },
       "F02", {0, 40, 20, 1.5}, 320, 80, 30, 10, 90},
      {"turned pocket on top",
       [](const TopoDS_Shape& s) { return scan_test::Cut(s, scan_test::ToolBox(gp_Pnt(300, -45, 70), 20, 40, 20, 5)); },
       "F02", {90, 40, 20, 5}, 310, 80, 25, 10, 90},
      {"slot on top",
       [](const TopoDS_Shape& s) { return scan_test::Cut(s, scan_test::SlotTool(500, -30, 74, 30, 10, 20)); },
       "F03", {0, 30, 10}, 515, 80, 30, 6, 90},
      {"blind hole in front",
       [](const TopoDS_Shape& s) {
         return scan_test::Cut(s, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(600, 1, 40), gp_Dir(0, -1, 0)), 5, 21).Shape());
       },
       "F01", {10}, 600, 40, 0, 20, 180},
      {"hole through",
       [](const TopoDS_Shape& s) {
         return scan_test::Cut(s, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(600, 1, 40), gp_Dir(0, -1, 0)), 5, 62).Shape());
       },
       "F01", {10}, 600, 40, 60, 60, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScanFixture fx("scan_pipeline_features");
    fx.solid = c.cut(fx.solid);
    COCCFaceScan fs;
    EXPECT_EQ(fx.Run(fs), 1);
    ASSERT_EQ(fx.bar->cuts.size(), 1u);
    EXPECT_TRUE(fx.bar->cuts2.empty());
    const QCut& m = *fx.bar->cuts[0];
    EXPECT_EQ(m.Lav.name, c.macro);
    for (size_t i = 0; i < c.params.size(); ++i) EXPECT_NEAR(Param(m, static_cast<int>(i)), c.params[i], 0.01) << i;
    EXPECT_NEAR(m.position.start.offset, c.x, 0.01);
    EXPECT_NEAR(m.offsetH.offset, c.h, 0.01);
    EXPECT_NEAR(m.offsetW.offset, c.w, 0.01);
    EXPECT_NEAR(DepthOf(m), c.depth, 0.01);
    EXPECT_NEAR(m.alpha, c.alpha, 0.01);
    // Every face of the feature's path is used by it.
    for (auto& p : fs.paths)
      if (p->active && p->side == 0 && p->featureFaceCount > 0)
        for (auto* f : p->faces) EXPECT_EQ(f->recogState, 1);
  }
}

TEST(ScanPipeline, WithoutASolidPieceTheClassicPipelineRuns) {
  ScanFixture fx("scan_pipeline_fallback");
  fx.bar->isSolid = 0;
  fx.Drill(gp_Pnt(200, -30, 81), gp_Dir(0, 0, -1), 10, 20);
  cpdata->CadImportSettings.AutoRecogAutoHoles = 0;  // the scan's switch of mid-piece features decides
  COCCFaceScan fs;
  EXPECT_EQ(fx.Run(fs), 1);
  // The notice is one of the run's warnings, told once by the command however many pieces.
  EXPECT_TRUE(fx.boxes->Boxes().empty());
  const std::vector<std::string> told{"IDS_ALTERNATIVE_AUTO_RECOGNITION_0", "IDS_PIECE_NOT_A_SOLID"};
  EXPECT_EQ(fx.run->Warnings(), told);
  EXPECT_EQ(fx.bar->cuts.size(), 1u);
  EXPECT_TRUE(fs.faceMap.empty());  // no scan
  // The run's switches are its own copy: the program's options are as they were.
  EXPECT_EQ(cpdata->CadImportSettings.AutoRecogAutoHoles, 0);
}

TEST(ScanPipeline, WithoutASectionTheUserChoosesTheClassicPipeline) {
  struct Case {
    int answer;
    size_t machinings;
  } cases[] = {{platform::IDYES, 1}, {platform::IDNO, 0}};
  for (const Case& c : cases) {
    ScanFixture fx("scan_pipeline_nosection");
    fx.Drill(gp_Pnt(200, -30, 81), gp_Dir(0, 0, -1), 10, 20);
    fx.boxes->QueueAnswer(c.answer);
    COCCFaceScan fs;
    fx.Run(fs, [](const TopoDS_Shape&) { return TopTools_ListOfShape(); });
    ASSERT_EQ(fx.boxes->Boxes().size(), 1u);
    EXPECT_NE(fx.boxes->Boxes()[0].style & platform::MB_YESNO, 0u);
    EXPECT_EQ(fx.bar->cuts.size(), c.machinings) << c.answer;
  }
}
