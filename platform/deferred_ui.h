#pragma once
// The boxes of work done ahead on another thread, for the thread that takes the work in its turn.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui_service.h"

namespace platform {

// A box that only informs is kept in `later`, to be shown when the work's turn comes; one that
// asks, a file choice, a value or a progress window cannot be answered ahead: it sets `again`,
// and the work is done again in its turn.
class DeferredUi : public UiService {
 public:
  DeferredUi(std::vector<std::function<void()>>& later, bool& again) : later_(later), again_(again) {}
  int MessageBox(std::string_view text, std::string_view caption, unsigned style) override;
  std::optional<std::string> ChooseFile(const FileChoice&) override;
  void ProgressBegin(std::string_view, int) override { Ask(0); }
  bool ProgressStep(int, std::string_view) override { return Ask(1) != 0; }
  void ProgressEnd() override { Ask(0); }
  void SetBusy(bool) override { Ask(0); }
  std::optional<double> AskRealValue(std::string_view, std::string_view, double initial) override;
  std::optional<std::string> AskTextValue(std::string_view, std::string_view, std::string_view initial) override;

 private:
  int Ask(int answer) {
    again_ = true;
    return answer;
  }
  std::vector<std::function<void()>>& later_;
  bool& again_;
};

}  // namespace platform
