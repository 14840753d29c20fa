/*
 * Converts a CMGuid between its fields, its text and its 16 memory bytes. The two outer forms
 * differ in byte order: the text gives Data1 to Data3 most significant byte first, while Bytes and
 * FromBytes put the least significant byte first, so bytes parsed from text must not go through
 * FromBytes. New fills random bytes, passes them through FromBytes and then fixes the version and
 * variant bits.
 */
#include "core/guid.h"

#include <cstdio>
#include <random>

#include "platform/numbers.h"

bool CMGuid::IsNull() const {
  if (Data1 || Data2 || Data3) return false;
  for (uint8_t b : Data4)
    if (b) return false;
  return true;
}

std::string CMGuid::ToString() const {
  char text[40];
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                static_cast<unsigned>(Data1), Data2, Data3, Data4[0], Data4[1], Data4[2],
                Data4[3], Data4[4], Data4[5], Data4[6], Data4[7]);
  return text;
}

namespace {
int HexDigit(char c) { return platform::HexDigitValue(c); }
}  // namespace

std::optional<CMGuid> CMGuid::FromString(std::string_view text) {
  // Braces are stripped just as a pair; a single brace leaves 37 characters, which the length test
  // below rejects.
  if (text.size() == 38 && text.front() == '{' && text.back() == '}')
    text = text.substr(1, 36);
  if (text.size() != 36) return std::nullopt;
  uint8_t bytes[16];
  size_t n = 0;
  for (size_t i = 0; i < 36;) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (text[i] != '-') return std::nullopt;
      ++i;
      continue;
    }
    // Every group has an even number of digits, so i + 1 stays within the 36 characters, and 32
    // digits fill exactly the 16 bytes.
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[n++] = static_cast<uint8_t>(hi * 16 + lo);
    i += 2;
  }
  // The text gives Data1..Data3 most significant byte first.
  CMGuid g;
  g.Data1 = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) |
            bytes[3];
  g.Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
  g.Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
  for (int i = 0; i < 8; ++i) g.Data4[i] = bytes[8 + i];
  return g;
}

CMGuid CMGuid::New() {
  // Each thread seeds its own engine on its first call, so concurrent calls need no lock.
  static thread_local std::mt19937_64 engine{std::random_device{}()};
  uint8_t bytes[16];
  for (int i = 0; i < 16; i += 8) {
    uint64_t r = engine();
    for (int j = 0; j < 8; ++j) bytes[i + j] = static_cast<uint8_t>(r >> (8 * j));
  }
  CMGuid g = FromBytes(bytes);
  // The top four bits hold the version: 0xABCD becomes 0x4BCD.
  g.Data3 = static_cast<uint16_t>((g.Data3 & 0x0FFF) | 0x4000);
  // The top two bits become binary 10, the variant: 0xFF becomes 0xBF.
  g.Data4[0] = static_cast<uint8_t>((g.Data4[0] & 0x3F) | 0x80);
  return g;
}

std::array<uint8_t, 16> CMGuid::Bytes() const {
  std::array<uint8_t, 16> b{};
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(Data1 >> (8 * i));
  b[4] = static_cast<uint8_t>(Data2);
  b[5] = static_cast<uint8_t>(Data2 >> 8);
  b[6] = static_cast<uint8_t>(Data3);
  b[7] = static_cast<uint8_t>(Data3 >> 8);
  for (int i = 0; i < 8; ++i) b[8 + i] = Data4[i];
  return b;
}

CMGuid CMGuid::FromBytes(const uint8_t* b) {
  CMGuid g;
  g.Data1 = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
  g.Data2 = static_cast<uint16_t>(b[4] | (b[5] << 8));
  g.Data3 = static_cast<uint16_t>(b[6] | (b[7] << 8));
  for (int i = 0; i < 8; ++i) g.Data4[i] = b[8 + i];
  return g;
}
