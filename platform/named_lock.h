#pragma once
// The single-instance mutex: a lock file in the runtime folder, held with flock while the
// object lives. The lock is released by the kernel when the process ends, even on a crash.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class NamedLock {
 public:
  // Tries to take the lock named `name` (like CreateMutex with initial ownership).
  explicit NamedLock(std::string_view name);
  ~NamedLock();
  NamedLock(const NamedLock&) = delete;
  NamedLock& operator=(const NamedLock&) = delete;

  // True when this object holds the lock.
  bool Held() const { return held_; }
  // True when another process held it at creation (ERROR_ALREADY_EXISTS).
  bool AlreadyExisted() const { return !held_ && fd_ >= 0; }
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace platform
