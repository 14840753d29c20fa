// Deleting selected objects through the command table: confirmations, refusals of objects
// others are positioned on, complementary pairs and probings, and what stays shown.
#include "doc_fixture.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "piece_state.h"

namespace doc_test {
namespace {

using document::ID_EDIT_CLEAR;
using document::ID_EDIT_UNDO;
using document::kYesToAll;

// Select overwrites m_selection directly, so a test decides both its members and their order.
// Indexes into Bar().cuts rely on the order in which the sample pieces store their machinings.
class DeleteTest : public DocTest {
 protected:
  QBar& Bar() { return *doc_->m_currentBar; }
  QRLine* Guide() {
    for (CyberSpace* o : Bar().objects)
      if (o->GetType() == OT_QRLINE) return static_cast<QRLine*>(o);
    return nullptr;
  }
  void Select(std::vector<CyberSpace*> objects) { doc_->m_selection = std::move(objects); }
  // Compares addresses without reading through them, so it may be asked about an object the
  // command has already freed. Both lists are searched because machinings sit in cuts and guides
  // in objects.
  bool Holds(const CyberSpace* o) {
    for (QCut* c : Bar().cuts)
      if (c == o) return true;
    for (CyberSpace* x : Bar().objects)
      if (x == o) return true;
    return false;
  }
};

// SASH holds three machinings and the middle one is not selected, so the piece must end with 1 +
// left: two cancels give 3, one yes gives 2, yes to all gives 1.
TEST_F(DeleteTest, OnlyYesAndYesToAllConfirmAmongSeveral) {
  struct Case {
    std::vector<int> answers;
    size_t questions, left;
  } cases[] = {
      {{platform::IDCANCEL, platform::IDCANCEL}, 2, 2},  // closed without an answer: kept
      {{platform::IDNO, platform::IDYES}, 2, 1},
      {{kYesToAll}, 1, 0},                               // asked once for all
  };
  for (const Case& c : cases) {
    Open("SASH");
    QCut* pocket = Bar().cuts[0];
    QCut* drain = Bar().cuts[2];
    Select({pocket, drain});
    services_->asked.clear();
    // Replaces whatever an earlier case left over. Once this queue is empty the services answer
    // IDNO, so a question too many is counted in asked and keeps its object.
    services_->answers.assign(c.answers.begin(), c.answers.end());
    ASSERT_TRUE(doc_->Execute(ID_EDIT_CLEAR));
    EXPECT_EQ(services_->asked.size(), c.questions);
    EXPECT_EQ(Bar().cuts.size(), 1 + c.left);
    EXPECT_EQ(doc_->m_selection.size(), c.left);
    EXPECT_EQ(doc_->UndoDepth(), 1u);  // one snapshot whatever was kept
  }
}

TEST_F(DeleteTest, ProbingIsAskedEvenAfterYesToAllAndRefusedWhileInUse) {
  Open("SASH");
  QCut* pocket = Bar().cuts[0];
  QCut* probing = Bar().cuts[1];
  QCut* drain = Bar().cuts[2];
  // The value 77 is the link in this test: it stands in a slot of the probing here and in
  // probeLinks of the machining that uses it below.
  probing->Lav.kind = 27;
  probing->probeSlots[0] = 77;
  Select({pocket, probing, drain});
  services_->answers = {kYesToAll};
  // Two queues are at work: kYesToAll comes from services_, the probing's answer from ui_, which
  // is why asked ends with one entry for three selected objects.
  ui_->QueueAnswer(platform::IDNO);  // the probing's own question
  doc_->Execute(ID_EDIT_CLEAR);
  EXPECT_EQ(services_->asked.size(), 1u);
  ASSERT_EQ(Bar().cuts.size(), 1u);
  EXPECT_EQ(Bar().cuts[0], probing);
  // A machining measured by the probing keeps it.
  QCut* user = new QCut(&Bar(), *probing);
  user->Lav.kind = 1;
  user->probeLinks[0] = 77;
  Bar().AddCut(user);
  Select({probing});
  doc_->Execute(ID_EDIT_CLEAR);
  EXPECT_TRUE(Shown("IDS_TASTATURA_IN_USO"));
  EXPECT_TRUE(Holds(probing));
}

TEST_F(DeleteTest, GuideWithMachiningsOnItIsRefusedUnlessTheyGoToo) {
  Open("JAMB");
  QRLine* guide = Guide();
  ASSERT_NE(guide, nullptr);
  std::vector<CyberSpace*> holes(Bar().cuts.begin(), Bar().cuts.begin() + 3);
  Select({guide});
  doc_->Execute(ID_EDIT_CLEAR);
  EXPECT_TRUE(Shown("IDS_RLINE_HAS_CHILDS_NO_DELETE"));
  EXPECT_TRUE(Holds(guide));
  // The guide first, then the machinings on it: all go, nothing points at a freed guide.
  for (int i = 0; i < 4; ++i) ui_->QueueAnswer(platform::IDYES);
  // JAMB has four machinings, three of them on the guide. The guide comes first here, so the
  // refusal has to take the rest of the selection into account, or the guide would stay as it did
  // above.
  std::vector<CyberSpace*> all{guide};
  all.insert(all.end(), holes.begin(), holes.end());
  Select(all);
  services_->answers = {kYesToAll};
  doc_->Execute(ID_EDIT_CLEAR);
  EXPECT_FALSE(Holds(guide));
  EXPECT_EQ(Bar().cuts.size(), 1u);
  EXPECT_TRUE(doc_->m_selection.empty());
  ASSERT_TRUE(doc_->Execute(ID_EDIT_UNDO));
  EXPECT_EQ(Bar().cuts.size(), 4u);
}

TEST_F(DeleteTest, GuideAndOnlySomeOfItsMachiningsKeepsTheGuideAndThoseLeft) {
  Open("JAMB");
  QRLine* guide = Guide();
  QCut* first = Bar().cuts[0];
  Select({guide, first});
  // One yes is queued, and an empty queue gives IDNO. If the guide, first in the selection, used
  // up that yes, the machining would be kept and the count would stay at 4 instead of 3.
  services_->answers = {platform::IDYES};
  doc_->Execute(ID_EDIT_CLEAR);
  EXPECT_TRUE(Holds(guide));
  EXPECT_FALSE(Holds(first));
  EXPECT_EQ(Bar().cuts.size(), 3u);
}

TEST_F(DeleteTest, MachiningWithAGuideOnItStaysAndStaysShown) {
  Open("JAMB");
  QCut* slot = Bar().cuts[3];
  auto* guide = new QRLine(&Bar());
  guide->kind = 1;
  guide->position.mode = 1;
  guide->position.start.SetReference(slot);
  Bar().AddObject(guide);
  Select({slot});
  ui_->QueueAnswer(platform::IDYES);
  doc_->Execute(ID_EDIT_CLEAR);
  EXPECT_TRUE(Shown("IDS_CUT_HAS_CHILD_GUIDE"));
  EXPECT_TRUE(Holds(slot));
  // The refusal must come before the views are told anything: a RemoveObject sent for a machining
  // that stays would make it vanish from the screen while still in the piece.
  EXPECT_FALSE(rec_.Removed(slot));
  EXPECT_EQ(doc_->m_selection.size(), 1u);
}

TEST_F(DeleteTest, MachiningAnotherIsMeasuredFromStaysUnlessBothGo) {
  Open("SASH");
  QCut* base = Bar().cuts[0];
  QCut* measured = Bar().cuts[2];
  // The dependent is a machining this time, not a guide, yet the refusal is expected under the
  // same message key.
  measured->position.start.SetReference(base);
  Select({base});
  ui_->QueueAnswer(platform::IDYES);
  doc_->Execute(ID_EDIT_CLEAR);
  EXPECT_TRUE(Holds(base));
  EXPECT_TRUE(Shown("IDS_CUT_HAS_CHILD_GUIDE"));
  Select({base, measured});
  services_->answers = {kYesToAll};
  doc_->Execute(ID_EDIT_CLEAR);
  EXPECT_FALSE(Holds(base));
  EXPECT_FALSE(Holds(measured));
}

TEST_F(DeleteTest, FirstOfAComplementaryPairIsRefusedTheSecondFreesIt) {
  Open("SASH");
  QCut* first = Bar().cuts[0];
  QCut* second = Bar().cuts[2];
  first->cutFlags |= 0x8 | 0x2;
  first->flags |= CS_MARKED;
  second->cutFlags |= 0x100;
  second->position.start.reference = first;
  Select({first});
  doc_->Execute(ID_EDIT_CLEAR);
  EXPECT_TRUE(Shown("IDS_ELIMINA_PRIMA_COMPLEMENTARE"));
  EXPECT_TRUE(Holds(first));
  Select({second});
  ui_->QueueAnswer(platform::IDYES);
  doc_->Execute(ID_EDIT_CLEAR);
  EXPECT_FALSE(Holds(second));
  // Deleting the second must also undo the state set on the first: bit 0x2 and the mark. The first
  // is still in the piece, so reading it here is valid.
  EXPECT_EQ(first->cutFlags & 0x2, 0u);
  EXPECT_FALSE(first->IsMarked());
}

TEST_F(DeleteTest, EnablingAndTheEmptySelection) {
  Open("SASH");
  EXPECT_FALSE(doc_->Commands().State(*doc_, ID_EDIT_CLEAR).enabled);
  Select({Bar().cuts[0]});
  EXPECT_TRUE(doc_->Commands().State(*doc_, ID_EDIT_CLEAR).enabled);
  doc_->m_nFunction = FUNCTION_LAV;
  EXPECT_FALSE(doc_->Execute(ID_EDIT_CLEAR));
  doc_->m_nFunction = FUNCTION_NONE;
  ui_->QueueAnswer(platform::IDYES);
  // Dropping the hints of opening the piece leaves those of the deletion alone. The end hint must
  // come last; the empty-selection hint may stand anywhere before it.
  rec_.hints.clear();
  doc_->Execute(ID_EDIT_CLEAR);
  EXPECT_EQ(rec_.hints.back(), document::kHintDeleteEnd);
  EXPECT_NE(std::find(rec_.hints.begin(), rec_.hints.end(), document::kHintSelectionEmpty), rec_.hints.end());
}

TEST_F(DeleteTest, PropertiesAndLookups) {
  Open("SASH");
  QCut* pocket = Bar().cuts[0];
  QCut* tap = Bar().cuts[1];  // muted
  Select({tap});
  doc_->OnProprieta();
  EXPECT_TRUE(services_->editors.empty());
  Select({pocket});
  doc_->OnProprieta();
  ASSERT_EQ(services_->editors.size(), 1u);
  EXPECT_EQ(services_->editors[0].editor, document::Editor::Machining);
  EXPECT_EQ(services_->editors[0].object, pocket);
  // A lookup can give null, as it does for id 0 and for a first argument of 3, so callers have to
  // test the result.
  EXPECT_EQ(doc_->FindBarObjectById(0, pocket->id), pocket);
  EXPECT_EQ(doc_->FindBarObjectById(0, 0), nullptr);
  EXPECT_EQ(doc_->FindBarObjectById(3, pocket->id), nullptr);
  // Kind 1 decides by the tool: missing from the tool list gives 1.
  pocket->Lav.kind = 1;
  pocket->tools[0].name = "NOSUCH";
  EXPECT_EQ(doc_->ResolveCutMode(pocket), 1);
  // The same machining now resolves through the tool list: with the first tool set to kind 2 the
  // mode is 10 instead of 1, and a null machining gives -101.
  pocket->tools[0].name = "D8";
  doc_->m_tools[0]->kind = 2;
  EXPECT_EQ(doc_->ResolveCutMode(pocket), 10);
  EXPECT_EQ(doc_->ResolveCutMode(nullptr), -101);
}

}  // namespace
}  // namespace doc_test
