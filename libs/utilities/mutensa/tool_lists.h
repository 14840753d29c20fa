#pragma once
// The three tool-list formats, read into one neutral form and written into the record forms.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "libs/utilities/mutensa/mutensa.h"

namespace mutensa {

// One tool as a list gives it; a field left empty is not written into the caller's record.
struct ToolValues {
  std::optional<std::string> name;
  std::optional<int32_t> kind;
  std::optional<float> value24;
  std::optional<int32_t> value28, value32;
  std::optional<float> stepDiameter[3], stepLength[3];
  std::optional<float> totalLength, shankDiameter, mountDiameter, mountLength;
  std::optional<float> sixth3, sixth4;  // sixth values of lines 3 and 4 (120-byte record only)
  std::optional<int32_t> line2Int;
  std::optional<float> line2Real1, line2Real2;
  std::optional<std::string> angleHead;
};

// The lines of a list file as a reader with a fixed line buffer sees them: a line longer than
// `maxLength` characters (its line end included) comes in several pieces, each a line of its own.
// Line ends are not part of the pieces. False when the file cannot be read.
bool ReadListLines(const char* path, size_t maxLength, std::vector<std::string>* lines);

// Native list (six-line tools beginning with '*').
std::vector<ToolValues> ParseNativeList(const std::vector<std::string>& lines);
// One line of a MECAL list; `callerKind` is the kind the caller's record holds, which an
// unknown kind code leaves in place.
ToolValues ParseMecalLine(std::string_view line, int32_t callerKind);
// KW-T list: one tool per ":TOOL" section, at most one per ":TOOL" line.
std::vector<ToolValues> ParseKwtList(const std::vector<std::string>& lines);
int CountKwtTools(const std::vector<std::string>& lines);

void WriteRecord(const ToolValues& t, ToolListRecord* r);
void WriteRecord(const ToolValues& t, ToolListRecordEx* r);
void WriteRecord(const ToolValues& t, ToolListRecordBasic* r);

// Line lengths the readers take.
constexpr size_t kNativeLineLength = 149;
constexpr size_t kOtherLineLength = 98;

}  // namespace mutensa
