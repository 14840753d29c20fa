#include <gtest/gtest.h>

#include <cmath>

#include "model/cmachpath.h"
#include "model/qrline.h"
#include "model_fixture.h"

namespace {

// A machining at x 100, H 30, W 40 of the 1000 x 60 x 80 fixture bar, with a section offset of
// 5 and a depth from 2 to -8 along its axis.
class PositionsTest : public ::testing::Test, public ModelFixtureBase {
 protected:
  void SetUp() override {
    cut.position.mode = 0;
    cut.position.start.offset = 100;
    cut.offsetH.offset = 30;
    cut.offsetW.offset = 40;
    cut.sectionRepeat.mode = 0;
    cut.sectionRepeat.start.offset = 5;
    cut.depthRepeat.mode = 0;
    cut.depthRepeat.start.offset = 2;
    cut.depthRepeat.endV.offset = -8;
    Place(0, 0);
  }
  void Place(double a, double b, bool rotatePosition = true) {
    cut.alpha = a, cut.beta = b;
    cut.UpdateAxisDirections(rotatePosition);
  }
  static void Near(const Pnt3d& p, double x, double y, double z, const char* what) {
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
    EXPECT_NEAR(p.z, z, 1e-9) << what;
  }
  QCut cut{bar.get()};
};

TEST_F(PositionsTest, PointsAndDirectionsOnEachWorkingSide) {
  struct Case {
    double alpha;
    double absolute[3], current[3], tool[3];
  };
  // Section direction (0, cos a, -sin a), depth direction (0, sin a, cos a).
  const Case cases[] = {
      {0, {100, 35, 42}, {100, 35, 32}, {0, 1, 0}},
      {90, {100, 32, 35}, {100, 22, 35}, {0, 0, -1}},
      {180, {100, 25, 38}, {100, 25, 48}, {0, -1, 0}},
      {270, {100, 28, 45}, {100, 38, 45}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    Place(c.alpha, 0);
    Near(*cut.NewBasePnt3d(), 100, 30, 40, "base");
    Near(*cut.NewAbsolutePnt3d(), c.absolute[0], c.absolute[1], c.absolute[2], "absolute");
    Near(*cut.NewCurrentPnt3d(), c.current[0], c.current[1], c.current[2], "current");
    Near(*cut.NewPnt3d(), c.current[0], c.current[1], c.current[2], "NewPnt3d");
    double v[3];
    cut.GetCurrentViewPoint(v);
    EXPECT_NEAR(v[0], c.current[0], 1e-9);
    EXPECT_NEAR(v[1], -c.current[2], 1e-9);
    EXPECT_NEAR(v[2], c.current[1], 1e-9);
    bool ok = false;
    cut.GetToolDirection(v, &ok);
    EXPECT_TRUE(ok);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], c.tool[i], 1e-12);
    // A single drilling's path at its start is the absolute point.
    Near(*cut.GetToolPathPnt3d(0, 0, 0, 0, 0, 0), c.absolute[0], c.absolute[1], c.absolute[2],
         "path");
  }
}

TEST_F(PositionsTest, SecondAngleTurnsTheAxesAboutY) {
  // beta 90 from side 0: the depth axis becomes +X; the position stays on X when not turned.
  Place(0, 90, false);
  Near(*cut.NewAbsolutePnt3d(), 102, 35, 40, "absolute");
  Near(*cut.NewCurrentPnt3d(), 92, 35, 40, "current");
  // alpha 90 or 270 ignores beta.
  Place(90, 45);
  Near(*cut.NewCurrentPnt3d(), 100, 22, 35, "beta ignored");
  // SetAxisDirections takes beta as given.
  cut.SetAxisDirections(90, 90);
  EXPECT_NEAR(cut.depthRepeat.start.dir[0], 0, 1e-12);
  EXPECT_NEAR(cut.depthRepeat.start.dir[1], 1, 1e-12);
  cut.SetAxisDirections(0, 90);
  EXPECT_NEAR(cut.depthRepeat.start.dir[0], 1, 1e-12);
}

