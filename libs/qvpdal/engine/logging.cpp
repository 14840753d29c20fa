/*
 * Reports failures to the user and to a log file. ShowDalComError counts the report, builds its
 * text and passes it to DalMessageBox, which logs it first and then asks the settings whether a
 * box may be shown. The single CLogging object is made at first use, takes its path from the
 * settings, and opens its file with the first line written. Text is escaped on its way into the
 * file, while the box gets it with its line breaks.
 */
#include "libs/qvpdal/engine/logging.h"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <memory>

#include "libs/qvpdal/engine/dal_error.h"
#include "libs/qvpdal/engine/settings.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace qvpdal {

namespace {
// Held by pointer so that ResetForTests can drop the object and the next GetInstance builds a
// fresh one.
std::unique_ptr<CLogging>& Instance() {
  static std::unique_ptr<CLogging> instance;
  return instance;
}
// Only ever goes up, so a difference between two readings means that something was reported in
// between.
std::atomic<uint64_t> g_reports{0};

// A text as it goes into the log: every control character written as an escape (\n, \r, \t,
// \x1B), so that each report is one line and no text can start a line of its own.
std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
    // escaped as control characters.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += platform::Format("\\x%02X", u);
    }
  }
  return out;
}

// The user name as it goes into a file name: characters that a file system or a path would read
// otherwise are replaced.
std::string UserNameForFile() {
  std::string name;
  // The effective user's account name comes first; USER is asked only when that gives nothing.
  if (const passwd* pw = getpwuid(geteuid())) name = pw->pw_name;
  if (name.empty()) {
    if (const char* env = std::getenv("USER")) name = env;
  }
  if (name.size() > 256) name.resize(256);
  for (char& c : name) {
    if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
        c == '|' || static_cast<unsigned char>(c) < 0x20)
      c = '_';
  }
  if (name.empty() || name == "." || name == "..") name = "user";
  return name;
}
}  // namespace

// The reference is good until ResetForTests destroys the object.
CLogging& CLogging::GetInstance() {
  if (!Instance()) Instance().reset(new CLogging);
  return *Instance();
}

void CLogging::ResetForTests() { Instance().reset(); }

CLogging::CLogging() {
  std::string folder = GetPrivateProfileString("SYSTEM", "LOG_PATH", "", 260);
  created_ = std::time(nullptr);
  std::tm local{};
  localtime_r(&created_, &local);
  char stamp[128];
  std::strftime(stamp, sizeof stamp, "%d%m%Y", &local);
  // Folder and user name are joined directly, so LOG_PATH has to end with its separator. The stamp
  // is day, month and four-digit year, with 5 March starting as 0503, and it stays that of the
  // moment the object was made.
  std::string name = folder + UserNameForFile() + "-" + stamp + ".LOG";
  path_ = platform::ToHostPath(name).string();
}

CLogging::~CLogging() {
  if (file_) std::fclose(file_);
}

void CLogging::Write(const char* tag, std::string_view text) {
  if (!enabled_) return;
  // The cut to 1023 bytes is made before escaping, so the written line can be longer: a line break
  // grows to two characters, other control characters to as many as four.
  WriteLine(tag, text.substr(0, 1023));
}

void CLogging::WriteLine(const char* tag, std::string_view text) {
  if (!file_) {
    // Append mode keeps what earlier runs wrote on the same day.
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_) return;
  }
  if (timeStamp_) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[128];
    std::strftime(stamp, sizeof stamp, "%d-%m-%y %H:%M:%S ", &local);
    std::fputs(stamp, file_);
  }
  if (tag) std::fputs(tag, file_);
  const std::string escaped = EscapeControls(text);
  std::fwrite(escaped.data(), 1, escaped.size(), file_);
  std::fputc('\n', file_);
  // Flushed after each line, so that a crash right after a report does not lose it.
  if (!noFlush_) std::fflush(file_);
}

int DalMessageBox(std::string_view text, std::string_view caption, unsigned style) {
  CLogging& log = CLogging::GetInstance();
  // The whole style value is compared, so an icon combined with button flags matches no case and
  // is logged without a tag.
  switch (style) {
    case platform::MB_ICONERROR: log.LogError(text); break;
    case platform::MB_ICONWARNING: log.LogWarning(text); break;
    case platform::MB_ICONINFORMATION: log.LogInfo(text); break;
    default: log.LogText(text); break;
  }
  // The default is "NO", so a missing setting shows the box. The log line has been written by now
  // either way.
  std::string suppress = GetPrivateProfileString("GENERAL", "SUPPRESS_MSGBOX", "NO", 256);
  if (suppress != "NO") return 0;
  return platform::Ui().MessageBox(text, caption, style);
}

void ShowDalComError(std::string_view function, uint32_t code, std::string_view description) {
  // Counted before the box, so a suppressed report counts too.
  ++g_reports;
  // The views need not end in a zero byte, so their lengths are passed as precisions.
  std::string text = platform::Format("Function: %.*s\nError: 0x%X\n%.*s", static_cast<int>(function.size()),
                                      function.data(), code, static_cast<int>(description.size()),
                                      description.data());
  DalMessageBox(text, "QvpDAL", platform::MB_ICONWARNING);
}

uint64_t ErrorReportCount() { return g_reports.load(); }

std::string ComErrorText(uint32_t code) {
  switch (code) {
    case kErrorFail: return "Unspecified error";
    case kErrorPointer: return "Invalid pointer";
    case kErrorTypeMismatch: return "Type mismatch.";
    case kErrorOverflow: return "Overflow.";
    case kErrorItemNotFound:
      return "Item cannot be found in the collection corresponding to the requested name or ordinal.";
    case kErrorEof: return "Either BOF or EOF is True, or the current record has been deleted.";
    case kErrorObjectClosed: return "Operation is not allowed when the object is closed.";
    case kErrorConnection:
      return "The connection cannot be used to perform this operation. It is either closed or invalid in this context.";
    default: break;
  }
  // 0x80040205 gives "IDispatch error #5". The range starts one above the base, so 0x80040200
  // itself is not given as number 0.
  if (code >= 0x80040201u && code <= 0x8004FFFFu)
    return platform::Format("IDispatch error #%d", static_cast<int>(code - 0x80040200u));
  return platform::Format("Unknown error 0x%0lX", static_cast<unsigned long>(code));
}

}  // namespace qvpdal
