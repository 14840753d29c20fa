#include "dxf_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace mdxf {

namespace {

std::chrono::milliseconds g_lockWait{1000};
constexpr int kLockAttempts = 10;

// An open-file-description lock: it conflicts with every other open of the file, also inside
// this process, and closing some other descriptor of the file does not drop it.
bool TryLock(int fd, bool exclusive) {
  struct flock fl {};
  fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 1;
  return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

}  // namespace

void SetLockRetryWait(std::chrono::milliseconds wait) { g_lockWait = wait; }

DxfFile::~DxfFile() { Close(); }

bool DxfFile::Open(const char* path, Mode mode) {
  Close();
  if (!path || !*path) return false;
  hostPath_ = platform::ToHostPath(path).string();
  int flags = mode == Mode::Read ? O_RDONLY : (O_RDWR | O_CREAT);
  int fd = ::open(hostPath_.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  bool exclusive = mode == Mode::Update;
  for (;;) {
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
      if (TryLock(fd, exclusive)) {
        fd_ = fd;
        return true;
      }
      if (errno != EAGAIN && errno != EACCES) {
        // The file system has no locks at all (some network mounts): go on unlocked.
        if (errno == ENOLCK || errno == EINVAL || errno == ENOSYS) {
          fd_ = fd;
          return true;
        }
      }
      if (attempt + 1 < kLockAttempts) std::this_thread::sleep_for(g_lockWait);
    }
    std::string text = platform::Format("File locking failed or SHARE.EXE not loaded\n(file: %s)", path);
    // Cancel is the default, so that a run without anyone to answer gives up instead of
    // retrying for ever.
    int answer = platform::Ui().MessageBox(
        text, "ERROR", platform::MB_RETRYCANCEL | platform::MB_ICONERROR | platform::MB_DEFBUTTON2);
    if (answer != platform::IDRETRY) {
      ::close(fd);
      return false;
    }
  }
}

void DxfFile::Close() {
  if (fd_ >= 0) {
    ::close(fd_);  // also releases the lock
    fd_ = -1;
  }
}

// Reads the next block; the first byte of it, or -1 at the end of the file.
int LineReader::Refill() {
  if (eof_) return -1;
  ssize_t n;
  do {
    n = ::read(fd_, buffer_, sizeof buffer_);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {
    eof_ = true;
    return -1;
  }
  pos_ = 0;
  size_ = static_cast<size_t>(n);
  return buffer_[pos_++];
}

int LineReader::PeekRefill() {
  int c = Refill();
  if (c >= 0) --pos_;
  return c;
}

bool LineReader::Next(std::string& out) {
  out.clear();
  int c = Get();
  if (c < 0) return false;
  while (c >= 0) {
    if (c == '\r' && Peek() == '\n') c = Get();
    if (c == '\n') break;
    out.push_back(static_cast<char>(c));
    c = Get();
  }
  return true;
}

}  // namespace mdxf
