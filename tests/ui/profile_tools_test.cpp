// The geometry behind the profile placement dialogs: the placement record of a turned and
// mirrored drawing, the reference systems of a glass side, the section a turned solid still
// shows, and the faces the head and the tail of a bar show along its axis.
#include <gmock/gmock.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>

#include <clocale>
#include <cstring>

#include "libs/mdxfcore/mentities_list.h"
#include "ui/head_tail_tests.h"
#include "ui/profile_definition_dlg.h"
#include "ui/resting_orientation_dlg.h"

namespace profile_tools_test {
namespace {

void Rectangle(MEntitiesList& list, double w, double h) {
  list.CreateLine(0, 0, w, 0, "0", 0, 0, 1, 0.0);
  list.CreateLine(w, 0, w, h, "0", 0, 0, 1, 0.0);
  list.CreateLine(w, h, 0, h, "0", 0, 0, 1, 0.0);
  list.CreateLine(0, h, 0, 0, "0", 0, 0, 1, 0.0);
}

const MEntity* Attribute(const MEntitiesList& list, const char* tag) {
  const MEntity* e = list.first;
  for (int i = 0; i < list.count; ++i, e = e->next)
    if (e->type == MENTITY_ATTDEF && !std::strcmp(e->text, tag)) return e;
  return nullptr;
}

TEST(ProfileDefinition, AnglesAreBroughtIntoOneTurn) {
  const struct {
    double in, out;
  } cases[] = {{390, 30}, {-5, 355}, {360, 0}, {0, 0}, {725, 5}, {359.99, 359.99}};
  for (const auto& c : cases) EXPECT_NEAR(ui::NormaliseProfileAngle(c.in), c.out, 1e-9) << c.in;
}

TEST(ProfileDefinition, RecordIsWrittenWithAPointWhateverTheLocale) {
  const char* before = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = before ? before : "C";
  if (!std::setlocale(LC_NUMERIC, "it_IT.UTF-8")) std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(ui::FormatProfileRecord(12.5, 1, -0.25, 3), "12.5 1 -0.25 3");
  EXPECT_EQ(ui::FormatProfileRecord(90, 0, -30, 30), "90 0 -30 30");
  // An offset that is a rounding away from zero is not written as -0.
  EXPECT_EQ(ui::FormatProfileRecord(225.2, 0, -0.0, 0), "225.2 0 0 0");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ProfileDefinition, ReferenceSystemsFollowTheGlassSide) {
  const struct {
    int glass;
    bool invert;
    double hot[2], intern[2];
    const char* start;
    double startAt[2];
  } cases[] = {
      {0, false, {10, 0}, {0, 10}, "VC_START", {100, 0}},
      {90, false, {0, 10}, {-10, 0}, "HC_START", {100, 0}},
      {180, false, {-10, 0}, {0, -10}, "VC_START", {100, 0}},
      {270, true, {0, -10}, {-10, 0}, "HC_START", {100, 0}},
      {180, true, {-10, 0}, {0, 10}, "VC_START", {0, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.glass);
    MEntitiesList drawing;
    Rectangle(drawing, 100, 40);
    // Earlier systems of another side are replaced, not added to.
    ASSERT_TRUE(ui::SetReferenceSystems(drawing, 90, false));
    ASSERT_TRUE(ui::SetReferenceSystems(drawing, c.glass, c.invert));
    EXPECT_EQ(drawing.count, 4 + 6);
    const MEntity* hot = Attribute(drawing, "QV_LCS_HOT");
    const MEntity* intern = Attribute(drawing, "QV_LCS_INTERN");
    const MEntity* start = Attribute(drawing, c.start);
    const MEntity* tag = Attribute(drawing, "Tornix_TAGGED");
    ASSERT_TRUE(hot && intern && start && tag && Attribute(drawing, "QV_LCS_ORIG"));
    EXPECT_EQ(std::make_pair(hot->x1, hot->y1), std::make_pair(c.hot[0], c.hot[1]));
    EXPECT_EQ(std::make_pair(intern->x1, intern->y1), std::make_pair(c.intern[0], c.intern[1]));
    EXPECT_EQ(std::make_pair(start->x1, start->y1), std::make_pair(c.startAt[0], c.startAt[1]));
    EXPECT_EQ(std::make_pair(tag->x1, tag->y1), std::make_pair(5.0, 5.0));
  }
  // Another glass angle would strip the systems: refused, the drawing unchanged.
  MEntitiesList drawing;
  Rectangle(drawing, 100, 40);
  ASSERT_TRUE(ui::SetReferenceSystems(drawing, 0, false));
  EXPECT_FALSE(ui::SetReferenceSystems(drawing, 45, false));
  EXPECT_FALSE(ui::SetReferenceSystems(drawing, -1, true));
  EXPECT_EQ(drawing.count, 10);
}

TEST(RestingOrientation, SectionOfATurnedSolid) {
  const gp_Dir initial[3] = {gp_Dir(1, 0, 0), gp_Dir(0, 1, 0), gp_Dir(0, 0, 1)};
  auto turned = [&](std::vector<std::pair<int, double>> steps, gp_Dir out[3]) {
    gp_Trsf t;
    for (auto [axis, degrees] : steps) {
      gp_Trsf s;
      s.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), initial[axis]), degrees * M_PI / 180);
      t = s * t;
    }
    for (int i = 0; i < 3; ++i) out[i] = initial[i].Transformed(t);
  };
  const struct {
    const char* name;
    std::vector<std::pair<int, double>> steps;
    bool expressible, mirrorH, mirrorV;
    double angle;
  } cases[] = {
      {"four quarter turns about X", {{0, 90}, {0, 90}, {0, 90}, {0, 90}}, true, false, false, 0},
      {"quarter turn about X", {{0, 90}}, true, false, false, 90},
      {"half turn about W reverses X and Z", {{1, 180}}, true, false, true, 0},
      {"half turn about H reverses X and Y", {{2, 180}}, true, true, false, 0},
      {"quarter turn about H moves X off its line", {{2, 90}}, false, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gp_Dir current[3];
    turned(c.steps, current);
    const ui::SectionTurn turn = ui::SectionOrientation(initial, current);
    EXPECT_EQ(turn.expressible, c.expressible);
    if (!c.expressible) continue;
    EXPECT_EQ(turn.mirrorH, c.mirrorH);
    EXPECT_EQ(turn.mirrorV, c.mirrorV);
    EXPECT_NEAR(std::abs(turn.angle), c.angle, 1e-6);
  }
  EXPECT_EQ(ui::NormaliseRestingAngle(360.0005), 0);
  EXPECT_EQ(ui::NormaliseRestingAngle(-720), 0);
  EXPECT_NEAR(ui::NormaliseRestingAngle(450), 90, 1e-9);
  // An edge along +Y aligned with W (which points along -Y) turns by a half turn.
  const gp_Trsf half = ui::ShortestRotation(gp_Dir(0, 1, 0), gp_Dir(0, -1, 0));
  EXPECT_TRUE(gp_Dir(0, 1, 0).Transformed(half).IsEqual(gp_Dir(0, -1, 0), 1e-9));
}

// A bar 100 x 60 x 40 along X; with `mitre`, its tail cut at 45 degrees.
TopoDS_Shape Bar(bool mitre, bool hole) {
  TopoDS_Shape bar = BRepPrimAPI_MakeBox(100, 60, 40).Shape();
  if (mitre) {
    BRepBuilderAPI_MakePolygon wedge(gp_Pnt(60, -1, -1), gp_Pnt(101, -1, -1), gp_Pnt(101, 70, -1), Standard_True);
    const TopoDS_Shape prism = BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(wedge.Wire()).Face(), gp_Vec(0, 0, 42)).Shape();
    bar = BRepAlgoAPI_Cut(bar, prism).Shape();
  }
  if (hole) {
    const TopoDS_Shape drill = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(-1, 30, 20), gp_Dir(1, 0, 0)), 5, 102).Shape();
    bar = BRepAlgoAPI_Cut(bar, drill).Shape();
  }
  return bar;
}

