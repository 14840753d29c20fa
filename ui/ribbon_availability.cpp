#include "ui/ribbon_availability.h"

#include <algorithm>

namespace ui {

const std::vector<UnbuiltCommand>& UnbuiltCommands() {
  static const std::vector<UnbuiltCommand> rows = {
      // New documents that start an ordered or a generic piece.
      {32935, "ordered piece start"},
      {32936, "generic piece start"},
      // The machining wizard's kinds that are not built yet: blade cuts, end machinings, shapes,
      // probing and the tool of a machining.
      {32822, "machining wizard"}, {32823, "machining wizard"}, {32939, "machining wizard"},
      {32959, "machining wizard"}, {32960, "machining wizard"}, {1986, "machining wizard"},
      {32800, "machining wizard"}, {32918, "machining wizard"}, {1655, "machining wizard"},
      {32882, "machining wizard"}, {32890, "machining wizard"}, {32931, "machining wizard"},
      // The positioning dialogs.
      {32856, "copy dialog"},
      {1286, "profile definition dialog"},
      // The tools menu's utilities.
      {1399, "ordered LDT conversion"}, {5239, "identification database"},
      {57606, "printer setup"},
      // Clamp dialogs, profile from the solid.
      {1825, "clamp positions dialog"}, {1854, "clamp zones"},
      {32903, "profile from the solid"},
      // Piece parameters.
      {33014, "piece parameters"}, {1417, "piece parameters"}, {1418, "piece parameters"},
      // Recognition.
      {32976, "recognition"}, {32977, "recognition"}, {32908, "recognition"},
      {32907, "recognition"}, {32895, "recognition"},
      // Machining rules.
      {5202, "rules"},
      // The sketch of shapes.
      {32988, "sketch"}, {33024, "sketch"}, {32995, "sketch"}, {32994, "sketch"}, {33022, "sketch"},
      {33021, "sketch"}, {32999, "sketch"}, {33000, "sketch"}, {33001, "sketch"}, {33002, "sketch"},
      {33003, "sketch"}, {1969, "sketch"}, {1970, "sketch"}, {33020, "sketch"}, {32996, "sketch"},
      // Export to the lot list.
      {32923, "lot-list export"},
  };
  return rows;
}

bool CommandShown(int id) {
  const auto& rows = UnbuiltCommands();
  return std::none_of(rows.begin(), rows.end(), [id](const UnbuiltCommand& r) { return r.id == id; });
}

}  // namespace ui
