#pragma once
// The grid and combo box of the rules windows over the data tables of the rules database: a grid
// built from column definitions (text, boolean, integer, real and image-index columns with their
// formats, null texts, widths, alignments and hidden flags) and filled from a table, with row
// selection and searches by cell text; a combo box that keeps a database value per item; and the
// lookup loader that makes tables of value/text(/tooltip) columns from lookups and from records.
//
// Rows and columns are numbered as the control numbers them: the fixed (header) rows come first,
// so with one header row table row r is grid row r + 1.
#include <QAbstractTableModel>
#include <QComboBox>
#include <QIcon>
#include <QList>
#include <QTableView>
#include <string>
#include <string_view>
#include <vector>

#include "rules/data/data_table.h"
#include "rules/data/grid_format.h"
#include "rules/lookups.h"

namespace TornixDB {
class CTornixDBGateway;
class CRecord;
}  // namespace TornixDB

namespace BVT_Lib_Controls {

using BVT_Lib::kGridBool;
using BVT_Lib::kGridImage;
using BVT_Lib::kGridInt;
using BVT_Lib::kGridReal;
using BVT_Lib::kGridText;
// The integer column of the first rules windows.
inline constexpr int kGridNumber = kGridInt;

struct CMGridColumn {
  std::string name;        // the column's key in the grid
  std::string dataMember;  // the table column shown; the name when empty
  int kind = kGridText;
  bool hidden = false;
  std::string caption;  // header text; the name when empty
  int width = 0;        // pixels; 0 keeps the grid's own width
  int minWidth = 0;     // lower bound when the column is stretched
  int headerAlignment = 1, cellAlignment = 1;  // alignment codes 0-9 (1 left, 4 centred, 9 general)
  QList<QIcon> images;  // image-index columns
  BVT_Lib::DbValue nullValue;  // what a database NULL shows
  std::string format;

  void SetName(const std::string& n) {
    name = n;
    if (dataMember.empty()) dataMember = n;
  }
  std::string FormatValue(const BVT_Lib::DbValue& value) const {
    return BVT_Lib::FormatGridValue(kind, format, nullValue, value);
  }
};

class CMGridColumnList : public std::vector<CMGridColumn> {
 public:
  using std::vector<CMGridColumn>::vector;
  using std::vector<CMGridColumn>::operator=;
  int FindIndex_ByName(std::string_view name, bool ignoreCase) const;
  const CMGridColumn* Find_ByName(std::string_view name, bool ignoreCase) const;
};

// The cells of the grid: column keys, captions, alignments and images, and the texts of the
// data rows. Only the grid changes it.
class CMGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  friend class CMGrid;
  struct Column {
    std::string key, caption;
    int cellAlignment = 9, headerAlignment = 9;
    bool image = false;
    QList<QIcon> images;
  };
  void SetRows(int n);
  void SetColumns(int n);
  std::vector<Column> columns_;
  std::vector<std::vector<std::string>> cells_;  // [data row][column]
};

class CMGrid : public QTableView {
  Q_OBJECT
 public:
  explicit CMGrid(QWidget* parent = nullptr);
  CMGridColumnList& Columns() { return columns_; }
  const CMGridColumnList& Columns() const { return columns_; }
  bool noHeader = false;
  bool IsLoading() const { return loading_; }

  // Structure.
  int FixedRows() const { return fixedRows_; }
  int Rows() const { return fixedRows_ + model_->rowCount(); }
  int Cols() const { return model_->columnCount(); }
  void SetFixedRowCount(int n);
  void RemoveFixedCols() {}  // the grid has no fixed columns
  void ClearDataRows();
  void ClearDataCols();
  void ClearAll();
  void InitDataCols();
  void LoadFromDataTable(const BVT_Lib::CMDataTable& table);
  void StretchColumn(int column);

  // Positions.
  int GetFirstDataRow() const { return Rows() > fixedRows_ ? fixedRows_ : -1; }
  int GetLastDataRow() const { return Rows() > fixedRows_ ? Rows() - 1 : -1; }
  int GetFirstDataCol() const { return Cols() > 0 ? 0 : -1; }
  int GetLastDataCol() const { return Cols() > 0 ? Cols() - 1 : -1; }
  bool IsDataRow(int row) const { return row >= fixedRows_ && row < Rows(); }
  bool IsDataCell(int row, int column) const { return IsDataRow(row) && column >= 0 && column < Cols(); }
  std::string GetColKey(int column) const;
  // The control column of a key, -1 when none.
  int ColIndex(std::string_view key) const;
  const CMGridColumn* GetColumnDef(int column) const;
  // Any cell's text: a data cell's text, the caption in the last fixed row.
  std::string TextMatrix(int row, int column) const;
  void SetTextMatrix(int row, int column, const std::string& text);
  int CurrentRow() const;

