/*
 * Shows a table with hideable columns and edits single cells in a text field or check box laid
 * over them. Layout changes go to columns_ first and SyncHeader copies them to the Qt header; the
 * user's header drags come back through the section handlers, and syncing_ keeps the two
 * directions from feeding each other. An edit runs from EditCell through CommitEdit, where the
 * owner's callbacks convert and validate the value, to DestroyInPlaceEditor. inEndEdit_ is set
 * while an edit is being ended, so that a focus loss during that time starts no second commit.
 */
#include "ui/controls/list_ctrl.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace ui {

namespace {

// Paints each cell in the list's row colours.
class RowColorDelegate : public QStyledItemDelegate {
 public:
  explicit RowColorDelegate(CMListCtrl* list) : QStyledItemDelegate(list), list_(list) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    QColor text, back;
    const bool selected = opt.state & QStyle::State_Selected;
    if (list_->colors.CellColors(index.row(), selected, opt.palette.color(QPalette::Text),
                                 opt.palette.color(QPalette::Base), &text, &back)) {
      // Without this the style would paint its own selection highlight instead of the colours
      // chosen here.
      opt.state &= ~QStyle::State_Selected;
      opt.backgroundBrush = back;
      opt.palette.setColor(QPalette::Text, text);
    }
    const QWidget* w = opt.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
  }

 private:
  CMListCtrl* list_;
};

// Enter, Escape and Delete, and any key with Ctrl, belong to the editor, not to the dialog.
bool OwnsKey(const QKeyEvent* key) {
  const int k = key->key();
  return k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape || k == Qt::Key_Delete ||
         (key->modifiers() & Qt::ControlModifier);
}

}  // namespace

CMListCtrl::CMListCtrl(QWidget* parent) : QTableWidget(parent) {
  const QPalette pal = palette();
  colors.selectionTextColor = pal.color(QPalette::HighlightedText);
  colors.selectionBackColor = pal.color(QPalette::Highlight);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // EnsureColumnVisible and EnsureCellVisible treat scroll bar values as pixels, so both
  // directions need pixel scrolling.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setShowGrid(true);
  setWordWrap(false);
  verticalHeader()->hide();
  horizontalHeader()->setSectionsMovable(true);
  // The model allows visible columns of any width down to 0; a larger minimum would make the
  // header disagree with it.
  horizontalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  setItemDelegate(new RowColorDelegate(this));
  connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &CMListCtrl::OnSectionMoved);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, &CMListCtrl::OnSectionResized);
  // Scrolling would leave the editor over the wrong cell.
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { EndWithoutCommit(); });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { EndWithoutCommit(); });
}

CMListCtrl::~CMListCtrl() {
  // Deleting a focused editor can send a focus loss, which must not commit into a list being
  // destroyed. Deleting it here also happens while the members its handlers use still exist.
  inEndEdit_ = true;
  delete editor_.data();
}

int CMListCtrl::InsertColumn(int column, const QString& title, int width, Qt::Alignment align) {
  // The model clamps the index, so it goes first; alignments_ and the widget must then use the
  // returned index to stay parallel with it.
  column = columns_.InsertColumn(column, width);
  alignments_.insert(alignments_.begin() + column, align);
  // Header signals caused by the insertion must not be written back into the model, which already
  // has the new column.
  syncing_ = true;
  insertColumn(column);
  auto* head = new QTableWidgetItem(title);
  head->setTextAlignment(align | Qt::AlignVCenter);
  setHorizontalHeaderItem(column, head);
  syncing_ = false;
  SyncHeader();
  return column;
}

bool CMListCtrl::DeleteColumn(int column) {
  // The model rejects an invalid index, so nothing below runs and an open editor stays open.
  if (!columns_.DeleteColumn(column)) return false;
  EndWithoutCommit();
  alignments_.erase(alignments_.begin() + column);
  syncing_ = true;
  removeColumn(column);
  syncing_ = false;
  SyncHeader();
  return true;
}

bool CMListCtrl::SetColumnWidth(int column, int width) {
  if (!columns_.SetColumnWidth(column, width)) return false;
  SyncHeader();
  return true;
}

int CMListCtrl::ColumnWidth(int column) const {
  return columns_.Valid(column) ? columns_.Def(column).width : 0;
}

