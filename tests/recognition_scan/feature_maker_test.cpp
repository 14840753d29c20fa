// A contour picked by its rim and confirmed becomes its machining through the engine's contour
// maker: a standard pocket as its feature, another outline as a shape milled in depth passes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "../recognition/recognition_fixture.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "recognition/scan/contour_picks.h"
#include "recognition/scan/feature_maker_hook.h"
#include "scan_solids.h"

namespace {

namespace fs = std::filesystem;
using recognition::scan::ContourPicks;

}  // namespace

TEST(FeatureMaker, AConfirmedContourBecomesItsFeatureOrAShape) {
  struct Case {
    const char* what;
    std::vector<TopoDS_Shape> tools;  // boxes cut 10 deep out of the top
    const char* lav;
    size_t machinings;
  } cases[] = {
      {"pocket 50 x 20", {scan_test::ToolBox(gp_Pnt(125, -40, 70), 50, 20, 11, 0)}, "F02", 1},
      // An L of two boxes: no standard shape; its 10 of depth make two passes.
      {"L-shaped pocket",
       {scan_test::ToolBox(gp_Pnt(100, -50, 70), 60, 20, 11, 0), scan_test::ToolBox(gp_Pnt(100, -31, 70), 30, 21, 11, 0)},
       "CP0001",
       2},
  };
  recognition::scan::InstallFeatureOfShapeMaker();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecognitionFixture fx("feature_maker");
    const fs::path special = fs::temp_directory_path() / ("tornix_maker_" + std::to_string(::getpid()));
    fs::create_directories(special);
    cpdata->WorkFolders.ShpFolder = cpdata->WorkFolders.SpecialFolder = cpdata->WorkFolders.TmpFolder =
        special.string() + "/";
    for (const TopoDS_Shape& t : c.tools) fx.solid = scan_test::Cut(fx.solid, t);
    fx.Prepare();
    fx.run->shapeDriver = std::make_unique<RecordingDriver>(special);
    ContourPicks picks(*fx.run);
    for (int round = 0; round < 2; ++round)
      for (const TopoDS_Edge& e : EdgesAt(fx.run->solid, 80, 90, 200, -59, -1)) picks.AddEdge(e);
    std::string message, report;
    ASSERT_EQ(picks.Build(message), ContourPicks::kFlat) << message;
    EXPECT_EQ(picks.Accept(true, report), 1) << report;
    ASSERT_EQ(fx.bar->cuts2.size(), c.machinings) << report;
    EXPECT_EQ(fx.bar->cuts2[0]->Lav.name, c.lav);
    EXPECT_NEAR(-fx.bar->cuts2.back()->depthRepeat.endV.offset, 10, 0.01);
    fs::remove_all(special);
  }
  ContourPicks::SetMaker(nullptr);
}
