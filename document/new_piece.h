#pragma once
// A new piece added to a document of several pieces (commands 1877 to 1879): its section from a
// DXF profile or its solid from a 3D model, placed on the machine table through the placement
// library.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "document/command_map.h"

class CCAMDoc;
class QBar;

namespace document {

struct DocSettings;

enum : int { ID_NEW_PIECE_DXF = 1877, ID_NEW_PIECE_STEP = 1878, ID_NEW_PIECE_SAT = 1879 };

// The 112-byte record exchanged with the placement library (little-endian).
using PlacementRecord = std::array<uint8_t, 112>;
constexpr int kPlacementConfirmed = 0x3025;

// What the placement library answered, read from its record.
struct Placement {
  double xBase = 0, xOffset = 0, y = 0, extraY = 0, extraZ = 0;
  int32_t xMode = 0, yMode = 0;
  std::string name;
};
Placement ReadPlacementRecord(const PlacementRecord& record);
// The bar's place from a confirmed placement: X by its anchoring, Y by its mode (other modes
// leave the value as it was), then the extra offsets; the name and offsets kept in the bar.
void ApplyPlacement(QBar& bar, const Placement& p);

// The program's bindings: the placement function (configuration, unit, record; unset: the
// library is not loaded), whether the Ctrl key is held, and the opening of a 3D model into a new
// current piece (kind 1 STEP first, 3 ACIS-SAT first; false when cancelled or failed).
struct NewPieceHooks {
  std::function<int(const std::string& configuration, int unit, PlacementRecord& record)> place;
  std::function<bool()> controlHeld;
  std::function<bool(CCAMDoc&, int kind)> openModel;
};
NewPieceHooks& NewPieceBindings();

// Where the profile DXF dialogs start: the last series' folder when it is remembered and exists,
// else the DXF folder. A DXF folder with a doubled backslash after its first character is
// reported first (the command goes on with it).
std::string ProfileDxfStartFolder(const DocSettings& s);

// Mode 0 a DXF profile, 1 a 3D model with STEP first, other values a 3D model with ACIS-SAT first.
void NewPieceFromProfileDxf(CCAMDoc& doc, int mode);

std::vector<Command> NewPieceCommandRows();

}  // namespace document
