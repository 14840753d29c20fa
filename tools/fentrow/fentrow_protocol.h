#pragma once
// The progress window's protocol, shared by the window and its clients: command line, commands
// with their packed parameter, the shared INI file and the local socket that stands in for the
// registered window message. No Qt here, so that the compiler library can link it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fentrow {

namespace fs = std::filesystem;

// Name of the message; the socket of a session is named after it.
inline constexpr char kManageMessage[] = "BVT_PROGRESS_MANAGE_MSG";

// Command codes (the first message parameter).
enum Command : uint32_t {
  kClose = 1,
  kSetRange = 2,
  kSetPosition = 3,
  kAnimate = 4,
  kReloadText = 5,
  kShowCancel = 6,
};

inline constexpr int kWatchdogTimer = 5432;
inline constexpr int kWatchdogPeriodMs = 30000;
inline constexpr int kAnimationTimer = 4321;
inline constexpr int kAnimationPeriodMs = 10;
// Longest text the window shows from the shared INI file.
inline constexpr size_t kMaxMessageText = 99;

inline constexpr char kSessionSwitch[] = "/SESSION_ID:";
inline constexpr char kTitleSwitch[] = "/TITLE:";
inline constexpr char kTextSwitch[] = "/TEXT:";

// The window's start values; each one keeps its default when its switch is missing.
struct CommandLine {
  std::string sessionText = "1234";
  std::string title = "title";
  std::string text = "text";
};

// Reads the switches from the program's arguments (without the program name). Each switch is a
// whole argument and its value is the rest of that argument, blanks included; the first
// occurrence of a switch counts.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
// The arguments a client passes (without the program name).
std::vector<std::string> BuildArguments(int32_t sessionId, std::string_view title,
                                        std::string_view text);

// Decimal value of a session text with the rules of atol: leading blanks, an optional sign,
// digits; 0 when there are none. Values beyond 32 bits are clamped.
int32_t SessionIdFromText(std::string_view text);

// The second message parameter: the session id (low 16 bits zero) ORed with a 16-bit value.
// The value is clamped to 0..65535 so that it can never spill into the session bits.
uint32_t PackParam(int32_t sessionId, int64_t value);
inline uint32_t SessionOfParam(uint32_t param) { return param & 0xFFFF0000u; }
inline uint32_t ValueOfParam(uint32_t param) { return param & 0xFFFFu; }

// One message as it travels on the socket: command and parameter, 32-bit little-endian each.
inline constexpr size_t kFrameSize = 8;
struct Frame {
  uint32_t command = 0;
  uint32_t param = 0;
};
void EncodeFrame(const Frame& frame, unsigned char out[kFrameSize]);
Frame DecodeFrame(const unsigned char in[kFrameSize]);

// Sections of one session in the shared INI file.
std::string AbortSection(std::string_view sessionText);  // ABORT_<session>
std::string MessageSection(std::string_view sessionText);  // MSG_<session>
inline constexpr char kPressedKey[] = "PRESSED";
inline constexpr char kTextKey[] = "TEXT";

// The shared INI file: the user's local application data folder, "Brevanta/Fentrow/Fentrow".
fs::path SharedIniPath();
// Creates every missing level of the INI file's folder; false when that fails.
bool EnsureFolderOf(const fs::path& file, std::string* error = nullptr);

// The socket a session's window listens on, in the user's runtime folder.
fs::path ChannelPath(int32_t sessionId);
// Name of the lock a client holds while it owns a session id.
std::string SessionLockName(int32_t sessionId);

}  // namespace fentrow
