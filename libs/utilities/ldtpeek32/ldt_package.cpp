#include "libs/utilities/ldtpeek32/ldt_package.h"

#include <stdlib.h>
#include <unzip.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/paths.h"
#include "platform/zip_limits.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace ldtpeek {

namespace fs = std::filesystem;

std::string SafeEntryBaseName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return {};
  if (name.size() >= 2 && name[1] == ':') return {};
  size_t start = 0;
  std::string_view last;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    last = name.substr(start, end - start);
    if (last == "..") return {};
    start = end + 1;
  }
  if (last.empty() || last == ".") return {};
  return std::string(last);
}

namespace {

bool ExtractCurrent(unzFile zip, uint64_t declared, const fs::path& target, int attempts, int pauseMs) {
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    std::error_code ec;
    fs::remove(target, ec);
    std::FILE* out = std::fopen(target.c_str(), "wb");
    if (!out) {
      // Only a file held by someone else is worth another try.
      if (errno == EACCES || errno == EBUSY || errno == ETXTBSY || errno == EAGAIN) continue;
      return false;
    }
    bool ok = platform::InflateCurrentMember(zip, declared, platform::CurrentZipLimits().member,
                                             [out](const char* p, size_t n) {
                                               return std::fwrite(p, 1, n, out) == n;
                                             }) == platform::ZipRead::Ok;
    if (std::fclose(out) != 0) ok = false;
    if (!ok) fs::remove(target, ec);
    return ok;
  }
  return false;
}

}  // namespace

UnpackedPackage::UnpackedPackage(const fs::path& archive,
                                 std::initializer_list<std::string_view> patterns, int attempts,
                                 int pauseMs)
    : archive_(archive) {
  unzFile zip = unzOpen64(archive.c_str());
  if (!zip) return;
  isArchive_ = true;
  // An archive that would unpack to more than the limits is not unpacked at all.
  if (!platform::ZipDirectoryWithinLimits(zip, platform::CurrentZipLimits())) {
    unzClose(zip);
    return;
  }

  std::string tmpl = (platform::TempFolder() / "ldtpeek32-XXXXXX").string();
  if (::mkdtemp(tmpl.data())) {
    folder_ = tmpl;
  } else {
    platform::Ui().MessageBox(
        platform::Format("%s :%s", "IDS_CANT_CREATE_TMP_FOLDER", tmpl.c_str()), "LdtPeek32",
        platform::MB_OK | platform::MB_ICONERROR);
    unzClose(zip);
    return;
  }

  for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
    unz_file_info64 info;
    char name[1024];
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
      continue;
    if (info.size_filename >= sizeof name) continue;  // a name cut short could change meaning
    const std::string base = SafeEntryBaseName(name);
    if (base.empty()) continue;
    const std::string lower = platform::ToLower(base);
    bool wanted = false;
    for (std::string_view p : patterns) wanted = wanted || lower.find(p) != std::string::npos;
    if (!wanted) continue;
    // Names without the zip's UTF-8 flag are in the Windows code page.
    const bool utf8 = (info.flag & 0x800) != 0;
    const fs::path target = folder_ / (utf8 ? base : platform::Cp1252ToUtf8(base));
    if (ExtractCurrent(zip, info.uncompressed_size, target, attempts, pauseMs)) last_ = target;
  }
  unzClose(zip);
}

UnpackedPackage::~UnpackedPackage() {
  if (folder_.empty()) return;
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

}  // namespace ldtpeek
