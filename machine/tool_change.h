#pragma once
// The tool change of several machinings: the tool sections a common tool may be chosen from, the
// speed texts of the choice, and the assignment of the chosen tool with its questions about the
// hole kind and the machined size.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "machine/tool_choice.h"

class CCAMDoc;
class CyberSpace;

namespace machine {

// One row of the choice: a section of a tool of the document's tool list.
struct ToolSectionRow {
  int tool = 0;     // index in the document's tool list
  int section = 0;  // index of the diameter
};
// The enabled sections of the document's tools that may machine the selection: blades for family
// 3, else every other tool but kind 5; drills and taps only at the maximum diameter (within
// 0.001); diameters below 0.1 left out; the tool library's check at least -9.
std::vector<ToolSectionRow> CompatibleToolSections(CCAMDoc& doc, int family, double maxDiameter, double angle1,
                                                   double angle2);

// A speed text of the choice: empty gives 0 (the frequency -1); "N%" gives -N for N in 1..100.
// The feed in machining-speed mode is the integer with bit 30 set, else the decimal value x 10.
struct SpeedValue {
  double value = 0;
  bool mark = false;      // the frequency's coolant mark (decimal part .1)
  std::string errorKey;   // empty when accepted
};
enum class SpeedField { Rotation, Feed, Plunge, Frequency };
SpeedValue ParseSpeedText(const std::string& text, SpeedField field, int vel2Mode);

// What the choice gave.
struct CommonToolChoice {
  int tool = -1;
  int section = 0;
  ToolTechnology tech;
  bool adaptSize = false;  // the maximum diameter was changed and confirmed
};
// The choice itself (the multiple-tool dialog), installed by the program; nullopt when cancelled.
using CommonToolDialog =
    std::function<std::optional<CommonToolChoice>(CCAMDoc&, int family, double maxDiameter, double a1, double a2)>;
void SetCommonToolDialog(CommonToolDialog dialog);
const CommonToolDialog& GetCommonToolDialog();

// Why the chosen tool cannot serve the selection (a message key), empty when it can: drills, taps
// and countersinks machine holes only.
std::string CommonToolRefusal(const CCAMDoc& doc, const std::vector<CyberSpace*>& selection,
                              const CommonToolChoice& choice);
// Gives the chosen tool to the selected machinings, asking (yes, yes to all, no) before a hole's
// kind or a machined size changes. False when the tool cannot serve the selection (its message
// shown, nothing changed).
bool ApplyCommonTool(CCAMDoc& doc, const std::vector<CyberSpace*>& selection, const CommonToolChoice& choice);

}  // namespace machine
