#pragma once
// One record of fixed size built or read field by field at the offsets its format gives.
// Bytes a record does not set are zero.
#include <string>
#include <string_view>

#include "platform/binary.h"

namespace platform {

class FixedRecordOut {
 public:
  explicit FixedRecordOut(size_t size) : size_(size) {}
  FixedRecordOut& Text(uint64_t at, size_t width, std::string_view text) {
    w_.Seek(at);
    w_.FixedText(text, width);
    return *this;
  }
  FixedRecordOut& U8(uint64_t at, uint8_t v) { w_.Seek(at); w_.U8(v); return *this; }
  FixedRecordOut& I16(uint64_t at, int16_t v) { w_.Seek(at); w_.I16(v); return *this; }
  FixedRecordOut& I32(uint64_t at, int32_t v) { w_.Seek(at); w_.I32(v); return *this; }
  FixedRecordOut& F32(uint64_t at, float v) { w_.Seek(at); w_.F32(v); return *this; }
  FixedRecordOut& F64(uint64_t at, double v) { w_.Seek(at); w_.F64(v); return *this; }
  // The record's bytes, exactly `size` of them.
  std::string Bytes() {
    w_.Seek(size_);
    return w_.Data().substr(0, size_);
  }

 private:
  BinaryWriter w_;
  size_t size_;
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
