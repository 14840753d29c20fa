// Arbitrary bytes as an LDT piece file: the reader must refuse or read them, never crash, leak
// or hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "ldt/ldt_reader.h"
#include "platform/ui_service.h"
#include "tests/ldt/ldt_test_support.h"

namespace {
// Answers every box and cancels every file choice.
class SilentUi : public platform::UiService {
 public:
  int MessageBox(std::string_view, std::string_view, unsigned style) override {
    return platform::DefaultAnswer(style);
  }
  std::optional<std::string> ChooseFile(const platform::FileChoice&) override { return std::nullopt; }
  void ProgressBegin(std::string_view, int) override {}
  bool ProgressStep(int, std::string_view) override { return true; }
  void ProgressEnd() override {}
  void SetBusy(bool) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ldt_test::SampleEnvironment env("fuzz", false);
  static bool ready = [] {
    platform::SetUi(std::make_unique<SilentUi>());
    return true;
  }();
  (void)ready;
  ToolArray tools = ldt_test::OneTool();
  QBar* bar = nullptr;
  ldt::LdtArchive ar{"/nonexistent/fuzz/piece.ldt",
                     std::string_view(reinterpret_cast<const char*>(data), size), nullptr};
  ldt::LoadLDT(ar, nullptr, &bar, tools, 1);
  delete bar;
  return 0;
}
