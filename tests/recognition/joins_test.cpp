// Aligned holes joined into one machining, and what a run reports and compares.
#include <gtest/gtest.h>

#include <gp_Lin.hxx>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "model/geometry/discharge_cuts.h"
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

namespace {

using recognition::RecognisedFeature;

RecognisedFeature Feature(int kind, const gp_Pnt& origin, const gp_Dir& out, double size, double depth) {
  RecognisedFeature f;
  f.Kind = kind;
  f.Origin = origin;
  f.Direction = out;
  f.Depth = depth;
  f.IsThrough = 1;
  f.ApproachSide = 1;
  if (kind == recognition::kPocket) f.Size1 = 30, f.Size2 = 16, f.Size3 = size / 2;  // corners of diameter `size`
  else f.Size1 = size;
  recognition::SetFeatureAngles(f, 0.001, 0.001);
  return f;
}

// The machining of a feature, made by a run of its own and taken out of that run's piece.
std::unique_ptr<QCut> MachiningOf(RecognitionFixture& maker, QBar* bar, const RecognisedFeature& f) {
  maker.run->dischargeCuts.reset();
  EXPECT_EQ(recognition::CreateFeatureMachinings(*maker.run, recognition::kOriginAutoHole, f),
            recognition::kMachiningCreated);
  if (maker.bar->cuts2.empty()) return std::make_unique<QCut>(bar);
  auto cut = std::make_unique<QCut>(bar, *maker.bar->cuts2.back());
  for (QCut* c : maker.bar->cuts2) delete c;
  maker.bar->cuts2.clear();
  maker.run->staged.clear();
  return cut;
}

}  // namespace

// The discharge check asks only the staged machinings within reach of a new one: for every new
// machining it must answer, mark and shorten exactly as the check over all of them does.
TEST(RecognitionRunTest, TheDischargeCheckAsksOnlyTheMachiningsWithinReach) {
  using recognition::kHole;
  using recognition::kPocket;
  RecognitionFixture fx("discharge_reach"), maker("discharge_maker");
  RecognitionRun& run = fx.Prepare();
  maker.Prepare();
  const gp_Dir up(0, 0, 1), down(0, 0, -1);
  // Staged: holes of 8 from the top along the bar, a pocket whose corners take drillings of 8.
  std::vector<RecognisedFeature> staged, probes;
  for (int i = 0; i < 8; ++i) {
    const double x = 50 + 110 * i;
    staged.push_back(Feature(kHole, {x, -30, 80}, up, 8, 12));
    probes.push_back(Feature(kHole, {x, -30, 80}, up, 8, 12));     // the same hole
    probes.push_back(Feature(kHole, {x, -30, 80}, up, 8, 20));     // deeper on the same axis
    probes.push_back(Feature(kHole, {x, -30, 68}, up, 8, 5));      // inside it
    probes.push_back(Feature(kHole, {x, -30, 30}, down, 8, 38));   // from below, meeting it
    probes.push_back(Feature(kHole, {x, -30, 30}, down, 8, 20));   // from below, apart
    probes.push_back(Feature(kHole, {x + 0.3, -30, 80}, up, 8, 12));  // beside it
    probes.push_back(Feature(kPocket, {x + 11, -26, 80}, up, 8, 12));  // a corner on it
  }
  staged.push_back(Feature(kPocket, {500, -30, 80}, up, 8, 10));
  for (double dx : {-11.0, -4.0, 4.0, 11.0})
    for (double dy : {-11.0, -4.0, 4.0, 11.0}) probes.push_back(Feature(kHole, {500 + dx, -30 + dy, 80}, up, 8, 10));
  for (const RecognisedFeature& f : staged) run.Stage(MachiningOf(maker, fx.bar.get(), f).release(), f);

  struct State {
    std::vector<int> marks;
    std::vector<double> depths;
    bool operator==(const State&) const = default;
  };
  auto state = [&](const QCut& probe) {
    State s;
    for (const QCut* c : fx.bar->cuts2)
      s.marks.push_back(c->dischargeMark), s.depths.push_back(c->depthRepeat.start.offset),
          s.depths.push_back(c->depthRepeat.endV.offset);
    s.marks.push_back(probe.dischargeMark);
    return s;
  };
  auto restore = [&](const State& s, QCut& probe) {
    for (size_t i = 0; i < fx.bar->cuts2.size(); ++i) {
      fx.bar->cuts2[i]->dischargeMark = static_cast<uint8_t>(s.marks[i]);
      fx.bar->cuts2[i]->depthRepeat.start.offset = s.depths[2 * i];
      fx.bar->cuts2[i]->depthRepeat.endV.offset = s.depths[2 * i + 1];
    }
    probe.dischargeMark = static_cast<uint8_t>(s.marks.back());
  };
  int discharged = 0;
  for (const RecognisedFeature& f : probes) {
    std::unique_ptr<QCut> probe = MachiningOf(maker, fx.bar.get(), f);
    SCOPED_TRACE(std::to_string(f.Kind) + " at " + std::to_string(f.Origin.X()) + " " + std::to_string(f.Origin.Y()));
    const State before = state(*probe);
    const bool all = run.dischargeCuts->ProcessCut(f.Kind, probe.get()) != 0;
    const State afterAll = state(*probe);
    restore(before, *probe);
    EXPECT_EQ(run.Discharged(f.Kind, probe.get()), all);
    EXPECT_TRUE(state(*probe) == afterAll);
    restore(before, *probe);
    discharged += all || !(afterAll == before);
  }
  // The probes do meet the staged machinings: most of them are discharged or discharge one.
  EXPECT_GT(discharged, static_cast<int>(probes.size()) / 2);
}

