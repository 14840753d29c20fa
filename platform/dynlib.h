#pragma once
// Libraries loaded at run time by name, reached only through their exported C functions.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DynLib {
 public:
  // Loads a library by its Windows name ("MUtensa.dll") or a file path. A bare name X or X.dll is
  // looked up as libX.so beside the executable, then in its ../lib (the file name in any case),
  // then by the loader's own path; then as a versioned file libX.so.N (highest version first) in
  // those folders, LD_LIBRARY_PATH and the system's library folders, since the bare libX.so comes
  // only with a library's development package.
  static std::unique_ptr<DynLib> Load(std::string_view name, std::string* error = nullptr);
  ~DynLib();
  DynLib(const DynLib&) = delete;
  DynLib& operator=(const DynLib&) = delete;

  // Address of an exported symbol, or nullptr.
  void* Symbol(const char* name) const;
  template <class F>
  F Function(const char* name) const { return reinterpret_cast<F>(Symbol(name)); }
  const std::filesystem::path& Path() const { return path_; }
  // Keeps the library mapped until the process ends, even after its last handle goes (for a
  // library held by another library that may itself be unloaded).
  void KeepMapped() const;

  // The files that Load tries, in order.
  static std::vector<std::filesystem::path> Candidates(std::string_view name);
  // The files `file`.N, `file`.N.M, ... (numbers only after `file`) in `folders`, highest version
  // first, each file name once.
  static std::vector<std::filesystem::path> VersionedFiles(const std::vector<std::filesystem::path>& folders,
                                                           std::string_view file);

 private:
  DynLib(void* handle, std::filesystem::path path) : handle_(handle), path_(std::move(path)) {}
  void* handle_;
  std::filesystem::path path_;
};

// Under the address sanitizer, keeps mapped until exit every library already loaded whose file
// name contains one of `parts` (elsewhere it does nothing). For libraries that another library
// loads and unloads on its own (the GL driver, which goes when the display closes): the leak check
// at exit can then name their frames and apply the suppressions written for them.
void KeepLoadedLibrariesUnderSanitizer(const std::vector<std::string>& parts);
// The same for the GL driver's libraries, once a GL context exists (each call after the first
// does nothing).
void KeepGlDriverLoadedUnderSanitizer();

}  // namespace platform
