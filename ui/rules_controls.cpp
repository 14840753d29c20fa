#include "ui/rules_controls.h"

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QStyle>

#include "platform/text.h"
#include "rules/db/gateway.h"
#include "ui/qt_ui_service.h"

namespace BVT_Lib_Controls {

using BVT_Lib::CMDataTable;
using BVT_Lib::DbValue;

void CMGridModel::SetColumns(std::vector<CMGridColumn> columns) {
  beginResetModel();
  columns_ = std::move(columns);
  endResetModel();
}

void CMGridModel::Load(const CMDataTable& table) {
  beginResetModel();
  names_.clear();
  rows_.clear();
  for (const BVT_Lib::CMDataColumn* c : table.Columns()) names_.push_back(c->name);
  for (const BVT_Lib::CMDataRow* r : table.Rows()) rows_.push_back(r->Values());
  endResetModel();
}

int CMGridModel::TableIndex(const std::string& name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (platform::EqualsNoCase(names_[i], name)) return static_cast<int>(i);
  return -1;
}

int CMGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(rows_.size()); }
int CMGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

std::string CMGridModel::CellText(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
  const CMGridColumn& c = columns_[static_cast<size_t>(column)];
  if (c.kind == kGridImage) return {};
  const int i = TableIndex(c.name);
  if (i < 0) return {};
  const DbValue& v = rows_[static_cast<size_t>(row)][static_cast<size_t>(i)];
  if (v.IsNull()) return c.nullAsMarker ? "<N>" : "";
  return BVT_Lib::DBValue_ToString(&v, "");
}

QVariant CMGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const CMGridColumn& c = columns_[static_cast<size_t>(index.column())];
  if (c.kind == kGridImage) {
    const int i = TableIndex(c.valueColumn);
    if (i < 0) return {};
    const DbValue& v = rows_[static_cast<size_t>(index.row())][static_cast<size_t>(i)];
    const int status = v.kind == DbValue::Kind::Int ? static_cast<int>(v.i) : 0;
    if (role == Qt::DecorationRole) {
      const QStyle::StandardPixmap icon = status == 1   ? QStyle::SP_DialogApplyButton
                                          : status == 2 ? QStyle::SP_DialogCancelButton
                                                        : QStyle::SP_MessageBoxQuestion;
      return QApplication::style()->standardIcon(icon);
    }
    if (role == Qt::UserRole) return status;
    return {};
  }
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return ui::ToQt(CellText(index.row(), index.column()));
  if (role == Qt::TextAlignmentRole && c.kind == kGridNumber) return int(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant CMGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
    return ui::ToQt(columns_[static_cast<size_t>(section)].caption);
  return QAbstractTableModel::headerData(section, orientation, role);
}

std::vector<std::string> CMGridModel::TextsOf(const std::vector<int>& rows, const std::string& tableColumn) const {
  std::vector<std::string> out;
  const int i = TableIndex(tableColumn);
  for (int r : rows) {
    if (i < 0 || r < 0 || r >= rowCount()) continue;
    const DbValue& v = rows_[static_cast<size_t>(r)][static_cast<size_t>(i)];
    out.push_back(BVT_Lib::DBValue_ToString(&v, ""));
  }
  return out;
}

CMGrid::CMGrid(QWidget* parent) : QTableView(parent), model_(new CMGridModel(this)) {
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  horizontalHeader()->setStretchLastSection(true);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void CMGrid::SetColumns(std::vector<CMGridColumn> columns) {
  model_->SetColumns(std::move(columns));
  for (size_t i = 0; i < model_->Columns().size(); ++i) {
    const CMGridColumn& c = model_->Columns()[i];
    setColumnHidden(static_cast<int>(i), !c.shown);
    setColumnWidth(static_cast<int>(i), c.width);
  }
}

void CMGrid::LoadRows(const CMDataTable& table) {
  model_->Load(table);
  if (model_->rowCount() > 0 && !selectionModel()->hasSelection()) selectRow(0);
}

std::vector<std::string> CMGrid::GetSelectedTexts_ByColName(const std::string& tableColumn) const {
  std::vector<int> rows;
  for (const QModelIndex& i : selectionModel()->selectedRows()) rows.push_back(i.row());
  return model_->TextsOf(rows, tableColumn);
}

void CMComboBox::Clear() {
  clear();
  values_.clear();
}

void CMComboBox::AddItem(const std::string& text, const DbValue& value) {
  values_.push_back(value);
  addItem(ui::ToQt(text), static_cast<int>(values_.size() - 1));
}

void CMComboBox::LoadFromDataTable(const CMDataTable& table, const std::string& valueColumn,
                                   const std::string& displayColumn) {
  Clear();
  const int v = table.Columns().FindIndex_ByName(valueColumn, true);
  const int d = table.Columns().FindIndex_ByName(displayColumn, true);
  if (v < 0 || d < 0) throw std::invalid_argument("CMComboBox::LoadFromDataTable: column not found");
  for (int r = 0; r < table.RowCount(); ++r) {
    const DbValue text = table.GetValue(d, r);
    AddItem(BVT_Lib::DBValue_ToString(&text, ""), table.GetValue(v, r));
  }
  setCurrentIndex(-1);
}

bool CMComboBox::SelectByValue(const DbValue& value) {
  for (size_t i = 0; i < values_.size(); ++i)
    if (values_[i] == value) {
      setCurrentIndex(static_cast<int>(i));
      return true;
    }
  setCurrentIndex(-1);
  return false;
}

bool CMComboBox::SelectedValue(DbValue& value) const {
  const int i = currentIndex();
  if (i < 0 || static_cast<size_t>(i) >= values_.size()) return false;
  value = values_[static_cast<size_t>(i)];
  return true;
}

namespace CLookupLoader {

namespace {

void ValueTextColumns(CMDataTable& table) {
  table.Clear();
  table.CoreAddColumn_Clone({"ItemValue", BVT_Lib::kColInt});
  table.CoreAddColumn_Clone({"ItemDesc", BVT_Lib::kColText});
}

}  // namespace

void LoadFromObj(const TornixDB_Enum::CLup& lookup, CMDataTable& table, const int* skip) {
  ValueTextColumns(table);
  for (int i = 0; i < lookup.Count(); ++i) {
    const TornixDB_Enum::CLupItem& item = lookup.GetItem(i);
    if (item.hidden || (skip && item.value == *skip)) continue;
    BVT_Lib::CMDataRow* row = table.CoreNewRow();
    row->SetAt(0, DbValue::Int(item.value));
    row->SetAt(1, DbValue::Text(item.text));
  }
}

void LoadFromDB_BySortField(TornixDB::CTornixDBGateway& gateway, const TornixDB::CRecord& record,
                            const char* valueField, const char* textField, CMDataTable& table) {
  auto select = gateway.CreateSqlBuilder();
  select->AddField(record, valueField);
  select->AddField(record, textField);
  select->SetFrom(record);
  select->AddOrderBy(record, textField);
  auto view = gateway.CreateView();
  if (view->Load(select->GetSqlText(gateway.Dialect())) != 0)
    throw std::runtime_error("CLookupLoader::LoadFromDB_BySortField: View load error");
  CMDataTable raw;
  gateway.DataTable_Fill(*view, raw);
  ValueTextColumns(table);
  for (int r = 0; r < raw.RowCount(); ++r) {
    BVT_Lib::CMDataRow* row = table.CoreNewRow();
    row->SetAt(0, raw.GetValue(0, r));
    row->SetAt(1, raw.GetValue(1, r));
  }
}

}  // namespace CLookupLoader

}  // namespace BVT_Lib_Controls
