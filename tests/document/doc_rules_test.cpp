// Applying the database rules from the document over a fake engine: which pieces, one undo
// step, the busy flag, a failing engine that leaves the pieces as they were, the totals text.
#include "core/messages.h"
#include "core/runtime_data.h"
#include "doc_fixture.h"
#include "document/doc_rules.h"
#include "ldt/ldt_reader.h"
#include "model/qbar.h"
#include "model/qcut.h"

namespace doc_test {
namespace {

// Runs the apply-rules command on a document of two sample pieces, with Engine standing in for the
// database behind SetRulesEngine. A command run goes from the queued answer to the chosen pieces,
// then to Engine once per piece, and the tests compare the machining counts taken before and
// after. Engine leaves its traces in the fixture's own fields, so a test that runs the command
// more than once has to clear pieces in between. The totals text is checked separately, without a
// document.
constexpr int kApplyRules = 1987;

class DocRulesTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    document::RegisterRuleCommands();
    doc_->settings.undoPerPiece = true;
    CMGuid branch{};
    cpdata->SetCurrentBranchId(&branch);
    // The first callback tells whether the rules are available and decides the command's enabled
    // state; the second does the work on one piece.
    document::SetRulesEngine({[] { return true; }, [this](CCAMDoc& d, QBar& bar, const document::ConfirmSelection*) { return Engine(d, bar); }});
  }
  void TearDown() override {
    // The registered lambda holds this fixture's address, so the engine is replaced before the
    // fixture goes away.
    document::SetRulesEngine({});
    DocTest::TearDown();
  }
  // The fake rules: delete the first machining of each piece; throw at the piece `throwAt`.
  document::RulePieceOutcome Engine(CCAMDoc& d, QBar& bar) {
    busyWhileRunning = d.app.busy;
    pieces.push_back(&bar);
    document::RulePieceOutcome out;
    QCut* first = bar.cuts.front();
    // The guid is copied out before the machining is deleted below; afterwards there is nothing
    // left to read it from.
    out.deleted.push_back(first->guid1);
    bar.cuts.erase(bar.cuts.begin());
    delete first;
    out.unchanged = bar.cuts;
    // Thrown only after the piece has lost its machining, so the caller has a half-done piece to
    // restore. The count includes the current piece, so the default 0 never matches.
    if (pieces.size() == throwAt) throw std::runtime_error("Too many combinations of machinings for the rule: 59280");
    return out;
  }
  // A failed ASSERT here leaves only this helper, not the calling test.
  void AddPiece() {
    QBar* bar = nullptr;
    ASSERT_EQ(ldt::LoadLDTFile(SamplePath("SASH"), &bar, doc_->m_tools, 1, doc_.get()), ldt::kLoadOk);
    doc_->AddBar(bar);
  }
  std::vector<size_t> Counts() const {
    std::vector<size_t> n;
    for (const QBar* b : doc_->m_vBar) n.push_back(b->cuts.size());
    return n;
  }
  std::vector<QBar*> pieces;
  size_t throwAt = 0;
  bool busyWhileRunning = false;
};

