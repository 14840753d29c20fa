#pragma once
// LDT and DLZ packages: ZIP archives that carry a piece file (or a DLW piece list) with what it
// needs on another machine. The members are unpacked into the temporary folder and copied into
// the configured folders.
//
// A member's name must stay inside the temporary folder: names with a ".." component, absolute
// names, drive letters, backslashes or control characters are refused and left in the archive.
#include <string>
#include <string_view>
#include <vector>

// The kind of a member, from its lower-case file name: ".ldt", ".zud", ".machine", ".serie",
// ".dlw", ".stp", ".step", ".igs", ".iges", ".sat", ".dxf", ".shp", ".lav", ".machpath",
// "tools.txt", "dprofile.ini"; empty for anything else (a name that is only the extension too).
std::string PackageMemberKind(std::string_view memberName);
// True when the member name may be extracted (see above).
bool SafePackageMemberName(std::string_view memberName);

// Unpacks an LDT package. True when the file opened as an archive; `result` then names the
// extracted piece file, else (or when the archive held none) the package itself.
bool ImportLdtPackage(std::string_view package, std::string& result, bool emptyFirst);
// The same with the caller's buffer of 260 characters.
bool ImportLdtPackage(const char* package, char* result, int emptyFirst);
// Unpacks a DLZ package; true when it opened and the import ran to its end; `result` names the
// extracted DLW file, else the package.
bool ImportDlzPackage(std::string_view package, std::string& result);
bool ImportDlzPackage(const char* package, char* result);
// The one "*.LDT" file of the path's folder, or the path unchanged when there are none or several.
std::string ResolveSingleLdtFile(std::string_view path);

// True when the file is a package (a ZIP archive) rather than a plain piece file.
bool IsPackageFile(std::string_view path);

// The files the open piece keeps in the temporary folder (its 3D model, its LDT.ini), moved aside
// while a package is unpacked there: put back when the package does not open, dropped once it
// did. Only files: the folders in it (the attachments) are never emptied by an unpacking.
class KeptTempFiles {
 public:
  KeptTempFiles();   // those of the runtime data's temporary folder
  ~KeptTempFiles();  // puts them back unless Drop() was called
  KeptTempFiles(const KeptTempFiles&) = delete;
  KeptTempFiles& operator=(const KeptTempFiles&) = delete;
  void Drop();

 private:
  std::string folder_, aside_;  // host paths
  std::vector<std::string> names_;
  bool dropped_ = false;
};

// The ZIP layer the imports use.
class ZipArchive {
 public:
  ZipArchive() = default;
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;
  bool Open(const std::string& hostPath);
  void Close();
  int Count() const { return static_cast<int>(names_.size()); }
  const std::string& Name(int index) const { return names_[index]; }
  // Extracts member `index` into the host file `target` (replacing it); false on any error.
  bool Extract(int index, const std::string& target);

 private:
  void* handle_ = nullptr;
  std::vector<std::string> names_;
  std::vector<unsigned long long> sizes_;  // declared, inflated
  std::vector<unsigned long long> positions_;
};
