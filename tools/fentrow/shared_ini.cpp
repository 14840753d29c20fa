/*
 * Reads and edits an INI file without keeping its content in memory. A read loads and parses the
 * file anew, and a change goes through Modify, which prepares the folder and passes an edit
 * function to platform::IniUpdate. The object holds nothing but the path.
 */
#include "tools/fentrow/shared_ini.h"

#include "platform/ini.h"
#include "platform/paths.h"
#include "tools/fentrow/fentrow_protocol.h"

namespace fentrow {

namespace {

platform::IniDocument LoadNow(const std::filesystem::path& file) {
  std::string bytes;
  // An unreadable file is treated as an empty document, so its keys count as missing.
  if (!platform::ReadFileBytes(file, bytes)) bytes.clear();
  return platform::IniDocument::Parse(bytes);
}

}  // namespace

SharedIni::SharedIni(std::filesystem::path file) : file_(std::move(file)) {}

std::optional<std::string> SharedIni::Read(std::string_view section, std::string_view key) const {
  return LoadNow(file_).Get(section, key);
}

int SharedIni::ReadInt(std::string_view section, std::string_view key, int def) const {
  const auto value = Read(section, key);
  if (!value) return def;
  // An empty value gives the default as well, not 0.
  return value->empty() ? def : platform::IniParseInt(*value);
}

template <class Edit>
bool SharedIni::Modify(Edit edit) const {
  if (!EnsureFolderOf(file_)) return false;
  // The same cross-process lock as every other INI write, so no writer loses another's keys.
  return platform::IniUpdate(file_.string(), edit);
}

bool SharedIni::Write(std::string_view section, std::string_view key,
                      std::string_view value) const {
  return Modify([&](platform::IniDocument& doc) {
    return doc.Set(section, key, value);
  });
}

bool SharedIni::DeleteSection(std::string_view section) const {
  std::error_code ec;
  // Returning here keeps Modify from creating the folder just to delete something from a file that
  // does not exist.
  if (!std::filesystem::exists(file_, ec)) return true;
  return Modify([&](platform::IniDocument& doc) {
    doc.DeleteSection(section);  // a missing section changes nothing and writes nothing
    return true;
  });
}

}  // namespace fentrow
