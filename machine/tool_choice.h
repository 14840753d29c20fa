#pragma once
// Tool holders as the head's collision pass sees them, and the tool change of several
// machinings: the checks of the selection and the tool assignment.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libs/mimpact/mimpact.h"

class CyberSpace;
class QCut;
class QUtensile;

namespace machine {

// The holder of a tool (its last section, and the second holder when it has one) as a
// collision model: eight-sided cylinders of the holder's diameter + 0.5 mm from z = 0 up.
std::unique_ptr<CollisionObject> BuildHolderModel(const QUtensile& tool);
// The height of the holder drawn above a lift: the holder lengths with a tool, else the default
// holder of the machine's tool-holder type.
double HolderHeight(const QUtensile* tool, int holderType, double lift);
// The height the spindle nose reports for a tool-holder type (when the head has a head part).
double SpindleNoseHeight(int holderType);

// What the several-machining tool change learned of the selection.
struct ToolChangeSelection {
  std::string errorKey;  // empty when the change may go on
  int family = 0;        // 3: blade machinings
  double minDiameter = 1000.0;
  double angle1 = 0, angle2 = 0;
  int direction = -1;  // 0 all alike, 1 different
};
ToolChangeSelection CheckToolChangeSelection(const std::vector<CyberSpace*>& selection, int numHeads,
                                             int idMachine);

// Technology values the tool dialog returns.
struct ToolTechnology {
  int32_t spindleSpeed = 0;
  double feed = 0;
  int32_t plungeFeed = 0;
  int32_t coolingFrequency = -1;
  uint8_t frequencyFlag = 0;
};
// The tool as the machining's only tool: name, length, diameter of `section`, angle-head flag;
// the tool's use count grows. The partial form writes the name, section and technology only.
void AssignTool(QCut& cut, QUtensile& tool, int section, const ToolTechnology& tech);
void AssignToolPartial(QCut& cut, const QUtensile& tool, int section, const ToolTechnology& tech);

}  // namespace machine
