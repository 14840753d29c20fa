#pragma once
// The bookkeeping of a report list with hideable columns, free of widgets: column definitions
// and display order, the owner's column states, the row colours and the choice of the next
// editable cell. Hidden columns keep width 0 and form a block at the left end of the display
// order; visible columns follow.
#include <QColor>
#include <vector>

namespace ui {

struct ListColumnDef {
  bool hidden = false;
  int savedWidth = 0;   // width when it was hidden, given back when shown
  int insertIndex = 0;  // index at insertion: decides where a shown column returns
  int minWidth = 0;     // width recorded by ApplyColumnStates; floor of FitColumnToClient
  int width = 0;
};

// Editor kinds of a column.
enum ListEditKind { kListEditText = 0, kListEditCheck = 1, kListEditInt = 2, kListEditReal = 3 };

struct ListColumnState {
  int column = 0;
  int kind = kListEditText;
  bool hidden = false;
  bool editable = false;
};

class ListColumnModel {
 public:
  int Count() const { return static_cast<int>(defs_.size()); }
  bool Valid(int column) const { return column >= 0 && column < Count(); }
  const ListColumnDef& Def(int column) const { return defs_[column]; }

  // A new column at `index` (clamped to the end), placed at that display position.
  int InsertColumn(int index, int width);
  // Column states keep their indexes.
  bool DeleteColumn(int column);
  // False (nothing changed) for a hidden column, which keeps width 0.
  bool SetColumnWidth(int column, int width);
  // The display position a drag of `column` to `position` really ends at.
  int DragTarget(int column, int position) const;
  void MoveColumn(int column, int position);
  // False when the column already is in the wanted state.
  bool ShowColumn(int column, bool show);

  const std::vector<int>& Order() const { return order_; }  // column at each display position
  int Position(int column) const;
  int FirstVisible() const;
  int LastVisible() const;
  int TotalWidth() const;
  // Left edge of a column from the left of the first display position.
  int Left(int column) const;
  // Width that makes the columns fill `clientWidth`, at least `minimum`, never negative.
  int StretchedWidth(int column, int clientWidth, int minimum) const;
  // The horizontal scroll position that brings `column` into view; -1 for an invalid column.
  int ScrollToShow(int column, int scroll, int clientWidth) const;

  void SetColumnState(const ListColumnState* state);
  const ListColumnState* FindColumnState(int column) const;
  // Records every width as the minimum, then shows or hides every state's column in order.
  void ApplyColumnStates();

  // The next (or previous) editable cell in display order, moving to the next (previous) row
  // at the end; false when there is none.
  bool AdjacentCell(int row, int column, bool backwards, int rowCount, int* outRow, int* outColumn) const;

 private:
  bool Editable(int column) const;
  std::vector<ListColumnDef> defs_;
  std::vector<int> order_;
  std::vector<ListColumnState> states_;
};

// The row colour settings and the colours of a cell.
struct ListRowColors {
  bool alternateRowColors = false;
  QColor evenRowColor = QColor(180, 210, 220);
  QColor oddRowColor = QColor(230, 240, 240);
  bool selectionColors = false;
  QColor selectionTextColor;
  QColor selectionBackColor;
  bool showSelectionAlways = false;

  // Text and background of a cell; false when the platform's own drawing stays.
  bool CellColors(int row, bool selected, const QColor& windowText, const QColor& window, QColor* text,
                  QColor* back) const;
};

}  // namespace ui
