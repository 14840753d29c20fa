/*
 * Writes the application log, routes debug traces by level and leaves a last line in the log when
 * a fatal signal ends the process. Traces pass through DebugTrace, which sends them to the debug
 * output, the debug log or a message box; the WriteDebugLog functions go straight to the debug
 * log. While a ScopedTraceCapture lives on a thread, both kinds are kept as closures in the
 * caller's list, or dropped, and running the list later tells them in their order. The signal part
 * prepares its file and texts beforehand, because its handler may do almost nothing.
 */
#include "core/app_log.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>

#include "core/files.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "core/system_info.h"
#include "core/trace_capture.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

#ifndef TORNIX_VERSION_TEXT
#define TORNIX_VERSION_TEXT "0.0.0"
#endif

namespace {
// Guards debugSink and the write to the error stream. It is not recursive and is held while the
// sink runs, so a sink must not call DebugOutput or SetDebugOutputSink.
std::mutex sinkMutex;
// Separate from `captured`, because an active capture with a null list means that the output is
// dropped. Both are per thread: a capture on one thread leaves the others' output alone.
thread_local bool captureActive = false;
thread_local std::vector<std::function<void()>>* captured = nullptr;

// Output of a thread being captured: `tell` kept for later (or dropped).
void Keep(std::function<void()> tell) {
  if (captured) captured->push_back(std::move(tell));
}

// Traces kept one after another, told together when their turn comes.
struct KeptTraces {
  // One run of traces with nothing else kept between them. Trace, trace, log line, trace gives
  // three entries in the list: two traces together, the log line, then the last trace, so the
  // order of the two kinds survives.
  std::vector<std::string> lines;
  void operator()() const;
};
void KeepTrace(std::string_view text) {
  if (!captured) return;
  if (!captured->empty())
    if (auto* kept = captured->back().target<KeptTraces>()) {
      // The last entry is still a run of traces, so the text joins it instead of costing a closure
      // of its own.
      kept->lines.emplace_back(text);
      return;
    }
  captured->push_back(KeptTraces{{std::string(text)}});
}

// Adds a line break only where the text lacks one; an empty text becomes an empty line.
void AppendLine(std::string& out, std::string_view text) {
  out.append(text);
  if (text.empty() || text.back() != '\n') out += '\n';
}
DebugOutputSink debugSink;
VersionLookup companionLookup;

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}  // namespace

void SetDebugOutputSink(DebugOutputSink sink) {
  std::lock_guard<std::mutex> lock(sinkMutex);
  debugSink = std::move(sink);
}

void DebugOutput(std::string_view text) {
  std::lock_guard<std::mutex> lock(sinkMutex);
  if (debugSink) {
    // Called with the lock held, so that texts from several threads reach the sink one at a time.
    debugSink(text);
    return;
  }
  // One write per line: the stream is unbuffered.
  std::string line;
  AppendLine(line, text);
  std::cerr.write(line.data(), static_cast<std::streamsize>(line.size()));
}

namespace {
// As they would have been told one by one; to the error stream in one write.
void KeptTraces::operator()() const {
  const CTornixRuntimeData* d = cpdata;
  // The single write is used only for plain level 1 output without a sink. In the other cases each
  // line goes through DebugTrace again, which applies the level of this moment and, inside an
  // outer capture, keeps the lines once more.
  if (!captureActive && d && d->DebugLevel == 1) {
    std::lock_guard<std::mutex> lock(sinkMutex);
    if (!debugSink) {
      std::string all;
      for (const std::string& t : lines) AppendLine(all, t);
      std::cerr.write(all.data(), static_cast<std::streamsize>(all.size()));
      return;
    }
  }
  for (const std::string& t : lines) DebugTrace(t);
}
}  // namespace

void SetCompanionVersionLookup(VersionLookup lookup) { companionLookup = std::move(lookup); }

std::string ProgramVersionText() { return std::string(TORNIX_VERSION_TEXT) + "  Build 0"; }

