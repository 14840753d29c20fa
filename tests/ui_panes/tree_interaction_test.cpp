// The document tree's menus, keys, tool bar, clamps branch, processed operations view, profile
// candidate panel and caption.
#include <QDockWidget>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <cstring>
#include <filesystem>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/attachments.h"
#include "ldt/operations.h"
#include "machine/tool_path_commands.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/paths.h"
#include "tests/ui_panes/panes_fixture.h"
#include "ui/doc_tree_caption.h"
#include "ui/doc_tree_pane.h"
#include "ui/processed_ops.h"
#include "ui/profile_candidates.h"

namespace panes_test {
namespace {

using ui::CCAMTreePane;
using ui::DocTreeLayout;
using ui::TreeNode;

// The actions of a menu and its submenus, by command id.
std::map<int, QAction*> Actions(QMenu& menu) {
  // A submenu's entries are merged with insert, which keeps an id already in the map, while a
  // direct action assigned by [] replaces it. An action without data lands under id 0.
  std::map<int, QAction*> out;
  for (QAction* a : menu.actions()) {
    if (a->menu()) {
      auto sub = Actions(*a->menu());
      out.insert(sub.begin(), sub.end());
    } else if (!a->isSeparator()) {
      out[a->data().toInt()] = a;
    }
  }
  return out;
}

// Builds a clamp move by writing raw bytes into data1: an int16 count at offset 0, then int32
// positions from offset 4, with bytes 2 and 3 left as Start() made them. {250000, 612500, 900000}
// writes 3 at byte 0 and the positions at bytes 4, 8 and 12. Nothing is checked here, so the list
// must fit data1. Positions are thousandths of the shown value: 612500 reads 612.5.
COperation ClampMove(std::vector<int32_t> positions) {
  COperation op = COperation::Start();
  const int16_t n = static_cast<int16_t>(positions.size());
  std::memcpy(op.data1.data(), &n, sizeof n);
  for (size_t k = 0; k < positions.size(); ++k) std::memcpy(op.data1.data() + 4 + 4 * k, &positions[k], 4);
  return op;
}

// Adds a tree pane and an empty tool path program on the test's document. Neither is attached at
// the start: a test opens its sample, then calls SetDocument, and SetProgram when it wants the
// processed view. The clamp data in the global cpdata is saved and put back around each test.
class TreeTest : public PanesTest {
 protected:
  // The base SetUp has to run first: it creates the QApplication that a widget needs, and doc_ is
  // dereferenced here for the program.
  void SetUp() override {
    PanesTest::SetUp();
    treePtr_ = std::make_unique<CCAMTreePane>();
    programPtr_ = std::make_unique<machine::ToolPathCommands>(*doc_);
    if (cpdata) {
      savedClamps_ = cpdata->MachineDescription.ClampsNumber;
      std::memcpy(savedPositions_, cpdata->MachineDescription.ClampPositions, sizeof savedPositions_);
    }
  }
  // The pane is destroyed before the base fixture tears down, so it is gone before anything it was
  // attached to. Restoring the clamps matters because cpdata is global and tests overwrite it;
  // other cpdata fields are left to the test that changes them.
  void TearDown() override {
    treePtr_.reset();
    if (cpdata) {
      cpdata->MachineDescription.ClampsNumber = savedClamps_;
      std::memcpy(cpdata->MachineDescription.ClampPositions, savedPositions_, sizeof savedPositions_);
    }
    PanesTest::TearDown();
  }
  // Walks the whole tree depth first and returns the first item whose column 0 matches exactly, or
  // nullptr. The pointer is good only until the tree is rebuilt, so tests look the item up again
  // after a change.
  QTreeWidgetItem* ItemWithText(const QString& text) {
    for (QTreeWidgetItemIterator i(&Tree()); *i; ++i)
      if ((*i)->text(0) == text) return *i;
    return nullptr;
  }
  // A program of the current piece: rapid move, tool change, clamp move, its machinings.
  void MakeProgram() {
    // Needs an open document, as the machinings come from the current piece. The order fixes the
    // indexes used in the tests: 0 rapid move, 1 tool change, 2 clamp move, and machining i at 3 +
    // i.
    auto& items = Program().operations.items;
    items.push_back(std::make_unique<COperation>(std::array<double, 5>{100, 20, 30, 90, 0}));
    items.push_back(std::make_unique<COperation>("T12", 0, 0));
    items.push_back(std::make_unique<COperation>(ClampMove({250000, 612500, 900000})));
    for (size_t i = 0; i < doc_->m_currentBar->cuts.size(); ++i)
      items.push_back(std::make_unique<COperation>(int16_t{0}, static_cast<int16_t>(i)));
    Program().placement.value[0] = 10;
    Program().placement.value[1] = 20.5;
    // The setup's own clamps, apart from those of the clamp move: the second is 600000 here and
    // 612500 there, so a text can be traced to its source.
    Program().clamps = {250000, 600000};
    Program().listBuilt = true;
  }

