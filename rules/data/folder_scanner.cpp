#include "rules/data/folder_scanner.h"

#include <algorithm>
#include <filesystem>

#include "core/files.h"
#include "platform/text.h"

namespace BVT_Lib {

namespace fs = std::filesystem;

namespace {

// The Windows attributes of a directory entry as this system has them: hidden is a leading dot,
// read-only an entry without its owner's write permission, system anything that is neither a file nor a folder.
// Archive, compressed and temporary have no counterpart and are never set.
struct Attributes {
  bool folder = false, archive = false, compressed = false, normal = false, hidden = false, readOnly = false,
       system = false, temporary = false;
};

Attributes AttributesOf(const fs::directory_entry& entry) {
  Attributes a;
  std::error_code ec;
  const fs::file_status st = entry.status(ec);
  a.folder = fs::is_directory(st);
  a.hidden = entry.path().filename().string().starts_with('.');
  a.system = !a.folder && !fs::is_regular_file(st);
  a.readOnly = (st.permissions() & fs::perms::owner_write) == fs::perms::none;
  a.normal = !a.folder && !a.hidden && !a.readOnly && !a.system;
  return a;
}

bool Listed(const FolderFileScanner& s, const Attributes& a) {
  const std::pair<int, bool> filters[] = {{s.archive, a.archive}, {s.compressed, a.compressed}, {s.normal, a.normal},
                                          {s.hidden, a.hidden},   {s.readOnly, a.readOnly},     {s.system, a.system},
                                          {s.temporary, a.temporary}};
  bool required = s.folders, hasRequired = s.folders && a.folder;
  for (const auto& [filter, has] : filters) {
    if (filter == FolderFileScanner::kMustHave) {
      required = true;
      hasRequired = hasRequired || has;
    } else if (filter == FolderFileScanner::kMustNotHave && has) {
      return false;
    }
  }
  if (required && !hasRequired) return false;
  return s.folders || !a.folder;
}

bool Match(const char* n, const char* m) {
  for (; *m; ++m, ++n) {
    if (*m == '*') {
      while (m[1] == '*') ++m;
      if (!m[1]) return true;
      for (; *n; ++n)
        if (Match(n, m + 1)) return true;
      return false;
    }
    if (!*n) return false;
    if (*m != '?' && platform::ToUpperAnsi(*m) != platform::ToUpperAnsi(*n)) return false;
  }
  return !*n;
}

}  // namespace

bool MatchesFileMask(const std::string& name, const std::string& mask) {
  // "*.*" finds names without a point too, as the Windows search does.
  if (mask == "*.*") return true;
  return Match(name.c_str(), mask.c_str());
}

void FolderFileScanner::Scan(const std::string& folder, bool recursive, std::vector<std::string>& out) const {
  out.clear();
  ScanInto(folder, recursive, out, 0);
}

void FolderFileScanner::ScanInto(const std::string& folder, bool recursive, std::vector<std::string>& out,
                                 int depth) const {
  const std::string trimmed(platform::Trim(folder));
  if (trimmed.empty() || depth > 64) return;
  std::error_code ec;
  const fs::path disk = ToDiskPath(trimmed);
  if (!fs::is_directory(disk, ec)) return;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(disk, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  // The order of the directory is arbitrary here: by name, for lists that do not change from run to run.
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path().filename() < b.path().filename(); });
  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (name == "." || name == ".." || !MatchesFileMask(name, mask)) continue;
    const Attributes a = AttributesOf(entry);
    if (Listed(*this, a)) out.push_back(name);
    // A link to a folder is not followed: it may lead back up the tree.
    if (a.folder && recursive && !entry.is_symlink(ec))
      ScanInto(AddTrailingBackslash(trimmed) + name, recursive, out, depth + 1);
  }
}

}  // namespace BVT_Lib