std::string CAppLog::FormatCreationTime(const std::tm& t) {
  // A month outside 0..11 would read past the table, so it is shown as "Jan".
  int month = (t.tm_mon >= 0 && t.tm_mon < 12) ? t.tm_mon : 0;
  return platform::Format("%02d:%02d %s %02d, %04d", t.tm_hour, t.tm_min, kMonths[month], t.tm_mday,
                          t.tm_year + 1900);
}

std::string CAppLog::RotatedPath(std::string_view path, int n) {
  // Only the file name gets the number: a folder named "x.logs" stays as it is.
  std::string folder = platform::GetFolder(path);
  std::string name = platform::GetFileName(path);
  // The search runs on the lower-case copy but the pieces come from `name`, which keeps its
  // spelling: "Debug.LOG" with n = 3 gives "Debug3.LOG".
  std::string lower = platform::ToLower(name);
  std::string out;
  std::string number = std::to_string(n);
  size_t pos = 0;
  for (;;) {
    // Each ".log" in the name gets the number: "my.log.log" with n = 2 becomes "my2.log2.log".
    size_t hit = lower.find(".log", pos);
    if (hit == std::string::npos) break;
    out += name.substr(pos, hit - pos) + number + name.substr(hit, 4);
    pos = hit + 4;
  }
  out += name.substr(pos);
  return folder + out;
}

std::string CAppLog::PreviousSessionPath(std::string_view path) { return std::string(path) + ".1"; }

bool CAppLog::KeepPreviousSession(std::string_view path) {
  std::error_code ec;
  const platform::fs::path host = ToDiskPath(std::string(path));
  if (!platform::fs::is_regular_file(host, ec)) return false;
  // The rename replaces an older ".1" file in one step, so there is no need to delete it first.
  platform::fs::rename(host, ToDiskPath(PreviousSessionPath(path)), ec);
  return !ec;
}

CAppLog::CAppLog(std::string_view fileName, std::string_view folder, int mode, const std::tm* now) {
  std::tm t{};
  if (now) {
    t = *now;
  } else {
    std::time_t clock = std::time(nullptr);
    localtime_r(&clock, &t);
  }
  folder_ = platform::AppendBackslash(folder);
  rotationIni_ = folder_ + "AppLog.INI";
  fileName_ = fileName.empty() ? std::string("Tornix.log") : std::string(fileName);
  path_ = folder_ + fileName_;

  std::error_code ec;
  platform::fs::path hostFolder = ToDiskPath(folder_);
  platform::fs::create_directories(hostFolder, ec);
  platform::fs::path host = ToDiskPath(path_);

  // The copy must be made before the file is opened below, since that opening empties it. A copy
  // that fails does not stop the new log.
  if (mode == 0 && platform::fs::exists(host, ec)) {
    int n = ReadIniInt(rotationIni_, "OVERWRITE", "LAST_SAVED_INDEX", 0) + 1;
    // A damaged index in the INI file starts again at 1.
    if (n < 1 || n > 20) n = 1;
    // The index stored is the one just used, except that 20 is stored as 0: after 19 comes copy
    // 20, and the next start takes copy 1 again.
    WriteIniInt(rotationIni_, "OVERWRITE", "LAST_SAVED_INDEX", n == 20 ? 0 : n);
    platform::fs::path copy = ToDiskPath(RotatedPath(path_, n));
    platform::fs::copy_file(host, copy, platform::fs::copy_options::overwrite_existing, ec);
  }

  // Creates or empties the file and closes it at once; WriteHeader opens it again to append. On
  // failure no header is tried.
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  if (!out) {
    openFailed_ = true;
    return;
  }
  out.close();
  WriteHeader(t);
}

