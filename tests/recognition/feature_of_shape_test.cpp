// A contour whose walls are the run's current face set, as its machinings: standard shapes as
// features, other contours and holes too large to drill as milled shapes in depth passes, and the
// refusals with their report lines.
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/messages.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "recognition/current_path.h"
#include "recognition/feature_of_shape.h"
#include "recognition_fixture.h"

namespace {

namespace fs = std::filesystem;
using recognition::FeatureOfShape;
using recognition::SetContourFaceSet;

// An L-shaped outline on the top, x 100..160, y -50..-10, cut `depth` deep.
TopoDS_Shape LBody(double depth) {
  // The outline lies at z 81, one above the bar's top at z 80, so the cut breaks cleanly through
  // the top face instead of sharing a plane with it.
  BRepBuilderAPI_MakePolygon p;
  for (auto [x, y] : {std::pair{100.0, -50.0}, {160.0, -50.0}, {160.0, -30.0}, {130.0, -30.0}, {130.0, -10.0},
                      {100.0, -10.0}})
    p.Add(gp_Pnt(x, y, 81));
  p.Close();
  const TopoDS_Face f = BRepBuilderAPI_MakeFace(p.Wire(), Standard_True).Face();
  // The extra 1 makes up for the raised outline: a depth of 10 sweeps 11 down from z 81 and puts
  // the floor at z 70, 10 below the top.
  return BRepPrimAPI_MakePrism(f, gp_Vec(0, 0, -(depth + 1))).Shape();
}

// Gives a test its own shape, special and temporary folders and points cpdata at them; the whole
// tree goes when the object does, so a test declaring one per case starts each case with empty
// folders. The process id in the name keeps test programs running side by side apart.
struct ShapeFolders {
  fs::path root = fs::temp_directory_path() / ("tornix_fos_" + std::to_string(::getpid()));
  ShapeFolders() {
    for (const char* d : {"shp", "special", "tmp"}) fs::create_directories(root / d);
    // path::string() gives no separator at the end, so it is added here.
    cpdata->WorkFolders.ShpFolder = (root / "shp").string() + "/";
    cpdata->WorkFolders.SpecialFolder = (root / "special").string() + "/";
    cpdata->WorkFolders.TmpFolder = (root / "tmp").string() + "/";
  }
  ~ShapeFolders() { fs::remove_all(root); }
};

}  // namespace

