/*
 * Copies a tool's stored threading data into the record type of the recognition runs and registers
 * that copy function as their source.
 */
#include "recognition/scan/tap_tool_records.h"

#include "ldt/qutensile.h"
#include "recognition/scan/tap_tool_data.h"
#include "recognition/tap_tools.h"

namespace recognition::scan {

namespace {

int FromToolData(TapToolRecord& out, const QUtensile* tool) {
  const TapToolData d(tool);
  bool enabled = false;
  out.status = d.status;
  out.valid = d.valid ? 1 : 0;
  out.pitch = d.pitch;
  out.threadDiameter = d.threadDiameter;
  // Worked out again from the stored value, because d.prehole does not tell whether the pre-hole
  // is on.
  out.prehole = GetPreholeDiameter(d.storedPrehole, &enabled);
  out.preholeEnabled = enabled ? 1 : 0;
  out.canThread = d.selected ? 1 : 0;
  out.threadMill = tool && tool->kind == 0 ? 1 : 0;
  out.addDepth = d.addDepth;
  out.special = d.special;
  out.tool = d.tool;
  return d.status;
}

}  // namespace

void InstallTapToolRecords() { SetTapToolSource(&FromToolData); }

}  // namespace recognition::scan
