/*
 * Gives INI access by file, section and key on top of the platform's INI functions. Paths pass
 * through NormalizePathText before they reach that layer, and the typed writers turn their value
 * into text and share WriteIniString. Whole-section and section-name reads imitate a profile
 * function with a fixed buffer, so their results depend on size limits as well as on the file.
 * SortIniFile instead works on the parsed document inside one update callback, free of those
 * limits.
 */
#include "core/settings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "core/app_log.h"
#include "core/files.h"
#include "core/runtime_data.h"
#include "core/string_lists.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"

std::string ReadIniString(std::string_view file, std::string_view section, std::string_view key,
                          std::string_view def) {
  std::string value = platform::IniReadString(NormalizePathText(file), section, key, def);
  // The cut counts bytes: a 1500-byte value comes back as its first 1023 bytes, with no sign to
  // the caller that the rest is gone.
  if (value.size() > kIniValueMax) value.resize(kIniValueMax);
  return value;
}

double ReadIniReal(std::string_view file, std::string_view section, std::string_view key,
                   double def) {
  // The read passes an empty default, so a missing key reaches the parser as empty text and it is
  // the parser that falls back to def. This read does not go through ReadIniString and its cut.
  return platform::ParseIniReal(platform::IniReadString(NormalizePathText(file), section, key, ""),
                               def);
}

int ReadIniInt(std::string_view file, std::string_view section, std::string_view key, int def) {
  return platform::IniReadInt(NormalizePathText(file), section, key, def);
}

bool IniKeyExists(std::string_view file, std::string_view section, std::string_view key) {
  return platform::IniHasKey(NormalizePathText(file), section, key);
}

bool WriteIniString(std::string_view file, std::string_view section, std::string_view key,
                    std::string_view value) {
  return platform::IniWriteString(NormalizePathText(file), section, key, value);
}

bool WriteIniReal(std::string_view file, std::string_view section, std::string_view key,
                  double value) {
  return WriteIniString(file, section, key, platform::FormatFixed(value));
}

bool WriteIniInt(std::string_view file, std::string_view section, std::string_view key,
                 int value) {
  return WriteIniString(file, section, key, platform::Format("%d", value));
}

bool DeleteIniKey(std::string_view file, std::string_view section, std::string_view key) {
  return platform::IniDeleteKey(NormalizePathText(file), section, key);
}

CMGuid ReadBranchIdFromIni(std::string_view file, const CMGuid& defaultGuid) {
  std::string text = ReadIniString(file, "GENERAL", "BRANCH_ID", "");
  if (text.empty()) return defaultGuid;
  auto guid = CMGuid::FromString(text);
  return guid ? *guid : defaultGuid;
}

bool WriteBranchIdToIni(const CMGuid& guid, std::string_view file) {
  return WriteIniString(file, "GENERAL", "BRANCH_ID", guid.ToString());
}

namespace {
// The names of a profile list read (`got` of a read with `capacity` characters), without a last
// name the reader had to cut: that would name no key or section. `complete` is the whole list.
std::vector<std::string> WholeNames(const std::vector<char>& buffer, uint32_t got,
                                    uint32_t capacity, const std::vector<std::string>& complete) {
  std::vector<std::string> names;
  const char* p = buffer.data();
  const char* end = p + got;
  while (p < end && *p) {
    // The search for the terminator stops at the end of the read, because a list cut by the buffer
    // may end in the middle of a name.
    size_t n = strnlen(p, end - p);
    names.emplace_back(p, n);
    p += n + 1;
  }
  // A name list that does not fit returns two less than the capacity, since two terminators close
  // it: 3998 for a capacity of 4000. The cut may also fall right after a whole name, so the last
  // one is dropped only when it differs from the name at that position in the complete list. Both
  // lists must therefore be in the same order.
  if (got + 2 == capacity && !names.empty()) {
    const size_t last = names.size() - 1;
    if (last >= complete.size() || complete[last] != names[last]) names.pop_back();
  }
  return names;
}
}  // namespace

