/*
 * Reads and writes reals with std::from_chars and std::to_chars, which take no notice of the
 * locale, and adds what from_chars lacks against strtod: leading blanks, a plus sign, the "0x"
 * prefix and the out-of-range results. The real readers go through ParseRealPrefix and the integer
 * readers through ParseLongPrefix. Both report where the number ended, and ParseWholeReal and
 * ParseDottedIntegers go on from there.
 */
#include "platform/numbers.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>

namespace platform {
namespace {

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return HexDigitValue(c) >= 0; }

// Whether a decimal mantissa text with its exponent, read but out of range, is too large (true)
// or too small (false).
bool Overflows(std::string_view number) {
  // The sum tells on which side of 1 the number lies: "1e400" gives 400 + 1 = 401, too large;
  // "0.001e-400" gives -400 - 2 = -402, too small.
  long digitsBeforePoint = 0, zerosAfterPoint = 0, exponent = 0;
  bool seenPoint = false, seenNonZero = false;
  size_t i = 0;
  for (; i < number.size() && (IsDigit(number[i]) || number[i] == '.'); ++i) {
    char c = number[i];
    if (c == '.') {
      seenPoint = true;
    } else if (c != '0' || seenNonZero) {
      seenNonZero = true;
      if (!seenPoint) ++digitsBeforePoint;
    } else if (seenPoint) {
      ++zerosAfterPoint;
    }
  }
  if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
    // from_chars takes no '+', so it is stepped over.
    std::from_chars(number.data() + i + 1 + (number[i + 1] == '+'), number.data() + number.size(),
                    exponent);
  }
  return exponent + (digitsBeforePoint > 0 ? digitsBeforePoint : -zerosAfterPoint) > 0;
}

// Index of the first character after the leading blanks and one sign.
size_t SkipBlanksAndSign(std::string_view text, bool& negative) {
  size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  return i;
}

}  // namespace

double ParseRealPrefix(std::string_view text, size_t* used) {
  if (used) *used = 0;
  bool negative = false;
  size_t i = SkipBlanksAndSign(text, negative);
  // from_chars accepts a '-' itself, so without this test "+-5" would read as -5.
  if (i >= text.size() || text[i] == '+' || text[i] == '-') return 0.0;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  auto format = std::chars_format::general;
  // "0x" is a prefix only with a hex digit behind it; otherwise "0xg" reads as 0 and `used` stops
  // before the 'x'.
  if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X') &&
      (IsHexDigit(first[2]) || (first[2] == '.' && last - first > 3 && IsHexDigit(first[3])))) {
    first += 2;
    format = std::chars_format::hex;
  }
  double value = 0;
  auto [ptr, ec] = std::from_chars(first, last, value, format);
  if (ec == std::errc::invalid_argument) return 0.0;
  if (ec == std::errc::result_out_of_range)
    value = format == std::chars_format::general && !Overflows(std::string_view(first, ptr - first))
                ? 0.0
                : HUGE_VAL;
  // Counted from the start of the text, so blanks, sign and "0x" are included.
  if (used) *used = static_cast<size_t>(ptr - text.data());
  return negative ? -value : value;
}

// `value` is left alone when the result is false.
bool ParseWholeReal(std::string_view text, double& value) {
  size_t used = 0;
  double v = ParseRealPrefix(text, &used);
  if (used == 0) return false;
  for (size_t i = used; i < text.size(); ++i)
    if (!IsCSpace(text[i])) return false;
  value = v;
  return true;
}

double ParseIniReal(std::string_view text, double def) {
  if (text.size() > kIniRealMax) text = text.substr(0, kIniRealMax);
  if (text.empty()) return def;
  std::string copy(text);
  for (char& c : copy)
    if (c == ',') c = '.';
  // A text without a number gives 0 here, not `def`; "1,5" gives 1.5.
  return ParseReal(copy);
}

long ParseLongPrefix(std::string_view text, size_t* used) {
  if (used) *used = 0;
  bool negative = false;
  size_t i = SkipBlanksAndSign(text, negative);
  if (i >= text.size() || !IsDigit(text[i])) return 0;
  unsigned long magnitude = 0;
  const unsigned long limit = negative ? static_cast<unsigned long>(LONG_MAX) + 1 : LONG_MAX;
  bool saturated = false;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    unsigned d = static_cast<unsigned>(text[i] - '0');
    // Tests whether magnitude * 10 + d would pass the limit without computing it, as that could
    // wrap. The digits after saturation are still passed over, so `used` covers the whole number.
    if (saturated || magnitude > (limit - d) / 10) {
      saturated = true;
      continue;
    }
    magnitude = magnitude * 10 + d;
  }
  if (used) *used = i;
  if (saturated) return negative ? LONG_MIN : LONG_MAX;
  // LONG_MIN has no positive counterpart in long, so the negation is done unsigned.
  return negative ? static_cast<long>(0 - magnitude) : static_cast<long>(magnitude);
}

int ParseDottedIntegers(std::string_view text, int* parts, int count) {
  size_t at = 0;
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      if (at >= text.size() || text[at] != '.') return i;
      ++at;
    }
    size_t used = 0;
    const long v = ParseLongPrefix(text.substr(at), &used);
    // A point without a number behind it ends the list: "5.x" returns 1 and parts[1] keeps its
    // value.
    if (used == 0) return i;
    parts[i] = static_cast<int>(v);
    at += used;
  }
  return count;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string FormatFixed(double value, int decimals) {
  if (decimals < 0) decimals = 6;  // printf's rule for a negative precision
  // A double has at most 309 integer digits; the buffer holds them with every decimal asked for.
  std::string out(330 + static_cast<size_t>(decimals), '\0');
  auto [ptr, ec] = std::to_chars(out.data(), out.data() + out.size(), value,
                                 std::chars_format::fixed, decimals);
  out.resize(ec == std::errc() ? static_cast<size_t>(ptr - out.data()) : 0);
  return out;
}

std::string FormatGeneral(double value, int precision, bool plus) {
  if (precision < 0) precision = 6;
  char buffer[400];
  char* first = buffer;
  // signbit also catches -0.0, for which to_chars writes the '-' itself.
  if (plus && !std::signbit(value)) *first++ = '+';
  // The cap at 340 digits keeps the result within the buffer.
  auto [ptr, ec] = std::to_chars(first, buffer + sizeof buffer, value, std::chars_format::general,
                                 precision > 340 ? 340 : precision);
  return ec == std::errc() ? std::string(buffer, ptr) : std::string();
}

locale_t CNumericLocale() {
  // Made once, at the first call, and kept until the process ends.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

}  // namespace platform
