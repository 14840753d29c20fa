/*
 * Reads a message file of keys and texts into a list and gives out the text of a key, or the key
 * itself when the list has none. LoadStrings() reads the file whole and leaves its lines to
 * Parse(); until it has succeeded, lookups return their keys. The process-wide tables start as
 * null pointers, and DeleteTextTables() makes them null again.
 */
#include "libs/qvpdal/engine/translator.h"

#include <filesystem>

#include "platform/message_file.h"
#include "platform/paths.h"

namespace qvpdal {

MTranslator::MTranslator(std::string_view fileName) : fileName_(fileName.substr(0, 255)) {}

std::string MTranslator::Unescape(std::string_view text) { return platform::UnescapeMessage(text, "\r\n"); }

std::vector<std::pair<std::string, std::string>> MTranslator::Parse(std::string_view data) {
  std::vector<std::pair<std::string, std::string>> entries;
  platform::ForEachMessageLine(data, [&entries](std::string_view key, std::string_view text) {
    if (!text.empty()) entries.emplace_back(std::string(key), Unescape(text));
  });
  return entries;
}

int MTranslator::LoadStrings() {
  std::string data;
  std::error_code ec;
  const auto path = platform::ToHostPath(fileName_);
  if (!std::filesystem::is_regular_file(path, ec)) return -1;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return -2;
  if (!platform::ReadFileBytes(path, data)) return -5;
  if (size == 0 || data.empty()) return -6;
  entries_ = Parse(data);
  return 1;
}

std::string MTranslator::Message(std::string_view key) const {
  for (const auto& [k, text] : entries_) {
    if (k == key) return text;  // the first line of a key wins
  }
  return std::string(key);
}

// The result points into the table or is the caller's own key, so a text is valid only until
// LoadStrings() replaces the entries or the table is deleted.
const char* MTranslator::Message(const char* key) const {
  if (!key) return nullptr;
  for (const auto& [k, text] : entries_) {
    if (k == key) return text.c_str();
  }
  return key;
}

std::unique_ptr<MTranslator>& MachTypeTexts() {
  static std::unique_ptr<MTranslator> table;
  return table;
}

std::unique_ptr<MTranslator>& FilterTexts() {
  static std::unique_ptr<MTranslator> table;
  return table;
}

void DeleteTextTables() {
  MachTypeTexts().reset();
  FilterTexts().reset();
}

}  // namespace qvpdal
