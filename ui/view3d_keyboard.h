#pragma once
// The keys of the 3D view that do not need a window: the administrator access code (a salted
// hash kept in the program INI; the functions are off while no hash is set), and the debug-level
// keys.
#include <string>

#include "ui/access_code.h"

namespace view3d {

// The administrator access code: the hash under GENERAL ADMIN_ACCESS_HASH of the program INI.
using AdminAccess = ui::AccessCode;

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
