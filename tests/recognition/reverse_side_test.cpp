// Turning a machining to the opposite side: blade cuts only at side angle 0 or 180, shape
// machinings never; other machinings start where they ended and face the other way.
#include <gtest/gtest.h>

#include <cmath>

#include "model/model_env.h"
#include "model/qcut.h"
#include "recognition/reverse_side.h"

namespace {

// What a turn leaves behind: the result is 1 for a turned machining and 0 for a refused one, and a
// refused one must keep both angles as they were.
struct Turned {
  int result;
  double alpha, lavAngle;
};

// A machining of `kind` at side angle `alpha`, 20 deep, with its LAV angle 30.
Turned Reverse(int kind, bool blade, double alpha, double lavAngle = 30) {
  // The cut belongs to no bar, so what the turn does here depends on the fields set below alone.
  QCut cut(nullptr);
  cut.Lav.kind = kind;
  if (blade) cut.cutFlags |= CUT_BLADE;
  cut.alpha = alpha;
  // Runs after the side angle is set, so that the directions used by the turn match that side.
  cut.UpdateAxisDirections(false);
  cut.depthRepeat.endV.offset = -20;
  // The parameters are reached through a pointer, so the table has to exist before names and
  // values are written into it.
  cut.Lav.EnsureParamTable();
  cut.Lav.paramCount = 3;
  (*cut.Lav.params)[0].name = "ALPHALAV";
  (*cut.Lav.params)[0].value = lavAngle;
  (*cut.Lav.params)[2].value = 90;
  // Default settings keep the side tool selection out of this test; it has a test of its own
  // below.
  const int r = recognition::ReverseCutSide(cut, recognition::ReverseSettings{}, 0);
  return {r, cut.alpha, (*cut.Lav.params)[0].value};
}

// A turn adds 180 to the side angle and wraps at 360, so 270 becomes 90. The LAV angle follows the
// kind: a hole keeps it, kind 3 changes its sign, and an arc slot goes from 30 to 60. A blade cut
// with angle 0 gets 180, while one with 30 keeps it.
TEST(ReverseCutSide, WhichMachiningsTurnAndHow) {
  struct Case {
    const char* what;
    int kind;
    bool blade;
    double alpha, lavAngle;
    Turned expected;
  } cases[] = {
      {"blade at 0, angle 0", 2, true, 0, 0, {1, 180, 180}},
      {"blade at 180, angle 30 kept", 2, true, 180, 30, {1, 0, 30}},
      {"blade at 90 refused", 2, true, 90, 30, {0, 90, 30}},
      {"shape machining refused", 0, false, 90, 30, {0, 90, 30}},
      {"hole", 1, false, 90, 30, {1, 270, 30}},
      {"kind 3: angle negated", 3, false, 270, 30, {1, 90, -30}},
      {"arc slot: angle mirrored", 31, false, 0, 30, {1, 180, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh cut is built for each row, so no row sees the angles or flags of the one before.
    const Turned t = Reverse(c.kind, c.blade, c.alpha, c.lavAngle);
    EXPECT_EQ(t.result, c.expected.result);
    EXPECT_DOUBLE_EQ(t.alpha, c.expected.alpha);
    EXPECT_DOUBLE_EQ(t.lavAngle, c.expected.lavAngle);
  }
}

TEST(ReverseCutSide, AHoleStartsWhereItEnded) {
  QCut cut(nullptr);
  cut.Lav.kind = 1;
  cut.UpdateAxisDirections(false);
  // Copied before the call because the turn reverses the direction in place, and both the shift
  // and the new direction are checked against the old one.
  const double before[3] = {cut.depthRepeat.start.dir[0], cut.depthRepeat.start.dir[1], cut.depthRepeat.start.dir[2]};
  cut.depthRepeat.endV.offset = -20;
  recognition::ReverseSettings engine;
  // The start depth lies on the other side of the surface from the end at -20, so it enlarges the
  // shift: -20 - 3 = -23.
  engine.startDepth = 3;
  ASSERT_EQ(recognition::ReverseCutSide(cut, engine, 0), 1);
  // Moved by depth less start depth (-23) along the old direction, and facing the other way.
  EXPECT_NEAR(cut.offsetH.offset, -23 * before[1], 1e-9);
  // The second part of the direction moves H and the third moves W. The first part has no such
  // check here.
  EXPECT_NEAR(cut.offsetW.offset, -23 * before[2], 1e-9);
  // All three parts must change sign, not just the one along the drilling.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(cut.depthRepeat.start.dir[i], -before[i], 1e-9) << i;
}

// Tools of the document's list by name: diameter only.
struct SideTools : ModelTools {
  // The two queries for blade and edge data report that nothing is known, which leaves the
  // diameter from FindTool as the one usable fact about a tool.
  bool BladeThickness(const std::string&, int, double&) const override { return false; }
  bool EdgeLength(const std::string&, int, double&) const override { return false; }
  double LengthBeforeEdge(const std::string&, double) const override { return 0; }
  bool FindTool(const std::string& name, double& diameter, double& length, bool& holder) const override {
    // A name outside these three gets diameter 0, which stands for not found and leaves the output
    // arguments untouched.
    const double d = name == "OP6" ? 6 : name == "MS6" ? 6 : name == "BIG" ? 20 : 0;
    if (d == 0) return false;
    diameter = d, length = 50, holder = false;
    return true;
  }
};

// The side reached by the turn picks the tool: 180 turns to 0 and takes the operator side tool, 0
// turns to 180 and takes the machine side tool. From 90 the cut ends at 270, which is neither long
// side, so no tool is set.
TEST(ReverseCutSide, MachinesWorkingFromBothLongSidesTakeThatSidesTool) {
  SideTools tools;
  const ModelTools* before = ModelEnv::Get().tools;
  // ReverseCutSide takes no tool list object as an argument; tool diameters are looked up through
  // this shared environment.
  ModelEnv::Get().tools = &tools;
  struct Case {
    const char* what;
    int machine;
    double alpha;  // before the turn
    const char *operatorTool, *machineTool;
    const char* tool;  // the tool afterwards ("" none set)
    int noTool;
  } cases[] = {
      {"to the operator side", 4, 180, "OP6", "MS6", "OP6", 0},
      {"to the machine side", 8, 0, "OP6", "MS6", "MS6", 0},
      {"side tool not allowed", 5, 180, "OTHER", "MS6", "", 1},
      {"side tool too large", 4, 180, "BIG", "MS6", "", 1},
      {"from above: the tool stays", 4, 90, "OP6", "MS6", "", 0},
      {"other machine", 2, 180, "OP6", "MS6", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QCut cut(nullptr);
    cut.Lav.kind = 1;
    cut.alpha = c.alpha;
    cut.UpdateAxisDirections(false);
    // The largest diameter allowed for the hole. OP6 and MS6 with 6 fit below it, BIG with 20 does
    // not.
    cut.Lav.maxDrill = 8;
    recognition::ReverseSettings engine;
    engine.machineType = c.machine;
    engine.operatorSideTool = c.operatorTool;
    engine.machineSideTool = c.machineTool;
    // The lower-case op6 must still allow OP6, so names are compared without regard to case. BIG
    // is listed, so its row fails on the diameter alone, while OTHER fails because it is not
    // listed.
    engine.toolList = {"op6", "MS6", "BIG"};
    // The turn succeeds even when no side tool fits; the lack of a tool is told by noToolFlag and
    // not by the result.
    ASSERT_EQ(recognition::ReverseCutSide(cut, engine, 0), 1);
    // The first tool entry is read only when the count says there is one; otherwise the empty name
    // stands for no tool.
    EXPECT_EQ(cut.toolCount > 0 ? cut.tools[0].name : std::string(), c.tool);
    EXPECT_EQ(cut.noToolFlag, c.noTool);
  }
  ModelEnv::Get().tools = before;
}

}  // namespace
