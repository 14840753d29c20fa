#pragma once
// Numbers as text in the C form ('.' as the decimal point, no grouping), whatever the process
// locale says: stored files and peers always use this form, and a Qt program runs in the user's
// locale, where the C library's conversions would read "1.5" as 1 and write "1,500000".
#include <clocale>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The leading real of the text with the rules of strtod: leading blanks, a sign, digits with an
// optional '.', an optional exponent, "inf"/"nan", hexadecimal "0x...". 0 when there is none.
// `used` (when given) gets the count of characters read, 0 when no number was read. Out of range:
// +-HUGE_VAL or 0, as strtod gives.
double ParseRealPrefix(std::string_view text, size_t* used = nullptr);
// atof: the leading real, 0 when there is none.
inline double ParseReal(std::string_view text) { return ParseRealPrefix(text); }
// True when the whole text (blanks around it allowed) is one real.
bool ParseWholeReal(std::string_view text, double& value);
// Longest text a real read of an INI value looks at (the profile reader's buffer).
inline constexpr size_t kIniRealMax = 127;
// A real of an INI value: `def` when the text is empty, else its first kIniRealMax characters
// with ',' read as '.'.
double ParseIniReal(std::string_view text, double def);

// The leading integer of the text with the rules of strtol in base 10 (leading blanks, a sign,
// digits; the long range saturates). `used` as for ParseRealPrefix.
long ParseLongPrefix(std::string_view text, size_t* used = nullptr);
// atoi.
inline int ParseInt(std::string_view text) { return static_cast<int>(ParseLongPrefix(text)); }

// Integers separated by single points ("5.0.12"), as sscanf reads "%d.%d.%d": fills `parts`
// from the left and returns how many were read.
int ParseDottedIntegers(std::string_view text, int* parts, int count);

// Value of a hexadecimal digit, -1 for any other character.
int HexDigitValue(char c);

// "%.<decimals>f": fixed notation.
std::string FormatFixed(double value, int decimals = 6);
// "%.<precision>g" ("%+.<precision>g" with `plus`): the shorter of fixed and exponent notation.
std::string FormatGeneral(double value, int precision = 6, bool plus = false);

// The C locale, for the few calls that must run printf-style formats (platform::Format).
locale_t CNumericLocale();

}  // namespace platform
