/*
 * Keeps the selection, caret and item style of a tree apart from each other. Selection changes
 * made by this code go through SetItemState, where the selectionChanging callback can refuse them.
 * The range, clear and collect operations walk the list VisibleItems builds in display order, so
 * they do not reach items inside a closed branch. Collapsed makes up for that by deselecting the
 * descendants when a branch closes.
 */
#include "ui/controls/multi_tree.h"

#include <algorithm>

namespace ui {

CMultiTree::CMultiTree(QWidget* parent) : QTreeWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  connect(this, &QTreeWidget::itemCollapsed, this, &CMultiTree::Collapsed);
}

void CMultiTree::SetMultiSelect(bool on) {
  multiSelect_ = on;
  setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// The bits are handled in the order caret, selection, bold, so a veto returns with the caret
// already moved and the bold bit untouched.
bool CMultiTree::SetItemState(QTreeWidgetItem* item, unsigned state, unsigned mask) {
  if (!item) return false;
  if (mask & kFocused) {
    if (state & kFocused) {
      // NoUpdate keeps the selection as it is; a plain setCurrentItem would also select the item.
      setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    } else if (currentItem() == item) {
      selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
  }
  if (mask & kSelected) {
    const bool selecting = (state & kSelected) != 0;
    // The callback is asked only about a real change, so setting a state the item already has
    // cannot be vetoed.
    if (item->isSelected() != selecting) {
      if (selectionChanging && !selectionChanging(item, selecting)) return false;
      item->setSelected(selecting);
    }
  }
  if (mask & kBold) {
    QFont f = item->font(0);
    f.setBold((state & kBold) != 0);
    item->setFont(0, f);
  }
  return true;
}

std::vector<QTreeWidgetItem*> CMultiTree::VisibleItems() const {
  std::vector<QTreeWidgetItem*> items;
  // An item is visible when every ancestor is expanded.
  std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
    // A hidden item takes its whole subtree with it, expanded or not.
    if (item->isHidden()) return;
    items.push_back(item);
    if (item->isExpanded())
      for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
  };
  for (int i = 0; i < topLevelItemCount(); ++i) walk(topLevelItem(i));
  return items;
}

void CMultiTree::ClearSelectionExcept(QTreeWidgetItem* keep) {
  for (QTreeWidgetItem* item : VisibleItems())
    if (item != keep && item->isSelected()) SetItemState(item, 0, kSelected);
}

void CMultiTree::ClearSelection() { ClearSelectionExcept(nullptr); }

// One pass serves either order: the first end met stores the other in `end`, and meeting that one
// closes the range. With rows A B C D, first C and last A, row A sets `end` to C, B and C are
// selected, C sets `after`, and D is deselected if clearOthers is set.
QTreeWidgetItem* CMultiTree::SelectRange(QTreeWidgetItem* first, QTreeWidgetItem* last, bool clearOthers) {
  QTreeWidgetItem* visited = nullptr;
  QTreeWidgetItem* end = nullptr;  // the other end, once inside the range
  bool after = false;
  for (QTreeWidgetItem* item : VisibleItems()) {
    visited = item;
    if (!end && !after && (item == first || item == last)) {
      end = item == first ? last : first;
      SetItemState(item, kSelected, kSelected);
      // With first equal to last, the range closes on the item that opened it.
      if (item == end) end = nullptr, after = true;
      continue;
    }
    if (end) {
      SetItemState(item, kSelected, kSelected);
      if (item == end) end = nullptr, after = true;
      continue;
    }
    if (clearOthers) SetItemState(item, 0, kSelected);
  }
  return visited;
}

QTreeWidgetItem* CMultiTree::GetFirstSelectedItem() const {
  for (QTreeWidgetItem* item : VisibleItems())
    if (item->isSelected()) return item;
  return nullptr;
}

void CMultiTree::CollectSelection(std::vector<QTreeWidgetItem*>& list) const {
  list.clear();
  for (QTreeWidgetItem* item : VisibleItems())
    if (item->isSelected()) list.push_back(item);
}

bool CMultiTree::SelectCaretItem(QTreeWidgetItem* remembered) {
  if (remembered) return SetItemState(remembered, kFocused, kFocused);
  QTreeWidgetItem* caret = currentItem();
  if (!caret) return false;
  return SetItemState(caret, 0, kFocused);
}

void CMultiTree::SetItemFont(QTreeWidgetItem* item, const QFont& font) { item->setFont(0, font); }

void CMultiTree::SetItemColor(QTreeWidgetItem* item, const QColor& colour) { item->setForeground(0, colour); }

void CMultiTree::SetItemStrikeOut(QTreeWidgetItem* item, bool on) {
  // Starts from the tree's font and carries over just the bold setting, so a font given by
  // SetItemFont is replaced.
  QFont f = font();
  f.setBold(item->font(0).bold());
  f.setStrikeOut(on);
  item->setFont(0, f);
  item->setForeground(0, on ? QColor(192, 192, 192) : QColor(Qt::black));
}

void CMultiTree::ResetItemStyle(QTreeWidgetItem* item) {
  item->setFont(0, font());
  item->setForeground(0, QColor(Qt::black));
}

void CMultiTree::Collapsed(QTreeWidgetItem* item) {
  // The items hidden now give up their selection; a caret among them goes unless the branch
  // item itself is selected.
  bool caretHidden = false;
  std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* parent) {
    for (int i = 0; i < parent->childCount(); ++i) {
      QTreeWidgetItem* child = parent->child(i);
      if (child->isSelected()) SetItemState(child, 0, kSelected);
      if (child == currentItem()) caretHidden = true;
      walk(child);
    }
  };
  walk(item);
  if (caretHidden && !item->isSelected()) selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

}  // namespace ui
