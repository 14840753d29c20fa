// QProfile: construction from the sample drawings and their placement records, marks and
// reference points, extents, side faces, and the bar solid with its end cuts.
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <thread>

#include "libs/mdxfcore/dxf_io.h"
#include "model/points.h"
#include "model/model_env.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "profiles/bar_shape.h"
#include "profiles/solid_cache.h"
#include "platform/ui_service.h"
#include "profile_fixture.h"
#include "profiles/end_cuts.h"
#include "profiles/qprofile.h"

using namespace profiles_test;
using Profile = profiles::QProfile;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct SampleCase {
  const char* series;
  const char* code;
  double minX, maxX, minY, maxY;
  double area;
  double rotation;
  bool qvpro, galvorn;
};

const SampleCase kSamples[] = {
    {"TUBES", "RT6040", 0, 60, 0, 40, 60 * 40 - 56 * 36, 0, true, false},
    {"ANGLES", "L5030", 10, 40, -10, 40, 50 * 5 + 5 * 25, 90, false, false},
    {"FRAMES", "W7058", 0, 70, 0, 58, 1480 + 25 * kPi, 0, false, true},
};

class ProfileTest : public RuntimeFixture {
 protected:
  std::unique_ptr<Profile> Load(QBar& bar, const SampleCase& c) {
    auto p = std::make_unique<Profile>(&bar, SampleDxf(c.series, c.code).c_str(), false);
    bar.height = p->extentMaxY - p->extentMinY;
    bar.width = p->extentMaxX - p->extentMinX;
    return p;
  }
};

TEST_F(ProfileTest, SampleProfilesGiveTheirExtentsMarksAndPlacement) {
  for (const SampleCase& c : kSamples) {
    SCOPED_TRACE(c.code);
    QBar bar(nullptr);
    bar.length = 1000;
    auto p = Load(bar, c);
    EXPECT_TRUE(p->LoadError().empty()) << p->LoadError();
    EXPECT_EQ(p->profileSeries, c.series);
    EXPECT_EQ(p->profileCode, c.code);
    EXPECT_NEAR(p->extentMinX, c.minX, 1e-9);
    EXPECT_NEAR(p->extentMaxX, c.maxX, 1e-9);
    EXPECT_NEAR(p->extentMinY, c.minY, 1e-9);
    EXPECT_NEAR(p->extentMaxY, c.maxY, 1e-9);
    EXPECT_EQ(p->placementRotation, c.rotation);
    EXPECT_EQ(p->fromQvPro != 0, c.qvpro);
    EXPECT_EQ(p->galvornFlag != 0, c.galvorn);
    EXPECT_EQ(p->viewAngleDeg, -90);
    // The fields the piece model reads follow.
    EXPECT_EQ(p->ymax, p->extentMaxY);
    EXPECT_EQ(p->zmin, p->extentMinX);
    EXPECT_EQ(p->code, c.code);
  }
}

TEST_F(ProfileTest, TubeMarksGiveSpanAndSixteenReferencePoints) {
  QBar bar(nullptr);
  bar.length = 800;
  auto p = Load(bar, kSamples[0]);
  EXPECT_EQ(p->angleHot, 90);
  EXPECT_EQ(p->internalAngle, 0);
  EXPECT_EQ(p->handedness, 1);
  EXPECT_EQ(p->spanOffset, 10);
  EXPECT_EQ(p->spanWidth, 20);
  EXPECT_EQ(p->spanEndFromMid, 10);
  const double y[4] = {0, 10, 30, 40};
  for (int i = 1; i <= 8; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(p->refPoint[i], nullptr);
    EXPECT_EQ(p->refPoint[i]->x, 0);
    EXPECT_EQ(p->refPoint[i]->z, i <= 4 ? 0 : 60);  // opposite the HOT mark first
    EXPECT_EQ(p->refPoint[i]->y, y[(i - 1) % 4]);
    EXPECT_EQ(p->refPoint[i + 8]->x, 800);
    EXPECT_EQ(p->refPoint[i + 8]->y, p->refPoint[i]->y);
  }
  EXPECT_EQ(p->refPoint[0], nullptr);
  EXPECT_EQ(p->GetReferencePoint(16), p->refPoint[16]);
  EXPECT_EQ(p->referencePoints.size(), 16u);
}

// The view's side of a profile: records what it is told to show.
class RecordingPresenter : public profiles::ProfilePresenter {
 public:
  void ShowReferencePoints(const std::vector<gp_Pnt>& points) override { shown.push_back(points); }
  std::vector<std::vector<gp_Pnt>> shown;
};

