#pragma once
// The machine's clamps: positions loaded from the drilling unit's ".cm" files, trial clamps
// along the piece and the free zones between the places the tools touch, and the clamp steps of
// a long piece (which layout is active, which step each machining runs in).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libs/mimpact/mimpact.h"
#include "machine/head_collision.h"

namespace machine {

constexpr int kClampTableSize = 40;
constexpr int kMaxClamps = 12;  // what the machine and its position link carry

struct ClampConfig {
  int count = 0;
  std::vector<int32_t> positions = std::vector<int32_t>(kClampTableSize, 0);  // thousandths
  int32_t referenceX = 0;  // thousandths
};

// Loads the positions of `cmFile` for a piece of `pieceLength` mm from the drilling unit's
// configuration. False, with a message and `config` untouched, when the folder is missing, the
// file cannot be read or holds fewer numbers than clamps, or the machine names more clamps than
// the table holds.
bool LoadClampPositions(const std::string& drillFolder, double pieceLength,
                        const std::string& cmFile, ClampConfig& config);

struct DummyClamp {
  double x = 0;  // mm
  std::unique_ptr<CollisionObject> model;
  bool touched = false;
};

// A mesh of a clamp as triangles (nine floats each, in the clamp's own frame).
using ClampMesh = std::vector<std::array<float, 9>>;

// One trial clamp per millimetre from -100 to the piece's length + 100 (exclusive), from the
// clamp's mesh when there is one, else a plain rectangle across the piece.
std::vector<DummyClamp> BuildDummyClamps(double pieceLength, const ClampMesh* mesh = nullptr);
// Marks every trial clamp the head's tool meets along the moves.
void MarkDummyClamps(std::vector<DummyClamp>& dummies, const ToolMoves& moves, const HeadModel& head);

struct ClampZone {
  double start = 0, end = 0;
  int state = 0;  // -1: narrower than the clamp
};
// The runs of free trial clamps; zones narrower than `clampWidth` (mm, 0: none known) get -1.
std::vector<ClampZone> BuildClampZones(const std::vector<DummyClamp>& dummies, double clampWidth);

// The order in which the shown clamps move from layout `from` to layout `to`; empty when the
// layouts have different numbers of clamps (the clamps are drawn again instead).
std::vector<int> ClampMoveOrder(const std::vector<int32_t>& from, const std::vector<int32_t>& to);

// A machining to the previous or the next clamp step. `steps` holds each machining's step; in an
// ordered piece the machinings before it (previous) or after it (next) go along, never past the
// last step. False when nothing may change (a grouped machining of a piece that is not ordered:
// "IDS_ATTENZIONE_PRIORITA" is shown).
bool MachiningToPreviousStep(std::vector<uint8_t>& steps, size_t index, bool ordered, bool grouped);
bool MachiningToNextStep(std::vector<uint8_t>& steps, size_t index, bool ordered, bool grouped,
                         int stepCount);

}  // namespace machine
