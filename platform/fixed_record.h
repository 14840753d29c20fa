#pragma once
// One record of fixed size built or read field by field at the offsets its format gives.
// Bytes a record does not set are zero.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/binary.h"

namespace platform {

class FixedRecordOut {
 public:
  explicit FixedRecordOut(size_t size) : bytes_(size, '\0') {}
  FixedRecordOut& Text(uint64_t at, size_t width, std::string_view text) {
    const size_t n = text.size() < width ? text.size() : width;
    Put(at, text.data(), n);
    if (at + n < bytes_.size()) {
      const size_t zeros = std::min<uint64_t>(width - n, bytes_.size() - (at + n));
      std::memset(bytes_.data() + at + n, 0, zeros);
    }
    return *this;
  }
  FixedRecordOut& U8(uint64_t at, uint8_t v) { return Little(at, v); }
  FixedRecordOut& I16(uint64_t at, int16_t v) { return Little(at, static_cast<uint16_t>(v)); }
  FixedRecordOut& I32(uint64_t at, int32_t v) { return Little(at, static_cast<uint32_t>(v)); }
  FixedRecordOut& F32(uint64_t at, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return Little(at, bits);
  }
  FixedRecordOut& F64(uint64_t at, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return Little(at, bits);
  }
  // The record's bytes, exactly `size` of them.
  std::string Bytes() { return bytes_; }

 private:
  // Bytes past the record's end are dropped.
  void Put(uint64_t at, const void* data, size_t n) {
    if (at >= bytes_.size()) return;
    std::memcpy(bytes_.data() + at, data, std::min<uint64_t>(n, bytes_.size() - at));
  }
  template <class T>
  FixedRecordOut& Little(uint64_t at, T v) {
    unsigned char b[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
    Put(at, b, sizeof(T));
    return *this;
  }
  std::string bytes_;
};

class FixedRecordIn {
 public:
  explicit FixedRecordIn(std::string bytes) : r_(std::move(bytes)) {}
  // The reader placed at `at`, for one or more fields that follow each other.
  BinaryReader& At(uint64_t at) {
    r_.Seek(at);
    return r_;
  }
  std::string Text(uint64_t at, size_t width) { return At(at).FixedText(width); }

 private:
  BinaryReader r_;
};

}  // namespace platform
