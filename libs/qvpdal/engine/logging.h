#pragma once
// Failure reports of the exports: a message box through the UI service (kept quiet unless
// SUPPRESS_MSGBOX is exactly "NO") and a line in the daily log file.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

namespace qvpdal {

// The daily log: <LOG_PATH><user>-<ddmmYYYY>.LOG, one time-stamped line per report.
class CLogging {
 public:
  static CLogging& GetInstance();
  virtual ~CLogging();

  void LogError(std::string_view text) { Write("[ERROR] ", text); }
  void LogWarning(std::string_view text) { Write("[WARN]  ", text); }
  void LogInfo(std::string_view text) { Write("[INFO]  ", text); }
  void LogText(std::string_view text) { Write(nullptr, text); }
  // Writes one line, its control characters escaped; a file that cannot be opened drops the line
  // (the next line tries again).
  void WriteLine(const char* tag, std::string_view text);
  const std::string& Path() const { return path_; }

  // Tests: forget the instance so that the next use builds it from the settings again.
  static void ResetForTests();

 private:
  CLogging();
  void Write(const char* tag, std::string_view text);

  std::FILE* file_ = nullptr;
  std::time_t created_ = 0;
  std::string path_;
  bool enabled_ = true;
  bool noFlush_ = false;
  bool timeStamp_ = true;
};

// Shows and logs "Function: <name>\nError: 0x<code>\n<description>" (caption "QvpDAL", warning).
void ShowDalComError(std::string_view function, uint32_t code, std::string_view description);
// Logs the text by the style's icon, then shows the box unless SUPPRESS_MSGBOX says otherwise.
// Returns the box's answer, or 0 when no box was shown.
int DalMessageBox(std::string_view text, std::string_view caption, unsigned style);
// A fixed text per code (this platform has no system message table), with the two fallbacks.
std::string ComErrorText(uint32_t code);

// Number of reports shown so far; a caller that runs several operations compares it before and
// after to learn whether one of them failed.
uint64_t ErrorReportCount();

}  // namespace qvpdal
