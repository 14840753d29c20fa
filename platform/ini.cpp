#include "platform/ini.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <type_traits>
#include <vector>

#include "platform/paths.h"
#include "platform/poll_ring.h"
#include "platform/text.h"

namespace platform {

// ---- IniDocument ---------------------------------------------------------------------------

std::string IniDocument::Fold(std::string_view name) { return ToUpper(Trim(name)); }

bool IniDocument::SplitKeyLine(std::string_view line, std::string_view& key,
                               std::string_view& value, bool* hasEquals) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '[') return false;
  const size_t eq = t.find('=');
  if (hasEquals) *hasEquals = eq != std::string_view::npos;
  if (eq == std::string_view::npos) {
    key = t;
    value = {};
  } else {
    key = TrimRight(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
  }
  return !key.empty();
}

namespace {
// "[name]" header: the name between '[' and the last ']'.
bool SectionHeader(std::string_view line, std::string_view& name) {
  std::string_view t = TrimLeft(line);
  if (t.empty() || t.front() != '[') return false;
  const size_t close = t.rfind(']');
  if (close == std::string_view::npos) return false;
  name = Trim(t.substr(1, close - 1));
  return true;
}

std::string StripQuotes(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return std::string(v.substr(1, v.size() - 2));
  return std::string(v);
}
}  // namespace

IniDocument IniDocument::Parse(std::string_view bytes) {
  // Lines end with CRLF, LF or a lone CR (old Macintosh-style files); each keeps its own ending.
  // A DOS end-of-file byte ends the text; what follows it is kept, unread, for the write.
  IniDocument doc;
  if (const size_t eof = bytes.find('\x1A'); eof != std::string_view::npos) {
    doc.tail_.assign(bytes.substr(eof));
    bytes = bytes.substr(0, eof);
  }
  size_t i = 0;
  while (i < bytes.size()) {
    const size_t brk = bytes.find_first_of("\r\n", i);
    Line line;
    if (brk == std::string_view::npos) {
      line.text.assign(bytes.substr(i));
      i = bytes.size();
    } else {
      line.text.assign(bytes.substr(i, brk - i));
      const bool crlf = bytes[brk] == '\r' && brk + 1 < bytes.size() && bytes[brk + 1] == '\n';
      line.eol = crlf ? "\r\n" : std::string(1, bytes[brk]);
      i = brk + line.eol.size();
    }
    doc.lines_.push_back(std::move(line));
  }
  doc.Reindex();
  return doc;
}

void IniDocument::Reindex() {
  sections_.clear();
  sectionIndex_.clear();
  Section current{"", std::string::npos, 0, {}, {}};
  auto close = [&](size_t end) {
    current.end = end;
    const std::string folded = Fold(current.name);
    if (current.header != std::string::npos || !current.keyOrder.empty()) {
      sectionIndex_.emplace(folded, sections_.size());  // the first of duplicates wins
      sections_.push_back(std::move(current));
    }
  };
  for (size_t n = 0; n < lines_.size(); ++n) {
    std::string_view name;
    if (SectionHeader(lines_[n].text, name)) {
      close(n);
      current = Section{std::string(name), n, 0, {}, {}};
      continue;
    }
    // A line without '=' is no key: a lookup gives the default and the key list leaves it out.
    std::string_view key, value;
    bool hasEquals = false;
    if (SplitKeyLine(lines_[n].text, key, value, &hasEquals) && hasEquals) {
      current.keys.emplace(Fold(key), n);
      current.keyOrder.push_back(n);
    }
  }
  close(lines_.size());
}

