#pragma once
// Time stamps, elapsed-time lines, local date and time texts, starting a program and waiting for
// it, and the application-wide progress display.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Local time with milliseconds.
struct LocalTime {
  int Year = 1970, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
};
LocalTime GetLocalTimeNow();
// Millisecond counter (32 bits, wraps after about 49.7 days).
uint32_t GetMillisecondCounter();

// "YYYY-MM-DD_hh:mm:ss.mmm" of now.
std::string GetTimeStamp();
std::string FormatTimeStamp(const LocalTime& t);
// The stamp, with "[label]  " before it when the label is not blank; the counter into startMs.
std::string MakeTimeStamp(std::string_view label, uint32_t* startMs = nullptr,
                          LocalTime* time = nullptr);
bool ParseTimeStamp(std::string_view text, int& year, int& month, int& day, int& hour, int& minute,
                    int& second, int* millisecond = nullptr);
// stamp2 - stamp1 in seconds (unit 0 or 1), minutes (2) or hours (3).
bool TimeStampDifference(std::string_view stamp1, std::string_view stamp2, int unit,
                         int64_t& difference, int64_t* seconds = nullptr);
std::string FormatElapsedTime(std::string_view label, uint32_t startMs, uint32_t endMs);
std::string FormatLogLine(std::string_view label, std::string_view text);
std::string FormatMsgLogLine(std::string_view text);
std::string GetLocalDateText();
std::string GetLocalTimeText();
// The Windows version code; this system is not one of the listed Windows versions: 4.
int GetWindowsVersionId();

// Splits a command line with the Windows quoting rules into an argument vector.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);
// Starts the program (never through a shell) and waits for its end, calling the installed event
// pump meanwhile; the exit code, 0 when it cannot be started.
int RunAndWait(std::string_view commandLine);
int RunAndWait(const std::vector<std::string>& argv);
// Called about every 50 ms while RunAndWait waits (the Qt program keeps its events running).
void SetRunAndWaitPump(std::function<void()> pump);

// Progress flags.
enum : int {
  kProgressShowLog = 2, kProgressShowCancel = 4, kProgressExtraButton = 8,
  kProgressStatusText = 256, kProgressAppendLog = 512,
};
// Shows progress through platform::Ui() (nothing in print or CAD-import mode); the bar never
// moves back until CloseProgress.
void ShowProgress(int position, int total, std::string_view title, std::string_view text,
                  int flags);
void CloseProgress();
