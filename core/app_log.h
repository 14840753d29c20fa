#pragma once
// The application log, the debug log and the debug trace by level.
//
// Debug levels (CTornixRuntimeData::DebugLevel): 0 no trace, 1 debugger output, 2 a line in the
// debug log, 3 a message box through platform::Ui(); other values behave as 0.
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class CTornixRuntimeData;

// One log file, opened and closed around every write so that others can read it while we run.
class CAppLog {
 public:
  // `fileName` empty: the application log "Tornix.log". `folder` (Windows-form or host path) is
  // created when missing. Mode 0 keeps a numbered copy of the previous file (1..20, the last
  // index in the folder's AppLog.INI); mode 1 keeps none. `now` replaces the clock (tests).
  CAppLog(std::string_view fileName, std::string_view folder, int mode,
          const std::tm* now = nullptr);

  // Appends a line break and the text.
  void WriteLine(std::string_view text);
  // Appends a line break and "text = value" (the text cut to 503 characters).
  void WriteValue(std::string_view text, long value);

  // Set when the file could neither be opened nor created; the owner then drops the object.
  bool OpenFailed() const { return openFailed_; }
  const std::string& Path() const { return path_; }           // as given (Windows form)
  const std::string& Folder() const { return folder_; }
  const std::string& FileName() const { return fileName_; }
  const std::string& RotationIni() const { return rotationIni_; }

  // "HH:MM Mon DD, YYYY".
  static std::string FormatCreationTime(const std::tm& t);
  // The copy's name for index n: only the file name's ".log" gets the number ("Debug3.log").
  static std::string RotatedPath(std::string_view path, int n);
  // Where the log of the previous session is kept: the path with ".1" appended ("Tornix.log.1").
  static std::string PreviousSessionPath(std::string_view path);
  // Moves the log file at `path` (Windows form or host path) to PreviousSessionPath, replacing
  // an older one, so that a log that is re-created keeps one generation. False when there was
  // no file or it could not be moved.
  static bool KeepPreviousSession(std::string_view path);

 private:
  void WriteHeader(const std::tm& now);
  bool Append(std::string_view text);
  std::string folder_, path_, fileName_, rotationIni_;
  bool openFailed_ = false;
};

// When the process dies of SIGSEGV, SIGABRT, SIGBUS, SIGFPE or SIGILL, one line naming the
// signal is appended to `log` before the signal ends the process as it would have. The file is
// opened now; the handler only writes to it. Installing again follows the new log.
void InstallFatalSignalLog(const CAppLog& log);
// Restores the default actions and closes the file.
void RemoveFatalSignalLog();
// The line written for `signal` ("Fatal signal SIGSEGV (11): the program ends"); empty for
// another signal.
std::string FatalSignalLine(int signal);

// Version text of a companion file for the log header ("MUtensa.dll" ...), nullopt when it has
// none. The default knows only the program's own version; libraries register theirs.
using VersionLookup = std::function<std::optional<std::string>(std::string_view file)>;
void SetCompanionVersionLookup(VersionLookup lookup);
// The program's version text with its build ("5.0.0  Build N").
std::string ProgramVersionText();

// Where "debugger output" goes (stderr by default); tests capture it.
using DebugOutputSink = std::function<void(std::string_view)>;
void SetDebugOutputSink(DebugOutputSink sink);
void DebugOutput(std::string_view text);

// The trace by the runtime data's level; nothing without runtime data.
void DebugTrace(std::string_view text);
void DebugTraceIfReady(std::string_view text);
// One line "label value" (or, at level 0 with runtime data and oneLine false, two traces).
void DebugTraceLabeled(std::string_view value, std::string_view label, bool oneLine);
void DebugTraceDotted(std::string_view label, std::string_view value);
void DebugTraceReal(std::string_view label, double x);                       // "%s: %.3f"
void DebugTracePoint(std::string_view label, double x, double y, double z);  // "%s: pnt(...)"
void DebugTraceXYZ(double x, double y, double z);                            // "X: %.1f, ..."
void DebugTraceLong(std::string_view label, long n);                         // "%s: %ld"
// printf-style trace.
void DebugTraceF(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Lines of the debug log whatever the level (when it is open).
void WriteDebugLog(const char* middle, const char* first, CTornixRuntimeData* data,
                   const char* last);
void WriteDebugLogString(std::string_view text);
void WriteDebugLogPair(std::string_view first, std::string_view second);  // "first - second"
void WriteDebugLogInt(std::string_view name, long value);
void WriteDebugLogSpeed(double x);                                        // "Speed:%f"
