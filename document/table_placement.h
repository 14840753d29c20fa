#pragma once
// The program's own placement of a new piece on the machine table, answering the placement
// function of the new-piece commands: what its dialog asks, how the answer is checked and the
// record it fills.
#include <functional>
#include <string>

#include "document/new_piece.h"

namespace document {

// What the user chose, in the unit of the program (mm, or inches with unit 1).
struct TablePlacement {
  double xBase = 0, xOffset = 0, y = 0, extraY = 0, extraZ = 0;
  int xMode = 0;  // 0 the bar starts at X, 1 its middle lies at X, 2 it ends at X
  int yMode = 0;  // 0 Y is the bar's, 3 the bar's Y is Y minus the section height
  std::string name;
};

constexpr size_t kPlacementNameMax = 20;

// The message key of the first fault of `p` (a mode out of its range, a name too long or
// unprintable, a number that is not finite); empty when it may be placed.
std::string CheckPlacement(const TablePlacement& p);

// Writes `p` into the record's fields, converted to mm (unit 1: inches); the first word and the
// bytes not listed stay as they were.
void WritePlacementRecord(const TablePlacement& p, int unit, PlacementRecord& record);

// The placement function: `ask` shows the dialog on the values of the last placement confirmed
// for `configuration` (its name emptied) and returns false when cancelled. Confirmed (and
// checked): the record is filled and kPlacementConfirmed returned; otherwise 0, the record as it
// was.
using PlacementAsker = std::function<bool(TablePlacement& values, int unit)>;
int PlaceOnTable(const std::string& configuration, int unit, PlacementRecord& record, const PlacementAsker& ask);

}  // namespace document