// Collects the header in `h` and appends it in one write. The title, processor, system and disk
// lines also go to the debug output, whatever the debug level.
void CAppLog::WriteHeader(const std::tm& now) {
  std::string h = "Tornix Log\n";
  h += "Log Created: " + FormatCreationTime(now) + "\n";
  std::string version = "Tornix  ver. " + ProgramVersionText();
  DebugOutput(std::string(42, '#'));
  DebugOutput(version);
  h += version + "\n";
  struct Companion {
    const char* file;
    const char* label;
  };
  static const Companion companions[] = {{"mdxfcore.dll", "DXF library ver. "},
                                         {"c:\\Tak\\Tak.exe", "TAK ver. "},
                                         {"c:\\Tak\\Drivers\\Macchine\\CentreDriver.dll", "CentreDriver v."},
                                         {"MUtensa.dll", "MUtensa v."}};
  // Without a registered lookup the header has no companion lines; a file for which the lookup
  // returns nullopt is left out.
  if (companionLookup) {
    for (const Companion& c : companions)
      if (auto v = companionLookup(c.file)) h += std::string(c.label) + *v + "\n";
  }
  h += "\n";
  std::string cpu = GetProcessorBrand();
  DebugOutput(cpu);
  h += cpu + "\n\n";
  PcInfo info;
  GetPcInfo(info);
  std::string os = GetWindowsVersionText(info);
  DebugOutput(os);
  h += os + "\n";
  if (info.Embedded) h += "Windows Embedded\n";
  // A storage type not listed here adds no line to the header.
  switch (info.StorageType) {
    case 0: h += "HDD type not specified\n"; break;
    case 1: h += "HDD\n"; break;
    case 2: h += "SSD\n"; break;
    case 4: h += "CompactFlash\n"; break;
    default: break;
  }
  std::string disk = UsesDataDriveD(info) ? "Double partition!!!" : "Data in program disk!!!";
  DebugOutput(disk);
  h += disk + "\n";
  std::ofstream out(ToDiskPath(path_), std::ios::binary | std::ios::app);
  out << h;
}

bool CAppLog::Append(std::string_view text) {
  std::error_code ec;
  platform::fs::path host = ToDiskPath(path_);
  // Opening for append would create the file, so a log deleted while the program runs stays
  // deleted.
  if (!platform::fs::exists(host, ec)) return false;  // never created by a write
  std::ofstream out(host, std::ios::binary | std::ios::app);
  if (!out) return false;
  // The break comes before the text, so the file's last line stands without one until the next
  // write.
  out << '\n' << text;
  return static_cast<bool>(out);
}

void CAppLog::WriteLine(std::string_view text) { Append(text); }

void CAppLog::WriteValue(std::string_view text, long value) {
  // Only the label is cut; the value after it is always written in full.
  if (text.size() > 503) text = text.substr(0, 503);
  Append(std::string(text) + " = " + std::to_string(value));
}

// ---- fatal signals ----------------------------------------------------------------------------

