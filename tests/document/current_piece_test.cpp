// The head angles around the current piece: snapping, limits of the first angle, the tilt and
// the working side they give, and the copy flags of the selection.
#include "core/runtime_data.h"
#include "doc_fixture.h"
#include "document/current_piece.h"
#include "document/piece_order.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"

namespace doc_test {
namespace {

TEST(HeadAngles, SnapToTheSquareAnglesWithinTheTolerance) {
  struct Case {
    double angle;
    bool positive;
    double expected;
  } cases[] = {
      {-179.8, false, -179.8}, {-90.3, false, -90},   {-180.2, false, -180.2}, {-270, false, -270},
      {0.4, false, 0},         {89.6, false, 90},     {180.49, false, 180},     {270.3, false, 270},
      {359.7, false, 360},     {45, false, 45},       {-0.2, true, 360},        {-90.2, true, 270},
      {-0.6, true, 359.4},     {0.2, true, 0},
  };
  // Without settings both tolerances are their defaults, 0.5.
  CTornixRuntimeData* const kept = cpdata;
  // cpdata is global, so it is put back after the loop; the checks between are EXPECTs, which do
  // not leave the test early.
  cpdata = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const double snapped = c.positive ? document::SnapAnglePositive(c.angle) : document::SnapAngle(c.angle);
    EXPECT_NEAR(snapped, c.expected, 1e-9);
  }
  cpdata = kept;
  EXPECT_EQ(document::SnapAngleWithin(91.5, 2), 90);
  EXPECT_EQ(document::SnapAngleWithin(91.5, 1), 91.5);
}

// Turning the first angle by 180 and negating the second gives the same side, as (0, 90) and (180,
// -90) show. Angles that match no square case, such as (45, 30), return the third argument, here
// 7.
TEST(HeadAngles, TheWorkingSideComesFromBothAngles) {
  struct Case {
    double first, second;
    int expected;
  } cases[] = {{0, 90, 1}, {180, -90, 1}, {0, -90, 2}, {180, 90, 2}, {90, 0, 0}, {45, 30, 7}};
  for (const Case& c : cases) EXPECT_EQ(document::WorkingSideFromHead(c.first, c.second, 7), c.expected);
}

class CurrentPiece : public DocTest {
 protected:
  void Limits(double minB, double maxB) {
    doc_->settings.minB = minB;
    doc_->settings.maxB = maxB;
  }
};

// The limits are counted from the section's turn: with pieceTurn 180 and limits 0 to 180 the
// allowed span is 180 to 360. An absolute target of 90 is refused with 0 and leaves the angle
// alone, while 270 is taken.
TEST_F(CurrentPiece, TheFirstAngleStaysWithinTheHeadLimitsFromTheSectionTurn) {
  Open("JAMB");
  Limits(0, 180);
  doc_->m_currentBar->profile->pieceTurn = 180;
  doc_->m_head.angle1 = 200;
  EXPECT_EQ(doc_->RotatePiece(0, 0, 90), 0);  // below 180 + 0
  EXPECT_EQ(doc_->m_head.angle1, 200);
  EXPECT_EQ(doc_->RotatePiece(0, 0, 270), 1);
  EXPECT_EQ(doc_->m_head.angle1, 270);

  // A relative step is cut at the limit unless it is free.
  doc_->m_currentBar->profile->pieceTurn = 0;
  // The first argument makes the step relative and the second frees it from the limits: 150 + 60
  // stops at 180 when limited and reaches 210 when free.
  doc_->m_head.angle1 = 150;
  EXPECT_EQ(doc_->RotatePiece(1, 0, 60), 1);
  EXPECT_EQ(doc_->m_head.angle1, 180);
  doc_->m_head.angle1 = 150;
  EXPECT_EQ(doc_->RotatePiece(1, 1, 60), 1);
  EXPECT_EQ(doc_->m_head.angle1, 210);

  // Outside the head modes nothing turns.
  doc_->m_nFunction = FUNCTION_SIMULATE;
  EXPECT_EQ(doc_->RotatePiece(1, 1, 10), 0);
  EXPECT_EQ(doc_->m_head.angle1, 210);
}

// On machine type 2 a tilt of 120 is stored as 120 - 180 = -60, and the first angle moves from 30
// to 150 to match. Type 13 leaves the first angle alone and only wraps the tilt, so 200 becomes
// 200 - 360 = -160.
TEST_F(CurrentPiece, ATiltPastTheSquareTurnsTheHeadOver) {
  Open("JAMB");
  doc_->settings.machineType = 2;
  doc_->m_head.angle1 = 30;
  ASSERT_EQ(doc_->SetPieceRotation(false, 120), 1);
  EXPECT_EQ(doc_->m_head.angle2, -60);
  EXPECT_EQ(doc_->m_head.angle1, 150);
  // Machines that turn the piece keep the tilt within a half turn either way.
  doc_->settings.machineType = 13;
  ASSERT_EQ(doc_->SetPieceRotation(false, 200), 1);
  EXPECT_EQ(doc_->m_head.angle2, -160);
  EXPECT_EQ(doc_->m_head.angle1, 150);
  ASSERT_EQ(doc_->SetPieceRotation(false, 90), 1);
  // Assigning angle1 directly updates nothing else, so the tilt is set again to work out the side
  // from 0 and 90, which gives 1.
  doc_->m_head.angle1 = 0;
  ASSERT_EQ(doc_->SetPieceRotation(false, 90), 1);
  EXPECT_EQ(doc_->m_currentBar->defaultSide, 1);
}

TEST_F(CurrentPiece, TheCopyFlagsFollowTheSelectedMachinings) {
  Open("JAMB");
  QBar& bar = *doc_->m_currentBar;
  ASSERT_GE(bar.cuts.size(), 2u);
  QCut* a = bar.cuts[0];
  QCut* b = bar.cuts[1];
  // Both machinings are brought to the same plain state, so that each later change of the flags
  // comes from the one field altered just before it.
  for (QCut* c : {a, b}) {
    c->position.mode = 0;
    c->position.start.reference = nullptr;
    c->depthRepeat.start.SetDirection(0, 0, 1);
    c->cutFlags &= ~CUT_BLADE;
    c->muted = 0;
  }
  ASSERT_FALSE(document::IsProbing(*a));
  ASSERT_FALSE(document::IsProbing(*b));
  auto flags = [&](std::vector<CyberSpace*> selection) {
    doc_->m_selection = std::move(selection);
    doc_->UpdateSelectionFlags();
    return std::pair(doc_->m_bCopyFlag, doc_->m_bCopyWithGuideFlag);
  };
  EXPECT_EQ(flags({}), std::pair(false, false));
  EXPECT_EQ(flags({a, b}), std::pair(true, true));
  // Differing directions rule out the plain copy but not the copy with a guide.
  b->depthRepeat.start.SetDirection(0, 1, 0);
  EXPECT_EQ(flags({a, b}), std::pair(false, true));
  b->muted = 1;  // a disabled machining does not count
  EXPECT_EQ(flags({a, b}), std::pair(true, true));
  // Position mode 1 rules out the copy with a guide only; the blade flag set next rules out both.
  a->position.mode = 1;
  EXPECT_EQ(flags({a}), std::pair(true, false));
  a->cutFlags |= CUT_BLADE;
  EXPECT_EQ(flags({a}), std::pair(false, false));
}

TEST_F(CurrentPiece, ChoosingThePieceOnlyOutsideAModeAndWithTheHeadAtRest) {
  Open("JAMB");
  QBar* first = doc_->m_currentBar;
  QBar* second = doc_->NewBar();
  doc_->m_head.angle1 = 30;
  first->profile->pieceTurn = 180;
  // While a mode is active SetCurrentBar does nothing at all, even for the piece already current:
  // the section's turn of 180 and the head angle of 30 both survive.
  doc_->m_nFunction = FUNCTION_LAV;
  doc_->SetCurrentBar(0);
  EXPECT_EQ(first->profile->pieceTurn, 180);
  doc_->SetCurrentBar(1);
  EXPECT_EQ(doc_->m_currentBar, first);
  EXPECT_EQ(doc_->m_head.angle1, 30);
  doc_->m_nFunction = FUNCTION_NONE;
  // Outside a mode the choice also puts the first head angle back to its rest value of 90.
  doc_->SetCurrentBar(1);
  EXPECT_EQ(doc_->m_currentBar, second);
  EXPECT_EQ(doc_->m_head.angle1, 90);
  doc_->SetCurrentBar(0);  // the piece chosen again stands unturned
  EXPECT_EQ(first->profile->pieceTurn, 0);
  doc_->SetCurrentBar(1);
  doc_->SetCurrentBar(2);  // beyond the pieces: nothing
  EXPECT_EQ(doc_->m_currentBar, second);
}

TEST_F(CurrentPiece, EndingASelectionRedrawsItsMachiningsAndDropsItsGuides) {
  Open("JAMB");
  QBar& bar = *doc_->m_currentBar;
  ASSERT_FALSE(bar.cuts.empty());
  auto* guide = new QRLine(&bar);
  bar.AddObject(guide);
  doc_->m_selection = {bar.cuts[0], guide};
  // Opening the document has already recorded drawing calls; clearing them makes shown[0] the
  // first call of the refresh itself.
  rec_.shown.clear();
  doc_->RefreshObjectsDisplay();
  EXPECT_TRUE(doc_->m_selection.empty());
  ASSERT_FALSE(rec_.shown.empty());
  EXPECT_EQ(rec_.shown[0], std::pair(document::Presentation::ShowObject, static_cast<CyberSpace*>(bar.cuts[0])));
  EXPECT_TRUE(rec_.Removed(guide));
}

}  // namespace
}  // namespace doc_test
