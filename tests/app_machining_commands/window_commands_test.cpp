// The machining, sequence, piece and operation-list commands through the program's real main
// window: each runs from the ribbon or its menu, reaches its dialog or result, and an edit of the
// piece is undone to the piece as it was.
#include <cmath>

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "core/messages.h"
#include "document/doc_machining_commands.h"
#include "document/doc_operation_list.h"
#include "document/piece_order.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/app_services/services_support.h"
#include "tests/document/piece_state.h"
#include "ui/doc_tree_pane.h"
#include "ui/machining_dialogs.h"
#include "ui/qt_ui_service.h"
#include "ui/tool_choice_dialogs.h"

namespace services_test {
namespace {

using namespace document;

// Tests that start the sample piece, put it into a known state, run a command by its id and
// compare the piece or the operation list with what the command should leave. Piece edits share
// one order: prepare, take the state, run, check the result, then undo once and compare with the
// state taken. Whatever a command will ask for, a queued answer or file or a handler for its modal
// dialog, must be in place before the command runs, because it is used up while the command is
// still running.
class WindowCommands : public ProgramTest {
 protected:
  QBar& Bar() { return *Doc().m_currentBar; }
  COperationList& Operations() { return machine::MachineOf(Doc()).toolPaths.operations; }
  // Runs exactly one undo, so `before` must be taken right before the command under test. A failed
  // assertion here leaves only this helper; the calling test goes on.
  void ExpectUndone(const doc_test::PieceState& before) {
    ASSERT_TRUE(Run(ID_EDIT_UNDO));
    EXPECT_TRUE(doc_test::SameState(doc_test::StateOf(Bar()), before));
  }
};

TEST_F(WindowCommands, PieceEditsRunAndUndo) {
  Start("SASH");
  auto* repeated = new QCut(&Bar(), *Bar().cuts[0]);
  // One cut that stands for three, 100 apart. The explode case below counts on the three, and on
  // this cut being the last of the piece.
  repeated->position.mode = 3;
  repeated->position.stepV.offset = 100;
  repeated->position.stepV.numerator = 0;
  repeated->position.countV.offset = 3;
  repeated->position.countV.numerator = 0;
  Bar().AddCut(repeated);
  struct Case {
    int id;
    std::function<void()> prepare;
    std::function<bool()> changed;
  };
  // Counted after the repeated cut is added; the explode and group cases measure from this number.
  const size_t cuts = Bar().cuts.size();
  // Filled in by a case's prepare step and read by its check, hence captured by reference.
  double alpha = 0;
  size_t beforeJoin = 0;
  // Two holes at the pocket's point, 10 and 30 deep.
  auto holes = [&] {
    for (double depth : {-10.0, -30.0}) {
      auto* c = new QCut(&Bar(), *Bar().cuts[0]);
      c->Lav.kind = 1;
      c->position.mode = 0;
      c->depthRepeat.endV.offset = depth;
      Bar().AddCut(c);
      Doc().m_selection.push_back(c);
    }
    // Taken with both holes already in, so joining the two into one must leave exactly one cut
    // fewer.
    beforeJoin = Bar().cuts.size();
  };
  // The order matters. Undo returns to the state after prepare, so what a prepare step adds stays
  // for the later cases: the three copies of the group case are still there when the holes are
  // joined. The checks on muting also rely on the piece starting with cut 1 muted and cut 0 not.
  const std::vector<Case> cases = {
      {ID_ABILITA_TUTTE, [] {}, [&] { return !Bar().cuts[1]->IsMuted(); }},
      {ID_DISABILITA_TUTTE, [] {}, [&] { return Bar().cuts[0]->IsMuted() && Bar().cuts[2]->IsMuted(); }},
      {ID_INVERTI_ABILITAZIONE, [] {}, [&] { return Bar().cuts[0]->IsMuted() && !Bar().cuts[1]->IsMuted(); }},
      {ID_DISABILITA_TUTTE_LE_ALTRE, [&] { SelectCuts(1); }, [&] { return !Bar().cuts[0]->IsMuted() && Bar().cuts[2]->IsMuted(); }},
      {ID_DIS_TAST_NON_UTILIZZATE,
       [&] {
         Bar().cuts[2]->Lav.kind = 27;
         Bar().cuts[2]->probeSlots[0] = 9;
       },
       [&] { return Bar().cuts[2]->IsMuted(); }},
      {ID_CONV_LDT_ORDINATO,
       [&] {
         Doc().settings.machineType = -1;
         // The command asks for confirmation, and the answer has to be waiting before it runs.
         ui_->QueueAnswer(platform::IDYES);
       },
       [&] { return IsOrdered(Bar()); }},
      {ID_ORDINA_PER_QUOTA_X, [] {},
       [&] {
         // Compares neighbours only, which is enough for a whole ascending order; equal X values
         // pass.
         for (size_t i = 1; i < Bar().cuts.size(); ++i)
           if (Bar().cuts[i - 1]->NewBasePnt3d()->x > Bar().cuts[i]->NewBasePnt3d()->x) return false;
         return true;
       }},
      {ID_MULTIPLE_EXPLODE, [&] { Doc().m_selection = {Bar().cuts.back()}; },
       [&] { return Bar().cuts.size() == cuts + 2; }},
      {ID_GROUP_CUTS,
       [&] {
         // Three copies of the pocket 50 apart: one row of three.
         for (double step : {0.0, 50.0, 100.0}) {
           auto* c = new QCut(&Bar(), *Bar().cuts[0]);
           c->muted = 0;
           c->position.mode = 0;
           // Added to the pocket's own offset, giving +1000, +1050 and +1100. The piece then holds
           // cuts + 3, and grouping replaces the three by one repeated cut at index `cuts`, so
           // cuts + 1 remain.
           c->position.start.offset += 1000 + step;
           Bar().AddCut(c);
         }
       },
       [&] { return Bar().cuts.size() == cuts + 1 && Bar().cuts[cuts]->position.mode == 3; }},
      {ID_LAV_REVERSE,
       [&] {
         Doc().m_selection = {Bar().cuts[0]};
         // Kept before the run, since the command overwrites it. The check wraps at a full turn:
         // 90 becomes 270, and 270 gives 450, which is 90 again.
         alpha = Bar().cuts[0]->alpha;
       },
       [&] { return Bar().cuts[0]->alpha == std::fmod(alpha + 180, 360); }},
      {ID_UNISCI_LAVORAZIONI, holes, [&] { return Bar().cuts.size() == beforeJoin - 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Cases that select nothing must run on an empty selection, not on the cuts of the case
    // before.
    Doc().m_selection.clear();
    c.prepare();
    // Taken after prepare, so that the undo is measured against the command alone and not against
    // the setup.
    const doc_test::PieceState before = doc_test::StateOf(Bar());
    ASSERT_TRUE(Enabled(c.id));
    ASSERT_TRUE(Run(c.id));
    EXPECT_TRUE(c.changed());
    ExpectUndone(before);
  }
  // The conversion button's text follows the piece kind.
  Bar().lavOrdinateMode = 1;
  // The mode was set directly, not by a command, so the ribbon has to be refreshed before its text
  // is read.
  ribbon_->RefreshStates();
  const auto buttons = ribbon_->ActionsOf(ID_CONV_LDT_ORDINATO);
  ASSERT_FALSE(buttons.empty());
  EXPECT_EQ(buttons[0]->text().toStdString(), GetMessageText("RIB_CONV_IN_LDT_NORM"));
}

TEST_F(WindowCommands, SortByToolOpensTheToolOrderDialog) {
  Start("SASH");
  // The names oppose the present order: the later cut gets the tool that is to come first, so the
  // sort has to move something.
  Bar().cuts[0]->tools[0].name = "ZZ";
  Bar().cuts[2]->tools[0].name = "AA";
  const doc_test::PieceState before = doc_test::StateOf(Bar());
  bool shown = false;
  WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<ui::CSelezionaOrdineUtensiliDlg*>(w);
    ASSERT_NE(dialog, nullptr);
    shown = true;
    // "AA" first: its machining leads.
    const int aa = dialog->List()->findItems("AA", Qt::MatchExactly).isEmpty()
                       ? -1
                       : dialog->List()->row(dialog->List()->findItems("AA", Qt::MatchExactly)[0]);
    // Fails both when "AA" is missing (-1) and when it already leads (0), as the dialog would then
    // have nothing to change.
    ASSERT_GT(aa, 0);
    dialog->List()->setCurrentRow(aa);
    // Each click lifts the row by one, so a tool at row 2 needs two clicks to reach the top.
    for (int i = 0; i < aa; ++i) dialog->UpButton()->click();
    dialog->accept();
  });
  // Held by pointer, because after the sort index 2 may name another cut.
  QCut* aaCut = Bar().cuts[2];
  ASSERT_TRUE(Run(ID_ORDINA_PER_UTENSILE));
  EXPECT_TRUE(shown);
  EXPECT_EQ(Bar().cuts[0], aaCut);
  ExpectUndone(before);
}

TEST_F(WindowCommands, MoveToAsksTheNewPlaceInTheSequence) {
  Start("SASH");
  Bar().lavOrdinateMode = 1;
  // Brings the vector into sequence order, so that place p is index p - 1 in the checks below.
  SortCutsBySequence(Bar());
  const int n = static_cast<int>(Bar().cuts.size());
  ASSERT_GE(n, 3);
  // The program's own prompt answers here, not the scripted boxes.
  std::unique_ptr<platform::UiService> scripted = platform::SetUi(std::make_unique<ui::QtUiService>());
  struct Case {
    const char* typed;
    int place;  // 1-based, where the first machining ends
  } cases[] = {{"3", 3}, {"99", n}, {"0", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    QCut* moved = Bar().cuts[0];
    Doc().m_selection = {moved};
    const doc_test::PieceState before = doc_test::StateOf(Bar());
    std::string shown;
    WhenModal([&](QWidget* w) {
      auto* prompt = qobject_cast<QInputDialog*>(w);
      ASSERT_NE(prompt, nullptr);
      // Read before the text is replaced: the prompt must offer the cut's present place, 1.
      shown = prompt->textValue().toStdString();
      prompt->setTextValue(c.typed);
      prompt->accept();
    });
    ASSERT_TRUE(Enabled(ID_MOVE_LAV_TO));
    ASSERT_TRUE(Run(ID_MOVE_LAV_TO));
    EXPECT_EQ(shown, "1");
    EXPECT_EQ(Bar().cuts[c.place - 1], moved);
    // The whole sequence is renumbered without gaps or repeats, not just the cut that moved.
    for (int i = 0; i < n; ++i) EXPECT_EQ(OrderNumber(*Bar().cuts[i]), i + 1);
    ExpectUndone(before);
  }
  platform::SetUi(std::move(scripted));
}

TEST_F(WindowCommands, PieceMenuLoadsAnLdtIntoThePiece) {
  Start("SASH");
  const doc_test::PieceState before = doc_test::StateOf(Bar());
  const size_t cuts = Bar().cuts.size();
  auto* tree = app_->MainFrame()->findChild<ui::CCAMTreePane*>();
  ASSERT_NE(tree, nullptr);
  std::unique_ptr<QMenu> menu(tree->MakeMenu(ui::CCAMTreePane::kPieceMenu, nullptr));
  ASSERT_NE(menu, nullptr);
  QAction* load = nullptr;
  // Menu actions carry their command id as data, so the entry is found without depending on its
  // text.
  for (QAction* a : menu->actions())
    if (a->data().toInt() == ID_IMPORT_LDT_INTO_PIECE) load = a;
  ASSERT_NE(load, nullptr);
  ASSERT_TRUE(load->isEnabled());
  ui_->QueueFile((prog_ / "Ldt" / "SASH.ldt").string());
  load->trigger();
  // The file holds the same cuts as the open piece, so double the count shows that they were added
  // and did not replace the old ones.
  EXPECT_EQ(Bar().cuts.size(), 2 * cuts);
  ExpectUndone(before);
}

TEST_F(WindowCommands, OperationListFromTheTreeMenu) {
  Start("SASH");
  // The operation list as the machine's processing left it: clamps, two machinings, a rapid move.
  COperationList& ops = Operations();
  // Machining records are built from the piece index and the cut index, so the list reads: start,
  // cut 0, rapid move, cut 2.
  ops.items.clear();
  ops.items.push_back(std::make_unique<COperation>(COperation::Start()));
  ops.items.push_back(std::make_unique<COperation>(int16_t{0}, int16_t{0}));
  ops.items.push_back(std::make_unique<COperation>(std::array<double, 5>{10, 20, 30, 0, 90}));
  ops.items.push_back(std::make_unique<COperation>(int16_t{0}, int16_t{2}));
  machine::MachineOf(Doc()).toolPaths.listBuilt = true;
  Doc().app.operationsMode = true;
  auto* tree = app_->MainFrame()->findChild<ui::CCAMTreePane*>();
  ASSERT_NE(tree, nullptr);
  auto runFromMenu = [&](int id) {
    // Built anew for each command, so its enabled entries follow the present list and marks. A
    // missing or disabled entry gives false.
    std::unique_ptr<QMenu> menu(tree->MakeMenu(ui::CCAMTreePane::kProcessedMenu, nullptr));
    for (QAction* a : menu->actions())
      if (a->data().toInt() == id && a->isEnabled()) {
        a->trigger();
        return true;
      }
    return false;
  };
  // The first machining later: it goes after the second, the rapid move between them is dropped.
  ops.items[1]->state = 1;
  Doc().m_selection = {Bar().cuts[0]};
  ASSERT_TRUE(runFromMenu(ID_POSTICIPA_OPERAZIONE));
  ASSERT_EQ(ops.items.size(), 3u);
  EXPECT_EQ(ops.items[2]->CutIndex(), 0);
  // A rapid move inserted and edited in its dialog: Y is shown upwards.
  ops.items.insert(ops.items.begin() + 1, std::make_unique<COperation>(std::array<double, 5>{10, 20, 30, 0, 90}));
  // Clears earlier marks so that only the rapid move is chosen.
  ResetOperationStates(ops);
  ops.items[1]->state = 1;
  bool edited = false;
  WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<ui::CMoveG0Dlg*>(w);
    ASSERT_NE(dialog, nullptr);
    // The stored Y is 20 and the box shows it negated; typing -25 therefore stores 25.
    EXPECT_EQ(dialog->Box(1)->text().toStdString(), "-20");
    dialog->Box(0)->setText("15.5");
    dialog->Box(1)->setText("-25");
    dialog->accept();
    edited = true;
  });
  ASSERT_TRUE(runFromMenu(ID_INSERISCI_MOVEG0));
  EXPECT_TRUE(edited);
  // Four records before, five after: the edited copy sits at index 1 and its source moves to index
  // 2.
  ASSERT_EQ(ops.items.size(), 5u);
  EXPECT_EQ(ops.items[1]->Values()[0], 15.5);
  EXPECT_EQ(ops.items[1]->Values()[1], 25);
  EXPECT_EQ(ops.items[2]->Values()[0], 10);  // the record copied from
  // Lock and group.
  ResetOperationStates(ops);
  // Index 3 is now the machining of cut 2, behind the start and the two rapid moves.
  ops.items[3]->state = 1;
  ASSERT_TRUE(runFromMenu(ID_LOCK_OPERATIONS));
  EXPECT_EQ(LockWord(*ops.items[3]), 1);
  ops.items[3]->state = 1;
  ASSERT_TRUE(runFromMenu(ID_GROUP_OPERATIONS));
  EXPECT_EQ(ops.items[3]->kind, kGroupRecord);
  // Deleting a piece of the program drops its records after the question.
  QBar* first = &Bar();
  Doc().NewBar();
  Doc().SetCurrentBar(1);
  // A record of the second piece, index 1, the only one that deleting that piece should remove.
  ops.items.push_back(std::make_unique<COperation>(int16_t{1}, int16_t{0}));
  const size_t records = ops.items.size();
  ui_->QueueAnswer(platform::IDYES);
  ASSERT_TRUE(runFromMenu(ID_DELETE_PIECE));
  EXPECT_EQ(Doc().BarCount(), 1);
  EXPECT_EQ(Doc().m_currentBar, first);
  EXPECT_EQ(ops.items.size(), records - 1);
}

}  // namespace
}  // namespace services_test
