#include "core/settings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/app_log.h"
#include "core/files.h"
#include "core/runtime_data.h"
#include "core/string_lists.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace {

// The profile integer rule: optional blanks and sign, then the leading decimal digits, held to
// the 32-bit range.
int ProfileInt(std::string_view text) {
  return static_cast<int>(std::clamp<long>(platform::ParseLongPrefix(text), INT32_MIN, INT32_MAX));
}

}  // namespace

std::string ReadIniString(std::string_view file, std::string_view section, std::string_view key,
                          std::string_view def) {
  std::string value = platform::IniReadString(NormalizePathText(file), section, key, def);
  if (value.size() > kIniValueMax) value.resize(kIniValueMax);
  return value;
}

double ReadIniReal(std::string_view file, std::string_view section, std::string_view key,
                   double def) {
  return platform::ParseIniReal(platform::IniReadString(NormalizePathText(file), section, key, ""),
                               def);
}

int ReadIniInt(std::string_view file, std::string_view section, std::string_view key, int def) {
  std::string text = platform::IniReadString(NormalizePathText(file), section, key, "");
  if (text.empty()) return def;
  return ProfileInt(text);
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
// Splits a buffer of zero-terminated names (ended by an extra zero).
std::vector<std::string> SplitNameList(const char* buffer, uint32_t length) {
  std::vector<std::string> names;
  const char* p = buffer;
  const char* end = buffer + length;
  while (p < end && *p) {
    size_t n = strnlen(p, end - p);
    names.emplace_back(p, n);
    p += n + 1;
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
  size_t returned = std::min<size_t>(total, size - 2);
  if (returned == 0) return 0;

  if (returned < static_cast<size_t>(size - 10)) {
    for (const auto& [k, v] : entries) {
      std::string line = k + "=" + v;
      size_t eq = line.find('=');
      if (eq == std::string::npos || eq == 0) continue;
      std::string key(platform::Trim(std::string_view(line).substr(0, eq)));
      if (key.empty()) continue;
      keys.push_back(key);
      values.emplace_back(platform::Trim(std::string_view(line).substr(eq + 1)));
    }
  } else {
    // The section did not fit: read the key names, then each value.
    if (status) *status = kIniSectionByKeys;
    std::string cfile = NormalizePathText(file), csection(section);
    std::vector<char> buffer(size);
    uint32_t got = platform::IniReadToBuffer(csection.c_str(), nullptr, "", buffer.data(),
                                             static_cast<uint32_t>(size - 2), cfile);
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
    for (const std::string& k : SplitNameList(buffer.data(), got + 1)) {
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
  std::vector<char> buffer(4000);
  uint32_t got = platform::IniReadToBuffer(nullptr, nullptr, "", buffer.data(),
                                           static_cast<uint32_t>(buffer.size()), NormalizePathText(file));
  if (got == 0) return 0;
  names = SplitNameList(buffer.data(), got + 1);
  return static_cast<int>(names.size());
}

bool SortIniFile(std::string_view file) {
  if (platform::ToLower(platform::GetFileName(file)).find(".ini") == std::string::npos)
    return false;
  auto doc = platform::IniLoad(NormalizePathText(file));
  if (!doc) return false;
  // Section names as written (each once: the reader merges duplicates).
  std::vector<std::string> names = doc->SectionNames();
  if (names.empty() && doc->LineCount() == 0) return false;
  SortStringArrayNatural(names);

  // Full values, not the 1023-character reads, so that nothing is cut or lost.
  std::string out;
  for (const std::string& name : names) {
    auto entries = doc->Entries(name);
    std::vector<std::string> keys;
    for (const auto& e : entries) keys.push_back(e.first);
    SortStringArrayNatural(keys);
    out += "[" + name + "]\r\n";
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
  // Replaced atomically through the INI layer, which also refreshes its cache of the file.
  if (!platform::IniSave(NormalizePathText(file), platform::IniDocument::Parse(out))) {
    DebugTraceIfReady("SortIniFile: cannot write " + std::string(file));
    return false;
  }
  return true;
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
  if (path != name && cpdata) {
    std::string line = platform::Format("%s: %s [%s]%s\n", "windows_alias::GetPrivateProfileString",
                                        path.c_str(), section ? section : "", key ? key : "");
    if (line.size() > 1023) line.resize(1023);
    DebugTrace(line);
  }
  return platform::IniReadToBuffer(section, key, def, buffer, size, NormalizePathText(path));
}

}  // namespace windows_alias
