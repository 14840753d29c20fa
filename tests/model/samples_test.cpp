#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "model_fixture.h"

namespace {

struct SampleCase {
  const char* file;
  std::map<std::string, double> params;
  int kind;
  double extents[4];
  double boundary[4];
  int hasBoundary;
  double maxDrill;
  int segments;     // -1: not checked
  double tolerance;  // chords of arcs stay within it of the true curve
};

class SamplesTest : public ::testing::Test, public ModelFixtureBase {};

TEST_F(SamplesTest, EachSampleGivesItsHandComputedContourAndFootprint) {
  const SampleCase cases[] = {
      // Circle of radius 10: a start move and two half arcs of 20 chords each.
      {"HOLE.LAV", {{"D", 20}}, 1, {-10, 10, -10, 10}, {-10, 10, -10, 10}, 0, 20, 41, 0.01},
      // A drilled line counts the tool radius (W / 2) around its points: the slot's L over its
      // rounded ends, centred on the insertion point.
      {"SLOT.LAV", {{"L", 40}, {"W", 10}}, 3, {-20, 20, -5, 5}, {-20, 20, -5, 5}, 0, 10, 2, 1e-9},
      {"SLOT.LAV", {{"L", 40}, {"W", 10}, {"ALPHALAV", 90}}, 3, {-5, 5, -20, 20}, {-5, 5, -20, 20}, 0,
       10, 2, 1e-9},
      // Rectangle centred on the insertion point; its BOUNDARY is kept (not a custom kind).
      {"POCKET.LAV", {{"A", 40}, {"B", 20}}, 2, {-20, 20, -10, 10}, {-20, 20, -10, 10}, 1, 8, 5, 1e-9},
      // Turned by 45 degrees: the boundary is the box of the turned corners plus 0.04.
      {"POCKET.LAV",
       {{"A", 40}, {"B", 20}, {"ALPHALAV", 45}},
       2,
       {-21.2132034, 21.2132034, -21.2132034, 21.2132034},
       {-21.2532034, 21.2532034, -21.2532034, 21.2532034},
       1, 8, 5, 1e-6},
      // Custom contour whose BOUNDARY equals the footprint: the boundary flag is dropped.
      {"CONTOUR.LAV", {{"S", 40}, {"R", 10}}, 0, {0, 40, 0, 40}, {0, 40, 0, 40}, 0, 6, 25, 1e-9},
      {"BLADE.LAV", {{"L", 100}}, 7, {0, 100, 0, 0}, {0, 100, 0, 0}, 0, 300, 2, 1e-9},
      // A drilled point counts the tool radius of the exact diameter (DIAM_DRILL 8).
      {"TAPPING.LAV", {{"M", 8}, {"P", 1.25}}, 1, {-4, 4, -4, 4}, {-4, 4, -4, 4}, 0, -8, 2, 1e-9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    QCut cut(bar.get(), std::string(TORNIX_SAMPLES) + "/lav/" + c.file);
    ASSERT_NE(cut.noteText, "LAV_ERROR!") << LastBox();
    for (const auto& [name, value] : c.params) {
      LavParam* p = cut.FindParam(name);
      ASSERT_NE(p, nullptr) << name;
      p->value = value;
    }
    ASSERT_EQ(cut.EvaluateLav(0), 1) << LastBox();
    EXPECT_EQ(cut.Lav.kind, c.kind);
    EXPECT_EQ(cut.Lav.hasBoundary, c.hasBoundary);
    EXPECT_EQ(cut.Lav.maxDrill, c.maxDrill);
    if (c.segments >= 0) {
      EXPECT_EQ(static_cast<int>(cut.segments.size()), c.segments);
    }
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(cut.Lav.extents[i], c.extents[i], c.tolerance) << "extent " << i;
      EXPECT_NEAR(cut.Lav.boundary[i], c.boundary[i], c.tolerance) << "boundary " << i;
    }
    // The chain of segments is connected.
    for (size_t i = 1; i < cut.segments.size(); ++i) {
      EXPECT_NEAR(cut.segments[i]->sx, cut.segments[i - 1]->ex, 1e-9) << i;
      EXPECT_NEAR(cut.segments[i]->sy, cut.segments[i - 1]->ey, 1e-9) << i;
    }
  }
  EXPECT_EQ(BoxCount(), 0u);
}

TEST_F(SamplesTest, TappingHandsItsPitchAndCycleToTheMachineProgram) {
  QCut cut(bar.get(), std::string(TORNIX_SAMPLES) + "/lav/TAPPING.LAV");
  ASSERT_EQ(cut.EvaluateLav(0), 1);
  EXPECT_EQ(cut.Lav.hasDrill, 1);
  EXPECT_EQ(cut.Lav.isoVarCount, 1);
  EXPECT_EQ(cut.Lav.isoVars[0], 1.25);
  EXPECT_EQ(cut.Lav.hasIsoCall, 1);
  EXPECT_EQ(cut.Lav.isoProgram, 84);
  EXPECT_EQ(cut.Lav.isoValue, 8);
  // The described parameters are saved for the piece file, ALPHALAV apart.
  EXPECT_EQ(cut.Lav.valueCount, 2);
  EXPECT_EQ(cut.Lav.values[0], 8);
  EXPECT_EQ(cut.Lav.valueTypes[0], 1);
}

TEST_F(SamplesTest, HoleChordsLieOnTheCircle) {
  QCut cut(bar.get(), std::string(TORNIX_SAMPLES) + "/lav/HOLE.LAV");
  ASSERT_EQ(cut.EvaluateLav(0), 1);
  for (size_t i = 1; i < cut.segments.size(); ++i)
    EXPECT_NEAR(std::hypot(cut.segments[i]->ex, cut.segments[i]->ey), 10, 1e-9);
  EXPECT_EQ(cut.segments.back()->ex, 10);
}

}  // namespace
