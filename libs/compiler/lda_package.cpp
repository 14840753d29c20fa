#include "libs/compiler/lda_package.h"

#include <minizip/zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace compiler {

LdaPackage::~LdaPackage() { Close(); }

bool LdaPackage::Create(const std::string& hostPath) {
  Close();
  std::error_code ec;
  std::filesystem::remove(hostPath, ec);
  zip_ = zipOpen64(hostPath.c_str(), APPEND_STATUS_CREATE);
  path_ = hostPath;
  names_.clear();
  return zip_ != nullptr;
}

bool LdaPackage::Add(const std::string& hostFile, const std::string& entryName) {
  if (!zip_) return false;
  if (!names_.insert(entryName).second) return true;
  std::ifstream in(hostFile, std::ios::binary);
  if (!in) {
    names_.erase(entryName);
    return false;
  }
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  zip_fileinfo info{};
  if (zipOpenNewFileInZip64(zip_, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                            Z_DEFLATED, Z_DEFAULT_COMPRESSION, data.size() >= 0xffffffffu) != ZIP_OK)
    return false;
  const bool written = zipWriteInFileInZip(zip_, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
  return zipCloseFileInZip(zip_) == ZIP_OK && written;
}

bool LdaPackage::Close() {
  if (!zip_) return true;
  const bool ok = zipClose(zip_, nullptr) == ZIP_OK;
  zip_ = nullptr;
  return ok;
}

}  // namespace compiler
