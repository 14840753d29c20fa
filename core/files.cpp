/*
 * Handles file names and folders for a program whose paths may be in Windows form or in the host's
 * own. The name functions only cut and join text, while those that touch the disk first turn the
 * path into a host path with ToDiskPath. Searches build on FileExists, ListFolderFiles and
 * ListSubfolders, with MatchWildcard deciding which names fit. On top of these,
 * ConvertDefproToDprofile turns DEFPRO.TXT into entries of DPROFILE.INI, using a replaceable
 * transform that measures each rotated or mirrored profile drawing.
 */
#include "core/files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>

#include "core/app_log.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "libs/mdxfcore/dxf_io.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace fs = std::filesystem;

namespace {
bool HasWildcards(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }
size_t LastBackslash(std::string_view p) { return p.rfind('\\'); }
}  // namespace

bool MatchWildcard(std::string_view pattern, std::string_view name) {
  // "*.*" fits every name, even one without a dot, which the general loop would refuse.
  if (pattern == "*.*" || pattern == "*") return true;
  // Iterative match with backtracking on the last '*'.
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || platform::ToUpperAnsi(pattern[p]) == platform::ToUpperAnsi(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // Remembers the star and first lets it stand for nothing; `mark` is where its text would
      // begin.
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // A mismatch gives the last star one more character and tries again. "a*c" on "abcc": the
      // star takes "b", then the first "c" leaves a character over, so it takes "bc" and the final
      // "c" fits.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  // What is left of the pattern may still fit nothing: a star, or a dot followed by a star, so
  // that "README.*" finds "README".
  while (p < pattern.size() && (pattern[p] == '*' || (pattern[p] == '.' && p + 1 < pattern.size() &&
                                                      pattern[p + 1] == '*')))
    ++p;
  return p == pattern.size();
}

bool FileExists(std::string_view path) {
  // A path ending in a separator names a folder, so it is never reported as a file.
  if (path.empty() || path.back() == '\\' || path.back() == '/') return false;
  std::error_code ec;
  if (!HasWildcards(path)) return fs::exists(ToDiskPath(path), ec);
  std::string folder = platform::GetFolder(path);
  std::string pattern = platform::GetFileName(path);
  // A pattern without a folder is looked up in the current folder.
  fs::path host = folder.empty() ? fs::current_path(ec) : ToDiskPath(folder);
  // Errors go to `ec` instead of being thrown: a folder that cannot be read simply gives false.
  for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec))
    if (MatchWildcard(pattern, it->path().filename().string())) return true;
  return false;
}

bool FolderExists(std::string_view path) {
  if (path.empty()) return false;
  std::error_code ec;
  return fs::is_directory(ToDiskPath(path), ec);
}

std::string ExtractFileTitle(std::string_view path) {
  // A model chosen on this host has '/' separators; neither can be part of a file name.
  size_t slash = path.find_last_of("\\/");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  // A leading dot does not start an extension: ".profile" stays whole, while "a.b.ldt" gives
  // "a.b".
  if (dot == std::string_view::npos || dot == 0) return std::string(name);
  return std::string(name.substr(0, dot));
}

std::string StripExtension(std::string_view path) {
  size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::string(path);
  return std::string(path.substr(0, dot));
}

std::string ExtractFolderPath(std::string_view path) {
  size_t slash = LastBackslash(path);
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

// "C:\WORK\P1\a.ldt" gives "P1". A path without a backslash comes back whole, which SplitFilePath
// relies on.
std::string ExtractParentFolderName(std::string_view path) {
  size_t last = LastBackslash(path);
  if (last == std::string_view::npos) return std::string(path);
  // With the backslash at position 0, last - 1 would wrap round to the largest size_t, so this
  // case is taken apart.
  size_t before = last == 0 ? std::string_view::npos : path.rfind('\\', last - 1);
  size_t start = before == std::string_view::npos ? 0 : before + 1;
  return std::string(path.substr(start, last - start));
}

std::string ExtractFileExtension(std::string_view path, bool withDot) {
  size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == path.size()) return {};
  return std::string(path.substr(withDot ? dot : dot + 1));
}

