/*
 * Converts between the line-based clamp file text and a ClampFile. ReadClampFile checks the size,
 * loads the bytes and hands them to ParseClampFile, which works line by line and ignores line
 * kinds it does not know. FormatClampFile writes the steps and the "F" line back in a form the
 * parser accepts, adding a "P" line that the parser skips.
 */
#include "ldt/clamp_file.h"

#include <cstdlib>
#include <filesystem>

#include "platform/paths.h"
#include "platform/text.h"
#include "platform/numbers.h"

namespace ldt {
namespace {

// Returns at least one field, even for an empty line, so the caller may read f[0] unchecked.
// Blanks and tabs are trimmed at both ends of a field, not inside: "F| a b ||" gives "F", "a b",
// "" and "".
std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t bar = line.find('|', start);
    out.emplace_back(line.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  for (auto& f : out) {
    while (!f.empty() && (f.back() == ' ' || f.back() == '\t')) f.pop_back();
    size_t lead = f.find_first_not_of(" \t");
    f.erase(0, lead == std::string::npos ? f.size() : lead);
  }
  return out;
}

}  // namespace

ClampFile ParseClampFile(std::string_view text) {
  ClampFile c;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? end : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    // Accepts files with CR LF line ends as well as plain line feeds.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > 1000) line = line.substr(0, 1000);
    if (line.empty()) continue;
    const std::vector<std::string> f = SplitFields(line);
    if (f[0] == "F") {
      c.clampXml = f.size() > 1 ? f[1] : "";
      c.blockXml = f.size() > 2 ? f[2] : "";
    } else if (f[0] == "S") {
      if (c.steps.size() < kMaxClampSteps) c.steps.emplace_back();
    } else if (f[0] == "Q") {
      const int value = f.size() > 1 ? platform::ParseInt(f[1]) : 0;
      // A clamp that comes before the first "S" line opens a step of its own, so back() has
      // something to refer to.
      if (c.steps.empty()) c.steps.emplace_back();
      if (c.steps.back().size() < kMaxClampsPerStep) c.steps.back().push_back(value);
    }
  }
  return c;
}

std::string FormatClampFile(const ClampFile& c, std::string_view pieceName) {
  std::string out = "P|1|" + std::string(pieceName) + "|" + std::to_string(c.steps.size()) + "|0|0\n";
  for (const std::vector<int>& step : c.steps) {
    out += platform::Format("S|%d\n", static_cast<int>(step.size()));
    for (int q : step) out += platform::Format("Q|%d\n", q);
  }
  out += "F|" + c.clampXml + "|" + c.blockXml + "\n";
  return out;
}

bool ReadClampFile(std::string_view path, ClampFile& clamps) {
  const auto host = platform::ToHostPath(path);
  std::error_code ec;
  const auto size = std::filesystem::file_size(host, ec);
  // The size is tested before loading, so an oversized file is never read into memory. `clamps` is
  // left untouched on a false return.
  if (ec || size > kMaxClampFileBytes) return false;
  std::string bytes;
  if (!platform::ReadFileBytes(host, bytes)) return false;
  clamps = ParseClampFile(bytes);
  return true;
}

}  // namespace ldt
