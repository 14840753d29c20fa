/*
 * Implements a table view whose model holds its cells as text, a combo box that keeps typed values
 * beside its items, and loaders that fill data tables for such boxes. Column definitions come in
 * through SetColumns, which calls InitDataCols to build the model's columns; LoadFromDataTable
 * then matches them by name to a table's columns, so the definitions must be set first. The grid
 * counts its rows with the fixed rows in front, the model without them, and the grid's methods
 * convert between the two. By default the loaders name their columns ItemValue and ItemDesc.
 */
#include "ui/rules_controls.h"

// Before Open CASCADE's headers (through the platform and core), whose macro Handle would rewrite
// the ODBC layer's member of that name.
#include "rules/db/gateway.h"
#include "rules/rule_exec_log.h"

#include <QHeaderView>
#include <QItemSelection>
#include <QScrollBar>
#include <algorithm>
#include <set>
#include <stdexcept>

#include "platform/text.h"
#include "ui/qt_ui_service.h"

namespace BVT_Lib_Controls {

using BVT_Lib::CMDataTable;
using BVT_Lib::DbValue;

namespace {

[[noreturn]] void Invalid(const char* label, const std::string& message) {
  throw std::invalid_argument(std::string(label) + ": " + message);
}

// The control's alignment codes: 0-8 left/centre/right by top/centre/bottom, 9 general (numbers
// right, texts left).
Qt::Alignment AlignmentOf(int code, const std::string& text) {
  static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  // The code is 3 * horizontal + vertical: 5 splits into 1 and 2, centred and at the bottom; 7
  // into 2 and 1, right and in the middle.
  if (code >= 0 && code <= 8) return horizontal[code / 3] | vertical[code % 3];
  double d = 0;
  return (BVT_Lib::TryParseDouble(text, d) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

int AlignmentCode(int code) { return code >= 0 && code <= 8 ? code : 9; }

// Restores a flag and the grid's drawing when a build step ends, also by an error.
class LoadScope {
 public:
  LoadScope(QWidget* grid, bool& flag) : grid_(grid), flag_(flag), flagWas_(flag), drawWas_(grid->updatesEnabled()) {
    flag_ = true;
    grid_->setUpdatesEnabled(false);
  }
  ~LoadScope() {
    flag_ = flagWas_;
    grid_->setUpdatesEnabled(drawWas_);
  }

 private:
  QWidget* grid_;
  bool& flag_;
  bool flagWas_, drawWas_;
};

}  // namespace

int CMGridColumnList::FindIndex_ByName(std::string_view name, bool ignoreCase) const {
  for (size_t i = 0; i < size(); ++i)
    if (ignoreCase ? platform::EqualsNoCase((*this)[i].name, name) : (*this)[i].name == name) return static_cast<int>(i);
  return -1;
}

const CMGridColumn* CMGridColumnList::Find_ByName(std::string_view name, bool ignoreCase) const {
  const int i = FindIndex_ByName(name, ignoreCase);
  return i < 0 ? nullptr : &(*this)[static_cast<size_t>(i)];
}

// ---- model

int CMGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(cells_.size()); }
int CMGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant CMGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Column& c = columns_[static_cast<size_t>(index.column())];
  const std::string& text = cells_[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())];
  // An image column shows no text; its cell text is read as the index of an icon. "1" gives the
  // second icon, while a text that is no number or an index past the list gives none. The raw text
  // stays available under UserRole.
  if (c.image) {
    if (role != Qt::DecorationRole) return role == Qt::UserRole ? QVariant(ui::ToQt(text)) : QVariant();
    double d = -1;
    const int i = BVT_Lib::TryParseDouble(text, d) ? static_cast<int>(d) : -1;
    return i >= 0 && i < c.images.size() ? QVariant(c.images[i]) : QVariant();
  }
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::UserRole) return ui::ToQt(text);
  if (role == Qt::TextAlignmentRole) return int(AlignmentOf(c.cellAlignment, text));
  return {};
}

