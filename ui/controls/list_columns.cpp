/*
 * Keeps column definitions by column index in defs_ and the order on screen in order_, a
 * permutation of those indexes. Inserting, deleting, moving, showing and hiding columns must keep
 * the two in step, with hidden columns at the left. MoveColumn does not enforce that block itself,
 * so a drag has to pass through DragTarget first. The owner's wishes in states_ take effect on the
 * layout when ApplyColumnStates runs, while editability is read from them directly.
 */
#include "ui/controls/list_columns.h"

#include <algorithm>

namespace ui {

int ListColumnModel::InsertColumn(int index, int width) {
  index = std::clamp(index, 0, Count());
  // Existing columns from index on move up by one before the new one enters: order {2,0,1} with an
  // insert at 1 becomes {3,0,2}, then {3,1,0,2}.
  for (int& c : order_)
    if (c >= index) ++c;
  ListColumnDef def;
  def.insertIndex = index;
  def.width = std::max(0, width);
  defs_.insert(defs_.begin() + index, def);
  order_.insert(order_.begin() + std::min(index, static_cast<int>(order_.size())), index);
  return index;
}

bool ListColumnModel::DeleteColumn(int column) {
  if (!Valid(column)) return false;
  defs_.erase(defs_.begin() + column);
  order_.erase(std::find(order_.begin(), order_.end(), column));
  // Closes the gap in the numbering: deleting column 0 from {2,0,1} leaves {2,1}, which becomes
  // {1,0}.
  for (int& c : order_)
    if (c > column) --c;
  return true;
}

bool ListColumnModel::SetColumnWidth(int column, int width) {
  if (!Valid(column) || defs_[column].hidden) return false;
  defs_[column].width = std::max(0, width);
  return true;
}

// Moves nothing itself. With two of five columns hidden, a visible one dragged to 0 ends at 2 and
// a hidden one dragged to 4 ends at 1.
int ListColumnModel::DragTarget(int column, int position) const {
  if (!Valid(column)) return -1;
  position = std::clamp(position, 0, Count() - 1);
  int hiddenCount = 0;
  for (const ListColumnDef& d : defs_) hiddenCount += d.hidden ? 1 : 0;
  // Hidden columns stay in the left block, visible ones right of it.
  if (defs_[column].hidden) return std::min(position, hiddenCount - 1);
  return std::max(position, hiddenCount);
}

void ListColumnModel::MoveColumn(int column, int position) {
  const int from = Position(column);
  if (from < 0) return;
  position = std::clamp(position, 0, Count() - 1);
  // The position counts in the order after removal: moving column 0 of {0,1,2,3} to 2 gives
  // {1,2,0,3}.
  order_.erase(order_.begin() + from);
  order_.insert(order_.begin() + position, column);
}

bool ListColumnModel::ShowColumn(int column, bool show) {
  if (!Valid(column) || defs_[column].hidden == !show) return false;
  int pos = Position(column);
  const int n = Count();
  if (show) {
    // The column passes hidden ones and those inserted at a smaller index. With 1 and 3 hidden in
    // {1,3,0,2} and insert indexes equal to the column numbers, showing 1 gives {3,1,0,2}, then
    // {3,0,1,2}.
    for (int i = pos + 1; i < n; ++i) {
      const ListColumnDef& other = defs_[order_[i]];
      if (other.hidden || other.insertIndex < defs_[column].insertIndex) {
        std::swap(order_[pos], order_[i]);
        pos = i;
      }
    }
    defs_[column].hidden = false;
    defs_[column].width = defs_[column].savedWidth & 0xFFFF;
  } else {
    // Swapping with each visible column on the left puts it at the end of the hidden block and
    // keeps the order of the visible ones.
    for (int i = pos - 1; i >= 0; --i) {
      if (!defs_[order_[i]].hidden) {
        std::swap(order_[pos], order_[i]);
        pos = i;
      }
    }
    // The width must be saved before it is zeroed; ShowColumn reads it back later.
    defs_[column].savedWidth = defs_[column].width;
    defs_[column].width = 0;
    defs_[column].hidden = true;
  }
  return true;
}

int ListColumnModel::Position(int column) const {
  auto it = std::find(order_.begin(), order_.end(), column);
  return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

int ListColumnModel::FirstVisible() const {
  for (int c : order_)
    if (!defs_[c].hidden) return c;
  return -1;
}

int ListColumnModel::LastVisible() const {
  for (auto it = order_.rbegin(); it != order_.rend(); ++it)
    if (!defs_[*it].hidden) return *it;
  return -1;
}

int ListColumnModel::TotalWidth() const {
  int total = 0;
  for (const ListColumnDef& d : defs_) total += d.width;
  return total;
}

int ListColumnModel::Left(int column) const {
  int left = 0;
  for (int c : order_) {
    if (c == column) return left;
    left += defs_[c].width;
  }
  return -1;
}

// The column takes all the spare room: widths 50, 80 and 70 in a client width of 300 let the
// second grow to 180. In a client width of 100 it would be -20, so the minimum applies.
int ListColumnModel::StretchedWidth(int column, int clientWidth, int minimum) const {
  if (!Valid(column)) return 0;
  int width = defs_[column].width + clientWidth - TotalWidth();
  if (minimum > 0) width = std::max(width, minimum);
  return std::max(width, 0);
}

int ListColumnModel::ScrollToShow(int column, int scroll, int clientWidth) const {
  if (!Valid(column)) return -1;
  const int left = Left(column) - scroll;
  const int right = left + defs_[column].width;
  // A column that fits but sticks out on the right is scrolled just far enough: left edge 250,
  // width 80, scroll 100 and client width 200 give 130. Otherwise its left edge goes to the left
  // border.
  if (defs_[column].width <= clientWidth && left >= 0) {
    if (right <= clientWidth) return scroll;
    return scroll + right - clientWidth;
  }
  return scroll + left;
}

// Holds one state per column, the latest replacing the earlier. The index is not checked here;
// ShowColumn ignores invalid ones.
void ListColumnModel::SetColumnState(const ListColumnState* state) {
  if (!state) return;
  for (ListColumnState& s : states_)
    if (s.column == state->column) {
      s = *state;
      return;
    }
  states_.push_back(*state);
}

// The pointer goes into states_, so adding another state can invalidate it.
const ListColumnState* ListColumnModel::FindColumnState(int column) const {
  for (const ListColumnState& s : states_)
    if (s.column == column) return &s;
  return nullptr;
}

void ListColumnModel::ApplyColumnStates() {
  // Must come before the loop below, since hiding sets the width to 0.
  for (ListColumnDef& d : defs_) d.minWidth = d.width;
  for (const ListColumnState& s : states_) ShowColumn(s.column, !s.hidden);
}

bool ListColumnModel::Editable(int column) const {
  const ListColumnState* s = FindColumnState(column);
  return s && !s->hidden && s->editable;
}

// Editability belongs to the column, so looking one row further is enough. If only column 1 is
// editable, going forward from row 3 gives row 4, or false when there are 4 rows; the outputs are
// then left alone.
bool ListColumnModel::AdjacentCell(int row, int column, bool backwards, int rowCount, int* outRow,
                                   int* outColumn) const {
  if (row < 0 || row >= rowCount || !Valid(column)) return false;
  const int n = Count();
  const int pos = Position(column);
  auto found = [&](int r, int p) {
    *outRow = r;
    *outColumn = order_[p];
    return true;
  };
  if (!backwards) {
    for (int p = pos + 1; p < n; ++p)
      if (Editable(order_[p])) return found(row, p);
    if (row + 1 < rowCount)
      for (int p = 0; p < n; ++p)
        if (Editable(order_[p])) return found(row + 1, p);
  } else {
    for (int p = pos - 1; p >= 0; --p)
      if (Editable(order_[p])) return found(row, p);
    if (row > 0)
      for (int p = n - 1; p >= 0; --p)
        if (Editable(order_[p])) return found(row - 1, p);
  }
  return false;
}

bool ListRowColors::CellColors(int row, bool selected, const QColor& windowText, const QColor& window,
                               QColor* text, QColor* back) const {
  *text = windowText;
  *back = window;
  // Selection colours take precedence over alternating rows. Both outputs hold the window colours
  // even when the result is false.
  if (!showSelectionAlways && selectionColors && selected) {
    *text = selectionTextColor;
    *back = selectionBackColor;
    return true;
  }
  if (alternateRowColors) {
    *back = row % 2 == 0 ? evenRowColor : oddRowColor;
    return true;
  }
  return false;
}

}  // namespace ui
