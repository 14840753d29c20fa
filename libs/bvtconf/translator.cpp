#include "libs/bvtconf/translator.h"

#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/paths.h"
#include "platform/ui_service.h"

namespace bvtconf {

namespace {

std::string Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char c = text[i + 1];
      if (c == 'n') { out += '\n'; ++i; continue; }
      if (c == 't') { out += '\t'; ++i; continue; }
      if (c == 'x' && i + 3 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
          std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
        out += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
        i += 3;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::unique_ptr<MTranslator>& Instance() {
  static std::unique_ptr<MTranslator> translator;
  return translator;
}

bool& Warned() {
  static bool warned = false;
  return warned;
}

int& Loaded() {
  static int loaded = 0;
  return loaded;
}

}  // namespace

int MTranslator::LoadStrings() {
  texts_.clear();
  std::string bytes;
  if (!platform::ReadFileBytes(platform::ToHostPath(path_), bytes)) return -1;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    std::string_view line(bytes.data() + pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t keyEnd = line.find_first_of(" \t");
    const std::string_view key = line.substr(0, keyEnd);
    if (key.empty()) continue;
    std::string_view text;
    if (keyEnd != std::string_view::npos) {
      text = line.substr(keyEnd);
      const size_t first = text.find_first_not_of(" \t");
      text = first == std::string_view::npos ? std::string_view() : text.substr(first);
      const size_t last = text.find_last_not_of(" \t");
      text = last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
    }
    texts_.emplace(std::string(key), Unescape(text));
  }
  return static_cast<int>(texts_.size());
}

std::string MTranslator::Message(std::string_view key) const {
  auto it = texts_.find(key);
  return it == texts_.end() ? std::string(key) : it->second;
}

const MTranslator& Translator(bool warnWhenMissing) {
  auto& translator = Instance();
  if (!translator) {
    std::error_code ec;
    auto file = platform::ResolveCase(platform::ProgramFolder() / "BVTCONF.MSG");
    if (!std::filesystem::is_regular_file(file, ec)) {
      file = platform::ResolveCase(platform::WindowsFolder() / "BVTCONF.MSG");
    }
    translator = std::make_unique<MTranslator>(file.string());
    Loaded() = translator->LoadStrings();
  }
  if (warnWhenMissing && Loaded() <= 0 && !Warned()) {
    Warned() = true;
    platform::Ui().MessageBox("CONFIGURATORE - Caricamento delle stringhe fallito", "BVTConf",
                              platform::MB_OK | platform::MB_ICONWARNING);
  }
  return *translator;
}

std::string Msg(std::string_view key) { return Translator().Message(key); }

std::string MsgWith(std::string_view key, std::string_view arg) {
  std::string text = Msg(key);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, arg);
  return text;
}

void ResetTranslator() {
  Instance().reset();
  Warned() = false;
  Loaded() = 0;
}

}  // namespace bvtconf
