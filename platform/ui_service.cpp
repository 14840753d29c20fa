/*
 * Works out message box answers and holds the service that receives the questions. Ui() looks
 * first at the calling thread's override, set by a ScopedThreadUi, then at the process-wide slot
 * that SetUi replaces. The headless service writes requests as lines to its sink and answers at
 * once from the box style. The scripted one takes answers from queues and records requests under a
 * mutex, so that a test can read them while another thread works.
 */
#include "platform/ui_service.h"

#include "platform/thread_ui.h"

#include <cstdio>

namespace platform {

// The low four bits hold the box type and bits 8 to 11 the default button; icon bits are masked
// away. MB_YESNOCANCEL with MB_DEFBUTTON2 is 0x103, which splits into 0x3 and 0x100 and gives
// IDNO. A default button the box lacks falls back to its first button.
int DefaultAnswer(unsigned style) {
  const unsigned def = style & MB_DEFMASK;
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return def == MB_DEFBUTTON2 ? IDCANCEL : IDOK;
    case MB_ABORTRETRYIGNORE:
      return def == MB_DEFBUTTON2 ? IDRETRY : def == MB_DEFBUTTON3 ? IDIGNORE : IDABORT;
    case MB_YESNOCANCEL:
      return def == MB_DEFBUTTON2 ? IDNO : def == MB_DEFBUTTON3 ? IDCANCEL : IDYES;
    case MB_YESNO: return def == MB_DEFBUTTON2 ? IDNO : IDYES;
    case MB_RETRYCANCEL: return def == MB_DEFBUTTON2 ? IDCANCEL : IDRETRY;
    default: return IDOK;
  }
}

int CancelAnswer(unsigned style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
  }
}

namespace {
// Built on first use, so Ui() also works while other static objects are being constructed.
std::unique_ptr<UiService>& Slot() {
  static std::unique_ptr<UiService> service = std::make_unique<HeadlessUi>();
  return service;
}
}  // namespace

namespace {
thread_local UiService* threadUi = nullptr;
}  // namespace

// The old pointer is saved before it is replaced, so overrides nest. They must end in reverse
// order on the thread that made them, and the service, which is not owned, must outlive them.
ScopedThreadUi::ScopedThreadUi(UiService& service) : previous_(threadUi) { threadUi = &service; }
ScopedThreadUi::~ScopedThreadUi() { threadUi = previous_; }

UiService& Ui() { return threadUi ? *threadUi : *Slot(); }

// The slot is not left empty, as Ui() dereferences it unchecked. References taken from Ui()
// earlier stay valid only while the caller keeps the returned service.
std::unique_ptr<UiService> SetUi(std::unique_ptr<UiService> service) {
  auto previous = std::move(Slot());
  Slot() = service ? std::move(service) : std::make_unique<HeadlessUi>();
  return previous;
}

// ---- headless ------------------------------------------------------------------------------

HeadlessUi::HeadlessUi(Sink sink, Answers answers) : sink_(std::move(sink)), answers_(answers) {
  // Calling an empty std::function throws, so the sink is filled here once and used unchecked
  // elsewhere.
  if (!sink_) sink_ = [](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  };
}

int HeadlessUi::MessageBox(std::string_view text, std::string_view caption, unsigned style) {
  const int answer = answers_ == kCancel ? CancelAnswer(style) : DefaultAnswer(style);
  std::string line;
  if (!caption.empty()) line.append(caption).append(": ");
  line.append(text);
  sink_(line);
  return answer;
}

std::optional<std::string> HeadlessUi::ChooseFile(const FileChoice& choice) {
  sink_("file choice not available without a display: " + choice.title);
  return std::nullopt;
}

void HeadlessUi::ProgressBegin(std::string_view text, int) {
  if (!text.empty()) sink_(text);
}
bool HeadlessUi::ProgressStep(int, std::string_view) { return true; }
void HeadlessUi::ProgressEnd() {}
void HeadlessUi::SetBusy(bool) {}

void HeadlessUi::TellUnanswered(std::string_view prompt, std::string_view caption) {
  sink_(std::string(caption.empty() ? "Tornix" : caption) + ": " + std::string(prompt) + " (cancelled: no display)");
}

// With kDefault the initial value is taken silently; with kCancel the prompt is reported and
// nothing is returned.
std::optional<double> HeadlessUi::AskRealValue(std::string_view prompt, std::string_view caption, double initial) {
  if (answers_ == kDefault) return UiService::AskRealValue(prompt, caption, initial);
  TellUnanswered(prompt, caption);
  return std::nullopt;
}

std::optional<std::string> HeadlessUi::AskTextValue(std::string_view prompt, std::string_view caption,
                                                    std::string_view initial) {
  if (answers_ == kDefault) return UiService::AskTextValue(prompt, caption, initial);
  TellUnanswered(prompt, caption);
  return std::nullopt;
}

// ---- scripted ------------------------------------------------------------------------------

void ScriptedUi::QueueAnswer(int answer) {
  std::lock_guard lock(mutex_);
  answers_.push_back(answer);
}

void ScriptedUi::QueueFile(std::optional<std::string> file) {
  std::lock_guard lock(mutex_);
  files_.push_back(std::move(file));
}

int ScriptedUi::MessageBox(std::string_view text, std::string_view caption, unsigned style) {
  std::lock_guard lock(mutex_);
  int answer = DefaultAnswer(style);
  // A queued answer is returned as it is, even if the box has no such button.
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  boxes_.push_back({std::string(text), std::string(caption), style, answer});
  return answer;
}

std::optional<std::string> ScriptedUi::ChooseFile(const FileChoice& choice) {
  std::lock_guard lock(mutex_);
  // Recorded before the queue is looked at, so a choice that ends as cancelled is recorded too.
  fileChoices_.push_back(choice);
  if (files_.empty()) return std::nullopt;
  auto f = files_.front();
  files_.pop_front();
  return f;
}

void ScriptedUi::ProgressBegin(std::string_view text, int range) {
  std::lock_guard lock(mutex_);
  range_ = range;
  // Positions start afresh with each run, while the texts of all runs accumulate.
  positions_.clear();
  progressTexts_.emplace_back(text);
}

bool ScriptedUi::ProgressStep(int position, std::string_view text) {
  std::lock_guard lock(mutex_);
  positions_.push_back(position);
  if (!text.empty()) progressTexts_.emplace_back(text);
  // With a cancel step of 5, position 4 returns true and 5 or 7 returns false; the position is
  // recorded either way.
  return !(cancelAt_ && position >= *cancelAt_);
}

void ScriptedUi::ProgressEnd() {}

void ScriptedUi::SetBusy(bool busy) {
  std::lock_guard lock(mutex_);
  busy_ += busy ? 1 : -1;
}

std::vector<ScriptedUi::Shown> ScriptedUi::Boxes() const {
  std::lock_guard lock(mutex_);
  return boxes_;
}
std::vector<FileChoice> ScriptedUi::FileChoices() const {
  std::lock_guard lock(mutex_);
  return fileChoices_;
}
std::vector<int> ScriptedUi::ProgressPositions() const {
  std::lock_guard lock(mutex_);
  return positions_;
}
std::vector<std::string> ScriptedUi::ProgressTexts() const {
  std::lock_guard lock(mutex_);
  return progressTexts_;
}
int ScriptedUi::BusyDepth() const {
  std::lock_guard lock(mutex_);
  return busy_;
}
int ScriptedUi::Range() const {
  std::lock_guard lock(mutex_);
  return range_;
}

}  // namespace platform
