/*
 * Turns key presses into a debug level in two steps, with one latch carrying the state from the
 * first press to the second.
 */
#include "ui/view3d_keyboard.h"

#include <Qt>

namespace view3d {

int DebugKeys::Press(int key, bool ctrl, std::string* message) {
  static const char* const kTexts[] = {"DebugLevel = 0 -  NO OUTPUT", "DebugLevel = 1 -  OutputDebugString",
                                       "DebugLevel = 2 -  Debug.log", "DebugLevel = 3 -  MeassageBox"};
  if (armed_ && ctrl && key >= Qt::Key_0 && key <= Qt::Key_3) {
    const int level = key - Qt::Key_0;
    if (message) *message = kTexts[level];
    armed_ = false;
    return level;
  }
  // Pressing Ctrl+D again while armed keeps the latch set.
  armed_ = ctrl && key == Qt::Key_D;
  return -1;
}

}  // namespace view3d
