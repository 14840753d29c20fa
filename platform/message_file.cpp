/*
 * Splits message data into keys and raw texts, and expands the backslash escapes in a separate
 * step left to the caller. The keys and texts handed out are views into the caller's bytes, so
 * they live no longer than those do.
 */
#include "platform/message_file.h"

#include "platform/numbers.h"

namespace platform {
namespace {
int HexDigit(char c) { return HexDigitValue(c); }
bool Blank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

bool ParseMessageLine(std::string_view line, std::string_view& key, std::string_view& text) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  // "A1  Hello " gives the key "A1" and the text "Hello". A line that begins with a blank gets an
  // empty key and so counts as a line without one.
  size_t k = 0;
  while (k < line.size() && !Blank(line[k])) ++k;
  key = line.substr(0, k);
  while (k < line.size() && Blank(line[k])) ++k;
  text = line.substr(k);
  while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
  return !key.empty();
}

std::string UnescapeMessage(std::string_view text, std::string_view newline) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\\' || i + 1 >= text.size()) {
      out += c;
      continue;
    }
    const char n = text[i + 1];
    if (n == 'n') {
      out += newline;
      ++i;
    } else if (n == 't') {
      out += '\t';
      ++i;
    } else if (n == 'x' && i + 3 < text.size() && HexDigit(text[i + 2]) >= 0 &&
               HexDigit(text[i + 3]) >= 0) {
      // "\x41" gives 4 * 16 + 1 = 65, 'A'; without two hex digits the backslash stays.
      out += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
      i += 3;
    } else {
      out += c;  // a lone backslash stays as written
    }
  }
  return out;
}

void ForEachMessageLine(std::string_view data,
                        const std::function<void(std::string_view, std::string_view)>& take) {
  size_t pos = 0;
  while (pos < data.size()) {
    size_t end = data.find('\n', pos);
    if (end == std::string_view::npos) end = data.size();
    std::string_view key, text;
    if (ParseMessageLine(data.substr(pos, end - pos), key, text)) take(key, text);
    // After a last line without '\n' this lands one past the data's size, which ends the loop.
    pos = end + 1;
  }
}

}  // namespace platform
