#pragma once
// Runs a step on a modal dialog once the program has it up.
#include <QApplication>
#include <QTimer>
#include <functional>

namespace app_window_test {

template <typename T>
void WhenShown(std::function<void(T&)> step) {
  auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
  if (!dialog) {
    QTimer::singleShot(30, [step] { WhenShown<T>(step); });
    return;
  }
  step(*dialog);
}

}  // namespace app_window_test
