// Holes recognised on bars of a sample profile: the profile's extrusion minus known drill bodies.
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Fuse.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <gp_Lin.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>

#include <algorithm>
#include <cmath>

#include "core/runtime_data.h"
#include "core/settings.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "recognition/recognition_records.h"
#include "recognition/scan/tap_tool_records.h"
#include "recognition/tap_tools.h"
#include "recognition_fixture.h"

namespace {

using recognition::RecognitionRun;

// A bar RECT60X80: the solid spans x 0..1000, y -60..0, z 0..80.
struct Hole {
  const char* what;
  gp_Pnt from;  // start of the drill body, outside the bar
  gp_Dir dir;   // into the material
  double d, length;
};

// What one machining of the piece must be: side (alpha), position, diameter, depth, tool.
struct Expected {
  double alpha, x, h, w, d, depth;
  const char* tool;  // "" when no tool of the document fits
};

// The machining's depth: the last value of its depth passes.
double DepthOf(const QCut& c) { return -c.depthRepeat.endV.offset; }

std::string Describe(const QCut& c) {
  char b[200];
  std::snprintf(b, sizeof b, "%s alpha %.2f x %.2f h %.2f w %.2f d %.2f depth %.2f tool %s", c.Lav.name.c_str(),
                c.alpha, c.position.start.offset, c.offsetH.offset, c.offsetW.offset,
                c.Lav.params ? (*c.Lav.params)[0].value : -1, DepthOf(c), c.tools[0].name.c_str());
  return b;
}

void ExpectMachining(const QCut& c, const Expected& e) {
  SCOPED_TRACE(Describe(c));
  EXPECT_EQ(c.Lav.name, "F01");
  EXPECT_NEAR(c.alpha, e.alpha, 0.01);
  EXPECT_NEAR(c.position.start.offset, e.x, 0.01);
  EXPECT_NEAR(c.offsetH.offset, e.h, 0.01);
  EXPECT_NEAR(c.offsetW.offset, e.w, 0.01);
  ASSERT_TRUE(c.Lav.params);
  EXPECT_NEAR((*c.Lav.params)[0].value, e.d, 0.01);
  EXPECT_NEAR(DepthOf(c), e.depth, 0.01);
  EXPECT_EQ(c.tools[0].name, e.tool);
  EXPECT_EQ(c.noToolFlag, e.tool[0] ? 0 : 1);
}

// The piece's machinings in the order of their X, then H (the run's own order is the solid's
// face order, which the test does not fix).
std::vector<const QCut*> ByPosition(const QBar& bar) {
  std::vector<const QCut*> v(bar.cuts.begin(), bar.cuts.end());
  std::stable_sort(v.begin(), v.end(), [](const QCut* a, const QCut* b) {
    if (std::fabs(a->position.start.offset - b->position.start.offset) > 0.01)
      return a->position.start.offset < b->position.start.offset;
    return a->offsetH.offset < b->offsetH.offset;
  });
  return v;
}

TEST(RecognizeHoles, DrilledHolesOnEveryFace) {
  struct Case {
    std::vector<Hole> holes;
    std::vector<Expected> expected;
    std::vector<std::string> warnings;  // told once each, the hole of diameter 5 has no tool
  };
  const Case cases[] = {
      // Blind holes with flat bottoms, of three diameters, on the four long faces. The depth
      // passes end at the bottom (the hole ends at its wall's end: no added depth).
      {{{"top", {100, -30, 60}, {0, 0, 1}, 8, 21},
        {"front", {300, 1, 40}, {0, -1, 0}, 10, 16},
        {"bottom", {500, -20, -1}, {0, 0, 1}, 5, 13},
        {"back", {700, -61, 20}, {0, 1, 0}, 8, 11}},
       {{90, 100, 80, 30, 8, 20, "D8"},
        {180, 300, 40, 0, 10, 15, "D10"},
        {270, 500, 0, 20, 5, 12, ""},
        {0, 700, 20, 60, 8, 10, "D8"}},
       {"IDS_TOOL_NOT_ASSIGNED"}},
      // Nothing to find: the plain extrusion.
      {{}, {}, {}},
      // Too deep for the machine (MAX_DEPTH 50): refused, no machining, and the user is told.
      {{{"deep", {400, -30, 20}, {0, 0, 1}, 8, 61}, {"deeper", {600, -30, 20}, {0, 0, 1}, 8, 61}},
       {},
       {"IDS_FEATURE_NOT_MACHINED"}},
  };
  for (const Case& c : cases) {
    RecognitionFixture fx("holes");
    for (const Hole& h : c.holes) fx.Drill(h.from, h.dir, h.d, h.length);
    RecognitionRun& run = fx.Prepare();
    std::string text;
    run.AutomaticFeatureRecognition(1, 0, &text);
    SCOPED_TRACE(text);
    ASSERT_FALSE(run.Outcome().failed);
    const auto got = ByPosition(*fx.bar);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) ExpectMachining(*got[i], c.expected[i]);
    EXPECT_TRUE(fx.bar->cuts2.empty());
    EXPECT_EQ(run.Warnings(), c.warnings);
  }
}

