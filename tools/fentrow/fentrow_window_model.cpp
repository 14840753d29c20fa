/*
 * Holds the state of one progress window and changes it on messages, timer events and a cancel.
 * Once end_ leaves Running, later messages and cancels have no effect, so the first ending stands.
 * Start and OnCancel report to the shared INI through the PRESSED key.
 */
#include "tools/fentrow/fentrow_window_model.h"

#include "platform/text.h"

namespace fentrow {

// The member order matters: sessionId_ and text_ are read from commandLine_, which must be
// declared before them.
FentrowWindowModel::FentrowWindowModel(CommandLine commandLine, std::filesystem::path iniPath)
    : commandLine_(std::move(commandLine)),
      sessionId_(SessionIdFromText(commandLine_.sessionText)),
      ini_(std::move(iniPath)),
      text_(commandLine_.text) {}

void FentrowWindowModel::Start() {
  ini_.Write(AbortSection(commandLine_.sessionText), kPressedKey, "0");
}

bool FentrowWindowModel::OnManageMessage(uint32_t command, uint32_t param) {
  // The whole id is compared with a param whose low half is masked off, so only an id with zero
  // low 16 bits can match.
  if (end_ != End::Running || SessionOfParam(param) != uint32_t(sessionId_)) return false;
  ++watchdogGeneration_;
  const int value = int(ValueOfParam(param));
  switch (command) {
    case kClose:
      animating_ = false;
      end_ = End::Closed;
      break;
    case kSetRange:
      range_ = value;
      barRange_ = value;
      break;
    case kSetPosition:
      position_ = value;
      barPosition_ = value;
      break;
    case kAnimate:
      barRange_ = 100;
      range_ = 100;
      animating_ = true;
      break;
    case kReloadText: {
      // The INI holds 8-bit text; the window shows at most 99 characters of it.
      auto stored = ini_.Read(MessageSection(commandLine_.sessionText), kTextKey);
      // Cutting before the conversion is exact, since one CP1252 byte is one character; a cut in
      // UTF-8 could split a character.
      text_ = stored ? platform::Cp1252ToUtf8(stored->substr(0, kMaxMessageText)) : commandLine_.text;
      break;
    }
    case kShowCancel:
      cancelVisible_ = value == 1;
      break;
    default:
      break;
  }
  return true;
}

void FentrowWindowModel::OnAnimationTick() {
  if (!animating_) return;
  // Shows the position before advancing it: with range 100 the bar runs through 0 to 100 and then
  // starts again at 0.
  barPosition_ = position_;
  ++position_;
  if (position_ > range_) position_ = 0;
}

void FentrowWindowModel::OnWatchdog() {
  animating_ = false;
  if (end_ == End::Running) end_ = End::Watchdog;
}

void FentrowWindowModel::OnCancel() {
  if (end_ != End::Running) return;
  ini_.Write(AbortSection(commandLine_.sessionText), kPressedKey, "1");
  animating_ = false;
  end_ = End::Cancelled;
}

}  // namespace fentrow
