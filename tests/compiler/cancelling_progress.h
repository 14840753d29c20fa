#pragma once
// A progress window for tests and benchmarks that shows nothing and answers the cancel question.
#include <string_view>

#include "libs/compiler/progress.h"

namespace compiler_test {

// Cancels at the `cancelAt`-th question (never when negative).
class CancellingProgress : public compiler::ProgressWindow {
 public:
  explicit CancellingProgress(int cancelAt) : cancelAt_(cancelAt) {}
  void Start() override {}
  void Update(int, std::string_view) override {}
  bool IsAborted() override { return cancelAt_ >= 0 && asked_++ >= cancelAt_; }
  void Stop() override {}

 private:
  int cancelAt_, asked_ = 0;
};

}  // namespace compiler_test
