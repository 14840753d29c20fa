#pragma once
// 8-bit text as the stored files hold it (Windows-1252), and its conversions at the edges.
#include <cstdarg>
#include <string>
#include <string_view>

namespace platform {

// Windows-1252 bytes to UTF-8. The five bytes the code page leaves undefined map to the C1 controls
// of the same value (as Windows does), so every byte string survives a round trip.
std::string Cp1252ToUtf8(std::string_view text);
// UTF-8 to Windows-1252; characters the code page cannot hold become `replacement`.
// Malformed UTF-8 sequences also become `replacement`.
std::string Utf8ToCp1252(std::string_view text, char replacement = '?');
// True when `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// Upper / lower case of one Windows-1252 byte, with the ANSI code page rules (accented letters too).
char ToUpperAnsi(char c);
char ToLowerAnsi(char c);
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

// Case-insensitive comparison with the ANSI rules: <0, 0, >0 like strcmp.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
// Case-insensitive strict weak ordering, for maps keyed by names.
struct LessNoCase {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return CompareNoCase(a, b) < 0; }
};

// printf-style formatting into a std::string; numbers in the C form, whatever the locale.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* fmt, va_list args);

// Blanks (space, tab, CR, LF) trimmed from both ends / the left / the right.
std::string_view Trim(std::string_view text);
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);

}  // namespace platform
