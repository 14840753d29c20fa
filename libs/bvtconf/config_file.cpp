/*
 * Finds the folder that holds the configuration XML, loads and checks that file, walks its
 * elements, and copies, moves and deletes files with retries. FindConfigPath drives the search
 * and, under a mutex, remembers its last default answer with the state of the folders that answer
 * depended on. A document has to come back Loaded from LoadConfigFile before ElementAt, FindNamed
 * or ReadKey use it; these share the document's one cursor and put it back on the element they
 * worked on. The trace sink is one object for the whole process.
 */
#include "libs/bvtconf/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "core/system_info.h"
#include "libs/xmldoc/mxmldocx.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace bvtconf {

namespace {

// An empty path would come out as "/", the file system root, so HostFolder answers empty text
// before it gets here.
std::string WithSlash(const fs::path& path) {
  std::string text = path.string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

// Built on first use, so a trace made while other static objects are still being constructed finds
// a valid, empty function.
std::function<void(std::string_view)>& Sink() {
  static std::function<void(std::string_view)> sink;
  return sink;
}

// Bytes a Windows-1252 file cannot hold: the code page leaves them undefined.
bool IsUndefinedCp1252(unsigned char c) {
  return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

bool IsCp1252Name(std::string_view encoding) {
  return platform::EqualsNoCase(encoding, "windows-1252") ||
         platform::EqualsNoCase(encoding, "cp1252") ||
         platform::EqualsNoCase(encoding, "x-cp1252");
}

}  // namespace

std::string HostFolder(std::string_view folder) {
  if (folder.empty()) return {};
  return WithSlash(platform::ToHostPath(folder));
}

std::string FileIn(std::string_view folder, std::string_view name) {
  return platform::ResolveCase(fs::path(std::string(folder)) / std::string(name)).string();
}

std::string ConfigFileIn(std::string_view folder) { return FileIn(folder, kConfigFileName); }

// The error_code overload keeps a failed status query from throwing: it simply reads as false. A
// folder of that name does not count as a file.
bool FileExists(std::string_view path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(platform::ResolveCase(std::string(path)), ec);
}

bool FolderExists(std::string_view path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(platform::ResolveCase(std::string(path)), ec);
}

bool EnsureFolder(std::string_view path) {
  if (FolderExists(path)) return true;
  std::error_code ec;
  // The result is ignored because create_directories also reports false when the folder is already
  // there, for instance just made by another process. The second FolderExists decides.
  fs::create_directories(std::string(path), ec);
  return FolderExists(path);
}

bool CanWriteIn(std::string_view folder) {
  if (!FolderExists(folder)) return false;
  const std::string probe = FileIn(folder, "temp.xml");
  // A temp.xml of someone else's is left alone: the folder's own permission answers then.
  if (FileExists(probe)) return access(std::string(folder).c_str(), W_OK) == 0;
  // O_EXCL makes the open fail if temp.xml appeared after the check above, so the unlink below
  // removes a file this call created itself.
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return false;
  close(fd);
  unlink(probe.c_str());
  return true;
}

// Each level is resolved on top of its resolved parent, so a folder that exists in another letter
// case is reused instead of getting a twin. A failed creation is not reported: the path is
// returned either way.
std::string SharedConfigFolder(bool create) {
  const fs::path brevanta = platform::ResolveCase(platform::CommonAppData() / "Brevanta");
  const fs::path folder = platform::ResolveCase(brevanta / "BVTConf");
  if (create) {
    EnsureFolder(brevanta.string());
    EnsureFolder(folder.string());
  }
  return WithSlash(folder);
}

std::string SystemWindowsFolder() { return WithSlash(platform::ResolveCase(platform::WindowsFolder())); }

std::string LegacyIniFolder() {
  if (CurrentPcUsesDataDriveD()) return HostFolder("d:\\windows\\");
  return SystemWindowsFolder();
}

namespace {

// The status of the folders a search went through: a file or folder that appears, goes or is
// renamed in one of them changes its time.
struct FolderMark {
  std::string path;
  bool present = false;
  ino_t inode = 0;
  timespec mtime{};
  // The path is left out: a mark is compared with a fresh one of the same path. The inode catches
  // a folder swapped for another that carries the same time.
  bool operator==(const FolderMark& o) const {
    return present == o.present && inode == o.inode && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec;
  }
};

// A missing folder, or a path that is no folder, gives present = false and zeros. Two such marks
// are equal, so a kept answer can also rest on a folder staying absent.
FolderMark MarkOf(const std::string& path) {
  FolderMark m;
  m.path = path;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    m.present = true;
    m.inode = st.st_ino;
    m.mtime = st.st_mtim;
  }
  return m;
}

// File times move in clock ticks: a folder changed again within the tick of its last change may
// keep its time. Marks only of folders that have been still for a while are trusted.
bool Settled(const std::vector<FolderMark>& marks) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return std::all_of(marks.begin(), marks.end(), [&](const FolderMark& m) {
    // The nanosecond part may be negative and is made good by the seconds: now 10 s + 50 ms
    // against 9 s + 980 ms gives 1 - 0.93 = 0.07 s, not yet settled. A time in the future gives a
    // negative age and is refused too.
    const double age = double(now.tv_sec - m.mtime.tv_sec) + 1e-9 * double(now.tv_nsec - m.mtime.tv_nsec);
    return !m.present || age > 0.1;
  });
}

// The configuration folder found last and the folders it depends on: matching names without
// regard to case lists folders, which costs far more than looking at a few of them again.
struct FoundFolder {
  std::mutex mutex;
  // The mutex guards all the other fields. An empty answer means that nothing is kept.
  std::string root, answer;
  bool driveD = false;
  std::vector<FolderMark> marks;
};

FoundFolder& Found() {
  static FoundFolder found;
  return found;
}

// Fills `looked` with the folders whose change could alter the answer. On a drive D machine the
// Windows folder is returned even without a configuration file in it. Reaching the shared folder
// creates it.
std::string SearchConfigFolder(bool driveD, std::vector<std::string>& looked) {
  const std::string windows = driveD ? HostFolder("D:\\WINDOWS\\") : SystemWindowsFolder();
  // The text ends with '/', so the first parent_path strips just the slash: "/x/windows/" becomes
  // "/x/windows", then "/x". The parent is marked as well because a rename of the Windows folder
  // shows there.
  looked = {windows, fs::path(windows).parent_path().parent_path().string()};
  if (driveD || FileExists(ConfigFileIn(windows))) return windows;
  const std::string shared = SharedConfigFolder(true);
  const fs::path folder = fs::path(shared).parent_path();
  looked.push_back(folder.string());
  looked.push_back(folder.parent_path().string());
  looked.push_back(folder.parent_path().parent_path().string());
  return shared;
}

}  // namespace

