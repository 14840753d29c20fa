#pragma once
// The three timing lines of a pipeline step: "TIME INI" when it starts, "TIME END" and
// "TIME DIF" (elapsed milliseconds) when it goes out of scope.
#include <chrono>
#include <string>

#include "recognition/recognition_run.h"

namespace recognition::scan {

class StepTimer {
 public:
  StepTimer(RecognitionRun& run, std::string label) : run_(run), label_(std::move(label)) {
    run_.Trace(label_ + ": TIME INI");
  }
  ~StepTimer() {
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
    run_.Trace(label_ + ": TIME END");
    run_.Trace(label_ + ": TIME DIF " + std::to_string(ms) + " ms");
  }
  StepTimer(const StepTimer&) = delete;
  StepTimer& operator=(const StepTimer&) = delete;

 private:
  RecognitionRun& run_;
  std::string label_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace recognition::scan