TEST_F(PositionsTest, NullDepthDirectionGivesTheDefaultToolDirection) {
  cut.depthRepeat.start.dir[0] = cut.depthRepeat.start.dir[1] = 0;
  cut.depthRepeat.start.dir[2] = 0.00004;
  double v[3];
  bool ok = true;
  cut.GetToolDirection(v, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(v[2], -1);
  cut.GetToolDirection(v);  // no flag wanted
}

TEST_F(PositionsTest, WorkSideByMachineType) {
  struct Case {
    int type;
    double alpha;
    int holder, forced;
    uint32_t flags;
    double head;
    int side;
  };
  const uint32_t CO = CUT_BLADE | CUT_CUTOFF;
  const Case cases[] = {
      {1, 90, 0, 0, 0, 0, -1},      // no side on machine type 1
      {1, 90, 0, 2, 0, 0, -1},
      {2, 0, 0, 0, 0, 0, -1},       // on the limit, type 2 does not tell
      {2, 90, 0, 0, 0, 0, 0},
      {2, 270, 0, 0, 0, 0, 180},
      {4, 0, 0, 0, 0, 0, 0},
      {4, -90, 0, 0, 0, 0, 180},    // -90 is 270
      {4, 450, 0, 0, 0, 0, 0},      // 450 is 90
      {7, 90, 0, 2, 0, 0, 180},     // forced side wins on type 7 too
      {7, 270, 0, 0, 0, 0, 180},
      {7, 270, 1, 0, 0, 0, 0},
      {7, 90, 0, 0, 0, 0, 0},
      {7, 90, 1, 0, 0, 0, 180},
      {4, 90, 1, 0, 0, 0, -1},      // holder on types 4, 5, 8
      {3, 45, 1, 0, 0, 0, 0},       // holder and 0 < alpha < 180
      {3, 0, 1, 0, 0, 0, 0},        // holder at 0 without the old optimisation
      {4, 90, 0, 0, CO, 0, 0},
      {4, 270, 0, 0, CO, 0, 180},
      {4, 0, 0, 0, CO, 45, 0},
      {4, 0, 0, 0, CO, 180, 180},
      {4, 0, 0, 0, CO, 90, -1},
      {4, 0, 0, 0, CO | CUT_BLADE_SIDE_180, 90, 180},
      {4, 180, 0, 0, CUT_BLADE, 180, 0},
      {4, 180, 0, 0, CUT_BLADE, 0, 180},
      {4, 30, 0, 0, CUT_BLADE | CUT_BLADE_SIDE_FIXED | CUT_BLADE_SIDE_180, 0, 180},
      {6, 270, 0, 0, CUT_BLADE, 0, 180},  // beyond the upper limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.alpha << " " << c.flags << " " << c.head);
    ModelEnv::Get().machineType = c.type;
    cut.alpha = c.alpha;
    cut.toolCount = 1;
    cut.tools[0].onHolder = static_cast<uint8_t>(c.holder);
    cut.forcedSide = static_cast<uint8_t>(c.forced);
    cut.cutFlags = c.flags;
    cut.Lav.headAngle = c.head;
    EXPECT_EQ(cut.GetWorkSideAngle(), c.side);
  }
  ModelEnv::Get().machineType = 4;
  cut.cutFlags = 0;
  cut.Lav.headAngle = 370;
  cut.GetWorkSideAngle();
  EXPECT_EQ(cut.Lav.headAngle, 10);
}

TEST_F(PositionsTest, DistanceToTheProfile) {
  cut.clearance = 5;
  cut.depthRepeat.start.offset = 0;
  struct Case {
    double alpha, beta;
    bool blade;
    double distance;
  };
  // Point (100, 30, 40) of the 60 x 80 section, box widened by the clearance.
  const Case cases[] = {
      {90, 0, false, 30 + 5},  {0, 0, false, 40 + 5},  {180, 0, false, 40 + 5},
      {270, 0, false, 30 + 5}, {90, 0, true, 35},       {270, 0, true, 35},
      {0, 0, true, 45},        {180, 0, true, 45},      {0, -90, false, 105},
      {0, 90, false, 905},     {180, 90, false, 105},   {0, 45, false, std::hypot(45, 45)},
      {45, 0, true, 0},  // a slanted blade has no distance
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.alpha << " " << c.beta << " " << c.blade);
    Place(c.alpha, c.beta, false);
    cut.cutFlags = c.blade ? uint32_t{CUT_BLADE} : 0u;
    EXPECT_NEAR(cut.GetDistanceToProfile(), c.distance, 1e-9);
  }
  // Without a profile: the clearance.
  QProfileBase* kept = bar->profile;
  bar->profile = nullptr;
  EXPECT_EQ(cut.GetDistanceToProfile(), 5);
  bar->profile = kept;
}