const IniDocument::Section* IniDocument::FindSection(std::string_view section) const {
  auto it = sectionIndex_.find(Fold(section));
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

std::string IniDocument::Serialize() const {
  std::string out;
  size_t total = 0;
  for (const auto& l : lines_) total += l.text.size() + 2;
  out.reserve(total);
  for (const auto& l : lines_) {
    out += l.text;
    out += l.eol;
  }
  out += tail_;
  return out;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(section);
  if (!s) return std::nullopt;
  auto it = s->keys.find(Fold(key));
  if (it == s->keys.end()) return std::nullopt;
  std::string_view k, v;
  SplitKeyLine(lines_[it->second].text, k, v);
  return StripQuotes(v);
}

bool IniDocument::HasSection(std::string_view section) const { return FindSection(section); }

std::vector<std::string> IniDocument::SectionNames() const {
  std::vector<std::string> names;
  for (size_t i = 0; i < sections_.size(); ++i) {
    if (sections_[i].header == std::string::npos) continue;
    auto it = sectionIndex_.find(Fold(sections_[i].name));
    if (it != sectionIndex_.end() && it->second == i) names.push_back(sections_[i].name);
  }
  return names;
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  const Section* s = FindSection(section);
  if (!s) return names;
  for (size_t n : s->keyOrder) {
    std::string_view k, v;
    SplitKeyLine(lines_[n].text, k, v);
    names.emplace_back(k);
  }
  return names;
}

std::vector<std::pair<std::string, std::string>> IniDocument::Entries(
    std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> out;
  const Section* s = FindSection(section);
  if (!s) return out;
  for (size_t n : s->keyOrder) {
    std::string_view k, v;
    SplitKeyLine(lines_[n].text, k, v);
    out.emplace_back(std::string(k), std::string(v));
  }
  return out;
}

bool IniDocument::CanWrite(std::string_view section, std::string_view key,
                           std::string_view value) {
  // A line break would end the line early and make the rest a line of its own (a new key or
  // section in the file that the caller never wrote); an end-of-file byte would end the text.
  auto breaks = [](std::string_view t) { return t.find_first_of("\r\n\x1A") != t.npos; };
  if (breaks(section) || breaks(key) || breaks(value)) return false;
  std::string_view name;
  const std::string header = "[" + std::string(section) + "]";
  if (!SectionHeader(header, name) || Fold(name) != Fold(section)) return false;
  // The key line must read back as this key: no '=' inside, not blank, not a comment or header.
  const std::string line = std::string(key) + "=" + std::string(value);
  std::string_view k, v;
  if (SectionHeader(line, name) || !SplitKeyLine(line, k, v)) return false;
  return Fold(k) == Fold(key);
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  if (!CanWrite(section, key, value)) return false;
  const Section* s = FindSection(section);
  auto ensureEol = [&](size_t at) {
    if (at < lines_.size() && lines_[at].eol.empty()) lines_[at].eol = "\r\n";
  };
  if (!s) {
    if (!lines_.empty()) ensureEol(lines_.size() - 1);
    lines_.push_back({"[" + std::string(section) + "]", "\r\n"});
    lines_.push_back({std::string(key) + "=" + std::string(value), "\r\n"});
    Reindex();
    return true;
  }
  auto it = s->keys.find(Fold(key));
  if (it != s->keys.end()) {
    std::string_view k, v;
    SplitKeyLine(lines_[it->second].text, k, v);
    std::string text = std::string(k) + "=" + std::string(value);
    if (text == lines_[it->second].text) return true;
    lines_[it->second].text = std::move(text);
    if (lines_[it->second].eol.empty()) lines_[it->second].eol = "\r\n";
    Reindex();
    return true;
  }
  // After the last non-blank line of the section.
  size_t at = s->end;
  while (at > s->header + 1 && at > 0 && Trim(lines_[at - 1].text).empty()) --at;
  if (at > 0) ensureEol(at - 1);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                Line{std::string(key) + "=" + std::string(value), "\r\n"});
  Reindex();
  return true;
}

void IniDocument::DeleteKey(std::string_view section, std::string_view key) {
  const Section* s = FindSection(section);
  if (!s) return;
  auto it = s->keys.find(Fold(key));
  if (it == s->keys.end()) return;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(it->second));
  Reindex();
}

void IniDocument::DeleteSection(std::string_view section) {
  const Section* s = FindSection(section);
  if (!s) return;
  const size_t from = s->header == std::string::npos ? 0 : s->header;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(from),
               lines_.begin() + static_cast<std::ptrdiff_t>(s->end));
  Reindex();
}

