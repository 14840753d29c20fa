#pragma once
// Fields of an encoded binary record, read back at their byte offsets by the tests' own reader.
#include <cstring>
#include <string>

namespace test_support {

// The value of type T stored at `offset`.
template <class T>
T At(const std::string& bytes, size_t offset) {
  T v{};
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

// The zero-terminated text of the field of `width` bytes at `offset` (all of it without a zero).
inline std::string TextAt(const std::string& bytes, size_t offset, size_t width) {
  std::string s = bytes.substr(offset, width);
  return s.substr(0, s.find('\0'));
}

}  // namespace test_support