// A probe that crosses a face of many holes asks only the holes whose box holds the crossing: it
// must find the crossings the check against every wire of the face finds, also on and beside a
// hole's rim.
TEST(RecognitionRunTest, ProbesOfAFaceOfManyHolesFindWhatTheFullCheckFinds) {
  RecognitionFixture fx("probes");
  std::vector<gp_Pnt> top;
  for (int i = 0; i < 30; ++i) {
    const double x = 20 + 32 * i;
    top.emplace_back(x, -30, 80);
    fx.Drill({x, -30, 81}, {0, 0, -1}, 8, 11);
    fx.Drill({x + 16, 1, 40}, {0, -1, 0}, 6, 62);  // through the front and the back
  }
  RecognitionRun& fast = fx.Prepare();
  RecognitionRun full;
  full.probeEveryWire = true;
  full.PrepareRecognition(fx.bar.get(), fx.solid, 0, &fx.tools);
  std::vector<gp_Lin> lines;
  const gp_Dir down(0, 0, -1), across(0, 1, 0);
  for (const gp_Pnt& c : top) {
    for (double dx : {0.0, 2.0, 4.0 - 1e-7, 4.0, 4.0 + 1e-7, 6.0}) lines.emplace_back(c.Translated({dx, 0, 0}), down);
    lines.emplace_back(c.Translated({2.83, 2.83, 0}), down);
    lines.emplace_back(gp_Pnt(c.X() + 16, 0, 40), across);
    lines.emplace_back(gp_Pnt(c.X() + 19, 0, 40), across);
    lines.emplace_back(gp_Pnt(c.X() + 16, 0, 43.5), gp_Dir(0.2, 1, 0.1));
  }
  for (double y : {-30.0, -26.0, -34.0001, -10.0})
    for (double z : {75.0, 79.0, 40.0, 37.0}) lines.emplace_back(gp_Pnt(-10, y, z), gp_Dir(1, 0, 0));
  lines.emplace_back(gp_Pnt(0, -30, 90), gp_Dir(1, 0, -0.05));
  size_t crossings = 0;
  for (const gp_Lin& line : lines) {
    const gp_Pnt& p = line.Location();
    SCOPED_TRACE(std::to_string(p.X()) + " " + std::to_string(p.Y()) + " " + std::to_string(p.Z()));
    const std::vector<double> a = fast.SolidCrossings(line), b = full.SolidCrossings(line);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-9);
    crossings += a.size();
  }
  EXPECT_GT(crossings, lines.size());
}

