#pragma once
// The INI file that the window and its client share. Two processes rewrite it, so every change
// is a read-modify-write of the file as it is on disk, under an advisory lock beside it; reads
// always go to the disk, since the other side may have changed it a moment ago.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fentrow {

class SharedIni {
 public:
  explicit SharedIni(std::filesystem::path file);

  const std::filesystem::path& File() const { return file_; }

  // Value of a key as the file holds it now; nullopt when the file, section or key is missing.
  std::optional<std::string> Read(std::string_view section, std::string_view key) const;
  // Leading decimal digits of the value (sign allowed), or `def`.
  int ReadInt(std::string_view section, std::string_view key, int def) const;
  // Sets a key, creating the file and every missing level of its folder. False on failure.
  bool Write(std::string_view section, std::string_view key, std::string_view value) const;
  // Removes a whole section; true when it is gone afterwards.
  bool DeleteSection(std::string_view section) const;

 private:
  template <class Edit>
  bool Modify(Edit edit) const;
  std::filesystem::path file_;
};

}  // namespace fentrow
