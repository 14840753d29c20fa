#pragma once
// Message texts: every text shown to the user is named by a key and looked up in the message
// file of the installed language.
#include <map>
#include <string>
#include <string_view>

// The loaded message file: one message per line, the key up to the first blank or tab, then the
// text (trailing blanks and tabs removed) in which "\n", "\t" and "\xHH" stand for a line break,
// a tab and that character.
class MTranslator {
 public:
  explicit MTranslator(std::string path);
  // Reads the file; the number of messages (0 when the file cannot be read or holds none).
  int LoadStrings();
  // The text of `key`, or the key itself when unknown.
  std::string Message(std::string_view key) const;
  bool Has(std::string_view key) const;
  int Count() const { return static_cast<int>(messages_.size()); }
  const std::string& Path() const { return path_; }

  // One line's key and text; false for a line without a key.
  static bool ParseLine(std::string_view line, std::string& key, std::string& text);
  // "\n", "\t", "\xHH" (and "\\") of a text.
  static std::string Unescape(std::string_view text);

 private:
  std::string path_;
  std::map<std::string, std::string, std::less<>> messages_;  // keys are case-sensitive
};

// The text of `key` in the loaded message file; the key itself without one or when unknown.
std::string GetMessageText(std::string_view key);
inline std::string GetMessageTextStd(std::string_view key) { return GetMessageText(key); }

// The flag of the current language in a LNGSETUP.CFG file; 0 when the file cannot be read, no
// current language is named, or it is not listed.
short ReadLanguageSetupFile(std::string_view path);
