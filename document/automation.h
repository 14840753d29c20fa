#pragma once
// The methods the running program offers to other programs (the automation interface of the
// document): a presence probe, program output and printing of piece lists through the
// compiler library, which is loaded by name for each call and unloaded after it. The program's
// own commands call it too; for the calls of other programs it runs unattended.
#include <cstdint>
#include <functional>
#include <string>

namespace document {

// True for a DLW list (its version text "DLW " and three digits) of exactly one piece.
bool IsOnePieceList(const std::string& listPath);

class Automation {
 public:
  using LogSink = std::function<void(const std::string&)>;
  // A flag of CompileLDA for unattended calls only: an output that exists may be replaced.
  // Without it such a call never replaces a file: the compile is cancelled (3).
  enum : int32_t { kFlagReplaceOutput = 0x1000 };

  // The library the output and print methods load ("TornixCompiler.dll" looks for
  // libTornixCompiler.so beside the program).
  explicit Automation(std::string compilerLibrary = "TornixCompiler.dll")
      : compilerLibrary_(std::move(compilerLibrary)) {}

  // Kept for the callers that use it: does nothing and returns 0; the four values stay as given.
  int32_t ShowLdtCtrl(int32_t mode, const std::string& ldt, const std::string& configuration, double length,
                      int32_t flags, double* value1, double* value2, double* value3, double* value4);
  // Compiles the DLW list `inputList` into the program `outputName` of `machine`: the compiler
  // library's result (1 done, 3 cancelled), 0 on failure or when the library cannot be loaded
  // (after the message "Failed loading TornixCompiler.dll").
  int32_t CompileLDA(const std::string& inputList, const std::string& outputName, const std::string& machine,
                     int32_t flags);
  // 170: the program is there.
  int16_t TornixPresent() const { return 170; }
  // Prints the DLW list `listPath` for `configuration`; `text` is not read; `mode` -1 is an
  // interactive print, 0 a print job. 1 printed, 0 when the mode is another, the file is no
  // list of one piece, or the library cannot be loaded or print it.
  int32_t CompileText(const std::string& listPath, const std::string& text, const std::string& configuration,
                      int32_t mode);
  // The calls come from another program, which cannot answer a box: while one runs, every box
  // is answered without being shown (the answer that changes nothing) and its text goes to `log`
  // (standard error when empty); progress still shows.
  void SetUnattended(LogSink log = {}) {
    unattended_ = true;
    log_ = std::move(log);
  }
  bool Unattended() const { return unattended_; }

 private:
  std::string compilerLibrary_;
  bool unattended_ = false;
  LogSink log_;
};

}  // namespace document