  // Selection.
  void SelectRow(int row);
  void ShowCurrentCell();
  void GetSelectedRows(std::vector<int>& rows, bool firstOnly) const;
  int GetFirstSelectedRow() const;
  bool HasSelectedDataRows() const;

  // Cell texts by the definition name of the column.
  std::string GetTextMatrix_ByColName(int row, const std::string& name) const;
  void SetTextMatrix_ByColName(int row, const std::string& name, const std::string& text);
  void GetTexts_ByColName(const std::string& name, std::vector<std::string>& out) const;
  void GetSelectedTexts_ByColName(const std::string& name, std::vector<std::string>& out) const;
  std::vector<std::string> GetSelectedTexts_ByColName(const std::string& name) const {
    std::vector<std::string> out;
    GetSelectedTexts_ByColName(name, out);
    return out;
  }

  // Rows by their texts.
  bool CompareCellText(int row, int column, const std::string& text, bool ignoreCase) const;
  bool CoreCompareDataTexts(int row, const std::vector<int>* columns, const std::vector<std::string>* texts,
                            const std::vector<bool>* ignoreCase) const;
  void CoreRows_ByDataTexts(const std::vector<int>* columns, const std::vector<std::string>* texts,
                            const std::vector<bool>* ignoreCase, std::vector<int>* rows) const;
  void FindRows_ByColText(int column, const std::string& text, bool ignoreCase, std::vector<int>& rows) const;
  int FindFirstRow_ByColText(const std::string& name, const std::string& text, bool ignoreCase) const;
  void SelectRow_ByColText(const std::string& name, const std::string& text, bool ignoreCase);

  // Older form of the first rules windows: definitions, columns built.
  void SetColumns(std::vector<CMGridColumn> columns);

 private:
  int ByName(const char* label, const std::string& name) const;
  CMGridModel* model_;
  CMGridColumnList columns_;
  int fixedRows_ = 1;
  bool loading_ = false;
};

// A drop-down list whose items carry database values; each item's data is the index of its value.
class CMComboBox : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;
  void ClearItems();
  void Clear() { ClearItems(); }
  void AddItem(const BVT_Lib::DbValue& value, const std::string& text);
  // Items from two columns of a table (names compared without case).
  void LoadFromDataTable(const std::string& valueMember, const std::string& displayMember,
                         const BVT_Lib::CMDataTable& table);
  // The selected item's value; empty when nothing is selected.
  BVT_Lib::DbValue GetSelectedValue() const;
  bool SelectedValue(BVT_Lib::DbValue& value) const {
    value = GetSelectedValue();
    return !value.IsEmpty();
  }
  // Selects the item of that value (same kind and value); false, with no selection, when none.
  bool SelectByValue(const BVT_Lib::DbValue& value);
  int FindItem_ByValueIndex(int index) const;

 private:
  std::vector<BVT_Lib::DbValue> values_;
};

namespace CLookupLoader {

struct LoadParams {
  std::string valueColumn;    // "ItemValue" when blank
  std::string textColumn;     // "ItemDesc" when blank
  std::string tooltipColumn;  // a lookup's tooltip column only when not blank
  std::vector<int> skipValues;
};

// One row per shown item of a lookup.
void LoadFromObj(const LoadParams& params, const TornixDB_Enum::CLup& lookup, BVT_Lib::CMDataTable* table);
// One row per row of the record's table, read through the gateway, sorted by the sort fields.
void LoadFromDB(const std::vector<std::string>* sortFields, const LoadParams& params,
                TornixDB::CTornixDBGateway* gateway, const TornixDB::CRecord& record, const std::string& valueField,
                const std::string& textField, const std::string& tooltipField, BVT_Lib::CMDataTable* table);
void LoadFromDB_BySortField(const LoadParams& params, TornixDB::CTornixDBGateway* gateway,
                            const TornixDB::CRecord& record, const std::string& valueField,
                            const std::string& textField, const std::string& sortField, BVT_Lib::CMDataTable* table);

}  // namespace CLookupLoader

}  // namespace BVT_Lib_Controls