TEST(HeadTailTests, EndFacesOfStraightAndMitredBars) {
  const struct {
    const char* name;
    bool mitre, hole;
    size_t head, quasiHead, tail, quasiTail;
  } cases[] = {
      {"square ends", false, false, 1, 0, 1, 0},
      // The hole along the bar is not seen from its ends.
      {"square ends with a hole along the bar", false, true, 1, 0, 1, 0},
      // The mitre reaches the end of the box: it is the tail face.
      {"mitred tail", true, false, 1, 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ui::HeadTailFaces f = ui::ClassifyHeadTailFaces(Bar(c.mitre, c.hole));
    EXPECT_EQ(f.head.size(), c.head);
    EXPECT_EQ(f.quasiHead.size(), c.quasiHead);
    EXPECT_EQ(f.tail.size(), c.tail);
    EXPECT_EQ(f.quasiTail.size(), c.quasiTail);
  }
  const ui::HeadTailRun run = ui::RunHeadTailTest(1, Bar(false, false));
  EXPECT_THAT(ui::HeadTailReport(run, "P1"),
              ::testing::StartsWith("Simply_Projections. Test_1 on ( P1 )\r\n\r\n"
                                    "[Faces] Head+QuasiH=[1+0]=[1], Tail+QuasiT=[1+0]=[1]\r\n\r\n"));
  // The outline of a square end is its four sides.
  EXPECT_EQ(ui::HeadTailEdgeCounts(run), "Head [ 4 edges ],   Tail [ 4 edges ]");
  const ui::HeadTailRun smart = ui::RunHeadTailTest(3, Bar(false, false));
  EXPECT_EQ(ui::HeadTailEdgeCounts(smart), "Head [ 4 edges,  0 null ],   Tail [ 4 edges,  0 null ]");
  EXPECT_EQ(ui::HeadTailEdgeCounts(ui::RunHeadTailTest(3, TopoDS_Shape())),
            "Head [ 0 edges,  -1 null ],   Tail [ 0 edges,  -1 null ]");
}

}  // namespace
}  // namespace profile_tools_test