// Each row cuts one body into the bar, makes the rim's walls the run's current face set and lets
// FeatureOfShape turn that set into cuts. Nothing but the rim, the direction, the two end points
// and the depth is handed over; the macro and the passes are what the test checks.
TEST(FeatureOfShape, ContoursOfTheTopBecomeFeaturesOrShapes) {
  struct Case {
    const char* what;
    TopoDS_Shape body;
    double depth;  // of the contour
    double maxDiam = 100, maxDepth = 50;
    bool acceptTooDeep = false;
    int made;
    const char* lav;  // of the first machining; nullptr for none
    // The expected size of cuts2, so a plain feature such as F02 counts as 1 and a refusal as 0.
    size_t passes = 0;
    const char* textKey = nullptr;  // a message the report holds
  };
  // The limits pick the branch. The cylinder has radius 15, so its diameter of 30 exceeds the
  // limit of 20 and it is milled; the L is 10 deep, which a maxDepth of 50 allows and one of 8
  // refuses unless acceptTooDeep is set.
  const Case cases[] = {
      {"sharp pocket", BRepPrimAPI_MakeBox(gp_Pnt(125, -40, 70), 50, 20, 11).Shape(), 10, 100, 50, false, 1, "F02", 1,
       "IDS_TASCA"},
      {"L-shaped pocket as a shape in two passes", LBody(10), 10, 100, 50, false, 1, "CP0001", 2, "IDS_MAX_DIAM_MILL_SHP"},
      {"round pocket too wide for a drill", BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(300, -30, 70), gp_Dir(0, 0, 1)), 15, 11).Shape(),
       10, 20, 50, false, 1, "CP0001", 2, nullptr},
      {"shape too deep", LBody(10), 10, 100, 8, false, 0, nullptr, 0, "IDS_SHAPE_NOT_CREATED"},
      {"shape too deep, accepted: passes of the default depth", LBody(10), 10, 100, 8, true, 1, "CP0001", 1,
       "IDS_MACH_DEPTH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecognitionFixture fx("feature_of_shape");
    ShapeFolders folders;
    cpdata->CadImportSettings.MaxDiam = c.maxDiam;
    cpdata->CadImportSettings.MaxDepth = c.maxDepth;
    fx.solid = BRepAlgoAPI_Cut(fx.solid, c.body).Shape();
    recognition::RecognitionRun& run = fx.Prepare();
    run.shapeDriver = std::make_unique<RecordingDriver>(folders.root / "special");
    // The window x 90..400, y -59..-1 stays inside the top's own boundary at y -60 and 0, so the
    // pocket's rim is found without the bar's edges.
    const std::vector<TopoDS_Edge> rim = EdgesAt(run.solid, 80, 90, 400, -59, -1);
    ASSERT_FALSE(rim.empty());
    // The two points are the contour's open end on the top and its floor. Their x of 150 is the
    // middle of the sharp pocket, the one case whose position is checked below.
    ASSERT_EQ(SetContourFaceSet(run, rim, gp_Dir(0, 0, 1), gp_Pnt(150, -30, 80), gp_Pnt(150, -30, 80 - c.depth),
                                c.depth, false),
              1);
    uint8_t done = 0;
    std::string text;
    int code = 0;
    EXPECT_EQ(FeatureOfShape(done, text, run, false, c.acceptTooDeep, &code), c.made) << text;
    if (c.textKey) EXPECT_NE(text.find(GetMessageText(c.textKey)), std::string::npos) << text;
    // A hole too wide for a drill is reported as the shape it becomes, with no empty label.
    if (c.maxDiam < 100) EXPECT_EQ(text.find("[ "), std::string::npos) << text;
    // This must stop the test on a wrong count, because cuts2[0] and back() are read below.
    ASSERT_EQ(fx.bar->cuts2.size(), c.passes) << text;
    // A refused row has no cut to look at: its passes are 0 and cuts2 is empty.
    if (!c.lav) continue;
    const QCut& first = *fx.bar->cuts2[0];
    EXPECT_EQ(first.Lav.name, c.lav);
    EXPECT_NEAR(first.alpha, 90, 1e-6);
    EXPECT_NEAR(first.offsetH.offset, 80, 1e-6);
    if (std::string(c.lav) == "F02") {
      EXPECT_EQ(done, 1);
      EXPECT_EQ(code, 1);
      // The box runs from x 125 over 50, so its middle is at 150.
      EXPECT_NEAR(first.position.start.offset, 150, 0.01);
      // The end depth is stored as a negative offset into the material, hence the sign change.
      EXPECT_NEAR(-first.depthRepeat.endV.offset, 10, 0.01);
      continue;
    }
    // A shape: its passes reach the depth of its blind floor, grouped when there are two; copies
    // in the temporary folder.
    EXPECT_EQ(done, 0);
    // An accepted contour that is too deep is milled to the default depth, not to its own depth of
    // 10.
    const double total = c.acceptTooDeep ? cpdata->CadImportSettings.DefaultDepth : c.depth;
    EXPECT_NEAR(-fx.bar->cuts2.back()->depthRepeat.endV.offset, total, 1e-6);
    // A single pass keeps groupLink 0; two or more carry a link other than 0.
    for (const QCut* pass : fx.bar->cuts2) EXPECT_EQ(pass->groupLink != 0, c.passes >= 2);
    // The copy's file name is in lower case although the macro is called CP0001, which matters on
    // a case-sensitive file system.
    EXPECT_TRUE(fs::exists(folders.root / "tmp" / "cp0001.lav"));
  }
}

