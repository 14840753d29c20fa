/*
 * Tests one tool against one machining and returns the code of the first test that fails, or 0.
 * Diameter comes first, then the tool kind against the machining type, then angle head, B angle
 * and tilt against the machine type. The order matters, since a tool that fails several tests
 * reports just the earliest. What differs within the check family sits in the CheckVariant tables,
 * while the sequence of tests is shared.
 */
#include "libs/utilities/mutensa/tool_checks.h"

#include <algorithm>
#include <cmath>

#include "libs/utilities/mutensa/mutensa.h"

namespace mutensa {

using Type16 = CheckVariant::Type16;

const CheckVariant kCheckEx2{{25, 27, 28, 29}, {4, 5, 7, 8, 9, 11, 14, 16}, {9, 14}, Type16::kOwnRule};
const CheckVariant kCheckInBestTool{
    {25, 27, 28, 29}, {4, 5, 7, 8, 9, 11, 14, 16}, {9, 14}, Type16::kType7Rule};
const CheckVariant kCheckEx{{25, 27, 28, 29}, {4, 5, 7, 8, 9, 11, 16}, {9}, Type16::kOwnRule};
const CheckVariant kCheckBasic{{25, 27, 28}, {4, 5, 7, 8, 9, 11, 16}, {9}, Type16::kOwnRule};
const CheckVariant kCheckMcl{{25, 27, 28}, {4, 5, 7, 8, 9, 11}, {9}, Type16::kNone};
const CheckVariant kCheckKwt{{25, 27, 28}, {4, 5, 7, 8, 9, 11}, {9}, Type16::kNone};

namespace {

bool In(const std::vector<int>& set, int v) { return std::find(set.begin(), set.end(), v) != set.end(); }

// The B angles at which a head points to the operator's side.
bool OperatorSide(int b) { return (b > 90000 && b < 270000) || b < -90000; }
// Exactly -90000, 90000 and 270000 lie on neither side, so a test for !OperatorSide(b) refuses
// them where a test for MachineSide(b) lets them pass.
bool MachineSide(int b) { return (b > -90000 && b < 90000) || b > 270000; }

}  // namespace

int CheckTool(const CheckVariant& variant, int machine, int b, int tilt, int machining,
              double size, const ToolFacts& tool, int decimals) {
  const double tolerance = std::pow(10.0, -decimals);
  auto equal = [&](double d, double s) { return std::fabs(d - s) < tolerance; };
  const int kind = tool.kind;
  const bool drillOrTap = kind == kToolDrill || kind == kToolTap;
  const double d = tool.diameter;

  if (d > 0) {
    if (machining == 0) {
      // A negative size demands the exact diameter from whatever kind of tool: -8 needs a diameter
      // of 8. The sign is dropped so that the tests below compare with 8.
      if (size < 0) {
        size = -size;
        if (!equal(d, size)) return -10;
      }
      if (drillOrTap) return -10;
    }
    if (drillOrTap && !equal(d, size)) return -10;
    // Only an oversized mill fails: for size 10 a diameter of 8 passes, since 8 - 10 is below
    // 0.005.
    if (kind == kToolMill && !(equal(d, size) || d - size < 0.005)) return -11;
    if (kind == kToolCountersink && tool.step1Diameter > size) return -12;
  }

  if (machining > 1) {
    if (kind == kToolDrill) return -21;
    if (kind == kToolTap) return -22;
    if (kind == kToolCountersink) return -23;
  }
  if (kind == kToolBlade && !In({0, 7, 20, 21}, machining)) return -24;
  if (kind == kToolKind5 && !In(variant.kind5Types, machining)) return -25;

  const bool head = tool.angleHead;
  if (tilt != 0 && In({0, 1, 3, 6, 10}, machine)) return -30;

  if (machine == 4 || machine == 5) {
    if (head && (b == 0 || b == 180000)) return -31;
    if (!head && b != 0 && b != 180000) return -32;
    if (tool.orientable && (b == 0 || b == 90000 || b == 180000 || b == 270000)) return -33;
    // Given the -32 test above, b can only be 180000 here.
    if (!head && b != 0 && tilt != 0) return -34;
  }

  // Machine 8 is settled completely in this block, so the variant tables below never apply to it.
  if (machine == 8) {
    if (!head && OperatorSide(b)) return -39;
    if (head && MachineSide(b)) return -35;
    if (!head && tilt != 0) return -35;
    return 0;
  }

  if (head && !In(variant.headMachines, machine)) return -36;

  if (In(variant.tiltHeadTypes, machine)) {
    if (!head && tilt != 0) return -37;
    if (head && tilt == 0) return -38;
  }

  const bool type7Rule = machine == 7 || (machine == 16 && variant.type16 == Type16::kType7Rule);
  if (type7Rule) {
    if (head && !OperatorSide(b)) return -39;
    if (!head && OperatorSide(b)) return -39;
  }
  if (machine == 16 && variant.type16 == Type16::kOwnRule) {
    if (head && MachineSide(b)) return -39;
    if (!head && OperatorSide(b)) return -39;
  }
  return 0;
}

}  // namespace mutensa
