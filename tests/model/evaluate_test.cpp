/*
 * Runs small LAV programs through parsing and evaluation and checks the contour, limits, variables
 * and error messages that result. Run wraps the statements under test into a complete program and
 * evaluates it on the shared machining, whose segments and Lav fields the tests then read. Blade
 * cuts and machine-path machinings take another way in: their Init methods set them up without any
 * program text. Angles are in degrees, and a negative number is written as a subtraction from 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model_fixture.h"

namespace {

class EvaluateTest : public ::testing::Test, public ModelFixtureBase {
 protected:
  // Parses and evaluates a program made of the given statements.
  int Run(const std::string& body, const std::string& head = "") {
    std::string text = "NAME T\n" + head + "INSERT 0 0\n" + body + "END\n";
    if (!cut.ParseLavText(text, "T.LAV")) return -1;
    return cut.EvaluateLav(0);
  }
  // Starts at 1 because the first record is the START point. Only the end points of the pieces are
  // measured, as the chords between them run inside the circle.
  bool OnCircle(double cx, double cy, double r) const {
    for (size_t i = 1; i < cut.segments.size(); ++i)
      if (std::fabs(std::hypot(cut.segments[i]->ex - cx, cut.segments[i]->ey - cy) - r) > 1e-9)
        return false;
    return true;
  }
  // Looks at end points only, so the tolerance has to allow for the distance between the pieces of
  // an arc.
  bool Passes(double x, double y, double tol) const {
    for (const LavSegment* s : cut.segments)
      if (std::hypot(s->ex - x, s->ey - y) < tol) return true;
    return false;
  }
  // The base class holding the bar is constructed before this member, so the bar exists by now.
  QCut cut{bar.get()};
};

TEST_F(EvaluateTest, ShortLineBeforeAnotherLineIsMerged) {
  ASSERT_EQ(Run("START 0 0 0\nLINE 0.3 0\nLINE 10 0\n"), 1);
  // The START record and one line remain: the piece of 0.3 is swallowed and the next line runs
  // from 0 to 10.
  ASSERT_EQ(cut.segments.size(), 2u);
  EXPECT_EQ(cut.segments[1]->sx, 0);
  EXPECT_EQ(cut.segments[1]->ex, 10);
}

TEST_F(EvaluateTest, ArcsByEndPointAndByCentre) {
  // End point (-10, 0) and sweep 180: a positive sweep runs counter-clockwise, through (0, 10).
  // The negative one below takes the lower half.
  ASSERT_EQ(Run("START 10 0 0\nARC 0-10 0 180\n"), 1);
  EXPECT_TRUE(OnCircle(0, 0, 10));
  EXPECT_TRUE(Passes(0, 10, 0.2));
  EXPECT_FALSE(Passes(0, -10, 0.2));
  EXPECT_EQ(cut.segments.back()->ex, -10);

  ASSERT_EQ(Run("START 10 0 0\nARC 0-10 0 0-180\n"), 1);
  EXPECT_TRUE(OnCircle(0, 0, 10));
  EXPECT_TRUE(Passes(0, -10, 0.2));

  ASSERT_EQ(Run("START 10 0 0\nARC 0 10 90\n"), 1);
  EXPECT_TRUE(OnCircle(0, 0, 10));
  // The middle of the quarter, 10 times the cosine of 45 degrees; no piece needs to end exactly
  // there, hence the wide tolerance.
  EXPECT_TRUE(Passes(7.0711, 7.0711, 0.8));
  size_t arcCount = cut.segments.size();

  // The same quarter given by its centre instead of its end point must break into as many pieces.
  ASSERT_EQ(Run("START 10 0 0\nARC_C 0 0 90\n"), 1);
  EXPECT_TRUE(OnCircle(0, 0, 10));
  EXPECT_NEAR(cut.segments.back()->ex, 0, 1e-9);
  EXPECT_NEAR(cut.segments.back()->ey, 10, 1e-9);
  EXPECT_EQ(cut.segments.size(), arcCount);

  ASSERT_EQ(Run("START 0.1 0 0\nARC 0 0.1 90\n"), 1);
  // An arc of radius 0.1 is not divided: a single straight piece leads to its end point.
  ASSERT_EQ(cut.segments.size(), 2u);
  EXPECT_EQ(cut.segments[1]->ex, 0);
  EXPECT_EQ(cut.segments[1]->ey, 0.1);
}

TEST_F(EvaluateTest, ToolLimitsVariablesAndMachineValues) {
  // Repeated limits keep the smaller one, whichever comes first: 10 then 8 gives 8, 10 then 12
  // stays at 10.
  ASSERT_EQ(Run("MAX_DRILL 10\nMAX_DRILL 8\nSTART 0 0 0\n"), 1);
  EXPECT_EQ(cut.Lav.maxDrill, 8);
  ASSERT_EQ(Run("MAX_DRILL 10\nMAX_DRILL 12\nSTART 0 0 0\n"), 1);
  EXPECT_EQ(cut.Lav.maxDrill, 10);
  ASSERT_EQ(Run("DIAM_DRILL 6\nSTART 0 0 0\n"), 1);
  // A fixed diameter shares the field with the upper limit and is told apart by its negative sign.
  EXPECT_EQ(cut.Lav.maxDrill, -6);

  ASSERT_EQ(Run("SET_MINMAX V 15 0 10\nSTART V 0 0\n"), 1);
  // 15 is brought down to the upper bound of 0 to 10.
  EXPECT_EQ(cut.FindParam("V")->value, 10);
  EXPECT_EQ(cut.FindParam("V")->description, "");
  EXPECT_EQ(cut.segments[0]->ex, 10);
  // A variable made by SET_MINMAX can be found by name but does not count among the values.
  EXPECT_EQ(cut.Lav.valueCount, 0);

  std::string vars;
  for (int i = 1; i <= 21; ++i) vars += "SET_VAR " + std::to_string(i) + "\n";
  ASSERT_EQ(Run("START 0 0 0\n" + vars + "CALL_ISO 5 2\n"), 1);
  // The list holds 20 values; the 21st is dropped without making the evaluation fail.
  EXPECT_EQ(cut.Lav.isoVarCount, 20);
  EXPECT_EQ(cut.Lav.isoVars[19], 20);
  // The program number keeps the low 16 bits of its 32-bit truncation; beyond that range, 0.
  for (auto [number, program] : {std::pair<const char*, int>{"12.9", 12}, {"70000", 4464},
                                 {"99999999999", 0}, {"0-1", -1}}) {
    // For 70000 the low 16 bits are 70000 - 65536 = 4464.
    ASSERT_EQ(Run("START 0 0 0\nSET_VAR 1\nCALL_ISO " + std::string(number) + " 2\n"), 1);
    EXPECT_EQ(cut.Lav.isoProgram, program) << number;
  }

  cut.Lav.shpSide = 0;
  ASSERT_EQ(Run("SHP_SIDE 2\nSTART 0 0 0\n"), 1);
  // A side of 2 is not taken over, while -1 below is.
  EXPECT_EQ(cut.Lav.shpSide, 0);
  ASSERT_EQ(Run("SHP_SIDE 0-1\nSTART 0 0 0\n"), 1);
  EXPECT_EQ(cut.Lav.shpSide, -1);
}

TEST_F(EvaluateTest, FailingStatementsShowTheFormulaErrorThenTheirKey) {
  struct Case {
    const char* body;
    const char* key;
  };
  const Case cases[] = {
      {"MAX_DRILL FOO\nSTART 0 0 0\n", "ERR_MAX_DRILL"},
      {"START 0 0 0\nBOUNDARY 0 1 0 (1\n", "ERR_MAX_DRILL"},
      {"SHP_SIDE 1/0\nSTART 0 0 0\n", "ERR_SHP_SIDE"},
      {"SET SIN 1\nSTART 0 0 0\n", "ERR_VAR_RISERVATA"},
      {"SET V FOO\nSTART 0 0 0\n", "ERR_SCONOSCIUTO"},
      {"SET_MINMAX V 1 FOO 2\nSTART 0 0 0\n", "ERR_VAR_SET"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    size_t before = BoxCount();
    EXPECT_EQ(Run(c.body), 0);
    // The statement's own key has to be the last box; a formula error, if there is one, comes
    // before it.
    EXPECT_EQ(LastBox(), c.key);
    EXPECT_GE(BoxCount(), before + 1);
  }
  // A failing contour statement ends the pass with the records made so far.
  EXPECT_EQ(Run("START 0 0 0\nLINE 10 0\nLINE FOO 0\nLINE 20 0\n"), 0);
  // The START record and the line to 10 stay; the line to 20 is not reached.
  EXPECT_EQ(cut.segments.size(), 2u);
  EXPECT_EQ(LastBox(), "ERR_VAR_NON_DEF_FORMULA");
}

TEST_F(EvaluateTest, InsertionPointAndHeadAngle) {
  ASSERT_EQ(Run("START 5 5 0\nLINE 15 5\n", "INPUT ALPHALAV Rotation 90 0 360\n"), 1);
  EXPECT_EQ(cut.Lav.headAngle, 90);
  // A quarter turn about the insertion point takes (15, 5) to (-5, 15).
  EXPECT_NEAR(cut.segments[1]->ex, -5, 1e-9);
  EXPECT_NEAR(cut.segments[1]->ey, 15, 1e-9);
  ASSERT_EQ(cut.ParseLavText("NAME T\nINSERT 5 5\nSTART 5 5 0\nLINE 15 5\nEND\n", "T"), 1);
  ASSERT_EQ(cut.EvaluateLav(0), 1);
  // The contour is measured from the insertion point, so X 5 becomes 0 and X 15 becomes 10.
  EXPECT_EQ(cut.segments[1]->sx, 0);
  EXPECT_EQ(cut.segments[1]->ex, 10);
}

// The footprint of a macro that gives its own boundary, turned by the head angle: computing it
// again (as the package's encumbrances do) gives the same box, never one turned twice.
TEST_F(EvaluateTest, AFootprintComputedAgainIsTheSame) {
  // Both angles are needed: turned again, a box at 90 degrees would swap its sides, and one at 30
  // would grow.
  for (const char* angle : {"90", "30"}) {
    SCOPED_TRACE(angle);
    ASSERT_EQ(Run("START 0 0 0\nLINE 40 0\nLINE 40 10\nBOUNDARY 0-5 45 0-5 15\n",
                  std::string("INPUT ALPHALAV Rotation ") + angle + " 0 360\n"),
              1);
    ASSERT_TRUE(cut.Lav.hasBoundary);
    // A copy, because ComputeFootprint works on the same boundary array.
    const std::vector<double> first(cut.Lav.boundary, cut.Lav.boundary + 4);
    for (int i = 0; i < 3; ++i) {
      cut.ComputeFootprint(1);
      EXPECT_EQ(std::vector<double>(cut.Lav.boundary, cut.Lav.boundary + 4), first);
    }
  }
}

TEST_F(EvaluateTest, RestoreTakesBackTheSavedValues) {
  ASSERT_EQ(Run("START A 0 0\n", "INPUT A d 5 0 100\nINPUT ALPHALAV r 0 0 360\n"), 1);
  cut.FindParam("A")->value = 50;
  cut.Lav.headAngle = -90;
  ASSERT_EQ(cut.EvaluateLav(1), 1);
  EXPECT_EQ(cut.FindParam("A")->value, 5);
  // The head angle comes back as a parameter within 0 to 360: -90 becomes 270.
  EXPECT_EQ(cut.FindParam("ALPHALAV")->value, 270);
}

TEST_F(EvaluateTest, BladeCutFromItsFourParameters) {
  cut.InitBladeCut(0);
  EXPECT_EQ(cut.Lav.name, "LAMA");
  EXPECT_EQ(cut.cutFlags, CUT_BLADE | BLADE_AT_ORIGIN);
  cut.FindParam("W")->value = 20;
  cut.FindParam("H")->value = 30;
  ASSERT_EQ(cut.EvaluateLav(0), 1);
  EXPECT_EQ(cut.Lav.kind, 7);
  // Margin 3 on every side but the far end: X -3, Y 3, W 26, H 33.
  EXPECT_EQ(cut.Lav.bladeX, -3);
  EXPECT_EQ(cut.Lav.bladeY, 3);
  EXPECT_EQ(cut.Lav.bladeW, 26);
  EXPECT_EQ(cut.Lav.bladeH, 33);
  // X runs from -3 to -3 + 26 = 23, Y from 3 - 33 = -30 up to 3.
  const double ext[4] = {-3, 23, -30, 3};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(cut.Lav.extents[i], ext[i]);
  ASSERT_EQ(cut.segments.size(), 4u + 18 + 1 + 18 + 1);
  EXPECT_EQ(cut.segments[0]->kind, SEG_DRILL);
  EXPECT_EQ(cut.segments[0]->ey, -30);

  QCut notBlade(bar.get());
  notBlade.cutFlags = CUT_BLADE;
  // The blade flag alone is not enough: without the setup by InitBladeCut the evaluation gives 0.
  EXPECT_EQ(notBlade.EvaluateBladeCut(), 0);
}

TEST_F(EvaluateTest, BladeHeadAngleDefaultFollowsProfileAndHead) {
  struct Case {
    int rotation, headKnown;
    double a, b, expected;
  };
  // Turning the profile by 90 swaps the default between 0 and 180 for the same head: with angle
  // 120 it goes from 180 to 0, with 45 from 0 to 180.
  const Case cases[] = {{0, 0, 0, 0, 0},    {0, 1, 120, 0, 180}, {0, 1, 0, 0, 180}, {0, 1, 45, 0, 0},
                        {90, 0, 0, 0, 180}, {90, 1, 120, 0, 0},  {90, 1, 45, 0, 180}};
  for (const auto& c : cases) {
    bar->profile->rotation = c.rotation;
    ModelEnv::Get().headKnown = c.headKnown;
    ModelEnv::Get().headAngleA = c.a;
    ModelEnv::Get().headAngleB = c.b;
    QCut blade(bar.get());
    blade.InitBladeCut(0);
    EXPECT_EQ(blade.FindParam("ALPHALAV")->value, c.expected) << c.rotation << " " << c.a;
  }
}

TEST_F(EvaluateTest, CutOffMeasuresTheWholeSection) {
  cut.InitBladeCut(1);
  EXPECT_EQ(cut.Lav.name, "TAGLIO");
  EXPECT_EQ(cut.cutFlags, CUT_BLADE | CUT_CUTOFF | CUT_CUTOFF_MARK);
  cut.sideCode = 2;
  ASSERT_EQ(cut.EvaluateLav(0), 1);
  // Height of the section (60) and its width (80), with the margins.
  EXPECT_EQ(cut.Lav.bladeH, 60 + 6);
  EXPECT_EQ(cut.Lav.bladeW, 80 + 6);
  EXPECT_TRUE(cut.Lav.usageFlags & LAV_BLADE_FROM_PROFILE);

  QCut blade(bar.get());
  // A cut cannot be its own complement; the call gives 0.
  EXPECT_EQ(blade.MakeComplementaryBladeCut(blade), 0);
  EXPECT_EQ(blade.MakeComplementaryBladeCut(cut), 1);
  EXPECT_TRUE(blade.cutFlags & CUT_BLADE_SIDE_FIXED);
  // The new blade refers to the cut it completes, which as a fixture member outlives this local
  // one.
  EXPECT_EQ(blade.position.start.reference, &cut);
}

TEST_F(EvaluateTest, MachinePathMachiningIsLeftAlone) {
  cut.InitMachPathCut("PATH1");
  EXPECT_EQ(cut.Lav.kind, -1);
  EXPECT_EQ(cut.Lav.name, "PATH1");
  EXPECT_EQ(cut.Lav.fileName.size(), 36u);
  // There is no contour to compute, so the evaluation simply succeeds.
  EXPECT_EQ(cut.EvaluateLav(0), 1);
}

}  // namespace

namespace {

// A computed START kind outside the int range is none of the known kinds; converting it
// unchecked was undefined (found by lav_fuzzer under UBSan).
TEST_F(EvaluateTest, StartKindOutOfRangeIsNoKnownKind) {
  // The first two lie beyond the 32-bit range on either side and must end as the same marker
  // value, INT32_MIN; the plain 0 shows that a valid kind still passes through.
  for (const char* kind : {"6666666666", "0-6666666666", "0"}) {
    SCOPED_TRACE(kind);
    QCut c{bar.get()};
    std::string text = std::string("NAME T\nINSERT 0 8\nSTART 0 0 ") + kind + "\nLINE 10 0\nEND\n";
    ASSERT_TRUE(c.ParseLavText(text, "T.LAV"));
    (void)c.EvaluateLav(0);
    if (std::string(kind) == "0")
      EXPECT_EQ(c.Lav.kind, 0);
    else
      EXPECT_EQ(c.Lav.kind, INT32_MIN);
  }
}

}  // namespace
