#pragma once
// Everything the non-UI code asks of the user goes through this one interface: message boxes,
// file choice, progress and the busy cursor. The Qt program installs a widget implementation;
// command-line tools and tests install a headless one.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The installed service is one per process: it lives in its own shared library, so that the
// program's choice also reaches the message boxes of the suite's shared libraries.
#define TORNIX_UI_API __attribute__((visibility("default")))

namespace platform {

// Message box styles and answers, with the Windows values that stored code and records rely on.
enum : unsigned {
  MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5, MB_TYPEMASK = 0xF,
  MB_ICONERROR = 0x10, MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30,
  MB_ICONEXCLAMATION = 0x30, MB_ICONINFORMATION = 0x40, MB_ICONASTERISK = 0x40, MB_ICONMASK = 0xF0,
  MB_DEFBUTTON1 = 0x000, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200, MB_DEFMASK = 0xF00,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// The answer a box gives when nobody can answer it: its default button.
TORNIX_UI_API int DefaultAnswer(unsigned style);
// The answer that changes nothing: Cancel where the box has it, else No, else Abort or OK.
TORNIX_UI_API int CancelAnswer(unsigned style);

struct FileChoice {
  bool save = false;              // save dialog (else open)
  std::string title;
  std::string initialPath;        // folder or file
  std::string filter;             // "LDT files (*.ldt)|*.ldt|All files (*.*)|*.*"
  std::string defaultExtension;   // "ldt"
};

class TORNIX_UI_API UiService {
 public:
  virtual ~UiService() = default;
  // Shows a message box (8-bit Windows-1252 texts); returns one of the ID* answers.
  virtual int MessageBox(std::string_view text, std::string_view caption, unsigned style) = 0;
  // The chosen file, or nullopt when cancelled.
  virtual std::optional<std::string> ChooseFile(const FileChoice& choice) = 0;
  // Long work: Begin, then Step with a position in [0, range], then End. Step returns false when
  // the user asked to cancel.
  virtual void ProgressBegin(std::string_view text, int range) = 0;
  virtual bool ProgressStep(int position, std::string_view text = {}) = 0;
  virtual void ProgressEnd() = 0;
  virtual void SetBusy(bool busy) = 0;

  // Options of the next ProgressBegin: the progress flags of the caller (2 a log list, 4 a cancel
  // button, 8 an extra button, 512 status texts appended to the list) and the extra button's text.
  virtual void ProgressSetOptions(int flags, std::string_view extraButton) {
    (void)flags;
    (void)extraButton;
  }
  // True once for each press of the extra button since the last call.
  virtual bool ProgressExtraPressed() { return false; }
  // Value prompts; nullopt when cancelled. Without a user to ask they give the initial value.
  virtual std::optional<double> AskRealValue(std::string_view prompt, std::string_view caption,
                                             double initial) {
    (void)prompt;
    (void)caption;
    return initial;
  }
  virtual std::optional<std::string> AskTextValue(std::string_view prompt, std::string_view caption,
                                                  std::string_view initial) {
    (void)prompt;
    (void)caption;
    return std::string(initial);
  }
};

// The installed service (a headless one logging to stderr until another is installed).
TORNIX_UI_API UiService& Ui();
// Installs a service; returns the previous one. Passing nullptr restores the headless default.
TORNIX_UI_API std::unique_ptr<UiService> SetUi(std::unique_ptr<UiService> service);

// Writes each text to a sink (stderr by default) and answers each box with its default button,
// or, for a program without a display (`kCancel`), with the answer that changes nothing; value
// prompts are then cancelled too.
class TORNIX_UI_API HeadlessUi : public UiService {
 public:
  using Sink = std::function<void(std::string_view)>;
  enum Answers { kDefault, kCancel };
  explicit HeadlessUi(Sink sink = {}, Answers answers = kDefault);
  int MessageBox(std::string_view text, std::string_view caption, unsigned style) override;
  std::optional<std::string> ChooseFile(const FileChoice& choice) override;
  void ProgressBegin(std::string_view text, int range) override;
  bool ProgressStep(int position, std::string_view text) override;
  void ProgressEnd() override;
  void SetBusy(bool busy) override;
  std::optional<double> AskRealValue(std::string_view prompt, std::string_view caption, double initial) override;
  std::optional<std::string> AskTextValue(std::string_view prompt, std::string_view caption,
                                          std::string_view initial) override;

 private:
  void TellUnanswered(std::string_view prompt, std::string_view caption);
  Sink sink_;
  Answers answers_;
};

// For tests: answers from a queue (then the default button), and records what was shown.
class TORNIX_UI_API ScriptedUi : public UiService {
 public:
  struct Shown {
    std::string text, caption;
    unsigned style;
    int answer;
  };
  void QueueAnswer(int answer);
  void QueueFile(std::optional<std::string> file);
  void SetCancelAtStep(int position) { cancelAt_ = position; }

  int MessageBox(std::string_view text, std::string_view caption, unsigned style) override;
  std::optional<std::string> ChooseFile(const FileChoice& choice) override;
  void ProgressBegin(std::string_view text, int range) override;
  bool ProgressStep(int position, std::string_view text) override;
  void ProgressEnd() override;
  void SetBusy(bool busy) override;

  std::vector<Shown> Boxes() const;
  std::vector<FileChoice> FileChoices() const;
  std::vector<int> ProgressPositions() const;
  std::vector<std::string> ProgressTexts() const;
  int BusyDepth() const;
  int Range() const;

 private:
  mutable std::mutex mutex_;
  std::deque<int> answers_;
  std::deque<std::optional<std::string>> files_;
  std::vector<Shown> boxes_;
  std::vector<FileChoice> fileChoices_;
  std::vector<int> positions_;
  std::vector<std::string> progressTexts_;
  int range_ = 0;
  int busy_ = 0;
  std::optional<int> cancelAt_;
};

// Installs a service for the life of the object (tests).
class ScopedUi {
 public:
  explicit ScopedUi(std::unique_ptr<UiService> service) : previous_(SetUi(std::move(service))) {}
  ~ScopedUi() { SetUi(std::move(previous_)); }

 private:
  std::unique_ptr<UiService> previous_;
};

}  // namespace platform
