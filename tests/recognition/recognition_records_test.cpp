// The pure rules of the recognition records: head angles, blade angles, machine reach, tool
// filters and depth passes.
#include <gtest/gtest.h>

#include "recognition/feature_machinings.h"
#include "recognition/recognition_records.h"
#include "recognition/recognition_run.h"

namespace {

using namespace recognition;

TEST(RecognitionRecords, NormalizedHeadAngles) {
  struct Case {
    double in, b;
  };
  // The last row shows that a result of 360 is not folded back to 0. Code that compares B angles
  // has to expect both values for the upright head.
  for (const Case& c : std::initializer_list<Case>{
           {-0.3, 360}, {0.3, 0}, {89.6, 90}, {45, 45}, {179.7, 180}, {-90.2, 270}, {269.6, 270}, {359.8, 360}})
    EXPECT_DOUBLE_EQ(NormalizeBAngle(c.in), c.b) << c.in;
  // C snaps to the right angles but never to 0.
  for (const Case& c : std::initializer_list<Case>{{0.2, 0.2}, {89.7, 90}, {-89.8, -90}, {45, 45}})
    EXPECT_DOUBLE_EQ(NormalizeCAngle(c.in), c.b) << c.in;
}

// B runs from +Z towards +Y, and the side angle is B plus 90, wrapped at 360: the direction (0,
// -1, 0) has B 270, and 270 + 90 gives side 0.
TEST(RecognitionRecords, HeadAnglesOfDirectionsAndWorkingSides) {
  struct Case {
    gp_Dir d;
    double b, alpha;
  };
  // Out through the top is side 90, through the front (+Y) 180, the bottom 270, the back 0.
  for (const Case& c : std::initializer_list<Case>{
           {{0, 0, 1}, 0, 90}, {{0, 1, 0}, 90, 180}, {{0, 0, -1}, 180, 270}, {{0, -1, 0}, 270, 0}}) {
    EXPECT_NEAR(GetBAngle(c.d), c.b, 1e-9);
    EXPECT_NEAR(CutAlphaOfB(GetBAngle(c.d)), c.alpha, 1e-9);
    // These directions have no X part, so C must be exactly 0 whatever B is handed in.
    EXPECT_EQ(GetCAngle(c.d, c.b), 0);
  }
  // A lean towards X shows up in C and not in B. gp_Dir normalises (1, 0, 1), so the equal X and Z
  // parts give 45 degrees.
  EXPECT_NEAR(GetCAngle(gp_Dir(1, 0, 1), 0), 45, 1e-9);
}

// B follows the normal's Y and Z parts and C its X part. A normal along +X turns C to -90 and one
// along -X to 90, with B at 180 for both.
TEST(RecognitionRecords, BladeCutAngles) {
  struct Case {
    gp_Dir n;
    double b, c;
  };
  // Equal X and Y parts of a unit normal, so C must land halfway between the -90 of pure X and the
  // 0 of pure Y.
  const double s = std::sqrt(0.5);
  for (const Case& k : std::initializer_list<Case>{{{1, 0, 0}, 180, -90},
                                                   {{-1, 0, 0}, 180, 90},
                                                   {{0, 1, 0}, 180, 0},
                                                   {{0, -1, 0}, 0, 0},
                                                   {{s, s, 0}, 180, -45},
                                                   {{0, 0, 1}, 90, 0},
                                                   {{0, 0, -1}, -90, 0},
                                                   // A near-zero X is cleaned before the angles.
                                                   {{5e-9, 0.6, 0.8}, 126.87, 0}}) {
    // Both angles come back through reference arguments. In the last row 180 - atan2(0.8, 0.6) is
    // 126.8699, yet 126.87 is expected within 1e-9, so the function has to deliver rounded angles.
    double b = 0, c = 0;
    GetBladeCutAngles(k.n, b, c);
    EXPECT_NEAR(b, k.b, 1e-9) << k.n.X() << " " << k.n.Y() << " " << k.n.Z();
    EXPECT_NEAR(c, k.c, 1e-9) << k.n.X() << " " << k.n.Y() << " " << k.n.Z();
  }
}

// The limit for a non-zero value is 0.0001 with the limit itself included, and the sign does not
// matter. A single tilt needs X and Z parts together with a zero Y part; a pure axis direction
// does not count as a tilt.
TEST(RecognitionRecords, ToleranceTestsAndMachineReach) {
  EXPECT_FALSE(IsValueNonZero(0.00009));
  EXPECT_TRUE(IsValueNonZero(-0.0001));
  EXPECT_TRUE(IsSingleTiltDirection(0.7, 0, 0.7));
  EXPECT_FALSE(IsSingleTiltDirection(0.6, 0.6, 0.5));
  EXPECT_FALSE(IsSingleTiltDirection(1, 0, 0));
  EXPECT_FALSE(IsSingleTiltDirection(0, 0.7, 0.7));
  struct Case {
    double b, c;
    int capability;
    bool frontHead;
    AxisNeed need;
  };
  // Capability 5 accepts both angles. With 4, a C of 0.0005 passes as zero but 0.002 asks for five
  // axes, unless the machine has a front head. With 3, B must be a right angle within a small
  // tolerance: 90.00004 passes and 45 asks for the fourth axis.
  for (const Case& k : std::initializer_list<Case>{
           {45, 30, 5, false, AxisNeed::None},
           {45, 0.0005, 4, false, AxisNeed::None},
           {45, 0.002, 4, false, AxisNeed::FiveAxis},
           {45, 0.002, 4, true, AxisNeed::None},
           {45, 0, 3, false, AxisNeed::FourAxis},
           {90.00004, 0, 3, false, AxisNeed::None},
       })
    EXPECT_EQ(AnglesOutOfMachine(k.b, k.c, k.capability, k.frontHead), k.need) << k.b << " " << k.c;
}

// Sizes and angles go into the request as whole thousandths. The kind decides which size limits
// the tool: Size1 for a hole, Size2 for a slot, Size3 for a lock slot or an arc, and twice Size3
// for a pocket (2 x 5 gives 10000).
TEST(RecognitionRecords, ToolRequestOfEachKind) {
  // The three sizes differ, so a limit taken from the wrong one shows. The C angle has a fourth
  // decimal to show that it is cut off, not rounded: 12.3456 gives 12345 and not 12346.
  RecognisedFeature f;
  f.Size1 = 40, f.Size2 = 12, f.Size3 = 5, f.BAngle = 0, f.CAngle = 12.3456;
  struct Case {
    int kind;
    int maxDrill;
  };
  for (const Case& k : std::initializer_list<Case>{{kHole, 40000}, {kPocket, 10000}, {kSlot, 12000}, {kLockSlot, 5000}, {kArc, 5000}}) {
    f.Kind = k.kind;
    const FeatureToolRequest r = MakeToolRequest(f, 7, false);
    EXPECT_EQ(r.MaxDrill, k.maxDrill);
    EXPECT_EQ(r.MachineId, 2);  // no bottom head
    EXPECT_EQ(r.BAngle, -90000);
    EXPECT_EQ(r.CAngle, 12345);
    EXPECT_EQ(r.Flag, 1);
  }
  // The caller's machine number 7 goes through unchanged once the last argument is true; the loop
  // above passed false and got 2.
  EXPECT_EQ(MakeToolRequest(f, 7, true).MachineId, 7);
}

// A filter that starts with #AVOID# is a list of names to leave out, so the operator and machine
// tool names are appended to it. In a plain list the machine tool's name is removed instead, and
// only as a whole entry: MSX stays when MS goes.
TEST(RecognitionRecords, ToolFilters) {
  struct Case {
    const char *filter, *op, *machine, *out;
  };
  // An empty filter with a name to add becomes an #AVOID# list, but with nothing to add it is just
  // the separator. A trailing separator already present is not doubled.
  for (const Case& k : std::initializer_list<Case>{
           {"", "OPS", "", "#AVOID#;OPS;"},
           {"", "", "", ";"},
           {";D8;MS;D10", "", "MS", ";D8;D10"},
           {";D8;MSX;MS", "", "MS", ";D8;MSX"},
           {"#AVOID#;T3", "OPS", "MS", "#AVOID#;T3;OPS;MS;"},
           {"#AVOID#;T3;", "", "", "#AVOID#;T3;"},
       })
    EXPECT_EQ(BuildToolFilter(k.filter, ";", k.op, k.machine), k.out) << k.filter;
}

// Depths are counted from the surface, positive above it and negative in the material. A blind
// hole 10 deep runs from 3 to -(10 + 1) = -11, a way of 14 that takes three steps of at most 6,
// hence 4 positions with both ends counted.
TEST(RecognitionRecords, DepthPasses) {
  // The depth rule reads its settings from the run's options, so a run without a piece or solid is
  // enough here.
  RecognitionRun run;
  run.options.recog.AutoHoleStartDepth = 3;
  run.options.recog.AutoHoleMaxStepDepth = 6;
  run.options.recog.AutoHoleAddDepth = 1;
  run.options.recog.AutoHoleSafeDistance = 10;
  struct Case {
    bool through;
    double depth, add, limit;
    int count;
    double last;
  };
  // An added depth of -1 takes the value from the options and a limit of -1 means none; an
  // explicit 0 adds nothing. A through hole gets no added depth from the options. With 0.5 of
  // material left, 0.1 is held back, which gives -10.4. The depth 20.004 is rounded before 1 is
  // added, which gives -21.
  for (const Case& k : std::initializer_list<Case>{
           {true, 10, -1, -1, 4, -10},
           {false, 10, -1, -1, 4, -11},
           {false, 10, 0, -1, 4, -10},
           {false, 10, -1, 0.5, 4, -10.4},  // the added depth stays within the material left
           {false, 20.004, -1, -1, 6, -21},
       }) {
    const DepthPasses p = ComputeFeatureDepthPasses(run, kOriginAutoHole, k.through, k.depth, k.add, k.limit);
    EXPECT_EQ(p.count, k.count) << k.depth;
    EXPECT_NEAR(p.last, k.last, 1e-9) << k.depth;
    EXPECT_DOUBLE_EQ(p.start, 3);
    EXPECT_DOUBLE_EQ(p.safeDistance, 10);
  }
}

}  // namespace
