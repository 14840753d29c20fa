#pragma once
// The caller's ID_* keys and the element names under which the configuration file keeps them.
#include <string>
#include <string_view>

namespace bvtconf {

// Element name of an ID (compared case-sensitively); any other text is already an element name.
std::string KeyForId(std::string_view id);
// The same for labels of the legacy INI, where ID_MRX and ID_PVC stay as written.
std::string KeyForLegacyLabel(std::string_view label);
// Folder and file keys name "path" or "file"; every other key is an option.
bool IsFolderKey(std::string_view key);
// File keys ("..._file") hold a file, not a folder: they get no trailing separator.
bool IsFileKey(std::string_view key);
// A folder value with one trailing separator: '/' for host paths, '\' otherwise; empty stays empty.
std::string WithTrailingSeparator(std::string_view folder);
// The stored form of a value of `key` typed or picked by the user.
std::string StoredValue(std::string_view key, std::string_view value);

}  // namespace bvtconf