SplitPath SplitFilePath(std::string_view path) {
  SplitPath r;
  size_t slash = LastBackslash(path);
  std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  r.Parent = ExtractParentFolderName(path);
  r.Title = ExtractFileTitle(name);
  r.Extension = ExtractFileExtension(name, true);
  // The folder is what stands before parent and name: for "C:\WORK\P1\a.ldt" the tail "P1\a.ldt"
  // is found at 8 and leaves "C:\WORK\". A bare "a.ldt" makes the tail "a.ldt\a.ldt", which is not
  // found, so the folder is ".\".
  std::string tail = r.Parent + "\\" + name;
  size_t at = std::string(path).find(tail);
  if (at == std::string::npos || at == 0)
    r.Folder = ".\\";
  else
    r.Folder = AddTrailingBackslash(path.substr(0, at));
  return r;
}

std::string RemoveTrailingBackslash(std::string_view path) {
  // Takes off one backslash only, even if several end the path.
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return std::string(path);
}

std::string AddTrailingBackslash(std::string_view path) {
  std::string s(path);
  if (s.empty() || s.back() != '\\') s += '\\';
  return s;
}

std::string SetTrailingBackslash(std::string_view path, bool add) {
  return add ? AddTrailingBackslash(path) : RemoveTrailingBackslash(path);
}

std::string AddLdtExtension(std::string_view name) {
  // The extension counts in upper or lower case and anywhere in the name, so "P1.LDT" is left as
  // it is.
  if (platform::ToLower(name).find(".ldt") != std::string::npos) return std::string(name);
  return std::string(name) + ".ldt";
}

bool FindDxfOfFile(std::string_view path, std::string& dxfPath) {
  dxfPath = ExtractFolderPath(path) + "\\" + ExtractFileTitle(path) + ".DXF";
  // `dxfPath` is filled in either way, so a caller that gets false still has the path that was
  // tried.
  return FileExists(dxfPath);
}

// Returns the key of the message to show, or an empty text for a good name. The last four
// characters are taken as the extension without being looked at, so "ab.ldt" is tested as "ab",
// and a name of four characters or fewer counts as empty.
std::string LdtFileNameProblem(std::string_view fileName, bool compQvPro) {
  std::string_view base = fileName.size() >= 4 ? fileName.substr(0, fileName.size() - 4)
                                               : std::string_view{};
  // Tested first, so a name that is both too long and holds a forbidden character is reported as
  // too long. 14 characters still pass.
  if (base.size() > 14 && compQvPro) return "IDS_NOME_LDT_TROPPO_LUNGO";
  if (base.empty()) return "IDS_NOME_LDT_NON_VALIDO";
  if (base.find_first_of("\\>'") != std::string_view::npos) return "IDS_NOME_LDT_CHAR_NON_PERMESSO";
  return {};
}

// True means that the name was refused and the user has been told; false means that it can be
// used. Without runtime data the length limit applies.
bool CheckLdtFileName(std::string_view fileName) {
  bool compQvPro = cpdata ? cpdata->CompQvPro != 0 : true;
  std::string key = LdtFileNameProblem(fileName, compQvPro);
  if (key.empty()) return false;
  std::string caption = cpdata ? cpdata->ApplicationName : std::string("Tornix");
  platform::Ui().MessageBox(GetMessageText(key), caption, platform::MB_OK | platform::MB_ICONWARNING);
  return true;
}

std::string ReplaceSpecialChars(std::string_view text, char replacement) {
  std::string out(text);
  // Works byte by byte and keeps the length: "A-1(b)" with '_' gives "A_1(b)", and a character of
  // several bytes becomes as many replacements.
  for (char& c : out) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}';
    if (!keep) c = replacement;
  }
  return out;
}