std::string FindConfigPath(std::string_view folder) {
  if (folder.empty()) {
    const bool driveD = CurrentPcUsesDataDriveD();
    const std::string root = platform::DataRoot().string();
    FoundFolder& found = Found();
    std::lock_guard lock(found.mutex);
    // Data root and drive D flag are inputs of the search, so a change in either voids the kept
    // answer. Otherwise a few stat calls replace the folder listings.
    if (!found.answer.empty() && found.root == root && found.driveD == driveD &&
        std::all_of(found.marks.begin(), found.marks.end(), [](const FolderMark& m) { return MarkOf(m.path) == m; }))
      return found.answer;
    std::vector<std::string> looked, again;
    const std::string answer = SearchConfigFolder(driveD, looked);
    std::vector<FolderMark> marks;
    for (const std::string& path : looked) marks.push_back(MarkOf(path));
    // Kept only when a search after the marks finds the same: a change before them shows there,
    // one after them at the next call.
    found.answer.clear();
    // Settled comes first because it spares the second search. A search that has just created the
    // shared folder fails it, as the folder times are fresh; the answer is still returned, and a
    // later call keeps it.
    if (Settled(marks) && SearchConfigFolder(driveD, again) == answer && again == looked) {
      found.root = root;
      found.driveD = driveD;
      found.answer = answer;
      found.marks = std::move(marks);
    }
    return answer;
  }
  const std::string candidate = HostFolder(folder);
  // An existing folder must pass the write test, a missing one is created. The created folder
  // stays even when the answer turns out to be the shared one for lack of a configuration file.
  const bool writable = FolderExists(candidate) ? CanWriteIn(candidate) : EnsureFolder(candidate);
  if (writable && FileExists(ConfigFileIn(candidate))) return candidate;
  return SharedConfigFolder(true);
}

void Wait(int hundredths) {
  // One unit is 10 ms, so Wait(10) sleeps 100 ms. Zero and negative values return at once.
  if (hundredths > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10L * hundredths));
}

int CopyFileBlocks(std::string_view source, std::string_view target) {
  const std::string src = platform::ResolveCase(std::string(source)).string();
  const std::string dst = platform::ResolveCase(std::string(target)).string();
  std::FILE* in = std::fopen(src.c_str(), "rb");
  // The source is opened before the target, so a missing source leaves an existing target
  // untouched.
  if (in == nullptr) return 2;
  // Copying a file onto itself would truncate it before it is read.
  std::error_code ec;
  if (fs::exists(dst, ec) && fs::equivalent(src, dst, ec)) {
    std::fclose(in);
    return 0;
  }
  std::FILE* out = std::fopen(dst.c_str(), "wb");
  if (out == nullptr) {
    std::fclose(in);
    return 3;
  }
  int result = 0;
  char block[4096];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, in)) > 0) {
    if (std::fwrite(block, 1, n, out) != n) {
      result = 1;
      break;
    }
  }
  // fread returns 0 on an error as well as at the end of the file; ferror tells the two apart.
  if (std::ferror(in)) result = 1;
  std::fclose(in);
  // Closing flushes the last buffered bytes, so a full disk may show up only here.
  if (std::fclose(out) != 0) result = 1;
  if (result != 0) std::remove(dst.c_str());  // no half copy is left
  return result;
}

