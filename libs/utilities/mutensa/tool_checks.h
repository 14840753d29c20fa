#pragma once
// Whether a tool suits a machining on a machine: kind against machining type, step diameter
// against the size, machine type and angle head against the B angle and the tilt.
#include <vector>
#include <string_view>

namespace mutensa {

// What the check needs of a tool record.
struct ToolFacts {
  int kind = 0;
  double diameter = 0;       // of the step being checked
  double step1Diameter = 0;  // a countersink is judged by its first step
  bool angleHead = false;    // any identifier but "None"
  bool orientable = false;   // identifier "Orient"
};

// The differences between the members of the check family.
struct CheckVariant {
  enum class Type16 { kOwnRule, kType7Rule, kNone };
  std::vector<int> kind5Types;     // machining types allowed for kind 5
  std::vector<int> headMachines;   // machine types that may carry angle heads
  std::vector<int> tiltHeadTypes;  // machine types where tilt needs an angle head
  Type16 type16;
};

extern const CheckVariant kCheckEx2, kCheckInBestTool, kCheckEx, kCheckBasic, kCheckMcl, kCheckKwt;

// 0 or the first failing reason code.
int CheckTool(const CheckVariant& variant, int machineType, int bAngle, int tiltAngle,
              int machiningType, double size, const ToolFacts& tool, int decimals);

// The facts of a record: `stepIndex` outside 0..2 checks no diameter.
template <typename Record>
ToolFacts FactsOf(const Record& r, int stepIndex) {
  ToolFacts f;
  f.kind = r.kind;
  f.diameter = stepIndex >= 0 && stepIndex < 3 ? r.stepDiameter[stepIndex] : 0.0f;
  f.step1Diameter = r.stepDiameter[0];
  size_t n = 0;
  while (n < sizeof r.angleHead && r.angleHead[n]) ++n;
  const std::string_view head(r.angleHead, n);
  f.angleHead = head != "None";
  f.orientable = head == "Orient";
  return f;
}

}  // namespace mutensa
