#pragma once
// The keys of the 3D view that do not need a window: the administrator access code (a salted
// hash kept in the program INI; the functions are off while no hash is set), and the debug-level
// keys.
#include <string>

namespace view3d {

class AdminAccess {
 public:
  // The stored form of `code` with `salt`: "salt$hex", the hex an iterated SHA-256 of the two.
  static std::string HashCode(const std::string& code, const std::string& salt);
  // A stored form of `code` with a fresh random salt.
  static std::string NewHash(const std::string& code);
  // The hash of section GENERAL, key ADMIN_ACCESS_HASH of the program INI `iniPath`.
  static AdminAccess FromIni(const std::string& iniPath);
  explicit AdminAccess(std::string stored = {}) : stored_(std::move(stored)) {}

  // False while no hash is set: the administrator functions are then not offered.
  bool Enabled() const;
  // True when `typed` is the code whose hash is stored.
  bool Check(const std::string& typed) const;

 private:
  std::string stored_;
};

// The debug-level keys: Ctrl+D arms them, and the next key is either Ctrl+0..3 (the level,
// with its message) or clears the latch.
class DebugKeys {
 public:
  // Handles one key press (Qt key code, Ctrl held); returns the new level, or -1 when the key
  // chose none. `message` receives the text shown for a new level.
  int Press(int key, bool ctrl, std::string* message);
  bool Armed() const { return armed_; }

 private:
  bool armed_ = false;
};

}  // namespace view3d