TEST(RecognizeHoles, RadiusLimitAndBosses) {
  // A radius equal to half of MAX_DIAM is a hole; a larger one, or a boss, is not.
  RecognitionFixture fx("limits");
  fx.Drill({100, -30, 60}, {0, 0, 1}, 16, 21);
  fx.Drill({300, -30, 60}, {0, 0, 1}, 16.5, 21);
  const TopoDS_Shape boss = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(600, -30, 79), gp_Dir(0, 0, 1)), 5, 10).Shape();
  fx.solid = BRepAlgoAPI_Fuse(fx.solid, boss).Shape();
  cpdata->CadImportSettings.MaxDiam = 16;
  RecognitionRun& run = fx.Prepare();
  run.AutomaticFeatureRecognition(1, 0, nullptr);
  ASSERT_EQ(fx.bar->cuts.size(), 1u);
  EXPECT_NEAR((*fx.bar->cuts[0]->Lav.params)[0].value, 16, 0.01);
  EXPECT_NE(std::find(run.Log().begin(), run.Log().end(), "CYL. FULL HOLE. DELETE!"), run.Log().end());
}

TEST(RecognizeHoles, TappedHoleFromCoaxialCylinders) {
  // An M8 thread (core 6.8, pitch 1.25) 10 deep from the top: cylinders of the two radii.
  auto threaded = [](RecognitionFixture& fx) {
    TopoDS_Shape thread;
    const double pitch = 1.25;
    for (int i = 0; i < 8; ++i) {
      const double z = 80 - (i + 1) * pitch;
      const TopoDS_Shape core = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(200, -30, z), gp_Dir(0, 0, 1)), 3.4, pitch / 2).Shape();
      const TopoDS_Shape outer =
          BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(200, -30, z + pitch / 2), gp_Dir(0, 0, 1)), 4, pitch / 2 + (i == 0 ? 1 : 0)).Shape();
      const TopoDS_Shape both = BRepAlgoAPI_Fuse(core, outer).Shape();
      thread = thread.IsNull() ? both : BRepAlgoAPI_Fuse(thread, both).Shape();
    }
    fx.solid = BRepAlgoAPI_Cut(fx.solid, thread).Shape();
  };
  {
    // Without a tap for M8 only the pre-drilling is made.
    RecognitionFixture fx("tapped");
    threaded(fx);
    RecognitionRun& run = fx.Prepare();
    run.AutomaticFeatureRecognition(1, 0, nullptr);
    ASSERT_EQ(fx.bar->cuts.size(), 1u) << Describe(*fx.bar->cuts.back());
    ExpectMachining(*fx.bar->cuts[0], {90, 200, 80, 30, 6.8, 10 + 1, ""});
  }
  // The tap of the tool table: without its data it is no tap of the recognition; with its
  // pre-hole on, the pre-drilling and the tap, grouped; with it off, the tap alone.
  struct TapCase {
    const char* line;  // "" none stored
    bool tap, predrill;
  } taps[] = {{"", false, true}, {"1 8 1.25 6.8 5 _dummy_", true, true}, {"1 8 1.25 -6.8 5 _dummy_", true, false}};
  for (const TapCase& c : taps) {
    SCOPED_TRACE(c.line);
    RecognitionFixture fx("tap8");
    recognition::scan::InstallTapToolRecords();
    cpdata->MachineName = "M1";
    if (c.line[0]) WriteIniString(cpdata->RecognitionIniPath, "TOOLSDATA_M1", "TAP8", c.line);
    threaded(fx);
    auto tap = std::make_unique<QUtensile>();
    tap->name = "TAP8";
    tap->kind = 4;
    tap->totalLength = 110;
    tap->AddSection(8, 50, QUtensile::kCutting);
    fx.tools.push_back(std::move(tap));
    RecognitionRun& run = fx.Prepare();
    run.AutomaticFeatureRecognition(1, 0, nullptr);
    recognition::SetTapToolSource(nullptr);
    ASSERT_EQ(fx.bar->cuts.size(), size_t(c.tap) + size_t(c.predrill));
    if (c.predrill) ExpectMachining(*fx.bar->cuts[0], {90, 200, 80, 30, 6.8, 10 + 1, ""});
    if (!c.tap) continue;
    const QCut& t = *fx.bar->cuts.back();
    ExpectMachining(t, {90, 200, 80, 30, 8, 10 + 5, "TAP8"});
    EXPECT_EQ(t.subKind, 11);
    EXPECT_EQ(t.holeSize, 125);
    if (!c.predrill) continue;
    EXPECT_EQ(fx.bar->cuts[0]->groupLink, t.groupLink);
    EXPECT_GT(t.groupLink, 0);
  }
}

