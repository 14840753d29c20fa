// The multi-selection tree: ranges, the caret moving apart from the selection (also with
// Ctrl+arrows), a vetoed change, a collapsed branch giving up what it hides, and item styles.
#include <gtest/gtest.h>

#include <QTest>
#include <map>
#include <memory>

#include "tests/ui_options/test_app.h"
#include "ui/controls/multi_tree.h"

namespace {

using ui::CMultiTree;

// Shows a small expanded tree and finds its items by their text. The tree owns the items, since
// each is created with the tree or another item as its parent, so the pointers in items_ are good
// for as long as owned_ lives.
class MultiTree : public ::testing::Test {
 protected:
  void SetUp() override {
    options_test::App();
    owned_ = std::make_unique<CMultiTree>();
    // A (a1, a2), B (b1), C
    for (const char* top : {"A", "B", "C"}) items_[top] = new QTreeWidgetItem(owned_.get(), {top});
    for (const char* child : {"a1", "a2"}) items_[child] = new QTreeWidgetItem(items_["A"], {child});
    items_["b1"] = new QTreeWidgetItem(items_["B"], {"b1"});
    owned_->expandAll();
    owned_->show();
  }
  // Joins the names in the order CollectSelection gives, which the tests expect to be the order on
  // screen and not the order of selecting: C selected before a2 reads "a2 C".
  std::string Selected() const {
    std::vector<QTreeWidgetItem*> list;
    owned_->CollectSelection(list);
    std::string names;
    for (QTreeWidgetItem* i : list) names += (names.empty() ? "" : " ") + i->text(0).toStdString();
    return names;
  }
  // The map adds an empty entry for a name it does not know, so a misspelt name gives a null item
  // and not an error here.
  QTreeWidgetItem* operator[](const char* name) { return items_[name]; }
  std::unique_ptr<CMultiTree> owned_;
  std::map<std::string, QTreeWidgetItem*> items_;
};

// The first row gives the ends in reverse and clears, so C drops out; the other two keep what was
// selected before and add to it. Children between the ends belong to the range, as b1 does in the
// range from B to C.
TEST_F(MultiTree, RangesInDisplayOrderAndVetoes) {
  struct Case {
    const char *first, *last;
    bool clear;
    const char* before;  // selected first
    const char* selected;
  };
  const Case cases[] = {
      {"b1", "a1", true, "C", "a1 a2 B b1"},
      {"a2", "a2", false, "C", "a2 C"},
      {"B", "C", false, "A", "A B b1 C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + "-" + c.last);
    owned_->ClearSelection();
    owned_->SetItemState((*this)[c.before], CMultiTree::kSelected, CMultiTree::kSelected);
    // The item returned is C in all three rows, also in the first, where C itself ends unselected.
    EXPECT_EQ(owned_->SelectRange((*this)[c.first], (*this)[c.last], c.clear), (*this)["C"]);
    EXPECT_EQ(Selected(), c.selected);
  }
  EXPECT_EQ(owned_->GetFirstSelectedItem(), (*this)["A"]);
  owned_->ClearSelectionExcept((*this)["B"]);
  EXPECT_EQ(Selected(), "B");
  // Returning false refuses the change. SetItemState then reports false and leaves C as it was,
  // while a1 is still accepted.
  owned_->selectionChanging = [this](QTreeWidgetItem* item, bool) { return item != (*this)["C"]; };
  EXPECT_FALSE(owned_->SetItemState((*this)["C"], CMultiTree::kSelected, CMultiTree::kSelected));
  EXPECT_TRUE(owned_->SetItemState((*this)["a1"], CMultiTree::kSelected, CMultiTree::kSelected));
  EXPECT_EQ(Selected(), "a1 B");
}

TEST_F(MultiTree, TheCaretMovesApartFromTheSelection) {
  // The flags are passed twice, as the new state and as the mask of what may change. With kFocused
  // alone, as in the next call, the caret moves to a2 and the selection stays on a1.
  owned_->SetItemState((*this)["a1"], CMultiTree::kSelected | CMultiTree::kFocused, CMultiTree::kSelected | CMultiTree::kFocused);
  owned_->SetItemState((*this)["a2"], CMultiTree::kFocused, CMultiTree::kFocused);
  EXPECT_EQ(owned_->currentItem(), (*this)["a2"]);
  EXPECT_EQ(Selected(), "a1");
  owned_->setFocus();
  QTest::keyClick(owned_.get(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(owned_->currentItem(), (*this)["B"]);
  EXPECT_EQ(Selected(), "a1");
  // With Shift the arrow moves the caret and selects the item it reaches; with Ctrl, just before,
  // it moved the caret alone.
  QTest::keyClick(owned_.get(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(owned_->currentItem(), (*this)["b1"]);
  EXPECT_TRUE((*this)["b1"]->isSelected());
  // Without a remembered item the caret goes and its item stays selected.
  EXPECT_TRUE(owned_->SelectCaretItem(nullptr));
  EXPECT_EQ(owned_->currentItem(), nullptr);
  EXPECT_TRUE((*this)["b1"]->isSelected());
  // The caret has already gone, so a second call has nothing to do and returns false.
  EXPECT_FALSE(owned_->SelectCaretItem(nullptr));
  EXPECT_TRUE(owned_->SelectCaretItem((*this)["C"]));
  EXPECT_EQ(owned_->currentItem(), (*this)["C"]);
}

TEST_F(MultiTree, ACollapsedBranchGivesUpItsHiddenSelectionAndCaret) {
  for (bool branchSelected : {false, true}) {
    SCOPED_TRACE(branchSelected);
    // The pass before left A collapsed and items selected, so both are undone before the branch is
    // built up again.
    owned_->expandAll();
    owned_->ClearSelection();
    owned_->SetItemState((*this)["a1"], CMultiTree::kSelected, CMultiTree::kSelected);
    owned_->SetItemState((*this)["C"], CMultiTree::kSelected, CMultiTree::kSelected);
    if (branchSelected) owned_->SetItemState((*this)["A"], CMultiTree::kSelected, CMultiTree::kSelected);
    owned_->SetItemState((*this)["a2"], CMultiTree::kFocused, CMultiTree::kFocused);
    (*this)["A"]->setExpanded(false);
    EXPECT_FALSE((*this)["a1"]->isSelected());
    EXPECT_EQ(Selected(), branchSelected ? "A C" : "C");
    // The caret on a2 is dropped when A itself is not selected. With A selected it stays on a2,
    // although that item is now hidden; the selection of a1 goes in both cases.
    EXPECT_EQ(owned_->currentItem(), branchSelected ? (*this)["a2"] : nullptr);
  }
}

TEST_F(MultiTree, StylesOfItems) {
  QTreeWidgetItem* b = (*this)["B"];
  // Bold is set first to show that striking out adds to the item's font and does not replace it.
  owned_->SetItemState(b, CMultiTree::kBold, CMultiTree::kBold);
  owned_->SetItemStrikeOut(b, true);
  EXPECT_EQ(b->foreground(0).color(), QColor(192, 192, 192));
  EXPECT_TRUE(b->font(0).strikeOut());
  EXPECT_TRUE(b->font(0).bold());
  owned_->SetItemStrikeOut(b, false);
  EXPECT_EQ(b->foreground(0).color(), QColor(Qt::black));  // black, not the system text colour
  EXPECT_FALSE(b->font(0).strikeOut());
  owned_->SetItemColor(b, QColor(10, 20, 30));
  QFont italic = owned_->font();
  italic.setItalic(true);
  // The new font replaces the item's font but leaves the colour set just before. ResetItemStyle
  // afterwards takes away colour, bold and italic together.
  owned_->SetItemFont(b, italic);
  EXPECT_EQ(b->foreground(0).color(), QColor(10, 20, 30));
  EXPECT_TRUE(b->font(0).italic());
  owned_->ResetItemStyle(b);
  EXPECT_EQ(b->foreground(0).color(), QColor(Qt::black));
  EXPECT_FALSE(b->font(0).bold());
  EXPECT_FALSE(b->font(0).italic());
}

}  // namespace
