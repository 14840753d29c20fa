/*
 * Converts GUIDs and booleans to and from their texts, checking the layout of a GUID before it is
 * parsed.
 */
#include "rules/data/guid_text.h"

#include <stdexcept>

#include "platform/numbers.h"
#include "platform/text.h"

namespace BVT_Lib {

std::string GuidToString(const CMGuid& guid) { return platform::ToLower(guid.ToString()); }

CMGuid GuidFromString(std::string_view text) {
  // Exactly 36 characters: hyphens at 8, 13, 18, 23, hexadecimal digits elsewhere.
  bool ok = text.size() == 36;
  // The loop stops at the first wrong character, and a text of another length, such as one in
  // braces, never enters it.
  for (size_t i = 0; ok && i < text.size(); ++i) {
    bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    ok = hyphen ? text[i] == '-' : platform::HexDigitValue(text[i]) >= 0;
  }
  // A bad layout and a failed parse both end in the same exception below.
  std::optional<CMGuid> g = ok ? CMGuid::FromString(text) : std::nullopt;
  if (!g) throw std::invalid_argument("CMGuid::FromString: Unable to convert string to guid");
  return *g;
}

std::string BoolToText(bool value) { return value ? "True" : "False"; }

bool TextToBool(std::string_view text, bool& result) {
  std::string_view t = platform::Trim(text);
  if (platform::EqualsNoCase(t, "True")) { result = true; return true; }
  if (platform::EqualsNoCase(t, "False")) { result = false; return true; }
  return false;
}

// On any number but 0 and 1 `value` stays untouched, which lets StringToBool fall back to its
// default: "2" with default true gives true.
bool ParseBoolDigit(std::string_view text, bool& value) {
  long n = platform::ParseLongPrefix(text);
  if (n != 0 && n != 1) return false;
  value = n == 1;
  return true;
}

bool StringToBool(std::string_view text, bool def) {
  bool v = def;
  return ParseBoolDigit(text, v) ? v : def;
}

}  // namespace BVT_Lib
