#pragma once
// Files, folders, path pieces, piece-file names and the conversion of the old profile definition
// file DEFPRO.TXT into DPROFILE.INI. Paths are Windows-form texts with backslashes; the functions
// that touch the disk resolve them through platform::ToHostPath (case-insensitive lookup).
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The path exists (a folder too); a pattern with wildcards when anything matches; a path ending
// with a backslash does not count.
bool FileExists(std::string_view path);
bool FolderExists(std::string_view path);

std::string ExtractFileTitle(std::string_view path);
std::string StripExtension(std::string_view path);
std::string ExtractFolderPath(std::string_view path);
std::string ExtractParentFolderName(std::string_view path);
std::string ExtractFileExtension(std::string_view path, bool withDot);
struct SplitPath {
  std::string Folder, Parent, Title, Extension;
};
SplitPath SplitFilePath(std::string_view path);
std::string RemoveTrailingBackslash(std::string_view path);
std::string AddTrailingBackslash(std::string_view path);
std::string SetTrailingBackslash(std::string_view path, bool add);
std::string AddLdtExtension(std::string_view name);
// Folder + title + ".DXF" of a path, and whether that file exists.
bool FindDxfOfFile(std::string_view path, std::string& dxfPath);

// True when the piece-file name is NOT acceptable (after a warning box); false when it is.
bool CheckLdtFileName(std::string_view fileName);
// The message key of what is wrong with the name, empty when acceptable (no box).
std::string LdtFileNameProblem(std::string_view fileName, bool compQvPro);
std::string ReplaceSpecialChars(std::string_view text, char replacement);
void BlanksToUnderscores(std::string& text);
void FormatShortName(std::string& text);

// Win32 wildcard match ('*', '?'), without regard to case; "*.*" matches every name.
bool MatchWildcard(std::string_view pattern, std::string_view name);
// Names of the files (not folders) matching the pattern ("*.*" when empty); -1 when the folder
// does not exist.
int ListFolderFiles(std::string_view folder, std::string_view pattern,
                    std::vector<std::string>& names);
// Appends the names of the subfolders longer than minLength; how many were appended.
int ListSubfolders(std::vector<std::string>& names, int minLength, std::string_view folder);
// Deletes the files of a folder (not its subfolders); removes the folder when asked. Refuses an
// empty path and the root of a drive. False when the folder was refused or is missing.
bool EmptyFolder(std::string_view folder, bool removeFolder = false);
bool FindFileInTree(std::string_view folder, std::string_view name, std::string& found,
                    bool searchSubfolders, std::string_view subfolder = {});
std::string GetModuleFolder(bool withBackslash);
std::string GetDesktopFolder(std::string_view def);

// The DXF operations the profile conversion needs: read the section of a profile DXF (arcs as
// 10-degree segments, no texts or attributes), mirror it with `mirror`, rotate it by `angle`
// about the centre of its limits, and give the smallest X and Y of the result. False (and zero
// offsets) when the file cannot be read.
bool TransformProfileSection(const std::string& dxfPath, int mirror, double angle, double& minX,
                             double& minY);
// The conversion uses TransformProfileSection unless another transform is set; null restores it.
using ProfileSectionTransform = std::function<bool(const std::string& dxfPath, int mirror,
                                                   double angle, double& minX, double& minY)>;
void SetProfileSectionTransform(ProfileSectionTransform transform);
bool FindProfileDxf(std::string_view profileFolder, std::string_view series,
                    std::string_view profile);
void ConvertDefproToDprofile(std::string_view workFolder, std::string_view profileFolder);

// A stored path as text the path layer takes whole: a host path ("/home/...") joined with
// Windows-form pieces ("Cam\Machine.ini") gets '/' for every '\'; Windows-form paths stay as they are.
std::string NormalizePathText(std::string_view path);
// The host file of a stored path (NormalizePathText, then platform::ToHostPath).
std::filesystem::path ToDiskPath(std::string_view path);
