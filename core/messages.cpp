/*
 * Loads message texts into a map and answers lookups by key. LoadMessageFile picks the file, fills
 * a new MTranslator and stores it in the runtime data only when it holds at least one message;
 * GetMessageText then reaches it through cpdata and otherwise hands back the key.
 * ReadLanguageSetupFile works apart from this and takes the current language's flag from a setup
 * file.
 */
#include "core/messages.h"

#include <fstream>

#include "core/app_log.h"
#include "core/files.h"
#include "core/runtime_data.h"
#include "core/system_info.h"
#include "platform/message_file.h"
#include "platform/paths.h"
#include "platform/numbers.h"

MTranslator::MTranslator(std::string path) : path_(std::move(path)) {}

std::string MTranslator::Unescape(std::string_view text) { return platform::UnescapeMessage(text, "\n"); }

bool MTranslator::ParseLine(std::string_view line, std::string& key, std::string& text) {
  std::string_view k, t;
  if (!platform::ParseMessageLine(line, k, t)) return false;
  key = std::string(k);
  text = Unescape(t);
  return true;
}

int MTranslator::LoadStrings() {
  // Clearing comes before the read, so a failed reload leaves an empty map rather than the former
  // texts.
  messages_.clear();
  std::string data;
  if (!platform::ReadFileBytes(ToDiskPath(path_), data)) return 0;
  platform::ForEachMessageLine(data, [this](std::string_view key, std::string_view text) {
    messages_.try_emplace(std::string(key), Unescape(text));  // the first line of a key wins
  });
  return static_cast<int>(messages_.size());
}

std::string MTranslator::Message(std::string_view key) const {
  auto it = messages_.find(key);
  return it == messages_.end() ? std::string(key) : it->second;
}

bool MTranslator::Has(std::string_view key) const { return messages_.find(key) != messages_.end(); }

std::string GetMessageText(std::string_view key) {
  if (cpdata && cpdata->Translator) return cpdata->Translator->Message(key);
  return std::string(key);
}

bool CTornixRuntimeData::LoadMessageFile() {
  // The former translator goes first: when loading fails below, lookups return bare keys.
  Translator.reset();
  if (ProgramFolder.empty()) ProgramFolder = platform::AppendBackslash(platform::fs::current_path().string());
  PcInfo info;
  GetPcInfo(info);
  bool driveD = UsesDataDriveD(info);
  std::string path = driveD ? "D:\\Tornix\\Tornix.MSG" : ProgramFolder + "Tornix.MSG";
  if (!FileExists(path)) {
    path = ProgramFolder + "QVCAM.MSG";
    // Only the drive letter changes, the folder stays: C:\Cam\QVCAM.MSG becomes D:\Cam\QVCAM.MSG.
    // This path is not tested here; if it cannot be read, LoadStrings gives 0.
    if (driveD && path.size() >= 2 && (path[0] == 'C' || path[0] == 'c') && path[1] == ':')
      path[0] = 'D';
  }
  DebugTrace("Msg file: " + path);
  auto translator = std::make_unique<MTranslator>(path);
  if (translator->LoadStrings() <= 0) return false;
  Translator = std::move(translator);
  return true;
}

short ReadLanguageSetupFile(std::string_view path) {
  std::ifstream in(ToDiskPath(path), std::ios::binary);
  if (!in) return 0;
  struct Language {
    std::string name;
    short flag;
  };
  std::vector<Language> languages;
  std::string current, line;
  bool inBlock = false;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (!inBlock) {
      // The language name starts at index 14, after the 13 characters of the tag and one
      // separator.
      if (line == "#LANGUAGE_BEGIN")
        inBlock = true;
      else if (line.compare(0, 13, "#LANGUAGE_NOW") == 0)
        current = line.size() > 14 ? line.substr(14) : std::string();
      continue;
    }
    if (line == "#LANGUAGE_END") {
      inBlock = false;
      continue;
    }
    Language lang;
    lang.name = line.substr(0, line.find(' '));
    lang.flag = 0;
    size_t blank = std::string::npos, from = 0;
    int found = 0;
    // The flag follows the third blank, and every blank counts, even two in a row. For "English a
    // b 7" the loop ends with from = 12, where the 7 stands; a line with fewer than three blanks
    // keeps flag 0.
    while (found < 3 && (blank = line.find(' ', from)) != std::string::npos) {
      ++found;
      from = blank + 1;
    }
    if (found == 3) lang.flag = static_cast<short>(platform::ParseInt(std::string_view(line).substr(from)));
    languages.push_back(lang);
  }
  if (current.empty()) return 0;
  // The search waits until the whole file is read, so the current language may be named before or
  // after the block. Names must match in case, and the first match wins.
  for (const Language& l : languages)
    if (l.name == current) return l.flag;
  return 0;
}

short CTornixRuntimeData::ReadLanguageSetup() { return ReadLanguageSetupFile("LNGSETUP.CFG"); }
