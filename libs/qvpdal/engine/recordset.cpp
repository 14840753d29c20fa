/*
 * Walks result rows held in memory and converts their values for callers. A RowSet pairs the rows
 * with a name index, and a Recordset shares one through a pointer, adding just an open flag and a
 * forward position, so several cursors can walk the same rows independently. Field checks the
 * cursor, locates the column and returns a reference into the shared rows; the conversion
 * functions then turn that value into text or a number, or throw DalError. The remaining helpers
 * copy, escape and patch text.
 */
#include "libs/qvpdal/engine/recordset.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "libs/qvpdal/engine/dal_error.h"
#include "platform/text.h"
#include "platform/numbers.h"

namespace qvpdal {

void RowSet::SetNames(std::vector<std::string> columnNames) {
  names = std::move(columnNames);
  index.clear();
  // emplace leaves an existing key alone, so for columns "ID" and "id" the lookup gives column 0.
  for (size_t n = 0; n < names.size(); ++n) index.emplace(platform::ToLower(names[n]), static_cast<int>(n));
}

int RowSet::Find(std::string_view name) const {
  auto it = index.find(platform::ToLower(name));
  return it == index.end() ? -1 : it->second;
}

// Closed, without rows and past the last row all count as the end, so code that tests Eof first
// does not dereference a null rows_.
bool Recordset::Eof() const { return !open_ || !rows_ || position_ >= rows_->rows.size(); }

void Recordset::MoveNext() {
  // Eof is also true for a closed recordset, so the open test has to come first for the caller to
  // get the "closed" error.
  if (!open_) throw DalError(kErrorObjectClosed, "Operation is not allowed when the object is closed.");
  if (Eof()) throw DalError(kErrorEof, "Either BOF or EOF is True, or the current record has been deleted.");
  ++position_;
}

void Recordset::CheckReadable() const {
  if (!open_) throw DalError(kErrorObjectClosed, "Operation is not allowed when the object is closed.");
  if (Eof()) throw DalError(kErrorEof, "Either BOF or EOF is True, or the current record has been deleted.");
}

const Value& Recordset::Field(std::string_view name) const {
  CheckReadable();
  int column = rows_->Find(name);
  if (column < 0)
    throw DalError(kErrorItemNotFound,
                   "Item cannot be found in the collection corresponding to the requested name or ordinal.");
  // The reference points into the shared rows: MoveNext leaves it valid, but some owner must keep
  // the RowSet alive while it is used.
  return rows_->rows[position_][static_cast<size_t>(column)];
}

const Value& Recordset::Field(int position) const {
  CheckReadable();
  const auto& row = rows_->rows[position_];
  if (position < 0 || static_cast<size_t>(position) >= row.size())
    throw DalError(kErrorItemNotFound,
                   "Item cannot be found in the collection corresponding to the requested name or ordinal.");
  return row[static_cast<size_t>(position)];
}

namespace {

DalError Mismatch() { return DalError(kErrorTypeMismatch, "Type mismatch."); }
DalError Overflow() { return DalError(kErrorOverflow, "Overflow."); }

// The variant rule for a real that becomes an integer: round half to even.
int64_t RoundHalfEven(double d) {
  // nearbyint follows the current rounding mode, by default to nearest even: 2.5 gives 2 and 3.5
  // gives 4.
  double r = std::nearbyint(d);
  return static_cast<int64_t>(r);
}

// An integer from a value, with the range of the target checked.
int64_t AsInteger(const Value& v, bool nullIsError, int64_t lo, int64_t hi) {
  using K = Value::Kind;
  int64_t out = 0;
  switch (v.kind) {
    case K::Null:
      if (nullIsError) throw Mismatch();
      return 0;
    case K::Int:
      out = v.i;
      break;
    case K::Real:
      // Rejects NaN, infinities and far values before the cast, which would be undefined for them.
      // The half-unit margin admits reals that may still round into range: for int16, 32767.4
      // becomes 32767, while 32767.5 rounds to 32768 and fails the last check.
      if (!std::isfinite(v.d) || v.d < static_cast<double>(lo) - 0.5 || v.d > static_cast<double>(hi) + 0.5)
        throw Overflow();
      out = RoundHalfEven(v.d);
      break;
    case K::Text: {
      std::string_view t = platform::Trim(v.s);
      if (t.empty()) throw Mismatch();
      std::string_view digits = t;
      // from_chars does not accept a leading plus sign.
      if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
      auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
      if (ec == std::errc::result_out_of_range) throw Overflow();
      if (ec != std::errc() || ptr != digits.data() + digits.size()) {
        // Text that is not wholly an integer is parsed again as a real and goes through the Real
        // case for rounding and range: "2.5" gives 2, "1e3" gives 1000.
        double d = 0;
        auto [p2, e2] = std::from_chars(digits.data(), digits.data() + digits.size(), d);
        if (e2 != std::errc() || p2 != digits.data() + digits.size()) throw Mismatch();
        return AsInteger(Value::Real(d), false, lo, hi);
      }
      break;
    }
  }
  if (out < lo || out > hi) throw Overflow();
  return out;
}

}  // namespace

std::string AsText(const Value& v) {
  using K = Value::Kind;
  switch (v.kind) {
    case K::Null: return {};
    case K::Text: return v.s;
    case K::Int: return std::to_string(v.i);
    case K::Real: return platform::FormatGeneral(v.d, 15);
  }
  return {};
}

int32_t AsInt32(const Value& v, bool nullIsError) {
  return static_cast<int32_t>(AsInteger(v, nullIsError, std::numeric_limits<int32_t>::min(),
                                        std::numeric_limits<int32_t>::max()));
}

int16_t AsInt16(const Value& v, bool nullIsError) {
  return static_cast<int16_t>(AsInteger(v, nullIsError, std::numeric_limits<int16_t>::min(),
                                        std::numeric_limits<int16_t>::max()));
}

double AsReal(const Value& v, bool nullIsError) {
  using K = Value::Kind;
  switch (v.kind) {
    case K::Null:
      if (nullIsError) throw Mismatch();
      return 0.0;
    case K::Int: return static_cast<double>(v.i);
    case K::Real: return v.d;
    case K::Text: {
      std::string_view t = platform::Trim(v.s);
      double d = 0;
      auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
      // The whole trimmed text has to be consumed, so "12x" is a mismatch instead of 12.
      if (t.empty() || ec != std::errc() || ptr != t.data() + t.size()) throw Mismatch();
      return d;
    }
  }
  return 0.0;
}

void CopyText(std::string_view text, char* buffer, size_t size, bool zeroFill) {
  if (!buffer || size == 0) return;
  // One byte is kept for the terminator: "abcdef" into 5 bytes copies "abcd". The zero fill covers
  // at least that byte, so it terminates too.
  size_t n = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  if (zeroFill) std::memset(buffer + n, 0, size - n);
  else buffer[n] = '\0';
}

void CopyFieldText(const Value& v, char* buffer, size_t size) { CopyText(AsText(v), buffer, size); }

size_t EscapeSqlQuotes(std::string& out, std::string_view in) {
  // The output is cleared before the input is read, so `in` must not be a view of `out`. O'Brien
  // becomes O''Brien and counts 1.
  out.clear();
  size_t doubled = 0;
  for (char c : in) {
    out += c;
    if (c == '\'') {
      out += '\'';
      ++doubled;
    }
  }
  return doubled;
}

void ReplaceInPlace(char* text, std::string_view pattern, std::string_view replacement) {
  // Equal lengths keep the string's size, so the copy back stays within the caller's text and its
  // terminator remains in place.
  if (!text || pattern.empty() || pattern.size() != replacement.size()) return;
  std::string copy(text);
  size_t pos = 0;
  while ((pos = copy.find(pattern, pos)) != std::string::npos) {
    copy.replace(pos, pattern.size(), replacement);
    // Continues after the replacement, so text just written is not matched again.
    pos += replacement.size();
  }
  std::memcpy(text, copy.data(), copy.size());
}

}  // namespace qvpdal
