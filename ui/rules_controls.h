#pragma once
// The grid and combo box of the rules windows over the data tables of the rules database: a
// table model with column definitions (text, number and status-image columns, hidden columns),
// a combo box that keeps a database value per item, and the lookup loader that makes tables of
// value/text pairs from lookups and from records.
#include <QAbstractTableModel>
#include <QComboBox>
#include <QTableView>
#include <string>
#include <vector>

#include "rules/data/data_table.h"
#include "rules/lookups.h"

namespace TornixDB {
class CTornixDBGateway;
class CRecord;
}  // namespace TornixDB

namespace BVT_Lib_Controls {

enum GridColumnKind : int { kGridText = 0, kGridNumber = 2, kGridImage = 4 };

struct CMGridColumn {
  std::string name;     // the table column shown (for an image column: its own name)
  std::string caption;  // header text
  int kind = kGridText;
  int width = 100;
  bool shown = true;
  std::string valueColumn;  // image columns: the table column holding the status
  bool nullAsMarker = false;  // "<N>" for a database NULL
};

// The rows of a data table through column definitions; the table is copied in on Load.
class CMGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;
  void SetColumns(std::vector<CMGridColumn> columns);
  const std::vector<CMGridColumn>& Columns() const { return columns_; }
  void Load(const BVT_Lib::CMDataTable& table);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The cell's text as shown (empty for image columns).
  std::string CellText(int row, int column) const;
  // The texts of a table column for the given rows.
  std::vector<std::string> TextsOf(const std::vector<int>& rows, const std::string& tableColumn) const;

 private:
  std::vector<CMGridColumn> columns_;
  std::vector<std::string> names_;                      // table columns, in table order
  std::vector<std::vector<BVT_Lib::DbValue>> rows_;
  int TableIndex(const std::string& name) const;
};

// A read-only grid with full-row, multi-row selection.
class CMGrid : public QTableView {
  Q_OBJECT
 public:
  explicit CMGrid(QWidget* parent = nullptr);
  CMGridModel& Model() { return *model_; }
  void SetColumns(std::vector<CMGridColumn> columns);
  void LoadRows(const BVT_Lib::CMDataTable& table);
  // The texts of a table column in the selected rows, in selection order.
  std::vector<std::string> GetSelectedTexts_ByColName(const std::string& tableColumn) const;

 private:
  CMGridModel* model_;
};

// A drop-down list whose items carry database values.
class CMComboBox : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;
  void Clear();
  void AddItem(const std::string& text, const BVT_Lib::DbValue& value);
  // Items from two columns of a table (names compared without case).
  void LoadFromDataTable(const BVT_Lib::CMDataTable& table, const std::string& valueColumn,
                         const std::string& displayColumn);
  // Selects the item of that value (same kind and value); false, with no selection, when none.
  bool SelectByValue(const BVT_Lib::DbValue& value);
  // The selected item's value; false when nothing is selected.
  bool SelectedValue(BVT_Lib::DbValue& value) const;

 private:
  std::vector<BVT_Lib::DbValue> values_;
};

// Tables of "ItemValue" and "ItemDesc" columns.
namespace CLookupLoader {
// The items of a lookup, leaving out hidden items and the value `skip` (when given).
void LoadFromObj(const TornixDB_Enum::CLup& lookup, BVT_Lib::CMDataTable& table, const int* skip = nullptr);
// The rows of a record: the value field as the value, the text field as the text, sorted by it.
void LoadFromDB_BySortField(TornixDB::CTornixDBGateway& gateway, const TornixDB::CRecord& record,
                            const char* valueField, const char* textField, BVT_Lib::CMDataTable& table);
}  // namespace CLookupLoader

}  // namespace BVT_Lib_Controls
