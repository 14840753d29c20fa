#pragma once
// The LDA package: a zip beside the program holding it with its companion files, each file put
// in once under the name it gets in the package.
#include <set>
#include <string>

namespace compiler {

class LdaPackage {
 public:
  ~LdaPackage();
  // Creates (replacing) the zip at `hostPath`; false when it cannot be created.
  bool Create(const std::string& hostPath);
  bool IsOpen() const { return zip_ != nullptr; }
  // Adds a file under `entryName`; false when the file cannot be read or written. A name already
  // in the package is not added again (and counts as added).
  bool Add(const std::string& hostFile, const std::string& entryName);
  // False when the zip could not be completed or any entry could not be written into it.
  bool Close();
  const std::string& Path() const { return path_; }

 private:
  void* zip_ = nullptr;
  std::string path_;
  std::set<std::string> names_;
  bool failed_ = false;  // a write into the zip failed: the package is incomplete
};

// The piece file (".ldt") inside an LDT package, extracted into `folder` (made when missing);
// its path, or empty when the package holds none or cannot be read.
std::string ExtractPackedLdt(const std::string& packagePath, const std::string& folder);

}  // namespace compiler