int ReadIniSection(std::string_view file, std::string_view section, std::vector<std::string>& keys,
                   std::vector<std::string>& values, int bufferSize, bool sorted, int* status) {
  keys.clear();
  values.clear();
  if (status) *status = kIniSectionComplete;
  int size = std::clamp(bufferSize, 1000, 32760);

  // What the profile section reader would return: "key=value" lines, each zero-terminated.
  auto entries = platform::IniSectionEntries(NormalizePathText(file), section);
  size_t total = 0;
  for (const auto& [k, v] : entries) total += k.size() + 1 + v.size() + 1;
  // The reader being imitated leaves two characters for the closing terminators. Size is at least
  // 1000 here, so the subtraction cannot go below zero.
  size_t returned = std::min<size_t>(total, size - 2);
  if (returned == 0) return 0;

  // Ten characters from the limit the section already counts as not fitting. With the size 8000,
  // entries totalling 7989 characters are taken directly and 7990 switches to the key-by-key read.
  if (returned < static_cast<size_t>(size - 10)) {
    // Entries are the key=value lines only, with a non-blank key, both sides trimmed.
    for (const auto& [k, v] : entries) {
      keys.push_back(k);
      values.push_back(v);
    }
  } else {
    // The section did not fit: read the key names, then each value.
    if (status) *status = kIniSectionByKeys;
    std::string cfile = NormalizePathText(file), csection(section);
    std::vector<char> buffer(size);
    uint32_t got = platform::IniReadToBuffer(csection.c_str(), nullptr, "", buffer.data(),
                                             static_cast<uint32_t>(size - 2), cfile);
    // The same margin tells whether the key list was full: with size 8000 the capacity is 7998 and
    // a cut list returns 7996, above 7990. One retry with the largest buffer follows, unless the
    // first was already that large.
    if (got >= static_cast<uint32_t>(size - 10)) {
      if (status) *status = kIniSectionLargeBuffer;
      if (size < 32760) {
        size = 32760;
        buffer.assign(size, 0);
        got = platform::IniReadToBuffer(csection.c_str(), nullptr, "", buffer.data(),
                                        static_cast<uint32_t>(size - 2), cfile);
      }
      if (got >= static_cast<uint32_t>(32760 - 10) && status) *status = kIniSectionKeysCut;
    }
    // Only keys with a '=' line: a line without one is no entry of the section.
    std::set<std::string> withValue;
    // Names are compared in upper case, so the spelling in the key list and in the entries need
    // not agree in case.
    for (const auto& entry : entries) withValue.insert(platform::ToUpper(entry.first));
    const auto all = platform::IniKeyNames(cfile, section);
    for (const std::string& k : WholeNames(buffer, got, static_cast<uint32_t>(size - 2), all)) {
      if (!withValue.count(platform::ToUpper(k))) continue;
      keys.push_back(k);
      values.push_back(ReadIniString(file, section, k, ""));
    }
  }

  if (sorted) {
    std::vector<std::string> order = keys;
    SortStringArrayNatural(order);
    std::vector<std::string> newValues;
    newValues.reserve(order.size());
    for (const std::string& k : order) {
      for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == k) {
          newValues.push_back(values[i]);
          break;
        }
    }
    keys = std::move(order);
    values = std::move(newValues);
  }
  return static_cast<int>(keys.size());
}

int ReadIniSectionNames(std::string_view file, std::vector<std::string>& names) {
  names.clear();
  const std::string cfile = NormalizePathText(file);
  std::vector<char> buffer(4000);
  const uint32_t capacity = static_cast<uint32_t>(buffer.size());
  const uint32_t got = platform::IniReadToBuffer(nullptr, nullptr, "", buffer.data(), capacity, cfile);
  if (got == 0) return 0;
  std::vector<std::string> all;
  for (std::string& name : platform::IniSectionNames(cfile))
    if (!name.empty()) all.push_back(std::move(name));  // the list form leaves "[]" out
  names = WholeNames(buffer, got, capacity, all);
  return static_cast<int>(names.size());
}

bool SortIniFile(std::string_view file) {
  if (platform::ToLower(platform::GetFileName(file)).find(".ini") == std::string::npos)
    return false;
  bool nothing = false;
  // Under the INI layer's write lock, on the file as it is now: a write of another program
  // between the read and the rewrite would be lost otherwise.
  const bool written = platform::IniUpdate(NormalizePathText(file), [&](platform::IniDocument& doc) {
    // Section names as written (each once: the reader merges duplicates).
    std::vector<std::string> names = doc.SectionNames();
    // An empty file is no failure: the flag lets the caller get false without a trace being
    // written.
    if (names.empty() && doc.LineCount() == 0) {
      nothing = true;
      return false;
    }
    SortStringArrayNatural(names);

    // Full values, not the 1023-character reads, so that nothing is cut or lost. Only key=value
    // lines are entries: comments, blank lines and lines without '=' are not kept.
    std::string out;
    for (const std::string& name : names) {
      auto entries = doc.Entries(name);
      std::vector<std::string> keys;
      for (const auto& e : entries) keys.push_back(e.first);
      SortStringArrayNatural(keys);
      out += "[" + name + "]\r\n";
      // Marks the entries already written, so a key that occurs twice keeps both values in file
      // order. For A=1 and A=2 the output has both lines; without the marks the first would be
      // written twice.
      std::vector<bool> used(entries.size(), false);
      for (const std::string& k : keys) {
        for (size_t i = 0; i < entries.size(); ++i) {
          if (!used[i] && entries[i].first == k) {
            used[i] = true;
            out += k + " = " + entries[i].second + "\r\n";
            break;
          }
        }
      }
      out += "\r\n";
    }
    // The new content replaces the document in place, and returning true tells the update to store
    // it.
    doc = platform::IniDocument::Parse(out);
    return true;
  });
  if (!written && !nothing) DebugTraceIfReady("SortIniFile: cannot write " + std::string(file));
  return written;
}

std::string ResolveIniRedirect(std::string_view iniPath) {
  std::string target = ReadIniString(iniPath, "REDIRECT", "REALINIFILE", "");
  return target.empty() ? std::string(iniPath) : target;
}

namespace windows_alias {

std::string ResolveDesignProductIni(std::string_view fileName) {
  if (fileName.find('\\') != std::string_view::npos) return std::string(fileName);
  return platform::ResolveProductIni(fileName).string();
}

unsigned GetPrivateProfileString(const char* section, const char* key, const char* def,
                                 char* buffer, unsigned size, const char* fileName) {
  std::string name = fileName ? fileName : "";
  std::string path = ResolveDesignProductIni(name);
  // A name is traced only when the lookup changed it and the runtime data exists. The line is held
  // to 1023 characters.
  if (path != name && cpdata) {
    std::string line = platform::Format("%s: %s [%s]%s\n", "windows_alias::GetPrivateProfileString",
                                        path.c_str(), section ? section : "", key ? key : "");
    if (line.size() > 1023) line.resize(1023);
    DebugTrace(line);
  }
  return platform::IniReadToBuffer(section, key, def, buffer, size, NormalizePathText(path));
}

}  // namespace windows_alias
