// Undo and redo: the level limit, per-piece and single stacks, the redo branch dropped by a new
// change, slots removed with their piece, and a random run of edits, undos and redos that must
// always bring back the exact earlier states.
#include <random>

#include "doc_fixture.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "piece_state.h"

namespace doc_test {
namespace {

using document::ID_EDIT_REDO;
using document::ID_EDIT_UNDO;

class UndoTest : public DocTest {
 protected:
  // Pushes a snapshot described `text` and lengthens the current piece by `by`.
  void Edit(const std::string& text, double by = 10) {
    doc_->PushUndo(text);
    doc_->m_currentBar->length += by;
    doc_->SetModifiedFlag(true);
  }
};

TEST_F(UndoTest, LevelLimitDropsTheOldestSnapshotWithItsDescription) {
  Open("JAMB");
  const double start = doc_->m_currentBar->length;
  Edit("one");
  Edit("two");
  Edit("three");
  EXPECT_EQ(doc_->UndoDepth(), 2u);
  EXPECT_EQ(doc_->UndoDescriptions(), (std::vector<std::string>{"two", "three"}));
  EXPECT_TRUE(doc_->Execute(ID_EDIT_UNDO));
  EXPECT_TRUE(doc_->Execute(ID_EDIT_UNDO));
  EXPECT_FALSE(doc_->Execute(ID_EDIT_UNDO));  // disabled: the first state is gone
  EXPECT_EQ(doc_->m_currentBar->length, start + 10);
  EXPECT_EQ(doc_->RedoDescriptions(), (std::vector<std::string>{"three", "two"}));
  // No levels at all still keeps one snapshot.
  doc_->settings.undoLevels = 0;
  Edit("four");
  Edit("five");
  EXPECT_EQ(doc_->UndoDescriptions(), std::vector<std::string>{"five"});
}

TEST_F(UndoTest, UndoOnAnEmptyStackChangesNothing) {
  Open("SASH");
  const PieceState before = StateOf(*doc_->m_currentBar);
  QBar* piece = doc_->m_currentBar;
  doc_->Undo(true);
  EXPECT_EQ(doc_->m_currentBar, piece);
  EXPECT_FALSE(doc_->IsModified());
  EXPECT_TRUE(SameState(StateOf(*piece), before));
}

TEST_F(UndoTest, ANewChangeDropsTheRedoStates) {
  Open("JAMB");
  Edit("a", 10);
  Edit("b", 20);
  doc_->Undo(true);
  ASSERT_TRUE(doc_->CanRedo());
  const double afterUndo = doc_->m_currentBar->length;
  Edit("c", 5);
  EXPECT_FALSE(doc_->CanRedo());
  EXPECT_TRUE(doc_->RedoDescriptions().empty());
  doc_->Redo();  // nothing to bring back: the edit stays
  EXPECT_EQ(doc_->m_currentBar->length, afterUndo + 5);
}

TEST_F(UndoTest, RedoMarksModifiedAndUndoWithoutTheFlagDoesNot) {
  Open("JAMB");
  Edit("a");
  doc_->SetModifiedFlag(false);
  doc_->Undo(false);
  EXPECT_FALSE(doc_->IsModified());
  doc_->Redo();
  EXPECT_TRUE(doc_->IsModified());
}

TEST_F(UndoTest, SingleStackModeWithTwoPiecesDisablesBoth) {
  doc_->settings.undoPerPiece = 0;
  Open("JAMB");
  Edit("a");
  doc_->Undo(true);
  EXPECT_TRUE(doc_->Commands().State(*doc_, ID_EDIT_REDO).enabled);
  Edit("b");
  doc_->NewBar();
  EXPECT_FALSE(doc_->Commands().State(*doc_, ID_EDIT_UNDO).enabled);
  EXPECT_FALSE(doc_->Commands().State(*doc_, ID_EDIT_REDO).enabled);
  doc_->m_nFunction = FUNCTION_LAV;
  doc_->RemoveBarAt(1);
  EXPECT_FALSE(doc_->Commands().State(*doc_, ID_EDIT_UNDO).enabled);  // not in a mode
}

TEST_F(UndoTest, EachPieceUndoesItsOwnChangesAndItsSlotGoesWithIt) {
  Open("JAMB");
  QBar* second = doc_->NewBar();
  second->length = 700;
  const PieceState jamb = StateOf(*doc_->m_vBar[0]);
  Edit("jamb", 11);  // piece 0
  doc_->SetCurrentBar(1);
  Edit("second", 22);
  EXPECT_EQ(doc_->UndoDescriptions(), std::vector<std::string>{"second"});
  doc_->Undo(true);
  EXPECT_EQ(doc_->m_vBar[1]->length, 700);
  EXPECT_EQ(doc_->m_vBar[0]->length, jamb.length + 11);  // untouched
  // Piece 0 leaves with its slot: what is now piece 0 undoes its own change, not the removed
  // piece's.
  doc_->SetCurrentBar(1);
  Edit("again", 33);
  doc_->RemoveBarAt(0);
  ASSERT_EQ(doc_->BarCount(), 1);
  doc_->SetCurrentBar(0);
  EXPECT_EQ(doc_->UndoDescriptions(), std::vector<std::string>{"again"});
  doc_->Undo(true);
  EXPECT_EQ(doc_->m_currentBar->length, 700);
}

TEST_F(UndoTest, ClearEmptiesSnapshotsAndDescriptions) {
  for (int perPiece : {1, 0}) {
    doc_->settings.undoPerPiece = perPiece;
    Open("JAMB");
    Edit("a");
    Edit("b");
    doc_->Undo(true);
    doc_->ClearUndoRedo();
    EXPECT_EQ(doc_->UndoDepth(), 0u);
    EXPECT_EQ(doc_->RedoDepth(), 0u);
    EXPECT_TRUE(doc_->UndoDescriptions().empty());
    EXPECT_TRUE(doc_->RedoDescriptions().empty());
    // The descriptions of later snapshots line up with them again.
    Edit("c");
    EXPECT_EQ(doc_->UndoDescriptions(), std::vector<std::string>{"c"});
  }
}

TEST_F(UndoTest, UndoClearsTheSelectionOfThePieceThatLeft) {
  Open("JAMB");
  Edit("a");
  doc_->m_selection.push_back(doc_->m_currentBar->cuts.front());
  doc_->Undo(true);
  EXPECT_TRUE(doc_->m_selection.empty());
}

// One random command on the current piece, through the command table, on a random selection.
void RandomCommand(CCAMDoc& doc, platform::ScriptedUi& ui, std::mt19937& rng) {
  QBar& bar = *doc.m_currentBar;
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  doc.m_selection.clear();
  if (!bar.cuts.empty()) doc.m_selection.push_back(bar.cuts[pick(bar.cuts.size())]);
  static const int commands[] = {document::ID_LENGTH,      document::ID_ANG1SX,       document::ID_ANG2DX,
                                 document::ID_SPECCHIA_LDT, document::ID_DUPLICA_LAV,  document::ID_EDIT_CLEAR,
                                 document::ID_CREA_GRUPPO,  document::ID_ELIMINA_GRUPPO};
  const int id = commands[pick(std::size(commands))];
  doc.SetRibbonText(id, std::to_string(static_cast<int>(pick(120)) - 10));
  if (id == document::ID_DUPLICA_LAV && bar.cuts.size() > 10) return;
  ui.QueueAnswer(platform::IDYES);
  doc.Execute(id);
}

TEST_F(UndoTest, RandomCommandsUndosAndRedosAlwaysRestoreTheEarlierState) {
  std::mt19937 rng(20261219);
  int changes = 0;
  for (const char* name : kSamplePieces) {
    SCOPED_TRACE(name);
    doc_->settings.undoLevels = 1000;
    Open(name);
    std::vector<PieceState> undo, redo;
    for (int step = 0; step < 1000 / 3; ++step) {
      SCOPED_TRACE(step);
      const int action = std::uniform_int_distribution<int>(0, 9)(rng);
      if (action < 5) {
        PieceState before = StateOf(*doc_->m_currentBar);
        const size_t depth = doc_->UndoDepth();
        RandomCommand(*doc_, *ui_, rng);
        if (doc_->UndoDepth() == depth + 1) {
          changes += !SameState(StateOf(*doc_->m_currentBar), before);
          undo.push_back(std::move(before));
          redo.clear();
        } else {
          ASSERT_TRUE(SameState(StateOf(*doc_->m_currentBar), before));  // refused: unchanged
        }
      } else if (action < 8) {
        PieceState now = StateOf(*doc_->m_currentBar);
        ASSERT_EQ(doc_->Execute(ID_EDIT_UNDO), !undo.empty());
        if (undo.empty()) {
          ASSERT_TRUE(SameState(StateOf(*doc_->m_currentBar), now));
          continue;
        }
        ASSERT_TRUE(SameState(StateOf(*doc_->m_currentBar), undo.back()));
        undo.pop_back();
        redo.push_back(std::move(now));
      } else {
        PieceState now = StateOf(*doc_->m_currentBar);
        ASSERT_EQ(doc_->Execute(ID_EDIT_REDO), !redo.empty());
        if (redo.empty()) continue;
        ASSERT_TRUE(SameState(StateOf(*doc_->m_currentBar), redo.back()));
        redo.pop_back();
        undo.push_back(std::move(now));
      }
      ASSERT_EQ(doc_->UndoDepth(), undo.size());
      ASSERT_EQ(doc_->RedoDepth(), redo.size());
    }
  }
  EXPECT_GT(changes, 200);  // the commands did change the pieces
}

}  // namespace
}  // namespace doc_test