// Makes the header match the model. Positions are settled from left to right, so each section is
// fetched from the right of those already placed and does not disturb them. On return syncing_ is
// false, whatever it was before.
void CMListCtrl::SyncHeader() {
  syncing_ = true;
  QHeaderView* head = horizontalHeader();
  const std::vector<int>& order = columns_.Order();
  for (int pos = 0; pos < static_cast<int>(order.size()); ++pos) {
    const ListColumnDef& def = columns_.Def(order[pos]);
    head->moveSection(head->visualIndex(order[pos]), pos);
    head->setSectionHidden(order[pos], def.hidden);  // nor can the user widen it
    if (!def.hidden) head->resizeSection(order[pos], def.width);
  }
  syncing_ = false;
}

void CMListCtrl::OnSectionMoved(int logical, int, int newVisual) {
  if (syncing_) return;
  // Qt has already moved the section when this runs. The model takes the corrected position, and
  // SyncHeader then puts the section there if the user dropped it elsewhere.
  columns_.MoveColumn(logical, columns_.DragTarget(logical, newVisual));
  SyncHeader();
}

void CMListCtrl::OnSectionResized(int logical, int, int newSize) {
  if (syncing_ || !columns_.Valid(logical)) return;
  if (columns_.Def(logical).hidden) {  // a hidden column cannot be widened
    SyncHeader();
    return;
  }
  // The editor's rectangle was computed when it opened and would no longer match the cell.
  EndWithoutCommit();
  columns_.SetColumnWidth(logical, newSize);
}

void CMListCtrl::ApplyColumnStates() {
  EndWithoutCommit();
  columns_.ApplyColumnStates();
  SyncHeader();
}

void CMListCtrl::ShowColumn(int column, bool show) {
  EndWithoutCommit();
  if (columns_.ShowColumn(column, show)) SyncHeader();
}

void CMListCtrl::FitColumnToClient(int column) {
  // A hidden column has no width to fit. For the others, the width recorded by ApplyColumnStates
  // is the lower limit.
  if (!columns_.Valid(column) || columns_.Def(column).hidden) return;
  StretchColumn(column, columns_.Def(column).minWidth);
}

void CMListCtrl::StretchColumn(int column, int minimum) {
  if (!columns_.Valid(column)) return;
  SetColumnWidth(column, columns_.StretchedWidth(column, viewport()->width(), minimum));
}

void CMListCtrl::GetColumnPositions(std::vector<int>& positions) const {
  positions.assign(columns_.Count(), -1);
  // Indexed by column, not by position: display order {2,0,1} gives {1,2,0}.
  for (int c = 0; c < columns_.Count(); ++c) positions[c] = columns_.Position(c);
}

bool CMListCtrl::EnsureColumnVisible(int column) {
  const int scroll = columns_.ScrollToShow(column, horizontalScrollBar()->value(), viewport()->width());
  if (scroll < 0) return false;
  horizontalScrollBar()->setValue(scroll);
  return true;
}

// Scrolls by the smallest amount that shows the row: in a viewport 300 high, a row from 290 to 310
// moves the bar by 10. Any actual scrolling closes an open editor through the scroll bar
// connections.
bool CMListCtrl::EnsureCellVisible(int row, int column) {
  if (row < 0 || row >= rowCount()) return false;
  QScrollBar* bar = verticalScrollBar();
  const int top = rowViewportPosition(row);
  const int bottom = top + rowHeight(row);
  if (top < 0) bar->setValue(bar->value() + top);
  else if (bottom > viewport()->height()) bar->setValue(bar->value() + bottom - viewport()->height());
  return EnsureColumnVisible(column);
}

QRect CMListCtrl::GetCellRect(int row, int column) const {
  if (row < 0 || row >= rowCount() || !columns_.Valid(column)) return {};
  return visualRect(model()->index(row, column));
}

int CMListCtrl::InsertRow(int row, const QStringList& texts) {
  row = std::clamp(row, 0, rowCount());
  insertRow(row);
  // Every cell gets an item, empty if texts is too short, because SetCellText silently ignores
  // cells without one.
  for (int c = 0; c < columnCount(); ++c) {
    auto* item = new QTableWidgetItem(c < texts.size() ? texts[c] : QString());
    item->setTextAlignment(alignments_[c] | Qt::AlignVCenter);
    setItem(row, c, item);
  }
  return row;
}

