/*
 * Makes, prints and parses 16-byte GUIDs. The bytes stand in the order of the text form, so no
 * fields are swapped on the way and a printed GUID reads back equal.
 */
#include "cmguid.h"

#include <cstdio>
#include <random>

namespace {
std::mt19937_64& Generator() {
  // Two 32-bit draws make the 64-bit seed, taken once on first use.
  static std::mt19937_64 gen{[] {
    std::random_device rd;
    return (static_cast<uint64_t>(rd()) << 32) ^ rd();
  }()};
  return gen;
}
}  // namespace

CMGuid CMGuid::New() {
  CMGuid g;
  uint64_t a = Generator()(), b = Generator()();
  for (int i = 0; i < 8; ++i) {
    g.bytes_[i] = static_cast<uint8_t>(a >> (8 * i));
    g.bytes_[8 + i] = static_cast<uint8_t>(b >> (8 * i));
  }
  // Version 4 sits in the high half of byte 6 and the variant bits 10 at the top of byte 8: 0xFF
  // becomes 0x4F and 0xBF.
  g.bytes_[6] = (g.bytes_[6] & 0x0F) | 0x40;
  g.bytes_[8] = (g.bytes_[8] & 0x3F) | 0x80;
  return g;
}

std::string CMGuid::ToString(bool braces) const {
  char buf[40];
  const auto& b = bytes_;
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                b[14], b[15]);
  return braces ? "{" + std::string(buf) + "}" : std::string(buf);
}

bool CMGuid::FromString(const std::string& text) {
  std::string t = text;
  if (t.size() == 38 && t.front() == '{' && t.back() == '}') t = t.substr(1, 36);
  if (t.size() != 36) return false;
  // Parsed into a local array so that a text failing halfway leaves the old bytes alone.
  std::array<uint8_t, 16> out{};
  size_t k = 0;
  for (size_t i = 0; i < 36;) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (t[i] != '-') return false;
      ++i;
      continue;
    }
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    int hi = hex(t[i]), lo = hex(t[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[k++] = static_cast<uint8_t>(hi * 16 + lo);
    i += 2;
  }
  bytes_ = out;
  return true;
}

bool CMGuid::IsNull() const {
  for (auto b : bytes_)
    if (b) return false;
  return true;
}