TEST(RecognizeHoles, CountersunkHole) {
  // A 90 degree countersink of 12 over a bore of 6 drilled 20 below it, from the top.
  // From the entry e into the material along u; `bspline`: the cone comes as a B-spline surface.
  auto countersunkAt = [](RecognitionFixture& fx, const gp_Pnt& e, const gp_Dir& u, bool bspline = false) {
    const gp_Dir out = u.Reversed();
    const TopoDS_Shape bore = BRepPrimAPI_MakeCylinder(gp_Ax2(e.Translated(gp_Vec(u) * 23), out), 3, 24).Shape();
    const TopoDS_Shape cone = BRepPrimAPI_MakeCone(gp_Ax2(e.Translated(gp_Vec(u) * 3), out), 3, 7, 4).Shape();
    fx.solid = BRepAlgoAPI_Cut(fx.solid, BRepAlgoAPI_Fuse(bore, bspline ? AsBSpline(cone) : cone).Shape()).Shape();
  };
  auto countersunk = [&](RecognitionFixture& fx, bool bspline = false) {
    countersunkAt(fx, {400, -30, 80}, {0, 0, -1}, bspline);
  };
  const auto withSink = [](RecognitionFixture& fx) { fx.AddSinkTool(); };
  {
    // Without a countersink tool only the bore's drilling is made, from the top.
    RecognitionFixture fx("no sink tool");
    countersunk(fx);
    RecognitionRun& run = fx.Prepare();
    run.AutomaticFeatureRecognition(1, 0, nullptr);
    ASSERT_EQ(fx.bar->cuts.size(), 1u) << Describe(*fx.bar->cuts.back());
    ExpectMachining(*fx.bar->cuts[0], {90, 400, 80, 30, 6, 23, ""});
  }
  // The bore's drilling and the countersink in one group; without group priorities both leave
  // it and the drilling's Z grows by 0.1.
  // A cone that came as a B-spline surface gives the same machinings.
  for (auto [noPriorities, bspline] : std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {0, true}}) {
    SCOPED_TRACE(std::to_string(noPriorities) + (bspline ? " B-spline cone" : ""));
    RecognitionFixture fx("sink tool");
    cpdata->CadImportSettings.AutoRecogDontCreateGroupPriorities = noPriorities;
    countersunk(fx, bspline);
    // A pointed 90-degree cone of diameter 16, enabled for recognition: its tip goes 6 deep
    // to make the hole's top of 12.
    withSink(fx);
    RecognitionRun& run = fx.Prepare();
    run.AutomaticFeatureRecognition(1, 0, nullptr);
    ASSERT_EQ(fx.bar->cuts.size(), 2u);
    ExpectMachining(*fx.bar->cuts[0], {90, 400, 80, noPriorities ? 30.1 : 30, 6, 23, ""});
    ExpectMachining(*fx.bar->cuts[1], {90, 400, 80, 30, 16, 6, "CS16"});
    EXPECT_EQ(fx.bar->cuts[1]->subKind, 10);
    EXPECT_EQ(fx.bar->cuts[1]->featureTag, noPriorities ? "" : "IDS_COUNTERSINK");
    EXPECT_EQ(fx.bar->cuts[0]->groupLink, fx.bar->cuts[1]->groupLink);
    EXPECT_EQ(fx.bar->cuts[0]->groupLink > 0, !noPriorities);
  }
  {
    // A block on the top beside the hole, clear of its top of 14 but within the cone's 16: the
    // cone would cut it, so only the bore's drilling is made.
    RecognitionFixture fx("sink blocked");
    countersunk(fx);
    const TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(407.2, -40, 80), gp_Pnt(420, -20, 90)).Shape();
    fx.solid = BRepAlgoAPI_Fuse(fx.solid, block).Shape();
    withSink(fx);
    RecognitionRun& run = fx.Prepare();
    run.AutomaticFeatureRecognition(1, 0, nullptr);
    ASSERT_EQ(fx.bar->cuts.size(), 1u) << Describe(*fx.bar->cuts.back());
    ExpectMachining(*fx.bar->cuts[0], {90, 400, 80, 30, 6, 23, ""});
  }
  // A countersunk hole along the bar in its tail: the face scan's test of the bar's end faces
  // switches its drilling off; a hole across the bar does not ask it.
  for (bool endFace : {false, true}) {
    SCOPED_TRACE(endFace);
    RecognitionFixture fx("sink at the end");
    countersunkAt(fx, {1000, -30, 40}, {-1, 0, 0});
    countersunk(fx);
    withSink(fx);
    RecognitionRun& run = fx.Prepare();
    std::vector<gp_Pnt> asked;
    if (endFace) run.onBarEndFace = [&](const gp_Pnt& p) { return asked.push_back(p), true; };
    run.AutomaticFeatureRecognition(1, 0, nullptr);
    EXPECT_EQ(fx.bar->cuts.size(), endFace ? 3u : 4u);
    EXPECT_EQ(asked.size(), endFace ? 1u : 0u);
    for (const gp_Pnt& p : asked) EXPECT_NEAR(p.X(), 1000, 1.5) << p.X();
  }
}