TEST_F(ProfileTest, TheSolidShowsItsReferencePointsThroughThePresenter) {
  QBar bar(nullptr);
  bar.length = 800;
  auto p = Load(bar, kSamples[0]);
  RecordingPresenter view;
  p->CompileOCC(&view, 0);
  ASSERT_EQ(view.shown.size(), 1u);
  ASSERT_EQ(view.shown[0].size(), 16u);
  // Bar coordinates: x along the bar, section (y, z) shown as (-z, y); both ends.
  EXPECT_TRUE(view.shown[0][4].IsEqual(gp_Pnt(0, -60, 0), 1e-9));
  EXPECT_TRUE(view.shown[0][8 + 2].IsEqual(gp_Pnt(800, 0, 30), 1e-9));
  p->CompileOCC(nullptr, 0);  // headless: nothing to tell
  EXPECT_EQ(view.shown.size(), 1u);
}

using Marks = std::vector<std::tuple<std::string, double, double>>;

// A drawing of a w x h rectangle with the given marks (tag, x, y).
std::string MarkedRectangle(double w, double h, const Marks& marks) {
  std::string t = "0\nSECTION\n2\nENTITIES\n";
  const double pts[5][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
  for (int i = 0; i < 4; ++i)
    t += "0\nLINE\n8\nP\n10\n" + std::to_string(pts[i][0]) + "\n20\n" + std::to_string(pts[i][1]) +
         "\n11\n" + std::to_string(pts[i + 1][0]) + "\n21\n" + std::to_string(pts[i + 1][1]) + "\n";
  for (const auto& [tag, x, y] : marks)
    t += "0\nATTDEF\n8\nM\n10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n40\n1\n1\n\n2\n" +
         tag + "\n70\n0\n";
  return t + "0\nENDSEC\n0\nEOF\n";
}

std::string MarkedSquare(const Marks& marks) { return MarkedRectangle(20, 20, marks); }

// Reference points for every inside direction, on a 30 x 20 section with ORIG at its middle.
// Points 1-4 lie opposite the HOT face, 5-8 on it; along the inside direction outer face, span
// start, span end, inner face.
TEST_F(ProfileTest, ReferencePointsFollowTheInsideDirection) {
  struct Case {
    const char* name;
    Marks marks;
    double hot, intern;
    double y[8], z[8];
  };
  const Marks orig = {{"QV_LCS_ORIG", 10, 10}};
  auto with = [&](Marks m) {
    m.insert(m.begin(), orig.begin(), orig.end());
    return m;
  };
  const Case cases[] = {
      {"inside +y, HOT +x", with({{"QV_LCS_HOT", 15, 10}, {"QV_LCS_INTERN", 10, 15}, {"HC_START", 10, 4}, {"HC_END", 10, 12}}),
       90, 0, {0, 4, 12, 20, 0, 4, 12, 20}, {0, 0, 0, 0, 30, 30, 30, 30}},
      {"inside +x, HOT -y", with({{"QV_LCS_HOT", 10, 5}, {"QV_LCS_INTERN", 20, 10}, {"VC_START", 4, 10}, {"VC_END", 12, 10}}),
       180, 90, {20, 20, 20, 20, 0, 0, 0, 0}, {0, 4, 12, 30, 0, 4, 12, 30}},
      {"inside +x, HOT +y", with({{"QV_LCS_HOT", 10, 15}, {"QV_LCS_INTERN", 20, 10}, {"VC_START", 4, 10}, {"VC_END", 12, 10}}),
       0, 90, {0, 0, 0, 0, 20, 20, 20, 20}, {0, 4, 12, 30, 0, 4, 12, 30}},
      {"inside -y, HOT -x", with({{"QV_LCS_HOT", 5, 10}, {"QV_LCS_INTERN", 10, 5}, {"HC_START", 10, 4}, {"HC_END", 10, 12}}),
       270, 180, {20, 12, 4, 0, 20, 12, 4, 0}, {30, 30, 30, 30, 0, 0, 0, 0}},
      {"inside -x, HOT +y", with({{"QV_LCS_HOT", 10, 15}, {"QV_LCS_INTERN", 5, 10}, {"VC_START", 4, 10}, {"VC_END", 12, 10}}),
       0, 270, {0, 0, 0, 0, 20, 20, 20, 20}, {30, 12, 4, 0, 30, 12, 4, 0}},
      // AILF replaces point 4 by its own position: y from its y, z from its x.
      {"AILF", with({{"QV_LCS_HOT", 10, 5}, {"QV_LCS_INTERN", 20, 10}, {"VC_START", 4, 10}, {"VC_END", 12, 10}, {"AILF", 7, 3}}),
       180, 90, {20, 20, 20, 3, 0, 0, 0, 0}, {0, 4, 12, 7, 0, 4, 12, 30}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = WriteFile("Dxf/REFS/R" + std::to_string(n++) + ".DXF", MarkedRectangle(30, 20, c.marks));
    QBar bar(nullptr);
    bar.length = 500;
    Profile p(&bar, path.c_str(), false);
    ASSERT_TRUE(p.fromQvPro);
    EXPECT_EQ(p.angleHot, c.hot);
    EXPECT_EQ(p.internalAngle, c.intern);
    for (int i = 1; i <= 8; ++i) {
      SCOPED_TRACE(i);
      ASSERT_NE(p.refPoint[i], nullptr);
      EXPECT_NEAR(p.refPoint[i]->y, c.y[i - 1], 1e-9);
      EXPECT_NEAR(p.refPoint[i]->z, c.z[i - 1], 1e-9);
      EXPECT_NEAR(p.refPoint[i + 8]->y, c.y[i - 1], 1e-9);
      EXPECT_NEAR(p.refPoint[i + 8]->z, c.z[i - 1], 1e-9);
      EXPECT_EQ(p.refPoint[i + 8]->x, 500);
    }
  }
}

TEST_F(ProfileTest, MarkSystems) {
  struct Case {
    const char* name;
    std::vector<std::tuple<std::string, double, double>> marks;
    bool qvpro;
    double hot, intern, offset, width;
    int hand;
    bool box;
  };
  const Case cases[] = {
      {"complete", {{"QV_LCS_ORIG", 0, 0}, {"QV_LCS_HOT", 10, 0}, {"QV_LCS_INTERN", 0, 10}, {"HC_START", 0, 5}, {"HC_END", 0, 15}},
       true, 90, 0, 5, 10, 1, false},
      {"left-handed", {{"QV_LCS_ORIG", 0, 0}, {"QV_LCS_HOT", 0, 10}, {"QV_LCS_INTERN", 10, 0}, {"VC_START", 4, 0}, {"VC_END", 12, 0}},
       true, 0, 90, 4, 8, -1, false},
      {"same side", {{"QV_LCS_ORIG", 0, 0}, {"QV_LCS_HOT", 10, 0}, {"QV_LCS_INTERN", 10, 5}, {"HC_START", 0, 5}, {"HC_END", 0, 15}},
       true, 90, 90, 0, 0, 1, true},
      // A lone VC_START must not pair with a missing VC_END while the HC pair is complete.
      {"incomplete VC pair", {{"QV_LCS_ORIG", 0, 0}, {"QV_LCS_HOT", 10, 0}, {"QV_LCS_INTERN", 0, 10}, {"VC_START", 0, 3}, {"HC_START", 0, 5}, {"HC_END", 0, 15}},
       true, 90, 0, 5, 10, 1, false},
      {"no span pair", {{"QV_LCS_ORIG", 0, 0}, {"QV_LCS_HOT", 10, 0}, {"QV_LCS_INTERN", 0, 10}, {"HC_START", 0, 5}},
       false, 0, 0, 0, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ui = std::make_unique<platform::ScriptedUi>();
    auto* shown = ui.get();
    platform::ScopedUi scoped(std::move(ui));
    std::string path = WriteFile(std::string("Dxf/MARKS/") + (c.box ? "B" : "A") + ".DXF", MarkedSquare(c.marks));
    QBar bar(nullptr);
    Profile p(&bar, path.c_str(), false);
    EXPECT_EQ(p.fromQvPro != 0, c.qvpro);
    EXPECT_EQ(p.angleHot, c.hot);
    EXPECT_EQ(p.internalAngle, c.intern);
    EXPECT_EQ(p.spanOffset, c.offset);
    EXPECT_EQ(p.spanWidth, c.width);
    EXPECT_EQ(p.handedness, c.hand);
    ASSERT_EQ(shown->Boxes().size(), c.box ? 1u : 0u);
    if (c.box) EXPECT_EQ(shown->Boxes()[0].text, "Definizione Profilo di QV_PRO non completa!!!");
    // The marks never count for the outline's extents.
    EXPECT_EQ(p.extentMaxX, 20);
  }
}

TEST_F(ProfileTest, PlacementRecords) {
  struct Case {
    const char* value;
    double minX, maxX, minY, maxY, hot, intern;
    int hand;
    bool error;
  };
  // The square with a mark system; HOT at +x (90), INTERN at +y (0).
  const Case cases[] = {
      {"", 0, 20, 0, 20, 90, 0, 1, false},
      {"90 1 10 0", 10, 30, 0, 20, 180, 270, -1, false},
      {"0 0 5 -3", 5, 25, -3, 17, 90, 0, 1, false},
      {"270", 0, 20, 0, 20, 180, 90, 1, false},
      {"abc", 0, 20, 0, 20, 90, 0, 1, true},
      {"nan 0 0 0", 0, 20, 0, 20, 90, 0, 1, true},
      {"0 0 1e300 0", 0, 20, 0, 20, 90, 0, 1, true},
      // A bad value anywhere in the record: nothing of it is applied, not even the turn before it.
      {"45 0 1e300 0", 0, 20, 0, 20, 90, 0, 1, true},
      {"90 1 10 x", 0, 20, 0, 20, 90, 0, 1, true},
      {"90 m", 0, 20, 0, 20, 90, 0, 1, true},
  };
  std::string path = WriteFile("Dxf/PLACED/SQ20.DXF",
                               MarkedSquare({{"QV_LCS_ORIG", 0, 0}, {"QV_LCS_HOT", 10, 0}, {"QV_LCS_INTERN", 0, 10},
                                             {"HC_START", 0, 5}, {"HC_END", 0, 15}}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    WriteDprofile(std::string("[PLACED]\nSQ20=") + c.value + "\n");
    QBar bar(nullptr);
    Profile p(&bar, path.c_str(), false);
    EXPECT_NEAR(p.extentMinX, c.minX, 1e-9);
    EXPECT_NEAR(p.extentMaxX, c.maxX, 1e-9);
    EXPECT_NEAR(p.extentMinY, c.minY, 1e-9);
    EXPECT_NEAR(p.extentMaxY, c.maxY, 1e-9);
    EXPECT_EQ(p.angleHot, c.hot);
    EXPECT_EQ(p.internalAngle, c.intern);
    EXPECT_EQ(p.handedness, c.hand);
    EXPECT_EQ(!p.LoadError().empty(), c.error) << p.LoadError();
  }
}

TEST_F(ProfileTest, SeriesIsTheUpperCasedFolderCutTo39Characters) {
  std::string folder(45, 'a');
  std::string path = WriteFile("Dxf/" + folder + "/code1.dxf", MarkedSquare({}));
  QBar bar(nullptr);
  Profile p(&bar, path.c_str(), false);
  EXPECT_EQ(p.profileSeries, std::string(39, 'A'));
  EXPECT_EQ(p.profileCode, "CODE1");
}

TEST_F(ProfileTest, UnreadableDrawingsGiveAnEmptyProfileAndAReason) {
  const std::pair<const char*, std::string> cases[] = {
      {"missing", ""},
      {"garbage", "\x01\x02 not a drawing \xff"},
      {"truncated", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1"},
      {"texts only", "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n5\n1\nHELLO\n0\nENDSEC\n0\nEOF\n"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    std::string path = (work / "Dxf/BAD" / (std::string(name) + ".dxf")).string();
    if (std::string(name) != "missing") WriteFile(std::string("Dxf/BAD/") + name + ".dxf", text);
    QBar bar(nullptr);
    Profile p(&bar, path.c_str(), true);
    EXPECT_FALSE(p.LoadError().empty());
    EXPECT_EQ(p.outlineEntities.count, 0);
    EXPECT_EQ(p.viewAngleDeg, 0);
    EXPECT_EQ(p.CompileOCC_ExtrudeSOLID(nullptr), 0);
    EXPECT_TRUE(p.Solids().profileSolid.IsNull());
  }
}

TEST_F(ProfileTest, RectangleProfile) {
  QBar bar(nullptr);
  bar.width = 45;
  bar.height = 60;
  Profile p(&bar, "");
  EXPECT_EQ(p.profileCode, "045x060");
  EXPECT_EQ(p.profileSeries, "BND_BOX");
  EXPECT_EQ(p.outlineEntities.count, 4);
  EXPECT_EQ(p.extentMaxX, 45);
  EXPECT_EQ(p.extentMaxY, 60);
  EXPECT_TRUE(std::filesystem::exists(work / "Dxf/BND_BOX/045x060.dxf"));
  EXPECT_EQ(p.faceVertexCount, 16);

  // Larger than the largest section: the error drawing is not written into the library.
  bar.width = 900;
  Profile big(&bar, "HUGE");
  EXPECT_EQ(big.profileCode, "ERROR");
  EXPECT_FALSE(big.LoadError().empty());
  EXPECT_FALSE(std::filesystem::exists(work / "Dxf/HUGE/ERROR.dxf"));
}

TEST_F(ProfileTest, Extents) {
  QBar bar(nullptr);
  bar.width = 100;
  bar.height = 50;
  Profile p(&bar, "");
  double lo = 0, hi = 0;
  p.GetRotatedExtent(0, &lo, &hi);
  EXPECT_NEAR(lo, 0, 1e-9);
  EXPECT_NEAR(hi, 100, 1e-9);
  p.GetRotatedExtent(90, &lo, &hi);
  EXPECT_NEAR(lo, 0, 1e-9);
  EXPECT_NEAR(hi, 50, 1e-9);
  p.GetRotatedExtent(30, nullptr, nullptr);
  EXPECT_NEAR(p.GetExtentFromPoint(0, 10, 20), 40, 1e-9);
  EXPECT_EQ(p.outlineEntities.maxX, 100);  // the profile itself never moves

  Profile empty(&bar);
  empty.GetRotatedExtent(0, &lo, &hi);
  EXPECT_EQ(lo, 1e15);
  EXPECT_EQ(hi, -1e15);
  EXPECT_EQ(empty.GetExtentFromPoint(0, 0, 0), -1e15);
}

TEST_F(ProfileTest, SideFacesArraysAndCollisionModel) {
  data->ArcRenderQuality = 0;  // 30 degree steps
  QBar bar(nullptr);
  bar.width = 40;
  bar.height = 20;
  Profile rect(&bar, "");
  EXPECT_EQ(rect.faceVertexCount, 16);
  EXPECT_EQ(rect.skinVertexCount, 32);
  ASSERT_NE(rect.collisionModel, nullptr);

  std::string circle = WriteFile("Dxf/ROUND/C10.DXF",
                                 "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n10\n20\n10\n40\n10\n0\nENDSEC\n0\nEOF\n");
  Profile round(&bar, circle.c_str(), false);
  round.BuildExtrusion();
  EXPECT_EQ(round.skinVertexCount, 48);
  EXPECT_EQ(round.faceVertexCount, 48);
  // First construction (no profile on the bar yet): faces square to the bar from 0 to L.
  MEntity3D* f = round.solidEntities3D.first;
  EXPECT_EQ(f->x1, 0);
  EXPECT_EQ(f->x3, bar.length);

  round.SetViewAngle(-90);
  EXPECT_EQ(round.viewAngleDeg, 270);
  round.SetViewAngle(450);
  EXPECT_EQ(round.viewAngleDeg, 90);
}

TEST_F(ProfileTest, CutDepths) {
  QBar bar(nullptr);
  bar.length = 1000;
  bar.width = 60;
  bar.height = 40;
  Profile p(&bar, "");
  EXPECT_EQ(p.GetCutX(12, 7, 2), 0);
  EXPECT_EQ(p.GetCutX(12, 7, 1), -1000);
  bar.endAngle2 = 45;  // start, T plane
  EXPECT_NEAR(p.GetCutX(12, 7, 2), -7, 1e-9);
  bar.endAngle2 = 135;
  EXPECT_NEAR(p.GetCutX(12, 7, 2), 7 - 40, 1e-9);
}

struct CutCase {
  const char* name;
  double tl, bl, tr, br;
};

const CutCase kCuts[] = {
    {"square", 90, 90, 90, 90},
    {"45 mitres", 45, 90, 45, 90},
    {"135 start", 135, 90, 90, 90},
    {"60 width start", 90, 60, 90, 90},
};

TEST_F(ProfileTest, SampleSolidsMatchAreaTimesLengthForEachEndCut) {
  for (const SampleCase& c : kSamples) {
    for (const CutCase& cut : kCuts) {
      // The rotated angle reaches below y = 0, where a start mitre would leave the bar.
      if (c.minY < 0 && cut.tl < 90) continue;
      SCOPED_TRACE(std::string(c.code) + " " + cut.name);
      QBar bar(nullptr);
      bar.length = 1000;
      auto p = Load(bar, c);
      bar.endAngle2 = cut.tl, bar.endAngle4 = cut.bl, bar.endAngle1 = cut.tr, bar.endAngle3 = cut.br;
      ASSERT_EQ(p->CompileOCC_ExtrudeSOLID(nullptr), 1);
      const TopoDS_Shape& s = p->Solids().profileSolid;
      ASSERT_TRUE(Valid(s));
      // The cuts are planar, so the volume is the area times the bar's length at the centroid.
      GProp_GProps props;
      BRepGProp::VolumeProperties(s, props);
      double area = c.area;
      double cx = 0, cy = 0;
      {
        QBar straight(nullptr);
        straight.length = 1;
        auto q = Load(straight, c);
        q->CompileOCC_ExtrudeSOLID(nullptr);
        GProp_GProps sp;
        BRepGProp::VolumeProperties(q->Solids().profileSolid, sp);
        EXPECT_NEAR(sp.Mass(), area, 1e-6 * area);
        cx = -sp.CentreOfMass().Y();
        cy = sp.CentreOfMass().Z();
      }
      double along = -p->GetCutX(cx, cy, 1) + p->GetCutX(cx, cy, 2);
      // Each cutting box reaches 0.01 past its plane, so a cut end loses a slice that thin.
      int cutEnds = (cut.tl != 90 || cut.bl != 90) + (cut.tr != 90 || cut.br != 90);
      EXPECT_LE(props.Mass(), area * along + 1e-6 * area);
      EXPECT_GE(props.Mass(), area * (along - 0.015 * cutEnds) - 1e-6 * area);
      Bnd_Box b = Box(s);
      double x0, y0, z0, x1, y1, z1;
      b.Get(x0, y0, z0, x1, y1, z1);
      EXPECT_NEAR(y0, -c.maxX, 1e-6);
      EXPECT_NEAR(y1, -c.minX, 1e-6);
      EXPECT_NEAR(z0, c.minY, 1e-6);
      EXPECT_NEAR(z1, c.maxY, 1e-6);
      EXPECT_NEAR(x1, 1000, cut.tr != 90 ? 0.015 : 1e-6);
    }
  }
}

// A profile compiled while it is built meets a bar whose section size is not set yet (the piece
// reader sets it from the new profile afterwards): the cuts must still pivot on the section.
TEST_F(ProfileTest, EndCutsPivotOnTheSectionWhateverTheBarsStoredSize) {
  for (double stale : {0.0, 500.0}) {
    SCOPED_TRACE(stale);
    QBar bar(nullptr);
    bar.length = 1000;
    bar.width = bar.height = stale;
    bar.endAngle2 = 135;
    Profile p(&bar, SampleDxf("FRAMES", "W7058").c_str(), true);
    const double first = Volume(p.Solids().profileSolid);
    bar.height = p.extentMaxY - p.extentMinY;
    bar.width = p.extentMaxX - p.extentMinX;
    p.CompileOCC(nullptr, 0);
    EXPECT_NEAR(first, Volume(p.Solids().profileSolid), 1e-6 * first);
  }
}

TEST_F(ProfileTest, CompileRoutes) {
  QBar bar(nullptr);
  bar.length = 500;
  // A straight outline on a straight bar: the skin of faces that follow the cuts.
  auto tube = Load(bar, kSamples[0]);
  tube->CompileOCC(nullptr, 0);
  int faces = 0;
  for (TopExp_Explorer ex(tube->Solids().profileSolid, TopAbs_FACE); ex.More(); ex.Next()) ++faces;
  EXPECT_EQ(faces, 8);
  auto solids = [](const TopoDS_Shape& s) {
    int n = 0;
    for (TopExp_Explorer ex(s, TopAbs_SOLID); ex.More(); ex.Next()) ++n;
    return n;
  };
  EXPECT_EQ(solids(tube->Solids().profileSolid), 0);
  // Its walls face away from the material, whichever way each outline was drawn: the signed
  // volume of the open skin is that of its walls, two thirds of the bar's (the ends are open).
  EXPECT_NEAR(Volume(tube->Solids().profileSolid), 2.0 / 3 * kSamples[0].area * 500, 1e-3);

  // A CAD-import section: the solid of its face with holes.
  auto frame = Load(bar, kSamples[2]);
  frame->CompileOCC(nullptr, 0);
  ASSERT_TRUE(Valid(frame->Solids().profileSolid));
  EXPECT_NEAR(Volume(frame->Solids().profileSolid), kSamples[2].area * 500, 1e-3);

  // With a cut offset the general road builds the face of the single outline.
  auto angle = Load(bar, kSamples[1]);
  angle->bar->cutOffsetLeft = 2;
  bar.endAngle2 = 135;
  angle->CompileOCC(nullptr, 0);
  ASSERT_TRUE(Valid(angle->Solids().profileSolid));
  EXPECT_GT(Volume(angle->Solids().profileSolid), 0);
  EXPECT_LT(Volume(angle->Solids().profileSolid), kSamples[1].area * 500);

  // The tube has two outlines: no single wire, so an open skin of its walls.
  tube->bar->cutOffsetLeft = 2;
  tube->CompileOCC(nullptr, 0);
  EXPECT_FALSE(tube->Solids().profileSolid.IsNull());
  EXPECT_EQ(solids(tube->Solids().profileSolid), 0);
}

TEST_F(ProfileTest, FilledSolidsPerContourWithTheSolidsPlacement) {
  data->FillDxf = 1;
  QBar bar(nullptr);
  bar.length = 300;
  auto frame = std::make_unique<Profile>(&bar, SampleDxf("ANGLES", "L5030").c_str(), false);
  frame->galvornFlag = 0;
  frame->CompileOCC(nullptr, 0);
  ASSERT_EQ(frame->Solids().filledSolids.size(), 1u);
  EXPECT_EQ(frame->Solids().filledNames[0], "PROFILE");
  // The filled solid lies where the general solid puts the section: y = -x.
  Bnd_Box b = Box(frame->Solids().filledSolids[0]);
  double x0, y0, z0, x1, y1, z1;
  b.Get(x0, y0, z0, x1, y1, z1);
  EXPECT_NEAR(y0, -40, 1e-6);
  EXPECT_NEAR(y1, -10, 1e-6);
  EXPECT_NEAR(Volume(frame->Solids().filledSolids[0]), 375 * 300, 1e-3);
}

}  // namespace

// The cutting boxes of a bent bar start where the bend moves the cut end: by s = (H - oL) sin(A/2)
// beyond the bar's end on the sides that the inside direction names. A point on both turning axes
// of a box stays where it is, so a point s/2 beyond the bar's end along x shows the shift alone.
TEST(BentBarEndCutters, BoxesShiftOnTheSideOfTheInsideDirection) {
  struct Case {
    const char* name;
    double intern, tl, bl, tr, br;
    bool leftShifted, rightShifted;
  };
  const Case cases[] = {
      {"inside 90: the B angles decide", 90, 80, 100, 80, 80, true, false},
      {"inside 90, right", 90, 80, 80, 80, 100, false, true},
      {"inside 90: B angles up to 90 do not", 90, 90, 80, 90, 80, false, false},
      // Any other inside direction looks at the T angles only.
      {"inside 180: B angles do not", 180, 80, 100, 80, 100, false, false},
  };
  profiles::BarShapeValues bar;
  bar.length = 1000, bar.bend = 20, bar.height = 40, bar.width = 30;
  const double s = bar.height * std::sin(10 * kPi / 180);
  auto inside = [](const TopoDS_Shape& cutters, const gp_Pnt& p) {
    for (TopExp_Explorer ex(cutters, TopAbs_SOLID); ex.More(); ex.Next())
      if (BRepClass3d_SolidClassifier(ex.Current(), p, 1e-7).State() == TopAbs_IN) return true;
    return false;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    profiles::EndCutAngles a{c.tl, c.bl, c.tr, c.br};
    TopoDS_Shape cutters = profiles::MakeEndCutters(bar, a, c.intern);
    ASSERT_FALSE(cutters.IsNull());
    // The common point of the two turning axes at each end (offsets 0, T angles up to 90).
    gp_Pnt left(0, c.bl > 90 ? -bar.width : 0, 0), right(bar.length, c.br > 90 ? -bar.width : 0, 0);
    EXPECT_EQ(!inside(cutters, gp_Pnt(left.X() - s / 2, left.Y(), left.Z())), c.leftShifted);
    EXPECT_EQ(!inside(cutters, gp_Pnt(right.X() + s / 2, right.Y(), right.Z())), c.rightShifted);
  }
}

// Bars of one profile share the solid built first; a bar of another length or end angle gets
// its own, and the solid kept is the one a fresh build gives.
TEST_F(ProfileTest, BarsOfOneProfileShareTheirSolid) {
  profiles::ClearSolidCache();
  QBar first(nullptr), second(nullptr), longer(nullptr), mitred(nullptr);
  for (QBar* b : {&first, &second, &longer, &mitred}) b->length = 1000;
  longer.length = 1200;
  mitred.endAngle2 = 45;
  std::vector<std::unique_ptr<Profile>> profiles;
  for (QBar* b : {&first, &second, &longer, &mitred}) {
    profiles.push_back(std::make_unique<Profile>(b, SampleDxf("FRAMES", "W7058").c_str(), false));
    profiles.back()->CompileOCC(nullptr, 0);
  }
  const TopoDS_Shape& a = profiles[0]->Solids().profileSolid;
  ASSERT_FALSE(a.IsNull());
  EXPECT_TRUE(profiles[1]->Solids().profileSolid.IsSame(a)) << "built again";
  EXPECT_FALSE(profiles[2]->Solids().profileSolid.IsSame(a));
  EXPECT_NEAR(Volume(profiles[2]->Solids().profileSolid), Volume(a) * 1.2, 1e-6 * Volume(a));
  EXPECT_FALSE(profiles[3]->Solids().profileSolid.IsSame(a));
  EXPECT_LT(Volume(profiles[3]->Solids().profileSolid), Volume(a));
  profiles::ClearSolidCache();
  profiles[1]->CompileOCC(nullptr, 0);
  EXPECT_FALSE(profiles[1]->Solids().profileSolid.IsSame(a));
  EXPECT_NEAR(Volume(profiles[1]->Solids().profileSolid), Volume(a), 1e-9 * Volume(a));
  EXPECT_TRUE(BRepCheck_Analyzer(profiles[1]->Solids().profileSolid).IsValid());
}

// A solid built ahead on another thread is the one a bar of the same values then takes, and no
// object of the program got a number for it; a drawing changed since is read and built again.
TEST_F(ProfileTest, SolidsBuiltAheadAreTakenAndAChangedDrawingIsBuiltAgain) {
  profiles::ClearSolidCache();
  std::filesystem::create_directories(work / "Dxf" / "FRAMES");
  const std::string dxf = (work / "Dxf" / "FRAMES" / "W7058.dxf").string();
  std::filesystem::copy_file(SampleDxf("FRAMES", "W7058"), dxf);
  profiles::BarShapeValues values;
  values.length = 1000;
  const int32_t ids = cyberSpaceCount;
  bool built = false;
  std::thread([&] { built = profiles::BuildSolidsAhead(dxf, values); }).join();
  EXPECT_TRUE(built);
  EXPECT_EQ(cyberSpaceCount, ids);
  QBar bar(nullptr);
  bar.length = 1000;
  Profile p(&bar, dxf.c_str(), false);
  profiles::BarSolids kept;
  ASSERT_TRUE(profiles::FindCachedSolids(profiles::SolidCacheKey(p, cpdata->FillDxf != 0, cpdata->UseBrepalgoApi != 0), kept));
  p.CompileOCC(nullptr, 0);
  EXPECT_TRUE(p.Solids().profileSolid.IsSame(kept.profileSolid));
  EXPECT_TRUE(BRepCheck_Analyzer(kept.profileSolid).IsValid());

  std::filesystem::copy_file(SampleDxf("TUBES", "RT6040"), dxf, std::filesystem::copy_options::overwrite_existing);
  QBar other(nullptr);
  other.length = 1000;
  Profile changed(&other, dxf.c_str(), false);
  EXPECT_NE(changed.extentMaxX - changed.extentMinX, p.extentMaxX - p.extentMinX) << "the old drawing";
  changed.CompileOCC(nullptr, 0);
  EXPECT_FALSE(changed.Solids().profileSolid.IsSame(kept.profileSolid));
  EXPECT_GT(std::fabs(Volume(changed.Solids().profileSolid) - Volume(kept.profileSolid)), 1);
}

// A bar read from a machine setup stands where the setup placed it: its solid is moved by the
// stored offset.
TEST_F(ProfileTest, ABarReadFromASetupStandsAtItsPlace) {
  std::filesystem::create_directories(work / "Dxf" / "TUBES");
  std::filesystem::copy_file(SampleDxf("TUBES", "RT6040"), work / "Dxf" / "TUBES" / "RT6040.dxf");
  ModelEnv& env = ModelEnv::Get();
  const ModelEnv kept = env;
  env.dxfFolder = (work / "Dxf").string() + "/";
  env.tmpFolder = work.string() + "/";
  const auto factory = ::QProfileBase::GetFactory();
  profiles::InstallProfileFactory();
  auto read = [](double x, double y, double z) {
    QBar written(nullptr);
    written.length = 1000;
    written.shapeOffset[0] = x, written.shapeOffset[1] = y, written.shapeOffset[2] = z;
    auto* section = new ::QProfileBase(&written);
    section->code = "RT6040", section->series = "TUBES";
    written.SetProfile(section);
    auto bar = std::make_unique<QBar>(nullptr);
    EXPECT_EQ(bar->DecodeSetupRecord(written.EncodeSetupRecord()), 1);
    return bar;
  };
  auto atOrigin = read(0, 0, 0), placed = read(100, 20, 30);
  ::QProfileBase::SetFactory(factory);
  env = kept;
  ASSERT_TRUE(atOrigin->solids && placed->solids);
  double a[6], b[6];
  Box(atOrigin->solids->profileSolid).Get(a[0], a[1], a[2], a[3], a[4], a[5]);
  Box(placed->solids->profileSolid).Get(b[0], b[1], b[2], b[3], b[4], b[5]);
  const double moved[3] = {100, 20, 30};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(b[i] - a[i], moved[i % 3], 1e-6) << i;
}