namespace {

struct FatalSignal {
  int number;
  const char* name;
};
constexpr FatalSignal kFatalSignals[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGBUS, "SIGBUS"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"}};
constexpr int kFatalCount = sizeof(kFatalSignals) / sizeof(kFatalSignals[0]);

// Everything the handler touches is ready before it can run: the open file and the lines.
volatile sig_atomic_t fatalFd = -1;
// Formatted at installation, because formatting or allocating memory is not allowed inside a
// signal handler. The SIGSEGV line takes 45 bytes with its two line breaks, well within 96.
char fatalLines[kFatalCount][96];
size_t fatalLengths[kFatalCount];
// A stack of its own, so that a stack overflow still gets its line.
alignas(16) char fatalStack[64 * 1024];

// Uses only write and raise, both allowed in a signal handler, and data that was filled in before
// it was installed. Keep it free of allocation, locks and streams: the signal may have interrupted
// any of them.
void OnFatalSignal(int signal) {
  const int fd = fatalFd;
  for (int i = 0; i < kFatalCount; ++i)
    if (kFatalSignals[i].number == signal && fd >= 0) {
      ssize_t unused = ::write(fd, fatalLines[i], fatalLengths[i]);
      (void)unused;
    }
  // The handler was reset on entry: the signal now ends the process with its default action.
  ::raise(signal);
}

}  // namespace

std::string FatalSignalLine(int signal) {
  for (const FatalSignal& s : kFatalSignals)
    if (s.number == signal) return platform::Format("Fatal signal %s (%d): the program ends", s.name, s.number);
  return {};
}

void InstallFatalSignalLog(const CAppLog& log) {
  // Takes the old handlers off and closes the old file first, so that no handler reads the lines
  // while they are rewritten. If the new log cannot be opened, no handler is left installed.
  RemoveFatalSignalLog();
  // There is no O_CREAT: the log must exist already. O_APPEND puts the line after whatever was
  // written since, and O_CLOEXEC keeps the descriptor from programs started later.
  const int fd = ::open(ToDiskPath(log.Path()).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return;
  for (int i = 0; i < kFatalCount; ++i) {
    // As CAppLog::WriteLine writes a line: the line break first.
    const std::string line = "\n" + FatalSignalLine(kFatalSignals[i].number) + "\n";
    fatalLengths[i] = std::min(line.size(), sizeof(fatalLines[i]));
    std::memcpy(fatalLines[i], line.data(), fatalLengths[i]);
  }
  // Set after the lines are filled and before the handlers go in, so that a handler finds both
  // ready.
  fatalFd = fd;
  // An alternate stack belongs to the thread that sets it, so the protection against stack
  // overflow covers the thread that calls this function.
  stack_t stack{};
  stack.ss_sp = fatalStack;
  stack.ss_size = sizeof(fatalStack);
  ::sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND restores the default action on entry, SA_NODEFER lets the raise in the handler
  // act at once instead of waiting for its return, and SA_ONSTACK selects the stack set above.
  action.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
  for (const FatalSignal& s : kFatalSignals) ::sigaction(s.number, &action, nullptr);
}

void RemoveFatalSignalLog() {
  // Nothing is installed, so a second call does no harm. Otherwise the default actions come back
  // before the file is closed, so that no handler writes to a closed descriptor.
  if (fatalFd < 0) return;
  for (const FatalSignal& s : kFatalSignals) ::signal(s.number, SIG_DFL);
  const int fd = fatalFd;
  fatalFd = -1;
  ::close(fd);
}

ScopedTraceCapture::ScopedTraceCapture(std::vector<std::function<void()>>* later)
    : previousActive_(captureActive), previous_(captured) {
  // The previous state is saved in the members above, so captures can nest. They must end in
  // reverse order and on the thread that began them, because the state is thread-local.
  captureActive = true;
  captured = later;
}

ScopedTraceCapture::~ScopedTraceCapture() {
  captureActive = previousActive_;
  captured = previous_;
}

void DebugTrace(std::string_view text) {
  CTornixRuntimeData* d = cpdata;
  if (!d || d->DebugLevel < 1 || d->DebugLevel > 3) return;
  // The level is tested before this, so with tracing off a capture keeps nothing. It is tested
  // again when the trace is told.
  if (captureActive) return KeepTrace(text);
  switch (d->DebugLevel) {
    case 1: DebugOutput(text); break;
    case 2:
      if (d->DebugLogFile) d->DebugLogFile->WriteLine(text);
      break;
    case 3: platform::Ui().MessageBox(text, d->ApplicationName, platform::MB_OK); break;
    default: break;
  }
}

void DebugTraceIfReady(std::string_view text) {
  if (cpdata) DebugTrace(text);
}

namespace {
// Lets the callers skip building a text that would be thrown away. It is true without runtime
// data, so they test cpdata as well.
bool TraceWanted() { return !cpdata || cpdata->DebugLevel != 0; }
}  // namespace

void DebugTraceLabeled(std::string_view value, std::string_view label, bool oneLine) {
  if (!cpdata) return;
  if (oneLine) {
    DebugTrace(std::string(label) + " " + std::string(value));
  } else {
    DebugTrace(label);
    DebugTrace(value);
  }
}

void DebugTraceDotted(std::string_view label, std::string_view value) {
  if (!cpdata || !TraceWanted()) return;
  // "A" and "B" give "A .    B", with four blanks after the dot.
  DebugTrace(std::string(label) + " " + ".   " + " " + std::string(value));
}

void DebugTraceReal(std::string_view label, double x) {
  if (!TraceWanted() || !cpdata) return;
  // A string_view need not end in a zero byte, so its length is passed along with the pointer; the
  // functions below do the same.
  DebugTrace(platform::Format("%.*s: %.3f", int(label.size()), label.data(), x));
}

void DebugTracePoint(std::string_view label, double x, double y, double z) {
  if (!TraceWanted() || !cpdata) return;
  DebugTrace(platform::Format("%.*s: pnt(%.1f,%.1f,%.1f)", int(label.size()), label.data(), x, y, z));
}

void DebugTraceXYZ(double x, double y, double z) {
  if (!TraceWanted() || !cpdata) return;
  DebugTrace(platform::Format("%s: %.1f, %s: %.1f, %s: %.1f", "X", x, "Y", y, "Z", z));
}

void DebugTraceLong(std::string_view label, long n) {
  if (!TraceWanted() || !cpdata) return;
  DebugTrace(platform::Format("%.*s: %ld", int(label.size()), label.data(), n));
}

void DebugTraceF(const char* fmt, ...) {
  // Leaves before the arguments are formatted, so a trace at level 0 costs only this test.
  if (!cpdata || cpdata->DebugLevel == 0) return;
  va_list args;
  va_start(args, fmt);
  std::string text = platform::FormatV(fmt, args);
  va_end(args);
  DebugTrace(text);
}

// The line is put together as first, middle, last, which is not the parameter order: middle "b",
// first "a", last "c" writes "abc".
void WriteDebugLog(const char* middle, const char* first, CTornixRuntimeData* data,
                   const char* last) {
  CTornixRuntimeData* d = data ? data : cpdata;
  if (!d || !d->DebugLogFile) return;
  // The texts are copied, since the caller's pointers may be gone when the closure runs. `data` is
  // kept as a pointer and must live until then; if null, the runtime data of that later moment is
  // used.
  if (captureActive)
    return Keep([m = std::string(middle ? middle : ""), f = std::string(first ? first : ""), data,
                 l = std::string(last ? last : "")] { WriteDebugLog(m.c_str(), f.c_str(), data, l.c_str()); });
  std::string line = first ? first : "";
  if (middle) line += middle;
  if (last) line += last;
  // The whole line is limited to 203 characters, which also holds for WriteDebugLogPair, as it
  // writes through here.
  if (line.size() > 203) line.resize(203);
  d->DebugLogFile->WriteLine(line);
}

void WriteDebugLogString(std::string_view text) {
  if (!cpdata || !cpdata->DebugLogFile) return;
  if (captureActive) return Keep([t = std::string(text)] { WriteDebugLogString(t); });
  cpdata->DebugLogFile->WriteLine(text);
}

void WriteDebugLogPair(std::string_view first, std::string_view second) {
  std::string f(first), s(second);
  WriteDebugLog(s.c_str(), (f + " - ").c_str(), nullptr, nullptr);
}

void WriteDebugLogInt(std::string_view name, long value) {
  if (!cpdata || !cpdata->DebugLogFile) return;
  // The replay calls the function again, so the check for an open log is repeated at that time.
  if (captureActive) return Keep([n = std::string(name), value] { WriteDebugLogInt(n, value); });
  cpdata->DebugLogFile->WriteValue(name, value);
}

void WriteDebugLogSpeed(double x) {
  if (!cpdata || !cpdata->DebugLogFile) return;
  if (captureActive) return Keep([x] { WriteDebugLogSpeed(x); });
  // %f writes six decimals: 1.5 gives "Speed:1.500000".
  cpdata->DebugLogFile->WriteLine(platform::Format("%s:%f", "Speed", x));
}