QString CMListCtrl::CellText(int row, int column) const {
  const QTableWidgetItem* it = item(row, column);
  return it ? it->text() : QString();
}

void CMListCtrl::SetCellText(int row, int column, const QString& text) {
  if (QTableWidgetItem* it = item(row, column)) it->setText(text);
}

// Collects all matching rows and applies them in one step, replacing the old selection; if none
// match, the selection is cleared. The last match becomes the current row and is scrolled into
// view, with NoUpdate so that this does not alter the selection.
int CMListCtrl::SelectMatching(const std::function<bool(int)>& wanted) {
  int count = 0, last = -1;
  QItemSelection selection;
  for (int r = 0; r < rowCount(); ++r)
    if (wanted(r)) {
      selection.select(model()->index(r, 0), model()->index(r, std::max(0, columnCount() - 1)));
      ++count;
      last = r;
    }
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  if (last >= 0) {
    selectionModel()->setCurrentIndex(model()->index(last, 0), QItemSelectionModel::NoUpdate);
    scrollTo(model()->index(last, 0));
  }
  return count;
}

int CMListCtrl::SelectRows(const std::vector<int>* rows) {
  // No rows given means no change, whereas a list of rows that do not exist clears the selection.
  // A row listed twice counts once.
  if (!rows || rows->empty()) return 0;
  return SelectMatching([rows](int r) { return std::find(rows->begin(), rows->end(), r) != rows->end(); });
}

int CMListCtrl::SelectRow(int row) {
  const std::vector<int> one{row};
  return SelectRows(&one);
}

void CMListCtrl::SetSelectedRow(int row) {
  EndWithoutCommit();
  SelectRow(row);
}

int CMListCtrl::SelectItems_ByTexts(const QStringList* texts) {
  // Texts are compared with the whole content of column 1, so the table needs at least two
  // columns.
  if (!texts || columnCount() < 2) return 0;
  return SelectMatching([&](int r) { return texts->contains(CellText(r, 1), Qt::CaseSensitive); });
}

int CMListCtrl::SelectItem_ByText(const QString& text) {
  EndWithoutCommit();
  const QStringList one{text};
  return SelectItems_ByTexts(&one);
}

