/*
 * Maps stored Windows-form paths to files on the host, splits and joins path text, and reads and
 * writes whole files. ToHostPath asks the cache of the open HostPathScope first; on a miss
 * MapToHost chooses a base folder from the form of the path and ResolveCaseFound walks the
 * components against the disk. Without an open scope every call goes to the disk. Threads share
 * the open scope, guarded by scopeMutex, its cache, guarded by a lock of its own, and the private
 * temporary folder, which is made once and removed at exit.
 */
#include "platform/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <type_traits>
#include <unordered_map>
#include <system_error>
#include <vector>

#include "platform/host_path_scope.h"
#include "platform/text.h"

namespace platform {
namespace {

bool IsSep(char c) { return c == '\\' || c == '/'; }

// A variable that is set but empty counts as unset.
fs::path EnvPath(const char* name, const fs::path& fallback) {
  const char* v = std::getenv(name);
  if (v && *v) return fs::path(v);
  return fallback;
}

fs::path Home() {
  const char* h = std::getenv("HOME");
  return fs::path(h && *h ? h : "/tmp");
}

// Host names are UTF-8; stored names are Windows-1252. Compare them in the 8-bit code page.
bool SameNameNoCase(const std::string& hostName, const std::string& wanted) {
  // The raw bytes are tried first, which spares the conversions when they already match.
  if (hostName.size() == wanted.size() && EqualsNoCase(hostName, wanted)) return true;
  return EqualsNoCase(Utf8ToCp1252(hostName), Utf8ToCp1252(wanted));
}

// Text that is valid UTF-8, plain ASCII included, is taken as it is; only other text is converted
// from Windows-1252.
std::string AsHostText(std::string_view path) {
  if (IsValidUtf8(path)) return std::string(path);
  return Cp1252ToUtf8(path);
}

size_t LastSep(std::string_view path) {
  // `i` stays one above the index looked at, so the unsigned counter never wraps below zero and an
  // empty path skips the loop.
  for (size_t i = path.size(); i > 0; --i)
    if (IsSep(path[i - 1])) return i - 1;
  // "C:name" has its folder in the drive part
  if (path.size() >= 2 && path[1] == ':') return 1;
  return std::string_view::npos;
}

}  // namespace

fs::path DataRoot() { return EnvPath("TORNIX_ROOT", Home() / ".local" / "share" / "tornix"); }

namespace {

// `found` tells whether every component exists (the result names an existing file or folder).
fs::path ResolveCaseFound(const fs::path& hostPath, bool& found) {
  found = false;
  if (hostPath.empty()) return hostPath;
  std::error_code ec;
  if (fs::exists(hostPath, ec)) {
    found = true;
    return hostPath;
  }
  fs::path result = hostPath.root_path();
  bool resolving = true;
  // Walks from the root down, so each folder is already in its real spelling when the next name is
  // looked up in it.
  for (const auto& part : hostPath.relative_path()) {
    const std::string name = part.string();
    if (!resolving || name == "." || name == ".." || name.empty()) {
      result /= part;
      continue;
    }
    const fs::path exact = result.empty() ? fs::path(part) : result / part;
    if (fs::exists(exact, ec)) {
      result = exact;
      continue;
    }
    const fs::path dir = result.empty() ? fs::path(".") : result;
    std::vector<std::string> matches;
    // A folder that cannot be listed sets `ec` and gives no matches, so the name is then treated
    // as missing.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string candidate = it->path().filename().string();
      if (SameNameNoCase(candidate, name)) matches.push_back(candidate);
    }
    if (matches.empty()) {
      // Nothing further can exist below a missing component; keep the rest as written.
      resolving = false;
      result = exact;
      continue;
    }
    // Directory order is unspecified; sorting makes the choice repeatable. With "f01.LAV" and
    // "F01.LAV" on disk and "F01.lav" wanted, "F01.LAV" wins because capitals sort first.
    std::sort(matches.begin(), matches.end());
    result = result.empty() ? fs::path(matches.front()) : result / matches.front();
  }
  found = resolving;
  return result;
}

fs::path MapToHost(std::string_view windowsPath, bool& found) {
  found = false;
  std::string text = AsHostText(windowsPath);
  if (text.empty()) return {};
  // A host path may carry Windows-form pieces joined onto it ("/opt/tornix/" + "AutoSaved\\x.ldt").
  if (text[0] == '/' && !(text.size() > 1 && text[1] == '/'))
    return ResolveCaseFound(fs::path(ToSlashes(text)), found);

  fs::path base;
  size_t start = 0;
  // "d:\Lav\x" becomes <data root>/D/Lav/x. "d:Lav\x" gives the same, as no current folder is kept
  // per drive.
  if (text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':') {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    base = DataRoot() / std::string(1, letter);
    start = 2;
  } else if (text.size() >= 2 && IsSep(text[0]) && IsSep(text[1])) {
    base = DataRoot() / "UNC";
    start = 2;
  } else if (IsSep(text[0])) {
    // Rooted without a drive: the current drive is C:.
    base = DataRoot() / "C";
  }
  // Leading slashes must go before the join below: path's operator/ drops its left side when the
  // right side is absolute, so the data root would be lost.
  std::string rest = ToSlashes(std::string_view(text).substr(start));
  while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
  fs::path full = base.empty() ? fs::path(rest) : (rest.empty() ? base : base / rest);
  return ResolveCaseFound(full, found);
}

// The cache of the outermost HostPathScope. Only trivially destructible state lives here, so
// that a library holding its own copy of this code can be unloaded at any time: the scope owns
// the cache, and a reader holds it while it looks.
static_assert(std::is_trivially_destructible_v<std::mutex>);
std::mutex scopeMutex;
std::atomic<bool> scopeOpen{false};  // whether `openScope` is set, read without the mutex
HostPathScope* openScope = nullptr;

}  // namespace

