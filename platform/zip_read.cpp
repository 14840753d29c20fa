/*
 * Bounds unpacking in two ways: one pass adds up the declared sizes of the whole directory without
 * inflating, and the inflating loop counts the bytes that really come out. Inflating works on the
 * archive's current member, so the caller must select it first.
 */
#include "platform/zip_limits.h"

#include <unzip.h>

#include <algorithm>
#include <vector>

namespace platform {

bool ZipDirectoryWithinLimits(void* unz, const ZipLimits& limits) {
  unzFile z = static_cast<unzFile>(unz);
  uint64_t total = 0;
  int rc = unzGoToFirstFile(z);
  for (; rc == UNZ_OK; rc = unzGoToNextFile(z)) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(z, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    if (info.uncompressed_size > limits.member) return false;
    total += info.uncompressed_size;
    // With the default limits four members of 64 MiB just fit the 256 MiB for the archive; one
    // further byte fails.
    if (total > limits.archive) return false;
  }
  unzGoToFirstFile(z);
  // The loop also stops on an error; only the end-of-list code means that every member was
  // checked.
  return rc == UNZ_END_OF_LIST_OF_FILE;
}

ZipRead InflateCurrentMember(void* unz, uint64_t declared, uint64_t limit,
                             const std::function<bool(const char*, size_t)>& sink) {
  unzFile z = static_cast<unzFile>(unz);
  if (declared > limit) return ZipRead::TooLarge;
  if (unzOpenCurrentFile(z) != UNZ_OK) return ZipRead::Damaged;
  std::vector<char> buffer(65536);
  uint64_t done = 0;
  ZipRead result = ZipRead::Ok;
  for (;;) {
    const int n = unzReadCurrentFile(z, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (n < 0) {
      result = ZipRead::Damaged;
      break;
    }
    if (n == 0) break;
    done += static_cast<uint64_t>(n);
    // Tested before the sink sees the piece, so the sink never receives bytes past either bound.
    if (done > declared || done > limit) {
      result = ZipRead::TooLarge;
      break;
    }
    if (!sink(buffer.data(), static_cast<size_t>(n))) {
      result = ZipRead::Damaged;
      break;
    }
  }
  // Closing checks the CRC of a member read to its end.
  if (unzCloseCurrentFile(z) != UNZ_OK && result == ZipRead::Ok) result = ZipRead::Damaged;
  return result;
}

ZipRead InflateCurrentMember(void* unz, uint64_t declared, uint64_t limit, std::string& out) {
  out.clear();
  out.reserve(static_cast<size_t>(std::min(declared, limit)));
  const ZipRead r = InflateCurrentMember(unz, declared, limit, [&out](const char* p, size_t n) {
    out.append(p, n);
    return true;
  });
  // Swapping frees the memory as well as dropping the partial text.
  if (r != ZipRead::Ok) std::string().swap(out);
  return r;
}

}  // namespace platform
