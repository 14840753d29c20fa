#pragma once
// GUID value type of the model objects (two per object) and of machine-path names.
#include <array>
#include <cstdint>
#include <string>

class CMGuid {
 public:
  CMGuid() = default;
  // A fresh random (version 4) GUID.
  static CMGuid New();
  // "1B4E28BA-2FA1-11D2-883F-0016D3CCA427" (36 characters; with braces when asked).
  std::string ToString(bool braces = false) const;
  // Reads the text form (braces optional); false when it is not a GUID.
  bool FromString(const std::string& text);
  bool IsNull() const;
  const std::array<uint8_t, 16>& Bytes() const { return bytes_; }
  std::array<uint8_t, 16>& Bytes() { return bytes_; }
  friend bool operator==(const CMGuid&, const CMGuid&) = default;

 private:
  std::array<uint8_t, 16> bytes_{};
};
