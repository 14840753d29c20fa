// The document tree on the sample pieces: layout, sets, detail lookup in the item's own piece,
// and the selection linked with the grid through the document.
#include <QTest>

#include "core/messages.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/ui_panes/panes_fixture.h"
#include "ui/doc_tree_pane.h"
#include "ui/machining_grid_pane.h"

namespace panes_test {
namespace {

using ui::CCAMTreePane;
using ui::DocTreeLayout;
using ui::TreeNode;

// Every node below `nodes` (depth first).
void Collect(const std::vector<std::unique_ptr<TreeNode>>& nodes, std::vector<const TreeNode*>& out) {
  // Pushes a node before descending, so parents come before their children and siblings keep their
  // display order. The pointers are borrowed from the unique_ptrs in the tree, so the roots must
  // outlive the collected list; entries already in it are kept.
  for (const auto& n : nodes) {
    out.push_back(n.get());
    Collect(n->children, out);
  }
}

// Builds the layout for each sample piece and checks it against the cuts of the current bar.
TEST_F(PanesTest, EverySampleShowsItsPieceAndEachMachiningOnce) {
  for (const char* name : doc_test::kSamplePieces) {
    SCOPED_TRACE(name);
    Open(name);
    DocTreeLayout layout;
    const auto roots = layout.Build(*doc_);
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots[0]->text, GetMessageText("IDS_PEZZO"));  // one piece: no number
    EXPECT_EQ(roots[0]->icon, 10);
    std::vector<const TreeNode*> all;
    Collect(roots, all);
    for (const QCut* c : doc_->m_currentBar->cuts) {
      // Counting the matches, instead of searching for one, catches both a missing machining (0)
      // and one listed twice (2).
      const auto n = std::count_if(all.begin(), all.end(), [c](const TreeNode* t) { return t->data == c->id; });
      EXPECT_EQ(n, 1) << c->id;
    }
    // Building the layout is a pure read: it must not set the document's modified flag.
    EXPECT_FALSE(doc_->IsModified());
  }
}

TEST_F(PanesTest, SetsGroupMachiningsAndAnOutOfRangeSetIsShownInSetOneUntouched) {
  Open("JAMB");
  QBar* bar = doc_->m_currentBar;
  ASSERT_GE(bar->cuts.size(), 3u);
  // The links are given out of order, 5 before 2, so the expected labels 1, 2, 5 show that sets
  // are sorted by number and not listed by first use. 100 is beyond the accepted range: it brings
  // the message, and no set 100 appears.
  bar->cuts[0]->groupLink = 5;
  bar->cuts[1]->groupLink = 2;
  bar->cuts[2]->groupLink = 100;
  DocTreeLayout layout;
  std::vector<std::string> messages;
  const auto roots = layout.Build(*doc_, &messages);
  EXPECT_EQ(messages, std::vector<std::string>{"max group error!"});
  EXPECT_EQ(bar->cuts[2]->groupLink, 100);  // the view does not renumber the piece
  const TreeNode* item = DocTreeLayout::Find(roots, bar->cuts[0]->id);
  ASSERT_NE(item, nullptr);
  std::vector<const TreeNode*> all;
  Collect(roots, all);
  // Nodes with icon 13 are the set headings. The depth-first list keeps their order in the tree,
  // so the comparison below checks order as well as content.
  std::vector<std::string> sets;
  for (const TreeNode* n : all)
    if (n->icon == 13) sets.push_back(n->text);
  const std::string word = GetMessageText("IDS_INSIEME");
  EXPECT_EQ(sets, (std::vector<std::string>{word + " 1", word + " 2", word + " 5"}));
}

TEST_F(PanesTest, TwoPiecesAreNumberedAndDetailsComeFromTheItemsOwnPiece) {
  Open("JAMB");
  QBar* second = doc_->NewBar();
  ASSERT_NE(second, nullptr);
  // The copy is built from a machining of the first piece but with the second bar as its parent,
  // so a lookup in the wrong piece cannot return this pointer.
  QCut* copy = new QCut(second, *doc_->m_vBar[0]->cuts[0]);
  second->AddCut(copy);
  DocTreeLayout layout;
  const auto roots = layout.Build(*doc_);
  // Piece headings are the roots with negative data; other roots are passed over, so the count of
  // two concerns pieces alone.
  std::vector<const TreeNode*> pieces;
  for (const auto& r : roots)
    if (r->data < 0) pieces.push_back(r.get());
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_NE(pieces[0]->text.find("#1"), std::string::npos);
  EXPECT_NE(pieces[1]->text.find("#2"), std::string::npos);
  const TreeNode* item = DocTreeLayout::Find(roots, copy->id);
  ASSERT_NE(item, nullptr);
  // The piece index counts from 0 while the heading counts from 1: index 1 belongs to the piece
  // shown as #2.
  EXPECT_EQ(item->piece, 1);
  EXPECT_EQ(DocTreeLayout::ObjectOf(*doc_, *item), copy);  // not looked up in the first piece
}

// The disable command goes through the document as a user's command would. At most one root may be
// struck, and a struck root must have no children.
TEST_F(PanesTest, DisabledPieceShowsOnlyItsStruckItem) {
  Open("JAMB");
  doc_->NewBar();
  doc_->Execute(document::ID_DISABILITA_PEZZO);
  DocTreeLayout layout;
  const auto roots = layout.Build(*doc_);
  int struck = 0;
  for (const auto& r : roots)
    if (r->struck) {
      ++struck;
      EXPECT_TRUE(r->children.empty());
    }
  EXPECT_LE(struck, 1);
}

// Both panes are attached to one document and never to each other, so a mark that appears in the
// other pane has travelled through the document's selection.
TEST_F(PanesTest, ClickInTheTreeSelectsInTheDocumentAndTheGrid) {
  Open("JAMB");
  CCAMTreePane tree;
  ui::CCAMGridPane grid;
  tree.SetDocument(doc_.get());
  grid.SetDocument(doc_.get());
  tree.resize(400, 600);
  tree.show();
  QCut* cut = doc_->m_currentBar->cuts.back();
  QTreeWidgetItem* item = tree.ItemOf(cut->id);
  ASSERT_NE(item, nullptr);
  // The item must be inside the viewport, since the click is sent to the centre of its visible
  // rectangle.
  tree.scrollToItem(item);
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
  ASSERT_EQ(doc_->m_selection.size(), 1u);
  EXPECT_EQ(doc_->m_selection[0], cut);
  EXPECT_EQ(grid.MarkedIds(), std::vector<int>{cut->id});
  // And back: a click in the grid marks the tree's item.
  grid.resize(900, 400);
  grid.show();
  // The row is looked up by id because the row order of the grid need not be the order of the
  // cuts. The first cut is clicked here and the last one above, so the mark has to move.
  const int row = grid.Model().RowOfId(doc_->m_currentBar->cuts.front()->id);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualItemRect(grid.item(row, ui::kColName)).center());
  EXPECT_EQ(tree.MarkedData(), std::vector<int>{doc_->m_currentBar->cuts.front()->id});
  // Own updates are ignored; hint 14 empties the tree.
  const int top = tree.topLevelItemCount();
  tree.Update(&tree, 14, 0);
  EXPECT_EQ(tree.topLevelItemCount(), top);
  tree.Update(nullptr, 14, 0);
  EXPECT_EQ(tree.topLevelItemCount(), 0);
  // The panes let go of the document before they are destroyed at the end of the test.
  tree.SetDocument(nullptr);
  grid.SetDocument(nullptr);
}

}  // namespace
}  // namespace panes_test