namespace {

// A copy of `cut` moved `by` along its tool direction, through whichever offset does it.
std::unique_ptr<QCut> MovedAlongTool(QBar* bar, const QCut& cut, double by) {
  double a[3], d[3];
  cut.GetBaseViewPoint(a);
  cut.GetToolDirection(d);
  for (int member = 0; member < 2; ++member)
    for (double sign : {1.0, -1.0}) {
      auto copy = std::make_unique<QCut>(bar, cut);
      (member ? copy->offsetW : copy->offsetH).offset += sign * by;
      copy->depthRepeat.endV.offset = cut.depthRepeat.endV.offset;
      double b[3];
      copy->GetBaseViewPoint(b);
      if (std::fabs(b[0] - a[0] - by * d[0]) < 1e-9 && std::fabs(b[1] - a[1] - by * d[1]) < 1e-9 &&
          std::fabs(b[2] - a[2] - by * d[2]) < 1e-9)
        return copy;
    }
  return nullptr;
}

}  // namespace

TEST(RecognitionRunTest, AMachiningOnTheAxisOfOneThatReachesItIsADuplicate) {
  RecognitionFixture fx("duplicate");
  RecognitionRun& run = fx.Prepare();
  auto* existing = new QCut(fx.bar.get(), ldt_test::SamplesDir() + "/lav/F01.LAV");
  existing->position.start.offset = 200;
  existing->depthRepeat.endV.offset = -12;
  existing->EvaluateLav(0);
  existing->UpdateAxisDirections(true);
  fx.bar->cuts.push_back(existing);
  double d[3];
  existing->GetToolDirection(d);
  recognition::RecognisedFeature hole;
  hole.Kind = existing->Lav.kind;
  hole.Direction = gp_Dir(d[0], d[1], d[2]);

  struct Case {
    const char* what;
    double along, existingDepth;
    int deleteDuplicates;
    bool duplicate;
  };
  const Case cases[] = {
      {"the same place", 0, 12, 1, true},
      {"5 below, the first 12 deep", 5, 12, 1, true},
      {"5 below, the first 4 deep", 5, 4, 1, false},
      {"the same place, duplicates kept", 0, 12, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    existing->depthRepeat.endV.offset = -c.existingDepth;
    run.options.recog.DeleteDuplicates = c.deleteDuplicates;
    auto probe = MovedAlongTool(fx.bar.get(), *existing, c.along);
    ASSERT_TRUE(probe);
    probe->depthRepeat.endV.offset = -3;
    int group = -2;
    EXPECT_EQ(recognition::IsDuplicateOfExistingCut(run, *probe, hole, &group), c.duplicate);
    EXPECT_EQ(group, c.duplicate ? existing->groupLink : -1);
  }

  // Another kind, another diameter, or a hole beside the axis is no duplicate.
  run.options.recog.DeleteDuplicates = 1;
  existing->depthRepeat.endV.offset = -12;
  auto probe = MovedAlongTool(fx.bar.get(), *existing, 0);
  recognition::RecognisedFeature other = hole;
  other.Kind = hole.Kind + 1;
  EXPECT_FALSE(recognition::IsDuplicateOfExistingCut(run, *probe, other));
  (*probe->Lav.params)[0].value += 1;
  EXPECT_FALSE(recognition::IsDuplicateOfExistingCut(run, *probe, hole));
  (*probe->Lav.params)[0].value -= 1;
  probe->position.start.offset += 0.5;
  EXPECT_FALSE(recognition::IsDuplicateOfExistingCut(run, *probe, hole));
}
