#pragma once
// Access codes of guarded functions (the administrator's, the LDT repair's): no code is built in;
// the settings hold a salted, iterated hash, compared in constant time. A function whose hash is
// not set is off.
#include <string>

namespace ui {

class AccessCode {
 public:
  // The stored form of `code` with `salt`: "salt$hex", the hex an iterated SHA-256 of the two.
  static std::string HashCode(const std::string& code, const std::string& salt);
  // A stored form of `code` with a fresh random salt.
  static std::string NewHash(const std::string& code);
  // The hash under `key` of section GENERAL of the program INI `iniPath`.
  static AccessCode FromIni(const std::string& iniPath, const char* key = "ADMIN_ACCESS_HASH");
  explicit AccessCode(std::string stored = {}) : stored_(std::move(stored)) {}

  // False while no hash is set: the function it guards is then not offered.
  bool Enabled() const;
  // True when `typed` is the code whose hash is stored.
  bool Check(const std::string& typed) const;

 private:
  std::string stored_;
};

}  // namespace ui
