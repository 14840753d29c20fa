#pragma once
// A persistent key/value store with the registry's model: keys (backslash-separated paths,
// case-insensitive), values of type string, 32-bit or binary, enumeration and delete.
// Each root is one file under $XDG_CONFIG_HOME/tornix/, rewritten atomically on every change.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace platform {

enum class RegistryRoot { CurrentUser, LocalMachine };

enum class RegType : uint32_t { String = 1, Binary = 3, Dword = 4 };  // REG_SZ, REG_BINARY, REG_DWORD

struct RegValue {
  RegType type = RegType::String;
  std::string data;  // String: the 8-bit text; Dword: 4 little-endian bytes; Binary: the bytes
};

class Registry {
 public:
  // The store of one root (loaded on first use, from RootFile()).
  static Registry& Get(RegistryRoot root);
  // A store kept in the given file (tests).
  explicit Registry(std::filesystem::path file);

  std::optional<std::string> GetString(std::string_view key, std::string_view name) const;
  std::optional<uint32_t> GetDword(std::string_view key, std::string_view name) const;
  std::optional<std::string> GetBinary(std::string_view key, std::string_view name) const;
  std::optional<RegValue> GetValue(std::string_view key, std::string_view name) const;

  // Setters create the key and its parents; false when the store cannot be written.
  bool SetString(std::string_view key, std::string_view name, std::string_view value);
  bool SetDword(std::string_view key, std::string_view name, uint32_t value);
  bool SetBinary(std::string_view key, std::string_view name, std::string_view bytes);
  bool SetValue(std::string_view key, std::string_view name, const RegValue& value);
  bool CreateKey(std::string_view key);

  bool KeyExists(std::string_view key) const;
  // Direct sub-key names and value names, in case-insensitive order.
  std::vector<std::string> SubKeys(std::string_view key) const;
  std::vector<std::string> ValueNames(std::string_view key) const;

  bool DeleteValue(std::string_view key, std::string_view name);
  // Deletes the key with all its sub-keys.
  bool DeleteKey(std::string_view key);

  // Re-reads the file (another program may have written it).
  void Reload();
  const std::filesystem::path& File() const { return file_; }
  static std::filesystem::path RootFile(RegistryRoot root);

 private:
  using Values = std::map<std::string, RegValue, LessNoCase>;
  static std::string Normalize(std::string_view key);
  bool Save();
  void Load();
  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::map<std::string, Values, LessNoCase> keys_;  // full key path -> values
};

}  // namespace platform