// ---- the cache of parsed files -------------------------------------------------------------

namespace {

struct CacheEntry {
  struct timespec mtime {};
  off_t size = -1;
  ino_t inode = 0;
  std::shared_ptr<const IniDocument> doc;
  // Read while its folder was watched and nothing changed in it since: used without a stat.
  bool watched = false;
};

// Objects destroyed at exit (a test's installed folders) still read and clear the cache: the
// mutex has nothing to destroy, and unlike one made with new it goes with a library that holds
// its own copy of this code when that library is unloaded.
static_assert(std::is_trivially_destructible_v<std::mutex>);
std::mutex& CacheMutex() {
  static std::mutex m;
  return m;
}
using CacheMap = std::map<std::string, CacheEntry, std::less<>>;
// The cache and the folder watch (an open descriptor), used only under CacheMutex. A library
// that holds its own copy of this code may be unloaded: they go with it, as at exit. They go
// with the first object of this copy that used them, so that the objects made after it (which
// may read the cache as they go) still find them; a read after that makes them anew.
CacheMap* cache = nullptr;
class FolderWatch;
FolderWatch* watch = nullptr;
struct ReleaseAtUnload {
  ~ReleaseAtUnload();
};
void ReleaseLater() { static ReleaseAtUnload release; }

CacheMap& Cache() {
  if (!cache) {
    ReleaseLater();
    cache = new CacheMap;
  }
  return *cache;
}

// The open read sequences of this thread, and whether one of them has read the watch's events;
// the last name read in them and its host file (a name maps to its host file once per sequence,
// as its changes are checked once). Trivially destructible: a library holding its own copy of
// this code may be unloaded while the thread lives on; the outermost sequence frees the mapping.
struct SequenceName {
  std::string name, host;
};
thread_local int sequenceDepth = 0;
thread_local bool sequenceDrained = false;
thread_local SequenceName* sequenceName = nullptr;

// A thread that reads alone often gets a ring on the watch's queue (PollRing), so that it learns
// that nothing changed without a system call. The ring belongs to the watch; the thread's
// pointer to it holds only while the queue it polls is the current one (`queueGeneration`, moved
// whenever the queue is opened or closed). The thread's end frees its ring (a thread key).
constexpr unsigned kRingAfterLoneReads = 64;
uint64_t queueGeneration = 0;
bool ringsRefused = false;
bool ringKeyLive = false;
pthread_key_t ringKey;
thread_local PollRing* threadRing = nullptr;
thread_local uint64_t threadRingQueue = 0;
thread_local unsigned loneReads = 0;
thread_local bool ringTried = false;
uint64_t readsWithoutCall = 0;

bool SameStat(const CacheEntry& e, const struct stat& st) {
  return e.size == st.st_size && e.inode == st.st_ino && e.mtime.tv_sec == st.st_mtim.tv_sec &&
         e.mtime.tv_nsec == st.st_mtim.tv_nsec;
}

// Watches the folders of the cached files, so that a cached file is used without a stat while
// nothing in its folder changed. The kernel queues the event of a change before the changing
// call returns, so reading the queue before every use sees the writes of other processes at
// once. Only for local file systems (a remote writer raises no event), absolute folder paths
// without symlinks, and files of one name (not a link, one hard link). Runs under CacheMutex.
class FolderWatch {
 public:
  FolderWatch() = default;
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;
  ~FolderWatch() {
    rings_.clear();
    if (fd_ >= 0) ::close(fd_);
    ++queueGeneration;
  }
  // True when this thread's ring shows that nothing was queued since the last Drain.
  bool Quiet() const {
    PollRing* ring = ThreadRing();
    return ring && !forked_ && ring->Quiet();
  }
  // Gives this thread a ring on the queue (once per thread; never where the kernel refused one).
  void MakeThreadRing() {
    if (ringTried || ringsRefused || !ringKeyLive || fd_ < 0 || forked_) return;
    ringTried = true;
    auto ring = PollRing::Open(fd_);
    if (!ring) {
      ringsRefused = true;
      return;
    }
    threadRing = ring.get();
    threadRingQueue = queueGeneration;
    rings_.push_back(std::move(ring));
    ::pthread_setspecific(ringKey, threadRing);
  }
  // Frees this thread's ring, if it has one.
  void DropThreadRing() {
    if (PollRing* ring = ThreadRing())
      for (auto it = rings_.begin(); it != rings_.end(); ++it)
        if (it->get() == ring) {
          rings_.erase(it);
          break;
        }
    threadRing = nullptr;
  }
  // Reads the pending events: the files they name leave the cache (a change may keep size and
  // time); after an overflow or a folder that went, every file of it loses its `watched` mark.
  // Returns how many events there were in all.
  uint64_t Drain() {
    Reset();
    if (fd_ < 0) return 0;
    // The ring's marks are taken before the queue is read: what comes after marks it anew.
    if (PollRing* ring = ThreadRing(); ring && !ring->Quiet() && !ring->Refresh()) DropThreadRing();
    alignas(struct inotify_event) char buffer[4096];
    uint64_t seen = 0;
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const struct inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(struct inotify_event) + e->len);
        ++seen;
        const auto f = folders_.find(e->wd);
        if ((e->mask & IN_Q_OVERFLOW) || f == folders_.end()) {
          Untrust({});
          continue;
        }
        if (e->len > 0 && !(e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF))) {
          Cache().erase(f->second + "/" + e->name);
          continue;
        }
        Untrust(f->second + "/");
        if (e->mask & IN_IGNORED) {
          watches_.erase(f->second);
          folders_.erase(f);
        }
      }
    }
    events_ += seen;
    return events_;
  }
  // Watches the folder of `host`; false when it cannot be watched.
  bool Add(const fs::path& host) {
    if (!host.is_absolute()) return false;
    const std::string folder = host.parent_path().string();
    if (watches_.count(folder)) return true;
    if (fd_ < 0) {
      fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
      ++queueGeneration;
    }
    if (fd_ < 0 || !LocalFolder(folder)) return false;
    const int wd = ::inotify_add_watch(fd_, folder.c_str(),
                                       IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                                           IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF);
    if (wd < 0) return false;
    watches_[folder] = wd;
    folders_[wd] = folder;
    return true;
  }
  // True when the watch of its folder shows every change of `host`, a regular file as `st`
  // shows: not a symlink, and no other name of it elsewhere.
  static bool Shows(const fs::path& host, const struct stat& st) {
    struct stat link {};
    return st.st_nlink == 1 && ::lstat(host.c_str(), &link) == 0 && !S_ISLNK(link.st_mode);
  }
  // After a fork the child shares the parent's queue: it starts a queue of its own.
  void Forked() { forked_ = true; }

 private:
  static bool LocalFolder(const std::string& folder) {
    char* real = ::realpath(folder.c_str(), nullptr);
    const bool same = real && folder == real;
    ::free(real);
    struct statfs fs {};
    if (!same || ::statfs(folder.c_str(), &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
      case 0x6969:      // NFS
      case 0x517B:      // SMB
      case 0xFF534D42:  // CIFS
      case 0xFE534D42:  // SMB2
      case 0x65735546:  // FUSE
      case 0x01021997:  // 9P
      case 0x00C36400:  // Ceph
      case 0x47504653:  // GPFS
      case 0x0BD00BD0:  // Lustre
        return false;
      default:
        return true;
    }
  }
  static void Untrust(const std::string& prefix) {
    for (auto& [key, entry] : Cache())
      if (key.compare(0, prefix.size(), prefix) == 0) entry.watched = false;
  }
  PollRing* ThreadRing() const { return threadRingQueue == queueGeneration ? threadRing : nullptr; }
  void Reset() {
    if (!forked_) return;
    forked_ = false;
    rings_.clear();  // the child's copies of the parent's rings
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ++queueGeneration;
    watches_.clear();
    folders_.clear();
    Untrust({});
  }

  int fd_ = -1;
  bool forked_ = false;
  uint64_t events_ = 0;
  std::map<std::string, int> watches_;
  std::map<int, std::string> folders_;
  std::vector<std::unique_ptr<PollRing>> rings_;
};

