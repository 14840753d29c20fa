#pragma once
// The progress window of a compile: started once per run, updated per list entry, asked for a
// cancel before each entry. The library uses the out-of-process progress window; tests put in
// their own.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace compiler {

class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  virtual void Start() = 0;
  virtual void Update(int position, std::string_view text) = 0;
  // True once the user asked to cancel.
  virtual bool IsAborted() = 0;
  virtual void Stop() = 0;
};

using ProgressFactory = std::function<std::unique_ptr<ProgressWindow>(std::string_view text, int range)>;
// The factory the routes use; null restores the progress window of the suite.
void SetProgressFactory(ProgressFactory factory);
std::unique_ptr<ProgressWindow> MakeProgressWindow(std::string_view text, int range);

}  // namespace compiler
