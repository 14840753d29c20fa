/*
 * Checks rows of repeated positions: how start, step, end and count become points, and how a row
 * is compared, described and tied to other objects. Row builds a row along X from plain distances
 * and Walk collects its x values, first position first. The walk keeps its place in the row's
 * index member, which is 0 again once the last position has been given out. The remaining tests
 * cover symmetry, parameter lists, references and texts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/multivector.h"
#include "model/qrline.h"
#include "model_fixture.h"

namespace {

class MultiVectorTest : public ::testing::Test, public ModelFixtureBase {
 protected:
  // A row along X from `start` to `end` with `step` (or `count` in modes 2 and 3).
  std::unique_ptr<MultiVector> Row(int mode, double start, double step, double end, double count = 0,
                  uint16_t stepBits = 0) {
    auto m = std::make_unique<MultiVector>(bar.get());
    m->mode = mode;
    m->start.SetDirection(1, 0, 0);
    // A denominator of 0 switches off the share of the bar length, so the offset alone is the
    // distance. The same holds for the other members.
    m->start.denominator = 0;
    m->start.offset = start;
    m->stepV.denominator = 0;
    m->stepV.offset = step;
    // The bits are added to the flags, so the ones set by the constructor stay.
    m->stepV.flags |= stepBits;
    m->endV.denominator = 0;
    m->endV.offset = end;
    m->countV.denominator = 0;
    m->countV.offset = count;
    return m;
  }
  static std::vector<double> Walk(MultiVector& m) {
    std::vector<double> xs;
    auto p = m.FirstRepetitionPnt3d();
    // No first position, as in mode -1, gives an empty list.
    if (!p) return xs;
    xs.push_back(p->x);
    // An index of 0 ends the walk, also straight after the first position when the row has only
    // one. The guard stops a row whose index never returns to 0.
    for (int guard = 0; m.index != 0 && guard < 1000; ++guard) {
      auto n = m.NextRepetitionPnt3d();
      if (!n) break;
      xs.push_back(n->x);
    }
    return xs;
  }
};

TEST_F(MultiVectorTest, WalksInEveryMode) {
  struct Case {
    int mode;
    double start, step, end, count;
    uint16_t bits;
    int minCount, maxCount;
    std::vector<double> xs;
    // What GetMode returns: a row stored as mode 1 is reported as 5 with MV_STEP_MAX and as 4 with
    // MV_STEP_MIN.
    int reported;
  };
  const double s7 = 450.0 / 7;
  // For a span of 450 and a step of 100, the plain row keeps the step and stops at 400.
  // MV_STEP_MAX rounds 4.5 up to 5 intervals of 90, MV_STEP_MIN rounds down to 4 of 112.5. The
  // limits count positions, not intervals: a minimum of 8 gives 7 intervals, a maximum of 3 gives
  // 2 of 225. In mode 2 a count of 1 lands in the middle, (100+300)/2 = 200.
  const Case cases[] = {
      {1, 0, 100, 450, 0, 0, 0, 0, {0, 100, 200, 300, 400}, 1},
      {1, 0, 100, 450, 0, MV_STEP_MAX, 0, 0, {0, 90, 180, 270, 360, 450}, 5},
      {1, 0, 100, 450, 0, MV_STEP_MIN, 0, 0, {0, 112.5, 225, 337.5, 450}, 4},
      {1, 0, 100, 450, 0, MV_STEP_MIN, 8, 0, {0, s7, 2 * s7, 3 * s7, 4 * s7, 5 * s7, 6 * s7, 450}, 4},
      {1, 0, 100, 450, 0, MV_STEP_MAX, 0, 3, {0, 225, 450}, 5},
      {1, 500, 100, 100, 0, 0, 0, 0, {500, 400, 300, 200, 100}, 1},
      {1, 200, 100, 200, 0, 0, 0, 0, {200}, 1},
      {1, 200, 0, 300, 0, MV_STEP_MIN, 3, 0, {200, 250, 300}, 4},
      {2, 100, 0, 300, 1, 0, 0, 0, {200}, 2},
      {2, 100, 0, 300, 3, 0, 0, 0, {100, 200, 300}, 2},
      {2, 100, 0, 300, 0, 0, 0, 0, {100}, 2},
      {3, 10, 25, 0, 4, 0, 0, 0, {10, 35, 60, 85}, 3},
      {3, 10, 25, 0, 1, 0, 0, 0, {10}, 3},
      // Counts beyond the 32-bit range leave one position.
      {1, 0, 1e-9, 1e4, 0, 0, 0, 0, {0}, 1},
      {1, 0, 1e-9, 1e4, 0, MV_STEP_MAX, 0, 0, {0}, 5},
      {2, 100, 0, 300, 1e12, 0, 0, 0, {100}, 2},
      {3, 10, 25, 0, 1e12, 0, 0, 0, {10}, 3},
      {0, 42, 0, 0, 0, 0, 0, 0, {42}, 0},
      {-1, 42, 0, 0, 0, 0, 0, 0, {}, -1},
      {9, 42, 0, 0, 0, 0, 0, 0, {42}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " start " << c.start << " bits "
                                      << c.bits << " min " << c.minCount << " max " << c.maxCount);
    auto m = Row(c.mode, c.start, c.step, c.end, c.count, c.bits);
    m->minCount = c.minCount;
    m->maxCount = c.maxCount;
    EXPECT_EQ(m->GetMode(), c.reported);
    std::vector<double> xs = Walk(*m);
    // ASSERT stops here on a wrong size, since the loop below indexes both lists.
    ASSERT_EQ(xs.size(), c.xs.size());
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 1e-9) << i;
    EXPECT_EQ(m->index, 0);
  }
}

TEST_F(MultiVectorTest, AfterTheLastPositionTheWalkIsDone) {
  auto m = Row(1, 0, 100, 450);
  Walk(*m);
  EXPECT_EQ(m->NextRepetitionPnt3d(), nullptr);
  // The index counts from 0, so the fifth position, at 400, is number 4 even after the walk is
  // over.
  EXPECT_EQ(m->GetCurrentRepetitionIndex(), 4);
  auto last = m->LastRepetitionPnt3d();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->x, 400 + 50);  // the end member's distance, as the row's last value
}

TEST_F(MultiVectorTest, SingleAtMiddleAndSymmetry) {
  auto m = Row(1, 100, 500, 300, 0, MV_STEP_MIN | MV_SINGLE_AT_MID);
  // One position at most, together with MV_SINGLE_AT_MID, puts it halfway: (100+300)/2 = 200. A
  // single position also finishes the walk at once, so the index is 0.
  m->maxCount = 1;
  auto p = m->FirstRepetitionPnt3d();
  EXPECT_EQ(p->x, 200);
  EXPECT_EQ(m->index, 0);

  // With symmetry on, the offset from a reference at 800 is taken away, 800-50 = 750, while from
  // 400 it is added, 400+50 = 450. The vector reads its reference on every call, so moving far is
  // enough.
  bar->symmetryMode = 1;
  QPoint3d far(bar.get(), 800, 0, 0);
  Vector v(bar.get());
  v.SetDirection(1, 0, 0);
  v.denominator = 0;
  v.offset = 50;
  ASSERT_TRUE(v.SetReference(&far));
  EXPECT_EQ(v.NewPnt3d()->x, 750);
  far.x = 400;
  EXPECT_EQ(v.NewPnt3d()->x, 450);
}

TEST_F(MultiVectorTest, ValueListOfAParameter) {
  CAMParam::CParameter* p = CAMParam::AppendNewParameter(bar->params, "Holes", "");
  p->Id = "P1";
  p->SetValues({10, 30, 70});
  MultiVector m(bar.get());
  m.start.SetDirection(1, 0, 0);
  ASSERT_EQ(m.SetVectorFromText(4, "[Holes]"), 0);
  // A text naming a parameter with several values turns the row into mode 6, where the values
  // themselves are the positions.
  EXPECT_EQ(m.mode, 6);
  EXPECT_EQ(Walk(m), (std::vector<double>{10, 30, 70}));
}

TEST_F(MultiVectorTest, ReferencesAndEquality) {
  QRLine g1(bar.get()), g2(bar.get());
  for (QRLine* g : {&g1, &g2}) {
    g->position.mode = 0;
    g->position.start.SetDirection(1, 0, 0);
    g->position.start.denominator = 0;
    g->position.start.offset = 100;
  }
  auto a = Row(1, 0, 10, 50), b = Row(1, 0, 10, 50);
  a->start.SetReference(&g1);
  b->start.SetReference(&g2);
  // The rows' own flags are set alike, so that only members and references can decide the
  // comparison.
  a->flags = b->flags = 0;
  // The two rows refer to different guides at the same place and still count as equal; moving one
  // guide to 120 ends that.
  EXPECT_TRUE(a->IsEqual(*b));
  g2.position.start.offset = 120;
  EXPECT_FALSE(a->IsEqual(*b));
  // Both references lead to positions; the end member counts the span between them.
  a->endV.SetReference(&g2);
  EXPECT_EQ(a->GetReferenceCount(), 2);
  EXPECT_EQ(a->GetReferenceAt(0), &g1);
  EXPECT_EQ(a->GetReferenceAt(1), &g2);
  EXPECT_EQ(a->GetReferenceAt(2), nullptr);
  a->Recompute();
  // The span between the guides, 120-100 = 20, is added to the end offset of 50. With a step of 10
  // the last value of 70 gives 7 intervals and so 8 positions.
  EXPECT_NEAR(a->last, 50 + 20, 1e-9);
  EXPECT_EQ(a->count, 8);
}

TEST_F(MultiVectorTest, DescriptionAndModeTexts) {
  EXPECT_STREQ(MultiVector::GetModeText(4), "IDS_INI_STEP_MIN_FINE");
  // A mode without a text of its own yields question marks, not a null pointer.
  EXPECT_STREQ(MultiVector::GetModeText(7), "???");
  auto m = Row(3, 10, 25, 0, 4);
  m->start.denominator = 1;
  m->start.numerator = 0;
  EXPECT_EQ(m->GetDescription(), "101 10 102:25 x 4");
  // The step text follows the stored mode: a minimum-step row is stored as mode 1.
  struct Case {
    int mode;
    uint16_t bits;
    const char* text;
  };
  const Case cases[] = {{1, 0, "101 0 104 450 102:100"},
                        {1, MV_STEP_MIN, "101 0 104 450 102:100"},
                        {1, MV_STEP_MAX, "101 0 104 450 102:100"},
                        {2, 0, "101 0 104 450 1033"},
                        {4, 0, "101 0 104 450 StepMin:100"},
                        {5, 0, "101 0 104 450 StepMax:100"},
                        {6, 0, "101 0"}};
  for (const auto& c : cases) {
    // All rows get the same numbers, so the texts differ only through mode and bits; in mode 6 the
    // text stops after the start.
    auto r = Row(c.mode, 0, 100, 450, 3, c.bits);
    EXPECT_EQ(r->GetDescription(), c.text) << c.mode << " " << c.bits;
  }
}

}  // namespace
