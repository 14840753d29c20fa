#pragma once
// A caller record or buffer between two runs of guard bytes: an export that writes outside it
// changes them.
#include <gtest/gtest.h>

#include <cstring>

namespace qvpdal::test {

template <typename T>
struct Guarded {
  static constexpr unsigned char kGuard = 0xA5;
  unsigned char before[32];
  T value;
  unsigned char after[32];
  Guarded() {
    std::memset(this, kGuard, sizeof *this);
    std::memset(&value, 0, sizeof value);
  }
  T* operator->() { return &value; }
  T* get() { return &value; }
  bool Intact() const {
    for (unsigned char c : before) if (c != kGuard) return false;
    for (unsigned char c : after) if (c != kGuard) return false;
    return true;
  }
};

// The texts an injection test stores and reads back: quotes, statement ends, comments, LIKE and
// printf forms, backslashes and 8-bit characters.
inline const char* const kHostileTexts[] = {
    "O'Neil", "a'; DELETE FROM x; --", "x' OR '1'='1", "50%", "%s%d", "_under", "back\\slash\\",
    "/* c */", "\"dq\"", "\xE8\xE9\xFC 8-bit",
};

}  // namespace qvpdal::test
