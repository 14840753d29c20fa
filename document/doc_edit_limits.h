#pragma once
// The ranges of the values a user types (ribbon boxes, grid cells, property rows). Every typed
// value is checked here before it is applied, so that a runaway number (a piece of 1e9 mm, a
// million depth passes, NaN) is refused with the range named instead of being built.
#include <string>
#include <string_view>

namespace document {

enum class TypedField {
  PieceLength,       // mm
  CutAngle,          // degrees, the end cuts of the piece
  HeadAngle,         // degrees, the B and C boxes and the grid's B, C and rotation angles
  Position,          // mm, a machining's position along or across the piece, its depths
  Dimension,         // mm, a machining's values V1 to V3
  Steps,             // depth passes of a machining
  Speed,             // rotation speed, feed and plunge speed
  Coolant,           // coolant code
  SketchCoordinate,  // mm, a sketch segment's end points and extents
};

struct ValueRange {
  double low = 0, high = 0;    // inclusive
  bool lowIncluded = true;     // false: the value must be greater than `low`
};

// The longest piece the program builds: far above any bar a machining centre takes, far below
// what freezes the piece's rebuild.
constexpr double kMaxPieceLength = 30000.0;

ValueRange RangeOf(TypedField field);
// True when `value` is finite and lies in its field's range.
bool InRange(TypedField field, double value);
// InRange; otherwise the user is told the range (in inches when `inches`, the typed text
// quoted when given) and the answer is false.
bool CheckTypedValue(TypedField field, double value, bool inches = false, std::string_view typed = {});

// The busy cursor for the life of the object.
class ScopedBusy {
 public:
  ScopedBusy();
  ~ScopedBusy();
  ScopedBusy(const ScopedBusy&) = delete;
  ScopedBusy& operator=(const ScopedBusy&) = delete;
};

}  // namespace document
