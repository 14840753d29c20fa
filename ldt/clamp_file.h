#pragma once
// The clamp file ".cmj" beside a piece: its clamp layout XML files and its clamp steps.
//   F|<clamp xml>|<block xml>     P|...   (ignored)     S|<n> starts a step     Q|<pos> a clamp
#include <string>
#include <string_view>
#include <vector>

namespace ldt {

struct ClampFile {
  std::string clampXml, blockXml;      // from the "F" line, empty when none
  std::vector<std::vector<int>> steps; // clamp positions, thousandths of a millimetre
  bool operator==(const ClampFile&) const = default;
};

// What no real clamp file exceeds: a larger file is refused, further steps and clamps are left out.
constexpr size_t kMaxClampFileBytes = 1 << 20;
constexpr size_t kMaxClampSteps = 100;
constexpr size_t kMaxClampsPerStep = 100;

// Fields are split at "|" only, so paths with blanks survive.
ClampFile ParseClampFile(std::string_view text);
// The file as it is written: "P|1|<piece>|<steps>|0|0", per step "S|<values>" and a "Q|<value>"
// line per value, last "F|<clamp xml>|<block xml>"; every line ends with a line feed.
std::string FormatClampFile(const ClampFile& clamps, std::string_view pieceName);
// Reads `path`; false when it does not exist, cannot be read or is larger than any clamp file.
bool ReadClampFile(std::string_view path, ClampFile& clamps);

}  // namespace ldt