QVariant CMGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && section >= 0 && section < columnCount()) {
    const Column& c = columns_[static_cast<size_t>(section)];
    if (role == Qt::DisplayRole) return ui::ToQt(c.caption);
    if (role == Qt::TextAlignmentRole) return int(AlignmentOf(c.headerAlignment, {}));
  }
  return QAbstractTableModel::headerData(section, orientation, role);
}

// Keeps the table rectangular: new rows get one empty text per column, which lets data() index
// without checking. The begin and end calls must enclose the resize, as the view updates its own
// state by them. Going from 5 rows to 3 removes rows 3 to 4; an equal count signals nothing.
void CMGridModel::SetRows(int n) {
  n = std::max(n, 0);
  const int now = rowCount();
  if (n < now) {
    beginRemoveRows({}, n, now - 1);
    cells_.resize(static_cast<size_t>(n));
    endRemoveRows();
  } else if (n > now) {
    beginInsertRows({}, now, n - 1);
    cells_.resize(static_cast<size_t>(n), std::vector<std::string>(columns_.size()));
    endInsertRows();
  }
}

// Each row is resized along with the column list, inside the same begin and end pair, so that
// cells_ and columns_ agree again before the view is told.
void CMGridModel::SetColumns(int n) {
  n = std::max(n, 0);
  const int now = columnCount();
  if (n < now) {
    beginRemoveColumns({}, n, now - 1);
    columns_.resize(static_cast<size_t>(n));
    for (auto& row : cells_) row.resize(static_cast<size_t>(n));
    endRemoveColumns();
  } else if (n > now) {
    beginInsertColumns({}, now, n - 1);
    columns_.resize(static_cast<size_t>(n));
    for (auto& row : cells_) row.resize(static_cast<size_t>(n));
    endInsertColumns();
  }
}

// ---- grid

