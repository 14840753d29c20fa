#pragma once
// The start-up picture: shown for three seconds or until the first key or mouse click, which it
// takes for itself.
#include <QWidget>
#include <functional>

namespace ui {

class CSplashWnd : public QWidget {
  Q_OBJECT
 public:
  // Shows the one splash window unless one exists; `closed` runs when it goes away.
  static void ShowSplash(std::function<void()> closed = {});
  static void CloseSplash();
  // Keeps it above a main window shown after it.
  static void RaiseAbove();
  static CSplashWnd* Current();
  ~CSplashWnd() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit CSplashWnd(std::function<void()> closed);
  void Finish();
  QPixmap* picture_ = nullptr;
  std::function<void()> closed_;
};

}  // namespace ui