// The tool choice of the second hole meets a kernel failure (a fake of the outside library).
int FailOnSecondCall(char* result, const char* list, const ToolRequest* request, const char* filter) {
  static int calls = 0;
  if (++calls % 2 == 0) throw Standard_Failure("kernel failure");
  return GetBestTool(result, list, request, filter);
}


TEST(RecognizeHoles, RevolutionFaces) {
  // Cones cut from the top at (400, -30), opening to a diameter of 12 on the top face.
  struct Case {
    const char* what;
    std::vector<TopoDS_Shape> bodies;
    std::vector<std::pair<int, double>> made;  // drill sub-kind and diameter, in the piece's order
    std::vector<double> depths;
    std::vector<TopoDS_Shape> bosses = {};  // fused onto the top
  };
  const gp_Dir down(0, 0, -1), up(0, 0, 1);
  const TopoDS_Shape boss = BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(400, -30, 80), up), 6, 2, 4).Shape();
  const Case cases[] = {
      {"a countersink with no bore: the countersink alone",
       {BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(400, -30, 74), up), 0, 7, 7).Shape()},
       {{10, 16}},
       {6}},
      {"a bore ending in a drill point: a drilling, no countersink",
       {BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(400, -30, 60), up), 4, 21).Shape(),
        BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(400, -30, 60), down), 4, 0, 4).Shape()},
       {{0, 8}},
       {}},
      {"a B-spline countersink with no bore",
       {AsBSpline(BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(400, -30, 74), up), 0, 7, 7).Shape())},
       {{10, 16}},
       {6}},
      {"a bore ending in a B-spline drill point",
       {BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(400, -30, 60), up), 4, 21).Shape(),
        AsBSpline(BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(400, -30, 60), down), 4, 0, 4).Shape())},
       {{0, 8}},
       {}},
      {"a cone standing on the top is no hole", {}, {}, {}, {boss}},
      {"a B-spline cone standing on the top is no hole", {}, {}, {}, {AsBSpline(boss)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecognitionFixture fx("revolution faces");
    for (const TopoDS_Shape& b : c.bodies) fx.solid = BRepAlgoAPI_Cut(fx.solid, b).Shape();
    for (const TopoDS_Shape& b : c.bosses) fx.solid = BRepAlgoAPI_Fuse(fx.solid, b).Shape();
    fx.AddSinkTool();
    RecognitionRun& run = fx.Prepare();
    run.AutomaticFeatureRecognition(1, 0, nullptr);
    ASSERT_EQ(fx.bar->cuts.size(), c.made.size()) << (fx.bar->cuts.empty() ? "" : Describe(*fx.bar->cuts[0]));
    for (size_t i = 0; i < c.made.size(); ++i) {
      const QCut& m = *fx.bar->cuts[i];
      SCOPED_TRACE(Describe(m));
      EXPECT_EQ(m.subKind, c.made[i].first);
      EXPECT_NEAR((*m.Lav.params)[0].value, c.made[i].second, 0.01);
      EXPECT_NEAR(m.position.start.offset, 400, 0.01);
      EXPECT_NEAR(m.offsetH.offset, 80, 0.01);
      if (i < c.depths.size()) {
        EXPECT_NEAR(DepthOf(m), c.depths[i], 0.01);
      }
    }
  }
}
TEST(RecognitionRunTest, KernelFailureLeavesThePieceAsItWas) {
  RecognitionFixture fx("failure");
  fx.Drill({100, -30, 60}, {0, 0, 1}, 8, 21);
  fx.Drill({300, -30, 60}, {0, 0, 1}, 8, 21);
  auto* kept = new QCut(fx.bar.get());
  fx.bar->cuts.push_back(kept);
  const uint16_t state = fx.bar->autoProcessingState;
  RecognitionRun& run = fx.Prepare();
  run.bestTool = &FailOnSecondCall;
  EXPECT_EQ(run.AutomaticFeatureRecognition(1, 0, nullptr), 0);
  EXPECT_TRUE(run.Outcome().failed);
  EXPECT_EQ(run.Outcome().message, "IDS_RECOG_KERNEL_FAILURE");
  ASSERT_EQ(fx.bar->cuts.size(), 1u);
  EXPECT_EQ(fx.bar->cuts[0], kept);
  EXPECT_TRUE(fx.bar->cuts2.empty());
  EXPECT_EQ(fx.bar->autoProcessingState, state);
}