ReleaseAtUnload::~ReleaseAtUnload() {
  std::lock_guard lock(CacheMutex());
  // The key's destructor goes with this code; threads still running keep no ring after this.
  if (ringKeyLive) ::pthread_key_delete(ringKey);
  ringKeyLive = false;
  delete cache;
  cache = nullptr;
  delete watch;
  watch = nullptr;
}

FolderWatch& Watch() {
  static const bool forks = [] {
    ::pthread_atfork([] { CacheMutex().lock(); }, [] { CacheMutex().unlock(); },
                     [] {
                       Watch().Forked();
                       sequenceDrained = false;  // the child reads a queue of its own first
                       loneReads = 0;
                       ringTried = false;
                       CacheMutex().unlock();
                     });
    ringKeyLive = ::pthread_key_create(&ringKey, [](void*) {
                    std::lock_guard lock(CacheMutex());
                    if (watch) watch->DropThreadRing();
                  }) == 0;
    return true;
  }();
  (void)forks;
  if (!watch) {
    ReleaseLater();
    watch = new FolderWatch;
  }
  return *watch;
}


std::shared_ptr<const IniDocument> Empty() {
  static const auto empty = std::make_shared<const IniDocument>();
  return empty;
}

// The cached file when its folder's watch shows it unchanged; null otherwise. Inside a read
// sequence the events are read only by its first call.
std::shared_ptr<const IniDocument> Watched(std::string_view key) {
  std::lock_guard lock(CacheMutex());
  if (!sequenceDrained) {
    FolderWatch& w = Watch();
    if (w.Quiet()) {
      ++readsWithoutCall;
    } else {
      if (sequenceDepth == 0 && ++loneReads >= kRingAfterLoneReads) w.MakeThreadRing();
      w.Drain();
    }
    sequenceDrained = sequenceDepth > 0;
  }
  const auto it = Cache().find(key);
  return it != Cache().end() && it->second.watched ? it->second.doc : nullptr;
}

