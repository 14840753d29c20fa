/*
 * Defines how the progress window's protocol looks as arguments, bytes, section names and paths.
 * BuildArguments and ParseCommandLine share the same switches, and EncodeFrame and DecodeFrame
 * mirror each other, so a change to one side of a pair needs the same change in the other. The
 * functions keep no state between calls.
 */
#include "tools/fentrow/fentrow_protocol.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <system_error>

#include "platform/paths.h"
#include "platform/numbers.h"

namespace fentrow {

namespace {

// The match is case-sensitive. A bare switch such as "/TITLE:" yields an empty string, which
// replaces the default, while nullopt leaves it.
std::optional<std::string> SwitchValue(const std::vector<std::string>& args, std::string_view name) {
  for (const std::string& arg : args) {
    if (arg.size() >= name.size() && std::string_view(arg).substr(0, name.size()) == name)
      return arg.substr(name.size());
  }
  return std::nullopt;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine result;
  if (auto v = SwitchValue(args, kSessionSwitch)) result.sessionText = *v;
  if (auto v = SwitchValue(args, kTitleSwitch)) result.title = *v;
  if (auto v = SwitchValue(args, kTextSwitch)) result.text = *v;
  return result;
}

std::vector<std::string> BuildArguments(int32_t sessionId, std::string_view title,
                                        std::string_view text) {
  return {std::string(kSessionSwitch) + std::to_string(sessionId),
          std::string(kTitleSwitch) + std::string(title),
          std::string(kTextSwitch) + std::string(text)};
}

int32_t SessionIdFromText(std::string_view text) {
  return int32_t(std::clamp<long>(platform::ParseLongPrefix(text), INT32_MIN, INT32_MAX));
}

uint32_t PackParam(int32_t sessionId, int64_t value) {
  const uint32_t low = uint32_t(std::clamp<int64_t>(value, 0, 0xFFFF));
  // The low half of the id is dropped: id 0x12340000 with value 70000 gives 0x1234FFFF, and a
  // negative value gives 0x12340000.
  return (uint32_t(sessionId) & 0xFFFF0000u) | low;
}

void EncodeFrame(const Frame& frame, unsigned char out[kFrameSize]) {
  for (int i = 0; i < 4; ++i) {
    // Shifting makes the byte order independent of the host: command 3 travels as 03 00 00 00.
    out[i] = (unsigned char)(frame.command >> (8 * i));
    out[4 + i] = (unsigned char)(frame.param >> (8 * i));
  }
}

Frame DecodeFrame(const unsigned char in[kFrameSize]) {
  Frame f;
  for (int i = 0; i < 4; ++i) {
    // Relies on Frame starting at zero. The cast comes before the shift so that a high byte cannot
    // land in the sign bit of an int.
    f.command |= uint32_t(in[i]) << (8 * i);
    f.param |= uint32_t(in[4 + i]) << (8 * i);
  }
  return f;
}

// Uses the text as given, not the number: "007" gives ABORT_007, while the socket name for it ends
// in ".7".
std::string AbortSection(std::string_view sessionText) {
  return "ABORT_" + std::string(sessionText);
}

std::string MessageSection(std::string_view sessionText) {
  return "MSG_" + std::string(sessionText);
}

fs::path SharedIniPath() {
  return platform::ResolveCase(platform::UserLocalAppData() / "Brevanta" / "Fentrow" / "Fentrow");
}

bool EnsureFolderOf(const fs::path& file, std::string* error) {
  std::error_code ec;
  const fs::path folder = file.parent_path();
  if (folder.empty() || fs::is_directory(folder, ec)) return true;
  fs::create_directories(folder, ec);
  // Another process may have created the folder in the meantime, so an error counts only if the
  // folder is still absent.
  if (ec && !fs::is_directory(folder)) {
    if (error) *error = "cannot create the folder " + folder.string() + ": " + ec.message();
    return false;
  }
  return true;
}

fs::path ChannelPath(int32_t sessionId) {
  return platform::RuntimeFolder() / (std::string(kManageMessage) + "." + std::to_string(sessionId));
}

std::string SessionLockName(int32_t sessionId) {
  return std::string(kManageMessage) + "." + std::to_string(sessionId) + ".session";
}

}  // namespace fentrow
