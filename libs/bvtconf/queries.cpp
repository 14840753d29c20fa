/*
 * Answers the configuration queries from the XML configuration file, with a legacy INI file as the
 * second source for the configuration list and for path reads and writes when the XML file does
 * not exist. Single-value reads go through ReadValue and the kept document, while the list
 * queries, ConfigNameOf and the writes parse the file for themselves. A write to the XML file then
 * drops the kept document. Text results are copied into one static buffer, so a caller that needs
 * two values must copy the first before asking for the second.
 */
#include "libs/bvtconf/queries.h"

#include <cstring>

#include "libs/bvtconf/config_file.h"
#include "libs/bvtconf/key_table.h"
#include "libs/bvtconf/line_set.h"
#include "libs/bvtconf/parsed_config.h"
#include "libs/xmldoc/mxmldocx.h"
#include "platform/ini.h"
#include "platform/text.h"

namespace bvtconf {

namespace {

char g_result[kValueBufferSize];

// Cuts to what the buffer holds beside the final zero. With 260 bytes a 300-byte value keeps its
// first 259, and the zero goes to g_result[259].
const char* StoreResult(std::string_view value) {
  const size_t n = std::min(value.size(), sizeof g_result - 1);
  std::memcpy(g_result, value.data(), n);
  g_result[n] = '\0';
  return g_result;
}

// A std::string must not be built from a null pointer, so null becomes the empty string here.
std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

std::string LegacyIniFile() { return FileIn(LegacyIniFolder(), kLegacyIniName); }

// The n (1..31) of the first LABELn of the INI section that equals `id` exactly, or 0.
int LegacyLabel(const std::string& section, const std::string& id) {
  const std::string ini = LegacyIniFile();
  for (int n = 1; n <= 31; ++n) {
    std::string label = platform::IniReadString(ini, section, platform::Format("LABEL%d", n));
    // Only the stored label is cut, not `id`, so an id of 16 or more characters matches no label.
    if (label.size() > 15) label.resize(15);
    if (label == id) return n;
  }
  return 0;
}

// Reads the value of `key` in configuration `name`: 1 found, 0 not found, -1 no readable file.
int ReadValue(const std::string& folder, const std::string& name, const std::string& key,
              std::string* value) {
  bool found = false;
  // The lambda runs while WithConfigFile holds its mutex, which is not recursive: it must not call
  // WithConfigFile or ForgetConfigFile. It copies the value out, so nothing in the document is
  // needed once the lock is released.
  const FileState state = WithConfigFile(ConfigFileIn(folder), [&](xmldoc::MXmlDocX& doc) {
    found = ReadKey(doc, FindNamed(doc, "configuration", name), key, value);
  });
  if (state != FileState::Loaded) return -1;
  return found ? 1 : 0;
}

// Sets the value of an existing element and rewrites the file: 1 stored, 0 otherwise.
int WriteValue(const std::string& folder, const std::string& name, const std::string& key,
               const std::string& value) {
  // Parses a document of its own, because the kept one is shared and must not be changed.
  xmldoc::MXmlDocX doc;
  const std::string file = ConfigFileIn(folder);
  if (LoadConfigFile(doc, file, nullptr) != FileState::Loaded) return 0;
  // Besides testing that the key exists, this call places the document's cursor: SetItemText names
  // no element and writes to the current one.
  if (!ReadKey(doc, FindNamed(doc, "configuration", name), key, nullptr)) return 0;
  doc.SetItemText(value);
  const int saved = doc.SaveAndRelease(file);
  // Done whether or not the save succeeded, so the next read starts from the file itself.
  ForgetConfigFile();
  return saved == 0 ? 1 : 0;
}

}  // namespace

std::string QueryFolder(const char* folder) {
  if (folder == nullptr || *folder == '\0') return FindConfigPath();
  return HostFolder(folder);
}

// For "A" and "BC" the buffer receives A, 0, B, C, 0, 0 and the result is 5, which needs a size of
// 6. With size 5 the second name fails the test (2 + 2 + 2 > 5), so the list is A, 0, 0 and the
// result 2. A null buffer or a size below 1 writes nothing and gives 0.
int WriteNameList(const std::vector<std::string>& names, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  int pos = 0;
  for (const auto& name : names) {
    const int len = static_cast<int>(name.size());
    if (pos + len + 2 > size) break;  // the name, its zero and the list's final zero
    std::memcpy(buffer + pos, name.data(), len);
    pos += len;
    buffer[pos++] = '\0';
  }
  // Fits because each accepted name left one byte free, and with no names `size` is at least 1.
  buffer[pos] = '\0';
  return pos;
}

int ListConfigurations(char* buffer, int size, const char* traceText, const char* folderText) {
  const std::string folder = QueryFolder(folderText);
  const std::string file = ConfigFileIn(folder);
  std::vector<std::string> names;
  // The INI file is used only when the XML file is absent. An XML file that exists but does not
  // load gives an empty list, not the legacy names.
  if (FileExists(file)) {
    Trace("FindConfigPath()\n" + file);
    xmldoc::MXmlDocX doc;
    if (LoadConfigFile(doc, file, nullptr) == FileState::Loaded) names = OfferedConfigurationNames(doc);
  } else {
    for (const auto& section : platform::IniSectionNames(LegacyIniFile())) {
      // Keeps the section name up to its first blank: "ABC left" gives "ABC", and a name without
      // blanks stays whole.
      const std::string word(section.substr(0, section.find_first_of(" \t")));
      // An empty name would end the zero-separated list early.
      if (!word.empty() && word != "GLOBAL") names.push_back(word);
    }
  }
  const int length = WriteNameList(names, buffer, size);
  std::string listed;
  // Shows the separating zeros as underscores, so the list above is traced as "A_BC_". With a null
  // buffer `length` is 0 and the buffer is not read.
  for (int i = 0; i < length; ++i) listed += buffer[i] ? buffer[i] : '_';
  Trace("BVTCONF:exit GetConfigurationsList\n" + Text(traceText) + "\n" + listed + "\n");
  return length;
}

// No configuration file: result 0 and the caller's buffer as it was. A file that cannot be read
// gives the empty list, so that the caller does not take its old bytes for names.
int ListLines(char* buffer, int size, const char* folderText) {
  xmldoc::MXmlDocX doc;
  const FileState state = LoadConfigFile(doc, ConfigFileIn(QueryFolder(folderText)), nullptr);
  if (state != FileState::Loaded) {
    Trace("BVTCONF:exit GetConfigurationsLineList");
    return state == FileState::Missing ? 0 : WriteNameList({}, buffer, size);
  }
  std::vector<std::string> names;
  std::string name;
  // ElementAt returns null past the last line element, which ends the loop.
  for (int k = 0; ElementAt(doc, "configuration_line", k, &name) != nullptr; ++k) {
    if (name != "GLOBAL") names.push_back(name);
  }
  const int length = WriteNameList(names, buffer, size);
  std::string listed;
  // Traces the names found in the file, including those that did not fit in the buffer.
  for (const auto& n : names) listed += n + " ";
  Trace("BVTCONF:exit GetConfigurationsLineList " + listed);
  return length;
}

int ListLineMachines(char* buffer, int size, const char* lineName, const char* folderText) {
  xmldoc::MXmlDocX doc;
  const FileState state = LoadConfigFile(doc, ConfigFileIn(QueryFolder(folderText)), nullptr);
  if (state != FileState::Loaded) return state == FileState::Missing ? 0 : WriteNameList({}, buffer, size);
  std::vector<std::string> machines;
  // An unknown line leaves `machines` empty, so the caller gets an empty list. Only a missing file
  // leaves its buffer untouched.
  if (auto* line = FindNamed(doc, "configuration_line", Text(lineName))) {
    machines = ReadLineMachines(doc, line);
  }
  return WriteNameList(machines, buffer, size);
}

const char* ConfigurationPath(const char* configName, const char* id, const char* folderText) {
  if (configName == nullptr || id == nullptr) return nullptr;
  const std::string folder = QueryFolder(folderText);
  if (FileExists(ConfigFileIn(folder))) {
    const std::string key = KeyForId(id);
    std::string value;
    if (ReadValue(folder, configName, key, &value) != 1) {
      Trace("BVTCONF:exit GetConfigurationPath: NULL");
      return nullptr;
    }
    // Only the exact text "no" gives "FALSE"; an empty value gives "TRUE". These literals are
    // returned directly and leave the shared buffer as it was.
    if (key == "cut_module") return value == "no" ? "FALSE" : "TRUE";
    Trace("BVTCONF:exit GetConfigurationPath: " + key + " " + value);
    return StoreResult(value);
  }
  // In the INI file LABELn and PATHn belong together: if LABEL3 equals `id`, the answer is PATH3.
  const int n = LegacyLabel(configName, id);
  if (n == 0) {
    Trace("BVTCONF:exit GetConfigurationPath: NULL");
    return nullptr;
  }
  std::string value =
      platform::IniReadString(LegacyIniFile(), configName, platform::Format("PATH%d", n));
  if (value.size() > 259) value.resize(259);
  Trace(std::string("BVTCONF:exit GetConfigurationPath: ") + id + " " + value);
  return StoreResult(value);
}

// Returns the stored text as it is, without the TRUE/FALSE form ConfigurationPath gives
// cut_module, and does not turn to the INI file.
const char* ConfigValue(const char* configName, const char* key, const char* folderText) {
  if (configName == nullptr || key == nullptr) return nullptr;
  std::string value;
  if (ReadValue(QueryFolder(folderText), configName, key, &value) != 1) return nullptr;
  return StoreResult(value);
}

// Chooses between the XML and INI file by the same test as ConfigurationPath, so a value is
// written where it would be read. Neither branch adds an entry: an unknown id gives 0.
int SetConfigurationPathValue(const char* configName, const char* id, const char* value,
                              const char* folderText) {
  if (configName == nullptr || id == nullptr || value == nullptr) return 0;
  const std::string folder = QueryFolder(folderText);
  if (FileExists(ConfigFileIn(folder))) return WriteValue(folder, configName, KeyForId(id), value);
  const int n = LegacyLabel(configName, id);
  if (n == 0) return 0;
  return platform::IniWriteString(LegacyIniFile(), configName, platform::Format("PATH%d", n), value)
             ? 1
             : 0;
}

int SetConfigValue(const char* configName, const char* key, const char* value,
                   const char* folderText) {
  if (configName == nullptr || key == nullptr || value == nullptr) return 0;
  return WriteValue(QueryFolder(folderText), configName, key, value);
}

const char* ConfigNameOf(const char* key, const char* value, const char* folderText) {
  if (key == nullptr || value == nullptr) return nullptr;
  xmldoc::MXmlDocX doc;
  if (LoadConfigFile(doc, ConfigFileIn(QueryFolder(folderText)), nullptr) != FileState::Loaded) {
    return nullptr;
  }
  std::string name, text;
  for (int k = 0;; ++k) {
    auto* element = ElementAt(doc, "configuration", k, &name);
    if (element == nullptr) return nullptr;
    // `text` is reused from one configuration to the next, so the result of ReadKey must be tested
    // before comparing. When several configurations hold the value, the first in document order is
    // returned.
    if (ReadKey(doc, element, key, &text) && text == value) return StoreResult(name);
  }
}

}  // namespace bvtconf