// Blanks at both ends go, those inside are replaced one for one: "  a  b" becomes "a__b".
void BlanksToUnderscores(std::string& text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n'))
    text.pop_back();
  size_t start = text.find_first_not_of(" \t");
  text = start == std::string::npos ? std::string() : text.substr(start);
  for (char& c : text)
    if (c == ' ' || c == '\t') c = '_';
}

void FormatShortName(std::string& text) {
  // A lone "?" is treated as no name at all.
  if (text == "?") {
    text.clear();
    return;
  }
  for (size_t i = 0; i < text.size() && i < 20; ++i)
    if (text[i] == '_') text[i] = ' ';
  if (text.size() > 19) text.resize(19);
}

int ListFolderFiles(std::string_view folder, std::string_view pattern,
                    std::vector<std::string>& names) {
  // The list is emptied even when the folder is missing. -1 tells a missing folder from 0, a
  // folder where nothing fits.
  names.clear();
  if (!FolderExists(folder)) return -1;
  std::string pat = pattern.empty() ? std::string("*.*") : std::string(pattern);
  std::error_code ec;
  for (fs::directory_iterator it(ToDiskPath(folder), ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code e2;
    if (it->is_directory(e2)) continue;
    std::string name = it->path().filename().string();
    if (MatchWildcard(pat, name)) names.push_back(name);
  }
  return static_cast<int>(names.size());
}

// Appends to `names` without clearing it and returns only the number added now. Names must be
// longer than minLength, so 0 takes every name that is not empty; an unreadable folder adds none.
int ListSubfolders(std::vector<std::string>& names, int minLength, std::string_view folder) {
  int added = 0;
  std::error_code ec;
  for (fs::directory_iterator it(ToDiskPath(folder), ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code e2;
    if (!it->is_directory(e2)) continue;
    std::string name(platform::Trim(it->path().filename().string()));
    if (static_cast<int>(name.size()) > minLength) {
      names.push_back(name);
      ++added;
    }
  }
  return added;
}

// Deletes the files directly in the folder and leaves its subfolders alone. False means that the
// folder was refused or is not there; true does not promise that every file could be deleted.
bool EmptyFolder(std::string_view folder, bool removeFolder) {
  // A folder without its final separator, an empty text or a drive root would hit the wrong files.
  std::string f(platform::Trim(folder));
  if (f.empty()) return false;
  // Resolves "." and ".." in the text and then drops final slashes, so that a detour such as
  // "a/.." cannot hide a protected folder from the comparisons below.
  std::string host = ToDiskPath(f).lexically_normal().string();
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  fs::path hostPath(host);
  // Refuses the file system's root, the data root, any folder directly below it, and the home
  // folder.
  if (host == "/" || hostPath == platform::DataRoot() || hostPath.parent_path() == platform::DataRoot() ||
      hostPath == fs::path(std::getenv("HOME") ? std::getenv("HOME") : "/"))
    return false;
  std::error_code ec;
  if (!fs::is_directory(hostPath, ec)) return false;
  try {
    for (fs::directory_iterator it(hostPath), end; it != end; ++it) {
      std::error_code e2;
      if (it->is_directory(e2)) continue;
      // A read-only file is made writable before the attempt to delete it; an error in either step
      // is dropped so that the loop goes on.
      fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, e2);
      fs::remove(it->path(), e2);  // files that cannot be deleted are skipped
    }
  } catch (const fs::filesystem_error&) {
    DebugTraceIfReady("Error trying to emptying tmp folder:" + f);
  }
  // fs::remove takes away only an empty folder, so one that still holds subfolders or undeletable
  // files stays.
  if (removeFolder) fs::remove(hostPath, ec);
  return true;
}

// `folder` must end in a separator, as the name is joined to it directly. The search goes one
// level deep and stops at the first hit; `found` is changed only on success and holds at most 256
// characters.
bool FindFileInTree(std::string_view folder, std::string_view name, std::string& found,
                    bool searchSubfolders, std::string_view subfolder) {
  if (folder.empty()) return false;
  auto tryPath = [&](const std::string& p) {
    if (!FileExists(p)) return false;
    found = p.substr(0, 256);
    return true;
  };
  if (!subfolder.empty()) {
    // Only an existing subfolder replaces the search below.
    std::string sub = AddTrailingBackslash(folder) + std::string(subfolder);
    if (FolderExists(sub)) {
      if (FindFileInTree(AddTrailingBackslash(sub), name, found, searchSubfolders, {})) return true;
      // With an existing subfolder only that one and then the folder itself are searched; the
      // other subfolders are not.
      return tryPath(std::string(folder) + std::string(name));
    }
  }
  std::string direct = std::string(folder) + std::string(name);
  if (tryPath(direct)) return true;
  if (!searchSubfolders) return false;
  std::string parent = platform::GetFolder(direct);
  std::vector<std::string> subs;
  ListSubfolders(subs, 0, parent);
  for (const std::string& s : subs)
    if (tryPath(parent + s + "\\" + std::string(name))) return true;
  return false;
}

std::string GetModuleFolder(bool withBackslash) {
  std::string folder = platform::ProgramFolder().string();
  // An empty result stands for a program folder that is unknown or has 260 characters or more.
  if (folder.empty() || folder.size() >= 260) return {};
  folder = platform::AppendBackslash(folder);
  if (!withBackslash) folder.pop_back();
  return folder;
}

std::string GetDesktopFolder(std::string_view def) {
  const char* xdg = std::getenv("XDG_DESKTOP_DIR");
  // The variable's folder is taken without a look at the disk, whereas "Desktop" below the home
  // folder must exist; otherwise the caller's default is returned.
  if (xdg && *xdg) return xdg;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return std::string(def);
  fs::path desktop = fs::path(home) / "Desktop";
  std::error_code ec;
  if (fs::is_directory(desktop, ec)) return desktop.string();
  return std::string(def);
}

// Finds the lower-left corner of a section after mirroring and then turning it about its own
// centre. A plain 40 x 20 rectangle at the origin has its centre at (20, 10); a quarter turn makes
// it span 10..30 by -10..30, so the result is (10, -10). On a read error both values are 0.
bool TransformProfileSection(const std::string& dxfPath, int mirror, double angle, double& minX,
                             double& minY) {
  MEntitiesList list;
  tagRECT rect{};
  minX = minY = 0;
  // Read as the profile reads it (lower-left corner at the origin), so the offsets fit there.
  if (ReadDXF(dxfPath.c_str(), nullptr, &rect, &list, 1, nullptr, nullptr, 0, nullptr, nullptr,
              nullptr, 1) != 0)
    return false;
  list.ConvertArcsToLines(10);
  // Attributes and texts are not part of the section's outline and would widen the limits.
  list.DeleteAttributes(nullptr, nullptr);
  list.DeleteText(nullptr, nullptr);
  list.Mirror(mirror, nullptr);
  // Measured after the mirroring, since the centre of the rotation must be that of the mirrored
  // section.
  list.GetLimits(nullptr);
  const double cx = (list.minX + list.maxX) / 2, cy = (list.minY + list.maxY) / 2;
  list.Move(-cx, -cy);
  list.Rotate(angle, nullptr, 0);
  list.Move(cx, cy);
  // The limits still describe the section before the turn, so they are taken again.
  list.GetLimits(nullptr);
  minX = list.minX;
  minY = list.minY;
  return true;
}

namespace {
std::mutex transformMutex;
ProfileSectionTransform sectionTransform = TransformProfileSection;
}  // namespace

void SetProfileSectionTransform(ProfileSectionTransform transform) {
  std::lock_guard<std::mutex> lock(transformMutex);
  // An empty function brings the built-in transform back, so sectionTransform is never empty.
  sectionTransform = transform ? std::move(transform) : TransformProfileSection;
}

bool FindProfileDxf(std::string_view profileFolder, std::string_view series,
                    std::string_view profile) {
  // Compared without regard to case; the path itself is resolved by the path layer.
  std::vector<std::string> names;
  std::string folder = std::string(profileFolder) + std::string(series);
  // Covers both a missing folder (-1) and one without drawings (0).
  if (ListFolderFiles(folder, "*.DXF", names) <= 0) return false;
  std::string wanted = std::string(profile) + ".DXF";
  for (const std::string& n : names)
    if (platform::EqualsNoCase(n, wanted)) return true;
  return false;
}

// Both folders must end in a separator, since file names are joined to them directly. Each section
// of DEFPRO.TXT is a series and a profile joined by an underscore; those that are turned or
// mirrored get an entry in DPROFILE.INI.
void ConvertDefproToDprofile(std::string_view workFolder, std::string_view profileFolder) {
  std::string defpro = std::string(workFolder) + "DEFPRO.TXT";
  if (!FileExists(defpro)) return;
  std::string dprofile = std::string(workFolder) + "DPROFILE.INI";
  std::string errFile = std::string(workFolder) + "DPROFILE.ERR";
  // Every section name: the 4000-character list of ReadIniSectionNames would drop the later ones.
  std::vector<std::string> sections = platform::IniSectionNames(NormalizePathText(defpro));
  ProfileSectionTransform transform;
  {
    // Works on a copy, so the lock is not held while drawings are read and a change made meanwhile
    // does not affect this run.
    std::lock_guard<std::mutex> lock(transformMutex);
    transform = sectionTransform;
  }
  for (const std::string& name : sections) {
    std::string series, profile;
    bool split = false;
    // Series and profile may contain underscores themselves, so each one is tried from the left
    // until a drawing exists: "A_B_C" is tested as A with B_C, then as A_B with C.
    for (size_t us = name.find('_'); us != std::string::npos; us = name.find('_', us + 1)) {
      if (FindProfileDxf(profileFolder, name.substr(0, us), name.substr(us + 1))) {
        series = name.substr(0, us);
        profile = name.substr(us + 1);
        split = true;
        break;
      }
    }
    double alpha = ReadIniReal(defpro, name, "Alpha", 0.0);
    if (split) {
      int mirror = ReadIniInt(defpro, name, "Mirror", 0);
      // A profile neither turned nor mirrored needs no entry.
      if (alpha == 0.0 && mirror == 0) continue;
      double minX = 0, minY = 0;
      std::string dxf = std::string(profileFolder) + series + "\\" + profile + ".DXF";
      // A drawing that cannot be measured still gets its entry, with both offsets 0.
      if (transform && !transform(dxf, mirror, alpha, minX, minY)) minX = minY = 0;
      // The offsets move the lower-left corner back to the origin: angle 90, no mirror and a
      // corner at (10, -10) write "90 0 -10 10". Subtracting from 0.0 avoids the text "-0" that
      // negating a zero would give.
      WriteIniString(dprofile, series, profile,
                     platform::Format("%.15lg %d %.15lg %.15lg", alpha, mirror, 0.0 - minX, 0.0 - minY));
    } else if (alpha != 0.0) {
      std::error_code ec;
      fs::path errHost = ToDiskPath(errFile);
      fs::path msg = ToDiskPath(".\\DPROFMSG.MSG");
      // The message text becomes the head of a new error file. This must come before the stream
      // below, which creates the file.
      if (!fs::exists(errHost, ec) && fs::exists(msg, ec)) fs::copy_file(msg, errHost, ec);
      std::ofstream out(errHost, std::ios::binary | std::ios::app);
      out << name << "\n";
    }
  }
}

std::string NormalizePathText(std::string_view path) {
  std::string text(path);
  // Only a host path, which starts with '/', is changed: "/data\F01.LAV" becomes "/data/F01.LAV".
  // Windows forms pass as they are, for platform::ToHostPath to resolve.
  if (!text.empty() && text[0] == '/') std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

fs::path ToDiskPath(std::string_view path) { return platform::ToHostPath(NormalizePathText(path)); }