std::shared_ptr<const IniDocument> LoadHost(const fs::path& host) {
  const std::string key = host.string();
  if (auto doc = Watched(key)) return doc;
  // The watch goes on before the stat, so that no change after the stat goes unseen.
  bool watching;
  uint64_t before;
  {
    std::lock_guard lock(CacheMutex());
    watching = Watch().Add(host);
    before = Watch().Drain();
  }
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Empty();
  watching = watching && FolderWatch::Shows(host, st);
  {
    std::lock_guard lock(CacheMutex());
    const bool quiet = Watch().Drain() == before;
    auto it = Cache().find(key);
    if (it != Cache().end() && SameStat(it->second, st)) {
      it->second.watched = watching && quiet;
      return it->second.doc;
    }
  }
  std::string bytes;
  if (!ReadFileBytes(host, bytes)) return Empty();
  auto doc = std::make_shared<const IniDocument>(IniDocument::Parse(bytes));
  std::lock_guard lock(CacheMutex());
  // A change since the stat may have been read half: the next read reads again.
  if (Watch().Drain() == before) Cache()[key] = CacheEntry{st.st_mtim, st.st_size, st.st_ino, doc, watching};
  return doc;
}

// The text just written under the write lock. The events of that write are read first, so that
// they do not throw the text out again; a later change raises events of its own.
void Remember(const fs::path& host, std::shared_ptr<const IniDocument> doc) {
  struct stat st {};
  std::lock_guard lock(CacheMutex());
  const bool watching = Watch().Add(host);
  Watch().Drain();
  if (::stat(host.c_str(), &st) == 0)
    Cache()[host.string()] = CacheEntry{st.st_mtim, st.st_size, st.st_ino, std::move(doc),
                                        watching && FolderWatch::Shows(host, st)};
  else
    Cache().erase(host.string());
}

