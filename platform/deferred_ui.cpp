#include "platform/deferred_ui.h"

namespace platform {

int DeferredUi::MessageBox(std::string_view text, std::string_view caption, unsigned style) {
  if ((style & MB_TYPEMASK) != MB_OK) return Ask(DefaultAnswer(style));
  // Text and caption are copied, since the views may be gone when the closure runs.
  later_.push_back([t = std::string(text), c = std::string(caption), style] { Ui().MessageBox(t, c, style); });
  return IDOK;
}

std::optional<std::string> DeferredUi::ChooseFile(const FileChoice&) {
  Ask(0);
  return std::nullopt;
}

std::optional<double> DeferredUi::AskRealValue(std::string_view, std::string_view, double initial) {
  Ask(0);
  return initial;
}

std::optional<std::string> DeferredUi::AskTextValue(std::string_view, std::string_view, std::string_view initial) {
  Ask(0);
  return std::string(initial);
}

}  // namespace platform
