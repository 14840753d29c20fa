/*
 * Writes table values as grid cell text. FormatGridValue picks the value or the column's null
 * value, and KindText converts it by column kind. Number formats arrive as plain data, so
 * OnePlaceholder takes them apart and a checked format is rebuilt before any printf-style
 * formatting sees it; a rejected one falls back to the plain number. Boolean formats are split by
 * StringArray_FromStream instead. Conversion errors of the value itself reach the caller, those of
 * the null value end as a blank cell.
 */
#include "rules/data/grid_format.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/numbers.h"
#include "platform/text.h"

namespace BVT_Lib {

namespace {

// The one conversion of a format: its text from '%' to the conversion letter and the letter.
// "%%" is a literal; '*', positional arguments and a second placeholder make the format unusable.
bool OnePlaceholder(std::string_view format, std::string& prefix, std::string& flagsWidth, std::string& suffix,
                    char& conversion) {
  // Gives back the pieces around the single conversion: "%5.2f km" yields flagsWidth "%5.2",
  // conversion 'f' and suffix " km". The outputs may be partly filled when the result is false.
  size_t found = std::string_view::npos, end = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    // A doubled percent sign stays doubled in prefix or suffix, so the later formatting still
    // prints it as one.
    if (i + 1 < format.size() && format[i + 1] == '%') {
      ++i;
      continue;
    }
    if (found != std::string_view::npos) return false;
    size_t j = i + 1;
    while (j < format.size() && std::strchr("-+ 0#", format[j]) && format[j] != '\0') ++j;
    while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
    if (j < format.size() && format[j] == '.') {
      ++j;
      while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
    }
    // Length letters are skipped, not kept: "%lld" and "%hd" both leave flagsWidth "%" and
    // conversion 'd', and the caller supplies the length that fits its argument.
    const size_t lengthAt = j;
    while (j < format.size() && std::strchr("hlLqjzt", format[j]) && format[j] != '\0') ++j;
    // A '%' with no conversion letter after it, as in "50 %", makes the format unusable.
    if (j >= format.size()) return false;
    found = i;
    end = j;
    flagsWidth = std::string(format.substr(i, lengthAt - i));  // flags, width and precision; no length
    conversion = format[j];
  }
  if (found == std::string_view::npos) return false;
  if (flagsWidth.size() > 12) return false;  // widths beyond reason
  prefix = std::string(format.substr(0, found));
  suffix = std::string(format.substr(end + 1));
  return true;
}

}  // namespace

bool FormatWholeNumber(std::string_view format, long value, std::string& out) {
  std::string prefix, flagsWidth, suffix;
  char c = 0;
  // strchr also finds the terminating zero of its list, so a zero character has to be ruled out
  // separately.
  if (!OnePlaceholder(format, prefix, flagsWidth, suffix, c) || !std::strchr("diuxXo", c) || c == '\0') return false;
  // The argument is a long, so the "l" is put in here: "%5d" becomes "%5ld".
  const std::string checked = prefix + flagsWidth + "l" + c + suffix;
  out = platform::Format(checked.c_str(), value);  // the format holds exactly one %l<integer> here
  return true;
}

bool FormatRealNumber(std::string_view format, double value, std::string& out) {
  std::string prefix, flagsWidth, suffix;
  char c = 0;
  if (!OnePlaceholder(format, prefix, flagsWidth, suffix, c) || !std::strchr("fFeEgG", c) || c == '\0') return false;
  const std::string checked = prefix + flagsWidth + c + suffix;
  out = platform::Format(checked.c_str(), value);  // the format holds exactly one real placeholder
  return true;
}

