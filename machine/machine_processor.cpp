/*
 * Answers from the fixed values of StandardProcessor: heights never fall below the starting height
 * as long as the approach distance is not negative, and neither the tool name nor the head angle
 * affects them.
 */
#include "machine/machine_processor.h"

#include <algorithm>

#include "ldt/qutensile.h"

namespace machine {

double StandardProcessor::SafeHeight(std::string_view, double, double fromY) const {
  return std::max(safeHeight, fromY);
}

double StandardProcessor::ApproachHeight(std::string_view, double fromY) const {
  return fromY + approachDistance;
}

void StandardProcessor::ToolChangePosition(std::string_view, double fromY, double& height,
                                           double& b, double& c) const {
  height = std::max(toolChangeHeight, fromY);
  b = 0;
  c = 0;
}

bool StandardProcessor::ClampInTheWay(double clampX, double xFrom, double xTo) const {
  // Travel may run either way, and touching counts: a clamp at 500 with half width 60 blocks a
  // move from 700 to 560.
  const double lo = std::min(xFrom, xTo), hi = std::max(xFrom, xTo);
  return clampX + clampHalfWidth >= lo && clampX - clampHalfWidth <= hi;
}

bool StandardProcessor::LookUpTool(std::string_view tool, ToolValues& values) const {
  for (const Tool& t : tools)
    if (ToolNamesMatch(t.name, tool)) {
      // The first matching entry wins; without a match `values` stays untouched.
      values = t.values;
      return true;
    }
  return false;
}

}  // namespace machine
