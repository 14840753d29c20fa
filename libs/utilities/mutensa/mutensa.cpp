/*
 * Turns tool list files into arrays of fixed-size records, checks single tools against a machining
 * and picks the best tool of a list. Each list form has a counting and a filling export that read
 * the file separately, so the pair must agree on what counts as a tool. The check exports differ
 * in record layout and CheckVariant, and all pass through Check. GetBestTool joins the parts: it
 * counts, allocates, fills, then filters and checks each record. Failures to read a list are shown
 * in a message box as well as returned.
 */
#include "libs/utilities/mutensa/mutensa.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "libs/utilities/mutensa/tool_checks.h"
#include "libs/utilities/mutensa/tool_lists.h"
#include "platform/ui_service.h"

using namespace mutensa;

namespace {

constexpr const char* kLibraryCaption = "MUtensa.dll";

void PathError(const char* caption) {
  platform::Ui().MessageBox("PATH_ERROR", caption, platform::MB_OK);
}
void FillPathError() {
  platform::Ui().MessageBox("TOOL LIST PATH ERROR", kLibraryCaption, platform::MB_OK);
}

// A failed count gives 0 tools: a caller that allocates the count then reads nothing.
int CountNative(const char* path) {
  std::vector<std::string> lines;
  if (!ReadListLines(path, kNativeLineLength, &lines)) {
    PathError("Error");
    return 0;
  }
  // Parses the list just as FillNative does, so the count matches the records written as long as
  // the file does not change between the two calls.
  return static_cast<int>(ParseNativeList(lines).size());
}

// Record selects the WriteRecord overload and with it the layout, while the parsing is the same
// for all native forms. Null records still give the status of reading the list.
template <typename Record>
int FillNative(const char* path, Record* records) {
  std::vector<std::string> lines;
  if (!ReadListLines(path, kNativeLineLength, &lines)) {
    FillPathError();
    return 1;
  }
  const std::vector<ToolValues> tools = ParseNativeList(lines);
  for (size_t i = 0; records && i < tools.size(); ++i) WriteRecord(tools[i], &records[i]);
  return 0;
}

// Decides which MECAL lines are tools. Counting and filling both use it, which keeps their numbers
// equal.
bool HasSemicolon(const std::string& line) { return line.find(';') != std::string::npos; }

// Reduces a record of any layout to the facts of one step, so that a single check serves them all.
// The qualified name calls the shared check in mutensa, not the export of the same name.
template <typename Record>
int Check(const CheckVariant& variant, int machine, int b, int tilt, int machining, double size,
          const Record* tool, int step, int decimals) {
  if (!tool) return -10;
  return mutensa::CheckTool(variant, machine, b, tilt, machining, size, FactsOf(*tool, step),
                            decimals);
}

// The usable steps of a tool: diameter and length both above 1e-7.
int UsableSteps(const ToolListRecord& t) {
  int n = 0;
  for (int i = 0; i < 3; ++i)
    if (t.stepDiameter[i] > 1e-7f && t.stepLength[i] > 1e-7f) ++n;
  return n;
}

}  // namespace

MUTENSA_API int GetNumTools(const char* path) { return CountNative(path); }
MUTENSA_API int GetNumToolsEx(const char* path) { return CountNative(path); }
// The native filling exports differ only in record size: 97, 112 and 120 bytes. The caller's array
// must have the matching type, as the stride through it depends on it.
MUTENSA_API int FillToolList(const char* path, ToolListRecordBasic* records) {
  return FillNative(path, records);
}
MUTENSA_API int FillToolListEx(const char* path, ToolListRecordEx* records) {
  return FillNative(path, records);
}
MUTENSA_API int FillToolListEx2(const char* path, ToolListRecord* records) {
  return FillNative(path, records);
}

MUTENSA_API int MCL_GetNumTools(const char* path) {
  std::vector<std::string> lines;
  if (!ReadListLines(path, kOtherLineLength, &lines)) {
    PathError(kLibraryCaption);
    return 0;
  }
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), HasSemicolon));
}

MUTENSA_API int MCL_FillToolList(const char* path, ToolListRecordEx* records) {
  std::vector<std::string> lines;
  if (!ReadListLines(path, kOtherLineLength, &lines)) {
    FillPathError();
    return 1;
  }
  size_t index = 0;
  for (const std::string& line : lines) {
    // `index` advances for tool lines only, so the records are filled without gaps.
    if (!HasSemicolon(line) || !records) continue;
    ToolListRecordEx& r = records[index++];
    // The kind already in the record is an input to the parser, so the caller must have
    // initialised the records; zeroed ones pass 0, kToolMill.
    WriteRecord(ParseMecalLine(line, r.kind), &r);
  }
  return 0;
}

MUTENSA_API int KWT_GetNumTools(const char* path) {
  std::vector<std::string> lines;
  if (!ReadListLines(path, kOtherLineLength, &lines)) {
    PathError(kLibraryCaption);
    return 0;
  }
  // Must agree with the size of ParseKwtList's result: callers allocate by this number, and
  // KWT_FillToolList writes one record per parsed tool.
  return CountKwtTools(lines);
}

MUTENSA_API int KWT_FillToolList(const char* path, ToolListRecord* records) {
  std::vector<std::string> lines;
  if (!ReadListLines(path, kOtherLineLength, &lines)) {
    FillPathError();
    return 1;
  }
  const std::vector<ToolValues> tools = ParseKwtList(lines);
  for (size_t i = 0; records && i < tools.size(); ++i) WriteRecord(tools[i], &records[i]);
  return 0;
}