// The file a write replaces: symlinks followed, so that a link stays a link and its target gets
// the new text. Empty for a symlink loop. (Hard links are not followed: the rename gives the
// written name a new file, and other names keep the old text.)
fs::path WriteTarget(const fs::path& host) {
  fs::path p = host;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::error_code ec;
    const fs::path link = fs::read_symlink(p, ec);
    if (ec) return {};
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  return {};
}

// Holds a read-modify-write of one file against every other process and thread: flock on a lock
// file beside it (the file itself cannot carry the lock, the rename replaces its inode). The
// holder removes the lock file before it lets go, so a waiter that wakes on a removed file takes
// the new one instead; no lock file stays behind.
class WriteLock {
 public:
  explicit WriteLock(const fs::path& target)
      : path_(target.parent_path() / ("." + target.filename().string() + ".lock")) {
    for (;;) {
      // Read-only is enough for flock, and opens a lock file another user left after a crash.
      fd_ = ::open(path_.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd_ < 0) return;
      int r;
      while ((r = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
      }
      struct stat held {}, now {};
      if (r == 0 && ::fstat(fd_, &held) == 0 && ::stat(path_.c_str(), &now) == 0 &&
          held.st_ino == now.st_ino && held.st_dev == now.st_dev)
        return;
      ::close(fd_);
      fd_ = -1;
      if (r != 0) return;
    }
  }
  ~WriteLock() {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());
    ::close(fd_);
  }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  fs::path path_;
  int fd_ = -1;
};

// Writable as the file itself: a file without any write permission counts as read-only also
// for root, whom access() always lets through.
bool Writable(const fs::path& file, const struct stat& st) {
  return (st.st_mode & 0222) != 0 && ::access(file.c_str(), W_OK) == 0;
}

std::string TrimDefault(std::string_view def) {
  size_t n = def.size();
  while (n > 0 && def[n - 1] == ' ') --n;
  return std::string(def.substr(0, n));
}

// Copies a list of names, each zero-terminated, with the final extra zero, by the Win32 rule: a
// name fits only when it is strictly shorter than the room left (the buffer less what is used and
// one byte for the final zero). The first name that does not fit is cut to the bytes before the
// last two, which become zeros, and the result is size - 2. Empty names are left out: in the
// list they would read as its end.
uint32_t CopyList(const std::vector<std::string>& names, char* buffer, uint32_t size) {
  if (!buffer || size == 0) return 0;
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  size_t pos = 0;
  for (const auto& n : names) {
    if (n.empty()) continue;
    const size_t room = size - 1 - pos;  // at least 1: every copied name left some room
    if (n.size() + 1 >= room) {
      std::memcpy(buffer + pos, n.data(), room - 1);
      buffer[size - 2] = '\0';
      buffer[size - 1] = '\0';
      return size - 2;
    }
    std::memcpy(buffer + pos, n.data(), n.size());
    pos += n.size();
    buffer[pos++] = '\0';
  }
  buffer[pos] = '\0';
  if (pos == 0) buffer[1] = '\0';
  return static_cast<uint32_t>(pos);
}

}  // namespace

std::shared_ptr<const IniDocument> IniLoad(std::string_view file) {
  // Most reads name an existing host file: one stat then, without the path mapping.
  if (!file.empty() && file.front() == '/' && file.find('\\') == std::string_view::npos) {
    if (auto doc = Watched(file)) return doc;
    const std::string direct(file);
    struct stat st {};
    if (::stat(direct.c_str(), &st) == 0) return LoadHost(direct);
  }
  SequenceName* const sequence = sequenceName;
  if (!sequence) return LoadHost(ToHostPath(file));
  if (sequence->name != file || sequence->host.empty()) {
    sequence->name = file;
    sequence->host = ToHostPath(file).string();
  }
  auto doc = LoadHost(sequence->host);
  // A file that is not there yet may come with another case of its name.
  if (doc == Empty()) sequence->host.clear();
  return doc;
}

IniReadSequence::IniReadSequence() {
  if (sequenceDepth++ == 0) sequenceName = new SequenceName;
}

