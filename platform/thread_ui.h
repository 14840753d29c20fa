#pragma once
// The user interface of one thread: a worker's boxes kept for the thread that takes its work.
#include "platform/ui_service.h"

namespace platform {

// While one lives, Ui() on its thread answers with `service`.
class TORNIX_UI_API ScopedThreadUi {
 public:
  explicit ScopedThreadUi(UiService& service);
  ~ScopedThreadUi();
  ScopedThreadUi(const ScopedThreadUi&) = delete;
  ScopedThreadUi& operator=(const ScopedThreadUi&) = delete;

 private:
  UiService* previous_;
};

}  // namespace platform
