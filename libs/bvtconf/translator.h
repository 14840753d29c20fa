#pragma once
// The library's user-visible texts: message keys translated through the message file
// "BVTCONF.MSG" (one message per line: the key, blanks or tabs, the text; "\n", "\t" and "\xHH"
// escapes). A key the file lacks shows as the key itself.
#include <map>
#include <string>
#include <string_view>

namespace bvtconf {

class MTranslator {
 public:
  explicit MTranslator(std::string path) : path_(std::move(path)) {}
  // Number of messages loaded; 0 or less when the file cannot be read.
  int LoadStrings();
  std::string Message(std::string_view key) const;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::map<std::string, std::string, std::less<>> texts_;
};

// The library's translator, created on first use from "BVTCONF.MSG" beside the running program,
// else in the Windows folder. Only dialogs warn (once) when the file cannot be loaded.
const MTranslator& Translator(bool warnWhenMissing = false);
// Text of a message key.
std::string Msg(std::string_view key);
// Text of a message key with its first "%s" replaced by `arg` (no other format is interpreted).
std::string MsgWith(std::string_view key, std::string_view arg);
// Drops the translator so that the next use loads the file again (tests, unload).
void ResetTranslator();

}  // namespace bvtconf
