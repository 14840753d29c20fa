#pragma once
// The operation list of a piece (machinings, clamp layouts and the head's connections between
// them) and the flat list of tool moves built from it, which the ISO writer and the simulation
// follow.
#include <cstdint>
#include <string>
#include <vector>

#include "ldt/operations.h"
#include "ldt/tool_move.h"
#include "machine/machine_processor.h"

namespace machine {

struct Point {
  double x = 0, y = 0, z = 0;  // y is the height
  bool operator==(const Point&) const = default;
};

// What the operation list needs of one machining: its tool, speeds, head angles and the moves of
// its path (relative to `origin`).
struct MachiningPath {
  int piece = 0, cut = 0;
  bool enabled = true;
  std::string tool;
  double startB = 0, startC = 0, endB = 0, endC = 0;
  Point origin;
  std::vector<CToolMove> moves;
  // Values of the machining; a negative value is a percentage of the tool's.
  int32_t spindleSpeed = 0;
  double feed = 0;
  double thirdValue = 0;
  int16_t firstValue = 0;

  Point Start() const;
  Point End() const;
};

// Head angles (B, C) of an inclination and orientation; false (angles untouched) when the
// inclination lies outside 0..180.
bool ConvertAngles(double inclination, double orientation, double& b, double& c);

// Clamp layouts: a clamp-positions operation and its positions in thousandths of a mm.
COperation ClampOperation(const std::vector<int32_t>& positions);
std::vector<int32_t> ClampPositions(const COperation& op);

struct OperationSettings {
  int32_t clampGrip = 0;  // thousandths added to a clamp's position to reach it
};

// Fills `ops` for the machinings of piece `pieceIndex` (when it names no machining yet) and
// inserts the connections between them and the two final positionings. `clamps` holds the
// clamp positions the machine stands at; a clamp layout at the head of the list sets them.
void BuildOperationList(COperationList& ops, int pieceIndex,
                        const std::vector<MachiningPath>& machinings, const MachineProcessor& p,
                        std::vector<int32_t>& clamps, const OperationSettings& settings = {});

// Values of a tool-change move beyond its name.
struct ToolChangeValues {
  int16_t toolNumber = 0;
  int32_t spindleSpeed = 0;
  double feedFactor = 0;
  double feed = 0;  // mm/min
  double thirdValue = 0;
  int16_t firstValue = 0, secondValue = 0;
};

struct ToolMoves {
  std::vector<CToolMove> moves;
  std::vector<ToolChangeValues> toolChanges;  // beside moves; meaningful for tool changes
  size_t size() const { return moves.size(); }
};

constexpr double kMaxLinearSpeed = 966.0;

// Tool values of a tool change from the machining's and the tool's.
ToolChangeValues ToolChangeFor(const MachiningPath& m, const ToolValues& tool);

// The tool moves of an operation list. `clamps` is updated to the last layout.
ToolMoves BuildToolMoves(const COperationList& ops, const std::vector<MachiningPath>& machinings,
                         const MachineProcessor& p, bool rtcp, std::vector<int32_t>& clamps);
// The same into `moves`, whose room is kept from the build before (a piece built again and
// again allocates its moves once).
void BuildToolMoves(const COperationList& ops, const std::vector<MachiningPath>& machinings,
                    const MachineProcessor& p, bool rtcp, std::vector<int32_t>& clamps, ToolMoves& moves);

}  // namespace machine
