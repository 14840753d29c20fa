// The copy-machining dialog's placing of the copies: on the opposite face, along the bar from a
// shared guide, and across the section.
#include <gmock/gmock.h>

#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "tests/app_services/services_support.h"
#include "ui/copy_machining_dlg.h"

namespace services_test {
namespace {

using ui::CopyRequest;

// Each test loads a piece with Start, edits its machinings in place, runs the copy command on a
// selection and compares the copies with values taken beforehand. The command appends its copies
// to the end of the bar's cuts, which is where the tests look for them.
class CopyMachiningsTest : public ProgramTest {
 protected:
  QBar& Bar() { return *Doc().m_currentBar; }
  // Copies machining `index` alone and returns the copy.
  QCut& CopyOne(size_t index, const CopyRequest& r) {
    // The selection is set anew on every call because the command leaves it empty.
    Doc().m_selection = {Bar().cuts[index]};
    const size_t before = Bar().cuts.size();
    EXPECT_EQ(ui::CopySelectedMachinings(Doc(), r), 1);
    EXPECT_EQ(Bar().cuts.size(), before + 1);
    return *Bar().cuts.back();
  }
};

TEST_F(CopyMachiningsTest, OppositeFaceAndAcrossTheSection) {
  Start("JAMB");
  QCut& original = *Bar().cuts[0];
  original.sideCode = 0;
  original.alpha = 90;
  original.beta = 0;
  // Read before any copy is made, so the later checks compare against the machining as it was
  // loaded.
  const double depthStart = original.depthRepeat.start.offset, depthEnd = original.depthRepeat.endV.offset;
  const double w = original.offsetW.offset, h = original.offsetH.offset;
  CopyRequest face;
  face.mode = CopyRequest::kOppositeFace;
  face.mirror = false;
  face.distance = 40;
  QCut& deeper = CopyOne(0, face);
  // On side 0 the distance is taken off both ends of the depth range, so its length stays the
  // same.
  EXPECT_DOUBLE_EQ(deeper.depthRepeat.start.offset, depthStart - 40);
  EXPECT_DOUBLE_EQ(deeper.depthRepeat.endV.offset, depthEnd - 40);
  EXPECT_DOUBLE_EQ(original.depthRepeat.start.offset, depthStart);  // the machining copied is unchanged
  // A machining on side 1 goes to side 2, turned, at the same place along the bar.
  original.sideCode = 1;
  // With no reference the place is a share of the bar plus an offset. Seen from the other end the
  // share becomes 1 - 0.25 = 0.75 and the offset changes sign: on a bar of 1000, 250 + 10 = 260
  // from one end is 750 - 10 = 740 from the other.
  original.position.start.reference = nullptr;
  original.position.start.offset = 10;
  original.position.start.numerator = 0.25;
  original.position.start.denominator = 1;
  QCut& other = CopyOne(0, face);
  EXPECT_EQ(other.sideCode, 2);
  // Half a turn added to 90 gives 270, which is expected less a full turn, as -90.
  EXPECT_DOUBLE_EQ(other.alpha, 270 - 360);
  EXPECT_DOUBLE_EQ(other.position.start.offset, -10);
  EXPECT_DOUBLE_EQ(other.position.start.numerator, 0.75);
  CopyRequest across;
  across.mode = CopyRequest::kAlongW;
  across.w = 5;
  EXPECT_DOUBLE_EQ(CopyOne(0, across).offsetW.offset, w + 5);
  across.mode = CopyRequest::kAlongH;
  across.h = -3;
  EXPECT_DOUBLE_EQ(CopyOne(0, across).offsetH.offset, h - 3);
  EXPECT_TRUE(Doc().m_selection.empty());
}

TEST_F(CopyMachiningsTest, MachiningsOnOneGuideGetANewGuide) {
  Start("JAMB");
  auto* guide = new QRLine(&Bar());
  guide->name = "GUIDE";
  guide->position.start.offset = 200;
  Bar().AddObject(guide);
  ASSERT_GE(Bar().cuts.size(), 3u);
  Doc().m_selection.clear();
  for (int i = 0; i < 3; ++i) {
    Bar().cuts[i]->position.start.SetReference(guide);
    Doc().m_selection.push_back(Bar().cuts[i]);
  }
  // Counted after the guide was added, so the one extra object expected below can only be its
  // copy.
  const size_t objects = Bar().objects.size(), cuts = Bar().cuts.size();
  CopyRequest along;
  along.mode = CopyRequest::kAlongX;
  along.x = 100;
  EXPECT_EQ(ui::CopySelectedMachinings(Doc(), along), 3);
  // Three machinings share the guide, yet it is copied once.
  ASSERT_EQ(Bar().objects.size(), objects + 1);
  ASSERT_EQ(Bar().objects.back()->GetType(), OT_QRLINE);
  auto* copy = static_cast<QRLine*>(Bar().objects.back());
  EXPECT_EQ(copy->name, "GUIDE_1");
  // The shift lands on the guide: 200 + 100 = 300.
  EXPECT_DOUBLE_EQ(copy->position.start.offset, 300);
  ASSERT_EQ(Bar().cuts.size(), cuts + 3);
  // The copies must point to the new guide itself, not to the old one.
  for (size_t i = cuts; i < cuts + 3; ++i) EXPECT_EQ(Bar().cuts[i]->position.start.reference, copy);
}

}  // namespace
}  // namespace services_test
