/*
 * Keeps one text line per tool in an INI section that carries the machine name, and builds from it
 * the record that recognition works with. The number of fields ParseToolDataLine could read is the
 * measure throughout: 6 means a complete line. Build falls back to the tool's own diameter and an
 * INI default below that, while SetToolDataSelected refuses to rewrite such a line. Reading can
 * also write, because a line found in the program INI is moved by the first read. Paths and
 * machine name come from the global cpdata and are empty while it is null.
 */
#include "recognition/scan/tap_tool_data.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "core/runtime_data.h"
#include "ldt/qutensile.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace recognition::scan {

namespace {

constexpr size_t kMaxSpecialName = 39;
// Fills the name field so that a line without a special machining still has six fields;
// WriteToolDataLine therefore refuses it as a real name.
constexpr char kNoSpecial[] = "_dummy_";

std::string Section() { return "TOOLSDATA_" + (cpdata ? cpdata->MachineName : std::string()); }
std::string RecognitionIni() { return cpdata ? cpdata->RecognitionIniPath : std::string(); }
std::string ProgramIni() { return cpdata ? cpdata->IniPath : std::string(); }

bool Zero4(double v) { return std::fabs(v) < 5e-5; }

// A special machining is one plain file name: no blanks, no folders.
bool PlainName(const std::string& name) {
  // An empty name passes, which lets a line without a special machining be written.
  return name.size() <= kMaxSpecialName && name.find_first_of(" \t/\\:") == std::string::npos && name != "." &&
         name != "..";
}

// A readable number at the start of the token is enough; what follows it in the token is not
// checked.
bool Number(const std::string& token, double& out) {
  size_t used = 0;
  out = platform::ParseRealPrefix(token, &used);
  return used > 0;
}

// A value of 10 mm gives "10.00", or "0.394" in inches.
std::string Lengths(double v, bool inches) {
  return inches ? platform::FormatFixed(v * 0.039370078740157, 3) : platform::FormatFixed(v, 2);
}

}  // namespace

int ParseToolDataLine(const std::string& text, ToolDataLine& line) {
  line = ToolDataLine();
  std::istringstream in(text);
  std::vector<std::string> tokens;
  for (std::string t; in >> t;) tokens.push_back(t);
  if (tokens.empty()) return 0;
  size_t used = 0;
  const long selected = platform::ParseLongPrefix(tokens[0], &used);
  if (used == 0) return 0;
  // The flag is the first field, so "1 10 1.5 8.5" returns 4 and leaves addDepth at its default of
  // -1.
  int count = 1;
  double* values[4] = {&line.threadDiameter, &line.pitch, &line.storedPrehole, &line.addDepth};
  for (double* v : values) {
    if (tokens.size() <= static_cast<size_t>(count) || !Number(tokens[static_cast<size_t>(count)], *v)) break;
    ++count;
  }
  // A blank inside the name would make a seventh token, which keeps the count at 5 and the line
  // incomplete.
  if (count == 5 && tokens.size() == 6 && PlainName(tokens[5])) {
    line.special = tokens[5] == kNoSpecial ? std::string() : tokens[5];
    ++count;
  }
  line.selected = selected != 0;
  return count;
}

std::string FormatToolDataLine(const ToolDataLine& line) {
  std::string text = std::string(line.selected ? "1" : "0") + " ";
  // Six decimals keep the .123 of kNoPrehole, which GetPreholeDiameter tests by exact equality;
  // with two it would read back as a switched-off pre-hole of enormous size.
  for (double v : {line.threadDiameter, line.pitch, line.storedPrehole, line.addDepth})
    text += platform::FormatFixed(v, 6) + " ";
  return text + (line.special.empty() ? std::string(kNoSpecial) : line.special);
}

int ReadToolDataLine(const QUtensile* tool, ToolDataLine& line) {
  line = ToolDataLine();
  if (!tool) return -1;
  std::string text = platform::IniReadString(RecognitionIni(), Section(), tool->name, "");
  if (text.empty() && !ProgramIni().empty()) {
    // Older versions kept the line in the program INI: it moves over once.
    text = platform::IniReadString(ProgramIni(), Section(), tool->name, "");
    if (!text.empty()) {
      platform::IniWriteString(RecognitionIni(), Section(), tool->name, text);
      // Emptying the old entry is enough, since an empty text counts as no line here.
      platform::IniWriteString(ProgramIni(), Section(), tool->name, "");
    }
  }
  return ParseToolDataLine(std::string(platform::Trim(text)), line);
}