TEST(RecognitionRunTest, OpenShellGivesNothing) {
  // The skin of the section without its end faces: no solid to drill.
  RecognitionFixture fx("shell");
  fx.solid = BRepAlgoAPI_Cut(fx.skin, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(100, -30, 60), gp_Dir(0, 0, 1)), 4, 21).Shape()).Shape();
  RecognitionRun& run = fx.Prepare();
  EXPECT_EQ(run.AutomaticFeatureRecognition(1, 0, nullptr), 0);
  EXPECT_TRUE(fx.bar->cuts.empty());
}

TEST(RecognitionRunTest, SameSolidSameMachiningsInTheSameOrder) {
  auto once = [](std::vector<std::string>& out) {
    RecognitionFixture fx("order");
    for (double x : {700.0, 100.0, 400.0}) fx.Drill({x, -30, 60}, {0, 0, 1}, 8, 21);
    fx.Drill({250, 1, 40}, {0, -1, 0}, 10, 16);
    RecognitionRun& run = fx.Prepare();
    run.AutomaticFeatureRecognition(1, 0, nullptr);
    for (const QCut* c : fx.bar->cuts) out.push_back(Describe(*c));
  };
  std::vector<std::string> first, second;
  once(first);
  once(second);
  EXPECT_EQ(first.size(), 4u);
  EXPECT_EQ(first, second);
}


