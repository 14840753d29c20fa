/*
 * Turns a library name into an ordered list of files and opens the first that loads. Load tries
 * the program's own folders and the loader's search path first, and goes through the system's
 * folders for versioned files only when those fail. Candidates gives the same order without
 * opening anything. The rest keeps libraries mapped past their last handle, mainly for the address
 * sanitizer's leak check at exit.
 */
#include "platform/dynlib.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/paths.h"
#include "platform/text.h"

namespace platform {

namespace {

// Under the address sanitizer a library stays mapped when its last handle goes: the leak check at
// exit then still sees the memory its globals hold, and can name the library's frames.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKeepMapped = RTLD_NODELETE;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kKeepMapped = RTLD_NODELETE;
#else
constexpr int kKeepMapped = 0;
#endif
#else
constexpr int kKeepMapped = 0;
#endif

// The version numbers of "N.M..." (empty when it is not such a text).
std::vector<int> VersionOf(std::string_view text) {
  std::vector<int> out;
  if (text.empty() || text.front() == '.' || text.back() == '.') return {};
  int value = 0;
  for (char c : text) {
    if (c == '.') {
      out.push_back(value);
      // The bound stops overflow: a number may have six digits, as 99999 still takes one more, but
      // a seventh is refused along with the whole text. "10.2" gives {10, 2}.
      value = 0;
    } else if (c >= '0' && c <= '9' && value < 100000) {
      value = value * 10 + (c - '0');
    } else {
      return {};
    }
  }
  out.push_back(value);
  return out;
}

// Where run-time libraries usually lie.
std::vector<std::filesystem::path> LibraryFolders(const std::filesystem::path& program) {
  std::vector<std::filesystem::path> out{program, program.parent_path() / "lib"};
  if (const char* env = std::getenv("LD_LIBRARY_PATH")) {
    std::string_view rest(env);
    while (!rest.empty()) {
      // Without a further colon, `npos` is cut to the length, so the last entry is taken whole.
      // Empty entries are skipped.
      const size_t colon = std::min(rest.find(':'), rest.size());
      if (colon > 0) out.emplace_back(std::string(rest.substr(0, colon)));
      rest.remove_prefix(std::min(colon + 1, rest.size()));
    }
  }
  out.emplace_back("/usr/local/lib");
  for (const char* root : {"/usr/lib", "/lib"}) {
    std::error_code ec;
    // With an error code passed, a folder that is missing or unreadable gives an empty listing
    // instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(root, ec))
      if (entry.path().filename().string().find("-linux-") != std::string::npos) out.push_back(entry.path());
  }
  for (const char* f : {"/usr/lib64", "/lib64", "/usr/lib", "/lib"}) out.emplace_back(f);
  return out;
}

}  // namespace

std::vector<std::filesystem::path> DynLib::VersionedFiles(const std::vector<std::filesystem::path>& folders,
                                                          std::string_view file) {
  struct Found {
    std::vector<int> version;
    std::filesystem::path path;
  };
  std::vector<Found> found;
  std::set<std::string> names;
  const std::string prefix = std::string(file) + ".";
  for (const auto& folder : folders) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
      std::vector<int> version = VersionOf(std::string_view(name).substr(prefix.size()));
      // The first folder holding a file name wins, so the order of `folders` decides between
      // copies of the same file.
      if (version.empty() || !names.insert(name).second) continue;
      found.push_back({std::move(version), entry.path()});
    }
  }
  // Versions compare number by number, not as text: 10 comes before 9, and 1.2 before 1.
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.version > b.version; });
  std::vector<std::filesystem::path> out;
  for (auto& f : found) out.push_back(std::move(f.path));
  return out;
}