TEST_F(DocRulesTest, TheCurrentPieceOrAllPiecesAsOneUndoStep) {
  struct Case {
    int answer;  // to "all pieces?"
    std::vector<int> processed;
  } cases[] = {{platform::IDYES, {0, 1}}, {platform::IDNO, {1}}, {platform::IDCANCEL, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Open("JAMB");
    AddPiece();
    // Piece 1 is made current so that the answer No, which must reach piece 1 alone, differs from
    // simply taking the first piece.
    doc_->SetCurrentBar(1);
    pieces.clear();
    const std::vector<size_t> before = Counts();
    ui_->QueueAnswer(c.answer);
    ASSERT_TRUE(doc_->Commands().State(*doc_, kApplyRules).enabled);
    ASSERT_TRUE(doc_->Execute(kApplyRules));
    ASSERT_EQ(pieces.size(), c.processed.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_EQ(pieces[i], doc_->m_vBar[static_cast<size_t>(c.processed[i])]);
      EXPECT_EQ(doc_->m_vBar[static_cast<size_t>(c.processed[i])]->cuts.size(), before[static_cast<size_t>(c.processed[i])] - 1);
    }
    EXPECT_FALSE(doc_->app.busy);
    if (!pieces.empty()) {
      EXPECT_TRUE(busyWhileRunning);
      EXPECT_EQ(doc_->m_currentBar, doc_->m_vBar[0]);  // the first piece is current after a run
      // One undo step on each piece changed.
      for (int i : c.processed) {
        // Undo acts on the current piece, and undoPerPiece gives each its own step. After Yes this
        // takes two undos, one for piece 0 and one for piece 1.
        doc_->SetCurrentBar(i);
        ASSERT_TRUE(doc_->Execute(document::ID_EDIT_UNDO));
      }
      EXPECT_EQ(Counts(), before);
    }
  }
}

// An engine that stops on the second piece: both pieces as they were, its message shown, the
// busy flag cleared.
TEST_F(DocRulesTest, AFailingEngineLeavesThePiecesAsTheyWere) {
  Open("JAMB");
  AddPiece();
  const std::vector<size_t> before = Counts();
  throwAt = 2;
  ui_->QueueAnswer(platform::IDYES);
  // Execute still returns true: the failure reaches the user through the box, not through the
  // result.
  ASSERT_TRUE(doc_->Execute(kApplyRules));
  EXPECT_EQ(pieces.size(), 2u);
  EXPECT_EQ(Counts(), before);
  EXPECT_FALSE(doc_->app.busy);
  ASSERT_FALSE(ui_->Boxes().empty());
  EXPECT_NE(ui_->Boxes().back().text.find("59280"), std::string::npos);
}

TEST_F(DocRulesTest, DisabledWithoutTheDatabase) {
  Open("JAMB");
  document::SetRulesEngine({[] { return false; }, nullptr});
  EXPECT_FALSE(doc_->Commands().State(*doc_, kApplyRules).enabled);
}

TEST(DocRulesTotals, TextByteForByte) {
  QBar a, b;
  a.name = "C:\\\\Pieces\\\\JAMB.ldt";
  b.name = "SASH.ldt";
  QCut ca(&a), cb1(&b), cb2(&b);
  document::RulesTotals t;
  t.initial = 7;
  t.final = 6;
  CMGuid g1{}, g2{};
  g1.Data1 = 1;
  g2.Data1 = 2;
  // g2 is both added and deleted, so it drops out of the added count: two guids in the list, but 1
  // in the text. The deleted count stays 1.
  t.added = {g1, g2};
  t.deleted = {g2};
  // The machinings alternate between the pieces, yet the detail has one line per piece: SASH with
  // 2, JAMB with 1. Folder and extension are cut from the names.
  t.unchanged = {&cb1, &ca, &cb2};
  const std::string k = [] {
    auto T = [](const char* key) { return GetMessageText(key); };
    return T("IDS_BARS_RULES_COMPUTING") + ": " + T("IDS_OPERATION_COMPLETED") + ".\n\t\t" +
           T("IDS_RUPR_INITIAL_CUTS_COUNT") + " = 7\n\t\t" + T("IDS_RUPR_ADDED_CUTS_COUNT") + " = 1\n\t\t" +
           T("IDS_RUPR_DELETED_CUTS_COUNT") + " = 1\n\t\t" + T("IDS_RUPR_UNCHANGED_CUTS_COUNT") + " = 3\n\t\t" +
           T("IDS_RUPR_FINAL_CUTS_COUNT") + " = 6\n\t\t" + std::string(150, '-') + "\n\t\t" +
           T("IDS_RUPR_UNCHANGED_CUTS_DETAIL") + ":\n\t\t\t\tSASH: " + T("IDS_RUPR_UNCHANGED_CUTS_COUNT") +
           " = 2\n\t\t\t\tJAMB: " + T("IDS_RUPR_UNCHANGED_CUTS_COUNT") + " = 1";
  }();
  EXPECT_EQ(document::RulesTotalsText(t), k);
  // With no unchanged machinings the dashed line goes too.
  t.unchanged.clear();
  EXPECT_EQ(document::RulesTotalsText(t).find("---"), std::string::npos);
}

}  // namespace
}  // namespace doc_test