IniReadSequence::~IniReadSequence() {
  if (--sequenceDepth == 0) {
    sequenceDrained = false;
    delete sequenceName;
    sequenceName = nullptr;
  }
}

uint64_t IniReadsWithoutSystemCall() {
  std::lock_guard lock(CacheMutex());
  return readsWithoutCall;
}

void IniClearCache() {
  std::lock_guard lock(CacheMutex());
  Cache().clear();
}

std::string IniReadString(std::string_view file, std::string_view section, std::string_view key,
                          std::string_view def) {
  auto v = IniLoad(file)->Get(section, key);
  return v ? *v : TrimDefault(def);
}

int IniParseInt(std::string_view text) {
  std::string_view t = TrimLeft(text);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  uint32_t value = 0;  // wraps modulo 2^32, as the 32-bit original does
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
    value = value * 10u + static_cast<uint32_t>(t[i] - '0');
  return static_cast<int>(negative ? 0u - value : value);
}

int IniReadInt(std::string_view file, std::string_view section, std::string_view key, int def) {
  auto v = IniLoad(file)->Get(section, key);
  // An empty value reads like a missing one, as the string read it is built on returns nothing.
  if (!v || v->empty()) return def;
  return IniParseInt(*v);
}

bool IniHasKey(std::string_view file, std::string_view section, std::string_view key) {
  return IniLoad(file)->Get(section, key).has_value();
}

bool IniHasSection(std::string_view file, std::string_view section) {
  return IniLoad(file)->HasSection(section);
}

std::vector<std::string> IniSectionNames(std::string_view file) {
  return IniLoad(file)->SectionNames();
}

std::vector<std::string> IniKeyNames(std::string_view file, std::string_view section) {
  return IniLoad(file)->KeyNames(section);
}

std::vector<std::pair<std::string, std::string>> IniSectionEntries(std::string_view file,
                                                                   std::string_view section) {
  return IniLoad(file)->Entries(section);
}

uint32_t IniReadToBuffer(const char* section, const char* key, const char* def, char* buffer,
                         uint32_t size, std::string_view file) {
  if (!buffer || size == 0) return 0;
  auto doc = IniLoad(file);
  if (!section) return CopyList(doc->SectionNames(), buffer, size);
  if (!key) return CopyList(doc->KeyNames(section), buffer, size);
  auto v = doc->Get(section, key);
  const std::string value = v ? *v : TrimDefault(def ? def : "");
  const uint32_t n = static_cast<uint32_t>(std::min<size_t>(value.size(), size - 1));
  std::memcpy(buffer, value.data(), n);
  buffer[n] = '\0';
  return n;
}

bool IniUpdate(std::string_view file, const std::function<bool(IniDocument&)>& edit) {
  const fs::path host = ToHostPath(file);
  const fs::path target = WriteTarget(host);
  if (target.empty()) return false;
  WriteLock lock(target);
  if (!lock.Held()) return false;
  std::string bytes;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    // A read-only file stays as it is, even where the folder would allow the rename.
    if (!Writable(target, st)) return false;
    if (!ReadFileBytes(target, bytes)) return false;
  }
  IniDocument doc = IniDocument::Parse(bytes);
  if (!edit(doc)) return false;
  const std::string out = doc.Serialize();
  if (out == bytes) return true;  // unchanged (or still empty and missing): nothing to write
  if (!WriteFileAtomic(target, out)) return false;
  Remember(host, std::make_shared<const IniDocument>(std::move(doc)));
  return true;
}

bool IniSave(std::string_view file, const IniDocument& doc) {
  return IniUpdate(file, [&](IniDocument& current) {
    current = doc;
    return true;
  });
}

bool IniWrite(std::string_view file, const char* section, const char* key, const char* value) {
  if (!section) return false;
  return IniUpdate(file, [&](IniDocument& doc) {
    if (!key) doc.DeleteSection(section);
    else if (!value) doc.DeleteKey(section, key);
    else return doc.Set(section, key, value);
    return true;
  });
}

}  // namespace platform