  CCAMTreePane& Tree() { return *treePtr_; }
  machine::ToolPathCommands& Program() { return *programPtr_; }

  std::unique_ptr<CCAMTreePane> treePtr_;
  std::unique_ptr<machine::ToolPathCommands> programPtr_;
  int16_t savedClamps_ = 0;
  // The size of this array also sets how many bytes are copied in both directions, so it must not
  // be larger than ClampPositions.
  int32_t savedPositions_[12]{};
};

// Checks which menu RightClick chooses. The order of the steps matters, because a right click on a
// machining changes the selection, and a selection overrides the item under the cursor.
TEST_F(TreeTest, RightButtonOpensTheMenuOfTheItemUnderIt) {
  Open("JAMB");
  doc_->NewBar();  // two pieces: numbered items
  doc_->SetCurrentBar(0);
  Tree().SetDocument(doc_.get());
  // Piece items are found by negative ids, -(index + 1): -1 is piece 0 and -2 is piece 1.
  // Machinings are found by their own id.
  QTreeWidgetItem* first = Tree().ItemOf(-1);
  QTreeWidgetItem* second = Tree().ItemOf(-2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Tree().RightClick(second), CCAMTreePane::kNoMenu);  // not the current piece
  EXPECT_EQ(Tree().RightClick(first), CCAMTreePane::kPieceMenu);
  // A machining item becomes the selection and opens the machining menu.
  QCut* cut = doc_->m_vBar[0]->cuts.front();
  EXPECT_EQ(Tree().RightClick(Tree().ItemOf(cut->id)), CCAMTreePane::kMachiningMenu);
  EXPECT_EQ(doc_->m_selection, std::vector<CyberSpace*>({cut}));
  // With a selection the machining menu opens whatever lies under the cursor.
  EXPECT_EQ(Tree().RightClick(second), CCAMTreePane::kMachiningMenu);
  // nullptr stands for a click where there is no item.
  EXPECT_EQ(Tree().RightClick(nullptr), CCAMTreePane::kMachiningMenu);
  doc_->m_currentBar->lavOrdinateMode = 1;
  EXPECT_EQ(Tree().RightClick(nullptr), CCAMTreePane::kOrderedMenu);
  // Back to the unordered mode before the command part of the test.
  doc_->m_currentBar->lavOrdinateMode = 0;
  // The machining menu's items run the document's commands, greyed by their rules.
  std::unique_ptr<QMenu> menu(Tree().MakeMenu(CCAMTreePane::kMachiningMenu, nullptr));
  auto actions = Actions(*menu);
  // Checked before the lookups below because [] on a missing id would insert a null action, which
  // would then be dereferenced.
  ASSERT_TRUE(actions.count(document::ID_DISABILITA_LAV));
  EXPECT_TRUE(actions[document::ID_DISABILITA_LAV]->isEnabled());
  EXPECT_TRUE(actions[32958]->isEnabled());   // one machining selected: it can be exploded
  EXPECT_FALSE(actions[32943]->isEnabled());  // nobody answers it
  // The command works on the selection that the right click on the machining left behind, which is
  // why this cut becomes muted.
  actions[document::ID_DISABILITA_LAV]->trigger();
  EXPECT_TRUE(cut->IsMuted());
  // In a document with one piece the piece item carries no number and opens no menu.
  doc_->RemoveBarAt(1);
  // The selection has to be emptied first; otherwise the machining menu would open here too and
  // hide the rule for a single piece.
  doc_->m_selection.clear();
  Tree().Update(nullptr, document::kHintAll, 0);
  ASSERT_GT(Tree().topLevelItemCount(), 0);
  EXPECT_EQ(Tree().RightClick(Tree().topLevelItem(0)), CCAMTreePane::kNoMenu);
}

// Drives the selection with real mouse clicks, so the tree is sized and shown first to give its
// items rectangles to click on. Adding an object sends hint 1 and removing one sends hint 2 with
// that object's id, without a rebuild hint for the others.
TEST_F(TreeTest, MarkingItemsAppendsAndRemovesOneObjectEach) {
  Open("SASH");
  Tree().SetDocument(doc_.get());
  Tree().resize(400, 500);
  Tree().show();
  const auto& cuts = doc_->m_currentBar->cuts;
  ASSERT_GE(cuts.size(), 3u);
  // Drops the hints recorded so far, so that the list compared below holds just those of the three
  // clicks.
  rec_.hints.clear();
  for (size_t i = 0; i < 3; ++i) {
    QTreeWidgetItem* it = Tree().ItemOf(cuts[i]->id);
    ASSERT_NE(it, nullptr);
    // The first click is plain and starts the selection; the next two hold Ctrl and append, which
    // gives the order 0, 1, 2.
    QTest::mouseClick(Tree().viewport(), Qt::LeftButton, i ? Qt::ControlModifier : Qt::NoModifier,
                      Tree().visualItemRect(it).center());
  }
  EXPECT_EQ(doc_->m_selection, std::vector<CyberSpace*>({cuts[0], cuts[1], cuts[2]}));
  EXPECT_EQ(rec_.hints, std::vector<int>({1, 1, 1}));
  rec_.hints.clear();
  rec_.objects.clear();
  // Ctrl on an item that is already marked takes it out again; the other two keep their order.
  QTest::mouseClick(Tree().viewport(), Qt::LeftButton, Qt::ControlModifier,
                    Tree().visualItemRect(Tree().ItemOf(cuts[1]->id)).center());
  EXPECT_EQ(doc_->m_selection, std::vector<CyberSpace*>({cuts[0], cuts[2]}));
  EXPECT_EQ(rec_.hints, std::vector<int>({2}));
  EXPECT_EQ(rec_.objects, std::vector<intptr_t>({cuts[1]->id}));
}

// Follows three kinds of item in turn: the machine's clamps, the piece's attachments, and the
// clamp step of an ordered piece. The machine data and attachment file are prepared before
// SetDocument, so the first build of the tree already sees them.
TEST_F(TreeTest, ClampsAndAttachmentsHaveTheirMenus) {
  Open("SASH");
  cpdata->MachineDescription.ClampsNumber = 3;
  // The middle value marks a place without a clamp. The labels keep the place numbers, so the two
  // remaining items are numbered 1 and 3, not 1 and 2.
  const int32_t at[3] = {250000, 100000000, 612500};
  std::memcpy(cpdata->MachineDescription.ClampPositions, at, sizeof at);
  QBar* bar = doc_->m_currentBar;
  // Both names are listed in the piece, but only the first gets a file on disk. The second climbs
  // out of the attachment folder and must be refused by the menu and by the double click.
  bar->textList = {"drawing.pdf", "../escape.sh"};
  document::Attachments files(*doc_);
  std::filesystem::create_directories(platform::ToHostPath(files.Folder()));
  ASSERT_TRUE(platform::WriteFileAtomic(platform::ToHostPath(files.Folder() + "drawing.pdf"), "%PDF"));
  Tree().SetDocument(doc_.get());
  // The clamps of the machine under the piece; a place without clamp is left out.
  QTreeWidgetItem* clamps = ItemWithText(QString::fromStdString(GetMessageText("IDS_MORSE")));
  ASSERT_NE(clamps, nullptr);
  ASSERT_EQ(clamps->childCount(), 2);
  EXPECT_EQ(clamps->child(0)->text(0), "1: 250");
  EXPECT_EQ(clamps->child(1)->text(0), "3: 612.5");
  EXPECT_TRUE(clamps->isExpanded());
  EXPECT_EQ(Tree().RightClick(clamps), CCAMTreePane::kClampsMenu);
  std::unique_ptr<QMenu> menu(Tree().MakeMenu(CCAMTreePane::kClampsMenu, nullptr));
  auto actions = Actions(*menu);
  actions[33036]->trigger();  // keep the branch open: off
  // The command may have rebuilt the tree, so the old item pointer is not used again.
  clamps = ItemWithText(QString::fromStdString(GetMessageText("IDS_MORSE")));
  ASSERT_NE(clamps, nullptr);
  EXPECT_FALSE(clamps->isExpanded());
  // An attachment that exists opens the attachment menu; a name that is a path does not.
  EXPECT_EQ(Tree().RightClick(ItemWithText("drawing.pdf")), CCAMTreePane::kAttachmentMenu);
  EXPECT_EQ(Tree().Attachments().selected, files.Folder() + "drawing.pdf");
  EXPECT_EQ(Tree().RightClick(ItemWithText("../escape.sh")), CCAMTreePane::kNoMenu);
  // A refused item also clears the path chosen by the previous right click, so a later menu
  // command cannot act on the earlier file.
  EXPECT_TRUE(Tree().Attachments().selected.empty());
  // A double click opens an attachment through the desktop, never by running it.
  std::vector<std::string>* opened = new std::vector<std::string>;
  // The lambda below captures nothing and reaches the list through this static pointer.
  static std::vector<std::string>* sink = nullptr;
  sink = opened;
  // Replaces the opener, so the test records the path and starts no desktop program.
  Tree().Attachments().open = [](const std::string& path) {
    sink->push_back(path);
    return true;
  };
  Tree().DoubleClick(ItemWithText("drawing.pdf"), false);
  Tree().DoubleClick(ItemWithText("../escape.sh"), false);
  ASSERT_EQ(opened->size(), 1u);
  EXPECT_NE(opened->front().find("drawing.pdf"), std::string::npos);
  delete opened;
  // An ordered piece shows the clamps of its step first in the operations branch, bold; a click
  // on it shows the clamps.
  bar->lavOrdinateMode = 1;
  // Set to 0 so that the 1 checked after the click can only come from the click.
  doc_->settings.showClamps = 0;
  Tree().Update(nullptr, document::kHintAll, 0);
  rec_.shown.clear();
  const QString stepText = QString::fromStdString(GetMessageText("IDS_MORSE") + " " + GetMessageText("IDS_PASSO") + " 1");
  ASSERT_NE(ItemWithText(stepText), nullptr);
  Tree().resize(400, 500);
  Tree().show();
  Tree().scrollToItem(ItemWithText(stepText));
  QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, Tree().visualItemRect(ItemWithText(stepText)).center());
  EXPECT_EQ(doc_->settings.showClamps, 1);
  ASSERT_FALSE(rec_.shown.empty());
  EXPECT_EQ(rec_.shown.back().first, document::Presentation::ShowClamps);
  EXPECT_NE(ItemWithText(stepText), nullptr);  // rebuilt
  // Builds the nodes without a widget, so text, weight and icon can be checked directly. The
  // operations branch is the last root, and the clamp step comes first in it.
  DocTreeLayout layout;
  layout.clampPositions = {250000};
  const auto roots = layout.Build(*doc_);
  const TreeNode* ops = roots.back().get();
  ASSERT_FALSE(ops->children.empty());
  EXPECT_EQ(ops->children[0]->text, GetMessageText("IDS_MORSE") + " " + GetMessageText("IDS_PASSO") + " 1");
  EXPECT_TRUE(ops->children[0]->bold);
  EXPECT_EQ(ops->children[0]->icon, 61);
}

// Sends keys to the tree and triggers tool bar buttons, then checks the document rather than the
// widget. Piece 0 must be current again at the end, since the last button disables the current
// piece.
TEST_F(TreeTest, KeysAndToolBarGoThroughTheDocumentsCommands) {
  Open("JAMB");
  doc_->NewBar();
  doc_->SetCurrentBar(0);
  Tree().SetDocument(doc_.get());
  Tree().resize(400, 500);
  Tree().show();
  QCut* cut = doc_->m_currentBar->cuts.front();
  const size_t count = doc_->m_currentBar->cuts.size();
  // Selects the cut directly in the document, in place of a click in the tree.
  doc_->m_selection = {cut};
  doc_->m_pSelectedObject = cut;
  // The machining count goes from count to count - 1 with Delete, back to count with undo, and to
  // count - 1 again with redo.
  QTest::keyClick(&Tree(), Qt::Key_Delete);
  EXPECT_EQ(doc_->m_currentBar->cuts.size(), count - 1);
  QTest::keyClick(&Tree(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc_->m_currentBar->cuts.size(), count);
  QTest::keyClick(&Tree(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(doc_->m_currentBar->cuts.size(), count - 1);
  // Page Down goes to the next piece, and stops at the last.
  QTest::keyClick(&Tree(), Qt::Key_PageDown);
  EXPECT_EQ(doc_->GetCurrentBarIndex(), 1);
  QTest::keyClick(&Tree(), Qt::Key_PageDown);
  EXPECT_EQ(doc_->GetCurrentBarIndex(), 1);
  QTest::keyClick(&Tree(), Qt::Key_PageUp);
  EXPECT_EQ(doc_->GetCurrentBarIndex(), 0);
  rec_.hints.clear();
  QTest::keyClick(&Tree(), Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(cpdata->SimStep, 1);
  QTest::keyClick(&Tree(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(cpdata->SimStep, 0);
  // Both steps of the simulation, 0 to 1 and back to 0, notify the views with hint 10.
  EXPECT_EQ(rec_.hints, std::vector<int>({10, 10}));
  // The tool bar: the document's buttons by their rules, those nobody answers disabled.
  std::map<int, QAction*> buttons;
  // The buttons are keyed by command id, so the count below would also drop if two of them shared
  // an id.
  for (QAction* a : Tree().ToolBar()->actions())
    if (!a->isSeparator()) buttons[a->data().toInt()] = a;
  EXPECT_EQ(buttons.size(), 10u);
  EXPECT_FALSE(buttons[33037]->isEnabled());
  EXPECT_TRUE(buttons[32954]->isEnabled());
  ASSERT_TRUE(buttons[document::ID_DISABILITA_PEZZO]->isEnabled());
  buttons[document::ID_DISABILITA_PEZZO]->trigger();
  EXPECT_TRUE(doc_->IsBarDisabled(0));
  EXPECT_FALSE(buttons[document::ID_DISABILITA_PEZZO]->toolTip().isEmpty());
}

// Covers the processed view in layers: first the nodes that the layout builds, then the click and
// delete functions called directly, and last the pane itself. Later steps rely on the operation
// indexes of MakeProgram, so any change to the list has to be undone or taken into account.
TEST_F(TreeTest, ProcessedOperationsShowTheSetupAndTheProgram) {
  Open("SASH");
  MakeProgram();
  // The lock shows in the icon of the first operation, checked below.
  machine::SetLocked(*Program().operations.items[0], true);
  doc_->settings.machineName = "M1";
  Tree().SetDocument(doc_.get());
  Tree().SetProgram(&Program());
  EXPECT_EQ(Tree().Caption(), QString::fromStdString(GetMessageText("IDS_PROGRAM")) + " - M1");
  const auto roots = ui::ProcessedOpsLayout::Build(*doc_, Program());
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->text, GetMessageText("IDS_SETUP"));
  const TreeNode& piece = *roots[0]->children.at(0);
  EXPECT_EQ(piece.data, -1);
  EXPECT_EQ(piece.text, GetMessageText("IDS_PEZZO") + " #1");
  EXPECT_TRUE(piece.bold);
  bool coordinates = false, clamps = false;
  for (const auto& line : piece.children) {
    // The lines under a piece carry -(1 + mark) as data; the 1 is the first piece's number.
    // Searching by data keeps the check free of the order of the lines.
    if (line->data == -(1 + ui::kCoordinatesMark)) coordinates = line->text == "x:10, y:20.5 z:0";
    if (line->data == -(1 + ui::kClampsMark)) clamps = line->text == GetMessageText("IDS_MORSE") + ": 250 600";
  }
  EXPECT_TRUE(coordinates);
  EXPECT_TRUE(clamps);
  const TreeNode& ops = *roots[1];
  EXPECT_TRUE(ops.bold);
  EXPECT_EQ(ops.color, 0xFF0000u);
  ASSERT_EQ(ops.children.size(), Program().operations.items.size());
  // The operation was made from {100, 20, 30, 90, 0}. The second value is shown as Z and the third
  // as Y with its sign turned, hence Y-30 Z20.
  EXPECT_EQ(ops.children[0]->text, "X100 Y-30 Z20  B90 C0");
  EXPECT_EQ(ops.children[0]->icon, 54);  // locked
  EXPECT_EQ(ops.children[1]->text, GetMessageText("IDS_OP_TOOLCHANGE") + ": T12");
  ASSERT_EQ(ops.children[2]->children.size(), 3u);
  // Clamps are numbered from 1, so child 1 is clamp 2; its 612500 is shown with two decimals.
  EXPECT_EQ(ops.children[2]->children[1]->text, GetMessageText("IDS_MORSA") + " 2: 612.50");
  EXPECT_EQ(ops.children[2]->icon, 44);
  EXPECT_EQ(ops.children[3]->text.rfind("## 1 ##:", 0), 0u);
  // An operation naming a machining outside the piece ends the list there.
  Program().operations.items.insert(Program().operations.items.begin() + 3,
                                   std::make_unique<COperation>(int16_t{0}, int16_t{999}));
  // Three children remain, the operations at 0, 1 and 2. The valid machinings after the bad one
  // are dropped as well, not just the bad one.
  EXPECT_EQ(ui::ProcessedOpsLayout::Build(*doc_, Program())[1]->children.size(), 3u);
  // Removed again so that machinings start at index 3 for the clicks below.
  Program().operations.items.erase(Program().operations.items.begin() + 3);

  // Clicks: the setup lines tell the piece's coordinates and clamps.
  ui::ClickProcessedItem(*doc_, Program(), -(1 + ui::kCoordinatesMark), -1, false, false, &Tree());
  EXPECT_TRUE(Shown("Coord pezzo 1:\nX=10.000000\nY=20.500000\nZ=0.000000"));
  ui::ClickProcessedItem(*doc_, Program(), -(1 + ui::kClampsMark), -1, false, false, &Tree());
  EXPECT_TRUE(Shown("Morse pezzo 1 = 250 600"));
  // Ctrl keeps both machining operations selected; a plain click keeps the second only.
  QCut* a = doc_->m_currentBar->cuts[0];
  QCut* b = doc_->m_currentBar->cuts[1];
  // Operations 3 and 4 are the first and second machining, a and b.
  ui::ClickProcessedItem(*doc_, Program(), 0, 3, false, true, &Tree());
  ui::ClickProcessedItem(*doc_, Program(), 0, 4, true, true, &Tree());
  EXPECT_EQ(doc_->m_selection, std::vector<CyberSpace*>({a, b}));
  ui::ClickProcessedItem(*doc_, Program(), 0, 4, false, true, &Tree());
  EXPECT_EQ(doc_->m_selection, std::vector<CyberSpace*>({b}));
  EXPECT_EQ(CountMarkedOperations(Program().operations), 1);
  // A clamp move's positions become the machine's current ones.
  ui::ClickProcessedItem(*doc_, Program(), 0, 2, false, true, &Tree());
  // The second position of the clamp move is copied into the global machine data, which TearDown
  // restores. Choosing a clamp move also empties the document's selection, as it names no
  // machining.
  EXPECT_EQ(cpdata->MachineDescription.ClampPositions[1], 612500);
  EXPECT_TRUE(doc_->m_selection.empty());
  // Delete on the selected clamp move asks, and removes it on yes only.
  const size_t n = Program().operations.items.size();
  // The answer is queued before the call because the question is asked inside it.
  ui_->QueueAnswer(platform::IDNO);
  EXPECT_FALSE(ui::DeleteProcessedOperation(*doc_, Program(), &Tree()));
  EXPECT_EQ(Program().operations.items.size(), n);
  ui_->QueueAnswer(platform::IDYES);
  EXPECT_TRUE(ui::DeleteProcessedOperation(*doc_, Program(), &Tree()));
  EXPECT_EQ(Program().operations.items.size(), n - 1);
  EXPECT_EQ(CountMarkedOperations(Program().operations), 0);
  // The pane: hint 1 marks the machining's operation; the right button opens menu 1217.
  Tree().Update(nullptr, document::kHintAll, 0);
  Tree().Update(nullptr, 1, b->GetId());
  // The index is looked up because the deletion moved it: with the clamp move gone, machining b
  // went from 4 to 3.
  QTreeWidgetItem* item = Tree().ItemOfOperation(ui::ProcessedOpsLayout::OperationOf(*doc_, Program().operations, b->GetId()));
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isSelected());
  EXPECT_EQ(Tree().RightClick(item), CCAMTreePane::kProcessedMenu);
  // A click beside the items clears the marks and the selection.
  Tree().resize(400, 500);
  Tree().show();
  ASSERT_FALSE(doc_->m_selection.empty());
  // Aims five pixels above the lower edge, which works as long as the items do not reach that far
  // down.
  QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, QPoint(200, Tree().viewport()->height() - 5));
  EXPECT_TRUE(doc_->m_selection.empty());
  EXPECT_EQ(CountMarkedOperations(Program().operations), 0);
  // Detaches the program while both it and the pane still exist.
  Tree().SetProgram(nullptr);
}

// The candidate panel needs two things at once: automatic piece rotation switched on and a piece
// with a model file. Each condition is taken away alone at the end, to show that either one hides
// the panel.
TEST_F(TreeTest, ModelPieceShowsTheCandidatePanelWithoutCandidates) {
  Open("SASH");
  Tree().resize(300, 600);
  Tree().SetDocument(doc_.get());
  Tree().show();
  cpdata->CadImportSettings.AutomaticPieceRotation = 1;
  EXPECT_FALSE(Tree().CandidatePanel()->isVisible());  // a piece from an LDT
  QBar* bar = doc_->m_currentBar;
  bar->stepFile = "C:\\models\\sash.stp";
  bar->ClearCutsAndObjects();
  doc_->UpdateAllViewsEx(nullptr, document::kHintPiecesLoaded);
  // This reference is used through all the updates below, so the panel must be hidden and shown
  // again, not deleted and created anew.
  ui::CProfileCandidatePanel& panel = *Tree().CandidatePanel();
  ASSERT_TRUE(panel.isVisible());
  EXPECT_EQ(panel.height(), ui::CProfileCandidatePanel::kHeight);
  EXPECT_EQ(panel.Series(), "TUBES");
  EXPECT_EQ(panel.Code(), "RT6040");
  EXPECT_EQ(panel.CandidateCount(), 0);
  EXPECT_EQ(panel.CountText(), QString::fromStdString(GetMessageText("IDS_NO_PROFILE_CANDIDATES")));
  EXPECT_EQ(panel.PreviewBackground(), QColor(180, 252, 249));
  // The preview path is the drawing folder, then the series as a subfolder, then the code with
  // .dxf.
  EXPECT_EQ(panel.PreviewFile(), doc_->settings.dxfFolder + "TUBES\\RT6040.dxf");
  // The tree ends above the panel.
  EXPECT_LE(Tree().viewport()->geometry().bottom(), panel.geometry().top());
  // The arrows do nothing; the preview opens the profile choice.
  const ui::CandidatePanelGeometry g(panel.rect(), 40);
  // A point near the right edge falls on an arrow; with no candidates to step through, it must not
  // open the file choice either.
  QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(panel.width() - 20, panel.height() - 60));
  EXPECT_TRUE(ui_->FileChoices().empty());
  QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(panel.width() / 2, panel.height() - 60));
  EXPECT_FALSE(ui_->FileChoices().empty());
  // Without automatic rotation, or for a piece from an LDT, there is no panel.
  cpdata->CadImportSettings.AutomaticPieceRotation = 0;
  doc_->UpdateAllViewsEx(nullptr, document::kHintAll);
  EXPECT_FALSE(panel.isVisible());
  cpdata->CadImportSettings.AutomaticPieceRotation = 1;
  bar->stepFile.clear();
  doc_->UpdateAllViewsEx(nullptr, document::kHintAll);
  EXPECT_FALSE(panel.isVisible());
  cpdata->CadImportSettings.AutomaticPieceRotation = 0;
}

// Follows the title from the document to the dock and into the painted caption. The tree emits
// CaptionChanged, the dock stores it as its window title, and the caption draws that title,
// shortened when the width is too small.
TEST_F(TreeTest, CaptionShowsTheDocumentKindInYellowCutBeforeTheButtons) {
  Open("SASH");
  doc_->settings.machineName = "MACHINE-7";
  QDockWidget dock;
  auto* caption = new ui::CTreePaneCaption(&dock);
  dock.setTitleBarWidget(caption);
  auto* tree = new CCAMTreePane(&dock);
  dock.setWidget(tree);
  // Connected before SetDocument, because the title checked below arrives through this signal.
  QObject::connect(tree, &CCAMTreePane::CaptionChanged, &dock, &QDockWidget::setWindowTitle);
  tree->SetDocument(doc_.get());
  EXPECT_EQ(dock.windowTitle(), QString::fromStdString(GetMessageText("RIB_NUOVO_STANDARD")) + " - MACHINE-7");
  dock.resize(600, 300);
  dock.show();
  QApplication::processEvents();
  EXPECT_EQ(caption->ShownText(), dock.windowTitle());
  dock.resize(120, 300);
  QApplication::processEvents();
  // At a width of 120 the text no longer fits, so it is cut and ends with the ellipsis character
  // U+2026.
  EXPECT_TRUE(caption->ShownText().endsWith(QChar(0x2026)));
  const QImage shot = caption->grab().toImage();
  bool yellow = false;
  // Looks for one pixel with high red and green and low blue, and stops at the first. (255, 255,
  // 0) passes, while white fails on its blue. The limits leave room for the blended edges of the
  // letters.
  for (int y = 0; y < shot.height() && !yellow; ++y)
    for (int x = 0; x < shot.width() && !yellow; ++x)
      yellow = shot.pixelColor(x, y).red() > 200 && shot.pixelColor(x, y).green() > 200 && shot.pixelColor(x, y).blue() < 80;
  EXPECT_TRUE(yellow);
  // The dock deletes the tree when the test ends, so the tree lets go of the document first.
  tree->SetDocument(nullptr);
}

}  // namespace
}  // namespace panes_test
