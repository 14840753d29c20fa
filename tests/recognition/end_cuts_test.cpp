// Cuts at the ends of a bar: blade cuts of end faces, notches, united end cuts, repeated cuts
// and the end-cut angles of the cut module.
#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include <filesystem>

#include "core/runtime_data.h"
#include "core/settings.h"
#include "model/model_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "recognition/contours.h"
#include "recognition/end_cuts.h"
#include "recognition/notching.h"
#include "recognition_fixture.h"

namespace {

using recognition::RecognitionRun;

// A blade of 300 (4 thick) on a flange of 100: usable radius 100.
void AddBlade(RecognitionFixture& fx) {
  auto blade = std::make_unique<QUtensile>();
  blade->name = "BLADE300";
  blade->kind = 3;
  blade->totalLength = 60;
  blade->AddSection(300, 4, QUtensile::kCutting);
  blade->AddSection(100, 10, QUtensile::kShank);
  blade->AddSection(30, 50, QUtensile::kShank);
  fx.tools.push_back(std::move(blade));
  // Ticked for recognition in the machine's tool data.
  cpdata->MachineName = "M1";
  WriteIniString(cpdata->RecognitionIniPath, "TOOLSDATA_M1", "BLADE300", "1");
}

// The tail of the bar mitred at 45 degrees (its end face looks along (1, 0, 1)).
void MitreTail(RecognitionFixture& fx) {
  gp_Trsf turn;
  turn.SetRotation(gp_Ax1(gp_Pnt(1000, 0, 0), gp_Dir(0, 1, 0)), -M_PI / 4);
  fx.solid = BRepAlgoAPI_Cut(fx.solid, BRepPrimAPI_MakeBox(gp_Pnt(1000, -100, -200), 300, 200, 400).Shape().Moved(turn)).Shape();
}

// The top half of the bar removed from `x` to the tail.
void StepAtTail(RecognitionFixture& fx, double x) {
  fx.solid = BRepAlgoAPI_Cut(fx.solid, BRepPrimAPI_MakeBox(gp_Pnt(x, -70, 40), 1100 - x, 80, 50).Shape()).Shape();
}

std::vector<const QCut*> Blades(const std::vector<QCut*>& cuts) {
  std::vector<const QCut*> out;
  for (const QCut* c : cuts)
    if (c->IsBlade()) out.push_back(c);
  std::sort(out.begin(), out.end(), [](const QCut* a, const QCut* b) { return a->position.start.offset < b->position.start.offset; });
  return out;
}

// The first face of the run whose middle point and outward normal pass the test.
TopoDS_Face FindFace(RecognitionRun& run, const std::function<bool(const gp_Pnt&, const gp_Dir&, bool)>& test) {
  for (int i = 1; i <= run.faces.Extent(); ++i) {
    const TopoDS_Face f = TopoDS::Face(run.faces(i));
    BRepAdaptor_Surface s(f);
    double u1, u2, v1, v2;
    BRepTools::UVBounds(f, u1, u2, v1, v2);
    const gp_Pnt p = s.Value(0.5 * (u1 + u2), 0.5 * (v1 + v2));
    const bool plane = s.GetType() == GeomAbs_Plane;
    gp_Dir n(0, 0, 1);
    if (plane) n = f.Orientation() == TopAbs_REVERSED ? s.Plane().Axis().Direction().Reversed() : s.Plane().Axis().Direction();
    if (test(p, n, plane)) return f;
  }
  return {};
}

TEST(BladeCuts, EndFacesOfTheBar) {
  RecognitionFixture fx("blades");
  cpdata->CadImportSettings.AutoRecogCompleteCuts = 1;
  AddBlade(fx);
  MitreTail(fx);
  RecognitionRun& run = fx.Prepare();
  std::string text;
  run.AutomaticFeatureRecognition(1, 0, &text);
  ASSERT_FALSE(run.Outcome().failed);
  const auto blades = Blades(fx.bar->cuts);
  ASSERT_EQ(blades.size(), 2u);
  // The square head: B 180, C 90, at the section corner just outside the bar.
  EXPECT_EQ(blades[0]->Lav.name, "LAMA");
  EXPECT_NEAR(blades[0]->alpha, 180, 1e-6);
  EXPECT_NEAR(blades[0]->beta, 90, 1e-6);
  EXPECT_NEAR(blades[0]->position.start.offset, 0, 1e-6);
  EXPECT_NEAR(blades[0]->offsetH.offset, -1, 1e-6);
  EXPECT_NEAR(blades[0]->offsetW.offset, -1, 1e-6);
  // The mitred tail: B 135, C -90, its plane met at y = 1, z = -1.
  EXPECT_NEAR(blades[1]->alpha, 135, 0.01);
  EXPECT_NEAR(blades[1]->beta, -90, 0.01);
  EXPECT_NEAR(blades[1]->position.start.offset, 1001, 1e-6);
  EXPECT_EQ(blades[1]->tools[0].name, "BLADE300");
  EXPECT_TRUE(run.Warnings().empty());
}

TEST(BladeCuts, RefusalsAndRepeats) {
  RecognitionFixture fx("blade refusals");
  AddBlade(fx);
  RecognitionRun& run = fx.Prepare();
  for (int i = 1; i <= run.faces.Extent(); ++i) {
    const TopoDS_Face f = TopoDS::Face(run.faces(i));
    const gp_Dir n = BRepAdaptor_Surface(f).Plane().Axis().Direction();
    gp_Dir out = f.Orientation() == TopAbs_REVERSED ? n.Reversed() : n;
    // Faces along the bar give no blade cut; an end face gives one, also when asked twice.
    const int got = recognition::BuildBladeCuts(run, f, out, nullptr, nullptr);
    EXPECT_EQ(got, std::fabs(out.X()) > 0.5 ? 1 : 0);
    if (got) EXPECT_EQ(recognition::BuildBladeCuts(run, f, out, nullptr, nullptr), 1);
  }
  EXPECT_EQ(fx.bar->cuts2.size(), 2u);
  // Without a blade: nothing, told once.
  RecognitionFixture bare("no blade");
  cpdata->CadImportSettings.AutoRecogCompleteCuts = 1;
  RecognitionRun& r2 = bare.Prepare();
  r2.AutomaticFeatureRecognition(1, 0, nullptr);
  EXPECT_TRUE(bare.bar->cuts.empty());
  EXPECT_EQ(r2.Warnings(), std::vector<std::string>{"IDS_BLADE_TOOL_NOT_FOUND"});
}

TEST(BladeCuts, FromTheCornersOfAFace) {
  // The mitred tail: its first side runs across the bar at the bottom, the second up the mitre
  // (80 high, 113.14 long); the depth reaches ADD_DEPTH and SAFE_DISTANCE beyond it.
  RecognitionFixture fx("corners");
  AddBlade(fx);
  MitreTail(fx);
  RecognitionRun& run = fx.Prepare();
  const TopoDS_Face mitre = FindFace(run, [](const gp_Pnt&, const gp_Dir& n, bool plane) {
    return plane && n.X() > 0.5 && n.Z() > 0.5;
  });
  ASSERT_FALSE(mitre.IsNull());
  EXPECT_EQ(recognition::BuildBladeCutFromFaceCorners(run, mitre, gp_Dir(1, 0, 1)), 1);
  EXPECT_EQ(recognition::BuildBladeCutFromFaceCorners(run, mitre, gp_Dir(1, 0, 1)), 1);
  ASSERT_EQ(run.staged.size(), 1u);
  const QCut& c = *run.staged[0].cut;
  EXPECT_NEAR(c.alpha, 135, 0.01);
  EXPECT_NEAR(c.beta, -90, 0.01);
  EXPECT_NEAR((*c.Lav.params)[0].value, 60, 1e-6);
  EXPECT_NEAR((*c.Lav.params)[1].value, 80 * std::sqrt(2.0) + 1 + 3, 1e-6);
}

TEST(BladeCuts, RepeatedCutsAreMarked) {
  // A, B, C equal: A's scan marks B, B is passed over, C's scan marks A: only C stays.
  RecognitionFixture fx("duplicates");
  RecognitionRun& run = fx.Prepare();
  for (int i = 0; i < 3; ++i) {
    auto* cut = new QCut(fx.bar.get());
    cut->InitBladeCut(0);
    cut->alpha = 180, cut->beta = 90;
    cut->position.start.offset = 0;
    cut->bladeCorners[3][0] = 1;
    run.Stage(cut, {});
  }
  recognition::MarkDuplicateCuts(run);
  ASSERT_EQ(run.staged.size(), 3u);
  EXPECT_TRUE(run.staged[0].duplicate);
  EXPECT_TRUE(run.staged[1].duplicate);
  EXPECT_FALSE(run.staged[2].duplicate);
}

TEST(Notching, StepAtTheTail) {
  struct Case {
    const char* what;
    double stepX;    // the top half is removed from here to the tail
    size_t cuts;
  };
  const Case cases[] = {
      {"step 50 from the tail: a cut in its face and one along the bar", 950, 2},
      {"step 300 from the tail: beyond the reach", 700, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecognitionFixture fx("notch");
    cpdata->CadImportSettings.AutoRecogNotching = 1;
    AddBlade(fx);
    StepAtTail(fx, c.stepX);
    RecognitionRun& run = fx.Prepare();
    run.AutomaticFeatureRecognition(1, 0, nullptr);
    const auto blades = Blades(fx.bar->cuts);
    ASSERT_EQ(blades.size(), c.cuts);
    if (c.cuts != 2) continue;
    // In the step's face (normal +X) and under the removed part (normal +Z), from the step to 3
    // beyond the tail.
    const QCut* across = blades[0]->alpha > 100 ? blades[0] : blades[1];
    const QCut* along = across == blades[0] ? blades[1] : blades[0];
    EXPECT_NEAR(across->alpha, 180, 1e-6);
    EXPECT_NEAR(across->beta, -90, 1e-6);
    EXPECT_NEAR(across->position.start.offset, 950, 1e-6);
    EXPECT_NEAR(across->offsetH.offset, 40, 1e-6);
    EXPECT_NEAR((*across->Lav.params)[0].value, 60, 1e-6);
    EXPECT_NEAR(along->alpha, 90, 1e-6);
    EXPECT_NEAR(along->beta, 90, 1e-6);
    EXPECT_NEAR((*along->Lav.params)[0].value, 60, 1e-6);
    EXPECT_NEAR((*along->Lav.params)[1].value, 53, 1e-6);
  }
}

TEST(Notching, ScanFormStatusCodes) {
  struct Case {
    const char* what;
    double stepX;
    std::function<bool(const gp_Pnt&, const gp_Dir&, bool)> face;
    int result, status, side, count;
    size_t cuts;
  };
  auto stepFace = [](const gp_Pnt& p, const gp_Dir& n, bool plane) { return plane && n.X() > 0.9 && p.X() < 999; };
  const Case cases[] = {
      {"a notch within the blade's reach: two cuts, grouped", 950, stepFace, 1, 0, 1, 2, 2},
      {"beyond the reach without intermediate cuts", 700, stepFace, 0, -10, 0, 0, 0},
      {"parallel to the bar axis", 950, [](const gp_Pnt& p, const gp_Dir& n, bool plane) { return plane && n.Z() > 0.9 && p.Z() > 79; },
       0, -3, 0, 0, 0},
      {"not planar", 950, [](const gp_Pnt&, const gp_Dir&, bool plane) { return !plane; }, 0, -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecognitionFixture fx("notch scan");
    cpdata->CadImportSettings.CutDataCreateIntermediateCuts = 0;
    AddBlade(fx);
    StepAtTail(fx, c.stepX);
    fx.Drill({100, -30, 60}, {0, 0, 1}, 8, 21);
    RecognitionRun& run = fx.Prepare();
    const TopoDS_Face face = FindFace(run, c.face);
    ASSERT_FALSE(face.IsNull());
    int status = 99, side = 99, count = 99;
    std::vector<TopoDS_Shape> shapes, solids;
    EXPECT_EQ(recognition::FindNotching_2(run.solid, &shapes, run, face, 0, &solids, &status, &side, &count), c.result);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(side, c.side);
    EXPECT_EQ(count, c.count);
    ASSERT_EQ(run.staged.size(), c.cuts);
    EXPECT_EQ(solids.size(), c.cuts);
    EXPECT_EQ(shapes.size(), 2 * c.cuts);
    if (c.cuts == 2) {
      EXPECT_EQ(run.staged[0].cut->groupLink, run.staged[1].cut->groupLink);
      EXPECT_GT(run.staged[0].cut->groupLink, 0);
      EXPECT_EQ(run.staged[0].cut->featureTag, "IDS_NOTCHING");
    }
  }
}

TEST(Notching, CutsOnOneLineAreUnited) {
  struct Case {
    const char* what;
    double secondZ;  // height of the second cut's edge
    size_t left;     // blade cuts left
    double width;    // of the first one left
  };
  const Case cases[] = {
      {"10 apart on one line: one cut over both", 80, 1, 50},
      {"parallel but offset: left alone", 70, 2, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecognitionFixture fx("join");
    AddBlade(fx);
    RecognitionRun& run = fx.Prepare();
    const gp_Dir x(1, 0, 0);
    ASSERT_EQ(recognition::BuildNotchingBladeCut(x, run, {1000, -60, 80}, {1000, -40, 80}, {1000, -40, 0}, 0), 1);
    ASSERT_EQ(recognition::BuildNotchingBladeCut(x, run, {1000, -30, c.secondZ}, {1000, -10, c.secondZ},
                                                 {1000, -10, 0}, 0),
              1);
    recognition::JoinEndCuts(run);
    std::vector<const QCut*> left;
    for (const auto& s : run.staged)
      if (!s.duplicate) left.push_back(s.cut);
    ASSERT_EQ(left.size(), c.left);
    EXPECT_NEAR((*left[0]->Lav.params)[0].value, c.width, 1e-6);
  }
}

TEST(Notching, IntermediateCutsOfALongNotchGoThroughTheJoin) {
  // A notch 200 from the tail, beyond the blade's reach of 100: its cut in the step's face is
  // repeated towards the tail, each copy with the blade's place moved along; then two cuts on
  // one line in the tail face are united as ever.
  RecognitionFixture fx("intermediate join");
  cpdata->CadImportSettings.CutDataCreateIntermediateCuts = 1;
  AddBlade(fx);
  StepAtTail(fx, 800);
  RecognitionRun& run = fx.Prepare();
  const TopoDS_Face step = FindFace(run, [](const gp_Pnt& p, const gp_Dir& n, bool plane) {
    return plane && n.X() > 0.9 && p.X() < 999;
  });
  ASSERT_FALSE(step.IsNull());
  ASSERT_EQ(recognition::FindNotching_2(run.solid, nullptr, run, step, 0, nullptr, nullptr, nullptr, nullptr), 1);
  ASSERT_EQ(run.staged.size(), 4u);  // the face's cut, the one along the bar, two copies
  for (size_t i : {2u, 3u}) {
    SCOPED_TRACE(i);
    const QCut& copy = *run.staged[i].cut;
    const double x = copy.position.start.offset;
    EXPECT_GT(x, 800.5);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(copy.bladeCorners[k][0], x, 1e-6);
      for (int j = 1; j < 3; ++j) EXPECT_NEAR(copy.bladeCorners[k][j], run.staged[0].cut->bladeCorners[k][j], 1e-6);
    }
    EXPECT_NEAR(copy.bladeCorners[3][0], 1, 1e-9);
  }
  const gp_Dir x(1, 0, 0);
  ASSERT_EQ(recognition::BuildNotchingBladeCut(x, run, {1000, -60, 80}, {1000, -40, 80}, {1000, -40, 0}, 0), 1);
  ASSERT_EQ(recognition::BuildNotchingBladeCut(x, run, {1000, -30, 80}, {1000, -10, 80}, {1000, -10, 0}, 0), 1);
  EXPECT_NO_THROW(recognition::JoinEndCuts(run));
  ASSERT_EQ(run.staged.size(), 7u);
  for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(run.staged[i].duplicate) << i;
  EXPECT_TRUE(run.staged[4].duplicate);
  EXPECT_TRUE(run.staged[5].duplicate);
  EXPECT_NEAR((*run.staged[6].cut->Lav.params)[0].value, 50, 1e-6);
}

TEST(EndCuts, TheSettingsAndMacroDefaultsStayAsTheUserHasThem) {
  // A safe distance of 1 is used as 3 by the notching cuts of this run, and stays 1; no cut of
  // the run rewrites the macro defaults of the LAV folder.
  const std::filesystem::path defaults = ModelEnv::Get().workFolder + "DEFLAV.TXT";
  ASSERT_FALSE(std::filesystem::exists(defaults));
  RecognitionFixture fx("settings");
  cpdata->CadImportSettings.AutoRecogNotching = 1;
  cpdata->CadImportSettings.AutoRecogCompleteCuts = 1;
  cpdata->CadImportSettings.CompleteCutSafeDistance = 1;
  AddBlade(fx);
  MitreTail(fx);
  fx.solid = BRepAlgoAPI_Cut(fx.solid, BRepPrimAPI_MakeBox(gp_Pnt(-1, -70, 40), 51, 80, 50).Shape()).Shape();
  RecognitionRun& run = fx.Prepare();
  run.AutomaticFeatureRecognition(1, 0, nullptr);
  const auto blades = Blades(fx.bar->cuts);
  ASSERT_GE(blades.size(), 3u);
  for (const QCut* c : blades)
    if (std::fabs(c->alpha - 90) < 1e-6) EXPECT_NEAR((*c->Lav.params)[1].value, 53, 1e-6);
  EXPECT_EQ(cpdata->CadImportSettings.CompleteCutSafeDistance, 1);
  EXPECT_EQ(run.options.recog.CompleteCutSafeDistance, 1);
  EXPECT_FALSE(std::filesystem::exists(defaults));
}

TEST(EndCuts, RefusedAnglesAreToldOncePerRun) {
  // Both ends cut askew in plan: a machine that cannot tilt its head refuses both faces, with
  // one warning for the run and a log line for each face.
  RecognitionFixture fx("angles");
  cpdata->CadImportSettings.AutoRecogCompleteCuts = 1;
  cpdata->CadImportSettings.MachiningDirectionCapability = 4;
  AddBlade(fx);
  for (double x : {0.0, 1000.0}) {
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(x, 0, 0), gp_Dir(0, 0, 1)), x == 0 ? M_PI / 4 : -M_PI / 4);
    const double from = x == 0 ? -300 : x;
    fx.solid = BRepAlgoAPI_Cut(fx.solid, BRepPrimAPI_MakeBox(gp_Pnt(from, -400, -10), 300, 800, 100).Shape().Moved(turn)).Shape();
  }
  RecognitionRun& run = fx.Prepare();
  run.AutomaticFeatureRecognition(1, 0, nullptr);
  EXPECT_TRUE(Blades(fx.bar->cuts).empty());
  EXPECT_EQ(run.Warnings(), std::vector<std::string>{"IDS_WORK_ANGLE_NOT_ENABLED"});
  EXPECT_EQ(std::count_if(run.Log().begin(), run.Log().end(),
                          [](const std::string& l) { return l.rfind("BLADE CUT REFUSED", 0) == 0; }),
            2);
  EXPECT_EQ(fx.boxes->Boxes().size(), 0u);
}

TEST(EndCutAngles, RulesByProfileRotation) {
  const gp_Dir head(-1, 0, 0), tail(1, 0, 0), mitre(std::sqrt(0.5), 0, std::sqrt(0.5)),
      leaning(std::sqrt(0.5), std::sqrt(0.5), 0);
  struct Case {
    const char* what;
    int rotation, machine;
    std::vector<gp_Dir> faces;
    double tdx, tsx, bdx, bsx;
  };
  const Case cases[] = {
      {"square head, mitred tail", 0, 2, {head, mitre}, 45, 90, 90, 90},
      {"square ends", 0, 2, {head, tail}, 90, 90, 90, 90},
      {"two oblique faces that are not positive", 0, 2, {mitre, mitre}, 90, 90, 90, 90},
      {"turned profile", 90, 2, {leaning}, 135, 90, 90, 90},
      {"turned profile, second plane of a machine of kind 1", 90, 1, {leaning}, 90, 90, 135, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recognition::EndCutAngles a;
    for (const gp_Dir& d : c.faces) a.AddFace(d, c.rotation, c.machine);
    a.Finish(c.rotation, false);
    EXPECT_NEAR(a.tdx, c.tdx, 1e-6);
    EXPECT_NEAR(a.tsx, c.tsx, 1e-6);
    EXPECT_NEAR(a.bdx, c.bdx, 1e-6);
    EXPECT_NEAR(a.bsx, c.bsx, 1e-6);
  }
}

TEST(EndCutAngles, TheCutModuleNeedsTheProfilesGlassDirection) {
  struct Case {
    const char* series;
    const char* code;
    bool glass;  // the profile's DXF carries its mark system
  };
  const Case cases[] = {{"SAMPLE", "RECT60X80", false}, {"TUBES", "RT6040", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    RecognitionFixture fx("glass", c.series, c.code);
    cpdata->CadImportSettings.AutoRecogCompleteCutModuleCuts = 1;
    cpdata->MachineDescription.CutModuleCutMode = 1;
    MitreTail(fx);
    EXPECT_EQ(recognition::HasGlassDirection(*fx.bar), c.glass);
    fx.bar->endAngle1 = fx.bar->endAngle2 = 0;
    RecognitionRun& run = fx.Prepare();
    run.AutomaticFeatureRecognition(1, 0, nullptr);
    ASSERT_FALSE(run.Outcome().failed);
    const bool told = std::find(run.Warnings().begin(), run.Warnings().end(),
                                "IDS_GLASS_DIRECTION_DEFINITION_NEEDED") != run.Warnings().end();
    EXPECT_EQ(told, !c.glass);
    // With the glass direction the square head and the mitred tail give the module its angles;
    // without it the piece keeps what it had.
    EXPECT_NEAR(fx.bar->endAngle1, c.glass ? 45 : 0, 1e-6);
    EXPECT_NEAR(fx.bar->endAngle2, c.glass ? 90 : 0, 1e-6);
  }
}

TEST(RecognitionRunTest, MachineWarningsAreToldOncePerDocument) {
  RecognitionFixture fx("once_per_document");
  cpdata->CadImportSettings.AutoRecogCompleteCuts = 1;       // no blade among the tools
  cpdata->CadImportSettings.AutoRecogCompleteCutModuleCuts = 1;
  cpdata->MachineDescription.CutModuleCutMode = 0;           // no cut module
  fx.Drill({500, -20, -1}, {0, 0, 1}, 5, 13);                // no tool of diameter 5
  const std::vector<std::string> perRun{"IDS_TOOL_NOT_ASSIGNED"};
  const std::vector<std::string> all{"IDS_TOOL_NOT_ASSIGNED", "IDS_BLADE_TOOL_NOT_FOUND", "IDS_CUT_MODULE_NOT_AVAILABLE"};
  std::set<std::string> document;
  struct Case {
    std::set<std::string>* shown;
    std::vector<std::string> told;
  };
  // The first run of the document tells everything, the second only what concerns the piece; a
  // run without a document tells everything again.
  const Case cases[] = {{&document, all}, {&document, perRun}, {nullptr, all}};
  for (const Case& c : cases) {
    RecognitionRun& run = fx.Prepare();
    run.documentWarnings = c.shown;
    run.AutomaticFeatureRecognition(0, 0, nullptr);
    EXPECT_EQ(run.Warnings(), c.told);
    for (QCut* cut : fx.bar->cuts2) delete cut;
    fx.bar->cuts2.clear();
  }
  EXPECT_EQ(document, (std::set<std::string>{"IDS_BLADE_TOOL_NOT_FOUND", "IDS_CUT_MODULE_NOT_AVAILABLE"}));
}

}  // namespace

