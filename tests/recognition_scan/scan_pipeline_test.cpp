// The scan pipeline on bars of a sample profile with milled features: the machinings it makes,
// and what it does when the scan cannot run.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "../recognition/recognition_fixture.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "recognition/piece_marks.h"
#include "recognition/scan/face_scan.h"
#include "recognition/scan/notch_group_sort.h"
#include "recognition/feature_of_shape.h"
#include "recognition/scan/scan_path_side.h"
#include "recognition/scan/scan_pipeline.h"
#include "scan_fixture.h"
#include "scan_solids.h"

namespace {

using recognition::scan::COCCFaceScan;
using scan_test::AddBlade;
using scan_test::Blades;
using scan_test::DepthOf;
using scan_test::MitreTail;
using scan_test::Param;
using scan_test::PocketPath;
using scan_test::ScanFixture;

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

TEST(ScanPipeline, TheEndsOfTheBar) {
  struct Case {
    const char* what;
    const char* series;
    const char* code;
    std::function<void(CadImportSettingsData&)> set;
    std::function<TopoDS_Shape(const TopoDS_Shape&)> cut;
    std::vector<double> bladeX;  // the blade cuts along the bar
    double angle1, angle2;       // the piece's end-cut angles after the run
  } cases[] = {
      {"blade cuts of the square head and the mitred tail", "SAMPLE", "RECT60X80",
       [](CadImportSettingsData& o) { o.AutoRecogCompleteCuts = 1; }, MitreTail, {0, 1001}, 0, 0},
      {"a notch within the blade's reach: its face and along the bar", "SAMPLE", "RECT60X80",
       [](CadImportSettingsData& o) { o.AutoRecogNotching = 1; },
       [](const TopoDS_Shape& s) {
         return scan_test::Cut(s, BRepPrimAPI_MakeBox(gp_Pnt(950, -70, 40), 150, 80, 50).Shape());
       },
       {950, 950}, 0, 0},
      {"the cut module takes the angles of the ends", "TUBES", "RT6040",
       [](CadImportSettingsData& o) { o.AutoRecogCompleteCutModuleCuts = 1; }, MitreTail, {}, 45, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScanFixture fx("scan_pipeline_ends", c.series, c.code);
    cpdata->MachineDescription.CutModuleCutMode = 1;
    c.set(cpdata->CadImportSettings);
    AddBlade(fx);
    fx.solid = c.cut(fx.solid);
    fx.section = scan_test::HeadSection(fx.solid);
    fx.bar->endAngle1 = fx.bar->endAngle2 = 0;
    COCCFaceScan fs;
    fx.Run(fs);
    ASSERT_FALSE(fx.run->Outcome().failed);
    const auto blades = Blades(fx.bar->cuts);
    ASSERT_EQ(blades.size(), c.bladeX.size());
    for (size_t i = 0; i < blades.size(); ++i) EXPECT_NEAR(blades[i]->position.start.offset, c.bladeX[i], 1e-6) << i;
    EXPECT_NEAR(fx.bar->endAngle1, c.angle1, 1e-6);
    EXPECT_NEAR(fx.bar->endAngle2, c.angle2, 1e-6);
    EXPECT_EQ(recognition::RecognisedMark(*fx.bar), 1);
    // The end-face question goes with the scan.
    EXPECT_FALSE(fx.run->onBarEndFace);
    for (const std::string& w : fx.run->Warnings()) ADD_FAILURE() << w;
  }
}

TEST(ScanPipeline, PointsOnTheEndFacesOfTheBar) {
  ScanFixture fx("scan_pipeline_end_points");
  fx.solid = MitreTail(fx.solid);
  fx.section = scan_test::HeadSection(fx.solid);
  COCCFaceScan fs;
  fx.Run(fs);
  // Asked only while the scan is ready.
  EXPECT_FALSE(recognition::scan::IsPointOnBarEndFace(fs, gp_Pnt(0, -30, 40)));
  fs.scanReady = 1;
  struct Case {
    gp_Pnt p;
    bool onEnd;
  } cases[] = {{{0, -30, 40}, true},       // the square head
               {{0.005, -59, 1}, true},    // within 0.01 of it
               {{500, -30, 80}, false},    // the top
               {{960, -30, 40}, false}};   // the mitred tail is no face across the bar
  for (const Case& c : cases)
    EXPECT_EQ(recognition::scan::IsPointOnBarEndFace(fs, c.p), c.onEnd) << c.p.X() << " " << c.p.Z();
}

TEST(ScanPipeline, AFaceGroupWithMaterialOnBothSidesTakesTheWallsOfItsOpenSide) {
  ScanFixture fx("scan_pipeline_group_walls");
  // A slot 12 wide and 8 deep across the whole top: seen along X, material before and behind.
  fx.solid = scan_test::Cut(fx.solid, BRepPrimAPI_MakeBox(gp_Pnt(500, -61, 72), 12, 62, 10).Shape());
  cpdata->CadImportSettings.AutoRecogMidPieceFeatures = 0;
  cpdata->CadImportSettings.AutoRecogAutoHoles = 1;  // the scan runs, its paths left alone
  COCCFaceScan fs;
  fx.Run(fs);
  ASSERT_TRUE(fx.bar->cuts.empty());
  std::vector<recognition::scan::ScanFace*> group;
  for (auto& [key, f] : fs.faceMap) {
    const gp_Pnt& m = f->midPoint;
    if (m.X() > 499 && m.X() < 513 && m.Z() > 71 && m.Z() < 80.5) group.push_back(f.get());
  }
  ASSERT_EQ(group.size(), 3u);  // two walls and the floor
  const gp_Dir alongX(1, 0, 0);
  const size_t added = fs.addedPaths.size();
  EXPECT_EQ(recognition::scan::Recog_Any(&group, nullptr, *fx.run, fs, gp_Pnt(500, -30, 40), &alongX), 1);
  // The walls around the open top make a pocket 60 x 12, 8 deep, from above.
  ASSERT_EQ(fs.addedPaths.size(), added + 1);
  ASSERT_EQ(fx.bar->cuts2.size(), 1u);
  const QCut& m = *fx.bar->cuts2[0];
  EXPECT_EQ(m.Lav.name, "F02");
  EXPECT_NEAR(Param(m, 1), 60, 0.01);
  EXPECT_NEAR(Param(m, 2), 12, 0.01);
  EXPECT_NEAR(DepthOf(m), 8, 0.01);
  EXPECT_NEAR(m.alpha, 90, 0.01);
  for (const auto* f : group) EXPECT_EQ(f->recogState, 1);
}

TEST(ScanPipeline, StepsTheMachineOrTheToolsDoNotAllowAreToldAndLeftOut) {
  using W = std::vector<std::string>;
  struct Case {
    const char* what;
    std::function<void(CadImportSettingsData&)> set;
    int machine;
    bool shapeFolder;
    W told;
  } cases[] = {
      {"the cut module alone on a machine without it: nothing left to do",
       [](CadImportSettingsData& o) {
         o.AutoRecogMidPieceFeatures = o.AutoRecogFeatureInSup = 0;
         o.AutoRecogCompleteCutModuleCuts = 1;
       },
       2, true, W{"IDS_CUT_MODULE_NOT_AVAILABLE", "IDS_NO_AUTOMATIC_PROCEDURE_ENABLED"}},
      {"notching without a blade", [](CadImportSettingsData& o) { o.AutoRecogNotching = 1; }, 2, true,
       W{"IDS_BLADE_TOOL_NOT_FOUND"}},
      {"complete cuts milled without their tool",
       [](CadImportSettingsData& o) {
         o.AutoRecogSlotEndMilling = 1;
         o.SlotEndMillingToolName = "NOSUCHMILL";
       },
       2, true, W{"IDS_SLOT_END_MILLING_TOOL_NOT_FOUND"}},
      {"blade cuts on a machine without blades: off without a word",
       [](CadImportSettingsData& o) { o.AutoRecogCompleteCuts = 1; }, 14, true, W{}},
      {"shapes without their folder", [](CadImportSettingsData& o) { o.ShpCreationEnable = 1; }, 2, false,
       W{"IDS_SHP_PATH_MISSING"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScanFixture fx("scan_pipeline_switches");
    cpdata->MachineDescription.CutModuleCutMode = 0;
    cpdata->MachineDescription.IdMachine = c.machine;
    cpdata->CadImportSettings.ShpCreationEnable = 0;
    if (!c.shapeFolder) cpdata->WorkFolders.ShpFolder = cpdata->WorkFolders.WorkFolder + "missing/";
    c.set(cpdata->CadImportSettings);
    fx.solid = MitreTail(fx.solid);
    fx.section = scan_test::HeadSection(fx.solid);
    COCCFaceScan fs;
    fx.Run(fs);
    EXPECT_EQ(fx.run->Warnings(), c.told);
    EXPECT_TRUE(Blades(fx.bar->cuts).empty());
  }
}

TEST(ScanPipeline, FeaturesOnSurfacesBeforeTheMidPieceStepTakeTheirPaths) {
  struct Case {
    int before;  // features on surfaces before the mid-piece step
    uint8_t pathTaken;
  } cases[] = {{1, 1}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    ScanFixture fx("scan_pipeline_surfaces");
    cpdata->CadImportSettings.AutoRecogFeatureInSup = 1;
    cpdata->CadImportSettings.AutoRecogFeatureInSupAfter = c.before ? 0 : 1;
    fx.solid = scan_test::Cut(fx.solid, scan_test::ToolBox(gp_Pnt(300, -40, 70), 40, 20, 20, 5));
    COCCFaceScan fs;
    EXPECT_EQ(fx.Run(fs), 1);
    ASSERT_EQ(fx.bar->cuts.size(), 1u);
    EXPECT_EQ(fx.bar->cuts[0]->Lav.name, "F02");
    uint8_t taken = 0;
    for (auto& p : fs.paths)
      if (p->active && p->side == 0 && p->featureFaceCount > 0) taken = std::max(taken, p->featureMade);
    EXPECT_EQ(taken, c.pathTaken);
  }
}

namespace {

// An L-shaped outline cut 10 deep into the top (x 300..360, y -50..-10): milled as a shape.
TopoDS_Shape LPocket() {
  BRepBuilderAPI_MakePolygon p;
  for (auto [x, y] : {std::pair{300.0, -50.0}, {360.0, -50.0}, {360.0, -30.0}, {330.0, -30.0}, {330.0, -10.0},
                      {300.0, -10.0}})
    p.Add(gp_Pnt(x, y, 81));
  p.Close();
  return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(p.Wire(), Standard_True).Face(), gp_Vec(0, 0, -11)).Shape();
}

// Shape, special and temporary folders of their own for the shapes a test mills.
struct ShapeFolders {
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("tornix_scan_" + std::to_string(::getpid()));
  ShapeFolders() {
    for (const char* d : {"shp", "special", "tmp"}) std::filesystem::create_directories(root / d);
    cpdata->WorkFolders.ShpFolder = (root / "shp").string() + "/";
    cpdata->WorkFolders.SpecialFolder = (root / "special").string() + "/";
    cpdata->WorkFolders.TmpFolder = (root / "tmp").string() + "/";
  }
  ~ShapeFolders() { std::filesystem::remove_all(root); }
};

bool Logged(const recognition::RecognitionRun& run, const std::string& line) {
  return std::find(run.Log().begin(), run.Log().end(), line) != run.Log().end();
}

}  // namespace

TEST(ScanPipeline, APathsFeatureTakesThePathsSide) {
  struct Case {
    const char* what;
    bool shape;
    int side;  // of the path before its feature is made
    int made;
    double h, alpha;  // of the machining made
    const char* trace;
  } cases[] = {
      {"pocket of a path closed in on both sides: discarded", false, 2, 0, 0, 0,
       "-------------------------------- - T_E_A in F_T_C"},
      {"pocket of a path whose side is known", false, -1, 1, 80, 90, "-------------------------------- - T_E_A in F_T_C"},
      {"shape of a path closed in on both sides: discarded", true, 2, 0, 0, 0, nullptr},
      {"shape of a path whose side is not known: its floor turns it out of the material", true,
       recognition::kSideCodeUnset, 1, 80, 90, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScanFixture fx("scan_pipeline_path_side");
    ShapeFolders folders;
    fx.solid = scan_test::Cut(fx.solid, c.shape ? LPocket() : scan_test::ToolBox(gp_Pnt(300, -40, 70), 40, 20, 20, 5));
    cpdata->CadImportSettings.AutoRecogMidPieceFeatures = 0;
    cpdata->CadImportSettings.AutoRecogAutoHoles = 1;  // the scan runs, its paths left alone
    COCCFaceScan fs;
    fx.Run(fs);
    fx.bar->ClearCutsAndObjects();
    auto* path = PocketPath(fs);
    ASSERT_NE(path, nullptr);
    path->sideCode = static_cast<int16_t>(c.side);
    fx.run->shapeDriver = std::make_unique<RecordingDriver>(folders.root / "special");
    EXPECT_EQ(recognition::scan::Recog_Any(nullptr, path, *fx.run, fs, gp_Pnt(500, -30, 40), nullptr), c.made);
    EXPECT_EQ(fx.run->currentPath, nullptr);
    if (c.trace) EXPECT_TRUE(Logged(*fx.run, c.trace));
    if (c.made == 0) {
      EXPECT_TRUE(fx.bar->cuts2.empty());
      continue;
    }
    ASSERT_FALSE(fx.bar->cuts2.empty());
    for (const QCut* m : fx.bar->cuts2) {
      EXPECT_EQ(m->Lav.name, c.shape ? "CP0001" : "F02");
      EXPECT_NEAR(m->offsetH.offset, c.h, 0.01);
      EXPECT_NEAR(m->alpha, c.alpha, 0.01);
    }
  }
}

// The contour of a path's faces whose side is not known yet: the path's faces tell the side,
// and a contour seen from inside the material is taken from its other end.
TEST(ScanPipeline, AContourTakesTheSideOfItsPathsFaces) {
  ScanFixture fx("scan_pipeline_contour_side");
  ShapeFolders folders;
  fx.solid = scan_test::Cut(fx.solid, LPocket());
  cpdata->CadImportSettings.AutoRecogMidPieceFeatures = 0;
  cpdata->CadImportSettings.AutoRecogAutoHoles = 1;
  COCCFaceScan fs;
  fx.Run(fs);
  fx.bar->ClearCutsAndObjects();
  auto* path = PocketPath(fs);
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->sideCode, recognition::kSideCodeUnset);
  recognition::RecognitionRun& run = *fx.run;
  run.shapeDriver = std::make_unique<RecordingDriver>(folders.root / "special");
  const gp_Dir down(0, 0, -1);
  // The floor's outline seen from the floor downwards, into the material.
  const std::vector<TopoDS_Edge> floor = EdgesAt(run.solid, 70, 299, 361, -51, -9);
  ASSERT_EQ(SetContourFaceSet(run, floor, down, gp_Pnt(315, -30, 70), gp_Pnt(315, -30, 80), 10, false), 1);
  {
    const recognition::scan::CurrentPathScope current(run, path, fs);
    uint8_t done = 0;
    std::string text;
    EXPECT_EQ(recognition::FeatureOfShape(done, text, run, false, true), 1) << text;
  }
  EXPECT_EQ(run.currentPath, nullptr);
  EXPECT_TRUE(Logged(run, "---------------------------------- T_E_A in FeatureOfShape: REV"));
  EXPECT_EQ(path->sideCode, -1);
  EXPECT_LT(path->axis.Direction().Angle(gp_Dir(0, 0, 1)), 1e-9);
  ASSERT_FALSE(fx.bar->cuts2.empty());
  for (const QCut* m : fx.bar->cuts2) {
    EXPECT_NEAR(m->offsetH.offset, 80, 0.01);
    EXPECT_NEAR(m->alpha, 90, 0.01);
  }
  EXPECT_NEAR(DepthOf(*fx.bar->cuts2.back()), 10, 0.01);
}

// The notch groups go to the sorter the program installed; without one nothing is sorted.
TEST(ScanPipeline, NotchGroupsGoToTheInstalledSorter) {
  QBar bar;
  EXPECT_FALSE(recognition::scan::SortNotchGroups({3}, bar));
  std::vector<std::vector<uint16_t>> sorted;
  recognition::scan::SetCutGroupSorter([&](const std::vector<uint16_t>& groups, QBar&) { sorted.push_back(groups); });
  EXPECT_FALSE(recognition::scan::SortNotchGroups({}, bar));
  EXPECT_TRUE(recognition::scan::SortNotchGroups({3, 7}, bar));
  recognition::scan::SetCutGroupSorter({});
  EXPECT_EQ(sorted, (std::vector<std::vector<uint16_t>>{{3, 7}}));
}

// Outlines the scan mills as shapes: the contour handed to the shape driver (its vertices
// relative to the shape's start, its leads), the approach direction and the depth passes.
TEST(ScanPipeline, MilledOutlinesBecomeShapes) {
  struct Case {
    const char* name;
    std::function<TopoDS_Shape(const TopoDS_Shape&)> cut;
    std::vector<std::pair<double, double>> vertices;  // after the start point
    double x, h, w, alpha;
    std::vector<double> depths;  // of the passes
  } cases[] = {
      // A pocket 40 x 20 (corners of 5) reaching 5 beyond the front into the neighbouring face:
      // an open outline from the front edge round the back and out again.
      {"pocket reaching into the front face",
       [](const TopoDS_Shape& s) { return scan_test::Cut(s, scan_test::ToolBox(gp_Pnt(300, -15, 70), 40, 20, 20, 5)); },
       {{0, -10}, {-5, -15}, {-35, -15}, {-40, -10}, {-40, 0}}, 340, 80, 0, 90, {5, 10}},
      // A slot 12 wide and 8 deep across the whole top: open at both ends along the width, milled
      // through it, with a lead of 3 above the top at both ends.
      {"slot open on both sides",
       [](const TopoDS_Shape& s) { return scan_test::Cut(s, BRepPrimAPI_MakeBox(gp_Pnt(500, -61, 72), 12, 62, 10).Shape()); },
       {{0, -3}, {0, -11}, {12, -11}, {12, -3}, {12, 0}}, 500, 83, 60, 0,
       {5.54545, 11.0909, 16.6364, 22.1818, 27.7273, 33.2727, 38.8182, 44.3636, 49.9091, 55.4545, 61}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScanFixture fx("scan_pipeline_outlines");
    ShapeFolders folders;
    fx.solid = c.cut(fx.solid);
    recognition::RecognitionRun& run = fx.Prepare();
    auto* driver = new RecordingDriver(folders.root / "special");
    run.shapeDriver.reset(driver);
    recognition::scan::ScanRunOptions o;
    o.section = [&fx](const TopoDS_Shape&) { return fx.section; };
    COCCFaceScan fs;
    EXPECT_EQ(recognition::scan::AutomaticFeatureRecognition_2(run, fs, 0, o), static_cast<int>(c.depths.size()));
    ASSERT_EQ(driver->ends.size(), c.vertices.size());
    for (size_t i = 0; i < c.vertices.size(); ++i) {
      EXPECT_NEAR(driver->ends[i].first, c.vertices[i].first, 0.01) << i;
      EXPECT_NEAR(driver->ends[i].second, c.vertices[i].second, 0.01) << i;
    }
    ASSERT_EQ(fx.bar->cuts.size(), c.depths.size());
    for (size_t i = 0; i < c.depths.size(); ++i) {
      const QCut& m = *fx.bar->cuts[i];
      EXPECT_EQ(m.Lav.name, "CP0001");
      EXPECT_NEAR(m.position.start.offset, c.x, 0.01);
      EXPECT_NEAR(m.offsetH.offset, c.h, 0.01);
      EXPECT_NEAR(m.offsetW.offset, c.w, 0.01);
      EXPECT_NEAR(m.alpha, c.alpha, 0.01);
      EXPECT_NEAR(DepthOf(m), c.depths[i], 0.01) << i;
    }
  }
}
