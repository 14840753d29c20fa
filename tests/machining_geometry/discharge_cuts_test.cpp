#include <gtest/gtest.h>

#include "geometry_fixture.h"
#include "model/geometry/discharge_cuts.h"

namespace {

class DischargeCutsTest : public ::testing::Test, public GeometryFixture {
 protected:
  // A drilling of diameter `d` at (x, H y, W z) from side alpha, its depth from 0 to -depth.
  QCut& Drill(double d, double x, double y, double z, double alpha, double depth) {
    return Add(1, {{"D", d}}, x, y, z, alpha, depth);
  }
  // The bar owns the machinings put into its lists.
  void IntoList(std::vector<QCut*>& list, QCut& c) {
    for (auto& u : cuts)
      if (u.get() == &c) u.release();
    list.push_back(&c);
  }
  CDischargeCuts Checks(DischargeSettings s = {}) { return CDischargeCuts(bar.get(), BarSolid(), s); }
};

TEST_F(DischargeCutsTest, OppositeDrillingsMeetInTheMiddle) {
  struct Case {
    double bottomH;  // H of the bottom drilling
    int keepTop, keepBottom;
    bool preferUpper;
    int topMarked, bottomMarked;
  };
  // Current points at H 48 (top, depth 12) and bottomH + 10: 20 apart meet (22 >= 20), 25 do not.
  const Case cases[] = {
      {18, 0, 0, false, 0, 1},  // the one nearer the middle of the piece stays
      {13, 0, 0, false, 0, 0},
      {18, 0, 0, true, 0, 1},   // the upper one stays
      {18, 0, 1, false, 1, 0},  // a kept one stays
      {18, 1, 1, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bottomH);
    QCut& top = Drill(8, 100, 60, 40, 90, 12);
    QCut& bottom = Drill(8, 100, c.bottomH, 40, 270, 10);
    top.dischargeKeep = static_cast<uint16_t>(c.keepTop);
    bottom.dischargeKeep = static_cast<uint16_t>(c.keepBottom);
    DischargeSettings s;
    s.preferUpperSemisphere = c.preferUpper;
    CDischargeCuts checks = Checks(s);
    ASSERT_TRUE(checks.IsValid());
    EXPECT_EQ(checks.TestOppositePair(top, bottom), c.topMarked + c.bottomMarked);
    EXPECT_EQ(top.dischargeMark, c.topMarked);
    EXPECT_EQ(bottom.dischargeMark, c.bottomMarked);
  }
  // Other diameters are other machinings.
  QCut& a = Drill(8, 100, 60, 40, 90, 12);
  QCut& b = Drill(8.5, 100, 18, 40, 270, 10);
  EXPECT_EQ(Checks().TestOppositePair(a, b), 0);
}

TEST_F(DischargeCutsTest, EvaluatingAPairLeavesNoMarks) {
  QCut& top = Drill(8, 100, 60, 40, 90, 12);
  QCut& bottom = Drill(8, 100, 18, 40, 270, 10);
  IntoList(bar->cuts, top);
  CDischargeCuts checks = Checks();
  CDischargeCuts::EvaluateRequest rq;
  rq.cut = &bottom;
  CDischargeCuts::EvaluateAnswer ans;
  ASSERT_TRUE(checks.EvaluateCut(rq, ans));
  EXPECT_EQ(ans.test, 0);
  EXPECT_EQ(ans.marked, &bottom);
  EXPECT_TRUE(ans.requestedIsMarked);
  EXPECT_FALSE(ans.partnerInSecondList);
  EXPECT_EQ(top.dischargeMark, 0);
  EXPECT_EQ(bottom.dischargeMark, 0);
  rq.opposite = false;
  EXPECT_FALSE(checks.EvaluateCut(rq, ans));
  bar->cuts.clear();
  cuts.emplace_back(&top);
}

TEST_F(DischargeCutsTest, EqualPocketsUpToTheSecondDecimal) {
  QCut& a = Add(2, {{"D", 0}, {"L", 40}, {"W", 20}, {"R", 4}}, 100, 60, 40, 90, 12);
  QCut& b = Add(2, {{"D", 0}, {"L", 40.004}, {"W", 20}, {"R", 4}}, 100, 18, 40, 270, 10);
  EXPECT_EQ(Checks().TestOppositePair(a, b), 1);
  QCut& c = Add(2, {{"D", 0}, {"L", 40}, {"W", 20}, {"R", 4}}, 100, 60, 40, 90, 12);
  QCut& d = Add(2, {{"D", 0}, {"L", 40.02}, {"W", 20}, {"R", 4}}, 100, 18, 40, 270, 10);
  EXPECT_EQ(Checks().TestOppositePair(c, d), 0);
}

TEST_F(DischargeCutsTest, SameAxisDrillingsOneAfterTheOther) {
  // Two drillings from the top on one axis whose spans (their current points moved by their
  // depth start and end) touch: H 50 to 40 and 40 to 30. The first is discharged and the
  // second lengthened to start where the first started.
  QCut& a = Drill(8, 100, 60, 40, 90, 10);
  QCut& b = Drill(8, 100, 60, 40, 90, 15);
  b.depthRepeat.start.offset = -5;
  EXPECT_EQ(Checks().TestSameDirectionPair(a, b, true), 1);
  EXPECT_EQ(a.dischargeMark, 1);
  EXPECT_EQ(b.dischargeMark, 0);
  EXPECT_EQ(b.depthRepeat.start.offset, 5);
  // One span inside the other (30 to 0 and 25 to 20): the inner one goes.
  QCut& outer = Drill(6, 200, 60, 40, 90, 30);
  QCut& inner = Drill(6, 200, 60, 40, 90, 20);
  inner.depthRepeat.start.offset = -15;
  EXPECT_EQ(Checks().TestSameDirectionPair(outer, inner, false), 1);
  EXPECT_EQ(inner.dischargeMark, 1);
  EXPECT_EQ(outer.dischargeMark, 0);
}

TEST_F(DischargeCutsTest, DrillingsInThePocketCorners) {
  QCut& pocket = Add(2, {{"D", 0}, {"L", 40}, {"W", 20}, {"R", 4}}, 100, 60, 40, 90, 10);
  CDischargeCuts checks = Checks();
  DischargeShape s = checks.BuildDischargeShape(pocket);
  ASSERT_EQ(s.points.size(), 4u);
  // Corner centres at +-16 along the bar and +-6 across it, on the pocket's bottom (H 50).
  const double expected[4][3] = {{116, -34, 50}, {116, -46, 50}, {84, -34, 50}, {84, -46, 50}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(s.points[i].X(), expected[i][0], 1e-9);
    EXPECT_NEAR(s.points[i].Y(), expected[i][1], 1e-9);
    EXPECT_NEAR(s.points[i].Z(), expected[i][2], 1e-9);
    EXPECT_EQ(s.diameters[i], 8);
  }
  QCut& corner = Drill(8, 116, 60, 34, 90, 5);
  EXPECT_TRUE(checks.IsDrillAtDischargePoint(corner, s));
  QCut& wider = Drill(8.5, 116, 60, 34, 90, 5);
  EXPECT_FALSE(checks.IsDrillAtDischargePoint(wider, s));
  QCut& deeper = Drill(8, 116, 60, 34, 90, 30);  // its tip leaves the pocket's depth
  EXPECT_FALSE(checks.IsDrillAtDischargePoint(deeper, s));

  // A new drilling at a corner of a pocket of the bar is redundant.
  IntoList(bar->cuts, pocket);
  EXPECT_EQ(checks.ProcessCut(-100, &corner), 1);
  EXPECT_EQ(checks.ProcessCut(-100, &wider), 0);
  bar->cuts.clear();
  cuts.emplace_back(&pocket);
}

TEST_F(DischargeCutsTest, AFeatureWithoutDepthDischargesNothing) {
  QCut& hole = Drill(8, 100, 60, 40, 90, 0);
  hole.depthRepeat.endV.offset = 0;
  CDischargeCuts checks = Checks();
  DischargeShape s = checks.BuildDischargeShape(hole);
  ASSERT_EQ(s.points.size(), 1u);
  QCut& coaxial = Drill(8, 100, 60, 40, 90, 10);
  EXPECT_FALSE(checks.IsDrillAtDischargePoint(coaxial, s));
}

TEST_F(DischargeCutsTest, DeletingMarkedMachinings) {
  for (bool ask : {false, true})
    for (int answer : {platform::IDYES, platform::IDNO}) {
      SCOPED_TRACE(testing::Message() << ask << " " << answer);
      QCut& second = Drill(8, 100, 60, 40, 90, 10);
      QCut& main = Drill(8, 200, 60, 40, 90, 10);
      QCut& other = Drill(8, 300, 60, 40, 90, 10);
      other.position.start.SetReference(&main);  // a position measured from the marked one
      other.offsetW.SetReference(&second);       // and an offset from one of the second list
      IntoList(bar->cuts2, second);
      IntoList(bar->cuts, main);
      IntoList(bar->cuts, other);
      second.dischargeMark = main.dischargeMark = 1;
      DischargeSettings s;
      s.deleteOppositeCuts = ask;
      CDischargeCuts checks = Checks(s);
      if (ask) boxes->QueueAnswer(answer);
      const size_t shown = BoxCount();
      int removed = 0, nMain = -1, nSecond = -1;
      int total = checks.DeleteDischargedCuts([&](QCut&) { ++removed; }, &nMain, &nSecond);
      const bool gone = ask && answer == platform::IDYES;
      EXPECT_EQ(BoxCount(), shown + (ask ? 1 : 0));
      if (ask) EXPECT_EQ(LastBox(), "IDS_DELETE_EXISTING_DISCHARGED_CUTS [ 1 ] ?");
      EXPECT_EQ(nSecond, 1);
      EXPECT_EQ(nMain, gone ? 1 : 0);
      EXPECT_EQ(total, nMain + nSecond);
      EXPECT_EQ(removed, total);
      EXPECT_TRUE(bar->cuts2.empty());
      EXPECT_EQ(other.offsetW.GetReference(), nullptr);  // never left pointing at a deleted one
      ASSERT_EQ(bar->cuts.size(), gone ? 1u : 2u);
      if (gone) {
        EXPECT_EQ(other.position.start.GetReference(), nullptr);
      } else {
        EXPECT_EQ(main.dischargeMark, 0);
      }
      for (QCut* c : bar->cuts) delete c;
      bar->cuts.clear();
    }
}

}  // namespace
