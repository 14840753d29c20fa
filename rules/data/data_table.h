#pragma once
// An in-memory table of named columns and rows of cell values, filled from views of the rules
// database and read by the rule loaders, grids and combo boxes.
#include <string>
#include <string_view>
#include <vector>

#include "rules/data/db_value.h"
#include "rules/data/lists.h"

namespace BVT_Lib {

// Column type codes of the data table.
enum ColumnType : int { kColText = 1, kColInt = 3, kColGuid = 6 };

struct CMDataColumn {
  std::string name;
  int type = kColText;
};

class CMDataColumnList : public CMPtrList<CMDataColumn> {
 public:
  // Index of the first column of that name, -1 when none.
  int FindIndex_ByName(std::string_view name, bool ignoreCase) const;
  CMDataColumn* Find_ByName(std::string_view name, bool ignoreCase) const;
};

class CMDataRow : public CMSimpleValueList<DbValue> {};
class CMDataRowList : public CMPtrList<CMDataRow> {};

// A block of rows as a view hands them over: values[record][field].
struct RowBlock {
  std::vector<std::vector<DbValue>> records;
};

class CMDataTable {
 public:
  virtual ~CMDataTable() { Clear(); }
  const CMDataColumnList& Columns() const { return columns_; }
  const CMDataRowList& Rows() const { return rows_; }
  int ColumnCount() const { return columns_.GetCount(); }
  int RowCount() const { return rows_.GetCount(); }
  // Removes all rows, then all columns.
  void Clear();
  void ClearRows() { rows_.RemoveAll(); }

  CMDataColumn* CoreAddColumn_Clone(const CMDataColumn& definition);
  CMDataRow* CoreNewRow();
  void SetValue(int row, int column, const DbValue& value);
  void SetValue_ByColName(int row, std::string_view column, const DbValue& value);
  DbValue GetValue(int column, int row) const;
  DbValue GetValue_ByColName(int row, std::string_view column) const;
  // Appends one row per record; columns are matched to field names without regard to case.
  void AppendRows(const std::vector<std::string>* fieldNames, const RowBlock* data);
  // The column's value of every row, in row order, duplicates kept.
  void GetDistinctValues(std::string_view column, CMSimpleValueList<DbValue>& result) const;

 private:
  CMDataColumnList columns_;
  CMDataRowList rows_;
};

}  // namespace BVT_Lib
