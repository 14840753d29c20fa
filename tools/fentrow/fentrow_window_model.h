#pragma once
// What the progress window does, without its widgets: the Qt dialog shows this state and runs
// the two timers this object asks for.
#include <cstdint>
#include <string>

#include "tools/fentrow/fentrow_protocol.h"
#include "tools/fentrow/shared_ini.h"

namespace fentrow {

class FentrowWindowModel {
 public:
  enum class End { Running, Closed, Cancelled, Watchdog };

  // Texts of the command line are host text (UTF-8); so are the texts this object shows.
  FentrowWindowModel(CommandLine commandLine, std::filesystem::path iniPath);

  // Dialog start: writes PRESSED = "0" for the session.
  void Start();
  // One message. False (and nothing changed, the watchdog not restarted) when it belongs to
  // another session.
  bool OnManageMessage(uint32_t command, uint32_t param);
  // The 10 ms animation step.
  void OnAnimationTick();
  // The watchdog fired: the window closes, the INI file is left alone.
  void OnWatchdog();
  // The user cancelled (button, close box, Escape): PRESSED = "1", then the window closes.
  void OnCancel();

  const std::string& SessionText() const { return commandLine_.sessionText; }
  int32_t SessionId() const { return sessionId_; }
  const std::string& Title() const { return commandLine_.title; }
  const std::string& Text() const { return text_; }
  int Range() const { return range_; }
  int Position() const { return position_; }
  // What the bar shows: 0..BarRange() at BarPosition().
  int BarRange() const { return barRange_; }
  int BarPosition() const { return barPosition_; }
  bool CancelVisible() const { return cancelVisible_; }
  bool Animating() const { return animating_; }
  End Ended() const { return end_; }
  // Counts watchdog restarts (the dialog restarts its timer when this changes).
  int WatchdogGeneration() const { return watchdogGeneration_; }
  const SharedIni& Ini() const { return ini_; }

 private:
  CommandLine commandLine_;
  int32_t sessionId_;
  SharedIni ini_;
  std::string text_;
  int range_ = 100;
  int position_ = 0;
  int barRange_ = 100;
  int barPosition_ = 0;
  bool cancelVisible_ = false;
  bool animating_ = false;
  End end_ = End::Running;
  int watchdogGeneration_ = 0;
};

}  // namespace fentrow
