#include "ui/ribbon_availability.h"

#include <algorithm>

namespace ui {

const std::vector<UnbuiltCommand>& UnbuiltCommands() {
  static const std::vector<UnbuiltCommand> rows = {
      // New documents that start an ordered or a generic piece.
      {32935, "ordered piece start"},
      // The machining wizard's kinds that are not built yet: the three-point blade, the vertical
      // end machining, shapes.
      {32939, "machining wizard"}, {32960, "machining wizard"}, {32800, "machining wizard"},
      // The positioning dialogs.
      {1286, "profile definition dialog"},
      // The tools menu's utilities.
      {57606, "printer setup"},
      // Clamp dialogs.
      {1854, "clamp zones"},
      // Recognition.
      {32976, "recognition"}, {32977, "recognition"}, {32895, "recognition"},
      // Machining rules.
      {5202, "rules"},
      // The sketch of shapes.
      {32988, "sketch"}, {33024, "sketch"}, {32995, "sketch"}, {32994, "sketch"}, {33022, "sketch"},
      {33021, "sketch"}, {32999, "sketch"}, {33000, "sketch"}, {33001, "sketch"}, {33002, "sketch"},
      {33003, "sketch"}, {1969, "sketch"}, {1970, "sketch"}, {33020, "sketch"}, {32996, "sketch"},
  };
  return rows;
}

bool CommandShown(int id) {
  const auto& rows = UnbuiltCommands();
  return std::none_of(rows.begin(), rows.end(), [id](const UnbuiltCommand& r) { return r.id == id; });
}

}  // namespace ui