bool DBValue_ToBool(const DbValue* value, bool def) {
  if (!value) throw std::invalid_argument("DBValue_ToBool: Null value pointer.");
  switch (value->kind) {
    // NULL takes the caller's default, while Empty is false whatever the default is.
    case DbValue::Kind::Null: return def;
    case DbValue::Kind::Empty: return false;
    case DbValue::Kind::Int:
    case DbValue::Kind::Bool: return value->i != 0;
    case DbValue::Kind::Real:
    case DbValue::Kind::Date: return value->d != 0.0;
    case DbValue::Kind::Text: {
      const std::string_view t = platform::Trim(value->s);
      if (platform::EqualsNoCase(t, "True")) return true;
      if (platform::EqualsNoCase(t, "False")) return false;
      // Any other text must be a number: "2" is true, "0" is false, and "yes" throws.
      double d = 0;
      if (!TryParseDouble(t, d)) throw DbValueConversionError("Type mismatch: not a boolean");
      return d != 0.0;
    }
  }
  return def;
}

void StringArray_FromStream(std::string_view text, std::string_view separator, std::string_view marker,
                            std::vector<std::string>* result) {
  if (!result) throw std::invalid_argument("StringArray_FromStream: Null result pointer.");
  result->clear();
  if (separator.empty()) throw std::invalid_argument("StringArray_FromStream: Empty stream separator.");
  if (text == marker) return;
  size_t from = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, from)) {
    result->emplace_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  // For "a|b|" the loop adds "a" and "b" and leaves nothing over, then the check below adds the
  // empty last piece.
  if (from < text.size()) result->emplace_back(text.substr(from));
  if (text.size() >= separator.size() && text.substr(text.size() - separator.size()) == separator)
    result->emplace_back();
}

namespace {

std::string BoolText(bool b, std::string_view format) {
  std::vector<std::string> parts;
  try {
    StringArray_FromStream(format, "|", "", &parts);
  } catch (const std::invalid_argument&) {
    parts.clear();
  }
  // Only exactly two pieces count. "Yes|" gives "Yes" and a blank, while "Yes|No|" has three
  // pieces and falls back to True and False, as does a blank format.
  if (parts.size() != 2) return b ? "True" : "False";
  return b ? parts[0] : parts[1];
}

std::string IntText(long v, std::string_view format) {
  std::string out;
  const std::string_view f = platform::Trim(format);
  // The plain number also serves a format of the wrong sort, such as "%.2f" on an integer.
  if (f.empty() || !FormatWholeNumber(f, v, out)) out = std::to_string(v);
  return out;
}

std::string RealText(double v, std::string_view format) {
  std::string out;
  const std::string_view f = platform::Trim(format);
  if (f.empty() || !FormatRealNumber(f, v, out)) out = platform::FormatFixed(v, 6);
  return out;
}

// The non-null text of a value of that kind.
std::string KindText(int kind, std::string_view format, const DbValue& value) {
  switch (kind) {
    case kGridBool: return BoolText(DBValue_ToBool(&value, false), format);
    case kGridInt:
    case kGridImage: return IntText(DBValue_ToInt(&value, 0), format);
    case kGridReal: return RealText(DBValue_ToDouble(&value, 0.0), format);
    default: return DBValue_ToString(&value, "");
  }
}

bool IsNumberKind(int kind) { return kind == kGridBool || kind == kGridInt || kind == kGridReal || kind == kGridImage; }

}  // namespace

std::string FormatGridValue(int kind, std::string_view format, const DbValue& nullValue, const DbValue& value) {
  // An unknown column kind is treated as text, which ignores the format.
  if (!value.IsNull()) return KindText(IsNumberKind(kind) ? kind : kGridText, format, value);
  // A text null value is shown as it stands in every kind of column, so an integer column can show
  // "n/a".
  if (nullValue.kind == DbValue::Kind::Text) return nullValue.s;
  if (!IsNumberKind(kind) || nullValue.IsEmpty() || nullValue.IsNull()) return {};
  try {
    return KindText(kind, format, nullValue);
  } catch (const DbValueConversionError&) {
    return {};
  }
}

}  // namespace BVT_Lib
