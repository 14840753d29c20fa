#include "recognition/tap_tools.h"

#include "core/runtime_data.h"
#include "ldt/qutensile.h"
#include "platform/ini.h"
#include "platform/numbers.h"

namespace recognition {

namespace {

TapToolSource& Source() {
  static TapToolSource source = nullptr;
  return source;
}

bool Zero4(double v) { return v > -5e-5 && v < 5e-5; }

int FillWithDefaults(TapToolRecord& r, const QUtensile* tool) {
  r = TapToolRecord{};
  if (!tool || (tool->kind != 0 && tool->kind != 4)) return r.status = -1;
  r.status = 0;
  r.threadDiameter = tool->sectionCount > 0 ? tool->diameters[0] : 0;
  r.threadMill = tool->kind == 0;
  const std::string ini = cpdata ? cpdata->RecognitionIniPath : std::string();
  r.addDepth = platform::ParseIniReal(
      platform::IniReadString(ini, "AUTO_HOLES_RECOGNITION", "TAPTOOL_ADD_DEPTH", ""), 5.0);
  r.tool = tool;
  r.valid = 1;
  return r.status;
}

}  // namespace

void SetTapToolSource(TapToolSource source) { Source() = source; }

int FillTapToolRecord(TapToolRecord& record, const QUtensile* tool) {
  if (!Source()) return FillWithDefaults(record, tool);
  record = TapToolRecord{};
  record.status = Source()(record, tool);
  return record.status;
}

void FreeTapToolRecord(TapToolRecord* record) { delete record; }

double GetTapPredrillDiameter(const TapToolRecord& r, bool /*threadMill: the same core for both*/) {
  if (!Zero4(r.prehole) && r.prehole > 0) return r.prehole;
  const double core = r.threadDiameter - r.pitch;
  return r.pitch > 0 && core > 0 ? core : 0;
}

}  // namespace recognition