// The solid probe looks only at the faces whose box its line passes: on a bar of many holes it
// must find the same crossings as a probe of every face, and the pipeline must lose none of the
// holes it can machine.
TEST(RecognitionRunTest, ManyHolesProbedOnlyThroughNearbyFaces) {
  RecognitionFixture fx("many_holes");
  const int n = 24;
  for (int i = 0; i < n; ++i) {
    const double x = 30 + 38.0 * i;
    // The bar is solid up to z 80, so these bodies start inside the material: the long ones
    // leave a hole 61 deep from the bottom face, the short ones a closed void.
    if (i % 2 == 0) fx.Drill({x, -30, 61}, {0, 0, -1}, 8, i % 4 == 0 ? 62 : 21);
    else fx.Drill({x, 1, 40}, {0, -1, 0}, 10, 16);  // blind, 15 deep from the front
  }
  RecognitionRun& run = fx.Prepare();
  std::vector<gp_Lin> lines;
  for (int i = 0; i < n; ++i) {
    const double x = 30 + 38.0 * i;
    lines.emplace_back(i % 2 == 0 ? gp_Lin({x, -30, 61}, {0, 0, -1}) : gp_Lin({x, 1, 40}, {0, -1, 0}));
    lines.emplace_back(gp_Pnt(x + 4, -30, 30), gp_Dir(0, 0, 1));  // tangent to a wall
  }
  lines.emplace_back(gp_Pnt(0, -30, 40), gp_Dir(1, 0, 0));  // along the bar through the material
  lines.emplace_back(gp_Pnt(0, 0, 60), gp_Dir(1, 0, 0));    // along an edge of the bar
  lines.emplace_back(gp_Pnt(0, 0, 0), gp_Dir(1, -1, 1));     // askew
  IntCurvesFace_ShapeIntersector all;
  all.Load(fx.solid, 1e-6);
  for (const gp_Lin& l : lines) {
    all.Perform(l, -1e9, 1e9);
    ASSERT_TRUE(all.IsDone());
    std::vector<double> expected;
    for (int i = 1; i <= all.NbPnt(); ++i) expected.push_back(all.WParameter(i));
    std::sort(expected.begin(), expected.end());
    const std::vector<double> got = run.SolidCrossings(l);
    ASSERT_EQ(got.size(), expected.size()) << l.Location().X() << " " << l.Direction().X();
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-9);
  }
  // Twelve machinings, and that is right: the twelve front holes. The six holes from the bottom
  // are deeper than MAX_DEPTH (refused, and the user is told), the six voids open on no face;
  // no two holes are coaxial, so none was joined into another.
  run.AutomaticFeatureRecognition(1, 0, nullptr);
  ASSERT_EQ(fx.bar->cuts.size(), 12u);
  for (const QCut* c : fx.bar->cuts) EXPECT_NEAR(c->alpha, 180, 0.01) << Describe(*c);
  EXPECT_EQ(run.Warnings(), std::vector<std::string>{"IDS_FEATURE_NOT_MACHINED"});
}

}  // namespace