MUTENSA_API int CheckToolEx2(int machineType, int bAngle, int tiltAngle, int machiningType,
                             double size, const ToolListRecord* tool, int stepIndex, int decimals) {
  return Check(kCheckEx2, machineType, bAngle, tiltAngle, machiningType, size, tool, stepIndex,
               decimals);
}
MUTENSA_API int CheckToolEx(int machineType, int bAngle, int tiltAngle, int machiningType,
                            double size, const ToolListRecordEx* tool, int stepIndex,
                            int decimals) {
  return Check(kCheckEx, machineType, bAngle, tiltAngle, machiningType, size, tool, stepIndex,
               decimals);
}
MUTENSA_API int CheckTool(int machineType, int bAngle, int tiltAngle, int machiningType,
                          double size, const ToolListRecordBasic* tool, int stepIndex,
                          int decimals) {
  return Check(kCheckBasic, machineType, bAngle, tiltAngle, machiningType, size, tool, stepIndex,
               decimals);
}
// Takes the same record layout as CheckToolEx but applies the MECAL variant, so the two are not
// interchangeable.
MUTENSA_API int MCL_CheckTool(int machineType, int bAngle, int tiltAngle, int machiningType,
                              double size, const ToolListRecordEx* tool, int stepIndex,
                              int decimals) {
  return Check(kCheckMcl, machineType, bAngle, tiltAngle, machiningType, size, tool, stepIndex,
               decimals);
}
MUTENSA_API int KWT_CheckTool(int machineType, int bAngle, int tiltAngle, int machiningType,
                              double size, const ToolListRecord* tool, int stepIndex,
                              int decimals) {
  return Check(kCheckKwt, machineType, bAngle, tiltAngle, machiningType, size, tool, stepIndex,
               decimals);
}

MUTENSA_API int GetBestTool(char* result, const char* listPath, const ToolRequest* request,
                            const char* filterText) {
  if (!request) return 0;
  const ToolRequest& q = *request;
  // -1 selects the KW-T list form and checks; other negative machine types are refused.
  const bool kwt = q.ID_Macchina == -1;
  if (q.ID_Macchina < 0 && !kwt) return 0;

  std::string filter = filterText ? std::string(filterText).substr(0, 1022) : std::string();
  // Closes the last name, because names are searched as ";name;": ";T1;T2" becomes ";T1;T2;". The
  // delimiters keep T1 from matching T10. The first name needs its own leading semicolon from the
  // caller.
  if (!filter.empty()) filter += ';';
  const bool avoid = filter.find("#AVOID#") != std::string::npos;

  std::vector<ToolListRecord> tools;
  // 0 stands for an unreadable list as well as an empty one; either way there is no best tool.
  const int n = kwt ? KWT_GetNumTools(listPath) : GetNumToolsEx(listPath);
  if (n <= 0) return 0;
  tools.assign(static_cast<size_t>(n), ToolListRecord{});
  if ((kwt ? KWT_FillToolList(listPath, tools.data()) : FillToolListEx2(listPath, tools.data())) != 0)
    return 0;

  const CheckVariant& variant = kwt ? kCheckKwt : kCheckInBestTool;
  // Points into `tools`, which must not be resized from here on.
  const ToolListRecord* best = nullptr;
  for (const ToolListRecord& tool : tools) {
    if (!kwt && !filter.empty()) {
      // strnlen, because a name that fills all 20 bytes has no terminating zero.
      const std::string key = ";" + std::string(tool.name, strnlen(tool.name, sizeof tool.name)) + ";";
      const bool listed = filter.find(key) != std::string::npos;
      // Skips a listed tool in avoid mode and an unlisted one otherwise.
      if (avoid == listed) continue;
    }
    // With the single-step flag cleared every usable step is tried.
    const int steps = q.singleStep ? 1 : std::max(1, UsableSteps(tool));
    bool suits = false;
    // Stops at the first step that passes. A tool without usable steps is still checked once, at
    // step 0. MaxDrill 8500 becomes 8.5 mm, and two decimals let diameters less than 0.01 mm apart
    // count as equal.
    for (int step = 0; step < steps && !suits; ++step)
      suits = mutensa::CheckTool(variant, q.ID_Macchina, q.BAngle, q.tiltAngle, q.TipoLav,
                                 q.MaxDrill / 1000.0, FactsOf(tool, step), 2) == 0;
    // Machining type 0 accepts mills only, even if another kind passes the check.
    if (!suits || (q.TipoLav == 0 && tool.kind != kToolMill)) continue;
    if (!best) {
      best = &tool;
      continue;
    }
    // The larger first-step diameter wins, whichever step passed. The comparison is strict, so of
    // 10, 12 and 12 mm the second tool is kept.
    if (!(tool.stepDiameter[0] > best->stepDiameter[0])) continue;
    // In native lists a larger tool with an angle head does not displace one without.
    if (!kwt && FactsOf(tool, 0).angleHead && !FactsOf(*best, 0).angleHead) continue;
    best = &tool;
  }
  if (!best) return 0;
  if (result) {
    // At most 19 characters, so the name and its zero fit the 20 bytes asked of the caller.
    const size_t len = strnlen(best->name, sizeof best->name - 1);
    std::memcpy(result, best->name, len);
    result[len] = '\0';
  }
  return 1;
}
