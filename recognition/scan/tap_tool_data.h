#pragma once
// The recognition's data of a tap or a thread-cutting mill that the machine's tool table does
// not hold: whether recognition may use it, the thread diameter and pitch, the pre-hole drilled
// first, the extra depth and a special tapping machining. One line per tool and machine
// configuration in Recognition.ini (section "TOOLSDATA_<configuration>", key the tool's name):
// "selected D1 P D0 addDepth name", lengths in millimetres, D0 negative while the pre-hole is
// off, "_dummy_" for no special machining.
#include <string>

class QUtensile;

namespace recognition::scan {

// A stored pre-hole that was never set.
inline constexpr double kNoPrehole = -9876543210.123;

struct ToolDataLine {
  bool selected = false;
  double threadDiameter = -1, pitch = -1, storedPrehole = kNoPrehole, addDepth = -1;
  std::string special;
};

// The fields of a stored value, in order, up to the first that is missing or not of its kind:
// 6 for a complete line. A special machining name is one file name without blanks, of at most
// 39 characters; a longer one makes the line incomplete.
int ParseToolDataLine(const std::string& text, ToolDataLine& line);
std::string FormatToolDataLine(const ToolDataLine& line);

struct TapToolData {
  explicit TapToolData(const QUtensile* tool);
  // Fills the record from the tool and its stored line; false (status -1) for no tool or one
  // that is neither a mill nor a tap, and (status 0) for a mill without a stored line.
  bool Build(const QUtensile* tool);

  int status = -1;
  bool valid = false;
  double prehole = 0;
  bool selected = false;
  double threadDiameter = 0, pitch = 0, storedPrehole = kNoPrehole, addDepth = 0;
  std::string special;
  const QUtensile* tool = nullptr;
};

// The stored line of the tool (a line left in the program INI by older versions moves to
// Recognition.ini); the number of fields read, -1 without a tool.
int ReadToolDataLine(const QUtensile* tool, ToolDataLine& line);
// 6 written, 0 when the write failed or the name cannot be stored, -1 without a tool.
int WriteToolDataLine(const QUtensile* tool, const ToolDataLine& line);
// Rewrites a complete stored line with the new flag; false when there is none.
bool SetToolDataSelected(TapToolData& record, bool selected);
// 1 removed, 0 failed, -1 without a tool.
int DeleteToolData(const TapToolData& record);
// The pre-hole in effect of a stored value and whether it is on.
double GetPreholeDiameter(double stored, bool* enabled);

// Display texts of pitch, D1, pre-hole and add depth ("%.2lf" mm, "%.3lf" in inches) and the
// special name; the record's status.
struct ToolDataTexts {
  std::string pitch = " ", threadDiameter = " ", prehole = " ", addDepth = " ", special = " ";
  bool preholeEnabled = false;
};
int FormatToolData(const TapToolData& record, bool inches, ToolDataTexts& out);

}  // namespace recognition::scan