// Keyed by the exact text given to ToHostPath, so "D:\a" and "d:\a" have separate entries. Lookups
// share the lock; only an insertion takes it alone.
struct HostPathScope::Cache {
  std::shared_mutex mutex;
  std::unordered_map<std::string, fs::path> paths;
};

fs::path ResolveCase(const fs::path& hostPath) {
  bool found;
  return ResolveCaseFound(hostPath, found);
}

std::shared_ptr<HostPathScope::Cache> HostPathScope::Current() {
  if (!scopeOpen.load(std::memory_order_acquire)) return nullptr;
  std::lock_guard lock(scopeMutex);
  // Looked at again under the mutex, because the scope may have closed since the flag was read.
  // The shared_ptr keeps the cache alive for the caller even if the scope ends meanwhile.
  return openScope ? openScope->cache_ : nullptr;
}

fs::path ToHostPath(std::string_view windowsPath) {
  const std::shared_ptr<HostPathScope::Cache> cache = HostPathScope::Current();
  if (cache) {
    std::shared_lock lock(cache->mutex);
    const auto it = cache->paths.find(std::string(windowsPath));
    if (it != cache->paths.end()) return it->second;
  }
  bool found;
  // Runs with no lock held, so slow disk lookups do not block other threads. Two threads may
  // resolve the same text; emplace then keeps the first entry.
  fs::path host = MapToHost(windowsPath, found);
  // A relative name depends on the current folder.
  if (cache && found && host.is_absolute()) {
    std::unique_lock lock(cache->mutex);
    cache->paths.emplace(std::string(windowsPath), host);
  }
  return host;
}

HostPathScope::HostPathScope() {
  std::lock_guard lock(scopeMutex);
  // A nested scope gets no cache of its own and leaves the open one in place; its destructor then
  // does nothing.
  if (openScope) return;
  cache_ = std::make_shared<Cache>();
  openScope = this;
  scopeOpen.store(true, std::memory_order_release);
}

HostPathScope::~HostPathScope() {
  std::lock_guard lock(scopeMutex);
  if (openScope != this) return;
  openScope = nullptr;
  scopeOpen.store(false, std::memory_order_release);
}

