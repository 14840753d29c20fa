#include "rules/data/data_table.h"

#include <stdexcept>

#include "platform/text.h"

namespace BVT_Lib {

namespace {

[[noreturn]] void Invalid(const char* label, const std::string& message) {
  throw std::invalid_argument(std::string(label) + ": " + message);
}
[[noreturn]] void General(const char* label, const std::string& message) {
  throw std::runtime_error(std::string(label) + ": " + message);
}

}  // namespace

int CMDataColumnList::FindIndex_ByName(std::string_view name, bool ignoreCase) const {
  for (int i = 0; i < GetCount(); ++i) {
    const std::string& n = GetAt(i)->name;
    if (ignoreCase ? platform::EqualsNoCase(n, name) : n == name) return i;
  }
  return -1;
}

CMDataColumn* CMDataColumnList::Find_ByName(std::string_view name, bool ignoreCase) const {
  int i = FindIndex_ByName(name, ignoreCase);
  return i < 0 ? nullptr : GetAt(i);
}

void CMDataTable::Clear() {
  rows_.RemoveAll();
  columns_.RemoveAll();
}

CMDataColumn* CMDataTable::CoreAddColumn_Clone(const CMDataColumn& definition) {
  if (columns_.FindIndex_ByName(definition.name, true) >= 0)
    Invalid("CMDataTable::CoreAddColumn_Clone", "Data column already exists: " + definition.name);
  auto* column = new CMDataColumn(definition);
  columns_.Add(column);
  for (CMDataRow* row : rows_)
    if (row->GetCount() != ColumnCount()) row->Resize(ColumnCount(), DbValue::Empty());
  return column;
}

CMDataRow* CMDataTable::CoreNewRow() {
  if (ColumnCount() == 0) General("CMDataTable::CoreNewRow", "Cannot create rows on a table without columns");
  auto* row = new CMDataRow;
  row->Resize(ColumnCount(), DbValue::Empty());
  rows_.Add(row);
  return row;
}

void CMDataTable::SetValue(int row, int column, const DbValue& value) { rows_.GetAt(row)->SetAt(column, value); }

DbValue CMDataTable::GetValue(int column, int row) const { return rows_.GetAt(row)->GetAt(column); }

void CMDataTable::SetValue_ByColName(int row, std::string_view column, const DbValue& value) {
  int c = columns_.FindIndex_ByName(column, false);
  if (c < 0) Invalid(" CMDataTable::SetValue_ByColName", "Data column not found: " + std::string(column));
  SetValue(row, c, value);
}

DbValue CMDataTable::GetValue_ByColName(int row, std::string_view column) const {
  int c = columns_.FindIndex_ByName(column, false);
  if (c < 0) Invalid(" CMDataTable::GetValue_ByColName", "Data column not found: " + std::string(column));
  return GetValue(c, row);
}

void CMDataTable::AppendRows(const std::vector<std::string>* fieldNames, const RowBlock* data) {
  const char* label = "CMDataTable::AppendRows(SafeArray)";
  if (!fieldNames) General(label, "Null input parameter: field names list object");
  if (!data) General(label, "Null input parameter: data object");
  if (fieldNames->empty()) General(label, "Empti field names list");
  if (data->records.empty()) return;
  const long fields = static_cast<long>(data->records.front().size());
  if (fields == 0) return;
  if (static_cast<long>(fieldNames->size()) != fields)
    General(label, platform::Format("Input parameter - Columns names count(%ld) not equal to data columns count(%ld)",
                                    static_cast<long>(fieldNames->size()), fields));
  if (ColumnCount() == 0) General(label, "No column found into source dataset");
  std::vector<int> map;
  for (const CMDataColumn* column : columns_) {
    int f = -1;
    for (size_t i = 0; i < fieldNames->size() && f < 0; ++i)
      if (platform::EqualsNoCase((*fieldNames)[i], column->name)) f = static_cast<int>(i);
    if (f < 0) General(label, "Grid column not found into dataset: " + column->name);
    map.push_back(f);
  }
  for (size_t r = 0; r < data->records.size(); ++r) {
    const std::vector<DbValue>& record = data->records[r];
    CMDataRow* row = CoreNewRow();
    for (size_t c = 0; c < map.size(); ++c) {
      if (static_cast<size_t>(map[c]) >= record.size())
        Invalid(label, platform::Format("Unable to retrieve value from safearray: idxes = (%d,%d)", map[c], static_cast<int>(r)));
      row->SetAt(static_cast<int>(c), record[static_cast<size_t>(map[c])]);
    }
  }
}

void CMDataTable::GetDistinctValues(std::string_view column, CMSimpleValueList<DbValue>& result) const {
  int c = columns_.FindIndex_ByName(column, false);
  if (c < 0) Invalid("CMDataTable::GetDistinctValues", "Data column not found: " + std::string(column));
  result.RemoveAll();
  for (const CMDataRow* row : rows_) result.Add(row->GetAt(c));
}

void SplitGuidListForQuery(const CMGuidValueList& source, CMGuidValueList& rest, CMGuidValueList& chunk) {
  rest.RemoveAll();
  chunk.RemoveAll();
  const int n = source.GetCount();
  if (n == 0) return;
  const int c = n % 50 == 0 ? 50 : n % 50;
  const int restCount = n > 50 ? n - c : 0;
  for (int i = 0; i < n; ++i) (i < restCount ? rest : chunk).Add(source.GetAt(i));
}

}  // namespace BVT_Lib