TEST(FeatureOfShape, MissingFoldersAndShapesOff) {
  RecognitionFixture fx("feature_of_shape_limits");
  ShapeFolders folders;
  fx.solid = BRepAlgoAPI_Cut(fx.solid, LBody(10)).Shape();
  recognition::RecognitionRun& run = fx.Prepare();
  run.shapeDriver = std::make_unique<RecordingDriver>(folders.root / "special");
  const std::vector<TopoDS_Edge> rim = EdgesAt(run.solid, 80, 90, 400, -59, -1);
  // Sets the face set afresh before each call, so that no attempt depends on what the one before
  // left in the run.
  auto attempt = [&](std::string& text) {
    EXPECT_EQ(SetContourFaceSet(run, rim, gp_Dir(0, 0, 1), gp_Pnt(130, -30, 80), gp_Pnt(130, -30, 70), 10, false), 1);
    uint8_t done = 0;
    return FeatureOfShape(done, text, run, false, false);
  };
  std::string text;
  // ShapeFolders never creates "none", so this path is missing. Each folder is broken by itself,
  // and the shape folder is put right again before the special folder is tried.
  cpdata->WorkFolders.ShpFolder = (folders.root / "none").string() + "/";
  EXPECT_EQ(attempt(text), 0);
  EXPECT_NE(text.find(GetMessageText("IDS_SHP_PATH_MISSING")), std::string::npos) << text;
  cpdata->WorkFolders.ShpFolder = (folders.root / "shp").string() + "/";
  cpdata->WorkFolders.SpecialFolder = (folders.root / "none").string() + "/";
  EXPECT_EQ(attempt(text), 0);
  EXPECT_NE(text.find(GetMessageText("IDS_CANNOT_CREATE_LAVFILES")), std::string::npos) << text;
  EXPECT_TRUE(fx.bar->cuts2.empty());
  // Shapes off: nothing, no report.
  cpdata->WorkFolders.SpecialFolder = (folders.root / "special").string() + "/";
  // The switch is changed in the run's own options, since the run has already been prepared.
  run.options.recog.ShpCreationEnable = 0;
  EXPECT_EQ(attempt(text), 0);
  // The text still held the previous refusal's message, so an empty one shows that the call clears
  // it.
  EXPECT_TRUE(text.empty());
}

// Each pair is a pass's start and end depth. In the first row, 10 with a step of 6 needs two
// passes, which end at 5 and 10; the first starts at 3 and the second where the first ended.
// Negative depths give positive pairs, and a step of 0.00004 gives no passes.
TEST(FeatureOfShape, DepthPasses) {
  struct Case {
    double depth, start, step;
    std::vector<std::pair<double, double>> passes;
  } cases[] = {
      {10, 3, 6, {{3, 5}, {5, 10}}},
      {5, 3, 6, {{3, 5}}},
      {-12, -3, 6, {{3, 6}, {6, 12}}},
      {10, 3, 0.00004, {}},
  };
  for (const Case& c : cases) {
    const auto got = recognition::SplitDepthIntoPasses(c.depth, c.start, c.step);
    ASSERT_EQ(got.size(), c.passes.size()) << c.depth;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].first, c.passes[i].first, 1e-9);
      EXPECT_NEAR(got[i].second, c.passes[i].second, 1e-9);
    }
  }
}

namespace {

// A scan path as the scan pipeline hands it to the feature makers.
struct FakePath : recognition::CurrentScanPath {
  int side = recognition::kSideCodeUnset;
  int facesCode = 0;
  bool facesReversed = false;
  gp_Dir axis{1, 0, 0};
  // Counters that let the test see whether the path was consulted and whether its faces were
  // dropped.
  int asked = 0, discarded = 0;
  int SideCode() const override { return side; }
  void SetSideCode(int code) override { side = code; }
  gp_Dir AxisDirection() const override { return axis; }
  void SetAxisDirection(const gp_Dir& d) override { axis = d; }
  // Answers with the code and the reversal set by the row, whatever direction is asked about.
  int FacesDirection(const gp_Dir&, bool& reversed) override {
    ++asked;
    reversed = facesReversed;
    return facesCode;
  }
  void DiscardFaces() override { ++discarded; }
};

}  // namespace

