#include "rules/data/db_value.h"

#include <cmath>

#include "platform/numbers.h"
#include "platform/text.h"
#include "rules/data/guid_text.h"

namespace BVT_Lib {

bool DbValue::operator==(const DbValue& o) const {
  if (kind != o.kind) return false;
  switch (kind) {
    case Kind::Empty:
    case Kind::Null: return true;
    case Kind::Int:
    case Kind::Bool: return i == o.i;
    case Kind::Real:
    case Kind::Date: return d == o.d;
    case Kind::Text: return s == o.s;
  }
  return false;
}

namespace {

const DbValue& Checked(const DbValue* value, const char* function, const char* message) {
  if (!value) throw std::invalid_argument(std::string(function) + ": " + message);
  return *value;
}

// A whole number from a text the way the OLE conversion takes it: the whole text a number.
int64_t TextToWhole(std::string_view text) {
  double d = 0;
  if (!TryParseDouble(text, d)) throw DbValueConversionError("Type mismatch: not a number");
  return static_cast<int64_t>(std::nearbyint(d));  // half to even, as the variant conversion
}

}  // namespace

std::string DBValue_ToString(const DbValue* value, std::string_view def) {
  const DbValue& v = Checked(value, "DBValue_ToString", "Empty value pointer.");
  switch (v.kind) {
    case DbValue::Kind::Null: return std::string(def);
    case DbValue::Kind::Empty: return {};
    case DbValue::Kind::Int: return std::to_string(v.i);
    case DbValue::Kind::Bool: return v.i ? "True" : "False";
    case DbValue::Kind::Real:
    case DbValue::Kind::Date: return platform::FormatGeneral(v.d, 15);
    case DbValue::Kind::Text: return v.s;
  }
  return {};
}

int DBValue_ToInt(const DbValue* value, int def) {
  const DbValue& v = Checked(value, "DBValue_ToInt", "Empty value pointer.");
  switch (v.kind) {
    case DbValue::Kind::Null: return def;
    case DbValue::Kind::Empty: return 0;
    case DbValue::Kind::Int: return static_cast<int>(v.i);
    case DbValue::Kind::Bool: return v.i ? -1 : 0;
    case DbValue::Kind::Real:
    case DbValue::Kind::Date: return static_cast<int>(std::nearbyint(v.d));
    case DbValue::Kind::Text: return static_cast<int>(TextToWhole(v.s));
  }
  return def;
}

double DBValue_ToDouble(const DbValue* value, double def) {
  const DbValue& v = Checked(value, "DBValue_ToDouble", "Empty value pointer.");
  switch (v.kind) {
    case DbValue::Kind::Null: return def;
    case DbValue::Kind::Empty: return 0.0;
    case DbValue::Kind::Int: return static_cast<double>(v.i);
    case DbValue::Kind::Bool: return v.i ? -1.0 : 0.0;
    case DbValue::Kind::Real:
    case DbValue::Kind::Date: return v.d;
    case DbValue::Kind::Text: {
      double d = 0;
      if (!TryParseDouble(v.s, d)) throw DbValueConversionError("Type mismatch: not a number");
      return d;
    }
  }
  return def;
}

CMGuid DBValue_ToGuid(const DbValue* value, const CMGuid* def) {
  const DbValue& v = Checked(value, "DBValue_ToGuid", "Null value pointer.");
  if (v.IsNull()) return def ? *def : CMGuid{};
  return GuidFromString(DBValue_ToString(&v, ""));
}

DbValue DbValueToGuid(const CMGuid* guid) {
  if (!guid) throw std::invalid_argument("DbValueToGuid: Null value pointer.");
  return DbValue::Text(platform::ToUpper(GuidToString(*guid)));
}

bool TryParseDouble(std::string_view text, double& value) {
  std::string_view t = platform::Trim(text);
  if (t.empty()) return false;
  double d = 0;
  if (!platform::ParseWholeReal(t, d) || std::isinf(d) || std::isnan(d)) return false;
  value = d;
  return true;
}

double StringToDouble(std::string_view text, double def) {
  double d = 0;
  return TryParseDouble(text, d) ? d : def;
}

}  // namespace BVT_Lib
