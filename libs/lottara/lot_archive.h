#pragma once
// The archive conventions of the lot files (FORMAT.md): little-endian numbers and texts as a
// 32-bit length followed by their bytes. The reader bounds every length and count by the bytes
// that are left, so a damaged file fails instead of allocating what it claims.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/binary.h"

namespace lottara {

class ArchiveWriter {
 public:
  void Text(std::string_view text) {
    w_.U32(static_cast<uint32_t>(text.size()));
    w_.Bytes(text);
  }
  void I16(int16_t v) { w_.I16(v); }
  void I32(int32_t v) { w_.I32(v); }
  void U32(uint32_t v) { w_.U32(v); }
  void F64(double v) { w_.F64(v); }
  const std::string& Bytes() const { return w_.Data(); }

 private:
  platform::BinaryWriter w_;
};

class ArchiveReader {
 public:
  explicit ArchiveReader(std::string bytes) : r_(std::move(bytes)) {}
  bool Text(std::string& out) {
    const uint32_t n = r_.U32();
    if (!r_.Ok() || n > r_.Remaining()) return Fail();
    out = r_.Bytes(n);
    return r_.Ok();
  }
  bool I16(short& out) { out = r_.I16(); return r_.Ok() || Fail(); }
  bool I32(int& out) { out = r_.I32(); return r_.Ok() || Fail(); }
  bool F64(double& out) { out = r_.F64(); return r_.Ok() || Fail(); }
  // A count of items each at least `minItemBytes` long.
  bool Count(uint32_t& out, uint32_t minItemBytes) {
    out = r_.U32();
    if (!r_.Ok() || (minItemBytes && out > r_.Remaining() / minItemBytes)) return Fail();
    return true;
  }
  bool AtEnd() const { return failed_ == false && r_.Remaining() == 0; }
  bool Failed() const { return failed_; }

 private:
  bool Fail() {
    failed_ = true;
    return false;
  }
  platform::BinaryReader r_;
  bool failed_ = false;
};

}  // namespace lottara
