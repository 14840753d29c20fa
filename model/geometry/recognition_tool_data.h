#pragma once
// One row of the recognition's tool table: a tool of the machine, its diameter for display and
// the tick (stored per machine configuration and tool in Recognition.ini) that lets the
// recognition use it.
#include <cstdint>
#include <string>

class QUtensile;

class RecognitionToolData {
 public:
  explicit RecognitionToolData(const QUtensile* tool);

  // Takes the tool (kind 3 only) and its tick; false, with status -1, for any other.
  bool Set(const QUtensile* tool);
  // The diameter text ("%.2lf" mm, "%.3lf" in inch mode; a blank without a tool); returns status.
  int GetDiameterText(std::string& text) const;
  // Section "TOOLSDATA_<machine>" and key = tool name; false without a tool.
  bool GetKeys(const QUtensile* tool, std::string& section, std::string& key) const;
  // Number of values read (0 or 1), -1 without keys. A tick found only in the second settings
  // file is moved to Recognition.ini.
  int ReadTick(const QUtensile* tool, int* tick) const;
  // 1 written, 0 failed, -1 without keys.
  int ClearTick() const;
  int SetTick() const;

  int32_t status = 0;
  uint8_t valid = 0;
  uint8_t selected = 0;
  double diameter = 0;
  const QUtensile* tool = nullptr;
};
