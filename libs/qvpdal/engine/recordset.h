#pragma once
// Results as the exports walk them: the rows of a statement kept in memory (so that reader families
// can be iterated interleaved and a result can be counted and walked again), a forward cursor with
// end-of-data, fields by name (without case) or position, and the checked conversions of the values.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/odbc/odbc.h"

namespace qvpdal {

using platform::odbc::Value;

struct RowSet {
  std::vector<std::string> names;
  std::unordered_map<std::string, int> index;  // lower-case name -> first column of that name
  std::vector<std::vector<Value>> rows;

  void SetNames(std::vector<std::string> columnNames);
  // The column of a name, -1 when missing.
  int Find(std::string_view name) const;
};

// A reader slot's result. "Open" is false for a recordset that was created but never opened.
class Recordset {
 public:
  Recordset() = default;
  explicit Recordset(std::shared_ptr<const RowSet> rows) : rows_(std::move(rows)), open_(true) {}

  bool IsOpen() const { return open_; }
  bool Eof() const;
  void MoveNext();
  void Close() { open_ = false; }
  size_t RecordCount() const { return rows_ ? rows_->rows.size() : 0; }
  // The current row's value of a column; throws DalError when missing or at the end.
  const Value& Field(std::string_view name) const;
  const Value& Field(int position) const;
  const std::shared_ptr<const RowSet>& Rows() const { return rows_; }

 private:
  void CheckReadable() const;
  std::shared_ptr<const RowSet> rows_;
  size_t position_ = 0;
  bool open_ = false;
};

// Checked conversions. `nullIsError`: a NULL is read as the empty text, which does not convert.
std::string AsText(const Value& v);
int32_t AsInt32(const Value& v, bool nullIsError = false);
int16_t AsInt16(const Value& v, bool nullIsError = false);
double AsReal(const Value& v, bool nullIsError = false);

// Writes text into a caller buffer of `size` bytes: cut to size - 1, rest zero-filled, always
// terminated. Nothing is written for a null buffer or a size of 0.
void CopyFieldText(const Value& v, char* buffer, size_t size);
void CopyText(std::string_view text, char* buffer, size_t size, bool zeroFill = true);
// The text with each single quote doubled; returns the number doubled.
size_t EscapeSqlQuotes(std::string& out, std::string_view in);
// Overwrites each occurrence of `pattern` in `text` with an equally long `replacement`.
void ReplaceInPlace(char* text, std::string_view pattern, std::string_view replacement);

}  // namespace qvpdal
