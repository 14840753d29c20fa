#pragma once
// Traces of a worker thread kept to be told later, in order, by the thread that takes its work.
#include <functional>
#include <vector>

// While one lives, the traces and debug-log lines of its thread are not told but appended to
// `later`, each as the call that tells it. A null `later` drops them.
class ScopedTraceCapture {
 public:
  explicit ScopedTraceCapture(std::vector<std::function<void()>>* later);
  ~ScopedTraceCapture();
  ScopedTraceCapture(const ScopedTraceCapture&) = delete;
  ScopedTraceCapture& operator=(const ScopedTraceCapture&) = delete;

 private:
  bool previousActive_;
  std::vector<std::function<void()>>* previous_;
};
