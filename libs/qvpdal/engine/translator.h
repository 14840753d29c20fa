#pragma once
// The library's message tables: a text file of "KEY<blanks>text" lines whose texts the exports
// hand out in place of the keys.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qvpdal {

class MTranslator {
 public:
  explicit MTranslator(std::string_view fileName);
  virtual ~MTranslator() = default;

  // 1 when the file was read; -1 open, -2 size, -5 read, -6 empty (the table stays as it was).
  int LoadStrings();
  // The text of a key (exact match), or the key itself.
  std::string Message(std::string_view key) const;
  const char* Message(const char* key) const;
  const std::string& FileName() const { return fileName_; }
  size_t Count() const { return entries_.size(); }

  // The table of a file's contents (tests and the loader).
  static std::vector<std::pair<std::string, std::string>> Parse(std::string_view data);
  // Expands \n (CR LF), \t and \xHH in place of their escapes.
  static std::string Unescape(std::string_view text);

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
  std::string fileName_;
  mutable std::string last_;
};

// The tables that the closing exports delete (created again on next use).
std::unique_ptr<MTranslator>& MachTypeTexts();
std::unique_ptr<MTranslator>& FilterTexts();
void DeleteTextTables();

}  // namespace qvpdal
