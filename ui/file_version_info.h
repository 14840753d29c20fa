#pragma once
// The version of a file of the suite. Linux binaries carry no version resource: the programs and
// libraries built here take the version compiled in from the build, the 3D kernel its own; any
// other file has none.
#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

class CFileVersionInfo {
 public:
  // False (and both texts empty) when the file does not exist or carries no version.
  bool Load(std::string_view file);
  void Free();
  bool Loaded() const { return loaded_; }
  // The "FileVersion" text ("5.0.0.0"); empty without a version.
  std::string GetFileVersionText() const;
  // "5.2", "5.2/1", "5.2  Build 123", "5.2/1 BETA  Build 123" ...
  std::string FormatVersion(bool withBuild) const;
  // The fixed version fields (tests and the files of other makers set them).
  void SetVersion(uint16_t major, uint16_t minor, uint16_t sub, uint16_t build, uint16_t kind);
  uint32_t LanguageCodePage() const { return translation_; }

 private:
  bool loaded_ = false;
  uint16_t major_ = 0, minor_ = 0, sub_ = 0, build_ = 0, kind_ = 0;
  uint32_t translation_ = 0;
};

}  // namespace ui