int WriteToolDataLine(const QUtensile* tool, const ToolDataLine& line) {
  if (!tool) return -1;
  if (!PlainName(line.special) || line.special == kNoSpecial) return 0;
  return platform::IniWriteString(RecognitionIni(), Section(), tool->name, FormatToolDataLine(line)) ? 6 : 0;
}

// The sign carries the switch: 8.5 gives 8.5 and on, -8.5 gives 8.5 and off, while 0 and
// kNoPrehole give 0 and off.
double GetPreholeDiameter(double stored, bool* enabled) {
  if (enabled) *enabled = false;
  if (Zero4(stored)) return 0;
  if (stored < 0) return stored == kNoPrehole ? 0 : std::fabs(stored);
  if (enabled) *enabled = true;
  return stored;
}

TapToolData::TapToolData(const QUtensile* t) { Build(t); }

// All fields are reset before the first test, so a record reused for another tool keeps nothing of
// the old one. After a false return the tool stays null, and selecting or deleting through the
// record then has no effect.
bool TapToolData::Build(const QUtensile* t) {
  status = -1;
  valid = selected = false;
  prehole = threadDiameter = pitch = addDepth = 0;
  storedPrehole = kNoPrehole;
  special.clear();
  tool = nullptr;
  if (!t || (t->kind != 0 && t->kind != 4)) return false;
  // A mill takes part only once the table stored a line for it.
  if (t->kind == 0 && platform::Trim(platform::IniReadString(RecognitionIni(), Section(), t->name, "")).empty()) {
    status = 0;
    return false;
  }
  ToolDataLine line;
  if (ReadToolDataLine(t, line) == 6) {
    status = 1;
    selected = line.selected;
    threadDiameter = line.threadDiameter;
    pitch = line.pitch;
    storedPrehole = line.storedPrehole;
    addDepth = line.addDepth;
    special = line.special;
  } else {
    // Fields of an incomplete line are dropped as a whole. The tool remains valid but not
    // selected, with pitch 0 and no pre-hole.
    status = 0;
    threadDiameter = t->diameters[0];
    pitch = 0;
    addDepth = platform::ParseIniReal(
        platform::IniReadString(RecognitionIni(), "AUTO_HOLES_RECOGNITION", "TAPTOOL_ADD_DEPTH", ""), 5.0);
  }
  // A stored diameter of -1 means that the tool's own one applies.
  if (threadDiameter == -1) threadDiameter = t->diameters[0];
  prehole = GetPreholeDiameter(storedPrehole, nullptr);
  tool = t;
  valid = true;
  return true;
}

bool SetToolDataSelected(TapToolData& record, bool selected) {
  // The line is read afresh and not rebuilt from the record, so only the flag changes; the record
  // follows once the write has succeeded.
  ToolDataLine line;
  if (ReadToolDataLine(record.tool, line) != 6) return false;
  line.selected = selected;
  if (WriteToolDataLine(record.tool, line) != 6) return false;
  record.selected = selected;
  return true;
}

int DeleteToolData(const TapToolData& record) {
  if (!record.tool) return -1;
  return platform::IniDeleteKey(RecognitionIni(), Section(), record.tool->name) ? 1 : 0;
}

int FormatToolData(const TapToolData& record, bool inches, ToolDataTexts& out) {
  out = ToolDataTexts();
  if (record.status != 0 && record.status != 1) return record.status;
  out.pitch = Lengths(record.pitch, inches);
  out.threadDiameter = Lengths(record.threadDiameter, inches);
  // A pre-hole that is off is still shown with its remembered size; only preholeEnabled tells the
  // two apart.
  out.prehole = Lengths(GetPreholeDiameter(record.storedPrehole, &out.preholeEnabled), inches);
  out.addDepth = Lengths(record.addDepth, inches);
  out.special = record.special;
  return record.status;
}

}  // namespace recognition::scan
