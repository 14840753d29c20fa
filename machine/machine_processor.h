#pragma once
// The machining processor's entries that the operation list and the tool moves need: heights,
// tool-change position, clamp interference, head kinematics and the tool lookup. The outside
// processor is not part of this system; StandardProcessor answers from fixed machine values.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CToolMove;

namespace machine {

struct ToolChangeValues;

// The values of one tool that the tool-change move carries.
struct ToolValues {
  int32_t kind = 0;           // 3: no third value
  float firstValue = 0;
  int16_t secondValue = 0;
  int32_t spindleSpeed = 0;   // rpm
  float feed = 0;             // feed factor, mm per revolution / 10
  float thirdValue = 0;
  int16_t number = 0;         // the T word; 0 when the machine does not know the tool
};

class MachineProcessor {
 public:
  virtual ~MachineProcessor() = default;
  // Height the head is safe at with angle B, starting from height `fromY`.
  virtual double SafeHeight(std::string_view tool, double b, double fromY) const = 0;
  virtual double ApproachHeight(std::string_view tool, double fromY) const = 0;
  // Height and head angles of a tool change, starting from height `fromY`.
  virtual void ToolChangePosition(std::string_view tool, double fromY, double& height, double& b,
                                  double& c) const = 0;
  // True when a clamp at `clampX` (mm) lies between `xFrom` and `xTo`.
  virtual bool ClampInTheWay(double clampX, double xFrom, double xTo) const = 0;
  // Converts a move to machine axes and back (without RTCP); the identity by default.
  virtual void Convert(CToolMove&, const ToolChangeValues*) const {}
  virtual void ConvertBack(CToolMove&, const ToolChangeValues*) const {}
  // False when the machine has no such tool.
  virtual bool LookUpTool(std::string_view tool, ToolValues& values) const = 0;
};

// Fixed heights above the bar, tool change at a fixed height with the head straight.
class StandardProcessor : public MachineProcessor {
 public:
  struct Tool {
    std::string name;
    ToolValues values;
  };
  double safeHeight = 150;      // mm above the machine zero
  double approachDistance = 20; // mm above the start height
  double toolChangeHeight = 250;
  double clampHalfWidth = 60;   // mm either side of a clamp's position
  std::vector<Tool> tools;

  double SafeHeight(std::string_view tool, double b, double fromY) const override;
  double ApproachHeight(std::string_view tool, double fromY) const override;
  void ToolChangePosition(std::string_view tool, double fromY, double& height, double& b,
                          double& c) const override;
  bool ClampInTheWay(double clampX, double xFrom, double xTo) const override;
  bool LookUpTool(std::string_view tool, ToolValues& values) const override;
};

}  // namespace machine
