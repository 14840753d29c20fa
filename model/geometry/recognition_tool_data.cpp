/*
 * Binds one row to a tool and keeps the row's tick in the settings files. Set fills the fields and
 * reads the tick; the tick methods get their section and key from GetKeys, which falls back on the
 * stored tool, so clearing or setting a tick needs an earlier successful Set.
 */
#include "recognition_tool_data.h"

#include "core/runtime_data.h"
#include "core/settings.h"
#include "ldt/qutensile.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace {
const std::string& MainIni() {
  static const std::string none;
  return cpdata ? cpdata->RecognitionIniPath : none;
}
const std::string& SecondIni() {
  static const std::string none;
  return cpdata ? cpdata->MachineRecognitionIniPath : none;
}
}  // namespace

RecognitionToolData::RecognitionToolData(const QUtensile* t) { Set(t); }

bool RecognitionToolData::Set(const QUtensile* t) {
  // Everything is reset first, so a refused tool leaves nothing of the previous one behind.
  status = 0, diameter = 0, valid = 0, tool = nullptr, selected = 0;
  if (!t || t->kind != 3) {
    status = -1;
    return false;
  }
  int tick = 0;
  // `tool` is still null here, so the new tool is passed on explicitly.
  int n = ReadTick(t, &tick);
  status = 1;
  selected = n == 1 ? static_cast<uint8_t>(tick) : 0;
  diameter = t->diameters[0];
  tool = t;
  valid = 1;
  return true;
}

int RecognitionToolData::GetDiameterText(std::string& text) const {
  if (status < 0) {
    text = " ";
  } else if (cpdata && cpdata->Units != 0) {
    // Millimetres to inches: a diameter of 25.4 gives 1.000.
    text = platform::FormatFixed(diameter * 0.039370078740157, 3);
  } else {
    text = platform::FormatFixed(diameter, 2);
  }
  return status;
}

bool RecognitionToolData::GetKeys(const QUtensile* t, std::string& section, std::string& key) const {
  section.clear();
  key.clear();
  if (!t) t = tool;
  if (!t) return false;
  section = "TOOLSDATA_" + (cpdata ? cpdata->MachineName : std::string());
  key = t->name;
  return true;
}

int RecognitionToolData::ReadTick(const QUtensile* t, int* tick) const {
  std::string section, key;
  if (tick) *tick = 0;
  if (!GetKeys(t, section, key)) return -1;
  std::string value = ReadIniString(MainIni(), section, key, "");
  if (value.empty() && !SecondIni().empty() && SecondIni() != MainIni()) {
    value = ReadIniString(SecondIni(), section, key, "");
    // The value is copied to the first file before it is blanked in the second, so the next read
    // finds it in the first.
    if (!value.empty()) {
      WriteIniString(MainIni(), section, key, value);
      WriteIniString(SecondIni(), section, key, "");
    }
  }
  value = platform::Trim(value.substr(0, 1098));
  if (value.empty()) return 0;
  size_t used = 0;
  long v = platform::ParseLongPrefix(value, &used);
  if (used == 0) return 0;
  // Any number other than 0 counts as a tick, while text that does not start with a number counts
  // as no value.
  if (tick) *tick = v != 0 ? 1 : 0;
  return 1;
}

int RecognitionToolData::ClearTick() const {
  std::string section, key;
  if (!GetKeys(nullptr, section, key)) return -1;
  // Without the key, ReadTick looks in the second file and then reports an unticked tool.
  return DeleteIniKey(MainIni(), section, key) ? 1 : 0;
}

int RecognitionToolData::SetTick() const {
  std::string section, key;
  if (!GetKeys(nullptr, section, key)) return -1;
  return WriteIniInt(MainIni(), section, key, 1) ? 1 : 0;
}
