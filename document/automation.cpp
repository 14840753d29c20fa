#include "document/automation.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/binary.h"
#include "platform/dynlib.h"
#include "platform/paths.h"
#include "print/lists/dlw_records.h"
#include "platform/ui_service.h"

namespace document {

namespace {

using CompileLdaFn = int (*)(const char*, const char*, const char*, int32_t);
using CompileTextExFn = int (*)(void*, const char*, int, const char*, int);

// The UI of an automation call: the caller cannot answer a box and nobody at the screen is
// asked on its behalf. Each box's text goes to the log and takes the answer that changes
// nothing; a question may replace a file only when the call allows it. Progress still shows.
class UnattendedUi : public platform::UiService {
 public:
  UnattendedUi(Automation::LogSink log, bool replace) : log_(std::move(log)), replace_(replace) {}
  void SetShown(platform::UiService* shown) { shown_ = shown; }

  int MessageBox(std::string_view text, std::string_view caption, unsigned style) override {
    const unsigned type = style & platform::MB_TYPEMASK;
    const bool question = type == platform::MB_YESNO || type == platform::MB_YESNOCANCEL;
    const int answer = question && replace_ ? platform::IDYES : platform::CancelAnswer(style);
    Log(std::string(caption.empty() ? "Tornix" : caption) + ": " + std::string(text) +
        (question ? (answer == platform::IDYES ? " (answered Yes)" : " (answered No)") : ""));
    return answer;
  }
  // A save dialog takes the proposed file when it is new (or may be replaced); nothing else is
  // chosen.
  std::optional<std::string> ChooseFile(const platform::FileChoice& choice) override {
    if (choice.save && !choice.initialPath.empty()) {
      std::error_code ec;
      const std::filesystem::path host = platform::ToHostPath(choice.initialPath);
      const bool folder = std::filesystem::is_directory(host, ec);
      const bool exists = std::filesystem::exists(host, ec);
      if (!folder && (!exists || replace_)) return choice.initialPath;
      Log(choice.title + ": " + choice.initialPath + " exists and is not replaced");
      return std::nullopt;
    }
    Log(choice.title + ": no file can be chosen for an automation call");
    return std::nullopt;
  }
  void ProgressSetOptions(int flags, std::string_view extraButton) override {
    if (shown_) shown_->ProgressSetOptions(flags, extraButton);
  }
  void ProgressBegin(std::string_view text, int range) override {
    if (shown_) shown_->ProgressBegin(text, range);
  }
  bool ProgressStep(int position, std::string_view text) override {
    return !shown_ || shown_->ProgressStep(position, text);
  }
  void ProgressEnd() override {
    if (shown_) shown_->ProgressEnd();
  }
  bool ProgressExtraPressed() override { return shown_ && shown_->ProgressExtraPressed(); }
  void SetBusy(bool busy) override {
    if (shown_) shown_->SetBusy(busy);
  }
  std::optional<double> AskRealValue(std::string_view prompt, std::string_view, double) override {
    Log(std::string(prompt) + ": not asked for an automation call");
    return std::nullopt;
  }
  std::optional<std::string> AskTextValue(std::string_view prompt, std::string_view, std::string_view) override {
    Log(std::string(prompt) + ": not asked for an automation call");
    return std::nullopt;
  }

 private:
  void Log(const std::string& line) {
    if (log_) {
      log_(line);
    } else {
      std::fprintf(stderr, "%s\n", line.c_str());
    }
  }
  Automation::LogSink log_;
  bool replace_;
  platform::UiService* shown_ = nullptr;
};

// Installs the unattended UI for the life of one call (when `unattended`).
class UnattendedCall {
 public:
  UnattendedCall(bool unattended, const Automation::LogSink& log, bool replace) {
    if (!unattended) return;
    auto ui = std::make_unique<UnattendedUi>(log, replace);
    UnattendedUi* raw = ui.get();
    previous_ = platform::SetUi(std::move(ui));
    raw->SetShown(previous_.get());
  }
  ~UnattendedCall() {
    if (previous_) platform::SetUi(std::move(previous_));
  }
  UnattendedCall(const UnattendedCall&) = delete;
  UnattendedCall& operator=(const UnattendedCall&) = delete;

 private:
  std::unique_ptr<platform::UiService> previous_;
};

// The library and one of its exports; null after the message when either is missing.
template <class F>
F Bind(const std::string& library, const char* name, std::unique_ptr<platform::DynLib>& lib) {
  lib = platform::DynLib::Load(library);
  F function = lib ? lib->Function<F>(name) : nullptr;
  if (!function)
    platform::Ui().MessageBox("Failed loading TornixCompiler.dll", "Tornix", platform::MB_OK | platform::MB_ICONERROR);
  return function;
}

}  // namespace

bool IsOnePieceList(const std::string& listPath) {
  std::error_code ec;
  const auto host = platform::ToHostPath(listPath);
  if (!std::filesystem::is_regular_file(host, ec)) return false;
  auto in = platform::BinaryReader::OpenFile(host);
  lists::DlwHeader header;
  if (!in || !lists::Read(*in, header)) return false;
  const std::string& v = header.versionText;
  const bool version = v.size() == 7 && v.compare(0, 4, "DLW ") == 0 &&
                       std::all_of(v.begin() + 4, v.end(), [](char c) { return c >= '0' && c <= '9'; });
  return version && header.pieceCount == 1;
}

int32_t Automation::ShowLdtCtrl(int32_t, const std::string&, const std::string&, double, int32_t, double*, double*,
                                double*, double*) {
  return 0;
}

int32_t Automation::CompileLDA(const std::string& inputList, const std::string& outputName,
                               const std::string& machine, int32_t flags) {
  const UnattendedCall call(unattended_, log_, (flags & kFlagReplaceOutput) != 0);
  std::unique_ptr<platform::DynLib> lib;
  auto compile = Bind<CompileLdaFn>(compilerLibrary_, "CompileLDA", lib);
  return compile ? compile(inputList.c_str(), outputName.c_str(), machine.c_str(), flags & ~kFlagReplaceOutput) : 0;
}

int32_t Automation::CompileText(const std::string& listPath, const std::string&, const std::string& configuration,
                                int32_t mode) {
  // Only an interactive print (-1) or a print job (0), of a list of one piece: anything else,
  // a system file among them, is refused before the library is asked.
  if ((mode != -1 && mode != 0) || !IsOnePieceList(listPath)) return 0;
  const UnattendedCall call(unattended_, log_, false);
  // The checked form: a list that cannot be read is a failure, not a print.
  std::unique_ptr<platform::DynLib> lib;
  auto print = Bind<CompileTextExFn>(compilerLibrary_, "CompileTextEx", lib);
  return print ? print(nullptr, listPath.c_str(), 0, configuration.c_str(), mode) : 0;
}

}  // namespace document
