#pragma once
// Stored paths keep their Windows form ("D:\Lav\F01.LAV"); these helpers map them to host files.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

namespace fs = std::filesystem;

// The data root that holds one folder per drive letter: $TORNIX_ROOT, else ~/.local/share/tornix.
fs::path DataRoot();

// A Windows-form path ("D:\Lav\F01.LAV", "\\server\share\x", "lav\F01.LAV") as a host path:
// the drive letter becomes <data root>/<LETTER>, '\' becomes '/', then every component that does
// not exist with its exact name is looked up case-insensitively on disk. Components that exist in
// no case stay as written, so the result also names files that are about to be created.
// A path that is already a host path (starts with '/') gets '/' for '\\' and is case-resolved.
fs::path ToHostPath(std::string_view windowsPath);

// Resolves each missing component of a host path case-insensitively (see ToHostPath).
fs::path ResolveCase(const fs::path& hostPath);

// Separator conversions on the text only.
std::string ToBackslashes(std::string_view path);
std::string ToSlashes(std::string_view path);

// Path pieces on Windows-form or host-form text (both separators are recognised).
// GetFolder("D:\a\b.txt") = "D:\a\"; GetFileName = "b.txt"; GetFileTitle = "b";
// GetExtension = ".txt" (with the dot, empty when none); ReplaceExtension("x.Ldt", ".cmj") = "x.cmj".
std::string GetFolder(std::string_view path);
std::string GetFileName(std::string_view path);
std::string GetFileTitle(std::string_view path);
std::string GetExtension(std::string_view path);
std::string ReplaceExtension(std::string_view path, std::string_view newExtension);
// Appends a backslash unless the text already ends with '\' or '/' (empty text stays empty).
std::string AppendBackslash(std::string_view path);
// Joins a folder and a name with a backslash between them.
std::string JoinWindows(std::string_view folder, std::string_view name);

// Shell folders (one mapping, shared by every program of the suite).
fs::path ProgramFolder();          // folder of the running executable
fs::path ProgramPath();            // the running executable itself
fs::path UserAppData();            // $XDG_CONFIG_HOME or ~/.config
fs::path UserLocalAppData();       // $XDG_DATA_HOME or ~/.local/share
fs::path CommonAppData();          // <data root>/C/ProgramData
fs::path WindowsFolder();          // <data root>/C/WINDOWS

// A product INI file given by its bare name: <user app data>/BREVANTA/QV_PRO/<name> when that
// file exists, else <Windows folder>/<name>.
fs::path ResolveProductIni(std::string_view fileName);
fs::path TempFolder();             // std::filesystem::temp_directory_path()
fs::path RuntimeFolder();          // $XDG_RUNTIME_DIR, else /tmp
// This process's own working folder under the temporary folder: made fresh with mkdtemp (mode
// 0700) at the first call and removed at exit, so another local user can neither plant links in
// it nor read what is unpacked there. Empty when it cannot be made.
fs::path PrivateTempFolder();
// A fresh empty folder <prefix>-XXXXXX inside PrivateTempFolder(); empty on failure.
fs::path MakePrivateFolder(std::string_view prefix);

// Writes `data` to `target` through a temporary file in the same folder and a rename, so that a
// crash never leaves a half-written file. Returns false (and leaves `target` untouched) on error.
bool WriteFileAtomic(const fs::path& target, std::string_view data, std::string* error = nullptr);
// Whole file as bytes; false when it cannot be read.
bool ReadFileBytes(const fs::path& file, std::string& out);

}  // namespace platform