std::string ToBackslashes(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

std::string ToSlashes(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::string GetFolder(std::string_view path) {
  const size_t p = LastSep(path);
  return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string GetFileName(std::string_view path) {
  const size_t p = LastSep(path);
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string GetFileTitle(std::string_view path) {
  const std::string name = GetFileName(path);
  // The last dot decides: "a.b.txt" has the title "a.b". A name such as ".ini" has an empty title
  // and is all extension.
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string GetExtension(std::string_view path) {
  const std::string name = GetFileName(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ReplaceExtension(std::string_view path, std::string_view newExtension) {
  // The folder is split off first, so a dot in it is not taken for an extension: "D:\a.b\x" with
  // "cmj" gives "D:\a.b\x.cmj". An empty new extension just removes the old one.
  std::string out = GetFolder(path) + GetFileTitle(path);
  if (!newExtension.empty() && newExtension.front() != '.') out += '.';
  out += newExtension;
  return out;
}

std::string AppendBackslash(std::string_view path) {
  std::string out(path);
  if (!out.empty() && !IsSep(out.back())) out += '\\';
  return out;
}

std::string JoinWindows(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string out = AppendBackslash(folder);
  // Separators leading the name are dropped, so "D:\Lav" and "\F01.LAV" give "D:\Lav\F01.LAV" with
  // a single backslash between them.
  size_t i = 0;
  while (i < name.size() && IsSep(name[i])) ++i;
  out.append(name.substr(i));
  return out;
}

fs::path ProgramPath() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : p;
}

fs::path ProgramFolder() { return ProgramPath().parent_path(); }
fs::path UserAppData() { return EnvPath("XDG_CONFIG_HOME", Home() / ".config"); }
fs::path UserLocalAppData() { return EnvPath("XDG_DATA_HOME", Home() / ".local" / "share"); }
fs::path CommonAppData() { return DataRoot() / "C" / "ProgramData"; }
fs::path WindowsFolder() { return DataRoot() / "C" / "WINDOWS"; }

fs::path ResolveProductIni(std::string_view fileName) {
  fs::path perUser = ResolveCase(UserAppData() / "BREVANTA" / "QV_PRO" / std::string(fileName));
  std::error_code ec;
  if (fs::is_regular_file(perUser, ec)) return perUser;
  // This fallback is returned whether or not the file exists, so the caller must be ready for a
  // missing one.
  return ResolveCase(WindowsFolder() / std::string(fileName));
}

fs::path TempFolder() {
  std::error_code ec;
  fs::path p = fs::temp_directory_path(ec);
  return ec ? fs::path("/tmp") : p;
}

fs::path RuntimeFolder() { return EnvPath("XDG_RUNTIME_DIR", fs::path("/tmp")); }

bool WriteFileAtomic(const fs::path& target, std::string_view data, std::string* error) {
  // Reads errno at the time of the call, so every branch that closes or unlinks first saves errno
  // and puts it back; otherwise the message could name the wrong error.
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
  };
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  // The file must be in the target's folder, since rename works only within one file system.
  // mkstemp fills in the X's in place, so `tmpl` holds the real name from then on.
  std::string tmpl = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return fail("cannot create a temporary file beside " + target.string());
  // Keep the permissions of the file being replaced.
  struct stat st {};
  // mkstemp creates the file with mode 0600, so the mode has to be set here. The mask drops the
  // file type bits: 0100640 becomes 0640. A new target gets 0644, whatever the umask.
  if (::stat(target.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  else ::fchmod(fd, 0644);
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      ::close(fd);
      ::unlink(tmpl.c_str());
      errno = saved;
      return fail("cannot write " + target.string());
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete content.
  const bool synced = ::fsync(fd) == 0;
  int saved = errno;
  const bool closed = ::close(fd) == 0;
  // Keeps the error of the first step that failed: that of fsync if it failed, else that of close.
  if (synced) saved = errno;
  if (!synced || !closed) {
    ::unlink(tmpl.c_str());
    errno = saved;
    return fail("cannot write " + target.string());
  }
  if (::rename(tmpl.c_str(), target.c_str()) != 0) {
    const int saved = errno;
    ::unlink(tmpl.c_str());
    errno = saved;
    return fail("cannot replace " + target.string());
  }
  return true;
}

bool ReadFileBytes(const fs::path& file, std::string& out) {
  out.clear();
  // Not blocking: a named pipe is no file to read (it would wait for a writer).
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  // Closes the descriptor on every way out below, also when a resize throws.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;  // a folder opens but cannot be read
  try {
    // The size first, then whatever came since (a file of the proc kind says 0 and holds text).
    size_t used = 0;
    // The extra byte leaves room for the read that reports the end: a 100-byte file fills 100 of
    // 101 bytes, and the next read returns 0 without the buffer growing.
    out.resize(st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 65536);
    while (true) {
      // A read into no room would return 0 and look like the end of the file, so a full buffer
      // grows first.
      if (used == out.size()) out.resize(out.size() * 2);
      const ssize_t n = ::read(fd, out.data() + used, out.size() - used);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        out.clear();
        return false;
      }
      if (n == 0) break;
      used += static_cast<size_t>(n);
    }
    out.resize(used);
  } catch (const std::exception&) {
    out.clear();
    return false;
  }
  return true;
}

namespace {

// The process that made g_private; a forked child inherits both values but has another process id.
pid_t g_privateOwner = 0;
fs::path g_private;

void RemovePrivateTempFolder() {
  // A forked child that exits must not take its parent's folder with it.
  if (g_privateOwner != ::getpid() || g_private.empty()) return;
  std::error_code ec;
  fs::remove_all(g_private, ec);
}

}  // namespace

fs::path PrivateTempFolder() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::string tmpl = (TempFolder() / "tornix-XXXXXX").string();
    // A failure is final: call_once counts this return as done, so later calls give the empty path
    // without trying again.
    if (!::mkdtemp(tmpl.data())) return;
    ::chmod(tmpl.c_str(), 0700);
    g_private = tmpl;
    g_privateOwner = ::getpid();
    std::atexit(RemovePrivateTempFolder);
  });
  return g_private;
}

fs::path MakePrivateFolder(std::string_view prefix) {
  const fs::path base = PrivateTempFolder();
  if (base.empty()) return {};
  std::string tmpl = (base / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp picks an unused name, so calls with the same prefix get separate folders. They go at
  // exit together with the private folder around them.
  if (!::mkdtemp(tmpl.data())) return {};
  return tmpl;
}

}  // namespace platform
