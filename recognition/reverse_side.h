#pragma once
// Turning a machining to the opposite side of its piece.

#include <string>
#include <vector>

class QCut;

namespace recognition {

// What the turn needs from the recognition settings.
struct ReverseSettings {
  int machineType = 0;
  double startDepth = 0;  // the depth at which a recognised machining starts
  // Section TOOLS of the recognition INI: the tools used from either side, and the tools that
  // may be chosen at all.
  std::string machineSideTool, operatorSideTool;
  std::vector<std::string> toolList;
};

// Turns `cut` to the opposite side; 1 when turned, 0 when it cannot be (left alone). `flags` is
// kept for the callers' form and must be 0.
int ReverseCutSide(QCut& cut, const ReverseSettings& engine, int flags);

}  // namespace recognition