bool CMListCtrl::SelectFirstItem() {
  EndWithoutCommit();
  if (rowCount() == 0) return false;
  // Adds the first row to the selection; rows already selected stay selected.
  selectionModel()->select(model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
  return IsRowSelected(0);
}

bool CMListCtrl::HasSelection() const { return selectionModel()->hasSelection(); }

bool CMListCtrl::IsRowSelected(int row) const {
  return row >= 0 && row < rowCount() && selectionModel()->isRowSelected(row, QModelIndex());
}

bool CMListCtrl::GetEditCell(int* row, int* column) const {
  *row = editor_ ? editRow_ : -1;
  *column = editor_ ? editColumn_ : -1;
  return editor_;
}

void CMListCtrl::EndWithoutCommit() {
  if (!editor_) return;
  // Saved and restored rather than simply cleared, because this can run inside a commit that has
  // the flag set, for instance when an owner callback changes a column.
  const bool was = inEndEdit_;
  inEndEdit_ = true;
  DestroyInPlaceEditor();
  inEndEdit_ = was;
}

void CMListCtrl::DestroyInPlaceEditor() {
  QWidget* w = editor_.data();
  // Cleared before the widget is hidden: hiding can cause a focus loss, and EndEdit then finds no
  // editor and returns.
  editor_ = nullptr;
  editRow_ = editColumn_ = -1;
  if (!w) return;
  w->hide();
  w->deleteLater();  // it may be the sender of the key that ends the edit
}

// Opens the editor over a cell, closing any earlier one without saving. It does nothing if the
// cell is missing, hidden or under 5 pixels wide, if its column has no editable state, or if the
// owner has not set both conversions and a control id.
void CMListCtrl::EditCell(int row, int column) {
  EndWithoutCommit();
  if (row < 0 || row >= rowCount() || !columns_.Valid(column) || columns_.Def(column).width < 5 ||
      columns_.Def(column).hidden)
    return;
  const ListColumnState* state = columns_.FindColumnState(column);
  if (!state || !state->editable || !valueToText || !textToValue || editorControlId == 0) return;
  // Both calls can scroll, and scrolling closes an editor and moves the cell. They must therefore
  // come before the rectangle is taken and the editor created.
  if (!EnsureCellVisible(row, column) || SelectRow(row) == 0) return;
  ListEditNotify begin{this, row, column, false, nullptr};
  // The owner disables the editor by returning 1 with the flag set; it is still shown, but greyed
  // out.
  const bool enabled = !(beginEditMessage && beginEditMessage(&begin) == 1 && begin.flag);
  QRect rect = GetCellRect(row, column).adjusted(0, -2, 0, 1);
  rect.setRight(std::min(rect.right(), viewport()->rect().right()));
  const QString text = CellText(row, column);
  QWidget* w = nullptr;
  if (state->kind == kListEditCheck) {
    ListValue v = false;
    textToValue(this, row, column, text, &v);
    // If the conversion leaves something other than a bool in v, the box starts unchecked.
    // ResetEditorValue depends on the type being right.
    initialValue_ = std::holds_alternative<bool>(v) ? v : ListValue(false);
    w = new CMListCtrlInPlaceCheckBox(this);
  } else if (state->kind == kListEditText || state->kind == kListEditInt || state->kind == kListEditReal) {
    // Numbers are edited as the text shown in the cell and converted only on commit.
    initialValue_ = text;
    w = new CMListCtrlInPlaceTextEdit(this, alignments_[column]);
  } else {
    return;
  }
  w->setObjectName(QStringLiteral("listEditor%1").arg(editorControlId));
  w->setFont(font());
  w->setGeometry(rect);
  // The editor and its cell must be recorded before ResetEditorValue, which works on editor_.
  editor_ = w;
  editRow_ = row;
  editColumn_ = column;
  ResetEditorValue();
  w->show();
  w->setEnabled(enabled);
  w->setFocus();
}

// Used both to fill a new editor and to undo a rejected entry. initialValue_ must hold a QString
// for a text field and a bool for a check box, as std::get throws on the wrong type.
void CMListCtrl::ResetEditorValue() {
  if (auto* edit = qobject_cast<QLineEdit*>(editor_.data())) {
    edit->setText(std::get<QString>(initialValue_));
    edit->selectAll();
  } else if (auto* box = qobject_cast<QCheckBox*>(editor_.data())) {
    box->setChecked(std::get<bool>(initialValue_));
  }
}

// Reads the editor, validates the value and writes it to the cell, but leaves the editor open for
// the caller to close. False means that nothing was written.
bool CMListCtrl::CommitEdit(bool* changed) {
  *changed = false;
  if (!editor_ || editRow_ < 0 || editColumn_ < 0 || !valueToText || !textToValue) return false;
  const ListColumnState* state = columns_.FindColumnState(editColumn_);
  if (!state || state->kind < kListEditText || state->kind > kListEditReal) return false;
  const QString old = CellText(editRow_, editColumn_);
  ListValue value;
  if (state->kind == kListEditCheck) {
    value = qobject_cast<QCheckBox*>(editor_.data())->isChecked();
  } else {
    const QString text = qobject_cast<QLineEdit*>(editor_.data())->text();
    if (state->kind == kListEditText) value = text;
    else {
      // Starts from an integer or real zero according to the column's kind, before textToValue
      // receives it.
      value = state->kind == kListEditInt ? ListValue(0) : ListValue(0.0);
      textToValue(this, editRow_, editColumn_, text, &value);
    }
  }
  ListEditNotify validate{this, editRow_, editColumn_, false, &value};
  // A value is accepted only if the owner has set a validator, it returns 1 and it leaves the flag
  // false.
  if (!validateMessage || validateMessage(&validate) != 1 || validate.flag) return false;
  // The cell receives the owner's formatting, not the raw entry. If the old text is 5.0 and an
  // entry of 5 is formatted as 5.0 again, changed stays false.
  const QString now = valueToText(this, editRow_, editColumn_, value);
  SetCellText(editRow_, editColumn_, now);
  *changed = now != old;
  return true;
}

void CMListCtrl::OnEditorCommit() {
  const bool was = inEndEdit_;
  // Owner callbacks may open a message box that takes the focus; the flag keeps OnEditorKillFocus
  // from ending the edit in the middle of this one.
  inEndEdit_ = true;
  bool changed = false;
  if (CommitEdit(&changed)) {
    // Built before the editor is destroyed, since that resets the row and column to -1.
    ListEditNotify done{this, editRow_, editColumn_, false, nullptr};
    if (changed && changedMessage) changedMessage(&done);
    DestroyInPlaceEditor();
  } else {
    // A rejected entry keeps the editor open with the value it started from.
    ResetEditorValue();
  }
  inEndEdit_ = was;
}

void CMListCtrl::OnEditorCancel() { EndWithoutCommit(); }

void CMListCtrl::OnEditorKillFocus() {
  if (!inEndEdit_) EndEdit(commitOnFocusLoss);
}

// Unlike OnEditorCommit, this closes the editor even when the value is rejected; the cell then
// keeps its old text.
void CMListCtrl::EndEdit(bool commit) {
  if (!editor_) return;
  const bool was = inEndEdit_;
  inEndEdit_ = true;
  bool changed = false;
  if (commit && CommitEdit(&changed) && changed && changedMessage) {
    ListEditNotify done{this, editRow_, editColumn_, false, nullptr};
    changedMessage(&done);
  }
  DestroyInPlaceEditor();
  inEndEdit_ = was;
}

void CMListCtrl::EditAdjacentCell(int row, int column, bool backwards) {
  EndWithoutCommit();
  int r = -1, c = -1;
  // When there is no further editable cell, the old editor is closed and none opens.
  if (columns_.AdjacentCell(row, column, backwards, rowCount(), &r, &c)) EditCell(r, c);
}

CMListCtrlInPlaceTextEdit::CMListCtrlInPlaceTextEdit(CMListCtrl* list, Qt::Alignment align)
    : QLineEdit(list->viewport()), list_(list) {
  setAlignment((align & (Qt::AlignRight | Qt::AlignHCenter)) ? (align & Qt::AlignHorizontal_Mask) : Qt::AlignLeft);
  setFrame(true);
}

void CMListCtrlInPlaceTextEdit::keyPressEvent(QKeyEvent* event) {
  const int k = event->key();
  // Returning at once is fine although the edit has ended, because the widget is removed with
  // deleteLater and still exists here.
  if (k == Qt::Key_Escape) return list_->OnEditorCancel();
  if (k == Qt::Key_Return || k == Qt::Key_Enter) return list_->OnEditorCommit();
  QLineEdit::keyPressEvent(event);
  // Runs after QLineEdit has handled the key, so that text() already includes the new character.
  if (!event->text().isEmpty()) Widen();
}

bool CMListCtrlInPlaceTextEdit::event(QEvent* event) {
  // Accepting the override makes Qt deliver these keys to the field as ordinary key presses
  // instead of triggering a shortcut.
  if (event->type() == QEvent::ShortcutOverride && OwnsKey(static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  return QLineEdit::event(event);
}

// Grows the field with its text up to the viewport's right edge and never shrinks it. At x 100 and
// width 60, a wanted width of 95 in a viewport of 180 gives 80.
void CMListCtrlInPlaceTextEdit::Widen() {
  const int wanted = QFontMetrics(list_->font()).horizontalAdvance(text()) + 5;
  if (wanted <= width()) return;
  const int right = std::min(x() + wanted, list_->viewport()->width());
  if (right - x() > width()) resize(right - x(), height());
}

void CMListCtrlInPlaceTextEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A closed editor may lose the focus after the next one opened.
  if (event->reason() != Qt::PopupFocusReason && list_->Editor() == this) list_->OnEditorKillFocus();
}

CMListCtrlInPlaceCheckBox::CMListCtrlInPlaceCheckBox(CMListCtrl* list) : QCheckBox(list->viewport()), list_(list) {}

void CMListCtrlInPlaceCheckBox::keyPressEvent(QKeyEvent* event) {
  const int k = event->key();
  if (k == Qt::Key_Escape) return list_->OnEditorCancel();
  // Accepted without effect, so the arrows neither reach QCheckBox nor travel on to the parent.
  if (k == Qt::Key_Left || k == Qt::Key_Right) return event->accept();
  QCheckBox::keyPressEvent(event);
}

void CMListCtrlInPlaceCheckBox::focusOutEvent(QFocusEvent* event) {
  QCheckBox::focusOutEvent(event);
  // A closed editor may lose the focus after the next one opened.
  if (event->reason() != Qt::PopupFocusReason && list_->Editor() == this) list_->OnEditorKillFocus();
}

}  // namespace ui
