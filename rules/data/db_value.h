#pragma once
// The value of a data-table cell: a tagged value in place of the OLE variant, keeping the kinds the
// rules code tells apart (empty cell, database NULL, whole number, real, text, boolean, date), and
// the conversions of database values to texts, numbers and GUIDs.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/guid.h"

namespace BVT_Lib {

struct DbValue {
  enum class Kind : uint8_t { Empty, Null, Int, Real, Text, Bool, Date };
  Kind kind = Kind::Empty;
  int64_t i = 0;   // Int, Bool (0 or 1)
  double d = 0.0;  // Real, Date (days since 1899-12-30, as the OLE date)
  std::string s;   // Text (Windows-1252)

  static DbValue Empty() { return {}; }
  static DbValue Null() { DbValue v; v.kind = Kind::Null; return v; }
  static DbValue Int(int64_t x) { DbValue v; v.kind = Kind::Int; v.i = x; return v; }
  static DbValue Real(double x) { DbValue v; v.kind = Kind::Real; v.d = x; return v; }
  static DbValue Text(std::string_view x) { DbValue v; v.kind = Kind::Text; v.s = std::string(x); return v; }
  static DbValue Bool(bool x) { DbValue v; v.kind = Kind::Bool; v.i = x ? 1 : 0; return v; }
  bool IsNull() const { return kind == Kind::Null; }
  bool IsEmpty() const { return kind == Kind::Empty; }
  // Same kind and same value.
  bool operator==(const DbValue& o) const;
};

// A value the conversion refuses (a text that is no number for a whole-number column, ...).
class DbValueConversionError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Conversions of cell values; a null pointer throws std::invalid_argument, a NULL gives the default.
std::string DBValue_ToString(const DbValue* value, std::string_view def);
int DBValue_ToInt(const DbValue* value, int def);
double DBValue_ToDouble(const DbValue* value, double def);
CMGuid DBValue_ToGuid(const DbValue* value, const CMGuid* def);
// A GUID as a database value: its text in upper case.
DbValue DbValueToGuid(const CMGuid* guid);

// Locale-free text to real: trimmed, whole text a number, finite.
bool TryParseDouble(std::string_view text, double& value);
double StringToDouble(std::string_view text, double def);

}  // namespace BVT_Lib
