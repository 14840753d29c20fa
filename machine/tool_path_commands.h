#pragma once
// The document's tool-path commands: build the operation list of the current piece, reset it,
// build the tool moves, and the machining speeds of the processor.
#include <cstdint>
#include <string>

#include "ldt/operations.h"
#include "machine/doc_machinings.h"
#include "machine/tool_paths.h"

class CCAMDoc;

namespace machine {

// The lock word of an operation (set by the lock commands, bytes 72-73 of its record).
bool IsLocked(const COperation& op);
void SetLocked(COperation& op, bool locked);

class ToolPathCommands {
 public:
  explicit ToolPathCommands(CCAMDoc& doc) : doc_(doc) {}

  const MachineProcessor* processor = nullptr;  // null: "IDS_MSTATION_DLL_NOT_LOADED"
  bool rtcp = false;
  Placement placement;
  OperationSettings settings;
  std::vector<int32_t> clamps;  // the machine's current clamp positions

  bool CanProcessOperations() const;
  bool CanBuildToolMoves() const;
  // Builds the operation list (once; false when it was built or cannot be).
  bool OnProcessOperations();
  // Removes the generated operations (those of a stretch with a locked operation stay) and the
  // tool moves.
  void OnResetOperations();
  bool OnBuildToolMoves();
  // The machine paths of the current piece's machinings again from their geometry (command
  // 1888); built tool moves are dropped. The number of enabled machinings with a path.
  size_t BuildMachPaths();
  const std::vector<MachiningPath>& Machinings() const { return machinings_; }

  COperationList operations;
  ToolMoves toolMoves;
  bool listBuilt = false, movesBuilt = false;

 private:
  CCAMDoc& doc_;
  std::vector<MachiningPath> machinings_;
};

// The six machining speed percentages (0..999) of section INDUSTRIAL.
struct MachiningSpeeds {
  static constexpr const char* kKeys[6] = {"APPROACH", "LEAD_IN", "LEAD_OUT", "RETRACT",
                                           "CONNECT_AT_CLEREANCE", "CONNECT_NOT_AT_CLEREANCE"};
  int16_t values[6] = {100, 100, 100, 100, 100, 100};
  void Load(const std::string& ini);
  // Stores edited values: false (nothing stored) when one lies outside 0..999.
  bool Accept(const int edited[6], const std::string& ini);
};

}  // namespace machine
