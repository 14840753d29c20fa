#include "ui/ribbon_availability.h"

#include <algorithm>

namespace ui {

const std::vector<UnbuiltCommand>& UnbuiltCommands() {
  static const std::vector<UnbuiltCommand> rows = {
      // New documents that start an ordered or a generic piece.
      {32935, "ordered piece start"},
      // The tools menu's utilities.
      {57606, "printer setup"},
      // Clamp dialogs.
      {1854, "clamp zones"},
  };
  return rows;
}

bool CommandShown(int id) {
  const auto& rows = UnbuiltCommands();
  return std::none_of(rows.begin(), rows.end(), [id](const UnbuiltCommand& r) { return r.id == id; });
}

}  // namespace ui
