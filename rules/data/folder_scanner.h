#pragma once
// Names of the files or folders of a folder, by a mask and by attribute filters, optionally with
// its subfolders; the rule list fills its series and profile filters with it.
#include <string>
#include <vector>

namespace BVT_Lib {

class FolderFileScanner {
 public:
  // Each attribute filter: the entry must have the attribute, must not have it, or either.
  enum Filter : int { kMustHave = 1, kMustNotHave = 2, kAny = 3 };
  bool folders = false;  // list folders only (else files only)
  int archive = kAny, compressed = kAny, normal = kAny, hidden = kAny, readOnly = kAny, system = kAny,
      temporary = kAny;
  std::string mask = "*";

  // Empties `out`, then appends the names (not paths) of the listed entries; with `recursive`,
  // the lists of the subfolders that match the mask follow each one's name. A blank or missing
  // folder lists nothing.
  void Scan(const std::string& folder, bool recursive, std::vector<std::string>& out) const;

 private:
  void ScanInto(const std::string& folder, bool recursive, std::vector<std::string>& out, int depth) const;
};

// The Windows file name mask ('*' any run, '?' one character), letter case ignored.
bool MatchesFileMask(const std::string& name, const std::string& mask);

}  // namespace BVT_Lib