namespace {

// The files Load tries before the versioned ones; `file` gets the libX.so name those are looked
// up by (empty for a path, which is tried alone).
std::vector<std::filesystem::path> FirstCandidates(std::string_view name, std::string& file) {
  std::vector<std::filesystem::path> out;
  const std::string text(name);
  file.clear();
  if (text.find('/') != std::string::npos) {
    out.emplace_back(text);
    return out;
  }
  std::string base = GetFileName(text);
  const std::string ext = GetExtension(base);
  // Only these two endings are dropped, so "MUtensa.dll" becomes libMUtensa.so. A name already
  // starting with "lib" gets no second prefix.
  if (EqualsNoCase(ext, ".dll") || EqualsNoCase(ext, ".so")) base = GetFileTitle(base);
  file = (base.size() >= 3 && EqualsNoCase(base.substr(0, 3), "lib") ? base : "lib" + base) + ".so";
  // Stored names differ in case from the files ("MUTENSA.DLL" for libMUtensa.so).
  const auto folder = ProgramFolder();
  out.push_back(ResolveCase(folder / file));
  out.push_back(ResolveCase(folder.parent_path() / "lib" / file));
  out.emplace_back(file);  // the loader's own search path
  return out;
}

std::vector<std::filesystem::path> VersionedCandidates(const std::string& file) {
  if (file.empty()) return {};
  return DynLib::VersionedFiles(LibraryFolders(ProgramFolder()), file);
}

}  // namespace

std::vector<std::filesystem::path> DynLib::Candidates(std::string_view name) {
  std::string file;
  std::vector<std::filesystem::path> out = FirstCandidates(name, file);
  for (auto& p : VersionedCandidates(file)) out.push_back(std::move(p));
  return out;
}

std::unique_ptr<DynLib> DynLib::Load(std::string_view name, std::string* error) {
  std::string errors;
  auto open = [&](const std::vector<std::filesystem::path>& candidates) -> std::unique_ptr<DynLib> {
    for (const auto& candidate : candidates) {
      // A bare file name is left to the loader's search, so its existence cannot be checked here.
      // Other candidates that do not exist are passed over without adding to the error text.
      const bool bare = !candidate.has_parent_path();
      std::error_code ec;
      if (!bare && !std::filesystem::exists(candidate, ec)) continue;
      // RTLD_NOW makes an unresolved symbol fail here, where the next candidate can still be
      // tried, rather than at a later call. RTLD_LOCAL keeps the library's symbols from resolving
      // those of libraries loaded afterwards.
      void* h = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL | kKeepMapped);
      if (h) return std::unique_ptr<DynLib>(new DynLib(h, candidate));
      if (const char* e = ::dlerror()) {
        if (!errors.empty()) errors += "; ";
        errors += e;
      }
    }
    return nullptr;
  };
  // The system's library folders are listed only when the usual places do not have the library.
  std::string file;
  if (auto lib = open(FirstCandidates(name, file))) return lib;
  // A name given as a path leaves `file` empty, so this second round has no candidates and ends at
  // once.
  if (auto lib = open(VersionedCandidates(file))) return lib;
  if (error) *error = errors.empty() ? "library not found: " + std::string(name) : errors;
  return nullptr;
}

DynLib::~DynLib() {
  if (handle_) ::dlclose(handle_);
}

void DynLib::KeepMapped() const {
  // RTLD_NOLOAD loads nothing new; it finds the mapped library and adds the no-delete flag to it.
  // The returned handle is dropped on purpose, as the library is to stay anyway.
  if (handle_) ::dlopen(path_.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

void* DynLib::Symbol(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }

void KeepLoadedLibrariesUnderSanitizer(const std::vector<std::string>& parts) {
  if constexpr (kKeepMapped != 0) {
    std::vector<std::string> names;
    struct Walk {
      const std::vector<std::string>* parts;
      std::vector<std::string>* names;
    } walk{&parts, &names};
    // The callback must convert to a plain C function pointer, so it captures nothing and gets its
    // state through `data`. Returning 0 goes on to the next library.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
          auto* w = static_cast<Walk*>(data);
          const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
          // Without a slash, `npos` + 1 wraps to 0 and the whole name is used. An entry with an
          // empty name, as the main program usually has, is skipped below.
          const std::string_view file = name.substr(name.find_last_of('/') + 1);
          for (const std::string& part : *w->parts)
            if (!file.empty() && file.find(part) != std::string_view::npos) w->names->emplace_back(name);
          return 0;
        },
        &walk);
    // Opened outside the walk: dlopen takes the loader's lock that the walk holds.
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | kKeepMapped);
  }
}

void KeepGlDriverLoadedUnderSanitizer() {
  // A static's initialiser runs once, even when several threads arrive together. Libraries loaded
  // after that first call are not covered, hence the need for a GL context beforehand.
  static const bool kept = [] {
    KeepLoadedLibrariesUnderSanitizer({"_dri.so", "libgallium", "libGLX_mesa"});
    return true;
  }();
  (void)kept;
}

}  // namespace platform