TEST_F(PositionsTest, ToolPathEndsAndRepetitions) {
  Place(90, 0);
  cut.toolCount = 1;
  cut.tools[0].diameter = 8;
  cut.Lav.boundary[0] = -10, cut.Lav.boundary[1] = 20;
  cut.Lav.boundary[2] = -3, cut.Lav.boundary[3] = 7;
  // Along: boundary start + tool radius, end - radius; across along the section direction
  // (0, 0, -1) from the section offset 5.
  Near(*cut.GetToolPathPnt3d(-1, 0, 0, 0, 0, 0), 94, 32, 35, "start along");
  Near(*cut.GetToolPathPnt3d(1, 0, 0, 0, 0, 0), 116, 32, 35, "end along");
  Near(*cut.GetToolPathPnt3d(0, -1, 0, 0, 0, 0), 100, 32, 35 - 1, "start across");
  Near(*cut.GetToolPathPnt3d(0, 1, 0, 0, 0, 0), 100, 32, 35 - 3, "end across");
  // The exit point lies the distance to the profile from the depth start (60 - 32) further
  // along the depth axis.
  Near(*cut.GetToolPathPnt3d(0, 0, -2, 0, 0, 0), 100, 30 + 28 + 2, 35, "exit");
  Near(*cut.NewPathEndPnt3d(), 100, 60, 35, "path end");

  // A row of 3 positions 50 apart: repetition 2 lies 100 further.
  cut.position.mode = 3;
  cut.position.countV.offset = 3;
  cut.position.stepV.offset = 50;
  Near(*cut.GetToolPathPnt3d(0, 0, 0, 0, 2, 0), 200, 32, 35, "repetition 2");
  Near(*cut.GetToolPathPnt3d(1, 0, 0, 0, 0, 0), 216, 32, 35, "end of the row");
  Near(*cut.NewRepetitionQPoint3d(1, 0)->NewPnt3d(), 150, 30 + 0, 40 - 5, "repetition 1");

  // Not positioned: the origin.
  cut.position.mode = -1;
  Near(*cut.GetToolPathPnt3d(0, 0, 0, 0, 0, 0), 0, 0, 0, "unpositioned");
}

TEST_F(PositionsTest, MachinePathMoveByPercentage) {
  cut.Lav.kind = -1;
  cut.Lav.machPath = std::make_unique<CMachPath>("P");
  for (int i = 0; i < 7; ++i) {
    MachPathMove m;
    m.end[0] = i;
    m.angles[0] = 10.0 * i;
    cut.Lav.machPath->moves.push_back(m);
  }
  Near(*cut.GetToolPathPnt3d(0, 0, 0, 100, 0, 0), 106, 30, 40, "100 % is the last move");
  EXPECT_EQ(ModelEnv::Get().headAngleA, 60);
  Near(*cut.GetToolPathPnt3d(0, 0, 0, 50, 0, 0), 103, 30, 40, "half way");
  Near(*cut.NewPathEndPnt3d(), 106, 30, 40, "path end");
  bar->shapeOffset[0] = 1, bar->shapeOffset[1] = 2, bar->shapeOffset[2] = 3;
  Near(*cut.NewPathEndPnt3dOnBar(), 107, 33, 38, "on the bar");
}

}  // namespace