// A path on the run supplies the side of the contour. With the side unset, the faces are asked
// once, and the answer is written back to the path as side and axis; with it known, they are not
// asked. Side 2, material on both sides, makes nothing and discards the path's faces.
TEST(FeatureOfShape, ScanPathDecidesTheSide) {
  // The L-shaped pocket is milled as a shape, the sharp pocket is a feature.
  struct Case {
    const char* what;
    bool shape;
    int side;  // of the path at entry
    gp_Dir axis;
    int facesCode;
    bool facesReversed;
    // A value of -1 leaves the number made unchecked; that row tests the path and the log alone.
    int made;
    int sideAfter;
    gp_Dir axisAfter;
    int asked, discarded;
    const char* trace;  // a log line the run must hold; nullptr for none
  };
  const gp_Dir up(0, 0, 1), down(0, 0, -1);
  const Case cases[] = {
      {"side unknown: the faces tell it and the path keeps it", true, recognition::kSideCodeUnset, {1, 0, 0}, 1, false,
       1, 1, up, 1, 0, "---------------------------------- T_E_A in FeatureOfShape: NO REV"},
      {"side unknown, the faces open on both sides: the path's faces are discarded", true,
       recognition::kSideCodeUnset, {1, 0, 0}, 2, false, 0, 2, up, 1, 1, nullptr},
      {"side unknown, the contour faces into the material", true, recognition::kSideCodeUnset, {1, 0, 0}, 1, true, -1,
       -1, down, 1, 0, "---------------------------------- T_E_A in FeatureOfShape: REV"},
      {"side known: the faces are not asked", true, -1, up, 0, false, 1, -1, up, 0, 0, nullptr},
      {"a feature of a path with material on both sides is discarded", false, 2, up, 0, false, 0, 2, up, 0, 1,
       "-------------------------------- - T_E_A in F_T_C"},
      {"a feature of a path with its side known", false, 1, up, 0, false, 1, 1, up, 0, 0,
       "-------------------------------- - T_E_A in F_T_C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecognitionFixture fx("scan path side");
    ShapeFolders folders;
    fx.solid = BRepAlgoAPI_Cut(fx.solid, c.shape ? LBody(10) : BRepPrimAPI_MakeBox(gp_Pnt(125, -40, 70), 50, 20, 11).Shape())
                   .Shape();
    recognition::RecognitionRun& run = fx.Prepare();
    run.shapeDriver = std::make_unique<RecordingDriver>(folders.root / "special");
    // A new path for each case starts both counters at 0.
    FakePath path;
    path.side = c.side, path.axis = c.axis, path.facesCode = c.facesCode, path.facesReversed = c.facesReversed;
    // The run gets only the address, so path has to live until FeatureOfShape has returned.
    run.currentPath = &path;
    const std::vector<TopoDS_Edge> rim = EdgesAt(run.solid, 80, 90, 400, -59, -1);
    ASSERT_EQ(SetContourFaceSet(run, rim, up, gp_Pnt(150, -30, 80), gp_Pnt(150, -30, 70), 10, false), 1);
    uint8_t done = 0;
    std::string text;
    const int made = FeatureOfShape(done, text, run, false, false);
    if (c.made >= 0) {
      EXPECT_EQ(made, c.made) << text;
    }
    if (c.made == 0) {
      EXPECT_TRUE(fx.bar->cuts2.empty());
    }
    EXPECT_EQ(path.side, c.sideAfter);
    // Opposite directions are pi apart, so this tells up from down. Rows with the side unset start
    // with the axis along x, so a match also proves that it was rewritten.
    EXPECT_LT(path.axis.Angle(c.axisAfter), 1e-9);
    EXPECT_EQ(path.asked, c.asked);
    EXPECT_EQ(path.discarded, c.discarded);
    if (c.trace) {
      // The whole log line has to match, not just a part of it.
      EXPECT_NE(std::find(run.Log().begin(), run.Log().end(), c.trace), run.Log().end());
    }
  }
}
