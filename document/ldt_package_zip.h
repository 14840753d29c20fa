#pragma once
// The zip writer of the packages and piece lists: members stored by bare name, a second,
// different file under a name already stored kept apart ("W7058~2.dxf"), every write checked.
#include <ctime>
#include <functional>
#include <map>
#include <string>

namespace document {

class PackageZipWriter {
 public:
  // Creates the archive at `hostPath`; the members carry the time `when`.
  PackageZipWriter(const std::string& hostPath, std::time_t when);
  ~PackageZipWriter();
  PackageZipWriter(const PackageZipWriter&) = delete;
  PackageZipWriter& operator=(const PackageZipWriter&) = delete;
  bool IsOpen() const { return zip_ != nullptr; }
  bool Failed() const { return failed_; }
  // The member's name as stored (empty when nothing was stored).
  std::string Add(const std::string& name, const std::string& bytes);
  // The file at `source` (Windows or host form) when it can be read; false when it cannot.
  bool AddFile(const std::string& name, const std::string& source);
  // False when any member or the close failed.
  bool Close();

 private:
  void* zip_ = nullptr;
  std::time_t when_;
  bool failed_ = false;
  std::map<std::string, std::string> stored_;
};

// Writes the archive `fill` makes and puts it at `path` as platform::WriteFileAtomic does (synced,
// renamed over the target, the old file's mode kept): false with `why` when it cannot be created,
// written or closed (nothing is left then and the old file stays).
bool WriteArchive(const std::string& path, std::time_t when, std::string& why,
                  const std::function<void(PackageZipWriter&)>& fill);

// The bytes of a regular file at a Windows or host path.
bool ReadSourceFile(const std::string& windowsOrHostPath, std::string& bytes);

}  // namespace document
