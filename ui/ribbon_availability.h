#pragma once
// The commands of the bar whose part of the program is not there yet. Their buttons and menu
// items are not shown (a button that stays disabled for good only puzzles the user); when the
// part arrives, its rows leave this table and the buttons appear with their handlers.
#include <vector>

namespace ui {

struct UnbuiltCommand {
  int id;
  const char* waitsFor;  // the part of the program the command needs, for the reader
};

const std::vector<UnbuiltCommand>& UnbuiltCommands();
// False for a command of the table above.
bool CommandShown(int id);

}  // namespace ui
