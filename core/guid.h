#pragma once
// A 16-byte GUID with the Windows field layout and its 36-character text form.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct CMGuid {
  uint32_t Data1 = 0;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  std::array<uint8_t, 8> Data4{};

  // True when all 16 bytes are zero.
  bool IsNull() const;
  // "8-4-4-4-12" upper-case hexadecimal digits, no braces (36 characters).
  std::string ToString() const;
  // Parses the 36-character form, with or without braces, any case; nullopt when malformed.
  static std::optional<CMGuid> FromString(std::string_view text);
  // A new random (version 4) GUID.
  static CMGuid New();
  // The 16 bytes as stored in memory on Windows (Data1..3 little-endian).
  std::array<uint8_t, 16> Bytes() const;
  static CMGuid FromBytes(const uint8_t* bytes16);

  friend bool operator==(const CMGuid&, const CMGuid&) = default;
};
