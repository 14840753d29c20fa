#pragma once
// A key of the current user's registry with all its values and subkeys, as a file of the
// Windows registry editor (version 5.00, 8-bit text, CR LF).
#include <string>

namespace platform {
class Registry;
}

// 1 when the key and every subkey were written, 0 otherwise (nothing is written when the file
// cannot be made). `rootName` is the first component of each key line ("HKEY_CURRENT_USER").
int ExportRegistryKey(const std::string& rootName, const std::string& keyPath, const std::string& filePath);
// The same from a given store (tests).
int ExportRegistryKey(const platform::Registry& registry, const std::string& rootName, const std::string& keyPath,
                      const std::string& filePath);
// One value line: the name part and the data part by type, then CR LF.
std::string FormatRegistryValue(unsigned type, const std::string& name, const std::string& data);
