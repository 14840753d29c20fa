// The probing assignment: the probings a piece offers per direction and as groups, what the
// selection preselects, the interlocks between a group and single probings, and what OK stores.
#include <gtest/gtest.h>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/piece_order.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/document/doc_fixture.h"
#include "wizard/probe_assignment.h"

namespace {

using doc_test::DocTest;
using wizard::ProbeAssignment;

// Fixture for driving a ProbeAssignment without a window. A test appends cuts to the current piece
// of the opened sample, puts some in the document's selection, and only then builds the
// ProbeAssignment, whose starting choices come from that selection. It then plays the user by
// writing an index into selected, usually followed by Changed for that list, and reads back what
// Ok stored in the selected cuts.
class ProbeAssign : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    Open("JAMB");
    bar_ = doc_->m_currentBar;
    // The "#n" names expected below count probings from the start of the piece, so one already in
    // the sample would shift them all.
    for (const QCut* c : bar_->cuts) ASSERT_FALSE(c->IsProbing()) << "the sample has no probings";
  }
  // A probing of the X (0), Y (1) or Z (2) axis with probe id `id`, last in the piece.
  QCut* Probing(int axis, int32_t id, bool muted = false, uint16_t group = 0) {
    QCut* c = Machining();
    c->Lav.kind = 27;
    // This id is what a machining's probeLinks entry holds once the probing is assigned to it.
    c->probeSlots[axis] = id;
    c->muted = muted;
    // Group 0 means a single probing; any other number takes it out of the per-axis lists and into
    // the group list.
    document::SetGroupNumber(*c, group);
    return c;
  }
  QCut* Machining() {
    auto* c = new QCut(bar_);
    bar_->cuts.push_back(c);
    return c;
  }
  static std::vector<std::string> Texts(const ProbeAssignment& a, int list) {
    std::vector<std::string> out;
    for (const auto& e : a.lists[list]) out.push_back(e.text);
    return out;
  }
  bool Told(const char* key) const { return Shown(GetMessageText(key)); }

  QBar* bar_ = nullptr;
};

TEST_F(ProbeAssign, TheListsOfferTheUnmutedSingleProbingsPerAxisAndTheGroupsOnce) {
  const std::string none = GetMessageText("IDS_NESSUNA");
  Probing(0, 11, true);  // muted: counted, not offered
  Probing(0, 12);
  Probing(1, 13);
  Probing(2, 21, false, 5);
  Probing(2, 22, false, 5);
  QCut* target = Machining();
  doc_->m_selection = {target};
  ProbeAssignment a(*doc_, true);
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_SEL_TAST);
  // The muted probing still uses up number 1, so the first one offered on X is "#2".
  EXPECT_EQ(Texts(a, ProbeAssignment::kX), (std::vector<std::string>{none, "#2"}));
  EXPECT_EQ(Texts(a, ProbeAssignment::kW), (std::vector<std::string>{none, "#3"}));
  EXPECT_EQ(Texts(a, ProbeAssignment::kAverageW), (std::vector<std::string>{none, "#3"}));
  EXPECT_EQ(Texts(a, ProbeAssignment::kH), (std::vector<std::string>{none})) << "grouped probings are not single";
  // Both probings of group 5 share one entry, which follows the entry for no group.
  ASSERT_EQ(a.lists[ProbeAssignment::kGroup].size(), 2u);
  EXPECT_EQ(a.lists[ProbeAssignment::kGroup][1].text, GetMessageText("IDS_PROBE_GROUP") + " #5");
  EXPECT_EQ(a.lists[ProbeAssignment::kGroup][1].data, 5);
  // Nothing chosen: OK writes zeros.
  target->probeLinks[0] = 9;
  // The 9 was written after construction, so it was never preselected and Ok has to overwrite it.
  ASSERT_TRUE(a.Ok());
  EXPECT_EQ(target->probeLinks[0], 0);
  EXPECT_EQ(target->angularGroup, 0);
  EXPECT_EQ(target->angularGroupFlags, 0);
}

TEST_F(ProbeAssign, TheSelectionPreselectsTheLinksItShares) {
  Probing(0, 7);
  Probing(0, 8);
  struct Row {
    std::vector<int32_t> links;
    int selected;  // in the X list
  };
  // Links are probe ids, while the expected value is a list index: id 7 is entry 1 and id 8 is
  // entry 2. An unlinked cut ahead of the first link is passed over, so 0, 7, 7 gives 1, but one
  // after a link breaks the agreement, so 7, 0 gives 0, as do two different ids.
  for (const Row& r : {Row{{0, 7, 7}, 1}, Row{{7, 0}, 0}, Row{{7, 8}, 0}, Row{{8}, 2}}) {
    doc_->m_selection.clear();
    for (int32_t link : r.links) {
      QCut* c = Machining();
      c->probeLinks[0] = link;
      doc_->m_selection.push_back(c);
    }
    ProbeAssignment a(*doc_, true);
    EXPECT_EQ(a.selected[ProbeAssignment::kX], r.selected) << r.links.size();
    EXPECT_EQ(a.enabled[ProbeAssignment::kAverageX], r.selected > 0) << "averaging needs a first probing";
  }
}

