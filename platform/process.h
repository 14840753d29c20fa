#pragma once
// Child processes started from an argument vector (never through a shell).
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct SpawnOptions {
  std::filesystem::path workingDirectory;                  // empty: the caller's
  std::vector<std::pair<std::string, std::string>> env;   // added to / replacing the caller's
  bool captureOutput = false;                              // stdout and stderr into Output()
  bool searchPath = true;                                  // look argv[0] up on PATH
};

class Process {
 public:
  // Starts argv[0] with the arguments; nullptr (and `error`) when it cannot be started.
  static std::unique_ptr<Process> Start(const std::vector<std::string>& argv,
                                        const SpawnOptions& options = {},
                                        std::string* error = nullptr);
  ~Process();  // does not stop the child; it is reaped when waited for
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Waits up to timeoutMs (negative: no limit). The exit code, or nullopt on time-out.
  // A child ended by a signal gives 128 + the signal number.
  std::optional<int> Wait(int timeoutMs = -1);
  bool Running();
  // SIGTERM, then SIGKILL after graceMs when still running.
  void Stop(int graceMs = 2000);
  pid_t Pid() const { return pid_; }
  std::optional<int> ExitCode() const { return exitCode_; }
  // Captured stdout and stderr (after the process ended).
  std::string Output() const;

 private:
  Process() = default;
  pid_t pid_ = -1;
  std::optional<int> exitCode_;
  std::filesystem::path outputFile_;
};

struct RunResult {
  bool started = false;
  bool timedOut = false;
  int exitCode = -1;
  std::string output;  // stdout and stderr, when captured
  std::string error;   // why it could not start
};

// Starts and waits; on time-out the child is stopped.
RunResult Run(const std::vector<std::string>& argv, int timeoutMs = -1,
              const SpawnOptions& options = {});

// Opens a file or address with the desktop's associated program (xdg-open), without waiting.
bool OpenWithAssociatedProgram(const std::string& fileOrUrl);

// True when a process with this id exists.
bool ProcessExists(pid_t pid);

}  // namespace platform
