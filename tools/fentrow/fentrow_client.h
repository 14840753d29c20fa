#pragma once
// The client side of the progress window: a compile starts one window per run, drives it, asks
// whether the user cancelled and closes it. Every call returns promptly, whether or not the
// window is there; a window that never starts or dies only makes the calls report false.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "tools/fentrow/manage_channel.h"
#include "tools/fentrow/shared_ini.h"

namespace platform {
class NamedLock;
class Process;
}  // namespace platform

namespace fentrow {

struct FentrowClientOptions {
  std::filesystem::path program;  // empty: "Fentrow" in the program folder
  std::string title = "TornixCompiler";
  int startTimeoutMs = 5000;      // how long Start waits for the window to listen
  int stopTimeoutMs = 1000;       // how long Stop waits for the window to close by itself
  // The progress text goes through the shared INI, written and synced to disk: at most once in
  // this time, so that a compile of many small pieces does not spend its time on it.
  int textIntervalMs = 100;
};

class CFentrowClient {
 public:
  // Makes a session id no running session uses and writes PRESSED = "0" for it.
  // `text` is the first progress text, `range` the number of steps (8-bit texts).
  CFentrowClient(std::string_view text, int range, FentrowClientOptions options = {});
  // Stops the window when it still runs and deletes both INI sections of the session.
  ~CFentrowClient();
  CFentrowClient(const CFentrowClient&) = delete;
  CFentrowClient& operator=(const CFentrowClient&) = delete;

  // Starts the window, waits until it listens, sets the range and shows Cancel.
  bool Start();
  // Shows Cancel, moves the bar to `position` and shows `text`; a text that follows the last one
  // shown sooner than `textIntervalMs` is left for the next update.
  bool Update(int position, std::string_view text);
  // PRESSED of the session: non-zero once the user cancelled.
  int IsAborted() const;
  // Closes the window this client started (and no other one).
  void Stop();

  int32_t ProgressId() const { return progressId_; }
  const std::string& ProgressText() const { return progressText_; }
  const std::filesystem::path& IniPath() const { return ini_.File(); }
  // True while the window process this client started runs.
  bool WindowRunning() const;
  pid_t WindowPid() const;
  // Why the last call that returned false failed.
  const std::string& LastError() const { return error_; }

 private:
  bool Post(uint32_t command, int64_t value);
  void PickSessionId();

  FentrowClientOptions options_;
  SharedIni ini_;
  int32_t progressId_ = 0;
  std::string progressText_;
  std::string firstText_;
  int range_ = 0;
  std::chrono::steady_clock::time_point textShown_{};
  bool anyTextShown_ = false;
  std::unique_ptr<platform::NamedLock> sessionLock_;
  std::unique_ptr<ManageChannel> channel_;
  std::unique_ptr<platform::Process> window_;
  std::string error_;
};

}  // namespace fentrow
