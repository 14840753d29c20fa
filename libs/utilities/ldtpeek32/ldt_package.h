#pragma once
// Zipped LDT packages, unpacked for the length of one query into a folder of that query's own.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ldtpeek {

class UnpackedPackage {
 public:
  // When `archive` is a zip file, unpacks each entry whose base name (lower case) contains one of
  // `patterns` into a fresh temporary folder, by its base name only; entries with absolute names
  // or ".." components are refused. A file that cannot be created is tried `attempts` times with
  // `pauseMs` between the tries.
  UnpackedPackage(const std::filesystem::path& archive,
                  std::initializer_list<std::string_view> patterns, int attempts, int pauseMs);
  ~UnpackedPackage();
  UnpackedPackage(const UnpackedPackage&) = delete;
  UnpackedPackage& operator=(const UnpackedPackage&) = delete;

  bool IsArchive() const { return isArchive_; }
  // The last entry unpacked; empty when none was.
  const std::filesystem::path& LastFile() const { return last_; }
  // The file a query reads: the last entry unpacked, else the archive path itself.
  const std::filesystem::path& FileToRead() const { return last_.empty() ? archive_ : last_; }

 private:
  std::filesystem::path archive_, folder_, last_;
  bool isArchive_ = false;
};

// The base name of a zip entry, or empty when the entry must not be unpacked (a folder, an
// absolute name, a drive letter or a ".." component).
std::string SafeEntryBaseName(std::string_view entryName);

}  // namespace ldtpeek
