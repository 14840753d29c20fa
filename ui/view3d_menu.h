#pragma once
// The 3D view's context menu: its items in order (command ids and the message keys of their
// texts; a submenu is a key with its items) and when a right click opens it.
#include <string>
#include <vector>

namespace view3d {

struct MenuItem {
  int id = 0;             // command id; 0 for a separator or a submenu
  std::string key;        // message key of the text; empty for a separator
  std::vector<MenuItem> items;  // the submenu's items
  bool checkable = false;
};

// The items of the menu, as the main window receives their commands.
const std::vector<MenuItem>& ContextMenuItems();

// A right button released at (x, y) after going down at (pressX, pressY) opens the menu only
// when the mouse did not move and the document is idle (mode 0).
inline bool OpensContextMenu(int pressX, int pressY, int x, int y, int mode) {
  return x == pressX && y == pressY && mode == 0;
}

}  // namespace view3d
