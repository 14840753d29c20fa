#include "libs/qvpdal/engine/translator.h"

#include <filesystem>

#include "platform/paths.h"

namespace qvpdal {

MTranslator::MTranslator(std::string_view fileName) : fileName_(fileName.substr(0, 255)) {}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
bool Blank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::string MTranslator::Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[i + 1];
    if (next == 'n') {
      out += "\r\n";
      ++i;
    } else if (next == 't') {
      out += '\t';
      ++i;
    } else if (next == 'x' && i + 3 < text.size() && HexDigit(text[i + 2]) >= 0 && HexDigit(text[i + 3]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
      i += 3;
    } else {
      out += '\\';  // any other escape stays as written
    }
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> MTranslator::Parse(std::string_view data) {
  std::vector<std::pair<std::string, std::string>> entries;
  size_t pos = 0;
  while (pos < data.size()) {
    size_t end = data.find('\n', pos);
    if (end == std::string_view::npos) end = data.size();
    std::string_view line = data.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t k = 0;
    while (k < line.size() && !Blank(line[k])) ++k;
    std::string_view key = line.substr(0, k);
    while (k < line.size() && Blank(line[k])) ++k;
    std::string_view text = line.substr(k);
    while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
    if (key.empty() || text.empty()) continue;
    entries.emplace_back(std::string(key), text.find('\\') != std::string_view::npos ? Unescape(text) : std::string(text));
  }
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
