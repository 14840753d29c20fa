/*
 * Copies whole files into a zip one after another, and pulls a single piece file out of another
 * zip. A package goes through Create, then Add calls, then Close; names_ filters repeated entries
 * and failed_ holds a broken write until Close reports it.
 */
#include "libs/compiler/lda_package.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/text.h"
#include "platform/zip_limits.h"

namespace compiler {

LdaPackage::~LdaPackage() { Close(); }

bool LdaPackage::Create(const std::string& hostPath) {
  Close();
  std::error_code ec;
  std::filesystem::remove(hostPath, ec);
  zip_ = zipOpen64(hostPath.c_str(), APPEND_STATUS_CREATE);
  path_ = hostPath;
  names_.clear();
  failed_ = false;
  return zip_ != nullptr;
}

bool LdaPackage::Add(const std::string& hostFile, const std::string& entryName) {
  if (!zip_) return false;
  if (!names_.insert(entryName).second) return true;
  std::ifstream in(hostFile, std::ios::binary);
  if (!in) {
    // The name is given back so that a later call can still add it. An unreadable source does not
    // set failed_, as the zip itself is still whole.
    names_.erase(entryName);
    return false;
  }
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  zip_fileinfo info{};
  if (zipOpenNewFileInZip64(zip_, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                            Z_DEFLATED, Z_DEFAULT_COMPRESSION, data.size() >= 0xffffffffu) != ZIP_OK) {
    failed_ = true;
    return false;
  }
  const bool written = zipWriteInFileInZip(zip_, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
  // The entry is closed even when writing it failed; either failure marks the package as
  // incomplete.
  const bool closed = zipCloseFileInZip(zip_) == ZIP_OK;
  if (!written || !closed) failed_ = true;
  return written && closed;
}

bool LdaPackage::Close() {
  if (!zip_) return !failed_;
  const bool ok = zipClose(zip_, nullptr) == ZIP_OK;
  zip_ = nullptr;
  return ok && !failed_;
}

std::string ExtractPackedLdt(const std::string& packagePath, const std::string& folder) {
  unzFile z = unzOpen64(packagePath.c_str());
  if (!z) return {};
  std::string out;
  for (int more = unzGoToFirstFile(z); more == UNZ_OK && out.empty(); more = unzGoToNextFile(z)) {
    char name[512] = {};
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(z, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    // Only the file name counts: a folder in the package must not lead out of `folder`.
    std::string file(name);
    file = file.substr(file.find_last_of("/\\") == std::string::npos ? 0 : file.find_last_of("/\\") + 1);
    // At least five characters, so a bare ".ldt" without a name is passed over.
    if (file.size() < 5 || !platform::EqualsNoCase(file.substr(file.size() - 4), ".ldt")) continue;
    std::string data;
    if (platform::InflateCurrentMember(z, info.uncompressed_size, platform::CurrentZipLimits().member, data) !=
        platform::ZipRead::Ok)
      break;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path target = std::filesystem::path(folder) / file;
    std::ofstream(target, std::ios::binary | std::ios::trunc) << data;
    // The temporary stream is closed by now, so the size on disk is final. A file cut short leaves
    // `out` empty and the search goes on.
    if (std::filesystem::file_size(target, ec) == data.size()) out = target.string();
  }
  unzClose(z);
  return out;
}

}  // namespace compiler