TEST_F(ProbeAssign, AGroupAndASingleWOrHProbingExcludeEachOther) {
  Probing(1, 13);
  // Being in group 4, this X probing appears only as entry 1 of the group list.
  Probing(0, 21, false, 4);
  QCut* target = Machining();
  doc_->m_selection = {target};
  ProbeAssignment a(*doc_, false);
  // A group first: the W probing is refused and put back.
  a.selected[ProbeAssignment::kGroup] = 1;
  a.Changed(ProbeAssignment::kGroup);
  a.selected[ProbeAssignment::kW] = 1;
  a.Changed(ProbeAssignment::kW);
  EXPECT_TRUE(Told("IDS_PROBE_NO_GROUP_SINGLE_COMBINATION"));
  EXPECT_EQ(a.selected[ProbeAssignment::kW], 0);
  // The refused W choice leaves the group list usable, unlike an accepted one.
  EXPECT_TRUE(a.enabled[ProbeAssignment::kGroup]);
  // A W probing first: the group is emptied and disabled; W back to none enables it again.
  a.selected[ProbeAssignment::kGroup] = 0;
  a.Changed(ProbeAssignment::kGroup);
  a.selected[ProbeAssignment::kW] = 1;
  a.Changed(ProbeAssignment::kW);
  EXPECT_FALSE(a.enabled[ProbeAssignment::kGroup]);
  a.selected[ProbeAssignment::kW] = 0;
  a.Changed(ProbeAssignment::kW);
  EXPECT_TRUE(a.enabled[ProbeAssignment::kGroup]);
  // The angular correction needs the group, and goes with it.
  a.angular = true;
  a.AngularClicked();
  EXPECT_TRUE(Told("IDS_ANG_CORRECTION_NEED_PGROUP"));
  EXPECT_FALSE(a.angular);
  a.selected[ProbeAssignment::kGroup] = 1;
  a.Changed(ProbeAssignment::kGroup);
  a.angular = true;
  a.AngularClicked();
  EXPECT_TRUE(a.angular);
  ASSERT_TRUE(a.Ok());
  // The stored value is the group's number, 4, not its list index, 1.
  EXPECT_EQ(target->angularGroup, 4);
  EXPECT_EQ(target->angularGroupFlags, 1);
  a.selected[ProbeAssignment::kGroup] = 0;
  a.Changed(ProbeAssignment::kGroup);
  EXPECT_FALSE(a.angular);
}

TEST_F(ProbeAssign, OkStoresTheAveragedLinksAndTheAngularFlagAloneWinsOverTheirMarks) {
  Probing(0, 7);
  Probing(0, 8);
  Probing(2, 9, false, 3);
  QCut* target = Machining();
  QCut* probing = Machining();
  // Kind 28 counts as a probing just as 27 does, so Ok must pass over this cut although it is
  // selected.
  probing->Lav.kind = 28;
  doc_->m_selection = {target, probing};
  ProbeAssignment a(*doc_, true);
  a.selected[ProbeAssignment::kX] = 1;
  a.Changed(ProbeAssignment::kX);
  // The averaging list starts with the none entry too, so index 2 is the probing with id 8. Its
  // link goes three places after the axis's first link, for X from probeLinks[0] to probeLinks[3].
  a.selected[ProbeAssignment::kAverageX] = 2;
  ASSERT_TRUE(a.Ok());
  EXPECT_EQ(target->probeLinks[0], 7);
  EXPECT_EQ(target->probeLinks[3], 8);
  EXPECT_EQ(target->angularGroupFlags, 2) << "the averaged mark of X";
  EXPECT_EQ(probing->probeLinks[0], 0) << "a probing takes no links";
  // An X probing may stand beside a group; the exclusion tested above concerns W.
  a.selected[ProbeAssignment::kGroup] = 1;
  a.angular = true;
  ASSERT_TRUE(a.Ok());
  EXPECT_EQ(target->probeLinks[3], 8);
  // The flags are replaced, not combined: 2 becomes 1 rather than 3, while the averaged link
  // itself stays.
  EXPECT_EQ(target->angularGroupFlags, 1);
}

TEST_F(ProbeAssign, InAnOrderedPieceAProbingAfterTheMachiningIsRefused) {
  bar_->lavOrdinateMode = 1;
  QCut* probing = Probing(0, 7);
  QCut* target = Machining();
  document::SetOrderNumber(*target, 3);
  doc_->m_selection = {target};
  // The refused order comes first, while the target's link is still 0, so the check can show that
  // a failed Ok wrote nothing. After the accepted round it would already hold 7.
  for (const uint16_t order : {uint16_t{5}, uint16_t{2}}) {
    document::SetOrderNumber(*probing, order);
    ProbeAssignment a(*doc_, false);
    ASSERT_EQ(a.lists[ProbeAssignment::kX].size(), 2u);
    EXPECT_EQ(a.lists[ProbeAssignment::kX][1].text, "#" + std::to_string(order)) << "named by its order";
    a.selected[ProbeAssignment::kX] = 1;
    // Boxes are compared by count, since those of the earlier round stay in the list.
    const size_t boxes = ui_->Boxes().size();
    EXPECT_EQ(a.Ok(), order < 3);
    EXPECT_EQ(ui_->Boxes().size(), boxes + (order < 3 ? 0 : 1));
    EXPECT_EQ(target->probeLinks[0], order < 3 ? 7 : 0);
  }
  bar_->lavOrdinateMode = 0;
}

}  // namespace