CMGrid::CMGrid(QWidget* parent) : QTableView(parent), model_(new CMGridModel(this)) {
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->setVisible(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

// Fixed rows exist only in the row numbering and as the horizontal header; the model has none.
// With one fixed row, grid row 1 is model row 0.
void CMGrid::SetFixedRowCount(int n) {
  fixedRows_ = std::max(n, 0);
  horizontalHeader()->setVisible(fixedRows_ > 0 && !noHeader);
}

// The selection goes first, current cell included, so that Qt does not move it on to other rows
// while they are removed.
void CMGrid::ClearDataRows() {
  selectionModel()->clear();
  model_->SetRows(0);
}

void CMGrid::ClearDataCols() {
  selectionModel()->clear();
  model_->SetColumns(0);
}

void CMGrid::ClearAll() {
  selectionModel()->clear();
  ClearDataRows();
  ClearDataCols();
}

// Rebuilds the model's columns from the definitions and drops all rows. The model is emptied first
// so that each key starts empty, since the duplicate test compares with the keys set so far.
void CMGrid::InitDataCols() {
  LoadScope scope(this, loading_);
  ClearAll();
  if (!noHeader && fixedRows_ < 1) SetFixedRowCount(1);
  model_->SetColumns(static_cast<int>(columns_.size()));
  for (size_t i = 0; i < columns_.size(); ++i) {
    const CMGridColumn& d = columns_[i];
    // Columns not reached yet have an empty key, so besides a repeated name an empty one is
    // refused as well. The comparison respects case, so "Id" and "ID" may stand side by side.
    if (ColIndex(d.name) >= 0) Invalid("CMGrid::InitDataCols", "Column name already exists: " + d.name);
    const int c = static_cast<int>(i);
    CMGridModel::Column& col = model_->columns_[i];
    col.key = d.name;
    if (!noHeader && fixedRows_ > 0) col.caption = d.caption.empty() ? d.name : d.caption;
    setColumnHidden(c, d.hidden);
    if (d.width > 0) setColumnWidth(c, d.width);
    col.cellAlignment = AlignmentCode(d.cellAlignment);
    col.headerAlignment = AlignmentCode(d.headerAlignment);
    col.image = d.kind == kGridImage;
    col.images = col.image ? d.images : QList<QIcon>();
    emit model_->headerDataChanged(Qt::Horizontal, c, c);
  }
}

// Replaces the rows by those of the table. Grid columns are matched to table columns by dataMember
// without regard to case; one without a match keeps empty cells, and when none matches no rows are
// made. The column definitions stay as they are.
void CMGrid::LoadFromDataTable(const CMDataTable& table) {
  {
    LoadScope scope(this, loading_);
    ClearDataRows();
    if (table.RowCount() == 0 || table.ColumnCount() == 0) return;
    std::vector<std::pair<const CMGridColumn*, int>> mapped;
    for (const CMGridColumn& d : columns_) {
      const int t = table.Columns().FindIndex_ByName(d.dataMember, true);
      if (t >= 0) mapped.emplace_back(&d, t);
    }
    if (!mapped.empty()) {
      model_->SetRows(table.RowCount());
      for (int r = 0; r < table.RowCount(); ++r)
        for (const auto& [d, t] : mapped) {
          const std::string text = d->FormatValue(table.GetValue(t, r));
          const int c = ColIndex(d->name);
          if (c < 0)
            Invalid("CMGrid::LoadFromDataTable",
                    "Grid columns and column definition misaligned: column not found in grid: " + d->dataMember);
          model_->cells_[static_cast<size_t>(r)][static_cast<size_t>(c)] = text;
        }
      // One signal for the whole block stands in for one per cell, as the cells were written
      // directly into the model.
      emit model_->dataChanged(model_->index(0, 0), model_->index(model_->rowCount() - 1, model_->columnCount() - 1));
    }
  }
  // Done outside the scope, when loading_ and the drawing have their earlier values again. An
  // empty table has returned before this and stays without a selection.
  SelectRow(GetFirstDataRow());
}

// Gives the column what the other visible ones leave of the viewport. With 1000 pixels and columns
// of 200, 200 and 250, the last gets 1000 + 250 - 650 = 600; at 500 pixels it would get 100, and a
// minWidth of 125 takes over.
void CMGrid::StretchColumn(int column) {
  if (column < 0 || column >= Cols() || isColumnHidden(column)) return;
  int minimum = 0;
  if (const CMGridColumn* d = GetColumnDef(column)) minimum = d->minWidth;
  int sum = 0;
  for (int c = 0; c < Cols(); ++c)
    if (!isColumnHidden(c)) sum += columnWidth(c);
  int width = viewport()->width() + columnWidth(column) - sum;
  if (minimum > 0) width = std::max(width, minimum);
  setColumnWidth(column, std::max(width, 0));
}

std::string CMGrid::GetColKey(int column) const {
  return column >= 0 && column < Cols() ? model_->columns_[static_cast<size_t>(column)].key : std::string();
}

int CMGrid::ColIndex(std::string_view key) const {
  for (int c = 0; c < Cols(); ++c)
    if (model_->columns_[static_cast<size_t>(c)].key == key) return c;
  return -1;
}

const CMGridColumn* CMGrid::GetColumnDef(int column) const {
  const std::string key = GetColKey(column);
  return key.empty() ? nullptr : columns_.Find_ByName(key, false);
}

// Takes grid rows, fixed ones included. With two fixed rows, row 0 is empty, row 1 holds the
// captions and row 2 is the first data row; a row or column outside throws.
std::string CMGrid::TextMatrix(int row, int column) const {
  if (column < 0 || column >= Cols()) throw std::out_of_range("CMGrid: column out of range");
  if (IsDataRow(row)) return model_->cells_[static_cast<size_t>(row - fixedRows_)][static_cast<size_t>(column)];
  if (row >= 0 && row == fixedRows_ - 1) return model_->columns_[static_cast<size_t>(column)].caption;
  if (row >= 0 && row < fixedRows_) return {};
  throw std::out_of_range("CMGrid: row out of range");
}

void CMGrid::SetTextMatrix(int row, int column, const std::string& text) {
  if (!IsDataCell(row, column)) throw std::out_of_range("CMGrid: not a data cell");
  model_->cells_[static_cast<size_t>(row - fixedRows_)][static_cast<size_t>(column)] = text;
  const QModelIndex i = model_->index(row - fixedRows_, column);
  emit model_->dataChanged(i, i);
}

int CMGrid::CurrentRow() const {
  const QModelIndex i = selectionModel()->currentIndex();
  return i.isValid() ? i.row() + fixedRows_ : -1;
}

// Whatever was selected is dropped first, so a row that is no data row leaves nothing selected.
// The current cell is moved with NoUpdate, as the range selected after it marks the whole row.
void CMGrid::SelectRow(int row) {
  selectionModel()->clear();
  if (!IsDataRow(row) || GetFirstDataCol() < 0) return;
  const QModelIndex first = model_->index(row - fixedRows_, GetFirstDataCol());
  const QModelIndex last = model_->index(row - fixedRows_, GetLastDataCol());
  selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
  selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::Select);
}

void CMGrid::ShowCurrentCell() {
  const QModelIndex i = selectionModel()->currentIndex();
  if (i.isValid()) scrollTo(i);
}

// Adds to `rows` without clearing it. Qt reports one index per selected cell; the set reduces them
// to rows in ascending order, so two rows of three columns give six indexes and two rows, whatever
// the order of clicking. firstOnly stops at the topmost.
void CMGrid::GetSelectedRows(std::vector<int>& rows, bool firstOnly) const {
  if (GetFirstDataRow() < 0) return;
  std::set<int> selected;
  for (const QModelIndex& i : selectionModel()->selectedIndexes()) selected.insert(i.row() + fixedRows_);
  for (int r : selected) {
    rows.push_back(r);
    if (firstOnly) break;
  }
}

int CMGrid::GetFirstSelectedRow() const {
  std::vector<int> rows;
  GetSelectedRows(rows, true);
  return rows.empty() ? -1 : rows.front();
}

bool CMGrid::HasSelectedDataRows() const {
  std::vector<int> rows;
  GetSelectedRows(rows, false);
  return std::any_of(rows.begin(), rows.end(), [this](int r) { return IsDataRow(r); });
}

// Wants the column both among the definitions and in the model and throws under the caller's label
// if either lacks it; FindFirstRow_ByColText, by contrast, returns -1 for an unknown column.
int CMGrid::ByName(const char* label, const std::string& name) const {
  if (!columns_.Find_ByName(name, false)) Invalid(label, "Column name not found: " + name);
  const int c = ColIndex(name);
  if (c < 0) Invalid(label, "Column name not found: " + name);
  return c;
}

std::string CMGrid::GetTextMatrix_ByColName(int row, const std::string& name) const {
  if (!IsDataRow(row)) Invalid("GetTextMatrix_ByColName", "Row index is not a data row index: " + std::to_string(row));
  return TextMatrix(row, ByName("GetTextMatrix_ByColName", name));
}

void CMGrid::SetTextMatrix_ByColName(int row, const std::string& name, const std::string& text) {
  if (!IsDataRow(row)) Invalid("GetTextMatrix_ByColName", "Row index is not a data row index: " + std::to_string(row));
  SetTextMatrix(row, ByName("GetTextMatrix_ByColName", name), text);
}

void CMGrid::GetTexts_ByColName(const std::string& name, std::vector<std::string>& out) const {
  out.clear();
  const int c = ByName("GetTexts_ByColName", name);
  if (GetFirstDataRow() < 0) return;
  for (int r = GetFirstDataRow(); r <= GetLastDataRow(); ++r) out.push_back(TextMatrix(r, c));
}

void CMGrid::GetSelectedTexts_ByColName(const std::string& name, std::vector<std::string>& out) const {
  out.clear();
  const int c = ByName("GetSelectedTexts_ByColName", name);
  std::vector<int> rows;
  GetSelectedRows(rows, false);
  for (int r : rows)
    if (IsDataRow(r)) out.push_back(TextMatrix(r, c));
}

bool CMGrid::CompareCellText(int row, int column, const std::string& text, bool ignoreCase) const {
  const std::string cell = TextMatrix(row, column);
  return ignoreCase ? platform::EqualsNoCase(cell, text) : cell == text;
}

// True when each listed column holds its text; the lists are paired by position and must be of
// equal length. A null ignoreCase compares all exactly, an empty column list matches any data row,
// and a row that is no data row is false before the arguments are checked.
bool CMGrid::CoreCompareDataTexts(int row, const std::vector<int>* columns, const std::vector<std::string>* texts,
                                  const std::vector<bool>* ignoreCase) const {
  const char* label = "CMGrid::CoreCompareDataTexts";
  if (!IsDataRow(row)) return false;
  if (!columns) Invalid(label, "Unassinged input parameter: column indexes list");
  if (!texts) Invalid(label, "Unassinged input parameter: values list");
  if (columns->size() != texts->size())
    Invalid(label, "Not valid input parameters: column indexes array length differs from values array length");
  if (ignoreCase && ignoreCase->size() != texts->size())
    Invalid(label, "Not valid input parameters: case insensitive array length differs from values array length");
  for (size_t i = 0; i < columns->size(); ++i)
    if (!CompareCellText(row, (*columns)[i], (*texts)[i], ignoreCase && (*ignoreCase)[i])) return false;
  return true;
}

// Repeats the argument checks of CoreCompareDataTexts because with no data rows that method is not
// reached. `rows` is cleared only after the checks, so a refused call leaves it unchanged.
void CMGrid::CoreRows_ByDataTexts(const std::vector<int>* columns, const std::vector<std::string>* texts,
                                  const std::vector<bool>* ignoreCase, std::vector<int>* rows) const {
  const char* label = "CMGrid::CoreRows_ByDataTexts";
  if (!columns) Invalid(label, "Unassinged input parameter: column indexes list");
  if (!texts) Invalid(label, "Unassinged input parameter: values list");
  if (!rows) Invalid(label, "Unassinged input parameter: result object");
  if (columns->size() != texts->size())
    Invalid(label, "Not valid input parameters: column indexes array length differs from values array length");
  rows->clear();
  if (GetFirstDataRow() < 0) return;
  for (int r = GetFirstDataRow(); r <= GetLastDataRow(); ++r)
    if (CoreCompareDataTexts(r, columns, texts, ignoreCase)) rows->push_back(r);
}

void CMGrid::FindRows_ByColText(int column, const std::string& text, bool ignoreCase, std::vector<int>& rows) const {
  const std::vector<int> columns{column};
  const std::vector<std::string> texts{text};
  const std::vector<bool> flags{ignoreCase};
  CoreRows_ByDataTexts(&columns, &texts, &flags, &rows);
}

int CMGrid::FindFirstRow_ByColText(const std::string& name, const std::string& text, bool ignoreCase) const {
  const int c = ColIndex(name);
  if (c < 0) return -1;
  std::vector<int> rows;
  FindRows_ByColText(c, text, ignoreCase, rows);
  return rows.empty() ? -1 : rows.front();
}

void CMGrid::SelectRow_ByColText(const std::string& name, const std::string& text, bool ignoreCase) {
  selectionModel()->clear();
  const int r = FindFirstRow_ByColText(name, text, ignoreCase);
  if (r >= 0) SelectRow(r);
}

// A definition without a dataMember reads the table column of its own name. The fixed row has to
// be set before InitDataCols, which fills captions only when there is one.
void CMGrid::SetColumns(std::vector<CMGridColumn> columns) {
  columns_.assign(columns.begin(), columns.end());
  for (CMGridColumn& c : columns_)
    if (c.dataMember.empty()) c.dataMember = c.name;
  RemoveFixedCols();
  SetFixedRowCount(1);
  InitDataCols();
}

// ---- combo box

void CMComboBox::ClearItems() {
  setUpdatesEnabled(false);
  values_.clear();
  clear();
  setUpdatesEnabled(true);
}

// The value is stored before the item is added: Qt selects the first item of an empty box at once,
// and a change handler that asks for the selected value must already find it. The item keeps the
// value's index as its data, so the lookup does not depend on the item's position.
void CMComboBox::AddItem(const DbValue& value, const std::string& text) {
  values_.push_back(value);
  addItem(ui::ToQt(text), static_cast<int>(values_.size() - 1));
}

// Old items are dropped first. An empty table leaves the box empty and the two names unchecked;
// otherwise both columns must exist, in any case of letters. Nothing is selected at the end.
void CMComboBox::LoadFromDataTable(const std::string& valueMember, const std::string& displayMember,
                                   const CMDataTable& table) {
  ClearItems();
  if (table.RowCount() == 0 || table.ColumnCount() == 0) return;
  const char* label = "CMComboBox::LoadFromDataTable";
  const int v = table.Columns().FindIndex_ByName(valueMember, true);
  if (v < 0) Invalid(label, "Value member not found into data source: " + valueMember);
  const int d = table.Columns().FindIndex_ByName(displayMember, true);
  if (d < 0) Invalid(label, "Display member not found into data source: " + displayMember);
  setUpdatesEnabled(false);
  try {
    for (int r = 0; r < table.RowCount(); ++r) {
      const DbValue text = table.GetValue(d, r);
      AddItem(table.GetValue(v, r), BVT_Lib::DBValue_ToString(&text, ""));
    }
  } catch (...) {
    // A box filled halfway is emptied and drawing switched on again before the error goes on to
    // the caller.
    setUpdatesEnabled(true);
    ClearItems();
    throw;
  }
  setUpdatesEnabled(true);
  setCurrentIndex(-1);
}

DbValue CMComboBox::GetSelectedValue() const {
  const int i = currentIndex();
  if (i < 0) return {};
  return values_.at(static_cast<size_t>(itemData(i).toInt()));
}

int CMComboBox::FindItem_ByValueIndex(int index) const {
  for (int i = 0; i < count(); ++i)
    if (itemData(i).toInt() == index) return i;
  return -1;
}

// Of several equal values the first is selected. Without a match the selection is cleared, so a
// false result does not leave the former choice standing.
bool CMComboBox::SelectByValue(const DbValue& value) {
  for (size_t i = 0; i < values_.size(); ++i)
    if (values_[i] == value) {
      const int item = FindItem_ByValueIndex(static_cast<int>(i));
      setCurrentIndex(item);
      return item >= 0;
    }
  setCurrentIndex(-1);
  return false;
}

// ---- lookup loader

namespace CLookupLoader {

namespace {

std::string NameOr(const std::string& name, const char* def) {
  const std::string trimmed(platform::Trim(name));
  return trimmed.empty() ? def : trimmed;
}

[[noreturn]] void LoaderError(const char* label, const std::string& message, int line) {
  throw std::runtime_error(
      TornixDB_RuleProc::FormatErrorLocation(std::string(label) + ": " + message, "LookupLoader", line));
}

}  // namespace

// Fills the table with the value in column 0, the text in column 1 and, if a tooltip column is
// named, text2 in column 2. Hidden items and those in skipValues are left out, so skipValues {0}
// drops an entry with value 0. Earlier columns and rows are cleared.
void LoadFromObj(const LoadParams& params, const TornixDB_Enum::CLup& lookup, CMDataTable* table) {
  const char* label = "CLookupLoader::LoadFromObj";
  if (!table) LoaderError(label, "Unassigned parameter: Result datatable. Operation not allowed.", __LINE__);
  table->Clear();
  const std::string tooltip(platform::Trim(params.tooltipColumn));
  table->CoreAddColumn_Clone({NameOr(params.valueColumn, "ItemValue"), BVT_Lib::kColInt});
  table->CoreAddColumn_Clone({NameOr(params.textColumn, "ItemDesc"), BVT_Lib::kColText});
  if (!tooltip.empty()) table->CoreAddColumn_Clone({tooltip, BVT_Lib::kColText});
  for (int i = 0; i < lookup.Count(); ++i) {
    const TornixDB_Enum::CLupItem& item = lookup.GetItem(i);
    if (item.hidden || std::find(params.skipValues.begin(), params.skipValues.end(), item.value) != params.skipValues.end())
      continue;
    BVT_Lib::CMDataRow* row = table->CoreNewRow();
    row->SetAt(0, DbValue::Int(item.value));
    row->SetAt(1, DbValue::Text(item.text));
    if (!tooltip.empty()) row->SetAt(2, DbValue::Text(item.text2));
  }
}

// Runs one query for value, text and optional tooltip, aliased to the column names in `params` or
// their defaults. The table is cleared before the gateway is checked, so a failed call leaves it
// empty rather than holding old rows; errors come as exceptions.
void LoadFromDB(const std::vector<std::string>* sortFields, const LoadParams& params,
                TornixDB::CTornixDBGateway* gateway, const TornixDB::CRecord& record, const std::string& valueField,
                const std::string& textField, const std::string& tooltipField, CMDataTable* table) {
  const char* label = "CLookupLoader::LoadFromDB";
  if (!table) LoaderError(label, "Unassigned parameter: Result datatable. Operation not allowed.", __LINE__);
  table->Clear();
  if (!gateway) LoaderError(label, "Unassigned parameter: DB gateway object. Operation not allowed.", __LINE__);
  if (!gateway->connected) LoaderError(label, "Not connected DB gateway. Operation not allowed.", __LINE__);
  const bool tooltip = !platform::Trim(tooltipField).empty();
  auto select = gateway->CreateSqlBuilder();
  if (!select) LoaderError(label, "Unable to create Sql builder object", __LINE__);
  select->AddFieldAs(record, valueField, NameOr(params.valueColumn, "ItemValue"));
  select->AddFieldAs(record, textField, NameOr(params.textColumn, "ItemDesc"));
  if (tooltip) select->AddFieldAs(record, platform::Trim(tooltipField), NameOr(params.tooltipColumn, "ItemToolTip"));
  select->SetFrom(record);
  // The fields sort in the order given; null or an empty list leaves the order to the database.
  if (sortFields)
    for (const std::string& f : *sortFields) select->AddOrderBy(record, f);
  auto view = gateway->CreateView();
  if (view->Load(select->GetSqlText(gateway->Dialect())) != 0) LoaderError(label, "View load error", __LINE__);
  try {
    gateway->DataTable_Fill(*view, *table);
  } catch (const std::exception& e) {
    // Rows read before the error are thrown away, so the caller does not take a part of the list
    // for all of it.
    table->Clear();
    LoaderError(label, std::string("Unable to fill datatable from view:\n") + e.what(), __LINE__);
  }
}

void LoadFromDB_BySortField(const LoadParams& params, TornixDB::CTornixDBGateway* gateway,
                            const TornixDB::CRecord& record, const std::string& valueField,
                            const std::string& textField, const std::string& sortField, CMDataTable* table) {
  const std::vector<std::string> sort{sortField};
  LoadFromDB(&sort, params, gateway, record, valueField, textField, "", table);
}

}  // namespace CLookupLoader

}  // namespace BVT_Lib_Controls