namespace {

class LegacyPositionsTest : public ::testing::Test, public ModelFixtureBase {
 protected:
  QPoint2d* Point(double z, double y) {
    auto* p = new QPoint2d(bar.get(), z, y);
    bar->AddObject(p);
    return p;
  }
  QCut cut{bar.get()};
};

TEST_F(LegacyPositionsTest, EndMachiningsBecomeBetaNinety) {
  QPoint2d* ref = Point(10, 20);
  bar->profile->legacyOffset = 3;
  cut.sideCode = 1;
  cut.position.mode = 0;
  cut.position.start.offset = 15;
  cut.position.start.reference = ref;
  cut.sectionRepeat.start.offset = 7;
  cut.depthRepeat.start.reference = bar->guide;
  cut.ConvertLegacyPositions();
  EXPECT_EQ(cut.offsetW.offset, -15);
  EXPECT_EQ(cut.offsetW.reference, ref);
  EXPECT_EQ(ref->zf.value, -10 + 6);  // mirrored, moved by twice the legacy offset
  EXPECT_TRUE(ref->flags & 0x200);
  EXPECT_EQ(cut.offsetH.offset, 7);
  EXPECT_EQ(cut.position.mode, 0);
  EXPECT_EQ(cut.position.start.reference, static_cast<CyberSpace*>(bar->guide));
  EXPECT_EQ(cut.position.start.numerator, 1);
  EXPECT_EQ(cut.sectionRepeat.start.offset, 0);
  EXPECT_EQ(cut.depthRepeat.start.reference, nullptr);
  EXPECT_EQ(cut.alpha, 0);
  EXPECT_EQ(cut.beta, 90);
  // A point converted once is left alone.
  QCut again(bar.get());
  again.sideCode = 1;
  again.position.start.reference = ref;
  again.ConvertLegacyPositions();
  EXPECT_EQ(ref->zf.value, -4);

  QCut other(bar.get());
  other.sideCode = 2;
  other.position.start.offset = 5;
  other.ConvertLegacyPositions();
  EXPECT_EQ(other.offsetW.offset, 5);
  EXPECT_EQ(other.beta, -90);
}

TEST_F(LegacyPositionsTest, SectionPointsGiveTheOffsets) {
  // Section axis through S at alpha 0, depth axis through D at 90: they cross at (D.z, S.y).
  QPoint2d* S = Point(10, 20);
  QPoint2d* D = Point(30, 50);
  cut.sideCode = 0;
  cut.alpha = 0;
  cut.sectionRepeat.start.reference = S;
  cut.depthRepeat.start.reference = D;
  cut.ConvertLegacyPositions();
  EXPECT_EQ(cut.offsetW.reference, S);
  EXPECT_NEAR(cut.offsetW.offset, 30 - 10, 1e-9);
  EXPECT_EQ(cut.offsetH.reference, D);
  EXPECT_NEAR(cut.offsetH.offset, 20 - 50, 1e-9);
  EXPECT_EQ(cut.sectionRepeat.start.reference, nullptr);
  EXPECT_EQ(cut.depthRepeat.start.reference, nullptr);

  QCut same(bar.get());
  same.sideCode = 0;
  same.sectionRepeat.start.reference = S;
  same.depthRepeat.start.reference = S;
  same.ConvertLegacyPositions();
  EXPECT_EQ(same.offsetW.reference, S);
  EXPECT_EQ(same.offsetH.reference, S);
  EXPECT_EQ(same.offsetW.offset, 0);

  QCut none(bar.get());
  none.sideCode = 0;
  none.ConvertLegacyPositions();
  EXPECT_EQ(none.offsetW.reference, nullptr);
  EXPECT_EQ(none.offsetH.reference, nullptr);
}

}  // namespace
