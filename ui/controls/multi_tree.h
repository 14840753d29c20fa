#pragma once
// A tree in which several items are selected at once (Ctrl and Shift clicks and arrows, a
// rubber band from an empty place), whose items carry their own text colour and font. The caret
// (the current item) moves independently of the selection, and a collapsed branch gives up the
// selection of the items it hides.
#include <QTreeWidget>
#include <functional>
#include <vector>

namespace ui {

class CMultiTree : public QTreeWidget {
  Q_OBJECT
 public:
  // The state bits of SetItemState.
  enum State : unsigned { kFocused = 0x01, kSelected = 0x02, kBold = 0x10 };

  explicit CMultiTree(QWidget* parent = nullptr);

  // Off: a plain single-selection tree.
  void SetMultiSelect(bool on);
  bool MultiSelect() const { return multiSelect_; }
  // Asked before an item's selection changes (item, selecting); false vetoes the change.
  std::function<bool(QTreeWidgetItem*, bool)> selectionChanging;

  // Sets the bits of `mask` to those of `state`; false when a selection change is vetoed.
  // Moving the caret never deselects the item it leaves, nor selects the item it reaches
  // unless asked to.
  bool SetItemState(QTreeWidgetItem* item, unsigned state, unsigned mask);
  void ClearSelection();
  void ClearSelectionExcept(QTreeWidgetItem* keep);
  // Selects the visible items from `first` to `last` (either order); with `clearOthers` every
  // other visible item is deselected. The last item visited.
  QTreeWidgetItem* SelectRange(QTreeWidgetItem* first, QTreeWidgetItem* last, bool clearOthers);
  QTreeWidgetItem* GetFirstSelectedItem() const;
  // The visible selected items in display order.
  void CollectSelection(std::vector<QTreeWidgetItem*>& list) const;
  // Makes `remembered` the caret; without one the caret goes (its item stays selected). False
  // when there is neither.
  bool SelectCaretItem(QTreeWidgetItem* remembered);

  void SetItemFont(QTreeWidgetItem* item, const QFont& font);
  void SetItemColor(QTreeWidgetItem* item, const QColor& colour);
  // On: light grey, struck out; off: black, not struck out.
  void SetItemStrikeOut(QTreeWidgetItem* item, bool on);
  // The tree's font, not bold nor struck out, black.
  void ResetItemStyle(QTreeWidgetItem* item);

 private:
  std::vector<QTreeWidgetItem*> VisibleItems() const;
  void Collapsed(QTreeWidgetItem* item);
  bool multiSelect_ = true;
};

}  // namespace ui
