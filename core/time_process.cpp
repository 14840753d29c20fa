#include "core/time_process.h"

#include <langinfo.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>

#include "core/runtime_data.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/ui_service.h"

LocalTime GetLocalTimeNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t secs = std::chrono::system_clock::to_time_t(now);
  std::tm t{};
  localtime_r(&secs, &t);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return LocalTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                   static_cast<int>(ms)};
}

uint32_t GetMillisecondCounter() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch())
                .count();
  return static_cast<uint32_t>(ms);
}

std::string FormatTimeStamp(const LocalTime& t) {
  return platform::Format("%04ld-%02ld-%02ld_%02ld:%02ld:%02ld%c%03ld", long(t.Year), long(t.Month),
                          long(t.Day), long(t.Hour), long(t.Minute), long(t.Second), '.',
                          long(t.Millisecond));
}

std::string GetTimeStamp() { return FormatTimeStamp(GetLocalTimeNow()); }

std::string MakeTimeStamp(std::string_view label, uint32_t* startMs, LocalTime* time) {
  static LocalTime shared;
  LocalTime& t = time ? *time : shared;
  t = GetLocalTimeNow();
  if (startMs) *startMs = GetMillisecondCounter();
  std::string_view l = platform::Trim(label);
  std::string stamp = FormatTimeStamp(t);
  if (l.empty()) return stamp;
  return "[" + std::string(l) + "]  " + stamp;
}

bool ParseTimeStamp(std::string_view text, int& year, int& month, int& day, int& hour, int& minute,
                    int& second, int* millisecond) {
  year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  if (millisecond) *millisecond = 0;
  std::string s(platform::Trim(text));
  if (s.size() <= 13) return false;
  s += '|';
  int fields = millisecond ? 7 : 6;
  int index = 0;
  long number = 0;
  bool digits = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      if (number < 100000000) number = number * 10 + (c - '0');
      digits = true;
      continue;
    }
    (void)digits;
    int v = static_cast<int>(number);
    switch (index) {
      case 0: if (v < 1970 || v > 2037) return false; year = v; break;
      case 1: if (v < 1 || v > 12) return false; month = v; break;
      case 2: {
        int maxDay = 31;
        if (month == 4 || month == 6 || month == 9 || month == 11) maxDay = 30;
        if (month == 2) maxDay = 29;
        if (v < 1 || v > maxDay) return false;
        day = v;
        break;
      }
      case 3: if (v < 0 || v > 23) return false; hour = v; break;
      case 4: if (v < 0 || v > 59) return false; minute = v; break;
      case 5: if (v < 0 || v > 59) return false; second = v; break;
      case 6: if (v < 0 || v > 999) return false; *millisecond = v; break;
    }
    number = 0;
    digits = false;
    if (++index == fields) return true;
  }
  return false;
}

bool TimeStampDifference(std::string_view stamp1, std::string_view stamp2, int unit,
                         int64_t& difference, int64_t* seconds) {
  if (unit < 0 || unit > 3) return false;
  int f1[6], f2[6];
  if (!ParseTimeStamp(stamp1, f1[0], f1[1], f1[2], f1[3], f1[4], f1[5])) return false;
  if (!ParseTimeStamp(stamp2, f2[0], f2[1], f2[2], f2[3], f2[4], f2[5])) return false;
  auto toSeconds = [](const int* f) {
    std::tm t{};
    t.tm_year = f[0] - 1900;
    t.tm_mon = f[1] - 1;
    t.tm_mday = f[2];
    t.tm_hour = f[3];
    t.tm_min = f[4];
    t.tm_sec = f[5];
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
  };
  int64_t diff = toSeconds(f2) - toSeconds(f1);
  if (seconds) *seconds = diff;
  difference = unit == 2 ? diff / 60 : unit == 3 ? diff / 3600 : diff;
  return true;
}

std::string FormatElapsedTime(std::string_view label, uint32_t startMs, uint32_t endMs) {
  uint32_t elapsed = endMs - startMs;
  double s = elapsed / 1000.0;
  double S = std::floor(s), M = std::floor(S / 60), H = std::floor(M / 60);
  std::string l(label);
  return platform::Format(
      "[%s]  millisec (%lf) = [ %ld : %ld : %ld : %ld ]  ( H : min : sec : msec )", l.c_str(),
      double(elapsed), long(H), long(M - 60 * H), long(S - 60 * M), long((s - S) * 1000 + 1e-6));
}

std::string FormatLogLine(std::string_view label, std::string_view text) {
  std::string line = GetTimeStamp() + " ";
  if (!label.empty()) line += "[" + std::string(label) + "]";
  if (!text.empty()) {
    if (!label.empty()) line += " ";
    line += text;
  }
  return line;
}

