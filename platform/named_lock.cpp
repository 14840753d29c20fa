/*
 * Takes an exclusive flock on a file in the runtime folder without waiting, and keeps the outcome
 * in fd_ and held_.
 */
#include "platform/named_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/paths.h"

namespace platform {

NamedLock::NamedLock(std::string_view name) {
  std::string safe;
  // The name has to stay a single path component.
  for (char c : name) safe += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
  file_ = RuntimeFolder() / (safe + ".lock");
  fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) return;
  held_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

NamedLock::~NamedLock() {
  if (fd_ >= 0) {
    if (held_) ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
}

}  // namespace platform
