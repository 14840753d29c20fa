/*
 * Answers version questions from numbers compiled into the program instead of reading them from
 * the file. Load picks the numbers by the file's name and stores them through SetVersion; the two
 * text methods then format the stored fields and return nothing until a version is set.
 */
#include "ui/file_version_info.h"

#include <Standard_Version.hxx>
#include <filesystem>

#include "platform/paths.h"
#include "platform/text.h"

#ifndef TORNIX_VERSION_MAJOR
// Without version numbers from the build, all three become 0 and the version reads "0.0". Only the
// major number is tested, so a build must define the three together.
#define TORNIX_VERSION_MAJOR 0
#define TORNIX_VERSION_MINOR 0
#define TORNIX_VERSION_PATCH 0
#endif

namespace ui {

namespace {

// The files built by this project, by their Windows names and their names here.
bool OwnFile(const std::string& name) {
  static const char* const own[] = {"tornix", "tornix.exe", "tornixcompiler.dll", "libtornixcompiler.so",
                                    "mdxfcore.dll", "libmdxfcore.so", "bvtconf.dll", "libbvtconf.so",
                                    "bvtconf2.dll", "libbvtconf2.so", "qvpdal.dll", "libqvpdal.so",
                                    "mutensa.dll", "libmutensa.so", "valnith", "valnith.exe",
                                    "fentrow", "fentrow.exe"};
  // Names are compared in lower case, so each entry of the list must be written in lower case.
  const std::string lower = platform::ToLower(name);
  for (const char* o : own)
    if (lower == o) return true;
  return false;
}

}  // namespace

bool CFileVersionInfo::Load(std::string_view file) {
  // Clears the earlier result first, so a failed load cannot leave another file's version behind.
  Free();
  const std::string name = platform::GetFileName(file);
  const std::string lower = platform::ToLower(name);
  if (lower == "tkernel.dll" || lower == "libtkernel.so") {
    SetVersion(OCC_VERSION_MAJOR, OCC_VERSION_MINOR, OCC_VERSION_MAINTENANCE, 0, 0);
    return true;
  }
  if (!OwnFile(name)) return false;
  // The file itself must be there: beside the program, or as given.
  std::error_code ec;
  // The error code form of exists keeps a failing lookup from throwing; it counts as not found.
  const bool here = std::filesystem::exists(platform::ToHostPath(file), ec) ||
                    std::filesystem::exists(platform::ResolveCase(platform::ProgramFolder() / name), ec);
  if (!here) return false;
  SetVersion(TORNIX_VERSION_MAJOR, TORNIX_VERSION_MINOR, TORNIX_VERSION_PATCH, 0, 0);
  return true;
}

void CFileVersionInfo::SetVersion(uint16_t major, uint16_t minor, uint16_t sub, uint16_t build, uint16_t kind) {
  loaded_ = true;
  major_ = major;
  minor_ = minor;
  sub_ = sub;
  build_ = build;
  kind_ = kind;
  translation_ = (0x0409u << 16) | 0x04E4u;  // English, Windows-1252
}

void CFileVersionInfo::Free() {
  loaded_ = false;
  major_ = minor_ = sub_ = build_ = kind_ = 0;
  translation_ = 0;
}

std::string CFileVersionInfo::GetFileVersionText() const {
  if (!loaded_) return {};
  return platform::Format("%u.%u.%u.%u", major_, minor_, sub_, build_);
}

// The third number appears only when it is not 0. Kinds other than 1 and 2 add no word.
std::string CFileVersionInfo::FormatVersion(bool withBuild) const {
  if (!loaded_) return {};
  std::string out = sub_ == 0 ? platform::Format("%u.%u", major_, minor_)
                              : platform::Format("%u.%u/%u", major_, minor_, sub_);
  if (!withBuild) return out;
  if (kind_ == 1) out += " BETA";
  if (kind_ == 2) out += " ALPHA";
  return out + platform::Format("  Build %u", build_);
}

}  // namespace ui
