#pragma once
// Message boxes of the UI service as Qt dialogs, for this program's own messages.
#include "platform/ui_service.h"

namespace valnith {

class QtUi : public platform::UiService {
 public:
  int MessageBox(std::string_view text, std::string_view caption, unsigned style) override;
  std::optional<std::string> ChooseFile(const platform::FileChoice&) override { return std::nullopt; }
  void ProgressBegin(std::string_view, int) override {}
  bool ProgressStep(int, std::string_view) override { return true; }
  void ProgressEnd() override {}
  void SetBusy(bool) override {}
};

}  // namespace valnith
