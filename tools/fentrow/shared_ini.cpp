#include "tools/fentrow/shared_ini.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/numbers.h"
#include "tools/fentrow/fentrow_protocol.h"

namespace fentrow {

namespace {

// Holds an exclusive flock on "<file>.lock" for its life. Waits a bounded time: a peer that
// hangs with the lock must never hang the other side, which then goes on unlocked.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& file) {
    const std::string lockFile = file.string() + ".lock";
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (std::chrono::steady_clock::now() > until) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

platform::IniDocument LoadNow(const std::filesystem::path& file) {
  std::string bytes;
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
  size_t used = 0;
  const long v = platform::ParseLongPrefix(*value, &used);
  return used == 0 ? def : int(v);
}

template <class Edit>
bool SharedIni::Modify(Edit edit) const {
  if (!EnsureFolderOf(file_)) return false;
  FileLock lock(file_);
  platform::IniDocument doc = LoadNow(file_);
  if (!edit(doc)) return true;
  return platform::IniSave(file_.string(), doc);
}

bool SharedIni::Write(std::string_view section, std::string_view key,
                      std::string_view value) const {
  return Modify([&](platform::IniDocument& doc) {
    doc.Set(section, key, value);
    return true;
  });
}

bool SharedIni::DeleteSection(std::string_view section) const {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return true;
  return Modify([&](platform::IniDocument& doc) {
    if (!doc.HasSection(section)) return false;
    doc.DeleteSection(section);
    return true;
  });
}

}  // namespace fentrow