std::string FormatMsgLogLine(std::string_view text) { return FormatLogLine("MSG", text); }

namespace {
// The first character of a locale format that is neither a conversion nor a letter or digit.
std::string LocaleSeparator(const std::string& format, char def) {
  for (char c : format)
    if (c != '%' && !std::isalnum(static_cast<unsigned char>(c))) return std::string(1, c);
  return std::string(1, def);
}

std::string FormatNow(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char buffer[128];
  size_t n = std::strftime(buffer, sizeof buffer, format, &t);
  return std::string(buffer, n);
}
}  // namespace

std::string GetLocalDateText() {
  // The locale's short date order: day first, year first or month first.
  std::string order = nl_langinfo(D_FMT);
  size_t d = order.find("%d"), m = order.find("%m"), y = order.find_first_of("yY");
  std::string s = LocaleSeparator(order, '/');
  std::string format;
  if (d != std::string::npos && m != std::string::npos && d < m)
    format = "%d" + s + "%m" + s + "%y";
  else if (y != std::string::npos && (m == std::string::npos || y < m))
    format = "%y" + s + "%m" + s + "%d";
  else
    format = "%m" + s + "%d" + s + "%y";
  return FormatNow(format.c_str());
}

std::string GetLocalTimeText() {
  std::string s = LocaleSeparator(nl_langinfo(T_FMT), ':');
  return FormatNow(("%H" + s + "%M" + s + "%S").c_str());
}

int GetWindowsVersionId() { return 4; }

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> args;
  size_t i = 0, n = line.size();
  while (i < n) {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      if (line[i] == '\\') {
        size_t slashes = 0;
        while (i < n && line[i] == '\\') ++slashes, ++i;
        if (i < n && line[i] == '"') {
          arg.append(slashes / 2, '\\');
          if (slashes % 2) {
            arg += '"';
            ++i;
          }
        } else {
          arg.append(slashes, '\\');
        }
        continue;
      }
      if (line[i] == '"') {
        quoted = !quoted;
        ++i;
        continue;
      }
      arg += line[i++];
    }
    args.push_back(arg);
  }
  return args;
}

namespace {
std::mutex pumpMutex;
std::function<void()> runAndWaitPump;
}  // namespace

void SetRunAndWaitPump(std::function<void()> pump) {
  std::lock_guard<std::mutex> lock(pumpMutex);
  runAndWaitPump = std::move(pump);
}

int RunAndWait(const std::vector<std::string>& argv) {
  if (argv.empty()) return 0;
  auto process = platform::Process::Start(argv);
  if (!process) return 0;
  for (;;) {
    std::function<void()> pump;
    {
      std::lock_guard<std::mutex> lock(pumpMutex);
      pump = runAndWaitPump;
    }
    auto code = process->Wait(pump ? 50 : -1);
    if (code) return *code;
    if (pump) pump();
  }
}

int RunAndWait(std::string_view commandLine) { return RunAndWait(SplitCommandLine(commandLine)); }

namespace {
struct ProgressState {
  bool open = false;
  int range = -1;
  int lastShown = 0;
  std::string title;
};
ProgressState progress;
}  // namespace

void ShowProgress(int position, int total, std::string_view title, std::string_view text, int flags) {
  if (cpdata && (cpdata->PrintMode || cpdata->CadImportSettings.GalvornMode)) return;
  int divisor = total <= 100 ? 1 : total <= 1000 ? 10 : total <= 10000 ? 100 : 1000;
  int scaledPosition = position / divisor, scaledTotal = total / divisor;
  platform::UiService& ui = platform::Ui();
  if (!progress.open || progress.range != scaledTotal || progress.title != title) {
    if (progress.open) ui.ProgressEnd();
    ui.ProgressSetOptions(flags, {});
    ui.ProgressBegin(title, scaledTotal);
    progress.open = true;
    progress.range = scaledTotal;
    progress.title = std::string(title);
  }
  // The bar never moves back until CloseProgress.
  int& shown = progress.lastShown;
  std::string_view status = (flags & (kProgressStatusText | kProgressAppendLog)) ? text : std::string_view{};
  if (scaledPosition > shown) {
    shown = scaledPosition;
    if (cpdata) cpdata->LastProgressPosition = shown;
    ui.ProgressStep(shown, status);
  } else if (!status.empty()) {
    ui.ProgressStep(shown, status);
  }
}

void CloseProgress() {
  if (cpdata) cpdata->LastProgressPosition = 0;
  if (progress.open) platform::Ui().ProgressEnd();
  progress = ProgressState{};
}