int DeleteFileRetry(std::string_view path) {
  if (path.empty()) return 2;
  const std::string file = platform::ResolveCase(std::string(path)).string();
  // Opening the file first separates "missing" (2) from "there but not removable" (1), which
  // remove alone would not tell.
  std::FILE* probe = std::fopen(file.c_str(), "rb");
  if (probe == nullptr) return 2;
  std::fclose(probe);
  for (int attempt = 1; attempt <= 10; ++attempt) {
    if (std::remove(file.c_str()) == 0) return 0;
    // No wait follows the tenth attempt, so the waits add up to at most 9 x 100 ms.
    if (attempt < 10) Wait(10);
  }
  return 1;
}

int CopyWithRetries(std::string_view source, std::string_view target) {
  if (source.empty()) return 2;
  if (target.empty()) return 3;
  int result = 0;
  for (int attempt = 1; attempt <= 10; ++attempt) {
    result = CopyFileBlocks(source, target);
    // A source that cannot be opened ends the loop at once. Results 1 and 3 are tried again, as a
    // busy target may come free.
    if (result == 0 || result == 2) return result;
    if (result == 1) DeleteFileRetry(target);
    if (attempt < 10) Wait(10);
  }
  return result;
}

// The source is deleted only after the copy returned 0, so a failed copy leaves it in place. 4
// means that the copy succeeded but the delete did not.
int MoveFileRetry(std::string_view source, std::string_view target) {
  const int copied = CopyWithRetries(source, target);
  if (copied != 0) return copied;
  return DeleteFileRetry(source) == 0 ? 0 : 4;
}

FileState LoadConfigFile(xmldoc::MXmlDocX& doc, const std::string& path, std::string* error) {
  doc.SetRootRule(xmldoc::MXmlDocX::RootRule::DocumentElement);
  if (!FileExists(path)) return FileState::Missing;
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return FileState::Unreadable;
  };
  if (doc.Load(path) != 0) return fail(doc.LastError());
  // A file that declares no encoding passes here and also skips the byte scan below.
  if (!doc.DeclaredEncoding().empty() && !IsCp1252Name(doc.DeclaredEncoding())) {
    return fail("the file is encoded as " + doc.DeclaredEncoding() + ", not windows-1252");
  }
  if (IsCp1252Name(doc.DeclaredEncoding())) {
    std::string bytes;
    platform::ReadFileBytes(platform::ResolveCase(path), bytes);
    // Looks at the raw bytes, since the parsed text no longer shows them. A 0x81 as the first byte
    // is reported as "byte 0x81 at offset 0".
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (IsUndefinedCp1252(static_cast<unsigned char>(bytes[i]))) {
        return fail(platform::Format("byte 0x%02X at offset %zu is not a windows-1252 character",
                                     static_cast<unsigned char>(bytes[i]), i));
      }
    }
  }
  if (doc.Root() == nullptr) return fail("the file has no root element");
  return FileState::Loaded;
}

// k counts from 0. Past the last element null is returned and `name` keeps its old text.
xercesc::DOMElement* ElementAt(xmldoc::MXmlDocX& doc, const char* tag, int k, std::string* name) {
  if (doc.FindElement(doc.Root(), tag, k) != 0) return nullptr;
  xercesc::DOMElement* element = doc.Cursor();
  if (name) {
    // Cleared first, so an element without a name child does not inherit the name of the one
    // before it in FindNamed's loop.
    name->clear();
    if (doc.FindChild("name", 0) >= 0 && doc.ReadItem() == 0) *name = doc.ItemValue();
  }
  // Reading the name can move the cursor to the child; callers expect it on the element.
  doc.SetCursor(element);
  return element;
}

// Asks for k = 0, 1, 2 and so on until ElementAt returns null. With duplicate names the first
// wins, and an empty `name` matches the first element that has no name.
xercesc::DOMElement* FindNamed(xmldoc::MXmlDocX& doc, const char* tag, std::string_view name) {
  std::string found;
  for (int k = 0;; ++k) {
    xercesc::DOMElement* element = ElementAt(doc, tag, k, &found);
    if (element == nullptr) return nullptr;
    if (found == name) return element;
  }
}

// `value` is written only on success, so a caller's default survives a missing key. The cursor
// ends on `config` in both cases.
bool ReadKey(xmldoc::MXmlDocX& doc, xercesc::DOMElement* config, std::string_view key,
             std::string* value) {
  if (config == nullptr) return false;
  doc.SetCursor(config);
  const bool found = doc.FindChild(key, 0) >= 0 && doc.ReadItem() == 0;
  if (found && value) *value = doc.ItemValue();
  doc.SetCursor(config);
  return found;
}

void Trace(std::string_view text) {
  if (Sink()) {
    Sink()(text);
    return;
  }
  // Read once, at the first trace made without a sink; later changes of the variable go unnoticed.
  static const bool enabled = std::getenv("TORNIX_TRACE") != nullptr;
  // The view need not end in a null character, so its length is passed along.
  if (enabled) std::fprintf(stderr, "%.*s", static_cast<int>(text.size()), text.data());
}

// An empty function removes the sink and gives the choice back to the environment variable.
void SetTraceSink(std::function<void(std::string_view)> sink) { Sink() = std::move(sink); }

}  // namespace bvtconf
