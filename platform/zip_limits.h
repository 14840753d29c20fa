#pragma once
// How much a received archive (an LDT or DLZ package, a piece list, a program package) may
// unpack to, and the reading of its members within those bounds. A member is checked against
// the archive's central directory before it is inflated and again while it inflates, since the
// directory of a crafted archive may lie.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

struct ZipLimits {
  uint64_t member = 64ull << 20;    // one member, inflated
  uint64_t archive = 256ull << 20;  // all members together, inflated
};

// The limits the program works with: the defaults until the settings give others (these two
// are in the platform library; the reading below is in tornix_zip, with minizip).
ZipLimits CurrentZipLimits();
void SetZipLimits(const ZipLimits& limits);

enum class ZipRead { Ok, TooLarge, Damaged };

// `unz` is an open minizip archive. Whether the members' declared sizes keep within `limits`,
// each and all together; the current member is left at the first one.
bool ZipDirectoryWithinLimits(void* unz, const ZipLimits& limits);
// Inflates the current member of `unz` (declared to be `declared` bytes) into `sink`, piece by
// piece: TooLarge when it gives more than it declared or than `limit`, Damaged when the archive
// cannot be read (a CRC error included) or the sink refuses a piece.
ZipRead InflateCurrentMember(void* unz, uint64_t declared, uint64_t limit,
                             const std::function<bool(const char*, size_t)>& sink);
// The same into memory.
ZipRead InflateCurrentMember(void* unz, uint64_t declared, uint64_t limit, std::string& out);

}  // namespace platform
