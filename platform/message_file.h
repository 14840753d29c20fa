#pragma once
// Message files: one message a line, the key up to the first blank or tab, then the text, in which
// "\n", "\t" and "\xHH" stand for a line break, a tab and that byte.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// One line's key and raw text (line terminators, and blanks and tabs around the text, removed);
// false for a line without a key.
bool ParseMessageLine(std::string_view line, std::string_view& key, std::string_view& text);
// The text with its escapes expanded; "\n" becomes `newline`, any other backslash stays.
std::string UnescapeMessage(std::string_view text, std::string_view newline);
// Calls `take(key, rawText)` for each line of a file's bytes that has a key, in file order.
void ForEachMessageLine(std::string_view data,
                        const std::function<void(std::string_view, std::string_view)>& take);

}  // namespace platform
