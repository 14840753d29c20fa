#pragma once
// Loading the machine's tool tables into a tool array: the native list, KW-T and MECAL tables
// through the tool library MUtensa (bound at run time), the plain list DRILL.TXT, the station
// merge of two-station machines through StationSplitter, and the tool magazine store.ini.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ldt/qutensile.h"

class CCAMDoc;

namespace ldt {

// One position of the tool magazine.
struct StorePosition {
  std::string name;  // 24; "0" for an empty position
  double direction = 0;
  int16_t drill = 0;
  int16_t blockCount = 0;
  std::array<int16_t, 4> blocks{};
  std::array<double, 4> blockDirections{};
  bool operator==(const StorePosition&) const = default;
};

// What the last load read (kept for the program run).
struct ToolTableState {
  std::string listPath;              // the tool list actually read
  bool nativeOnNegativeId = false;   // a native list read on a KW-T or MECAL machine
  std::vector<StorePosition> store;  // the magazine, positions 1..size
};
ToolTableState& LoadedToolTables();

// Where the loader looks; taken from the runtime data unless overridden (tests).
struct ToolTableSettings {
  std::string workFolder, machineFolder, programFolder;
  int machineId = 0;
  int unitInch = 0;
  std::string kwtToolTable, mclToolTable;
  static ToolTableSettings Current();
};
void SetToolTableSettingsOverride(const ToolTableSettings* settings);

// DRILL.TXT: tools of plain text; values are millimetres, or inches (converted) with `inch`.
std::vector<std::unique_ptr<QUtensile>> ParseDrillList(std::string_view text, bool inch,
                                                       CCAMDoc* doc = nullptr);
// store.ini [CONF_STORE]: the magazine; names not in `tools` are reported and left empty.
std::vector<StorePosition> ReadToolStore(std::string_view iniPath, const ToolArray& tools);

// Fills `tools` with the machine's tools of `folder` (the work folder when empty). `replace`
// empties the array first; else only tools whose name is new are appended. 1 when read, the
// array not empty and (merging) no held tool differs from the table; else 0 after its message.
int LoadMachineTools(std::string_view folder, ToolArray& tools, CCAMDoc* doc, int replace);

}  // namespace ldt
